// Backup and restore: refusals, consistent copies, the previous backup kept, restore with its checks and put-back.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include "admin/backup_restore.h"
#include "core/backup.h"
#include "core/data_module.h"
#include "core/globals.h"
#include "core/session.h"
#include "platform/widgets/task_windows.h"
#include "support/fixture.h"
#include "support/scratch_mount.h"

namespace {

// A second connection of our own on a database file, as another program would hold it.
class RawFile {
public:
    // Qt keeps connections by name, so the counter gives each object its own and several can be
    // open at once.
    explicit RawFile(const QString& path) : m_name(QStringLiteral("raw-%1").arg(++s_count))
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(path);
        m_db.open();
    }
    ~RawFile()
    {
        // The member must let go of the connection before removeDatabase, since Qt warns that a
        // connection is still in use while a QSqlDatabase refers to it.
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    bool exec(const QString& sql)
    {
        QSqlQuery q(m_db);
        return q.exec(sql);
    }
    // An invalid QVariant stands for a failed statement as well as for no row, so countIn reports
    // 0 for a table that does not exist.
    QVariant scalar(const QString& sql)
    {
        QSqlQuery q(m_db);
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }

private:
    static inline int s_count = 0;
    QString m_name;
    QSqlDatabase m_db;
};

// Counts through a connection of its own that is closed again on return, so no handle stays on the
// file when a test goes on to back up or restore.
int countIn(const QString& file, const QString& table)
{
    RawFile f(file);
    return f.scalar(QStringLiteral("select count(*) from ") + table).toInt();
}

// The one bound value fills both the number and the name column.
void addCompany(TestFixture& fx, const QString& name)
{
    fx.exec(QStringLiteral("insert into qddwb(dwbh,dwmc) values(:dwbh,:dwbh)"), {{QStringLiteral("dwbh"), name}});
}

// mkpath also succeeds on an existing folder, so tests can call this as often as they like. The
// plain concatenation relies on fx.folder() ending in a slash.
QString backupFolder(TestFixture& fx)
{
    const QString f = fx.folder() + QStringLiteral("saved");
    QDir().mkpath(f);
    return f;
}

QString backupFile(TestFixture& fx)
{
    return backupFolder(fx) + QStringLiteral("/lorsk.db");
}

// Records the login prompts and reminder pauses that a restore asks of the main window.
struct SessionHooks {
    int logins = 0;
    QList<bool> pauses;
    // Both handlers capture this, so the object must outlive every restore made in the test. The
    // login prompt answers true without showing anything.
    SessionHooks()
    {
        SetLoginPrompt([this] {
            ++logins;
            return true;
        });
        SetReminderPauseHandler([this](bool p) { pauses << p; });
    }
    // Takes the handlers out again, as they would otherwise point to a destroyed object in the
    // next test.
    ~SessionHooks()
    {
        SetLoginPrompt({});
        SetReminderPauseHandler({});
    }
};

BackupRestoreWindow* openScreen()
{
    return OpenTaskWindow(backupRestoreWindow);
}

// QVERIFY2 returns from this helper only: a missing button marks the test as failed, but the
// caller's next lines still run.
void click(QWidget* w, const char* name)
{
    auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    b->click();
}

// Windows closed with deleteLater are destroyed by a DeferredDelete event, which processEvents
// alone does not deliver outside an event loop. Sending those events explicitly lets a test check
// that backupRestoreWindow has become null.
void closeTaskWindows()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The next folder chooser picks this folder and is confirmed with 确定.
void answerChooser(TestFixture& fx, const QString& folder)
{
    // The cast is unchecked, so the next dialog to appear has to be a FolderChooser. Its own
    // result is handed back, so whatever confirm decides is what the caller sees.
    fx.prompts.onDialog([folder](QDialog* d) {
        auto* c = static_cast<FolderChooser*>(d);
        c->setFolder(folder);
        c->confirm();
        return d->result();
    });
}

// Restores through the screen as admin, answering Yes.
void restoreThroughScreen(TestFixture& fx, const QString& file)
{
    // The login comes before the screen opens, because the restore controls are hidden for other
    // operators.
    fx.loginAs(QStringLiteral("admin"), QStringLiteral("管理员"));
    BackupRestoreWindow* f = openScreen();
    Control<QRadioButton>(f, "rb3")->click();
    Control<QLineEdit>(f, "Edit2")->setText(file);
    click(f, "restoreButton");
}

} // namespace

// Each test builds its own TestFixture, with a fresh data folder and live database, and drives
// either the screen or the core backup functions. Companies in qddwb serve as markers: their count
// tells which database a file or the live connection holds. Messages are read back through
// fx.prompts, and SessionHooks shows whether a restore went as far as asking for a new login.
class TestBackupRestore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void backupRefusals_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing folder") << "nowhere"
                                        << "路径不存在，不能备份！";
        QTest::newRow("live data folder") << "dat"
                                          << "备份路径不对，不能备份！";
        // The same folder spelled differently, so comparing the bare texts would not catch it.
        QTest::newRow("live data folder by another path") << "saved/../dat/"
                                                          << "备份路径不对，不能备份！";
    }
    void backupRefusals()
    {
        QFETCH(QString, folder);
        QFETCH(QString, message);
        TestFixture fx;
        // The folder must exist for the row that reaches dat through saved/../dat.
        backupFolder(fx);
        BackupRestoreWindow* f = openScreen();
        Control<QRadioButton>(f, "RadioButton2")->click();
        QVERIFY(Control<QLineEdit>(f, "Edit1")->isEnabled());
        Control<QLineEdit>(f, "Edit1")->setText(fx.folder() + folder);
        click(f, "backupButton");
        QCOMPARE(fx.prompts.last(), message);
        // A refused backup leaves neither a second database nor a .part file next to the live one.
        QCOMPARE(QDir(fx.folder() + QStringLiteral("dat"))
                     .entryList({QStringLiteral("*.db"), QStringLiteral("*.part")}, QDir::Files),
            QStringList {QStringLiteral("lorsk.db")});
        QVERIFY(dataModule().connection.isOpen());
        // After a refusal the screen stays open, so that another folder can be chosen.
        QVERIFY(backupRestoreWindow);
    }

    void backupToDefaultFolderClosesScreen()
    {
        TestFixture fx;
        addCompany(fx, QStringLiteral("A"));
        BackupRestoreWindow* f = openScreen();
        QVERIFY(Control<QRadioButton>(f, "RadioButton1")->isChecked());
        QCOMPARE(Control<QLineEdit>(f, "Edit1")->text(), fx.folder() + QStringLiteral("backup"));
        QVERIFY(!Control<QLineEdit>(f, "Edit1")->isEnabled());
        // Choosing the restore option deselects both backup options, which leaves the backup
        // button without a path.
        Control<QRadioButton>(f, "rb3")->click();
        click(f, "backupButton");
        QCOMPARE(fx.prompts.last(), QStringLiteral("请您先选择备份路径！"));
        Control<QRadioButton>(f, "RadioButton1")->click();
        click(f, "backupButton");
        QCOMPARE(fx.prompts.last(), QStringLiteral("数据备份完毕"));
        const QString file = fx.folder() + QStringLiteral("backup/lorsk.db");
        QVERIFY(CheckDatabaseFile(file).isEmpty());
        QCOMPARE(countIn(file, QStringLiteral("qddwb")), 1);
        // The backup must not be readable by group or others.
        QCOMPARE(
            QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        closeTaskWindows();
        QVERIFY(!backupRestoreWindow);
        QVERIFY(dataModule().connection.isOpen());
    }

    void backupIsConsistentWhileWritesHappen()
    {
        TestFixture fx;
        addCompany(fx, QStringLiteral("committed"));
        // A second connection holds the write lock with an uncommitted row while the backup runs.
        // The copy must succeed and contain only the committed company, so 1; after COMMIT the
        // next copy has 2.
        RawFile writer(fx.dbPath());
        QVERIFY(writer.exec(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(writer.exec(QStringLiteral("insert into qddwb(dwbh,dwmc) values('open','open')")));
        QCOMPARE(BackupDatabaseTo(backupFolder(fx)), QString());
        QVERIFY(CheckDatabaseFile(backupFile(fx)).isEmpty());
        QCOMPARE(countIn(backupFile(fx), QStringLiteral("qddwb")), 1);
        QVERIFY(writer.exec(QStringLiteral("COMMIT")));
        // A second backup to the same folder replaces the first.
        QCOMPARE(BackupDatabaseTo(backupFolder(fx)), QString());
        QCOMPARE(countIn(backupFile(fx), QStringLiteral("qddwb")), 2);
        // The temporary copy must be gone once it has taken the backup's place.
        QVERIFY(!QFileInfo::exists(backupFile(fx) + QStringLiteral(".part")));
    }

    void failedBackupKeepsThePreviousOne()
    {
        TestFixture fx;
        addCompany(fx, QStringLiteral("first"));
        QCOMPARE(BackupDatabaseTo(backupFolder(fx)), QString());
        addCompany(fx, QStringLiteral("second"));
        // The temporary copy cannot be written: a folder stands in its place.
        QVERIFY(QDir().mkpath(backupFile(fx) + QStringLiteral(".part/x")));
        const QString message = BackupDatabaseTo(backupFolder(fx));
        QVERIFY2(message.startsWith(QStringLiteral("数据备份出错，请确定退出了所有应用程序！")), qPrintable(message));
        QVERIFY(CheckDatabaseFile(backupFile(fx)).isEmpty());
        // The count of 1 shows that this is still the first backup, while the live database
        // already holds 2 companies.
        QCOMPARE(countIn(backupFile(fx), QStringLiteral("qddwb")), 1);
        QCOMPARE(fx.count(QStringLiteral("qddwb")), 2);
    }

    void restoreControlsOnlyForAdmin()
    {
        TestFixture fx;
        fx.loginAs(QStringLiteral("002"), QStringLiteral("收银员"));
        BackupRestoreWindow* f = openScreen();
        // isHidden is used because it reports an explicit hide of the control itself, whether or
        // not its window is on screen.
        QVERIFY(Control<QRadioButton>(f, "rb3")->isHidden());
        QVERIFY(Control<QLineEdit>(f, "Edit2")->isHidden());
        QVERIFY(f->findChild<QPushButton*>(QStringLiteral("restoreButton"))->isHidden());
        // The handler checks again, whatever reaches it.
        f->restore();
        QCOMPARE(fx.prompts.last(), QStringLiteral("只有admin操作员才能恢复数据！"));
        // The first window has to be gone before the next login, so that openScreen builds a new
        // one for the new operator.
        CloseAllChildForms();
        closeTaskWindows();
        // The capital letter is deliberate: the operator number must count as admin in either
        // case.
        fx.loginAs(QStringLiteral("Admin"), QStringLiteral("管理员"));
        f = openScreen();
        QVERIFY(!Control<QRadioButton>(f, "rb3")->isHidden());
        QVERIFY(!f->findChild<QPushButton*>(QStringLiteral("restoreButton"))->isHidden());
    }

    void restoreBringsBackTheBackup()
    {
        TestFixture fx;
        SessionHooks hooks;
        addCompany(fx, QStringLiteral("kept"));
        QCOMPARE(BackupDatabaseTo(backupFolder(fx)), QString());
        // After the backup: a settled bill and the stock mode switched off.
        fx.exec(QStringLiteral("insert into ftxhhzb(reallsh,djrq) values('XH1','2026-12-20')"));
        fx.exec(QStringLiteral("update ckglb set bz='否'"));
        // The flag in memory is switched off along with the table, so the check after the restore
        // shows that it is read again from the restored database.
        StockOnCheckout = false;

        fx.loginAs(QStringLiteral("admin"), QStringLiteral("管理员"));
        BackupRestoreWindow* f = openScreen();
        Control<QRadioButton>(f, "rb3")->click();
        click(f, "restoreButton");
        QCOMPARE(fx.prompts.last(), QStringLiteral("请您先选择需恢复的源数据路径！"));
        Control<QLineEdit>(f, "Edit2")->setText(backupFile(fx));
        // Declines the coming confirmation. The bill is still counted afterwards, so nothing was
        // restored.
        fx.prompts.answer(false);
        click(f, "restoreButton");
        QCOMPARE(fx.count(QStringLiteral("ftxhhzb")), 1);

        // No refusal is queued this time, so the restore goes through.
        click(f, "restoreButton");
        QCOMPARE(fx.prompts.last(), QStringLiteral("数据已经恢复!"));
        // The bill was settled after the backup, so it has disappeared, while the company saved
        // before it is still there.
        QCOMPARE(fx.count(QStringLiteral("ftxhhzb")), 0);
        QCOMPARE(fx.count(QStringLiteral("qddwb")), 1);
        QVERIFY(StockOnCheckout);
        QCOMPARE(dataModule().connection.path(), fx.dbPath());
        QCOMPARE(hooks.logins, 1);
        // The reminders are paused once and then resumed, in that order.
        QCOMPARE(hooks.pauses, (QList<bool> {true, false}));
        // The replaced database is kept, the backup itself untouched.
        QCOMPARE(countIn(RestoreSafetyCopyPath(), QStringLiteral("ftxhhzb")), 1);
        QVERIFY(QFileInfo::exists(backupFile(fx)));
        // No working copy may stay behind beside the live database.
        QVERIFY(!QFileInfo::exists(fx.dbPath() + QStringLiteral(".restore")));
        closeTaskWindows();
        QVERIFY(!backupRestoreWindow);
        // The restored database takes writes.
        addCompany(fx, QStringLiteral("after"));
        QCOMPARE(fx.count(QStringLiteral("qddwb")), 2);
    }

    void restoreRefusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "missing"
                                 << "以前备份的路径或文件找不到,不能恢复！";
        QTest::newRow("the live file") << "live"
                                       << "以前备份的路径或文件不对，不能备份！";
        QTest::newRow("text file named .db") << "text"
                                             << "所选文件不是本系统完好的数据库文件，不能恢复！";
        QTest::newRow("another program's database") << "foreign"
                                                    << "所选文件不是本系统完好的数据库文件，不能恢复！";
        QTest::newRow("damaged database") << "damaged"
                                          << "所选文件不是本系统完好的数据库文件，不能恢复！";
        QTest::newRow("a newer program's database") << "newer"
                                                    << "所选文件不能恢复！\n数据库文件来自较新版本的程序";
    }
    // Each kind prepares the file to restore from; "missing" has no branch, so chosen.db is never
    // created. After every refusal the live database must be unchanged and open, with no safety
    // copy made and no login asked for.
    void restoreRefusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        TestFixture fx;
        SessionHooks hooks;
        addCompany(fx, QStringLiteral("live"));
        QString file = backupFolder(fx) + QStringLiteral("/chosen.db");
        if (kind == QLatin1String("live")) {
            // The live file reached by a roundabout path, which has to be recognised as the same
            // file.
            file = fx.folder() + QStringLiteral("saved/../dat/lorsk.db");
        } else if (kind == QLatin1String("text")) {
            QFile t(file);
            QVERIFY(t.open(QIODevice::WriteOnly));
            t.write(QByteArray("just some notes\n").repeated(500));
        } else if (kind == QLatin1String("foreign")) {
            // A valid SQLite file, but without this program's tables.
            RawFile other(file);
            QVERIFY(other.exec(QStringLiteral("create table t(a)")));
        } else if (kind == QLatin1String("newer")) {
            QCOMPARE(BackupDatabaseTo(backupFolder(fx)), QString());
            QVERIFY(QFile::rename(backupFile(fx), file));
            RawFile newer(file);
            // A real backup whose version is one higher than this program knows.
            QVERIFY(newer.exec(QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion() + 1)));
        } else if (kind == QLatin1String("damaged")) {
            QCOMPARE(BackupDatabaseTo(backupFolder(fx)), QString());
            QVERIFY(QFile::rename(backupFile(fx), file));
            QFile d(file);
            QVERIFY(d.open(QIODevice::ReadWrite));
            const qint64 size = d.size();
            // Makes sure the file is long enough for a large part of it to be overwritten.
            QVERIFY(size > 8 * 4096);
            // Leaves the first 8192 and the last 4096 bytes alone, so the header still looks right
            // and only a deeper check finds the damage. In a file of 40960 bytes, 28672 are
            // overwritten, from 8192 up to 36864.
            d.seek(2 * 4096);
            d.write(QByteArray(int(size - 3 * 4096), '\x5a'));
        }
        restoreThroughScreen(fx, file);
        QVERIFY2(fx.prompts.last().startsWith(message), qPrintable(fx.prompts.last()));
        QCOMPARE(fx.count(QStringLiteral("qddwb")), 1);
        QVERIFY(dataModule().connection.isOpen());
        QVERIFY(!QFileInfo::exists(RestoreSafetyCopyPath()));
        QCOMPARE(hooks.logins, 0);
        QVERIFY(backupRestoreWindow);
    }

    void fullDiskLeavesNothingBehind_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("restore into a full disk") << true;
        QTest::newRow("backup onto a full disk") << false;
    }
    void fullDiskLeavesNothingBehind()
    {
        QFETCH(bool, restore);
        TestFixture fx;
        SessionHooks hooks;
        // Fills the database so that the copy needs noticeable space; the final count of 200
        // relies on this number as well.
        for (int i = 0; i < 200; ++i)
            addCompany(fx, QStringLiteral("单位%1").arg(i));
        QCOMPARE(BackupDatabaseTo(backupFolder(fx)), QString());
        // The disk that fills up: the live database's for a restore, the backup folder's for a backup.
        const QString full = restore ? fx.folder() + QStringLiteral("dat") : backupFolder(fx);
        // The database is closed first because the scratch disk is mounted over its folder and
        // hides the files in it.
        if (restore)
            dataModule().CloseDatabase();
        ScratchMount disk(full, 2048);
        // Mounting may not be permitted where the tests run; the case is then skipped and not
        // failed.
        if (!disk.mounted())
            QSKIP("mounting a scratch disk is not allowed here");
        if (restore) {
            // Opens a database on the empty scratch disk. It holds only the company "live" added
            // next, which is why the count at the end is 1 for a restore.
            dataModule().OpenDatabase(fx.dbPath());
            addCompany(fx, QStringLiteral("live"));
        }
        QVERIFY(disk.fill());
        // Listed after the disk is filled, so the comparison below shows exactly what the failed
        // operation left behind.
        const QStringList before = QDir(full).entryList(QDir::Files);

        QString message;
        if (restore) {
            restoreThroughScreen(fx, backupFile(fx));
            message = fx.prompts.last();
            QVERIFY2(message.startsWith(QStringLiteral("出错!系统恢复数据时,应关闭所有数据表")), qPrintable(message));
        } else {
            message = BackupDatabaseTo(full);
            QVERIFY2(
                message.startsWith(QStringLiteral("数据备份出错，请确定退出了所有应用程序！")), qPrintable(message));
        }
        QVERIFY2(message.endsWith(QStringLiteral("\n原因：磁盘空间已满")), qPrintable(message));
        QCOMPARE(QDir(full).entryList(QDir::Files), before);
        QVERIFY(dataModule().connection.isOpen());
        QCOMPARE(fx.count(QStringLiteral("qddwb")), restore ? 1 : 200);
        QCOMPARE(hooks.logins, 0);
        // disk goes out of scope before fx does, so the database is closed here while its folder
        // is still mounted.
        dataModule().CloseDatabase();
    }

    void failureAfterTheSwapPutsThePreviousDatabaseBack()
    {
        TestFixture fx;
        SessionHooks hooks;
        QCOMPARE(BackupDatabaseTo(backupFolder(fx)), QString());
        // A database of this program that passes its checks but cannot be opened: its schema
        // version says nothing was applied, so opening it fails half-way.
        {
            RawFile b(backupFile(fx));
            QVERIFY(b.exec(QStringLiteral("PRAGMA user_version = 0")));
        }
        // Confirms that the file passes the checks, so the failure really comes after the files
        // were swapped and not from an early refusal.
        QVERIFY(CheckDatabaseFile(backupFile(fx)).isEmpty());
        // Added after the backup, which has no companies: a count of 1 further down means that the
        // previous database is back.
        addCompany(fx, QStringLiteral("live"));
        restoreThroughScreen(fx, backupFile(fx));
        QVERIFY2(fx.prompts.last().startsWith(QStringLiteral("出错!系统恢复数据时,应关闭所有数据表")),
            qPrintable(fx.prompts.last()));
        QVERIFY(dataModule().connection.isOpen());
        QCOMPARE(fx.count(QStringLiteral("qddwb")), 1);
        QVERIFY(CheckDatabaseFile(fx.dbPath()).isEmpty());
        // The database put back must take writes as well as reads.
        addCompany(fx, QStringLiteral("after"));
        QCOMPARE(fx.count(QStringLiteral("qddwb")), 2);
        QCOMPARE(hooks.logins, 0);
        // The reminders are resumed after a failed restore too, though no login is asked for.
        QCOMPARE(hooks.pauses, (QList<bool> {true, false}));
    }

    void restoreRefusedWhileAnotherProgramHasTheDatabase()
    {
        TestFixture fx;
        SessionHooks hooks;
        QCOMPARE(BackupDatabaseTo(backupFolder(fx)), QString());
        addCompany(fx, QStringLiteral("live"));
        RawFile other(fx.dbPath());
        // The query makes the other connection really use the file; it stays open through the
        // restore.
        QCOMPARE(other.scalar(QStringLiteral("select count(*) from qddwb")).toInt(), 1);
        restoreThroughScreen(fx, backupFile(fx));
        QCOMPARE(fx.prompts.last(), QStringLiteral("数据库正被其他程序使用，请先退出其他程序，再进行恢复！"));
        QVERIFY(dataModule().connection.isOpen());
        QCOMPARE(fx.count(QStringLiteral("qddwb")), 1);
        addCompany(fx, QStringLiteral("after"));
        // The other connection sees the new row, so both still work on the same file and it was
        // not replaced.
        QCOMPARE(other.scalar(QStringLiteral("select count(*) from qddwb")).toInt(), 2);
        QCOMPARE(hooks.logins, 0);
    }

    void backupFolderChooser()
    {
        TestFixture fx;
        const QString target = backupFolder(fx);
        BackupRestoreWindow* f = openScreen();
        Control<QRadioButton>(f, "RadioButton2")->click();
        answerChooser(fx, target);
        click(f, "folderButton");
        QCOMPARE(Control<QLineEdit>(f, "Edit1")->text(), target);

        // The live data folder is refused, and the box goes back to the default folder rather than
        // to the one chosen before.
        answerChooser(fx, fx.folder() + QStringLiteral("dat"));
        click(f, "folderButton");
        QCOMPARE(fx.prompts.last(), QStringLiteral("不是系统备份路径，错误的路径!"));
        QCOMPARE(Control<QLineEdit>(f, "Edit1")->text(), fx.folder() + QStringLiteral("backup"));
    }

    void newFolderOnlyInsideTheShownOne_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("made");
        QTest::newRow("plain") << "月末" << true;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("parent") << ".." << false;
        // Refused although it names a single folder, as the rule looks for two dots anywhere in
        // the name.
        QTest::newRow("parent inside") << "x..y" << false;
    }
    void newFolderOnlyInsideTheShownOne()
    {
        QFETCH(QString, name);
        QFETCH(bool, made);
        TestFixture fx;
        const QString base = backupFolder(fx);
        BackupFolderChooser chooser(base);
        // Stands in for the user typing the name and confirming the input dialog.
        fx.prompts.onDialog([&](QDialog* d) {
            static_cast<QInputDialog*>(d)->setTextValue(name);
            return int(QDialog::Accepted);
        });
        chooser.newFolder();
        const QStringList inside = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(inside.size(), made ? 1 : 0);
        // Counting the folders one level up catches a new folder that was created outside base.
        QCOMPARE(QDir(fx.folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2); // dat, saved
        if (made) {
            QCOMPARE(inside.constFirst(), name);
            // The chooser moves into the folder it has just made.
            QCOMPARE(chooser.folder(), base + QLatin1Char('/') + name);
        } else {
            QCOMPARE(fx.prompts.last(), QStringLiteral("文件夹名称不能含有“/”或“..”！"));
        }
    }

    void automaticBackupFolder()
    {
        TestFixture fx;
        // With no folder stored, opening the screen fills in the default and saves it at once.
        fx.settings().autoBackupFolder.clear();
        BackupRestoreWindow* f = openScreen();
        QCOMPARE(Control<QLineEdit>(f, "Edit213")->text(), fx.folder() + QStringLiteral("backup"));
        QCOMPARE(fx.settings().autoBackupFolder, fx.folder() + QStringLiteral("backup"));

        const QString chosen = backupFolder(fx);
        answerChooser(fx, chosen);
        click(f, "autoFolderButton");
        QCOMPARE(Control<QLineEdit>(f, "Edit213")->text(), chosen);
        QCOMPARE(fx.settings().autoBackupFolder, chosen);

        // A typed folder is checked when the screen closes; a bad one is not stored.
        Control<QLineEdit>(f, "Edit213")->setText(fx.folder() + QStringLiteral("missing/deeper"));
        CloseAllChildForms();
        closeTaskWindows();
        // Two levels are missing here, parent and child, so the folder is refused and the earlier
        // choice stays stored.
        QCOMPARE(fx.prompts.last(), QStringLiteral("自动备份目录不存在或不能写入！"));
        QCOMPARE(fx.settings().autoBackupFolder, chosen);

        f = openScreen();
        Control<QLineEdit>(f, "Edit213")
            ->setText(fx.folder() + QStringLiteral("exitcopies")); // made at exit, one level
        CloseAllChildForms();
        closeTaskWindows();
        // Only the last level is missing, so the path is accepted and stored before the folder
        // exists.
        QCOMPARE(fx.settings().autoBackupFolder, fx.folder() + QStringLiteral("exitcopies"));
    }

    void checkAutoBackupFolder_data()
    {
        // The rows are built before any fixture exists, so <root> marks where the test puts the
        // fixture's folder.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("message");
        QTest::newRow("relative") << "backup"
                                  << "自动备份目录必须是完整的路径！";
        QTest::newRow("live data folder") << "<root>dat"
                                          << "自动备份目录不能是系统数据目录！";
        QTest::newRow("two levels missing") << "<root>a/b"
                                            << "自动备份目录不存在或不能写入！";
        QTest::newRow("one level missing") << "<root>a"
                                           << "";
        // Passes through the data folder but ends at its parent, so it must be accepted: the
        // resolved folder counts, not the text.
        QTest::newRow("existing") << "<root>dat/.."
                                  << "";
    }
    void checkAutoBackupFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, message);
        TestFixture fx;
        folder.replace(QStringLiteral("<root>"), fx.folder());
        // An empty message means that the folder is accepted.
        QCOMPARE(CheckAutoBackupFolder(folder), message);
    }
};

KARVEX_TEST(TestBackupRestore)
#include "test_backup_restore.moc"
