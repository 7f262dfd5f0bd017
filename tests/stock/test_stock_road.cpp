// A new user's road through the stock: beer comes in, some is sold at checkout, some goes out, a
// stocktaking corrects it, the list shows the alarm, a void gives stock back, the goods sold are listed.
// After every step the stock must agree with the document history.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include "checkout/checkout_commit.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/line_columns.h"
#include "platform/widgets/task_windows.h"
#include "stock/goods_sold_window.h"
#include "stock/stock_entry_window.h"
#include "stock/stock_history_window.h"
#include "stock/stock_query_window.h"
#include "stock/stock_screen_parts.h"
#include "stock/stocktaking_window.h"
#include "stock_seed.h"
#include "support/fixture.h"

namespace {

// Opens a screen by its command name, as the menu would, then delivers the pending events so that
// the window is settled before the test looks at it.
void runCommand(const char* name)
{
    CommandFor(QString::fromLatin1(name))();
    QApplication::processEvents();
}

// Replaces the text of the named box. "24" goes in as key presses, so the box's own key handling
// sees it, while "啤" is inserted in one piece.
void type(QWidget* window, const char* name, const QString& text)
{
    auto* e = Control<QLineEdit>(window, name);
    e->clear();
    // Chinese text cannot be typed key by key here; it is pasted as an input method would.
    bool latin = true;
    // One character outside ASCII is enough to have the whole text inserted. An empty text counts
    // as Latin and simply leaves the box cleared.
    for (QChar c : text)
        latin = latin && c.unicode() < 128;
    if (latin)
        QTest::keyClicks(e, text);
    else
        e->insert(text);
}

// Room A01 holds six beers at 10 and is chosen at the cashier screen.
void SixBeersAtTheCashier()
{
    // The room is occupied and carries the bill number that the consumption line below refers to.
    Exec("insert into ftb(xh,fjh,fjmc,fjzt,fwy,zdlsh,sgdh,xhrs,djsj,sc,yjjez) "
         "values(1,'A01','大包A01','占用','小王','KT001','S01',4,'2026-12-20 19:00:00',2,0)");
    // One line of 6 at 10 yuan, 60 in all. The prices are bound as raw Money values, not as yuan,
    // and each named value is used in several columns.
    Exec(
        "insert into "
        "ftxhmxlsb(xh,fjh,fjmc,zdlsh,sgdh,reallsh,rs,djsj,djrq,czy,xmmc,pyjsm,sl,yfhdj,xsje,zkd,zkhje,fwy,dw,"
        "xmmcbz,zkdj,dl,xl) values(1,'A01','大包A01','KT001','S01','KT001',4,'2026-12-20 19:05:00','2026-12-20','前台',"
        "'啤酒','PJ',6,:yfhdj,:xsje,10,:xsje,'小王','瓶','啤酒',:yfhdj,'吧台','酒水')",
        {{"yfhdj", QVariant::fromValue(Money::fromYuan(10).raw())},
            {"xsje", QVariant::fromValue(Money::fromYuan(60).raw())}});
    // This row is what marks A01 as chosen for the checkout.
    Exec("insert into zbjzfjb(fjh,fjmc) values('A01','大包A01')");
    // The copy reads the line inserted above into the cashier's table, so it has to come after
    // that insert.
    Exec(LineCopySql("ftjzmxlsb", "ftxhmxlsb", "fjh='A01'"));
}

} // namespace

// A single test whose steps build on each other: each starts from the stock the one before it
// left. The balance runs 0 + 24 = 24, - 6 = 18, - 2 = 16, counted as 15, + 2 from the void = 17. A
// step added in the middle shifts the figures expected after it.
class TestStockRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void beerFromDeliveryToStocktaking()
    {
        TestFixture fx;
        fx.loginAs("zhang", "张三");
        // The checkout takes goods off the stock under this switch. It is a global, so it is set
        // before the first step.
        StockOnCheckout = true;
        SeedStockItem("啤酒", "酒水", "PJ", 0, 20);
        // A stocktaking changes the stock without a stock-in, stock-out or sale behind it. The
        // difference is kept here and handed to LedgerStock, which could not match the stock
        // otherwise.
        double correction = 0;
        // The lambda takes correction by reference, so later calls use its new value. A failed
        // QCOMPARE in it returns from the lambda only; the test is marked as failed but runs on.
        auto agrees = [&] { QCOMPARE(StockOf("啤酒"), LedgerStock("啤酒", correction)); };

        // 24 bottles come in on an RK document.
        runCommand("s_cprk");
        QVERIFY(stockInWindow);
        QCOMPARE(stockInWindow->windowTitle(), QStringLiteral("产品入库"));
        // The number is read before saving, because the screen moves on to the next one as soon as
        // the document is archived.
        const QString rk = Control<QLineEdit>(stockInWindow, "Edit3")->text();
        QCOMPARE(rk, QStringLiteral("RK26122000100001"));
        type(stockInWindow, "Edit1", "PJ");
        type(stockInWindow, "Edit2", "24");
        type(stockInWindow, "Edit6", "3.5");
        // The first button adds the line, the second saves the document. Only the save changes the
        // stock.
        Control<QPushButton>(stockInWindow, "spSkinButton1")->click();
        Control<QPushButton>(stockInWindow, "spSkinButton2")->click();
        // On failure the prompts are printed, which tells at once what the screen refused.
        QVERIFY2(fx.prompts.texts().isEmpty(), qPrintable(fx.prompts.texts().join(',')));
        QCOMPARE(StockOf("啤酒"), 24.0);
        QCOMPARE(fx.scalar("select djh from cprkbbak").toString(), rk);
        QCOMPARE(Control<QLineEdit>(stockInWindow, "Edit3")->text(), QStringLiteral("RK26122000100002"));
        agrees();

        // 6 are sold at checkout, with stock deducted.
        SixBeersAtTheCashier();
        CheckoutInput cash;
        cash.method = MethodCash;
        cash.roomNo = QStringLiteral("A01");
        cash.roomName = QStringLiteral("大包A01");
        // The checkout is called directly, without its screen. It bills the lines prepared for
        // room A01 and takes their 6 bottles off the stock.
        const CheckoutResult paid = CommitCheckout(cash);
        QVERIFY2(paid.ok, qPrintable(paid.message));
        QCOMPARE(StockOf("啤酒"), 18.0);
        agrees();

        // 2 go out to the bar on a CK document.
        runCommand("s_cpck");
        QVERIFY(stockOutWindow);
        // Opening the stock-out screen must have ended the stock-in one, whose global pointer is
        // now null.
        QVERIFY(!stockInWindow);
        // Here the item is found by the start of its name instead of its code.
        type(stockOutWindow, "Edit1", "啤");
        type(stockOutWindow, "Edit2", "2");
        Control<QComboBox>(stockOutWindow, "ComboBox2")->setEditText(QStringLiteral("吧台"));
        Control<QPushButton>(stockOutWindow, "spSkinButton1")->click();
        Control<QPushButton>(stockOutWindow, "spSkinButton2")->click();
        QCOMPARE(StockOf("啤酒"), 16.0);
        QCOMPARE(fx.scalar("select llr from cpckbbak").toString(), QStringLiteral("吧台"));
        agrees();

        // A stocktaking counts 15.
        runCommand("s_cppd");
        QVERIFY(stocktakingWindow);
        // Starts the sheet with the current stock as the book quantity, so the count cell holds 16
        // until it is edited.
        Control<QPushButton>(stocktakingWindow, "spSkinButton1")->click();
        auto* sheet = Control<QTableView>(stocktakingWindow, "DBGrid1");
        QCOMPARE(sheet->model()->rowCount(), 1);
        sheet->setFocus();
        const QModelIndex count = sheet->model()->index(0, StocktakingSheetModel::kCountColumn);
        sheet->setCurrentIndex(count);
        sheet->edit(count);
        // Item views create their editors as children of the viewport, so the open cell editor is
        // looked for there.
        auto* editor = sheet->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        // Without the selection the typed 15 could be added to the 16 already in the editor.
        editor->selectAll();
        QTest::keyClicks(editor, "15");
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits the value through a queued call after Return, so the events must be
        // processed before the table is read.
        QApplication::processEvents();
        QCOMPARE(fx.scalar("select pdsl from cppdb").toDouble(), 15.0);
        // Must stand before the save: now the stock is still 16 and the correction becomes -1.
        // After the save the same sum would give 0 and the ledger would be one too high.
        correction += 15 - StockOf("啤酒");
        Control<QPushButton>(stocktakingWindow, "spSkinButton2")->click();
        QCOMPARE(StockOf("啤酒"), 15.0);
        agrees();

        // The stock list shows 15 in the alarm colour (level 20).
        runCommand("s_kccx");
        QVERIFY(stockQueryWindow);
        Control<QPushButton>(stockQueryWindow, "spSkinButton5")->click();
        auto* list = Control<QTableView>(stockQueryWindow, "DBGrid1");
        QCOMPARE(list->model()->rowCount(), 1);
        QCOMPARE(list->model()->index(0, 4).data().toString(), QStringLiteral("15"));
        // 15 is below the level of 20 given to SeedStockItem, so the text is red.
        QCOMPARE(list->model()->index(0, 4).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));

        // Voiding the CK document gives its 2 back.
        runCommand("s_cpckcx");
        QVERIFY(stockOutHistoryWindow);
        Control<QPushButton>(stockOutHistoryWindow, "spSkinButton3")->click();
        auto* history = Control<QTableView>(stockOutHistoryWindow, "DBGrid1");
        QCOMPARE(history->model()->rowCount(), 1);
        history->selectRow(0);
        // Earlier prompts are dropped, so the last one can only come from the void.
        fx.prompts.clear();
        Control<QPushButton>(stockOutHistoryWindow, "spSkinButton4")->click();
        QVERIFY(fx.prompts.last().startsWith(QStringLiteral("您确定要整张作废出库单号为:CK261220001")));
        // 15 + 2. The correction of -1 still applies: 24 in, 6 sold, nothing out, less 1 makes 17.
        QCOMPARE(StockOf("啤酒"), 17.0);
        QCOMPARE(history->model()->rowCount(), 0); // "正常出库" no longer lists it
        agrees();

        // The goods sold show the 6 with their room.
        runCommand("N6");
        QVERIFY(goodsSoldWindow);
        Control<QPushButton>(goodsSoldWindow, "spSkinButton3")->click();
        QCOMPARE(Control<QTableView>(goodsSoldWindow, "DBGrid1")->model()->rowCount(), 1);
        QCOMPARE(Control<QTableView>(goodsSoldWindow, "DBGrid1")->model()->index(0, 2).data().toString(),
            QStringLiteral("A01"));
        QCOMPARE(Control<QTableView>(goodsSoldWindow, "DBGrid1")->model()->index(0, 4).data().toString(),
            QStringLiteral("6"));
        // The totals under the grid: 6 bottles, and 6 × 10 = 60 yuan.
        QCOMPARE(Control<TotalsBar>(goodsSoldWindow, "sb1")->value(0), QStringLiteral("6"));
        QCOMPARE(Control<TotalsBar>(goodsSoldWindow, "sb1")->value(1), QStringLiteral("60"));
        agrees();
    }
};

// Q_OBJECT in a .cpp needs the moc output included in the same file, after the class definition.
KARVEX_TEST(TestStockRoad)
#include "test_stock_road.moc"
