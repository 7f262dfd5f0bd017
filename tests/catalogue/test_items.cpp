// Charge items: the list and its dialogs, the stock-row upkeep, the item query and deleting all items.
#include <QAction>
#include <QTableView>
#include <QTest>

#include "catalogue/bound_grid.h"
#include "catalogue/item_list.h"
#include "catalogue/item_operations.h"
#include "catalogue/item_query.h"
#include "catalogue/item_setup_grid.h"
#include "catalogue/price_adjustment.h"
#include "catalogue_test_support.h"
#include "platform/password/password.h"
#include "platform/widgets/task_windows.h"
#include "support/fixture.h"

namespace {
// Fills the lists behind the subcategory and unit boxes. The last unit has twelve characters: it
// fits an item row but is too long for a stock row.
void seedLists(TestFixture& fx)
{
    fx.exec("insert into xlb(xllx) values('啤酒'),('果盘')");
    fx.exec("insert into dwb(dwmc) values('瓶'),('份'),('一打十二瓶装的大号纸箱子')");
}

// Runs one pass through the add dialog. The handler must be queued before the click, because the
// click opens the dialog and the handler answers it. Saving is done by the dialog's own button
// inside fill, so returning Rejected at the end only closes the dialog and undoes nothing.
void addItem(TestFixture& fx, std::function<void(ItemAddDialog*)> fill)
{
    fx.prompts.onDialog([fill](QDialog* d) {
        if (auto* dlg = qobject_cast<ItemAddDialog*>(d))
            fill(dlg);
        return int(QDialog::Rejected);
    });
    click(itemListWindow, "spSkinButton1");
}

// Fills each field the dialog insists on, so a test can spoil one of them and know which check
// answers. The points box, ComboBox6, is not required and is left alone. The combo boxes from 4 on
// hold yes or no: 4 is stock, 5 is discount and cbtc is commission.
void fillBeer(ItemAddDialog* d, const QString& name = QStringLiteral("青岛啤酒"))
{
    type(d, "Edit1", name);
    choose(d, "ComboBox1", "吧台");
    choose(d, "ComboBox2", "啤酒");
    choose(d, "ComboBox3", "瓶");
    type(d, "Edit2", "5");
    type(d, "Edit3", "10.5");
    choose(d, "ComboBox4", "是");
    choose(d, "ComboBox5", "是");
    choose(d, "cbtc", "否");
}

// Joins the item's columns into one string, so that a single comparison covers the whole row. The
// three flags stand together without a separator, in the order stock, points, discount: 010 means
// points only. A null in any column makes the whole string null, because || passes null on.
QString itemRow(TestFixture& fx, const QString& name)
{
    return fx
        .scalar("select "
                "xh||'|'||dl||'|'||xl||'|'||dw||'|'||cbdj||'|'||yhhdj||'|'||Sfcykc||sfcyjf||Sfcyyf||'|'||Pyjsm||'|'||"
                "Ygtc||'|'||sftc "
                "from sfxmb where xmmc=:xmmc",
            {{"xmmc", name}})
        .toString();
}

// The stock counterpart of itemRow(), with quantity and stock amount at the end. The same rule on
// nulls applies.
QString stockRow(TestFixture& fx, const QString& name)
{
    return fx
        .scalar("select cplb||'|'||pyjsm||'|'||dw||'|'||dj||'|'||kcsl||'|'||kcje from cpkcb where xmmc=:xmmc",
            {{"xmmc", name}})
        .toString();
}
} // namespace

class TestItems : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addItemWritesItemAndStockRow()
    {
        TestFixture fx;
        seedLists(fx);
        // Opens the list behind the global itemListWindow, which addItem() clicks on, so this has
        // to come first.
        OpenTaskWindow(itemListWindow);
        addItem(fx, [](ItemAddDialog* d) {
            fillBeer(d);
            QCOMPARE(Control<QLineEdit>(d, "Edit5")->text(), QStringLiteral("qdpj")); // filled from the name
            choose(d, "ComboBox6", "是");
            // Saving does not close the dialog: it empties the entry for the next item but leaves
            // the points and commission choices standing.
            click(d, "spSkinButton1");
            QCOMPARE(Control<QLineEdit>(d, "Edit1")->text(), QString());
            QCOMPARE(Control<QComboBox>(d, "ComboBox1")->currentIndex(), -1);
            QCOMPARE(Control<QComboBox>(d, "ComboBox4")->currentIndex(), -1);
            QCOMPARE(
                Control<QComboBox>(d, "ComboBox6")->currentText(), QStringLiteral("是")); // points and commission stay
            QCOMPARE(Control<QComboBox>(d, "cbtc")->currentText(), QStringLiteral("否"));
            // The next item: the stock choice "否" makes no stock row; a cleared name keeps the code.
            type(d, "Edit1", "Coke 330ml");
            // The proposed code drops the blank and turns Latin letters to lower case, while
            // digits stay.
            QCOMPARE(Control<QLineEdit>(d, "Edit5")->text(), QStringLiteral("coke330ml"));
            Control<QLineEdit>(d, "Edit1")->clear();
            QCOMPARE(Control<QLineEdit>(d, "Edit5")->text(), QStringLiteral("coke330ml"));
            type(d, "Edit1", "果盘（大）");
            choose(d, "ComboBox1", "吧台");
            choose(d, "ComboBox2", "果盘");
            choose(d, "ComboBox3", "份");
            choose(d, "ComboBox4", "否");
            choose(d, "ComboBox5", "否");
            // Typed after the name, since each new name fills the code box again. A code typed by
            // hand is stored as it is, capitals included.
            type(d, "Edit5", "GP01");
            click(d, "spSkinButton1");
        });
        // Cost 5 and price 10.5 are stored times 10000, as 50000 and 105000, and all three flags
        // are on. The code stays in lower case here, unlike the one the set-up grid computes.
        QCOMPARE(itemRow(fx, "青岛啤酒"), QStringLiteral("1|吧台|啤酒|瓶|50000|105000|111|qdpj|0|否"));
        QCOMPARE(stockRow(fx, "青岛啤酒"), QStringLiteral("啤酒|qdpj|瓶|50000|0.0|0"));
        // The points choice left over from the first item gives the middle 1 in 010. Prices left
        // empty are stored as 0. Both items have xh 1, so this dialog does not count upwards as
        // the set-up grid does.
        QCOMPARE(itemRow(fx, "果盘（大）"), QStringLiteral("1|吧台|果盘|份|0|0|010|GP01|0|否"));
        // The one stock row is the beer's: the second item was saved with stock off.
        QCOMPARE(fx.count("cpkcb"), 1);
        // The list behind the dialog shows both items without being reopened.
        QCOMPARE(ListRows(itemListWindow, "DBGridEh1")->rowCount(), 2);
    }

    void addItemRefusals_data()
    {
        // Names the control that the test spoils before saving: a line edit is cleared, a combo
        // box loses its choice, and Edit3 gets a malformed price instead.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("name") << "Edit1"
                              << "项目名称不能为空！";
        QTest::newRow("category") << "ComboBox1"
                                  << "大类不能为空！";
        QTest::newRow("subcategory") << "ComboBox2"
                                     << "小类不能为空！";
        QTest::newRow("unit") << "ComboBox3"
                              << "单位不能为空！";
        QTest::newRow("stock") << "ComboBox4"
                               << "是否参与库存不能为空！";
        QTest::newRow("discount") << "ComboBox5"
                                  << "是否参与优惠不能为空！";
        QTest::newRow("commission") << "cbtc"
                                    << "是否参与提成不能为空！";
        // With no field named, the form stays complete and reaches the name check, where "coke"
        // meets the stored "COKE". Names that differ only in case count as the same.
        QTest::newRow("same name, other case") << ""
                                               << "项目名称相同不能保存！";
        QTest::newRow("price not a number") << "Edit3"
                                            << "“销售价”不是有效的金额：1.2.3";
    }

    void addItemRefusals()
    {
        QFETCH(QString, field);
        QFETCH(QString, message);
        TestFixture fx;
        seedLists(fx);
        // The clash is present in the other rows of the table too, wherever the name is not
        // cleared. That those rows report their own field shows that the required fields and the
        // amounts are checked before the duplicate name.
        fx.exec("insert into sfxmb(xmmc,dl,xl,dw) values('COKE','吧台','啤酒','瓶')");
        OpenTaskWindow(itemListWindow);
        addItem(fx, [&](ItemAddDialog* d) {
            fillBeer(d, "coke");
            // setText() places the text without key presses, so the malformed amount gets as far
            // as the check made on saving.
            if (field == "Edit3")
                Control<QLineEdit>(d, "Edit3")->setText("1.2.3");
            else if (auto* e = d->findChild<QLineEdit*>(field))
                e->clear();
            else if (auto* b = d->findChild<QComboBox*>(field))
                b->setCurrentIndex(-1);
            click(d, "spSkinButton1");
        });
        QCOMPARE(fx.prompts.last(), message);
        // The one item is the seeded one. A refusal writes neither an item nor a stock row.
        QCOMPARE(fx.count("sfxmb"), 1);
        QCOMPARE(fx.count("cpkcb"), 0);
    }

    void trailingBlanksMakeAnotherItem()
    {
        TestFixture fx;
        seedLists(fx);
        fx.exec("insert into sfxmb(xmmc,dl,xl,dw) values('Coke','吧台','啤酒','瓶')");
        OpenTaskWindow(itemListWindow);
        addItem(fx, [](ItemAddDialog* d) {
            // The duplicate check ignores case but not blanks: "Coke " with a blank at the end is
            // a different name from "Coke", and it is stored untrimmed.
            fillBeer(d, "Coke ");
            click(d, "spSkinButton1");
        });
        QCOMPARE(fx.count("sfxmb", "xmmc='Coke '"), 1);
    }

    void unitTooLongForTheStockRowSavesNeither()
    {
        TestFixture fx;
        seedLists(fx);
        OpenTaskWindow(itemListWindow);
        addItem(fx, [](ItemAddDialog* d) {
            fillBeer(d);
            choose(d, "ComboBox3", "一打十二瓶装的大号纸箱子");
            click(d, "spSkinButton1");
            QCOMPARE(
                Control<QLineEdit>(d, "Edit1")->text(), QStringLiteral("青岛啤酒")); // the entry stays for correction
        });
        QVERIFY(fx.prompts.last().contains("单位"));
        // The stock row is what fails, yet the item must be missing as well: both are saved
        // together or not at all.
        QCOMPARE(fx.count("sfxmb"), 0);
        QCOMPARE(fx.count("cpkcb"), 0);
        // Not stock-tracked, the long unit fits the item row.
        addItem(fx, [](ItemAddDialog* d) {
            fillBeer(d);
            choose(d, "ComboBox3", "一打十二瓶装的大号纸箱子");
            choose(d, "ComboBox4", "否");
            click(d, "spSkinButton1");
        });
        // The count is 1 because the first attempt left nothing behind. With stock off no stock
        // row is written, so its shorter unit column does not matter.
        QCOMPARE(fx.count("sfxmb"), 1);
    }

    void editItemKeepsStockRowInStep()
    {
        TestFixture fx;
        seedLists(fx);
        // The values are picked to show what an edit changes: number 3, stock off with no stock
        // row, and a commission mark 'x' that is neither yes nor no.
        fx.exec("insert into sfxmb(xh,xmmc,dl,xl,dw,cbdj,yhhdj,Sfcykc,sftc,Pyjsm) "
                "values(3,'雪碧','吧台','啤酒','瓶',20000,50000,0,'x','xb')");
        OpenTaskWindow(itemListWindow);
        // Queues the dialog handler, selects the first row and presses the edit button. It returns
        // d->result(), the code that the dialog has set itself, rather than a fixed one as
        // addItem() does.
        auto edit = [&](std::function<void(ItemEditDialog*)> f) {
            fx.prompts.onDialog([f](QDialog* d) {
                if (auto* dlg = qobject_cast<ItemEditDialog*>(d))
                    f(dlg);
                return d->result();
            });
            ListGrid(itemListWindow, "DBGridEh1")->selectRow(0);
            click(itemListWindow, "spSkinButton2");
        };
        edit([](ItemEditDialog* d) {
            QCOMPARE(Control<QLineEdit>(d, "Edit1")->text(), QStringLiteral("雪碧"));
            // The name cannot be changed here, so an edit never has to rename the stock row, which
            // is tied to the item by name.
            QVERIFY(Control<QLineEdit>(d, "Edit1")->isReadOnly());
            QCOMPARE(Control<QLineEdit>(d, "Edit2")->text(), QStringLiteral("2"));
            QCOMPARE(Control<QComboBox>(d, "ComboBox4")->currentText(), QStringLiteral("否"));
            QCOMPARE(Control<QComboBox>(d, "cbtc")->currentIndex(), -1); // neither 是 nor 否
            choose(d, "ComboBox4", "是");
            type(d, "Edit2", "2.5");
            click(d, "spSkinButton1");
        });
        QCOMPARE(fx.prompts.last(), QStringLiteral("修改成功！"));
        // Cost 2.5 is stored as 25000 and the flags read 100, for stock only. The number has gone
        // from 3 to 1, and the unknown commission mark is saved as empty, since no choice was made
        // in its box.
        QCOMPARE(itemRow(fx, "雪碧"), QStringLiteral("1|吧台|啤酒|瓶|25000|50000|100|xb|0|"));
        // Turning stock on for an item that had no stock row creates one, with quantity 0 and the
        // newly edited cost.
        QCOMPARE(stockRow(fx, "雪碧"), QStringLiteral("啤酒|xb|瓶|25000|0.0|0"));
        // Gives the row some stock, so the next edit has a quantity that could be lost.
        fx.exec("update cpkcb set kcsl=7");
        // Turns stock off and changes the unit in the same save. That the stock row still says 瓶
        // afterwards shows that the edit is not passed on to it.
        edit([](ItemEditDialog* d) {
            choose(d, "ComboBox4", "否");
            choose(d, "ComboBox3", "份");
            click(d, "spSkinButton1");
        });
        // Stock off: the stock row stays as it was.
        QCOMPARE(stockRow(fx, "雪碧"), QStringLiteral("啤酒|xb|瓶|25000|7.0|0"));
    }

    void listDeleteTakesStockRowAndLeavesPackageLines()
    {
        TestFixture fx;
        fx.exec("insert into sfxmb(xmmc,dl,xl,dw,Sfcykc) "
                "values('雪碧','吧台','啤酒','瓶',1),('可乐','吧台','啤酒','瓶',1)");
        // The first item holds a quantity of 3, and still this list deletes it after a single
        // question. The query window asks a second time in that case.
        fx.exec("insert into cpkcb(xmmc,kcsl) values('雪碧',3),('可乐',1)");
        fx.exec("insert into tcszb(tcmc,xmmc) values('欢唱套餐','雪碧')");
        OpenTaskWindow(itemListWindow);
        ListGrid(itemListWindow, "DBGridEh1")->selectRow(0);
        // Answers the next question only. The first click is therefore refused, and the second
        // takes the default Yes.
        fx.prompts.answer(false);
        click(itemListWindow, "spSkinButton3");
        QCOMPARE(fx.prompts.last(), QStringLiteral("您确定要删除项目名称为：雪碧记录吗？"));
        QCOMPARE(fx.count("sfxmb"), 2);
        click(itemListWindow, "spSkinButton3");
        QCOMPARE(fx.scalar("select group_concat(xmmc) from sfxmb").toString(), QStringLiteral("可乐"));
        // The stock row goes with its item, unlike in the set-up grid, where deleting an item
        // leaves it.
        QCOMPARE(fx.scalar("select group_concat(xmmc) from cpkcb").toString(), QStringLiteral("可乐"));
        // The package line that names the deleted item stays.
        QCOMPARE(fx.count("tcszb"), 1);
        QCOMPARE(ListRows(itemListWindow, "DBGridEh1")->rowCount(), 1);
    }

    void deleteAllNeedsAdminPassword()
    {
        TestFixture fx;
        fx.exec("insert into sfxmb(xmmc) values('雪碧'),('可乐')");
        fx.exec("insert into cpkcb(xmmc) values('雪碧')");
        // Removes any admin row the fixture may have brought, so that the one inserted next, with
        // a known password, is the only one.
        fx.exec("delete from userk where dm='admin'");
        // The table holds the hash and not the typed text, so the password has to go through
        // HashPassword() here to match later.
        fx.exec("insert into userk(dm,loginuser,pd) values('admin','admin',:pd)", {{"pd", HashPassword("8888")}});
        OpenTaskWindow(itemListWindow);
        auto* action = ListGrid(itemListWindow, "DBGridEh1")->findChild<QAction*>("DeleteAllItems");
        QVERIFY(action);
        QCOMPARE(action->text(), QStringLiteral("删除全部收费项目"));
        // Queues one password dialog for the next trigger. It also checks that the box hides what
        // is typed.
        auto password = [&](const QString& typed) {
            fx.prompts.onDialog([typed](QDialog* d) {
                auto* e = d->findChild<QLineEdit*>("Edit1");
                // The checks sit in an inner void lambda, because QCOMPARE returns without a value
                // and the outer one must return an int.
                [&] {
                    QCOMPARE(d->windowTitle(), QStringLiteral("输入admin操作员密码"));
                    QCOMPARE(e->echoMode(), QLineEdit::Password);
                }();
                e->setText(typed);
                return int(QDialog::Accepted);
            });
        };
        // No at the question ends the action before a password is asked for, which is why no
        // dialog is queued for this trigger.
        fx.prompts.answer(false);
        action->trigger();
        QCOMPARE(fx.prompts.last(), QStringLiteral("您确定要删除全部收费项目吗？"));
        password("1234");
        action->trigger();
        QCOMPARE(fx.prompts.last(), QStringLiteral("输入的admin操作员密码不对！"));
        QCOMPARE(fx.count("sfxmb"), 2);
        // Closing the password dialog is not a silent way out: it counts as an empty password and
        // gets the same message as a wrong one.
        fx.prompts.onDialog([](QDialog*) { return int(QDialog::Rejected); }); // cancelled: empty password
        action->trigger();
        QCOMPARE(fx.prompts.last(), QStringLiteral("输入的admin操作员密码不对！"));
        password("8888");
        action->trigger();
        QCOMPARE(fx.count("sfxmb"), 0);
        // Stock rows are cleared along with the items, whereas clearing from the set-up grid keeps
        // them.
        QCOMPARE(fx.count("cpkcb"), 0);
        // Looks through all the messages of the test: what was typed as a password must not turn
        // up in any of them, right or wrong.
        for (const QString& t : fx.prompts.texts())
            QVERIFY(!t.contains("8888") && !t.contains("1234"));
    }

    void findInTheList()
    {
        TestFixture fx;
        fx.exec("insert into sfxmb(xmmc,dl,Pyjsm) "
                "values('青岛啤酒','吧台','qdpj'),('雪碧','吧台','xb'),('百威啤酒','吧台','bwpj')");
        OpenTaskWindow(itemListWindow);
        // Answers the search dialog with the text, triggers the action and returns the row it
        // landed on. The current row carries over between calls, so the order of the searches
        // below matters.
        auto find = [&](const QString& text) {
            fx.prompts.onDialog([text](QDialog* d) {
                d->findChild<QLineEdit*>("Edit1")->setText(text);
                return int(QDialog::Accepted);
            });
            ListGrid(itemListWindow, "DBGridEh1")->findChild<QAction*>("FindItem")->trigger();
            return ListGrid(itemListWindow, "DBGridEh1")->currentIndex().row();
        };
        QCOMPARE(find("啤酒"), 0);
        QCOMPARE(find("啤酒"), 2); // the next match
        // The search stood on row 2, so reaching row 1 means it starts again from the top. It also
        // matches the code 'xb' regardless of case.
        QCOMPARE(find("XB"), 1);
        // The returned row does not matter here; only the message, which repeats the search text,
        // is checked.
        find("可乐");
        QCOMPARE(fx.prompts.last(), QStringLiteral("没有找到：可乐"));
    }

    void titleClicksSortOnOneOrSeveralColumns()
    {
        TestFixture fx;
        // Stored times 10000, the prices are 5, 10, 38 and 2. Compared as text, 10 would come
        // before 2, so the price order below tells the two ways of sorting apart.
        fx.exec("insert into sfxmb(xmmc,dl,yhhdj) "
                "values('雪碧','吧台',50000),('啤酒','收银台',100000),('果盘','吧台',380000),"
                "('矿泉水','收银台',20000)");
        OpenTaskWindow(itemListWindow);
        auto* grid = ListGrid(itemListWindow, "DBGridEh1");
        // Reads the names through the grid's own model, and so in the order shown on screen.
        auto order = [&] {
            QStringList l;
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                l << grid->model()->index(r, 0).data().toString();
            return l.join(',');
        };
        QCOMPARE(order(), QStringLiteral("雪碧,啤酒,果盘,矿泉水")); // list order until a title is clicked
        ShownModel<SortedListProxy>(itemListWindow, "DBGridEh1")->titleClicked(0, false);
        QCOMPARE(order(), QStringLiteral("果盘,矿泉水,啤酒,雪碧")); // pinyin order
        // Column 5 is the sale price. With false as the second argument, the click replaces the
        // earlier sort by name.
        ShownModel<SortedListProxy>(itemListWindow, "DBGridEh1")->titleClicked(5, false);
        QCOMPARE(order(), QStringLiteral("矿泉水,雪碧,啤酒,果盘")); // amounts by value: 2 < 5 < 10 < 38
        // A second click on the same title turns the order round.
        ShownModel<SortedListProxy>(itemListWindow, "DBGridEh1")->titleClicked(5, false);
        QCOMPARE(order(), QStringLiteral("果盘,啤酒,雪碧,矿泉水"));
        // A plain click on the category starts afresh, so the price order reversed above is
        // forgotten.
        ShownModel<SortedListProxy>(itemListWindow, "DBGridEh1")->titleClicked(1, false);
        // With true, the price is added below the category instead of replacing it. 吧台 comes first
        // with 5 and 38, then 收银台 with 2 and 10.
        ShownModel<SortedListProxy>(itemListWindow, "DBGridEh1")->titleClicked(5, true);
        QCOMPARE(order(), QStringLiteral("雪碧,果盘,矿泉水,啤酒")); // category, then price
        // A row clicked in the sorted grid is the row edited.
        grid->selectRow(0);
        QCOMPARE(ListRows(itemListWindow, "DBGridEh1")->rawValue(grid->currentRowIndex(), "xmmc").toString(),
            QStringLiteral("雪碧"));
    }

    void queryFilters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("subcategory");
        QTest::addColumn<QString>("found");
        // Fields left empty do not filter, so an empty form finds all the items in number order.
        QTest::newRow("everything") << ""
                                    << ""
                                    << ""
                                    << ""
                                    << "青岛啤酒,青岛纯生,果盘";
        QTest::newRow("name prefix") << "青岛"
                                     << ""
                                     << ""
                                     << ""
                                     << "青岛啤酒,青岛纯生";
        QTest::newRow("exact code") << ""
                                    << "qdpj"
                                    << ""
                                    << ""
                                    << "青岛啤酒";
        // Two codes begin with qd, but none equals it: the code must match as a whole, while a
        // name needs only its beginning.
        QTest::newRow("code is not a prefix") << ""
                                              << "qd"
                                              << ""
                                              << ""
                                              << "";
        QTest::newRow("category") << ""
                                  << ""
                                  << "收银台"
                                  << ""
                                  << "果盘";
        // The filters are combined: an item must have both the subcategory and the beginning of
        // the name.
        QTest::newRow("subcategory and name") << "青"
                                              << ""
                                              << ""
                                              << "啤酒"
                                              << "青岛啤酒,青岛纯生";
    }

    void queryFilters()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(QString, category);
        QFETCH(QString, subcategory);
        QFETCH(QString, found);
        TestFixture fx;
        fx.exec("insert into sfxmb(xh,xmmc,dl,xl,dw,Pyjsm,Sfcykc) values(1,'青岛啤酒','吧台','啤酒','瓶','qdpj',1),"
                "(2,'青岛纯生','吧台','啤酒','瓶','qdcs',0),(3,'果盘','收银台','果盘','份','gp',0)");
        ItemQueryWindow q;
        type(&q, "Edit1", name);
        type(&q, "Edit2", code);
        choose(&q, "ComboBox1", category);
        choose(&q, "ComboBox2", subcategory);
        click(&q, "spSkinButton1");
        QStringList names;
        for (int r = 0; r < ItemList(&q)->rowCount(); ++r)
            names << ItemList(&q)->rawValue(r, "xmmc").toString();
        QCOMPARE(names.join(','), found);
        // An empty result is announced with a message; a search that finds something stays silent.
        if (found.isEmpty())
            QCOMPARE(fx.prompts.last(), QStringLiteral("没有查询到您需要的数据！"));
        else
            QVERIFY(fx.prompts.texts().isEmpty());
    }

    void queryDeleteAsksAgainWhileStockRemains_data()
    {
        QTest::addColumn<double>("stock");
        QTest::addColumn<int>("questions");
        // A quantity below zero is not stock on hand, so it brings no second question, just as
        // zero does not.
        QTest::newRow("negative") << -2.0 << 1;
        QTest::newRow("zero") << 0.0 << 1;
        QTest::newRow("above zero") << 5.0 << 2;
    }

    void queryDeleteAsksAgainWhileStockRemains()
    {
        QFETCH(double, stock);
        QFETCH(int, questions);
        TestFixture fx;
        fx.exec("insert into sfxmb(xh,xmmc,dl,xl,dw,Pyjsm) "
                "values(1,'青岛啤酒','吧台','啤酒','瓶','qdpj'),(2,'雪碧','吧台','啤酒','瓶','xb')");
        fx.exec("insert into cpkcb(xmmc,kcsl) values('青岛啤酒',:kcsl)", {{"kcsl", stock}});
        ItemQueryWindow q;
        click(&q, "spSkinButton1");
        Control<QTableView>(&q, "DBGrid1")->selectRow(0);
        // Only the row with stock gets this extra pass. Yes is queued for the first question and
        // No for the second, in the order in which they are asked.
        if (questions == 2) {
            // No at the second question keeps everything.
            fx.prompts.answer(true);
            fx.prompts.answer(false);
            click(&q, "spSkinButton3");
            QCOMPARE(fx.prompts.last(), QStringLiteral("项目名称为： 青岛啤酒还有库存数量，您确定要删除吗？"));
            QCOMPARE(fx.count("sfxmb"), 2);
            // Clears the messages of the refused attempt, so that the count below covers only the
            // next one.
            fx.prompts.clear();
            Control<QTableView>(&q, "DBGrid1")->selectRow(0);
        }
        // Nothing is queued now, so each question is taken as Yes and the number of messages
        // equals the number of questions.
        click(&q, "spSkinButton3");
        QCOMPARE(fx.prompts.texts().size(), questions);
        QCOMPARE(fx.prompts.texts().first(), QStringLiteral("您确定要删除项目名称为： 青岛啤酒记录吗？"));
        QCOMPARE(fx.scalar("select group_concat(xmmc) from sfxmb").toString(), QStringLiteral("雪碧"));
        // Once confirmed, the stock row is removed even if it still held 5.
        QCOMPARE(fx.count("cpkcb"), 0);
        QCOMPARE(ItemList(&q)->rowCount(), 1);
    }

    void queryShowsFlagsAsCheckBoxes()
    {
        TestFixture fx;
        fx.exec("insert into sfxmb(xh,xmmc,Sfcykc,sfcyjf,cbdj) values(1,'雪碧',1,0,25000)");
        ItemQueryWindow q;
        click(&q, "spSkinButton1");
        auto* m = ItemList(&q);
        // Column numbers count from 0 in the order of the query's titles: 7 is the stock flag and
        // 8 the points flag.
        QCOMPARE(m->index(0, 7).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(m->index(0, 8).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // Cost 25000 is shown divided by 10000 and always with two decimals, whereas the edit
        // dialog fills its box with the short form, such as 2.
        QCOMPARE(m->index(0, 5).data().toString(), QStringLiteral("2.50"));
        QCOMPARE(m->headerData(9, Qt::Horizontal).toString(), QStringLiteral("是否参与折扣"));
    }

    // The item screens share one column table; each keeps its own columns and titles.
    void screensShowTheirColumns_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("titles");
        // Only this screen has no number column, and it calls the discount flag 优惠 where the query
        // and the set-up grid say 折扣.
        QTest::newRow("list") << "list"
                              << "项目名称,大类,小类,单位,成本单价,销售单价,是否参与库存,是否参与积分,是否参与优惠,"
                                 "是否参与提成,拼音检索码/商品编码";
        QTest::newRow("query") << "query"
                               << "序号,项目名称,大类,小类,单位,成本单价,销售单价,是否参与库存,是否参与积分,"
                                  "是否参与折扣,员工提成/元,拼音检索码";
        QTest::newRow("price adjustment") << "price"
                                          << "序号,项目名称,大类,小类,单位,成本单价,销售单价,拼音检索码";
        QTest::newRow("set-up grid") << "grid"
                                     << "序号,项目名称,大类,小类,单位,成本单价,销售单价,是否参与库存,是否参与积分,"
                                        "是否参与折扣,员工提成/元,拼音检索码";
    }

    void screensShowTheirColumns()
    {
        QFETCH(QString, screen);
        QFETCH(QString, titles);
        TestFixture fx;
        fx.exec("insert into sfxmb(xh,xmmc,dl) values(1,'雪碧','吧台')");
        // Owns whichever window is built and deletes it at the end of the test; grid merely points
        // into it.
        std::unique_ptr<QWidget> window;
        QTableView* grid = nullptr;
        if (screen == "list") {
            auto* w = new ItemListWindow;
            grid = ListGrid(w, "DBGridEh1");
            window.reset(w);
        } else if (screen == "query" || screen == "price") {
            if (screen == "query")
                window.reset(new ItemQueryWindow);
            else
                window.reset(new PriceAdjustmentWindow);
            // These two screens are given a search first, so that the grid is read after it has
            // been filled.
            click(window.get(), "spSkinButton1");
            grid = Control<QTableView>(window.get(), "DBGrid1");
        } else {
            auto* w = new ItemSetupGridWindow;
            grid = SetupGrid(w);
            window.reset(w);
        }
        QStringList shown;
        // Hidden columns are skipped, and the rest are compared in model order, so a moved,
        // renamed or newly shown column fails the test.
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                shown << grid->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(shown.join(','), titles);
    }
};

KARVEX_TEST(TestItems)
#include "test_items.moc"
