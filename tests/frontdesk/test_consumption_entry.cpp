// Consumption entry as the front desk uses it: quick codes, adding, changing and deleting lines.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/data_module.h"
#include "core/db.h"
#include "core/globals.h"
#include "frontdesk/consumption_entry.h"
#include "frontdesk/line_edit_dialogs.h"
#include "frontdesk/room_lines_model.h"
#include "frontdesk/room_ops.h"
#include "frontdesk_data.h"

#include <memory>

// Drives the screen through its controls and checks the table ftxhmxlsb, the total label and the
// messages. The static helpers set up the room and repeat the clicks that the tests share.
class TestConsumptionEntry : public QObject {
    Q_OBJECT

    static std::unique_ptr<ConsumptionDialog> Screen(TestFixture& fx)
    {
        // The operator c1 is not the admin, which the unit price check in changingAndDeletingLines
        // needs.
        fx.loginAs(QStringLiteral("c1"), QStringLiteral("张三"));
        AddRoom(fx, {QStringLiteral("A01"), QStringLiteral("大包"), RoomStateWord(RoomState::Occupied)});
        // The bill number matters beyond the display: returnAndGiveAwayChecks inserts a return
        // under the same number so that it belongs to this room's bill.
        fx.exec(QStringLiteral("update ftb set zdlsh='XH26122000100001',fwy='小王',xhrs=4 where fjh='A01'"));
        AddItem(fx, QStringLiteral("可乐"), QStringLiteral("KL"), 5);
        AddItem(fx, QStringLiteral("矿泉水"), QStringLiteral("KQS"), 3);
        // Beer is the one item given the category 酒水, so choosing that category must leave a
        // single name. The prices 5, 3 and 12.5 are behind all totals below.
        AddItem(fx, QStringLiteral("啤酒"), QStringLiteral("PJ"), 12.5, QStringLiteral("酒水"));
        auto s = std::make_unique<ConsumptionDialog>();
        Control<QLineEdit>(s.get(), "Edit3")->setText(QStringLiteral("A01"));
        Control<QGroupBox>(s.get(), "GroupBox2")->setTitle(QStringLiteral("A01 大包->消费清单"));
        // Shown for real, since a later test clicks a grid cell at the place where the view has
        // laid it out.
        s->show();
        s->prepare();
        return s;
    }
    // The rows of the pick list "DBGrid2" and of the room's lines "DBGrid1".
    static DisplayModel* PickList(const ConsumptionDialog& s) { return ShownModel<DisplayModel>(&s, "DBGrid2"); }
    static RoomLinesModel* Lines(const ConsumptionDialog& s) { return ShownModel<RoomLinesModel>(&s, "DBGrid1"); }
    // Returns the names in the order shown, so a comparison checks the sorting as well as the
    // search.
    static QStringList PickNames(ConsumptionDialog& s)
    {
        QStringList names;
        for (int r = 0; r < PickList(s)->rowCount(); ++r)
            names << PickList(s)->rawValue(r, QStringLiteral("xmmc")).toString();
        return names;
    }
    // Covers both ways of adding: with a quantity through the button, without one through Enter in
    // the code field.
    static void AddByCode(ConsumptionDialog& s, const QString& code, const QString& quantity = {})
    {
        // Setting the text already narrows the pick list, as typing does, so the item is picked
        // before the button or Enter is used.
        Control<QLineEdit>(&s, "Edit1")->setText(code);
        if (!quantity.isEmpty()) {
            Control<QLineEdit>(&s, "Edit2")->setText(quantity);
            Control<QPushButton>(&s, "spSkinButton1")->click();
        } else {
            QTest::keyClick(Control<QLineEdit>(&s, "Edit1"), Qt::Key_Return);
        }
    }
    // The row is what counts; the column is just a cell to stand on.
    static void SelectLine(ConsumptionDialog& s, int row)
    {
        Control<QTableView>(&s, "DBGrid1")->setCurrentIndex(Lines(s)->index(row, 2));
    }
    // Fires a menu action by its object name, without opening the menu.
    static void Trigger(ConsumptionDialog& s, const char* action)
    {
        s.findChild<QAction*>(QString::fromLatin1(action))->trigger();
    }

private Q_SLOTS:
    void quickCodeFindsItems()
    {
        TestFixture fx;
        auto s = Screen(fx);
        QCOMPARE(s->windowTitle(), QStringLiteral("录入消费数据"));
        QCOMPARE(PickNames(*s).size(), 3);
        QTest::keyClicks(Control<QLineEdit>(s.get(), "Edit1"), QStringLiteral("KL"));
        QCOMPARE(PickNames(*s), QStringList {QStringLiteral("可乐")});
        // Added while the screen is open. The next search has to show it, so the pick list cannot
        // live on what was read at the start.
        AddItem(fx, QStringLiteral("口香糖"), QStringLiteral("KXT"), 2);
        Control<QLineEdit>(s.get(), "Edit1")->setText(QStringLiteral("k"));
        // Prefix of the code, any case; names in pinyin order (code point order puts 口 before 可).
        QCOMPARE(
            PickNames(*s), QStringList({QStringLiteral("可乐"), QStringLiteral("口香糖"), QStringLiteral("矿泉水")}));
        Control<QLineEdit>(s.get(), "Edit1")->setText(QStringLiteral("可"));
        QCOMPARE(PickNames(*s).size(), 0); // the name is not searched
        // The code is emptied first, so that the category is the one filter left.
        Control<QLineEdit>(s.get(), "Edit1")->clear();
        QCOMPARE(Control<QComboBox>(s.get(), "ComboBox1")->itemText(0), QStringLiteral("所有类别"));
        Control<QComboBox>(s.get(), "ComboBox1")
            ->setCurrentIndex(Control<QComboBox>(s.get(), "ComboBox1")->findText(QStringLiteral("酒水")));
        // Qt sends activated for a user's choice and not for setCurrentIndex, so the test sends it
        // itself.
        Q_EMIT Control<QComboBox>(s.get(), "ComboBox1")
            ->activated(Control<QComboBox>(s.get(), "ComboBox1")->currentIndex());
        QCOMPARE(PickNames(*s), QStringList {QStringLiteral("啤酒")});
    }

    void addingLines()
    {
        TestFixture fx;
        auto s = Screen(fx);
        AddByCode(*s, QStringLiteral("KL")); // Enter with an empty quantity adds 1
        QCOMPARE(fx.count(QStringLiteral("ftxhmxlsb"), QStringLiteral("xmmc='可乐' and sl=1 and fjmc='A01 大包'")), 1);
        QCOMPARE(Control<QLabel>(s.get(), "lhj")->text(), QStringLiteral("5"));
        // Both fields are emptied after an add, ready for the next code.
        QVERIFY(Control<QLineEdit>(s.get(), "Edit1")->text().isEmpty());
        QVERIFY(Control<QLineEdit>(s.get(), "Edit2")->text().isEmpty());
        AddByCode(*s, QStringLiteral("PJ"), QStringLiteral("2"));
        // 2 at 12.5 make 25, and with the cola's 5 the label below reads 30.
        QCOMPARE(fx.scalar(QStringLiteral("select xsje from ftxhmxlsb where xmmc='啤酒'")).toLongLong(),
            Money::fromYuan(25).raw());
        QCOMPARE(Control<QLabel>(s.get(), "lhj")->text(), QStringLiteral("30"));
        QCOMPARE(Lines(*s)->rowCount(), 2);
        QCOMPARE(Control<QTableView>(s.get(), "DBGrid1")->currentIndex().row(), 1); // on the new line
        // A negative quantity is accepted here. Its line is drawn in red, while the first line
        // keeps the normal colour.
        AddByCode(*s, QStringLiteral("KQS"), QStringLiteral("-1"));
        QCOMPARE(Lines(*s)->data(Lines(*s)->index(2, 4), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        QCOMPARE(Lines(*s)->data(Lines(*s)->index(0, 4), Qt::ForegroundRole).value<QColor>(), QColor(96, 89, 74));
        AddByCode(*s, QStringLiteral("KL"), QStringLiteral("1.2.3"));
        QCOMPARE(fx.prompts.last(), QStringLiteral("消费数量格式不对，应为数字！"));
        AddByCode(*s, QStringLiteral("XYZ"), QStringLiteral("1")); // nothing picked
        // The three good codes added a line each; the malformed number and the unknown code added
        // none.
        QCOMPARE(fx.count(QStringLiteral("ftxhmxlsb")), 3);
    }

    // Works on the lines cola 5, beer 25 and water 3, a total of 33. The later totals follow from
    // the steps before them, so the steps cannot be reordered freely.
    void changingAndDeletingLines()
    {
        TestFixture fx;
        auto s = Screen(fx);
        AddByCode(*s, QStringLiteral("KL"), QStringLiteral("1"));
        AddByCode(*s, QStringLiteral("PJ"), QStringLiteral("2"));
        AddByCode(*s, QStringLiteral("KQS"), QStringLiteral("1"));

        // quantity of 啤酒 to 3 through the dialog
        SelectLine(*s, 1);
        // Rows and line numbers shift when a line is deleted; the key does not, so later queries
        // use it.
        const qint64 beer = Lines(*s)->iidAt(1);
        // An empty text and a zero are refused, and 3 is taken. Each pass opens a new dialog that
        // must still show the quantity 2, which proves that the refused passes stored nothing.
        for (const QString& typed : {QString(), QStringLiteral("0"), QStringLiteral("3")}) {
            fx.prompts.onDialog([typed](QDialog* d) {
                auto* dlg = qobject_cast<QuantityEditDialog*>(d);
                if (!dlg)
                    return int(QDialog::Rejected);
                // QCOMPARE returns without a value, so the checks sit in an inner lambda of type
                // void. A failure there is recorded, but the responder still goes on to close the
                // dialog.
                [&] {
                    QCOMPARE(Control<QLineEdit>(dlg, "Edit1")->text(), QStringLiteral("啤酒"));
                    QCOMPARE(Control<QLineEdit>(dlg, "Edit2")->text(), QStringLiteral("2"));
                }();
                Control<QLineEdit>(dlg, "Edit3")->setText(typed);
                Control<QPushButton>(dlg, "BitBtn1")->click();
                return dlg->result();
            });
            Trigger(*s, "N1");
        }
        QVERIFY(fx.prompts.saw(QStringLiteral("数量不能为空！")));
        QVERIFY(fx.prompts.saw(QStringLiteral("数量不能为零!")));
        // 3 at 12.5 make 37.5; with 5 and 3 from the other lines the total is 45.5.
        QCOMPARE(fx.scalar(QStringLiteral("select xsje from ftxhmxlsb where xmmc='啤酒'")).toLongLong(),
            Money::fromDouble(37.5).raw());
        QCOMPARE(Control<QLabel>(s.get(), "lhj")->text(), QStringLiteral("45.5"));

        // unit price: only admin
        Trigger(*s, "N2");
        QCOMPARE(fx.prompts.last(), QStringLiteral("您不是admin操作员不能使用本功能！"));
        // Replacing the global is enough: the check looks at it when the action fires, not when
        // the screen opens.
        CurLoginCode = QStringLiteral("ADMIN");
        SelectLine(*s, 1);
        fx.prompts.onDialog([](QDialog* d) {
            auto* dlg = qobject_cast<PriceEditDialog*>(d);
            Control<QLineEdit>(dlg, "Edit3")->setText(QStringLiteral("10"));
            // Accepts without pressing the button, so the new price has to be taken from the field
            // once the dialog has closed.
            return int(QDialog::Accepted);
        });
        Trigger(*s, "N2");
        // The new price applies to the changed quantity: 3 at 10 make 30.
        QCOMPARE(fx.scalar(QStringLiteral("select xsje from ftxhmxlsb where xmmc='啤酒'")).toLongLong(),
            Money::fromYuan(30).raw());

        // a taste note typed into the grid is stored; one longer than its column is refused
        const QModelIndex taste = Lines(*s)->index(1, RoomLinesModel::columnOf(QStringLiteral("kwsm")));
        // 61 characters are one more than the column takes. setData has to return false and leave
        // the note alone.
        QVERIFY(!Lines(*s)->setData(taste, QString(61, QLatin1Char('x'))));
        QCOMPARE(fx.prompts.last(), QStringLiteral("口味说明最多60个字！"));
        QVERIFY(Lines(*s)->setData(taste, QStringLiteral("少冰")));
        QCOMPARE(
            fx.scalar(QStringLiteral("select kwsm from ftxhmxlsb where iid= :iid"), {{QStringLiteral("iid"), beer}})
                .toString(),
            QStringLiteral("少冰"));
        // the print mark toggles by a click on its cell
        const QRect cell = Control<QTableView>(s.get(), "DBGrid1")->visualRect(Lines(*s)->index(1, 0));
        // Mouse events of an item view go to its viewport, and visualRect gives viewport
        // coordinates, so the click is sent there.
        QTest::mouseClick(Control<QTableView>(s.get(), "DBGrid1")->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(fx.scalar(QStringLiteral("select sf from ftxhmxlsb where iid= :iid"), {{QStringLiteral("iid"), beer}})
                     .toInt(),
            1);

        // delete the first line after the question; the rest renumbered
        SelectLine(*s, 0);
        // The queued answer is used up by the first delete, which changes nothing. The second call
        // goes through without one.
        fx.prompts.answer(false);
        s->deleteCurrentLine();
        QCOMPARE(fx.prompts.last(), QStringLiteral("您确定要删除项目名称为：可乐的记录吗？"));
        QCOMPARE(fx.count(QStringLiteral("ftxhmxlsb")), 3);
        s->deleteCurrentLine();
        QCOMPARE(fx.count(QStringLiteral("ftxhmxlsb")), 2);
        // The rows left were 2 and 3 and must now read 1 and 2. The inner query sorts by key
        // before the numbers are joined.
        QCOMPARE(fx.scalar(QStringLiteral("select group_concat(xh) from (select xh from ftxhmxlsb order by iid)"))
                     .toString(),
            QStringLiteral("1,2"));
        QCOMPARE(Lines(*s)->rowCount(), 2);
        // Without the cola's 5, the beer's 30 and the water's 3 remain.
        QCOMPARE(Control<QLabel>(s.get(), "lhj")->text(), QStringLiteral("33"));
    }

    void roomAtTheCashierIsLocked()
    {
        TestFixture fx;
        auto s = Screen(fx);
        AddByCode(*s, QStringLiteral("KL"), QStringLiteral("1"));
        // The lock is set behind the open screen, after one line was added. Each action therefore
        // has to look it up when it runs.
        fx.exec(QStringLiteral("insert into zbjzfjb (fjh) values ('A01')"));
        const QString locked = QStringLiteral("此餐台已准备结帐了，不能修改消费数据！");
        AddByCode(*s, QStringLiteral("KL"), QStringLiteral("1"));
        QCOMPARE(fx.prompts.last(), locked);
        SelectLine(*s, 0);
        for (QPushButton* b : {Control<QPushButton>(s.get(), "spSkinButton3"),
                 Control<QPushButton>(s.get(), "spSkinButton4"), Control<QPushButton>(s.get(), "spSkinButton5")}) {
            // Without this, last() could still return the refusal of the button before, and a
            // button that said nothing would pass.
            fx.prompts.clear();
            b->click();
            QCOMPARE(fx.prompts.last(), locked);
        }
        fx.prompts.clear();
        s->deleteCurrentLine();
        QCOMPARE(fx.prompts.last(), locked);
        fx.prompts.clear();
        Trigger(*s, "N1");
        QCOMPARE(fx.prompts.last(), locked);
        fx.prompts.clear();
        // Editing in the grid bypasses the buttons, so the model has to refuse on its own.
        QVERIFY(!Lines(*s)->setData(
            Lines(*s)->index(0, RoomLinesModel::columnOf(QStringLiteral("kwsm"))), QStringLiteral("热")));
        QCOMPARE(fx.prompts.texts(), QStringList {locked}); // the screen shows the model's refusal
        QCOMPARE(fx.count(QStringLiteral("ftxhmxlsb")), 1);
        // The refused note must not have reached the table.
        QCOMPARE(fx.count(QStringLiteral("ftxhmxlsb"), QStringLiteral("kwsm is null")), 1);
    }

    void returnAndGiveAwayChecks()
    {
        TestFixture fx;
        auto s = Screen(fx);
        AddByCode(*s, QStringLiteral("PJ"), QStringLiteral("2"));
        // One of the 2 beers counts as returned, so the sale can still open the return dialog
        // while the return line cannot. Written straight to the table, the row is unknown to the
        // grid.
        fx.exec(
            QStringLiteral("insert into ftxhmxlsb (fjh,xmmc,xmmcbz,sl,yfhdj,xsje,reallsh,xh,dl,xl,dw,pyjsm) "
                           "values ('A01','啤酒','啤酒(退单)',-1,:p,:m,'XH26122000100001',2,'吧台','酒水','瓶','PJ')"),
            {{QStringLiteral("p"), Raw(12.5)}, {QStringLiteral("m"), Raw(-12.5)}});
        fx.prompts.answer(true);
        Trigger(*s, "N3");
        QCOMPARE(fx.prompts.last(), QStringLiteral("您确定要设置为重新打印到厨部吗？"));
        // Reads the room again, so that the inserted return is row 1 before it is selected.
        Lines(*s)->reopen(QStringLiteral("A01"));
        SelectLine(*s, 1);
        Control<QPushButton>(s.get(), "spSkinButton3")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("项目名称为：啤酒已经退单了！"));
        SelectLine(*s, 0);
        fx.prompts.clear();
        QString price;
        // The dialog is rejected after its price is read, so this checks how it opens without
        // storing a second return.
        fx.prompts.onDialog([&](QDialog* d) {
            price = Control<QLineEdit>(d, "Edit2")->text();
            return int(QDialog::Rejected);
        });
        Control<QPushButton>(s.get(), "spSkinButton3")->click();
        // No message at all: the sale passed the check and went straight to the dialog.
        QVERIFY(fx.prompts.texts().isEmpty());
        QCOMPARE(price, QStringLiteral("12.50")); // the returned line's price
    }
};

KARVEX_TEST(TestConsumptionEntry)
#include "test_consumption_entry.moc"
