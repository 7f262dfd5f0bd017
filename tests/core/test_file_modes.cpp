// Owner-only files: the database and its journals, the settings file, the copies; folders the program makes.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/backup.h"
#include "core/data_module.h"
#include "core/db.h"
#include "core/settings.h"
#include "support/fixture.h"

#include <sys/stat.h>

namespace {
int modeOf(const QString& path)
{
    struct stat st { };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Files and folders as an ordinary umask would leave them.
class Umask {
public:
    Umask() : m_old(::umask(022)) { }
    ~Umask() { ::umask(m_old); }

private:
    mode_t m_old;
};
} // namespace

class TestFileModes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newDatabaseAndItsJournalsAreOwnerOnly()
    {
        Umask umask;
        TestFixture fx;
        dataModule().CloseDatabase();
        QVERIFY(QDir(fx.folder() + "dat").removeRecursively());
        dataModule().OpenDatabase(fx.dbPath());
        fx.exec("insert into ftlxb(ftlx) values('小包')"); // the journals hold it until the close
        QCOMPARE(modeOf(fx.folder() + "dat"), 0700);
        for (const char* suffix : {"", "-wal", "-shm"}) {
            QVERIFY2(QFile::exists(fx.dbPath() + suffix), suffix);
            QCOMPARE(modeOf(fx.dbPath() + suffix), 0600);
        }
    }

    void olderFilesLoseOnlyOthersRights_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("readable by all") << 0644 << 0600;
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
        QCOMPARE(modeOf(fx.dbPath()), QFileInfo(fx.dbPath()).isWritable() ? after : before);
        dataModule().CloseDatabase();
    }

    void settingsFileIsOwnerOnly()
    {
        Umask umask;
        QTemporaryDir dir;
        const QString path = dir.filePath("karvex.ini");
        {
            ProgramSettings s(path);
            s.SaveSettings();
        }
        QCOMPARE(modeOf(path), 0600);
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0644), 0);
        {
            ProgramSettings s(path);
            s.SaveSettings();
        }
        QCOMPARE(modeOf(path), 0600);
    }

    void copiesAreOwnerOnlyInAFolderThatKeepsItsMode()
    {
        Umask umask;
        TestFixture fx;
        const QString chosen = fx.folder() + "shared";
        QVERIFY(QDir().mkdir(chosen));
        QCOMPARE(::chmod(QFile::encodeName(chosen).constData(), 0755), 0);
        QCOMPARE(BackupDatabaseFile(fx.dbPath(), chosen + "/lorsk.db"), QString());
        QCOMPARE(modeOf(chosen + "/lorsk.db"), 0600);
        QCOMPARE(modeOf(chosen), 0755);
    }
};

KARVEX_TEST(TestFileModes)
#include "test_file_modes.moc"
