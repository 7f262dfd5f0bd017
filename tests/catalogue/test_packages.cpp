// Packages: the builder adding lines (header with the first), refusals, and the list's deletes.
#include <QKeyEvent>
#include <QTest>

#include "catalogue/catalogue_input.h"
#include "catalogue/packages.h"
#include "catalogue_test_support.h"
#include "core/globals.h"
#include "platform/widgets/task_windows.h"
#include "support/fixture.h"

namespace {
// Sale prices are stored times 10000, so the items cost 10, 38 and 15. Two share the subcategory
// 啤酒 and have codes starting with qd; the third differs in both, which is what the filter tests
// rely on.
void seedItems(TestFixture& fx)
{
    fx.exec("insert into sfxmb(xh,xmmc,dl,xl,dw,yhhdj,Pyjsm) values(1,'青岛啤酒','吧台','啤酒','瓶',100000,'qdpj'),"
            "(1,'果盘','收银台','果盘','份',380000,'gp'),(1,'青岛纯生','吧台','啤酒','瓶',150000,'qdcs')");
}

// Moves the builder's item list to the item of that name.
void pick(PackageBuilderDialog* b, const QString& name)
{
    // Goes by name because the list is sorted and the row of an item depends on the filter.
    // Without a match the selection stays as it was and nothing fails here.
    for (int r = 0; r < ListRows(b, "DBGrid2")->rowCount(); ++r)
        if (ListRows(b, "DBGrid2")->rawValue(r, "xmmc").toString() == name)
            Control<CatalogueListView>(b, "DBGrid2")->selectRow(r);
}
} // namespace

class TestPackages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void builderAddsHeaderWithFirstLine()
    {
        TestFixture fx;
        // The name given here, 张三, is what the package line stores as its operator.
        fx.loginAs("zhang", "张三");
        seedItems(fx);
        PackageBuilderDialog b;
        QCOMPARE(Control<QComboBox>(&b, "ComboBox1")->itemText(0), QStringLiteral("所有类别"));
        // Three items but only two different subcategories, each listed once after the entry for
        // all.
        QCOMPARE(Control<QComboBox>(&b, "ComboBox1")->count(), 3); // 所有类别, 果盘, 啤酒
        QCOMPARE(Control<QLineEdit>(&b, "Edit4")->text(), QStringLiteral("1"));
        type(&b, "Edit1", "欢唱套餐A");
        pick(&b, "青岛啤酒");
        // Choosing the item, not merely selecting its row, is what proposes the price.
        b.chooseItem();
        QCOMPARE(Control<QLineEdit>(&b, "Edit3")->text(), QStringLiteral("10")); // proposed from the sale price
        // Differs from the proposed 10, so that the question about an unchanged price does not
        // come up yet.
        type(&b, "Edit3", "8");
        type(&b, "Edit4", "6");
        type(&b, "Edit5", "4");
        click(&b, "spSkinButton1");
        // The header is written along with the first line. Its code takes one initial for each
        // character of 欢唱 and 套餐 and keeps the A; the 4 comes from Edit5, and the package amount
        // starts at 0.
        QCOMPARE(fx.scalar("select pyjsmtc||'|'||zrs||'|'||tcje from tcmlb where tcmc='欢唱套餐A'").toString(),
            QStringLiteral("HCTCA|4|0.0"));
        // The line repeats the package code and copies unit, code, category and subcategory from
        // the item. Price 8 is stored as 80000, and djrq holds the day with its time at midnight.
        QCOMPARE(fx.scalar("select "
                           "pyjsmtc||'|'||xmmc||'|'||dw||'|'||yfhdj||'|'||djrq||'|'||czy||'|'||pyjsm||'|'||dl||'|'||xl|"
                           "|'|'||sl from tcszb")
                     .toString(),
            QStringLiteral("HCTCA|青岛啤酒|瓶|80000|2026-12-20 00:00:00|张三|qdpj|吧台|啤酒|6.0"));
        // After a line is added, the quantity goes back to 1 and the price is emptied, while the
        // package name stays for the next line.
        QCOMPARE(Control<QLineEdit>(&b, "Edit4")->text(), QStringLiteral("1"));
        QVERIFY(Control<QLineEdit>(&b, "Edit3")->text().isEmpty());
        QCOMPARE(ListRows(&b, "DBGrid1")->rowCount(), 1);
        // The same price as the item's own: a question; No adds nothing.
        pick(&b, "果盘");
        // Equal to the item's stored 380000, which brings up the question.
        type(&b, "Edit3", "38");
        fx.prompts.answer(false);
        click(&b, "spSkinButton1");
        QCOMPARE(fx.prompts.last(), QStringLiteral("套餐里的项目单价和原来的单价一样，您还要继续设置吗？"));
        QCOMPARE(fx.count("tcszb"), 1);
        // The queued No is used up, so the question is now taken as Yes. The price is still in its
        // box, because the refused attempt did not empty it.
        click(&b, "spSkinButton1");
        QCOMPARE(fx.count("tcszb"), 2);
        // A second line does not write a second header.
        QCOMPARE(fx.count("tcmlb"), 1);
        // The same item twice in one package is refused.
        pick(&b, "青岛啤酒");
        type(&b, "Edit3", "9");
        click(&b, "spSkinButton1");
        QCOMPARE(fx.prompts.last(), QStringLiteral("同一套餐名称中存在相同的项目名称"));
        QCOMPARE(fx.count("tcszb"), 2);
    }

    void existingPackageGetsMoreLinesAndKeepsItsHeader()
    {
        TestFixture fx;
        seedItems(fx);
        fx.exec("insert into tcmlb(pyjsmtc,tcmc,zrs,tcje) values('TC','套餐',6,12)");
        // The beer already stands in another package, which must not count as a duplicate: an item
        // may occur once per package.
        fx.exec("insert into tcszb(pyjsmtc,tcmc,xmmc,yfhdj,sl) "
                "values('TC','套餐','果盘',300000,1),('X','别的','青岛啤酒',1,1)");
        PackageBuilderDialog b;
        // Typing the name of a stored package is enough to show its lines.
        type(&b, "Edit1", "套餐");
        QCOMPARE(ListRows(&b, "DBGrid1")->rowCount(), 1);
        pick(&b, "青岛啤酒"); // also in another package: allowed
        type(&b, "Edit3", "7");
        // Differs from the 6 stored in the header, so that the check below can tell whether adding
        // a line overwrites it.
        type(&b, "Edit5", "2");
        click(&b, "spSkinButton1");
        QCOMPARE(fx.count("tcszb", "tcmc='套餐'"), 2);
        QCOMPARE(fx.scalar("select zrs||'|'||tcje from tcmlb").toString(), QStringLiteral("6|12.0"));
        // <<<取消 removes the chosen line without a question; the header stays.
        Control<CatalogueListView>(&b, "DBGrid1")->selectRow(0);
        click(&b, "spSkinButton2");
        // The remaining line has moved up to row 0, so the same selection now removes the second
        // one.
        Control<CatalogueListView>(&b, "DBGrid1")->selectRow(0);
        click(&b, "spSkinButton2");
        // This covers the whole test: neither adding at a price other than the item's own nor
        // removing lines has asked anything.
        QVERIFY(fx.prompts.texts().isEmpty());
        QCOMPARE(fx.count("tcszb", "tcmc='套餐'"), 0);
        // Removing the last line does not remove the package.
        QCOMPARE(fx.count("tcmlb"), 1);
    }

    void builderRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << ""
                                 << "8"
                                 << "1"
                                 << ""
                                 << "请输入套餐名称！";
        QTest::newRow("no price") << "A"
                                  << ""
                                  << "1"
                                  << ""
                                  << "请输入套餐单价！";
        // The filter matches no item, so the list is empty and there is nothing to add, though
        // name and price are in order.
        QTest::newRow("no item") << "A"
                                 << "8"
                                 << "1"
                                 << "zzz"
                                 << "没有项目要设置！";
        QTest::newRow("price not a number") << "A"
                                            << "1.2.3"
                                            << "1"
                                            << ""
                                            << "“套餐价”不是有效的金额：1.2.3";
        QTest::newRow("quantity not a number") << "A"
                                               << "8"
                                               << "-"
                                               << ""
                                               << "“数量”不是有效的数字：-";
    }

    void builderRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, price);
        QFETCH(QString, quantity);
        QFETCH(QString, filter);
        QFETCH(QString, message);
        TestFixture fx;
        seedItems(fx);
        PackageBuilderDialog b;
        type(&b, "Edit1", name);
        type(&b, "Edit2", filter);
        Control<CatalogueListView>(&b, "DBGrid2")->selectRow(0);
        // Set after the row is selected, because choosing an item can put that item's price into
        // Edit3.
        Control<QLineEdit>(&b, "Edit3")->setText(price);
        Control<QLineEdit>(&b, "Edit4")->setText(quantity);
        click(&b, "spSkinButton1");
        QCOMPARE(fx.prompts.last(), message);
        // The input is checked before anything is written: a refused first line must not leave a
        // header without lines.
        QCOMPARE(fx.count("tcmlb"), 0);
        QCOMPARE(fx.count("tcszb"), 0);
    }

    void itemListFilters()
    {
        TestFixture fx;
        seedItems(fx);
        PackageBuilderDialog b;
        auto names = [&] {
            QStringList l;
            for (int r = 0; r < ListRows(&b, "DBGrid2")->rowCount(); ++r)
                l << ListRows(&b, "DBGrid2")->rawValue(r, "xmmc").toString();
            return l.join(',');
        };
        type(&b, "Edit2", "qd");
        QCOMPARE(names(), QStringLiteral("青岛纯生,青岛啤酒")); // pinyin order: chun before pi
        Control<QComboBox>(&b, "ComboBox1")->setCurrentText("果盘");
        QCOMPARE(names(), QStringLiteral("果盘")); // the category alone, whatever the filter holds
        // Typing in the filter works within the chosen category. If the category were ignored, q
        // would find the two beers; instead nothing is left, as the code of 果盘 is gp.
        type(&b, "Edit2", "q");
        QCOMPARE(ListRows(&b, "DBGrid2")->rowCount(), 0);
        // Picking an entry in the box looks at the category alone, so going back to all brings up
        // all three items although the filter still holds q.
        Control<QComboBox>(&b, "ComboBox1")->setCurrentIndex(0);
        QCOMPARE(ListRows(&b, "DBGrid2")->rowCount(), 3);
    }

    void arrowKeysMoveTheItemListExceptFromTheCategoryBox()
    {
        TestFixture fx;
        seedItems(fx);
        PackageBuilderDialog b;
        b.show();
        Control<CatalogueListView>(&b, "DBGrid2")->selectRow(0);
        // The key goes to the name field, yet it is the item list that moves down by one.
        QTest::keyClick(Control<QLineEdit>(&b, "Edit1"), Qt::Key_Down);
        QCOMPARE(Control<CatalogueListView>(&b, "DBGrid2")->currentIndex().row(), 1);
        // The expected price is read from row 1 itself, so the check does not depend on which item
        // is sorted there. Moving by key proposes the price just as choosing does.
        QCOMPARE(Control<QLineEdit>(&b, "Edit3")->text(),
            Money::fromVariant(ListRows(&b, "DBGrid2")->rawValue(1, "yhhdj")).toShortText());
        QTest::keyClick(Control<CatalogueListView>(&b, "DBGrid2"), Qt::Key_Up);
        QCOMPARE(Control<CatalogueListView>(&b, "DBGrid2")->currentIndex().row(), 0);
        // The category box needs the arrow keys for its own entries, so a Down there must change
        // the box by one.
        const int before = Control<QComboBox>(&b, "ComboBox1")->currentIndex();
        QTest::keyClick(Control<QComboBox>(&b, "ComboBox1"), Qt::Key_Down);
        QCOMPARE(Control<QComboBox>(&b, "ComboBox1")->currentIndex(), before + 1);
    }

    void listDeletesPackageAndSingleLines()
    {
        TestFixture fx;
        fx.exec("insert into tcmlb(tcmc,zrs) values('A',1),('B',2)");
        fx.exec("insert into tcszb(tcmc,xmmc) values('A','雪碧'),('A','可乐'),('B','雪碧')");
        OpenTaskWindow(packagesWindow);
        auto* list = packagesWindow.data();
        QCOMPARE(ListRows(list, "DBGrid1")->rowCount(), 2);
        ListGrid(list, "DBGrid1")->selectRow(0);
        // Loads the lines of the package selected above into the lower grid.
        list->showLines();
        QCOMPARE(ListRows(list, "DBGrid2")->rowCount(), 2);
        ListGrid(list, "DBGrid2")->selectRow(0);
        click(list, "spSkinButton3");
        QCOMPARE(fx.prompts.last(), QStringLiteral("您确定要删除项目名称为：雪碧的记录吗？"));
        // The item stands in both packages, so a delete by item name alone would leave 0 here.
        QCOMPARE(fx.count("tcszb", "xmmc='雪碧'"), 1); // the other package keeps its line
        QCOMPARE(ListRows(list, "DBGrid2")->rowCount(), 1);
        // The first line is gone, so row 0 is now the other one, the last line of package A.
        ListGrid(list, "DBGrid2")->selectRow(0);
        click(list, "spSkinButton3");
        QCOMPARE(fx.count("tcmlb", "tcmc='A'"), 1); // the header stays without lines
        ListGrid(list, "DBGrid1")->selectRow(1);
        // No at the question keeps both packages; the second click below has no queued answer and
        // is taken as Yes.
        fx.prompts.answer(false);
        click(list, "spSkinButton2");
        QCOMPARE(fx.prompts.last(), QStringLiteral("您确定要删除套餐为：B的记录吗？"));
        QCOMPARE(fx.count("tcmlb"), 2);
        ListGrid(list, "DBGrid1")->selectRow(1);
        click(list, "spSkinButton2");
        QCOMPARE(fx.count("tcmlb"), 1);
        // Deleting the package takes its lines with it, whereas deleting the last line kept the
        // header.
        QCOMPARE(fx.count("tcszb", "tcmc='B'"), 0);
        QCOMPARE(ListRows(list, "DBGrid1")->rowCount(), 1);
    }

    void closingTheBuilderReloadsTheList()
    {
        TestFixture fx;
        seedItems(fx);
        OpenTaskWindow(packagesWindow);
        // Queued before the click that opens the builder. The line is added while the dialog is
        // open, and the dialog then ends as Rejected, so the list has to reload whatever the
        // result is.
        fx.prompts.onDialog([](QDialog* d) {
            auto* b = qobject_cast<PackageBuilderDialog*>(d);
            type(b, "Edit1", "新套餐");
            Control<CatalogueListView>(b, "DBGrid2")->selectRow(0);
            // None of the seeded items costs 1, so the question about an unchanged price stays
            // away, whichever item is on row 0.
            type(b, "Edit3", "1");
            click(b, "spSkinButton1");
            return int(QDialog::Rejected);
        });
        click(packagesWindow, "spSkinButton1");
        QCOMPARE(ListRows(packagesWindow, "DBGrid1")->rowCount(), 1);
    }
};

KARVEX_TEST(TestPackages)
#include "test_packages.moc"
