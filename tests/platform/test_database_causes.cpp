// Database failures reach the operator with their cause in Chinese and the log with the driver's text.
#include <QDir>
#include <QTest>

#include "core/data_module.h"
#include "core/db.h"
#include "platform/widgets/prompts.h"
#include "support/fixture.h"
#include "support/scratch_mount.h"

#include <sqlite3.h>

// Raises database and money errors inside Guarded and checks the prompt the operator gets, which
// the fixture records. The first test feeds driver texts through a table and also expects the
// matching warning in the log. The other two provoke their error for real: a money sum past its
// range, and inserts on a scratch disk that has run full.
class TestDatabaseCauses : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sharedHandlerShowsTheCause_data()
    {
        QTest::addColumn<QString>("driverText");
        QTest::addColumn<QString>("shown");
        // Taking the text from SQLite itself keeps these rows in step with the linked library's
        // wording.
        auto sqlite = [](int code) { return QString::fromUtf8(sqlite3_errstr(code)); };
        QTest::newRow("locked") << sqlite(SQLITE_BUSY) << "数据库操作失败：数据库正被其他程序锁定，请稍后再试";
        QTest::newRow("table locked") << sqlite(SQLITE_LOCKED) << "数据库操作失败：数据库正被其他程序锁定，请稍后再试";
        QTest::newRow("disk full") << sqlite(SQLITE_FULL) << "数据库操作失败：磁盘空间已满";
        QTest::newRow("read-only") << sqlite(SQLITE_READONLY) << "数据库操作失败：数据库文件是只读的，不能写入";
        QTest::newRow("no known cause: the text") << "no such table: x"
                                                  << "no such table: x";
        QTest::newRow("the program's own words") << "“名称”太长，最多20个字"
                                                 << "“名称”太长，最多20个字";
        // SQLite's sum() fails with "integer overflow" when an integer total leaves 64 bits, so
        // this text has to become a message about the amount.
        QTest::newRow("a sum beyond 64 bits") << "integer overflow Unable to fetch row"
                                              << "金额合计超出了范围！";
    }
    void sharedHandlerShowsTheCause()
    {
        QFETCH(QString, driverText);
        QFETCH(QString, shown);
        TestFixture fx;
        // This has to be set up before the throw, and the test fails if the warning never arrives.
        // The log keeps the context and the raw driver text even where the prompt shows neither.
        QTest::ignoreMessage(QtWarningMsg, qPrintable("database error: checkout: " + driverText));
        Guarded([&] { throw DbError(driverText, QStringLiteral("checkout")); });
        QCOMPARE(fx.prompts.entries.size(), 1);
        QCOMPARE(fx.prompts.entries.first().kind, PromptResponder::Error);
        QCOMPARE(fx.prompts.last(), shown);
    }

    void moneyBeyondItsRangeIsSaidInChinese()
    {
        TestFixture fx;
        Guarded([] { Money::fromRaw(INT64_MAX) + Money::fromRaw(1); });
        QCOMPARE(fx.prompts.texts(), QStringList {QStringLiteral("金额超出了范围！")});
    }

    void aRealFullDiskIsNamed()
    {
        TestFixture fx;
        // The database is closed before the mount and opened again only once the scratch disk is
        // in place.
        dataModule().CloseDatabase();
        ScratchMount disk(fx.folder() + "dat", 2048);
        if (!disk.mounted())
            QSKIP("mounting a scratch disk is not allowed here");
        dataModule().OpenDatabase(fx.dbPath());
        QVERIFY(disk.fill());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("database error: .*database or disk is full"));
        // Each row carries about 400 characters, so 2000 rows bring roughly 800 KB. The commit is
        // inside the guarded block too, because the disk may run full at an insert or only there.
        // The number at the end keeps every dwbh distinct.
        Guarded([&] {
            Transaction t(QStringLiteral("fill"));
            for (int i = 0; i < 2000; ++i)
                fx.exec("insert into qddwb(dwbh,dwmc) values(:dwbh,:dwbh)",
                    {{"dwbh", QString(200, QChar('a' + i % 26)) + QString::number(i)}});
            t.commit();
        });
        QCOMPARE(fx.prompts.last(), QStringLiteral("数据库操作失败：磁盘空间已满"));
        // disk is destroyed before fx, so the database is closed by hand while the mount still
        // exists.
        dataModule().CloseDatabase();
    }
};

KARVEX_TEST(TestDatabaseCauses)
#include "test_database_causes.moc"
