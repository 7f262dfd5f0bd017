// Payment-method statistics and the salesman commission rebuild, over the seeded month.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include "core/db.h"
#include "platform/report/report.h"
#include "report_screens.h"
#include "report_seed.h"
#include "reports/commission.h"
#include "reports/payment_statistics.h"
#include "support/fixture.h"

// The payment slots read sums without changing data, while the commission slots also check table
// ygtcb, which the rebuild shares with other writers. Its tcly column tells them apart: the
// rebuild's own rows carry 报表. Amounts in ztcje are stored as ten-thousandths of a yuan, so 20000
// is 2.00.
class TestPaymentAndCommission : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void methodRowsAndPanels()
    {
        TestFixture f;
        SeedMonth();
        PaymentStatisticsWindow w;
        RunQuery(&w, "2026-12-01", "2026-12-31", "spSkinButton2");
        const QStringList rows = GridTexts(&w, 3);
        // The 384.00 already contains the 250.00 of the sign bill paid later in cash. The four
        // methods alone give the month: 384 + 188 + 30 + 200 = 802 in full and 346 + 188 + 27 +
        // 180 = 741 paid.
        QVERIFY2(rows.contains(QStringLiteral("现金=384.00=346.00")), qPrintable(rows.join('\n')));
        QVERIFY(rows.contains(QStringLiteral("银行卡=188.00=188.00")));
        QVERIFY(rows.contains(QStringLiteral("储值卡结帐=30.00=27.00")));
        QVERIFY(rows.contains(QStringLiteral("签单=200.00=180.00")));
        // This row repeats part of the cash row for information, so it must stay out of the sums.
        QVERIFY(rows.contains(QStringLiteral("其中签单回款=250.00=250.00")));
        QCOMPARE(rows.size(), 5);
        const MonthTotals t = MonthSeedTotals();
        QCOMPARE(Panel(&w, 1), t.total.toShortText());
        QCOMPARE(Panel(&w, 3), t.paid.toShortText());
        // The paid amount of the bill still signed for, as in the 签单 row.
        QCOMPARE(Panel(&w, 5), QStringLiteral("180"));

        // The printed total is the takings of the panels: the repayments are not added twice.
        const QStringList printed = PrintedLines(&w);
        const QString all = printed.join('\n');
        QVERIFY(all.contains(QStringLiteral("结算方式统计报表")));
        // An absent total line gives an empty string and fails the check below. Counting the
        // repayments twice would print 1052.00 and 991.00.
        const QString totals = printed.filter(QStringLiteral("合计栏：")).value(0);
        QVERIFY2(totals.contains(t.total.format(2)) && totals.contains(t.paid.format(2)), qPrintable(all));
    }

    void emptyRangeKeepsTheTwoFixedRows()
    {
        TestFixture f;
        SeedMonth();
        PaymentStatisticsWindow w;
        RunQuery(&w, "2025-01-01", "2025-01-31", "spSkinButton2");
        // The comparison also fixes the order of the two rows, which stay with zero amounts when
        // no bill is found.
        QCOMPARE(GridTexts(&w, 3),
            (QStringList {QStringLiteral("其中签单回款=0.00=0.00"), QStringLiteral("签单=0.00=0.00")}));
        for (int p : {1, 3, 5})
            QCOMPARE(Panel(&w, p), QStringLiteral("0"));
        Control<QLineEdit>(&w, "Edit1")->clear();
        ClickButton(&w, "spSkinButton2");
        QCOMPARE(f.prompts.last(), QStringLiteral("日期不能为空！"));
    }

    void commissionRebuildKeepsOtherWritersRows()
    {
        TestFixture f;
        SeedMonth();
        // Items earn commission when sftc is 是. The fruit plate is marked 否 and the service fee
        // has no row, so neither brings a line.
        f.exec("insert into sfxmb(xmmc,dl,xl,sftc) values('啤酒','吧台','酒水','是'),('洋酒','吧台','酒水','是'),"
               "('果盘','收银台','小吃','否'),('包厢费','其它','','是')");
        // tcbfb is a percentage: 小王 gets 5 of every 100 yuan, 小李 nothing.
        f.exec("insert into fwydjb(ygxm,tcbfb,bmmc) values('小王',5,'A'),('小李',0,'B')");
        // Half a cent: 2.50 at 5% is 0.125, kept as 0.12 (half to even).
        WriteSettledBill(
            {"B08", "301", QDateTime(QDate(2026, 12, 20), QTime(20, 0)), QStringLiteral("现金"), QStringLiteral("张三"),
                {{QStringLiteral("啤酒"), QStringLiteral("吧台"), QStringLiteral("酒水"), 1, 2.5, 2.5}}});
        f.exec("insert into ygtcb(ygxm,xmmc,sl,dwtcje,ztcje,rq,zdlsh,tcly) "
               "values('小王','啤酒',1,2,20000,'2026-12-01','B01','结帐')");
        f.exec("insert into ygtcb(ygxm,xmmc,xmmcbz,sl,ztcje,rq,zdlsh,tcly) "
               "values('小王','会员卡','K001',1,100000,'2026-12-02','0','办卡')");
        // A row of an earlier rebuild, outside any range asked for now.
        f.exec("insert into ygtcb(ygxm,xmmc,sl,ztcje,rq,tcly) values('小王','啤酒',1,10000,'2020-01-01','报表')");

        CommissionWindow w;
        RunQuery(&w, "2026-12-01", "2026-12-31", "spSkinButton2");
        // The rebuild must leave the rows marked 结帐 and 办卡 alone, even though their dates lie
        // inside the range it rebuilds.
        QCOMPARE(f.count("ygtcb", "tcly='结帐'"), 1);
        QCOMPARE(f.count("ygtcb", "tcly='办卡'"), 1);
        // The rebuild clears its own earlier rows whatever their date, so the table holds one
        // range at a time.
        QCOMPARE(f.count("ygtcb", "rq='2020-01-01'"), 0);
        // 小王's commission lines: beer of B01, B02 (a return), B05, B07, B08 and the whisky of B03, B04.
        const QStringList lines = GridTexts(&w, 7);
        QCOMPARE(lines.size(), 7);
        // A return takes commission back: 5% of -10.00 is -0.50.
        QVERIFY2(lines.contains(QStringLiteral("小王=102=啤酒=-1=-10.00=5=-0.50")), qPrintable(lines.join('\n')));
        QVERIFY(lines.contains(QStringLiteral("小王=301=啤酒=1=2.50=5=0.12")));
        // Ten beers of the month, two whiskies and the one beer of B08.
        QCOMPARE(Panel(&w, 1, "sb1"), QStringLiteral("13"));
        // 5% of 20 + (-10) + 180 + 200 + 27 + 60 + 2.5, each rounded to the cent.
        QCOMPARE(Panel(&w, 3, "sb1"), QStringLiteral("23.97"));

        // The summary by salesperson, of the rebuilt rows only.
        RunQuery(&w, "2026-12-01", "2026-12-31", "spSkinButton3", "Edit3", "Edit4");
        // The 2.00 and 10.00 of the other writers fall in the same range and would make this 35.97
        // if they were counted.
        QCOMPARE(GridTexts(&w, 2, "DBGrid2"), QStringList {QStringLiteral("小王=23.97")});
        QCOMPARE(Panel(&w, 1, "sb2"), QStringLiteral("23.97"));
        // The summary reads what the last detail query stored and rebuilds nothing itself, so a
        // range outside that gets the request to run the detail first.
        RunQuery(&w, "2025-01-01", "2025-01-31", "spSkinButton3", "Edit3", "Edit4");
        QCOMPARE(f.prompts.last(), QStringLiteral("请先进行业务员提成明细查询后，再来统计！"));
    }

    void commissionOneSalesmanAndNoLines()
    {
        TestFixture f;
        SeedMonth();
        f.exec("insert into sfxmb(xmmc,sftc) values('啤酒','是'),('服务费','是')");
        f.exec("insert into fwydjb(ygxm,tcbfb,bmmc) values('小王',5,'A'),('小李',10,'B')");
        // The return value is the number of rows written. Naming 小李 leaves out the beer lines of
        // 小王, though beer is a commission item here.
        QCOMPARE(RebuildCommission(QDate(2026, 12, 1), QDate(2026, 12, 31), QStringLiteral("小李")), 1);
        // 10% of the 50.00 service fee is 5.00, stored as 50000.
        QCOMPARE(f.scalar("select ztcje from ygtcb where tcly='报表'").toLongLong(), 50000);
        // A range without lines of commission items.
        QCOMPARE(RebuildCommission(QDate(2025, 1, 1), QDate(2025, 1, 31), {}), 0);
        QCOMPARE(f.count("ygtcb"), 0);
        CommissionWindow w;
        RunQuery(&w, "2025-01-01", "2025-01-31", "spSkinButton2");
        QCOMPARE(f.prompts.last(), QStringLiteral("没有查询到您需要的数据！"));
        Control<QLineEdit>(&w, "Edit2")->clear();
        ClickButton(&w, "spSkinButton2");
        QCOMPARE(f.prompts.last(), QStringLiteral("结帐日期不能为空！"));
    }
};

KARVEX_TEST(TestPaymentAndCommission)
#include "test_payment_and_commission.moc"
