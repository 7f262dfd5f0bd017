// The main road through the screens: rooms and items, two rooms opened and filled, settled with a card, receipt.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "catalogue/catalogue_test_support.h"
#include "catalogue/item_operations.h"
#include "catalogue/room_list.h"
#include "checkout/cashier_screen.h"
#include "checkout/checkout_dialog.h"
#include "checkout_commit_seed.h"
#include "core/db.h"
#include "core/globals.h"
#include "frontdesk/consumption_entry.h"
#include "frontdesk/line_dialogs.h"
#include "frontdesk/opening_dialog.h"
#include "frontdesk/room_board.h"
#include "platform/report/report.h"
#include "platform/widgets/task_windows.h"
#include "platform/widgets/thumbnail_view.h"
#include "support/fixture.h"
#include "support/pdf_text.h"

namespace {

// The handler is set before the click because the dialog runs inside that click. It captures by
// value, so it stays valid after this function has returned.
void AddRoomThroughDialog(TestFixture& fx, const QString& roomNo, const QString& name)
{
    fx.prompts.onDialog([=](QDialog* d) {
        if (auto* dlg = qobject_cast<RoomAddDialog*>(d)) {
            type(dlg, "Edit1", roomNo);
            type(dlg, "Edit2", name);
            choose(dlg, "ComboBox2", "大包");
            type(dlg, "Edit5", "0");
            click(dlg, "spSkinButton2");
        }
        return int(QDialog::Rejected);
    });
    click(roomListWindow, "spSkinButton2");
}

// The toolbar buttons act on the current tile, so the helpers below select one before they click.
// The index is a position on the board, not a room number.
void SelectTile(RoomBoardWindow& board, int index)
{
    Control<ThumbnailView>(&board, "tiles")->setCurrentRow(index);
}

void OpenRoom(TestFixture& fx, RoomBoardWindow& board, int tile, const QString& guests)
{
    SelectTile(board, tile);
    fx.prompts.onDialog([=](QDialog* d) {
        auto* dlg = qobject_cast<OpeningDialog*>(d);
        if (!dlg)
            return int(QDialog::Rejected);
        // The guests are typed as key presses, so the field's own key handling takes part. The
        // handler returns the dialog's own result, so a refused opening is not turned into an
        // accepted one.
        QTest::keyClicks(Control<QLineEdit>(dlg, "Edit4"), guests);
        Control<QPushButton>(dlg, "spSkinButton5")->click();
        return dlg->result();
    });
    Control<QToolButton>(&board, "ToolButton1")->click();
}

// Consumption entry for the tile's room: `enter` runs inside the screen.
void EnterLines(TestFixture& fx, RoomBoardWindow& board, int tile, std::function<void(ConsumptionDialog*)> enter)
{
    SelectTile(board, tile);
    fx.prompts.onDialog([=](QDialog* d) {
        if (auto* s = qobject_cast<ConsumptionDialog*>(d))
            enter(s);
        // Leaving with Rejected loses nothing: each line is stored when it is added, as the count
        // of open lines after both calls shows.
        return int(QDialog::Rejected);
    });
    Control<QToolButton>(&board, "ToolButton2")->click();
}

void Add(ConsumptionDialog* s, const QString& code, const QString& quantity)
{
    Control<QLineEdit>(s, "Edit1")->setText(code);
    Control<QLineEdit>(s, "Edit2")->setText(quantity);
    Control<QPushButton>(s, "spSkinButton1")->click();
}

// Emits the grid's signal directly instead of sending mouse events, so the result does not depend
// on row positions or layout. The current index is set first, as a real double click would do.
void DoubleClickRow(QTableView* grid, int row)
{
    grid->setCurrentIndex(grid->model()->index(row, 0));
    QMetaObject::invokeMethod(grid, "doubleClicked", Q_ARG(QModelIndex, grid->model()->index(row, 0)));
}

Money M(const QString& sql)
{
    return Money::fromVariant(Scalar(sql));
}

// With KARVEX_LOOK_DIR set, keeps a picture of a screen for a person to look at.
void Look(QWidget* w, const QString& name)
{
    if (qEnvironmentVariableIsSet("KARVEX_LOOK_DIR"))
        w->grab().save(qEnvironmentVariable("KARVEX_LOOK_DIR") + "/" + name + ".png");
}

} // namespace

class TestCheckoutCommitMainRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fromEmptyDatabaseToSettledBill()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        fx.settings().printBillAtCheckout = true;
        StockOnCheckout = true;

        // Rooms through the room list, items through the item writer, a card as the card screens leave it.
        fx.exec("insert into ftlxb(ftlx) values('大包')");
        OpenTaskWindow(roomListWindow);
        AddRoomThroughDialog(fx, "A01", "欢乐");
        AddRoomThroughDialog(fx, "B02", "阳光");
        QCOMPARE(fx.count("ftb"), 2);
        fx.exec("update ftb set sfjf=0"); // fixed-fee rooms: no timed fee line at the cashier
        // The three flags differ between the items so that each takes another path. The checks at
        // the end expect a stock movement only for 啤酒, points for 啤酒 and 包厢费, and the card rate
        // for 啤酒 and 果盘.
        InsertItem({"啤酒", "吧台", "酒水", "瓶", Money(), Money::fromYuan(10), Money(), true, true, true, "PJ", "否"});
        InsertItem({"果盘", "其它", "小吃", "份", Money(), Money::fromYuan(30), Money::fromYuan(2), false, false, true,
            "GP", "否"});
        InsertItem({"包厢费", "收银台", "房费", "次", Money(), Money::fromYuan(100), Money(), false, true, false, "BXF",
            "否"});
        fx.exec("update cpkcb set kcsl=100 where xmmc='啤酒'");
        SeedCard("8001", "金卡", 8, 5, true, true, Money::fromYuan(500));

        // The room board: open both rooms and enter their lines, one return.
        RoomBoardWindow board;
        board.resize(900, 500);
        board.show();
        Control<QPushButton>(&board, "BitBtn1")->click();
        QCOMPARE(Control<ThumbnailView>(&board, "tiles")->tileCount(), 2);
        OpenRoom(fx, board, 0, "4");
        OpenRoom(fx, board, 1, "2");
        QCOMPARE(fx.count("ftb", "fjzt='占用'"), 2);
        Control<QPushButton>(&board, "BitBtn1")->click();
        Look(&board, "1-board-open");
        // Read now because the checkout frees the room, while the bill header must still carry
        // this opening number.
        const QString a01 = fx.scalar("select zdlsh from ftb where fjh='A01'").toString();

        EnterLines(fx, board, 0, [&fx](ConsumptionDialog* s) {
            Add(s, "PJ", "6");
            Add(s, "GP", "1");
            Add(s, "BXF", "1");
            // The return applies to the selected line, so the beer row is made current before the
            // return button is clicked.
            Control<QTableView>(s, "DBGrid1")
                ->setCurrentIndex(Control<QTableView>(s, "DBGrid1")->model()->index(0, 2)); // the beer
            // Set from inside the running consumption handler, just before the click that opens
            // the return dialog. That nesting is why the outer lambda captures fx.
            fx.prompts.onDialog([](QDialog* d) {
                if (auto* r = qobject_cast<ReturnDialog*>(d)) {
                    Control<QLineEdit>(r, "Edit3")->setText("2");
                    Control<QComboBox>(r, "ComboBox1")->setEditText("太多");
                    Control<QPushButton>(r, "BitBtn1")->click();
                }
                return int(QDialog::Accepted);
            });
            Control<QPushButton>(s, "spSkinButton3")->click();
        });
        EnterLines(fx, board, 1, [](ConsumptionDialog* s) {
            Add(s, "PJ", "3");
            Add(s, "GP", "1");
            Look(s, "1-consumption-B02");
        });
        // Four lines for A01 and two for B02. The return is a row of its own with quantity -2; the
        // original line of 6 stays as it was.
        QCOMPARE(fx.count("ftxhmxlsb"), 6);
        QCOMPARE(fx.count("ftxhmxlsb", "xmmcbz='啤酒(退单)' and sl=-2"), 1);

        // The cashier: both rooms chosen, the stored-value card pays.
        CashierWindow cashier;
        cashier.show();
        cashier.prepareOnShow();
        // Row 0 is used twice on purpose: a chosen room leaves the list, so the second room has
        // moved up to the first row by then.
        DoubleClickRow(Control<QTableView>(&cashier, "DBGrid1"), 0);
        DoubleClickRow(Control<QTableView>(&cashier, "DBGrid1"), 0);
        QCOMPARE(fx.count("zbjzfjb"), 2);
        QCOMPARE(fx.count("ftjzmxlsb"), 6);

        BandedReport* printed = nullptr;
        QString pdf = fx.folder() + "main-road-receipt.pdf";
        // The PDF is written inside the hook, while the report object is certain to exist.
        // Afterwards the pointer serves only to show that a print was asked for.
        SetReportHook([&](BandedReport& r, ReportOutput o) {
            if (o == ReportOutput::Print) {
                printed = &r;
                r.renderToPdf(pdf);
            }
            return true;
        });
        fx.prompts.onDialog([&](QDialog* d) {
            auto* q = qobject_cast<CheckoutDialog*>(d);
            if (!q)
                return int(QDialog::Rejected);
            // These two calls do by hand what the dialog otherwise does on its first timer tick,
            // so the test need not wait for it.
            q->prepareOnShow();
            q->chooseFirstMethod();
            Control<QComboBox>(q, "ComboBox1")->setCurrentIndex(MethodStoredCard);
            q->methodChosen();
            Control<QLineEdit>(q, "Edit8")->setText("8001");
            q->lookUpCard();
            Control<QLineEdit>(q, "Edit9")->setText("123");
            Look(q, "2-checkout-dialog");
            QTest::mouseClick(Control<QPushButton>(q, "spSkinButton5"), Qt::LeftButton);
            return q->result();
        });
        QTest::mouseClick(Control<QPushButton>(&cashier, "spSkinButton2"), Qt::LeftButton);
        // The hook refers to local variables of this function, so it must be removed before they
        // go out of scope.
        SetReportHook({});
        QVERIFY2(printed, qPrintable(fx.prompts.texts().join('\n')));

        const QString n = "XH26122000100003"; // the two openings drew 01 and 02
        // T 230; card rate 8 on beer (net 7: 56) and fruit (2: 48); room fee 100; S 204, charged 204.
        QCOMPARE(fx.count("ftxhhzb"), 1);
        // One bill covers both rooms, yet its header names only the first chosen room and that
        // room's opening.
        QCOMPARE(fx.scalar("select reallsh||'|'||fjh||'|'||zdlsh||'|'||jzfs||'|'||khkh from ftxhhzb").toString(),
            n + "|A01|" + a01 + "|储值卡结帐|8001");
        // A01 gives 60 + 30 + 100 - 20 = 170 and B02 gives 30 + 30 = 60, together 230 before the
        // card rate.
        QCOMPARE(M("select xsje from ftxhhzb"), Money::fromYuan(230));
        QCOMPARE(M("select zkhje from ftxhhzb"), Money::fromYuan(204));
        // The six work lines become three: equal items of both rooms are merged and the return is
        // netted, leaving 7 啤酒, 2 果盘 and 1 包厢费.
        QCOMPARE(fx.count("ftxhmxb", "reallsh=:reallsh", {{"reallsh", n}}), 3);
        QCOMPARE(M("select sum(zkhje) from ftxhmxb"), Money::fromYuan(204));
        // The return is logged with a positive quantity, although its open line held -2, and it
        // keeps the typed reason.
        QCOMPARE(fx.count("tdlsbr", "xmmc='啤酒(退单)' and sl=2 and bz='太多'"), 1);
        QCOMPARE(fx.count("ygtcb", "zdlsh=:zdlsh and xmmc='果盘' and sl=2", {{"zdlsh", n}}), 1);
        QCOMPARE(fx.count("ygtcb"), 1);
        // Stock falls by the net quantity, 100 - (6 - 2 + 3) = 93, and the movement below is a
        // single row of 7.
        QCOMPARE(fx.scalar("select kcsl from cpkcb where xmmc='啤酒'").toDouble(), 93.0);
        QCOMPARE(fx.count("x_xhckb", "xmmc='啤酒' and sl=7 and reallsh=:reallsh", {{"reallsh", n}}), 1);
        QCOMPARE(fx.count("x_xhckb"), 1);
        // The card is charged the discounted sum: 500 - 204 = 296. The receipt must show both
        // balances.
        QCOMPARE(M("select ye from fkb"), Money::fromYuan(296));
        QCOMPARE(fx.scalar("select kdhzjf from fkb").toDouble(), 7.8); // (56 + 100) × 5 %
        QCOMPARE(fx.count("xhpzhhz", "xhpzh=:xhpzh", {{"xhpzh", n}}), 1);
        QCOMPARE(fx.count("xfjfhzb", "reallsh=:reallsh", {{"reallsh", n}}), 1);
        QCOMPARE(fx.count("zdlshb", "zdlsh=:zdlsh", {{"zdlsh", n}}), 1);
        for (const char* t : {"ftxhmxlsb", "ftjzmxlsb", "zbjzfjb", "dxjzfjb"})
            QCOMPARE(fx.count(t), 0);

        // The board shows both rooms free again.
        Control<QPushButton>(&board, "BitBtn1")->click();
        // Both rooms must be free, including B02, which the bill header does not mention.
        QCOMPARE(fx.count("ftb", "fjzt='空闲' and yjjez=0 and sc=0"), 2);
        QCOMPARE(Control<ThumbnailView>(&board, "tiles")->tileCount(), 2);
        Look(&board, "3-board-free");
        if (qEnvironmentVariableIsSet("KARVEX_LOOK_DIR"))
            QFile::copy(pdf, qEnvironmentVariable("KARVEX_LOOK_DIR") + "/4-receipt.pdf");

        // The text check comes last, so on a machine without the tool all database checks have
        // already run before the test is skipped.
        const auto text = PdfText(pdf);
        if (!text)
            QSKIP("pdftotext is not installed");
        for (const char* e : {"结算单", "8001卡类型:金卡折扣:8", "原余额：", "500", "现余额：", "296", "204.00"})
            QVERIFY2(text->contains(QString::fromUtf8(e)), qPrintable(QString::fromUtf8(e) + "\n" + *text));
    }
};

KARVEX_TEST(TestCheckoutCommitMainRoad)
#include "test_checkout_commit_main_road.moc"
