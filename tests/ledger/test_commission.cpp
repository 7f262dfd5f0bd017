// Commission: the report's set-based rebuild against the line-by-line rule it replaced, and the reversal by source.
#include <QTest>

#include "core/db.h"
#include "ledger/commission.h"
#include "support/fixture.h"

namespace {

// The rebuild as it was written line by line: the reference the set-based statement must equal row for row.
void RebuildLineByLine(const QDate& from, const QDate& to, const QString& salesman)
{
    // Clears the rows of any former rebuild, so the report rows found afterwards are this run's
    // alone; rows with another tcly stay.
    Exec(QStringLiteral("delete from ygtcb where tcly='报表'"));
    // The days form a half-open span, from midnight of the first day up to but not including the
    // midnight after the last. For 2026-12-01 alone a line at 23:59:59 is in, while one at
    // 00:00:00 on the 2nd is out.
    QVariantMap params {{QStringLiteral("from"), QDateTime(from, QTime(0, 0))},
        {QStringLiteral("before"), QDateTime(to.addDays(1), QTime(0, 0))}};
    QString where = QStringLiteral(" where m.jzsj>= :from and m.jzsj< :before ");
    // An empty name selects every salesman. The clause and its value are added together because
    // the loop below binds whatever params holds.
    if (!salesman.isEmpty()) {
        where += QStringLiteral(" and m.fwy= :fwy ");
        params.insert(QStringLiteral("fwy"), salesman);
    }
    // Left joins keep lines whose item or salesman is unknown, and the loop below drops them. An
    // item name held twice in sfxmb yields its line twice, so such a line earns two rows. The
    // order by iid fixes the order of the inserts, which ReportRows relies on.
    Query lines(QStringLiteral("select m.fwy,m.xmmc,m.xmmcbz,m.sl,m.zkhje,m.jzsj,m.fjh,s.sftc,coalesce(w.tcbfb,0) as "
                               "tcbfb from ftxhmxb m left join sfxmb s on s.xmmc=m.xmmc left join fwydjb w on "
                               "w.ygxm=m.fwy")
        + where + QStringLiteral(" order by m.iid"));
    for (auto it = params.begin(); it != params.end(); ++it)
        lines.bindVariant(it.key(), it.value());
    lines.exec();
    Query insert(QStringLiteral("insert into ygtcb(ygxm,xmmc,xmmcbz,sl,xhje,dwtcje,ztcje,rq,fjh,tcly)"
                                " values(:ygxm,:xmmc,:xmmcbz,:sl,:xhje,:dwtcje,:ztcje,:rq,:fjh,'报表') "));
    while (lines.next()) {
        const double percent = lines.dbl(QStringLiteral("tcbfb"));
        // A null or missing sftc is not the word tested for, and coalesce has already turned a
        // null or missing percent into 0, so unknown items and salespeople fall out here too.
        if (lines.str(QStringLiteral("sftc")) != QStringLiteral("是") || percent == 0)
            continue;
        const Money paid = lines.money(QStringLiteral("zkhje"));
        // Commission is worked out per line and rounded to cents before it is stored: 25000, which
        // is 2.50, at 12.5 percent gives 0.3125 and goes in as 0.31. Returns keep their minus
        // sign, and a give-away of 0 still gets its row. Only the date of jzsj is kept.
        insert.bind(QStringLiteral("ygxm"), lines.str(QStringLiteral("fwy")))
            .bind(QStringLiteral("xmmc"), lines.str(QStringLiteral("xmmc")))
            .bind(QStringLiteral("xmmcbz"), lines.str(QStringLiteral("xmmcbz")))
            .bind(QStringLiteral("sl"), lines.dbl(QStringLiteral("sl")))
            .bind(QStringLiteral("xhje"), paid)
            .bind(QStringLiteral("dwtcje"), percent)
            .bind(QStringLiteral("ztcje"), paid.times(percent / 100).rounded(2))
            .bind(QStringLiteral("rq"), lines.dateTime(QStringLiteral("jzsj")).date())
            .bind(QStringLiteral("fjh"), lines.str(QStringLiteral("fjh")))
            .exec();
    }
}

// Every stored column of the report's rows, with its storage class, in the order they were stored.
QStringList ReportRows()
{
    QStringList rows;
    // quote() turns a null into the word NULL; without it one null column would make the whole
    // joined text null. typeof() tells an integer from a real of the same value. The last three
    // columns are not set by the line-by-line insert, so a rebuild that filled them would show up
    // here.
    Query q(QStringLiteral("select quote(ygxm)||'|'||quote(xmmc)||'|'||quote(xmmcbz)||'|'||quote(sl)||typeof(sl)||'|'||"
                           "quote(xhje)||typeof(xhje)||'|'||quote(dwtcje)||typeof(dwtcje)||'|'||quote(ztcje)||"
                           "typeof(ztcje)||'|'||quote(rq)||'|'||quote(fjh)||'|'||quote(zdlsh)||'|'||quote(xmdj)||'|'||"
                           "quote(pyjsm) as r from ygtcb where tcly='报表' order by rowid"));
    q.exec();
    while (q.next())
        rows << q.str(QStringLiteral("r"));
    return rows;
}

// Lines that try every way a value can be missing or odd: unknown items and salespeople, a percent stored as
// text, an item named twice, returns, give-aways, amounts stored as reals, half cents, the day's edges.
void SeedVariedLines(TestFixture& f)
{
    // Only the first two items and the doubled fifth and sixth earn commission; 红酒 has a null
    // flag, and 白酒 in the lines below has no item row at all.
    f.exec("insert into sfxmb(iid,xmmc,sftc) values(1,'啤酒','是'),(2,'洋酒','是'),(3,'果盘','否'),(4,'红酒',null),"
           "(5,'果汁','是'),(6,'果汁','是')");
    f.exec("insert into fwydjb(ygxm,tcbfb,bmmc) values('小王',5,'A'),('小李',0,'B'),('小张',null,'C'),"
           "('小赵','7.5','D'),('小孙',12.5,'E')");
    f.exec("insert into ftxhmxb(iid,fwy,xmmc,xmmcbz,sl,zkhje,jzsj,fjh,reallsh) values"
           "(1,'小王','啤酒','啤酒',2,200000,'2026-12-01 00:00:00','101','B1'),"
           "(2,'小王','啤酒','啤酒(退单)',-1,-100000,'2026-12-01 12:00:00','101','B1'),"
           "(3,'小王','啤酒','啤酒(赠送)',1,0,'2026-12-01 12:00:00',null,'B1'),"
           "(4,'小孙','洋酒','洋酒',1,25000,'2026-12-01 23:59:59','102','B2'),"
           "(5,'小赵','洋酒',null,null,33333,'2026-12-02 08:00:00','103','B3'),"
           "(6,'小李','啤酒','啤酒',1,100000,'2026-12-02 08:00:00','103','B3'),"
           "(7,'小张','啤酒','啤酒',1,100000,'2026-12-02 08:00:00','103','B3'),"
           "(8,'小钱','啤酒','啤酒',1,100000,'2026-12-02 08:00:00','103','B3'),"
           "(9,'小王','果盘','果盘',1,100000,'2026-12-02 08:00:00','103','B3'),"
           "(10,'小王','红酒','红酒',1,100000,'2026-12-02 08:00:00','103','B3'),"
           "(11,'小王','白酒','白酒',1,100000,'2026-12-02 08:00:00','103','B3'),"
           "(12,'小王','果汁','果汁',3,15000.0,'2026-12-02 09:00:00','104','B4'),"
           "(13,null,'啤酒','啤酒',1,100000,'2026-12-02 09:00:00','104','B4'),"
           "(14,'小孙','啤酒','啤酒',1.5,12345,'2026-12-03','105','B5'),"
           "(15,'小王','啤酒','啤酒',1,50000,'2026-12-04 00:00:00','106','B6'),"
           "(16,'小王','啤酒','啤酒',1,50000,'2026-11-30 23:59:59','107','B7')");
}

} // namespace

// Both rebuilds run on the same seeded lines and are compared through ReportRows as text, so a
// difference in value, storage class or order fails the test.
class TestCommission : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rebuildStoresWhatTheLineByLineRuleStored_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("salesman");
        QTest::addColumn<int>("rows");
        QTest::newRow("one day") << QDate(2026, 12, 1) << QDate(2026, 12, 1) << QString() << 4;
        QTest::newRow("the month") << QDate(2026, 12, 1) << QDate(2026, 12, 31) << QString() << 9;
        QTest::newRow("one salesman") << QDate(2026, 12, 1) << QDate(2026, 12, 31) << QStringLiteral("小王") << 6;
        QTest::newRow("salesman without a percent") << QDate(2026, 12, 1) << QDate(2026, 12, 31)
                                                    << QStringLiteral("小李") << 0;
        QTest::newRow("no lines") << QDate(2025, 1, 1) << QDate(2025, 1, 31) << QString() << 0;
    }
    void rebuildStoresWhatTheLineByLineRuleStored()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, salesman);
        QFETCH(int, rows);
        TestFixture f;
        SeedVariedLines(f);
        RebuildLineByLine(from, to, salesman);
        // Must be read before the second rebuild, which replaces these rows in the same table.
        const QStringList expected = ReportRows();
        // Checks the reference itself, so that two rebuilds that both stored nothing cannot pass
        // as equal.
        QCOMPARE(expected.size(), rows);
        // The other sources' rows stay; an earlier rebuild's rows go, whatever their date.
        f.exec("insert into ygtcb(ygxm,xmmc,sl,ztcje,rq,zdlsh,tcly) values('小王','啤酒',1,100,'2026-12-01','B1','结帐'),"
               "('小王','会员卡',1,100,'2026-12-01','0','办卡'),('小王','啤酒',1,100,'2020-01-01',null,'报表')");
        // Holds the progress calls flattened into pairs, done then total: the second last entry is
        // the final done and the last one the final total.
        QList<int> shown;
        // The result counts rows stored, not lines read: for 小王 it includes both rows of the one
        // 果汁 line.
        QCOMPARE(RebuildReportCommission(from, to, salesman, [&](int done, int total) { shown << done << total; }),
            rows);
        QCOMPARE(ReportRows(), expected);
        QCOMPARE(f.count("ygtcb", "tcly in ('结帐','办卡')"), 2);
        // At least the start and the end are shown; the end shows every source line done.
        QVERIFY(shown.size() >= 4);
        QCOMPARE(shown.at(0), 0);
        QCOMPARE(shown.at(shown.size() - 2), shown.last());
    }

    // Checkout times and amounts stored in forms the program does not write, and amounts whose commission
    // rounds at half a cent, come out as the line-by-line rule read them.
    void rebuildReadsOddlyStoredValuesLikeTheLineByLineRule()
    {
        TestFixture f;
        f.exec("insert into sfxmb(iid,xmmc,sftc) values(1,'啤酒','是')");
        f.exec("insert into fwydjb(ygxm,tcbfb,bmmc) values('小王',5,'A'),('小孙',12.5,'B'),('小赵',100,'C')");
        f.exec("insert into ftxhmxb(iid,fwy,xmmc,xmmcbz,sl,zkhje,jzsj,fjh) values"
               "(1,'小王','啤酒','啤酒',1,100,'2026-12-02 25:00:00','101'),"
               "(2,'小王','啤酒','啤酒',1,100,'2026-12-02 23:59:60','101'),"
               "(3,'小王','啤酒','啤酒',1,100,'2026-12-02 8:00:00','101'),"
               "(4,'小王','啤酒','啤酒',1,100,'2026-12-02T08:00:00','101'),"
               "(5,'小王','啤酒','啤酒',1,100,'2026-12-02 08:00:00.5','101'),"
               "(6,'小王','啤酒','啤酒',1,'12.5元','2026-12-02 08:00:00','101'),"
               "(7,'小王','啤酒','啤酒',1,12345.6,'2026-12-02 08:00:00','101'),"
               "(8,'小孙','啤酒','啤酒',1,1000,'2026-12-02 08:00:00','101'),"
               "(9,'小孙','啤酒','啤酒',1,3000,'2026-12-02 08:00:00','101'),"
               "(10,'小孙','啤酒','啤酒',1,-3000,'2026-12-02 08:00:00','101'),"
               "(11,'小赵','啤酒','啤酒',1,123456789012345,'2026-12-02 08:00:00','101'),"
               "(12,'小王','啤酒','啤酒',1,100,'2026-12-03','101'),"
               "(13,'小王','啤酒','啤酒',1,100,'2026-11-31 08:00:00','101'),"
               "(14,'小王','啤酒','啤酒',1,100,'2026-11-31','101'),"
               "(15,'小王','啤酒','啤酒',1,100,'2026-12-02 24:00:00','101')");
        // The span starts on November 30th so that the impossible November 31st falls inside it.
        RebuildLineByLine(QDate(2026, 11, 30), QDate(2026, 12, 3), {});
        const QStringList expected = ReportRows();
        QCOMPARE(expected.size(), 15);
        QCOMPARE(RebuildReportCommission(QDate(2026, 11, 30), QDate(2026, 12, 3), {}), 15);
        QCOMPARE(ReportRows(), expected);
    }

    // Reopening takes back the bill's checkout and package rows and returns the packages, even one named like
    // a line of the bill; rows of other bills and other sources stay.
    void reversalDeletesByBillAndSource()
    {
        TestFixture f;
        // Stays open through the whole test and is not committed; booking, reversal and counts all
        // happen inside it.
        Transaction t;
        PackageSale beer;
        beer.name = QStringLiteral("啤酒");
        beer.count = 2;
        beer.commission = 3;
        beer.itemsTotal = 88;
        BookPackageCommission(QStringLiteral("小王"), QDate(2026, 12, 20), QStringLiteral("B1"),
            {{beer, QStringLiteral("A01")}});
        // These rows name no tcly, yet the reversal must treat the B1 one as a checkout row. It
        // shares its name with the package, so matching by name would confuse the two.
        f.exec("insert into ygtcb(ygxm,xmmc,sl,ztcje,rq,zdlsh) values('小王','啤酒',1,100,'2026-12-20','B1'),"
               "('小王','啤酒',1,100,'2026-12-20','B2')");
        // The card carries the same text as the bill, B1, to show that reversing the bill leaves
        // the card's row alone.
        BookCardIssueCommission({QStringLiteral("小王"), QStringLiteral("B1"), Money::fromYuan(10), Money::fromYuan(100)},
            QDate(2026, 12, 20));
        f.exec("insert into ygtcb(ygxm,xmmc,sl,ztcje,rq,zdlsh,tcly) values('小王','啤酒',1,100,'2026-12-20','B1','报表')");
        // Two packages at 3.00 each make 6.00, stored as 60000. The package was booked into an
        // empty table, hence rowid 1.
        QCOMPARE(f.scalar("select tcly||ztcje from ygtcb where zdlsh='B1' and rowid=1").toString(),
            QStringLiteral("套餐60000"));

        const QList<PackageSale> back = ReverseCheckoutCommission(QStringLiteral("B1"));
        // The checkout row of the same name is deleted but not returned; only the package comes
        // back, with the room it was booked under.
        QCOMPARE(back.size(), 1);
        QCOMPARE(back[0].name, QStringLiteral("啤酒"));
        QCOMPARE(back[0].count, 2);
        QCOMPARE(back[0].commission, 3.0);
        QCOMPARE(back[0].itemsTotal, 88.0);
        QCOMPARE(back[0].room, QStringLiteral("A01"));
        QCOMPARE(f.count("ygtcb", "zdlsh='B1'"), 1); // the report's row
        // Of five rows two are gone, leaving the B2 row, the card's row and the report's row.
        QCOMPARE(f.count("ygtcb"), 3);
        // Card commission is taken back by its own call, which leaves the report's B1 row in
        // place.
        RemoveCardIssueCommission(QStringLiteral("B1"));
        QCOMPARE(f.count("ygtcb", "tcly='办卡'"), 0);
        QCOMPARE(f.count("ygtcb"), 2);
    }
};

KARVEX_TEST(TestCommission)
#include "test_commission.moc"
