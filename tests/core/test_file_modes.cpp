// Owner-only files: the database and its journals, the settings file, the copies; folders the program makes.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/backup.h"
#include "core/data_module.h"
#include "core/db.h"
#include "core/settings.h"
#include "support/file_mode.h"
#include "support/fixture.h"

#include <sys/stat.h>

// Lets the program create, reopen, save or copy its files and compares the permission bits left on
// disk with exact octal modes. For files that already exist, a test first sets the mode with
// chmod, then opens or saves again to see what the program narrows. A folder that was there before
// a copy is checked to keep its own mode.
class TestFileModes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newDatabaseAndItsJournalsAreOwnerOnly()
    {
        OrdinaryUmask umask;
        TestFixture fx;
        dataModule().CloseDatabase();
        // With dat gone, OpenDatabase has to make the folder again, so the modes below do not come
        // from the fixture's setup.
        QVERIFY(QDir(fx.folder() + "dat").removeRecursively());
        dataModule().OpenDatabase(fx.dbPath());
        fx.exec("insert into ftlxb(ftlx) values('小包')"); // the journals hold it until the close
        QCOMPARE(FileMode(fx.folder() + "dat"), 0700);
        for (const char* suffix : {"", "-wal", "-shm"}) {
            QVERIFY2(QFile::exists(fx.dbPath() + suffix), suffix);
            QCOMPARE(FileMode(fx.dbPath() + suffix), 0600);
        }
    }

    void olderFilesLoseOnlyOthersRights_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("readable by all") << 0644 << 0600;
        // Only the group and other bits go: 0440 becomes 0400, not 0600, just as 0644 becomes
        // 0600.
        QTest::newRow("read-only for the owner stays read-only") << 0440 << 0400;
    }
    void olderFilesLoseOnlyOthersRights()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        TestFixture fx;
        dataModule().CloseDatabase();
        QCOMPARE(::chmod(QFile::encodeName(fx.dbPath()).constData(), mode_t(before)), 0);
        try {
            dataModule().OpenDatabase(fx.dbPath());
        } catch (const DbError&) {
            QVERIFY(!QFileInfo(fx.dbPath()).isWritable()); // refused, untouched, unless the owner may write
        }
        // An ordinary user cannot write a 0440 file, so its mode must still be 0440; an account
        // that may write it regardless, such as root, gets 0400.
        QCOMPARE(FileMode(fx.dbPath()), QFileInfo(fx.dbPath()).isWritable() ? after : before);
        dataModule().CloseDatabase();
    }

    void settingsFileIsOwnerOnly()
    {
        OrdinaryUmask umask;
        QTemporaryDir dir;
        const QString path = dir.filePath("karvex.ini");
        {
            ProgramSettings s(path);
            s.SaveSettings();
        }
        QCOMPARE(FileMode(path), 0600);
        // Widened by hand so that the second save meets an existing file it has to narrow.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0644), 0);
        {
            ProgramSettings s(path);
            s.SaveSettings();
        }
        QCOMPARE(FileMode(path), 0600);
    }

    void copiesAreOwnerOnlyInAFolderThatKeepsItsMode()
    {
        OrdinaryUmask umask;
        TestFixture fx;
        const QString chosen = fx.folder() + "shared";
        QVERIFY(QDir().mkdir(chosen));
        // The mode mkdir gives depends on the umask, so 0755 is set outright to make the later
        // comparison exact.
        QCOMPARE(::chmod(QFile::encodeName(chosen).constData(), 0755), 0);
        QCOMPARE(BackupDatabaseFile(fx.dbPath(), chosen + "/lorsk.db"), QString());
        QCOMPARE(FileMode(chosen + "/lorsk.db"), 0600);
        QCOMPARE(FileMode(chosen), 0755);
    }
};

KARVEX_TEST(TestFileModes)
#include "test_file_modes.moc"
