// One program instance per database: the lock file beside the database.
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app/instance_lock.h"
#include "core/settings.h"
#include "support/file_mode.h"
#include "support/fixture.h"

#include <memory>

namespace {
// The program as built beside the tests, copied into a program folder so that it opens that
// folder's database.
QString programIn(const QString& folder)
{
    const QString built = QCoreApplication::applicationDirPath() + "/../src/app/karvex";
    const QString copy = QDir(folder).filePath("karvex");
    if (!QFile::exists(built) || !QFile::copy(built, copy))
        return {};
    return copy;
}

// A started copy of the program. Nobody answers its boxes here: it is killed at the end.
class Run {
public:
    explicit Run(const QString& program)
    {
        m_process.start(program, {});
        m_process.waitForStarted();
    }
    ~Run()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    bool running() const { return m_process.state() == QProcess::Running; }
    // The refusal of a second instance is shown in a box; its text also goes to stderr.
    bool refused(const QString& databasePath)
    {
        m_err += QString::fromUtf8(m_process.readAllStandardError());
        return m_err.contains(SecondInstanceText(databasePath));
    }
    // The lock file names this process, as QLockFile reads it.
    bool holdsLock(const QString& databasePath) const
    {
        qint64 pid = 0;
        QString host;
        QString app;
        return QLockFile(InstanceLockPath(databasePath)).getLockInfo(&pid, &host, &app) && pid == m_process.processId();
    }

private:
    QProcess m_process;
    QString m_err;
};

// Writes a lock file's bytes in place: a running owner keeps its open file and the file's lock.
bool overwrite(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.resize(0) && f.write(bytes) == bytes.size();
}
} // namespace

class TestInstanceLock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondLockIsRefusedUntilTheFirstIsReleased()
    {
        OrdinaryUmask umask;
        TestFixture fx;
        auto first = LockDatabaseForThisInstance(fx.dbPath());
        QVERIFY(first);
        QVERIFY(QFile::exists(InstanceLockPath(fx.dbPath())));
        QCOMPARE(FileMode(InstanceLockPath(fx.dbPath())), 0600);
        QVERIFY(!LockDatabaseForThisInstance(fx.dbPath()));
        first.reset();
        QVERIFY(!QFile::exists(InstanceLockPath(fx.dbPath())));
        QVERIFY(LockDatabaseForThisInstance(fx.dbPath()));
        // A new program folder: the database's folder is made for the owner only, then locked.
        const QString fresh = fx.folder() + "new/dat/lorsk.db";
        const auto onNewFolder = LockDatabaseForThisInstance(fresh);
        QVERIFY(onNewFolder && onNewFolder->isLocked());
        QCOMPARE(FileMode(fx.folder() + "new/dat"), 0700);
        QVERIFY(!LockDatabaseForThisInstance(fresh));
        // A folder the lock cannot be made in is left to the database checks.
        QVERIFY(QFile(fx.folder() + "plain").open(QIODevice::WriteOnly));
        QVERIFY(LockDatabaseForThisInstance(fx.folder() + "plain/dat/lorsk.db"));
    }

    void secondProgramOnOneFolderIsRefused()
    {
        TestFixture fx;
        const QString program = programIn(fx.folder());
        if (program.isEmpty())
            QSKIP("the program is not built");
        const auto first = LockDatabaseForThisInstance(fx.dbPath());
        QVERIFY(first);
        Run second(program);
        QTRY_VERIFY_WITH_TIMEOUT(second.refused(fx.dbPath()) || !second.running(), 30000);
        QVERIFY(second.refused(fx.dbPath()));
        QVERIFY(second.running()); // waiting on its message, not started
    }

    void twoFirstStartsOnANewFolderRunOneProgram()
    {
        OrdinaryUmask umask;
        QTemporaryDir folder;
        const QString program = programIn(folder.path());
        if (program.isEmpty())
            QSKIP("the program is not built");
        const QString database = QDir(folder.path()).filePath("dat/lorsk.db");
        Run one(program);
        Run other(program);
        QTRY_VERIFY_WITH_TIMEOUT(one.refused(database) || other.refused(database), 30000);
        Run& winner = one.refused(database) ? other : one;
        QTRY_VERIFY_WITH_TIMEOUT(winner.holdsLock(database), 30000);
        QVERIFY(!winner.refused(database));
        QVERIFY(one.running() && other.running()); // the refused one waits on its message
        QCOMPARE(FileMode(folder.path() + "/dat"), 0700);
        QCOMPARE(FileMode(InstanceLockPath(database)), 0600);
    }

    void lockOfACrashedProgramIsTakenOver()
    {
        TestFixture fx;
        const QString program = programIn(fx.folder());
        if (program.isEmpty())
            QSKIP("the program is not built");
        {
            Run running(program);
            QTRY_VERIFY_WITH_TIMEOUT(running.holdsLock(fx.dbPath()), 30000);
            QVERIFY(!LockDatabaseForThisInstance(fx.dbPath())); // held by the other process
        } // killed, no clean exit: the lock file stays behind
        QVERIFY(QFile::exists(InstanceLockPath(fx.dbPath())));
        QVERIFY(LockDatabaseForThisInstance(fx.dbPath()));
    }

    // A power cut just after a start can leave the lock file empty or full of NULs.
    void lockFileNamingNoOwner_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("ownerRunning");
        const QByteArray nuls(64, '\0');
        QTest::newRow("empty, its program running") << QByteArray() << true;
        QTest::newRow("NULs, its program running") << nuls << true;
        QTest::newRow("empty, no program") << QByteArray() << false;
        QTest::newRow("NULs, no program") << nuls << false;
    }
    void lockFileNamingNoOwner()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, ownerRunning);
        OrdinaryUmask umask;
        TestFixture fx;
        const QString program = programIn(fx.folder());
        if (program.isEmpty())
            QSKIP("the program is not built");
        const QString lockPath = InstanceLockPath(fx.dbPath());
        std::unique_ptr<Run> owner;
        if (ownerRunning) {
            owner = std::make_unique<Run>(program);
            QTRY_VERIFY_WITH_TIMEOUT(owner->holdsLock(fx.dbPath()), 30000);
        }
        QVERIFY(overwrite(lockPath, bytes));
        Run next(program);
        if (ownerRunning) {
            QTRY_VERIFY_WITH_TIMEOUT(next.refused(fx.dbPath()) || !next.running(), 30000);
            QVERIFY(next.refused(fx.dbPath()));
            QVERIFY(owner->running());
            QVERIFY(QFile::exists(lockPath)); // the owner's file, still locked
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(next.holdsLock(fx.dbPath()) || !next.running(), 30000);
            QVERIFY(next.holdsLock(fx.dbPath()));
            QVERIFY(!next.refused(fx.dbPath()));
            QCOMPARE(FileMode(lockPath), 0600);
        }
        QTRY_VERIFY(!QFile::exists(lockPath + ".rmlock")); // the take-over's own lock goes
    }
};

KARVEX_TEST(TestInstanceLock)
#include "test_instance_lock.moc"
