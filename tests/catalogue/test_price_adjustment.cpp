// Price adjustment: the arithmetic in money, the refusals, and the run over the items found.
#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

#include "catalogue/item_query.h"
#include "catalogue/price_adjustment.h"
#include "catalogue_test_support.h"
#include "support/fixture.h"

// QTest runs the private slots as tests and feeds each one from the slot of the same name plus
// _data. The first test checks the arithmetic alone. The others fill a fixture database, drive the
// window by its control names and read the tables back, and the last calls AdjustPrices directly
// to make a write fail.
class TestPriceAdjustment : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Raw money counts ten-thousandths of a yuan, and the percentage is held in the same type, so
    // 10% is fromYuan(10) and -33.3% is fromRaw(-333000).
    void arithmetic_data()
    {
        QTest::addColumn<Money>("old");
        QTest::addColumn<Money>("percent");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<Money>("expected");
        // 15 yuan plus 10% is 16.5, which lies halfway and goes to the even 16. The 27.5 row goes
        // up to 28, so the pair tells half to even from both half up and half down.
        QTest::newRow("15 +10% whole: half to even")
            << Money::fromYuan(15) << Money::fromYuan(10) << true << Money::fromYuan(16);
        QTest::newRow("15 +10% exact") << Money::fromYuan(15) << Money::fromYuan(10) << false << Money::fromRaw(165000);
        QTest::newRow("25 +10% whole: 27.5 to 28")
            << Money::fromYuan(25) << Money::fromYuan(10) << true << Money::fromYuan(28);
        // 100 raw times 1.5 is 150 raw, or 0.015 yuan. Rounding to cents here would lose the half
        // cent.
        QTest::newRow("0.01 +50%: ten-thousandths kept")
            << Money::fromRaw(100) << Money::fromYuan(50) << false << Money::fromRaw(150);
        // 33300 times 0.667 is 22211.1, and the expected raw value drops the last tenth.
        QTest::newRow("3.33 -33.3%") << Money::fromRaw(33300) << Money::fromRaw(-333000) << false
                                     << Money::fromRaw(22211);
        QTest::newRow("negative raise lowers")
            << Money::fromYuan(20) << Money::fromYuan(-25) << false << Money::fromYuan(15);
    }

    void arithmetic()
    {
        QFETCH(Money, old);
        QFETCH(Money, percent);
        QFETCH(bool, whole);
        QFETCH(Money, expected);
        QCOMPARE(AdjustedPrice(old, percent, whole).raw(), expected.raw());
    }

    void raiseSalePricesOfTheItemsFound()
    {
        // The fixture is declared before the window, so it is destroyed after it, and the window
        // never outlives the database it reads.
        TestFixture fx;
        fx.exec("insert into sfxmb(xh,xmmc,dl,xl,cbdj,yhhdj) values(1,'青岛啤酒','吧台','啤酒',50000,150000),"
                "(2,'雪碧','吧台','饮料',20000,250000),(3,'果盘','收银台','果盘',100000,380000)");
        fx.exec("insert into cpkcb(xmmc,dj) values('青岛啤酒',50000)");
        PriceAdjustmentWindow w;
        QCOMPARE(Control<QComboBox>(&w, "ComboBox3")->currentText(), QStringLiteral("销售价"));
        QVERIFY(Control<QRadioButton>(&w, "rb1")->isChecked() && Control<QCheckBox>(&w, "cb1")->isChecked()
            && Control<QLineEdit>(&w, "Edit3")->isEnabled() && !Control<QLineEdit>(&w, "Edit4")->isEnabled());
        // The filter leaves the two 吧台 items. 果盘 belongs to 收银台 and must keep its 380000 through
        // the adjustment.
        choose(&w, "ComboBox1", "吧台");
        click(&w, "spSkinButton1");
        QCOMPARE(ItemList(&w)->rowCount(), 2);
        type(&w, "Edit3", "10");
        click(&w, "spSkinButton2");
        QVERIFY(fx.prompts.texts().isEmpty());
        // With whole prices ticked, 15 becomes 16.5 and then 16, and 25 becomes 27.5 and then 28.
        // The inner select fixes the row order before group_concat joins the values.
        QCOMPARE(fx.scalar("select group_concat(yhhdj) from (select yhhdj from sfxmb order by iid)").toString(),
            QStringLiteral("160000,280000,380000"));
        QCOMPARE(fx.scalar("select group_concat(cbdj) from (select cbdj from sfxmb order by iid)").toString(),
            QStringLiteral("50000,20000,100000"));
        // The grid shows the new prices, and a second run starts from them.
        QCOMPARE(ItemList(&w)->rawValue(0, "yhhdj").toLongLong(), 160000LL);
        Control<QCheckBox>(&w, "cb1")->setChecked(false);
        click(&w, "spSkinButton2");
        // The second run starts from 16, not from the first price of 15: 16 plus 10% is 17.6, kept
        // exact because cb1 is now off.
        QCOMPARE(fx.scalar("select yhhdj from sfxmb where xmmc='青岛啤酒'").toLongLong(), 176000LL);
        // A sale price change must leave the stock row's dj alone, since that follows the cost
        // price.
        QCOMPARE(fx.scalar("select dj from cpkcb").toLongLong(), 50000LL);
    }

    // Entry 1 of ComboBox3 selects the cost price and rb2 the lowering, which also moves the
    // enabled field from Edit3 to Edit4.
    void lowerCostPricesAndTheStockRows()
    {
        TestFixture fx;
        fx.exec("insert into sfxmb(xh,xmmc,cbdj,yhhdj) values(1,'青岛啤酒',50000,150000),(2,'雪碧',25000,30000)");
        fx.exec("insert into cpkcb(xmmc,dj) values('青岛啤酒',50000)");
        PriceAdjustmentWindow w;
        Control<QComboBox>(&w, "ComboBox3")->setCurrentIndex(1);
        Control<QRadioButton>(&w, "rb2")->click();
        QVERIFY(!Control<QLineEdit>(&w, "Edit3")->isEnabled() && Control<QLineEdit>(&w, "Edit4")->isEnabled());
        Control<QCheckBox>(&w, "cb1")->setChecked(false);
        click(&w, "spSkinButton1");
        type(&w, "Edit4", "20");
        click(&w, "spSkinButton2");
        // 20% off takes 5 yuan to 4 and 2.5 to 2.
        QCOMPARE(fx.scalar("select group_concat(cbdj) from (select cbdj from sfxmb order by iid)").toString(),
            QStringLiteral("40000,20000"));
        QCOMPARE(fx.scalar("select dj from cpkcb").toLongLong(), 40000LL);
        // 雪碧 has no stock row, and the adjustment must not add one for it: it updates matching
        // names only.
        QCOMPARE(fx.count("cpkcb"), 1);
        QCOMPARE(fx.scalar("select yhhdj from sfxmb where xmmc='雪碧'").toLongLong(), 30000LL);
    }

    void refusals_data()
    {
        QTest::addColumn<bool>("lower");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        QTest::newRow("raise empty") << false << "" << 0 << "上调百分比不能为空！";
        QTest::newRow("lower empty") << true << "" << 0 << "下调百分比不能为空！";
        QTest::newRow("empty type entry") << false << "10" << 2 << "请选择调整类型！";
        // Taking 100% off leaves exactly zero, which is refused like a negative price. The raise
        // by -100% reaches the same zero through the sign of the percentage.
        QTest::newRow("lower by 100%") << true << "100" << 0 << "调整后的价格将为零或负数，不能调整！";
        QTest::newRow("lower by more") << true << "150" << 1 << "调整后的价格将为零或负数，不能调整！";
        QTest::newRow("raise by -100%") << false << "-100" << 0 << "调整后的价格将为零或负数，不能调整！";
        QTest::newRow("not a number") << false << "1.2.3" << 0 << "“上调百分比”不是有效的金额：1.2.3";
        QTest::newRow("a lone minus") << false << "-" << 0 << "“上调百分比”不是有效的金额：-";
    }

    void refusals()
    {
        QFETCH(bool, lower);
        QFETCH(QString, percent);
        QFETCH(int, type);
        QFETCH(QString, message);
        TestFixture fx;
        fx.exec("insert into sfxmb(xh,xmmc,cbdj,yhhdj) values(1,'青岛啤酒',50000,150000)");
        PriceAdjustmentWindow w;
        if (lower)
            Control<QRadioButton>(&w, "rb2")->click();
        Control<QComboBox>(&w, "ComboBox3")->setCurrentIndex(type);
        // The search has to come first, because without a result the adjust button returns with no
        // prompt at all and no refusal could be seen.
        click(&w, "spSkinButton1");
        (lower ? Control<QLineEdit>(&w, "Edit4") : Control<QLineEdit>(&w, "Edit3"))->setText(percent);
        click(&w, "spSkinButton2");
        QCOMPARE(fx.prompts.last(), message);
        // A refusal must come before any write, so both the cost and the sale price are compared,
        // whichever kind the row chose.
        QCOMPARE(fx.scalar("select cbdj||','||yhhdj from sfxmb").toString(), QStringLiteral("50000,150000"));
    }

    void nothingFoundDoesNothing()
    {
        TestFixture fx;
        PriceAdjustmentWindow w;
        type(&w, "Edit3", "10");
        click(&w, "spSkinButton2"); // no result yet: nothing happens
        QVERIFY(fx.prompts.texts().isEmpty());
        click(&w, "spSkinButton1");
        QCOMPARE(fx.prompts.last(), QStringLiteral("没有查询到您需要的数据！"));
    }

    // The trigger refuses only 'b', so 'a' can already hold its new price of 110000 when the error
    // comes. SQLite's abort undoes just the failing statement, so an earlier update needs a
    // rollback of the whole run.
    void failureMidwayChangesNothing()
    {
        TestFixture fx;
        fx.exec("insert into sfxmb(xh,xmmc,yhhdj) values(1,'a',100000),(2,'b',100000)");
        fx.exec(
            "create trigger refuse_b before update on sfxmb when new.xmmc='b' begin select raise(abort,'locked'); end");
        QVERIFY_THROWS_EXCEPTION(DbError,
            AdjustPrices(
                {{"a", Money::fromYuan(10)}, {"b", Money::fromYuan(10)}}, PriceKind::Sale, Money::fromYuan(10), false));
        QCOMPARE(fx.scalar("select group_concat(yhhdj) from sfxmb").toString(), QStringLiteral("100000,100000"));
    }
};

// Q_OBJECT in a .cpp file needs the moc output included below; without it the class has no
// meta-object and the test does not link.
KARVEX_TEST(TestPriceAdjustment)
#include "test_price_adjustment.moc"
