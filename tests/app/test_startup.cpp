// Start-up and shutdown of the main window: settings, database, stock mode, exit row, backup copy.
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include "app/main_window.h"
#include "app/startup.h"
#include "core/data_module.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/settings.h"
#include "support/fixture.h"
#include "support/scratch_mount.h"

namespace {
// A file that can't be opened reads as an empty array, the same as an empty file, so two equal
// results alone don't prove that the file exists.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Shows a main window on the fixture's program folder, as the program's entry does.
MainWindow* start()
{
    // The window has no parent, so the caller owns it; each test puts the result into a unique_ptr
    // at once.
    auto* w = new MainWindow();
    w->show();
    return w;
}
} // namespace

// Each test that shows a window makes its TestFixture first and prepares the settings or the
// database file before calling start(). The window is declared after the fixture, so it is
// destroyed while the fixture's folder and settings still exist. What start-up and exit did is
// then read from global flags, panel texts, recorded prompts and the files on disk.
class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstShowSetsDefaultsAndOpensTheDatabase()
    {
        TestFixture fx;
        fx.settings().extraHourAfterMinutes = "";
        // Sets the stored word to 否, for which StockOnCheckout is expected to be false below.
        fx.exec("update ckglb set bz='否'");
        // With the connection closed here, the isOpen() check below can pass only if start-up
        // opens it again.
        dataModule().CloseDatabase();
        std::unique_ptr<MainWindow> w(start());
        QCOMPARE(fx.settings().autoBackupFolder, fx.folder() + "backup");
        QFile ini(fx.settings().iniPath);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        // The default folder has to reach the ini file as well as the settings object, so the
        // file's own text is searched.
        QVERIFY(QString::fromUtf8(ini.readAll()).contains("strautopath=" + fx.folder() + "backup"));
        QCOMPARE(fx.settings().extraHourAfterMinutes, QStringLiteral("15"));
        QVERIFY(dataModule().connection.isOpen());
        QVERIFY(!StockOnCheckout);
        QCOMPARE(BusinessDate, QDate(2026, 12, 20));
        QVERIFY(Control<QTimer>(w.get(), "Timer1")->isActive());
        QVERIFY(Control<QTimer>(w.get(), "Timer2")->isActive());
        QCOMPARE(w->panelText(0), QStringLiteral("当前操作员："));
        QCOMPARE(w->panelText(2), QStringLiteral("日期："));
        QCOMPARE(w->panelText(4), QString());
        QVERIFY(!SmsDeviceConnected);
    }

    void smsIsTriedOnlyForCapitalY_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("panel");
        QTest::newRow("N") << "N"
                           << "";
        QTest::newRow("lower y") << "y"
                                 << "";
        QTest::newRow("Y, no modem") << "Y"
                                     << "短信设备连接失败!";
    }
    void smsIsTriedOnlyForCapitalY()
    {
        QFETCH(QString, flag);
        QFETCH(QString, panel);
        TestFixture fx;
        IniFile ini(fx.settings().iniPath); // the word as the file holds it
        ini.load();
        ini.write(QStringLiteral("judge"), QStringLiteral("strfdxr"), flag);
        // The flag has to be on disk before LoadSettings() reads the file; the test covers the
        // path from the written word to the window's decision.
        ini.save();
        fx.settings().LoadSettings();
        // Set after LoadSettings(), so that loading can't replace it. The device path doesn't
        // exist, so an attempt must fail, and the failure text in panel 4 tells an attempt from
        // none.
        fx.settings().smsComPort = "/nonexistent/tty";
        std::unique_ptr<MainWindow> w(start());
        QCOMPARE(w->panelText(4), panel);
        QVERIFY(!SmsDeviceConnected);
    }

    void refusedDatabaseEndsTheProgramUntouched_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cause");
        QTest::newRow("not a database") << "text"
                                        << "原因：不是数据库文件";
        QTest::newRow("written by a newer program") << "newer"
                                                    << "原因：数据库文件来自较新版本的程序";
        QTest::newRow("read-only disk") << "read-only"
                                        << "原因：数据库文件是只读的，不能写入";
    }
    void refusedDatabaseEndsTheProgramUntouched()
    {
        QFETCH(QString, kind);
        QFETCH(QString, cause);
        TestFixture fx;
        // The branches below replace, alter or mount over the database file, so the program's own
        // connection must let go of it first.
        dataModule().CloseDatabase();
        // Declared outside the branches and before the window, so the mount lasts until the window
        // is destroyed.
        std::unique_ptr<ScratchMount> disk;
        if (kind == "text") {
            // The -wal and -shm files belong to the old SQLite database and must not stay beside
            // the text file that takes its place.
            for (const char* suffix : {"", "-wal", "-shm"})
                QFile::remove(fx.dbPath() + suffix);
            QFile f(fx.dbPath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a database");
        } else if (kind == "newer") {
            Connection c;
            c.open(fx.dbPath());
            // One above the schema number this program knows marks the file as newer: were
            // SchemaVersion() 7, the file would say 8.
            c.execute(QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion() + 1));
        } else {
            // A mount hides what the folder held before, so the database for this case has to be
            // made on the new disk.
            disk = std::make_unique<ScratchMount>(fx.folder() + "dat", 4096);
            if (!disk->mounted())
                QSKIP("mounting a scratch disk is not allowed here");
            // Opened and closed while the disk can still be written; after makeReadOnly() no
            // database could be created there.
            dataModule().OpenDatabase(fx.dbPath());
            dataModule().CloseDatabase();
            QVERIFY(disk->makeReadOnly());
        }
        // Taken after the preparation and before start-up, so any difference later comes from the
        // window.
        const QByteArray before = fileBytes(fx.dbPath());
        std::unique_ptr<MainWindow> w(start());
        QVERIFY(w->dataError());
        // Only the beginning and the end of the prompt are compared: the cause first, the file's
        // path last.
        QVERIFY2(fx.prompts.last().startsWith("data error\n" + cause), qPrintable(fx.prompts.last()));
        QVERIFY(fx.prompts.last().endsWith("文件：" + fx.dbPath()));
        // The window may hide only after further events, so this keeps the event loop running
        // until it has.
        QTRY_VERIFY(!w->isVisible());
        QVERIFY(!Control<QTimer>(w.get(), "Timer1")->isActive());
        QCOMPARE(fileBytes(fx.dbPath()), before);
        QVERIFY(!QDir(fx.folder() + "backup").exists() || QDir(fx.folder() + "backup").isEmpty());
    }

    void exitWritesItsRowAndOneBackupPerHour()
    {
        TestFixture fx;
        {
            std::unique_ptr<MainWindow> w(start());
            LoggedIn = true;
            CurLoginUser = "张三";
            w->close();
        }
        // Closing the window also closes the connection, which is why the test reopens the
        // database before it queries the rows.
        QVERIFY(!dataModule().connection.isOpen());
        const QString backup = AutomaticBackupName(fx.folder() + "backup", Clock::now());
        // The name carries date and hour but no minutes: 21:05 on 2026-12-20 gives 2026122021, and
        // so does every exit up to 21:59.
        QVERIFY(backup.endsWith("/backup/2026122021lorsk.db"));
        QVERIFY(QFile::exists(backup));
        // The folder the program made for its copies is the owner's alone, like the copies.
        QCOMPARE(QFile::permissions(fx.folder() + "backup") & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Qt also reports the current user's rights in the User bits. They are masked out, so the
        // comparison fails if group or others have any right.
        QCOMPARE(
            QFile::permissions(backup) & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
        dataModule().OpenDatabase(fx.dbPath());
        QCOMPARE(fx.count("yhczrz"), 1);
        QCOMPARE(fx.scalar("select yhmc from yhczrz").toString(), QStringLiteral("张三"));
        QCOMPARE(fx.scalar("select sbsj from yhczrz").toString(), QStringLiteral("退出时间：21:05:09"));
        QCOMPARE(fx.scalar("select xbsj from yhczrz").toString(), QStringLiteral("退出时间：21:05:09"));
        QCOMPARE(fx.scalar("select drq from yhczrz").toString(), QStringLiteral("2026-12-20"));

        // A second exit in the same hour replaces that hour's copy with the later state.
        fx.exec("insert into ftlxb(ftlx) values('后来')");
        // 21:40 is still in hour 21, so the second exit arrives at the same backup name as the
        // first.
        Clock::setFixed(QDateTime(QDate(2026, 12, 20), QTime(21, 40, 0)));
        {
            std::unique_ptr<MainWindow> w(start());
            LoggedIn = false;
            w->close();
        }
        QCOMPARE(QDir(fx.folder() + "backup").entryList(QDir::Files).size(), 1);
        Connection copy;
        copy.open(backup);
        Query q(copy, "select count(*) as n from ftlxb");
        QVERIFY(q.first());
        // The row was inserted after the first exit, so the copy holds it only if the second exit
        // overwrote the file.
        QCOMPARE(q.toInt("n"), 1);
        copy.close();
        dataModule().OpenDatabase(fx.dbPath());
        QCOMPARE(fx.count("yhczrz"), 1); // no login tried: no row
    }

    void qtOwnButtonsSpeakChinese()
    {
        // Installed before the boxes are built, because standard buttons take their texts when
        // they are created.
        std::unique_ptr<QTranslator> translator(InstallQtTranslations());
        QVERIFY2(translator, "qtbase_zh_CN not installed");
        QMessageBox box(QMessageBox::Question, "询问", "?", QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("是(&Y)"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("否(&N)"));
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
        QCoreApplication::removeTranslator(translator.get());
    }

    void backupIntoAMissingDeepFolderFailsSilently()
    {
        TestFixture fx;
        // Three folder levels are missing here, while the exit test needs just the last one made.
        fx.settings().autoBackupFolder = fx.folder() + "a/b/backup";
        {
            std::unique_ptr<MainWindow> w(start());
            w->close();
        }
        QVERIFY(!QDir(fx.folder() + "a").exists());
        QVERIFY(fx.prompts.texts().isEmpty());
        // The exit closed the connection; this leaves it open again at the end of the test.
        dataModule().OpenDatabase(fx.dbPath());
    }
};

KARVEX_TEST(TestStartup)
#include "test_startup.moc"
