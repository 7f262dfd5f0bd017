// The day sums of the settled lines stay equal to the lines' own sums through every kind of write, and
// are built from the lines already there when the database gains them.
#include <QSqlRecord>
#include <QTest>

#include "core/data_module.h"
#include "core/db.h"
#include "support/fixture.h"

namespace {

const QString kKey = QStringLiteral("djrq,lower(fjh),lower(fjmc),lower(xmmc),lower(dw),lower(dl),lower(xl)");

// Both sides as text rows, in key order. Keys compare without case, as the columns do; a sum of no
// amount reads 0 on both sides, as the reports show it.
QStringList rows(const QString& sql)
{
    QStringList out;
    Query q(sql);
    q.exec();
    while (q.next()) {
        QStringList cells;
        for (int c = 0; c < q.raw().record().count(); ++c)
            cells << q.raw().value(c).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QStringList lineSums()
{
    return rows(QStringLiteral("select %1,coalesce(sum(sl),0)+0.0,coalesce(sum(xsje),0),coalesce(sum(zkhje),0),"
                               "count(*) from ftxhmxb group by %1 order by %1")
            .arg(kKey));
}

QStringList daySums()
{
    return rows(QStringLiteral("select %1,coalesce(sl,0)+0.0,coalesce(xsje,0),coalesce(zkhje,0),hs from ftxhrhzb "
                               "order by %1")
            .arg(kKey));
}

// Two days of lines: rooms and items repeated, a room written in another case, keys and amounts missing.
void seedLines(TestFixture& f)
{
    f.exec(QStringLiteral(
        "insert into ftxhmxb(reallsh,djrq,fjh,fjmc,xmmc,dw,dl,xl,sl,xsje,zkhje,bz) values"
        "('B1','2026-12-01','A01','大包','啤酒','瓶','吧台','酒水',2,200000,180000,''),"
        "('B1','2026-12-01','A01','大包','啤酒','瓶','吧台','酒水',1.5,150000,150000,''),"
        "('B1','2026-12-01','a01','大包','啤酒','瓶','吧台','酒水',1,100000,90000,''),"
        "('B1','2026-12-01','A01','大包','果盘',null,'收银台',null,1,300000,300000,''),"
        "('B2','2026-12-01','B02','中包','啤酒','瓶','吧台','酒水',null,null,null,''),"
        "('B3','2026-12-02','A01','大包','啤酒','瓶','吧台','酒水',3,300000,270000,'签单转F--> 现金'),"
        "('B3','2026-12-02',null,null,'房费','小时','其它','包厢',2,800000,800000,'签单转F--> 现金')"));
}

} // namespace

class TestDaySums : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void followTheLines_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("lines written") << QStringList {};
        // A reopened bill's lines leave the history; the bill settled again writes them back.
        QTest::newRow("bill reopened") << QStringList {QStringLiteral("delete from ftxhmxb where reallsh='B1'")};
        QTest::newRow("bill reopened and settled again")
            << QStringList {QStringLiteral("delete from ftxhmxb where reallsh='B1'"),
                   QStringLiteral("insert into ftxhmxb(reallsh,djrq,fjh,fjmc,xmmc,dw,dl,xl,sl,xsje,zkhje) values"
                                  "('B1','2026-12-03','A01','大包','啤酒','瓶','吧台','酒水',2,200000,160000)")};
        // A later payment moves the bill's lines to the day it was paid and marks them.
        QTest::newRow("later payment moves the day") << QStringList {QStringLiteral(
            "update ftxhmxb set jzfs='现金',bz='签单转F--> 现金',zkd=10,djrq='2026-12-05' where reallsh='B3'")};
        QTest::newRow("remark only") << QStringList {QStringLiteral("update ftxhmxb set bz='x' where reallsh='B1'")};
        QTest::newRow("amounts and keys changed")
            << QStringList {QStringLiteral("update ftxhmxb set zkhje=zkhje/2,sl=null,xl='饮料' where xmmc='啤酒'"),
                   QStringLiteral("update ftxhmxb set dw='扎' where dw is null")};
        QTest::newRow("dated delete") << QStringList {QStringLiteral("delete from ftxhmxb where djrq < '2026-12-02'")};
        QTest::newRow("every line deleted") << QStringList {QStringLiteral("delete from ftxhmxb")};
    }

    void followTheLines()
    {
        QFETCH(QStringList, statements);
        TestFixture f;
        seedLines(f);
        for (const QString& sql : std::as_const(statements))
            f.exec(sql);
        QCOMPARE(daySums(), lineSums());
        QCOMPARE(f.count(QStringLiteral("ftxhrhzb"), QStringLiteral("hs <= 0")), 0);
    }

    void builtFromTheHistory()
    {
        TestFixture f;
        // A database of before the day sums, with its history.
        for (const char* trigger : {"trg_ftxhrhzb_insert", "trg_ftxhrhzb_delete", "trg_ftxhrhzb_update"})
            f.exec(QStringLiteral("drop trigger %1").arg(QLatin1String(trigger)));
        f.exec(QStringLiteral("drop table ftxhrhzb"));
        seedLines(f);
        f.exec(QStringLiteral("PRAGMA user_version = 2899"));
        dataModule().CloseDatabase();
        dataModule().OpenDatabase(f.dbPath());
        QCOMPARE(f.count(QStringLiteral("ftxhrhzb")), 5);
        QCOMPARE(daySums(), lineSums());
        f.exec(QStringLiteral("delete from ftxhmxb where reallsh='B2'"));
        QCOMPARE(daySums(), lineSums());
    }
};

KARVEX_TEST(TestDaySums)
#include "test_day_sums.moc"
