// One program instance per database: the lock file beside the database.
#include <QFile>
#include <QProcess>
#include <QTest>

#include "app/instance_lock.h"
#include "core/settings.h"
#include "support/fixture.h"

namespace {
// The program as built beside the tests, copied into the fixture's program folder so that it
// opens the fixture's database.
QString programIn(TestFixture& fx)
{
    const QString built = QCoreApplication::applicationDirPath() + "/../src/app/karvex";
    const QString copy = fx.folder() + "karvex";
    if (!QFile::exists(built) || !QFile::copy(built, copy))
        return {};
    return copy;
}
} // namespace

class TestInstanceLock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondLockIsRefusedUntilTheFirstIsReleased()
    {
        TestFixture fx;
        auto first = LockDatabaseForThisInstance(fx.dbPath());
        QVERIFY(first);
        QVERIFY(QFile::exists(InstanceLockPath(fx.dbPath())));
        QVERIFY(!LockDatabaseForThisInstance(fx.dbPath()));
        first.reset();
        QVERIFY(!QFile::exists(InstanceLockPath(fx.dbPath())));
        QVERIFY(LockDatabaseForThisInstance(fx.dbPath()));
        // A folder the lock cannot be written in is left to the database checks.
        QVERIFY(LockDatabaseForThisInstance(fx.folder() + "missing/lorsk.db"));
    }

    void secondProgramOnOneFolderIsRefused()
    {
        TestFixture fx;
        const QString program = programIn(fx);
        if (program.isEmpty())
            QSKIP("the program is not built");
        const auto first = LockDatabaseForThisInstance(fx.dbPath());
        QVERIFY(first);
        QProcess second;
        second.start(program, {});
        QVERIFY(second.waitForStarted());
        // The refusal is shown in a box that nobody answers here; its text also goes to stderr.
        QString err;
        QTRY_VERIFY_WITH_TIMEOUT(
            (err += QString::fromUtf8(second.readAllStandardError())).contains(SecondInstanceText(fx.dbPath()))
                || second.state() == QProcess::NotRunning,
            30000);
        QCOMPARE(second.state(), QProcess::Running); // waiting on its message, not started
        second.kill();
        second.waitForFinished();
    }

    void lockOfACrashedProgramIsTakenOver()
    {
        TestFixture fx;
        const QString program = programIn(fx);
        if (program.isEmpty())
            QSKIP("the program is not built");
        QProcess running;
        running.start(program, {});
        QVERIFY(running.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(InstanceLockPath(fx.dbPath())), 30000);
        QVERIFY(!LockDatabaseForThisInstance(fx.dbPath())); // held by the other process
        running.kill(); // no clean exit: the lock file stays behind
        running.waitForFinished();
        QVERIFY(QFile::exists(InstanceLockPath(fx.dbPath())));
        QVERIFY(LockDatabaseForThisInstance(fx.dbPath()));
    }
};

KARVEX_TEST(TestInstanceLock)
#include "test_instance_lock.moc"
