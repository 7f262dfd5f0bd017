// The consumption line layout: the tables agree with it, row copies keep iid, line keys stay unique.
#include <QTest>

#include "core/data_module.h"
#include "core/db.h"
#include "core/line_columns.h"
#include "support/fixture.h"

// Checks the column lists of the line tables, the upgrade that fills mxlx, row copies made with
// LineCopySql, and the keys shared by DrawLineId and inserts. Each test starts its own
// TestFixture, and the expected iids rely on that, since they begin at 1. The upgrade test winds
// an open database back to an earlier state, closes it and opens it again, so the program's own
// steps produce what is then compared.
class TestLineColumns : public QObject {
    Q_OBJECT

    static QStringList tableColumns(TestFixture&, const QString& table)
    {
        QStringList cols;
        Query q(QStringLiteral("select name from pragma_table_info(:t) order by cid"));
        q.bind(QStringLiteral("t"), table).exec();
        while (q.next())
            cols << q.str(QStringLiteral("name"));
        return cols;
    }

private Q_SLOTS:
    void tablesHaveTheLayout_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("staging");
        QTest::newRow("open lines") << "ftxhmxlsb" << false;
        QTest::newRow("checkout work") << "ftjzmxlsb" << false;
        QTest::newRow("settled") << "ftxhmxb" << false;
        QTest::newRow("later payment") << "ftqdbj" << false;
        QTest::newRow("staging") << "ftxhmxlsb2" << true;
    }
    void tablesHaveTheLayout()
    {
        QFETCH(QString, table);
        QFETCH(bool, staging);
        TestFixture fx;
        QStringList columns = tableColumns(fx, table);
        // Staged batch lines carry the window that made them after their first 32 line columns.
        if (staging)
            columns.removeOne(QStringLiteral("ckbs"));
        QCOMPARE(columns, staging ? StagingLineColumns() : LineColumns());
    }

    // Lines stored before the kind existed get it once from the tag of their display name; a settled return was
    // logged by its checkout. Lines written afterwards are sold unless made otherwise, whatever their name.
    void storedLinesTakeTheirKindFromTheirTag()
    {
        TestFixture fx;
        const QStringList tables {QStringLiteral("ftxhmxlsb"), QStringLiteral("ftjzmxlsb"), QStringLiteral("ftxhmxb"),
            QStringLiteral("ftqdbj"), QStringLiteral("ftxhmxlsb2")};
        for (const QString& t : tables) {
            fx.exec(QStringLiteral("alter table %1 drop column mxlx").arg(t));
            // Row 4 carries both tags, row 5 has 退单 in its name without brackets, and row 6 has no
            // display name at all.
            fx.exec(QStringLiteral("insert into %1 (iid,xmmc,xmmcbz) values (1,'啤酒','啤酒'),(2,'啤酒','啤酒(退单)'),"
                                   "(3,'果盘','果盘(赠送)'),(4,'啤酒','啤酒(退单)(赠送)'),(5,'退单费','退单费'),"
                                   "(6,'啤酒',null)")
                        .arg(t));
        }
        // Later steps run again on the reopen: take back what they made.
        for (const char* drop : {"drop trigger trg_ftxhrhzb_insert", "drop trigger trg_ftxhrhzb_delete",
                 "drop trigger trg_ftxhrhzb_update", "drop table ftxhrhzb"})
            fx.exec(QString::fromLatin1(drop));
        // The version is stored in the database file, so lowering it before the close makes the
        // next OpenDatabase run the later steps again.
        fx.exec(QStringLiteral("PRAGMA user_version = 2500"));
        dataModule().CloseDatabase();
        dataModule().OpenDatabase(fx.dbPath());
        for (const QString& t : tables) {
            const bool settled = t == QLatin1String("ftxhmxb") || t == QLatin1String("ftqdbj");
            // Letter n belongs to iid n: a plain name gives X, (退单) gives T or, in the settled
            // tables, R, and (赠送) gives Z. Row 4 ends as Z, so the 赠送 tag wins over 退单; rows 5 and
            // 6 fall back to X.
            QCOMPARE(
                fx.scalar(QStringLiteral("select group_concat(mxlx,'') from (select mxlx from %1 order by iid)").arg(t))
                    .toString(),
                settled ? QStringLiteral("XRZZXX") : QStringLiteral("XTZZXX"));
        }
        fx.exec(QStringLiteral("insert into ftxhmxlsb (xmmc,xmmcbz) values ('可乐','可乐(退单)')"));
        QCOMPARE(fx.scalar(QStringLiteral("select mxlx from ftxhmxlsb where xmmc='可乐'")).toString(), kLineSold);
    }

    void rowCopyKeepsIidAndOrder()
    {
        TestFixture fx;
        // Rows 1 and 3 go to A01 and row 2 to B02, so the copy must show a gap: renumbered rows
        // would read 1,2 instead of 1,3.
        for (int i = 0; i < 3; ++i)
            fx.exec(
                QStringLiteral("insert into ftxhmxlsb (xh,fjh,xmmc,sl,xsje,bz) values (:xh,:fjh,'可乐',1,30000,'x')"),
                {{QStringLiteral("xh"), i + 1},
                    {QStringLiteral("fjh"), i == 1 ? QStringLiteral("B02") : QStringLiteral("A01")}});
        Exec(LineCopySql(QStringLiteral("ftjzmxlsb"), QStringLiteral("ftxhmxlsb"), QStringLiteral("fjh= :fjh")),
            {{QStringLiteral("fjh"), QStringLiteral("A01")}});
        QCOMPARE(fx.count(QStringLiteral("ftjzmxlsb")), 2);
        QCOMPARE(fx.scalar(QStringLiteral("select group_concat(iid) from (select iid from ftjzmxlsb order by rowid)"))
                     .toString(),
            QStringLiteral("1,3"));
        QCOMPARE(fx.scalar(QStringLiteral("select bz from ftjzmxlsb where iid=3")).toString(), QStringLiteral("x"));
        // a room without lines copies nothing
        Exec(LineCopySql(QStringLiteral("ftxhmxb"), QStringLiteral("ftjzmxlsb"), QStringLiteral("fjh= :fjh")),
            {{QStringLiteral("fjh"), QStringLiteral("C03")}});
        // The source still holds two A01 rows here, so zero shows that the condition kept them
        // out.
        QCOMPARE(fx.count(QStringLiteral("ftxhmxb")), 0);
    }

    void drawnKeysAreNeverHandedOutAgain()
    {
        TestFixture fx;
        const qint64 first = DrawLineId();
        QCOMPARE(first, qint64(1));
        fx.exec(QStringLiteral("insert into ftxhmxlsb (fjh,xmmc) values ('A01','可乐')"));
        const qint64 inserted = fx.scalar(QStringLiteral("select max(iid) from ftxhmxlsb")).toLongLong();
        QCOMPARE(inserted, qint64(2));
        // With the table empty, a key taken from max(iid) would start again at 1. The draw must
        // still give 3 and the next insert 4, because draws and inserts advance the same count.
        fx.exec(QStringLiteral("delete from ftxhmxlsb"));
        QCOMPARE(DrawLineId(), qint64(3));
        fx.exec(QStringLiteral("insert into ftxhmxlsb (fjh,xmmc) values ('A01','雪碧')"));
        QCOMPARE(fx.scalar(QStringLiteral("select max(iid) from ftxhmxlsb")).toLongLong(), qint64(4));
    }
};

KARVEX_TEST(TestLineColumns)
#include "test_line_columns.moc"
