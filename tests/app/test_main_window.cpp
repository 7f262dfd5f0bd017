// The main window's menu, rights, command dispatch, speed buttons, login timer and staff reminder.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <cstring>

#include "admin/login.h"
#include "app/main_menu.h"
#include "app/main_window.h"
#include "core/data_module.h"
#include "core/globals.h"
#include "core/session.h"
#include "core/shift_reminder.h"
#include "platform/password/password.h"
#include "platform/widgets/task_windows.h"
#include "support/fixture.h"

namespace {
// Stands for the room board: CloseOtherForms spares it, as it spares the real one.
class BoardStandIn : public QWidget {
public:
    BoardStandIn() { setObjectName(QStringLiteral("TFormftgl")); }
};

// Shows a main window with nobody logged in yet. The caller owns it and starts the login when the
// test is ready.
MainWindow* start()
{
    auto* w = new MainWindow();
    w->show();
    return w;
}

// Answers the next login box with a code and password.
void answerLogin(TestFixture& fx, const QString& code, const QString& password, int tries = 1)
{
    // Has to be called before the login is started, since the handler runs while the box is open.
    // It captures by value because this function has returned by then.
    fx.prompts.onDialog([code, password, tries](QDialog* d) {
        auto* box = qobject_cast<LoginDialog*>(d);
        // A different dialog is turned away, so the login then fails visibly instead of the
        // handler typing into unknown fields.
        if (!box)
            return int(QDialog::Rejected);
        // Stops as soon as the box accepts. With a wrong password and tries = 3 the button is
        // pressed three times and the box's own result is handed back.
        for (int i = 0; i < tries && box->result() != QDialog::Accepted; ++i) {
            Control<QLineEdit>(box, "Edit1")->setText(code);
            Control<QLineEdit>(box, "Edit2")->setText(password);
            Control<QPushButton>(box, "BitBtn1")->click();
        }
        return box->result();
    });
}

// Creates an operator who can log in. The two tables use one column name differently: loginuser
// holds the display name in userk but the login code in yhqxb, so rights must be stored under the
// code.
void addOperator(TestFixture& fx, const QString& code, const QString& name, const QString& id, const QString& password,
    const QStringList& rights)
{
    fx.exec("insert into userk(dm,loginuser,pd,userid) values(:dm,:loginuser,:pd,:userid)",
        {{"dm", code}, {"loginuser", name}, {"pd", HashPassword(password)}, {"userid", id}});
    for (const QString& r : rights)
        fx.exec("insert into yhqxb(loginuser,funcename,funccname) values(:loginuser,:funcename,'')",
            {{"loginuser", code}, {"funcename", r}});
}

// Lists the enabled items in menu order, so expected lists must follow that order. Top menus are
// not included: a granted right such as m_qtsygl does not appear here.
QStringList enabledCommands(MainWindow* w)
{
    QStringList on;
    for (const MenuTopDef& top : MainMenuTree())
        for (const MenuItemDef& item : top.items)
            if (QAction* a = w->menuItem(QLatin1String(item.name)); a && !a->isSeparator() && a->isEnabled())
                on << a->objectName();
    return on;
}

// A closed window can stay in the task area until its deletion is carried out, so frames marked
// closed or without a widget are left out.
QStringList openTitles()
{
    QStringList titles;
    for (QMdiSubWindow* s : TaskArea()->subWindowList())
        if (s->widget() && !s->property("closed").toBool())
            titles << s->widget()->windowTitle();
    return titles;
}

// processEvents() alone does not reliably carry out deleteLater(), so the deferred deletions are
// sent explicitly. The last pass handles what those deletions posted. Without it, QPointer checks
// could still see windows that are already closed.
void settle()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// Help, about and exit, which need no right. They stand in the last top menu, so tests append this
// list after the granted commands.
const QStringList kHelp {"N9", "N4", "ifmessageboxhandlembiconquestionormbyesnoidyesthen1"};
} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void menuTreeBeforeLogin()
    {
        TestFixture fx;
        std::unique_ptr<MainWindow> w(start());
        QStringList tops;
        // The top menus are compared with their order, as the menu bar shows them.
        for (QAction* a : w->menuBar()->actions())
            tops << a->menu()->objectName();
        QCOMPARE(tops,
            (QStringList {"m_jcsjgl", "m_ftydgl", "m_qtsygl", "m_fykgl", "m_kcgl", "m_jlcx", "N12", "N51", "About"}));
        QCOMPARE(w->topMenu("N51")->title(), QStringLiteral("系统维护"));
        QCOMPARE(w->menuItem("s_czygl")->text(), QStringLiteral("操作记帐员管理"));
        QCOMPARE(w->menuItem("N8")->text(), QStringLiteral("临时服务员工资管理(美女提醒)"));
        QVERIFY(w->menuItem("N37")->isSeparator());
        QCOMPARE(w->menuItem("N9")->shortcut(), QKeySequence(Qt::Key_F1));
        // Denied by default: only help, about and exit, also for the booking items and expenses.
        QCOMPARE(enabledCommands(w.get()), kHelp);
        for (const char* hidden : {"s_sfxmtz", "s_hbct", "s_qkbj", "s_mxhzcx"})
            QVERIFY2(!w->menuItem(hidden)->isVisible(), hidden);
        QVERIFY(w->speedButton("spSkinSpeedButton3")->isHidden());
        QVERIFY(Control<QGroupBox>(w.get(), "gb9")->isHidden());
        QVERIFY(Control<QTableView>(w.get(), "DBGrid1")->isHidden());
        QVERIFY(Control<QPushButton>(w.get(), "BitBtn1")->isHidden());
        QVERIFY(Control<QPushButton>(w.get(), "BitBtn2")->isHidden());
        QCOMPARE(Control<QCheckBox>(w.get(), "cbb1")->text(), QStringLiteral("启用提醒功能"));
    }

    void seededFunctionsNameTheMenu()
    {
        TestFixture fx;
        std::unique_ptr<MainWindow> w(start());
        // Checks from the tables to the menu: a row in fcd or scd without its menu fails, while a
        // menu item without a row would not be noticed.
        Query top("select * from fcd");
        top.exec();
        while (top.next())
            QVERIFY2(w->topMenu(top.str("ownerename")), qPrintable(top.str("ownerename")));
        Query sub("select * from scd");
        sub.exec();
        int n = 0;
        while (sub.next()) {
            ++n;
            QAction* a = w->menuItem(sub.str("funcename"));
            QVERIFY2(a, qPrintable(sub.str("funcename")));
            // The item must hang under the top menu its row names, not merely exist somewhere.
            QCOMPARE(a->parent(), w->topMenu(sub.str("ownerename")));
        }
        // Without this count an empty table would pass, because the loop would have checked
        // nothing.
        QCOMPARE(n, 65);
    }

    void loginAppliesTheOperatorsRights()
    {
        TestFixture fx;
        // Four kinds of outcome in one operator: m_qtsygl is a top menu, s_ktgl and s_kccx are
        // ordinary items, and s_hbct is an item that stays hidden.
        addOperator(fx, "zhang", "张三", "002", "123456", {"m_qtsygl", "s_ktgl", "s_kccx", "s_hbct"});
        fx.settings().staffReminderOn = false;
        std::unique_ptr<MainWindow> w(start());
        answerLogin(fx, "zhang", "123456");
        w->startLogin();
        QCOMPARE(LoginOk, 1);
        // Of the four rights two show up as enabled items. The top menu is not listed, and the
        // hidden item does not count as enabled although its command is allowed.
        QCOMPARE(enabledCommands(w.get()), (QStringList {"s_ktgl", "s_kccx"} + kHelp));
        QVERIFY(w->commandAllowed("s_hbct"));
        QVERIFY(!w->menuItem("s_hbct")->isVisible()); // never shown, even with its right
        QVERIFY(!w->commandAllowed("s_qkbj"));
        QCOMPARE(w->panelText(1), QStringLiteral("张三"));
        QCOMPARE(w->panelText(3), QStringLiteral("2026-12-20"));
        QVERIFY(!Control<QCheckBox>(w.get(), "cbb1")->isChecked());
        // The timer runs even though the reminder is switched off; the setting is looked at when a
        // run comes.
        QVERIFY(Control<QTimer>(w.get(), "Timer4")->isActive());
        QVERIFY(w->isVisible());
    }

    void failedOrAbandonedLoginEndsTheProgram_data()
    {
        QTest::addColumn<bool>("abandon");
        QTest::newRow("three wrong passwords") << false;
        QTest::newRow("退出") << true;
    }
    void failedOrAbandonedLoginEndsTheProgram()
    {
        QFETCH(bool, abandon);
        TestFixture fx;
        std::unique_ptr<MainWindow> w(start());
        if (abandon) {
            // Leaves the box by its second button without entering anything, and passes on the
            // result that the button set.
            fx.prompts.onDialog([](QDialog* d) {
                Control<QPushButton>(d, "BitBtn2")->click();
                return d->result();
            });
        } else {
            // Three wrong passwords are used because that is the number after which the program is
            // expected to give up.
            answerLogin(fx, "admin", "1", 3);
        }
        w->startLogin();
        QVERIFY(!w->isVisible());
        QVERIFY(!Control<QTimer>(w.get(), "Timer4")->isActive());
        // The program has ended at this point, so the database is opened again for the count.
        dataModule().OpenDatabase(fx.dbPath());
        QCOMPARE(fx.count("yhczrz"), 0); // nobody logged in: no login and no exit row
    }

    // Makes one row per menu item that has a window class, so a new command is tested without
    // editing this function. The list below is the exception to keep up: a command missing from it
    // is expected to leave the board open. For example s_kccx gives true and s_czygl gives false.
    void everyCommandOpensItsWindowWithItsCloseMode_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("boardStays");
        // Commands that close the room board too.
        const QStringList all {"s_tcsz", "s_qddwsz", "s_qtcs", "s_ftyd", "s_fylx", "s_blxk", "s_fycz", "s_fygs",
            "s_fygsqx", "s_fygsbb", "s_mmxg", "s_tkgl", "s_fyyecx", "s_gscx", "s_fybkcx", "s_tkcx", "s_fysrcx",
            "s_xsfs", "s_czygl", "s_sqgl", "s_sjbf", "s_czrz", "s_csh"};
        for (const MenuTopDef& top : MainMenuTree())
            for (const MenuItemDef& item : top.items)
                if (*item.windowClass)
                    QTest::newRow(item.name) << QString::fromLatin1(item.name) << QString::fromUtf8(item.windowCaption)
                                             << !all.contains(QLatin1String(item.name));
    }
    void everyCommandOpensItsWindowWithItsCloseMode()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(bool, boardStays);
        TestFixture fx;
        // The rights screen offers no right for the never-shown items; granted here they open all the same.
        fx.exec("insert into yhqxb(loginuser,funcename,funccname) values('admin','s_sfxmtz',''),('admin','s_hbct',''),"
                "('admin','s_qkbj','')");
        std::unique_ptr<MainWindow> w(start());
        answerLogin(fx, "admin", "8888");
        w->startLogin();
        QVERIFY(w->commandAllowed(name));
        // An ordinary window that the command must close, whichever close mode it has.
        auto* other = new QWidget();
        other->setWindowTitle("其它窗口");
        ShowTaskWindow(other);
        QPointer<QWidget> board;
        if (name != "s_ktgl") {
            board = new BoardStandIn();
            board->setWindowTitle("开台管理");
            ShowTaskWindow(board);
        }
        w->RunCommand(name); // as the menu does; the never-shown items cannot be chosen there
        // The closed windows have to be really deleted before the pointers and titles are read.
        settle();
        const QStringList titles = openTitles();
        QVERIFY2(titles.contains(caption), qPrintable(titles.join(',')));
        QVERIFY(!titles.contains("其它窗口"));
        // The QPointer turns null when the board is deleted, so it tells whether the command
        // spared it.
        if (name != "s_ktgl")
            QCOMPARE(!board.isNull(), boardStays);
        // The same command again: its window is closed and a fresh one opens.
        QWidget* first = nullptr;
        for (QMdiSubWindow* s : TaskArea()->subWindowList())
            if (s->widget() && s->widget()->windowTitle() == caption && s->widget() != board)
                first = s->widget();
        // Taken before the second run, since a plain pointer could not tell afterwards whether the
        // window was deleted.
        QPointer<QWidget> firstWindow(first);
        w->RunCommand(name);
        settle();
        // Under "board stays" the open board is kept rather than opened twice.
        QCOMPARE(firstWindow.isNull(), name != "s_ktgl");
        // Exactly one: neither a second copy beside the old window nor a window closed without its
        // replacement.
        QCOMPARE(openTitles().count(caption), 1);
    }

    // A task window shows the program's icon, not the toolkit's fallback.
    void taskWindowsCarryTheProgramIcon()
    {
        TestFixture fx;
        std::unique_ptr<MainWindow> w(start());
        auto* child = new QWidget();
        child->setWindowTitle("其它窗口");
        QMdiSubWindow* frame = ShowTaskWindow(child);
        // Tested first because two null icons have equal cache keys, and the comparisons below
        // would then pass without an icon.
        QVERIFY(!frame->windowIcon().isNull());
        // Equal keys mean the same icon, not merely a similar picture.
        QCOMPARE(frame->windowIcon().cacheKey(), w->windowIcon().cacheKey());
        QCOMPARE(QApplication::windowIcon().cacheKey(), w->windowIcon().cacheKey());
        frame->close();
    }

    void commandsNeedTheirRight()
    {
        TestFixture fx;
        addOperator(fx, "zhang", "张三", "002", "1", {"s_kccx"});
        std::unique_ptr<MainWindow> w(start());
        // Before the login nothing opens, also not programmatically.
        w->RunCommand("s_ftyd");
        w->RunCommand("N222");
        QVERIFY(openTitles().isEmpty());
        answerLogin(fx, "zhang", "1");
        w->startLogin();
        w->menuItem("s_ydcx")->trigger();
        // click() also works on a hidden button, so the refusal has to come from the rights check
        // and not from the button being out of sight.
        Control<QPushButton>(w.get(), "BitBtn1")->click(); // 临时服务员登记 without N7
        settle();
        QVERIFY(openTitles().isEmpty());
        // The counter-check: the one granted command does open its window, so the empty list above
        // is not due to commands that do nothing.
        w->menuItem("s_kccx")->trigger();
        settle();
        QCOMPARE(openTitles(), QStringList {"库存查询"});
    }

    void temporaryWaiterItemsGoThroughTheHiddenButtons()
    {
        TestFixture fx;
        std::unique_ptr<MainWindow> w(start());
        answerLogin(fx, "admin", "8888");
        w->startLogin();
        // N7 and N8 open different windows, and the second takes the place of the first, which the
        // last check confirms.
        w->menuItem("N7")->trigger();
        settle();
        QVERIFY2(openTitles().contains("临时服务员管理"), qPrintable(openTitles().join(',')));
        w->menuItem("N8")->trigger();
        settle();
        QVERIFY2(openTitles().contains("临时服务员工资管理"), qPrintable(openTitles().join(',')));
        QVERIFY(!openTitles().contains("临时服务员管理"));
    }

    void speedButtonsTestTheirMenuItem_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("caption");
        QTest::newRow("开台") << "spSkinSpeedButton1"
                              << "s_ktgl"
                              << "开台管理";
        QTest::newRow("换包间") << "spSkinSpeedButton4"
                                << "s_hct"
                                << "换包厢";
        // The menu item behind this button is among those never shown, yet its right still decides
        // whether the button works.
        QTest::newRow("包厢明细汇总查询") << "spSkinSpeedButton8"
                                          << "s_mxhzcx"
                                          << "明细汇总查询";
        QTest::newRow("存酒卡管理") << "spSkinSpeedButton10"
                                    << "N15"
                                    << "酒存入管理";
        QTest::newRow("酒取出管理") << "spSkinSpeedButton14"
                                    << "N16"
                                    << "酒取出管理";
    }
    void speedButtonsTestTheirMenuItem()
    {
        QFETCH(QString, button);
        QFETCH(QString, right);
        QFETCH(QString, caption);
        TestFixture fx;
        // This operator can log in but lacks the tested right, which separates "logged in" from
        // "allowed". The second operator holds just that right.
        addOperator(fx, "li", "李四", "003", "1", {"s_czrz"});
        addOperator(fx, "zhang", "张三", "002", "1", {right});
        {
            std::unique_ptr<MainWindow> w(start());
            // The button can be pressed before the login; it answers with the refusal instead of
            // being disabled.
            QTest::mouseClick(w->speedButton(button), Qt::LeftButton); // before the login
            QCOMPARE(fx.prompts.last(), QStringLiteral("您没有此操作权限"));
            answerLogin(fx, "li", "1");
            w->startLogin();
            // Both refusals have the same wording. Without clearing, last() could return the one
            // from before the login and hide a missing message.
            fx.prompts.clear();
            QTest::mouseClick(w->speedButton(button), Qt::LeftButton);
            QCOMPARE(fx.prompts.last(), QStringLiteral("您没有此操作权限"));
            settle();
            QVERIFY(openTitles().isEmpty());
            // The first window is closed and destroyed before the next one starts, so the second
            // operator begins with a new main window.
            w->close();
        }
        // The second start needs an open database again after the first window was closed.
        dataModule().OpenDatabase(fx.dbPath());
        std::unique_ptr<MainWindow> w(start());
        answerLogin(fx, "zhang", "1");
        w->startLogin();
        fx.prompts.clear();
        QTest::mouseClick(w->speedButton(button), Qt::LeftButton);
        settle();
        // Checked before the title so that a refusal is reported with its own text.
        QVERIFY2(fx.prompts.texts().isEmpty(), qPrintable(fx.prompts.texts().join(',')));
        QVERIFY2(openTitles().contains(caption), qPrintable(openTitles().join(',')));
    }

    void helpAboutAndExit()
    {
        TestFixture fx;
        std::unique_ptr<MainWindow> w(start());
        // The about box is answered by the handler, so the test does not wait for a user.
        fx.prompts.onDialog([](QDialog* d) { return int(QDialog::Accepted); });
        w->menuItem("N4")->trigger();
        QCOMPARE(fx.prompts.entries.last().text, QStringLiteral("关于本软件"));
        w->menuItem("ifmessageboxhandlembiconquestionormbyesnoidyesthen1")->trigger();
        QVERIFY(!w->isVisible());
        // The about box was recorded in entries, but dialogs do not count among texts(), so this
        // stays empty unless a message was shown.
        QVERIFY(fx.prompts.texts().isEmpty()); // no question before leaving
    }

    void reminderCheckBoxStoresTheSetting()
    {
        TestFixture fx;
        fx.settings().staffReminderOn = true;
        std::unique_ptr<MainWindow> w(start());
        answerLogin(fx, "admin", "8888");
        w->startLogin();
        QVERIFY(Control<QCheckBox>(w.get(), "cbb1")->isChecked());
        QTest::mouseClick(Control<QCheckBox>(w.get(), "cbb1"), Qt::LeftButton);
        QCOMPARE(fx.settings().staffReminderOn, false);
        // A second settings object reads the same file, which proves that the click was written to
        // disk and not just kept in memory.
        ProgramSettings reread(fx.settings().iniPath);
        QCOMPARE(reread.staffReminderOn, false);
    }

    void reminderRun_data()
    {
        // strtsp is "1" for on; rows is how many shifts the builder writes, fails makes it throw
        // afterwards, and shown is whether the list should appear. The "off" and "failing" cases
        // also have one row, so data alone must not bring the list up.
        QTest::addColumn<QString>("strtsp");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("shown");
        QTest::newRow("off") << "0" << 1 << false << false;
        QTest::newRow("on, nothing due") << "1" << 0 << false << false;
        QTest::newRow("on, shifts due") << "1" << 2 << false << true;
        QTest::newRow("on, failing run") << "1" << 1 << true << false;
    }
    void reminderRun()
    {
        QFETCH(QString, strtsp);
        QFETCH(int, rows);
        QFETCH(bool, fails);
        QFETCH(bool, shown);
        TestFixture fx;
        std::unique_ptr<MainWindow> w(start());
        answerLogin(fx, "admin", "8888");
        w->startLogin();
        // Changed after the login, so the check box can follow it only through refreshReminder().
        fx.settings().staffReminderOn = strtsp == "1";
        int runs = 0;
        // Takes the place of the code that collects the due shifts. It captures locals by
        // reference and so must be removed before this test returns.
        SetShiftReminderBuilder([&] {
            ++runs;
            Exec("delete from x_tsb");
            for (int i = 0; i < rows; ++i)
                Exec("insert into x_tsb(fjh,fjmc,sc,djsj,je,ysc) values('A1','小红',4,'2026-12-20 18:00:00',0,230)");
            // Thrown after the inserts: the table then holds a row, and the list must still stay
            // hidden.
            if (fails)
                throw DbError("no such table");
        });
        w->refreshReminder();
        // Removed before the first check, because a failing check returns at once and would leave
        // the builder pointing at dead locals.
        SetShiftReminderBuilder(nullptr);
        // With the reminder off the builder is not even called.
        QCOMPARE(runs, strtsp == "1" ? 1 : 0);
        QCOMPARE(Control<QCheckBox>(w.get(), "cbb1")->isChecked(), strtsp == "1");
        QCOMPARE(fx.settings().staffReminderOn, strtsp == "1");
        QCOMPARE(!Control<QGroupBox>(w.get(), "gb9")->isHidden(), shown);
        QCOMPARE(!Control<QTableView>(w.get(), "DBGrid1")->isHidden(), shown);
        QVERIFY(Control<QTimer>(w.get(), "Timer4")->isActive()); // re-armed on every path
        // Counts the dialogs recorded so far. Taking the difference around the click leaves out
        // the login box, which was recorded earlier.
        const auto dialogs = [&] {
            return std::count_if(fx.prompts.entries.begin(), fx.prompts.entries.end(),
                [](const PromptRecorder::Entry& e) { return e.title == "dialog"; });
        };
        const auto before = dialogs();
        w->findChild<QToolButton*>("spSkinSpeedButton12")->click(); // 导出Excel asks for a file only with rows
        // The expectation follows the rows the model really holds, not the number the builder
        // wrote, since those can differ when the reminder is off or the run failed.
        QCOMPARE(dialogs() - before, Control<DisplayModel>(w.get(), "qtscx")->rowCount() > 0 ? 1 : 0);
        if (shown) {
            QCOMPARE(Control<DisplayModel>(w.get(), "qtscx")->rowCount(), rows);
            w->findChild<QToolButton*>("spSkinSpeedButton11")->click(); // 隐藏
            QVERIFY(Control<QGroupBox>(w.get(), "gb9")->isHidden());
            QVERIFY(Control<QTableView>(w.get(), "DBGrid1")->isHidden());
        }
    }

    void stopRemindingMarksTodaysShifts()
    {
        TestFixture fx;
        SetShiftReminderBuilder(nullptr); // the prepared list below is what the run shows
        std::unique_ptr<MainWindow> w(start());
        answerLogin(fx, "admin", "8888");
        w->startLogin();
        // Four shifts that differ in one respect each: A1 and A2 belong to the listed waiter
        // today, A3 is hers from the day before, and A4 is today's but another waiter's.
        fx.exec("insert into x_fwygzb(fjbh,fwyxm,drq,sj,xs,sfxb,tzts) values"
                "('A1','小红','2026-12-20','18:00:00',4,'否','否'),('A2','小红','2026-12-20','20:00:00',2,'否','否'),"
                "('A3','小红','2026-12-19','18:00:00',4,'否','否'),('A4','小兰','2026-12-20','18:00:00',4,'否','否')");
        // The list names room A1 alone. That A2 is marked as well shows that marking goes by
        // waiter and day, not by room.
        fx.exec("insert into x_tsb(fjh,fjmc,sc,djsj,je,ysc) values('A1','小红',4,'2026-12-20 18:00:00',0,230)");
        w->refreshReminder();
        QVERIFY(!Control<QGroupBox>(w.get(), "gb9")->isHidden());
        auto* stop = w->findChild<QToolButton*>("spSkinSpeedButton13");
        // Refuses the next question. The first click must therefore change nothing, while the
        // second, no longer refused, stores the mark.
        fx.prompts.answer(false);
        stop->click();
        QCOMPARE(fx.count("x_fwygzb", "tzts='是'"), 0);
        stop->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("设置成功！"));
        QCOMPARE(
            fx.scalar("select group_concat(fjbh) from x_fwygzb where tzts='是'").toString(), QStringLiteral("A1,A2"));
        QVERIFY(Control<QGroupBox>(w.get(), "gb9")->isHidden());
    }

    void screensPauseTheReminder()
    {
        TestFixture fx;
        std::unique_ptr<MainWindow> w(start());
        answerLogin(fx, "admin", "8888");
        w->startLogin();
        QVERIFY(Control<QTimer>(w.get(), "Timer4")->isActive());
        {
            // Pauses nest: inner ends before outer, and the timer may run again just when both are
            // gone.
            ReminderPause outer;
            ReminderPause inner;
            QVERIFY(!Control<QTimer>(w.get(), "Timer4")->isActive());
        }
        // Leaving the block has to restart the timer without a further call.
        QVERIFY(Control<QTimer>(w.get(), "Timer4")->isActive());
        {
            ReminderPause pause;
            w->refreshReminder(); // a run that was already due does not switch it on again
            QVERIFY(!Control<QTimer>(w.get(), "Timer4")->isActive());
        }
        QVERIFY(Control<QTimer>(w.get(), "Timer4")->isActive());
    }

    void loginPromptSwitchesTheOperator()
    {
        TestFixture fx;
        addOperator(fx, "zhang", "张三", "002", "1", {"s_kccx"});
        std::unique_ptr<MainWindow> w(start());
        answerLogin(fx, "admin", "8888");
        w->startLogin();
        QVERIFY(w->menuItem("s_czygl")->isEnabled());
        // The handler for the second login is set while the first operator is still logged in;
        // PromptLogin() then works on the open main window.
        answerLogin(fx, "zhang", "1");
        QVERIFY(PromptLogin());
        // The new rights replace the administrator's instead of adding to them, so s_czygl is no
        // longer in the list.
        QCOMPARE(enabledCommands(w.get()), QStringList {"s_kccx"} + kHelp);
        QCOMPARE(CurLoginUser, QStringLiteral("张三"));
        // Three wrong passwords during a switch end the program too; the previous operator is not
        // kept.
        answerLogin(fx, "zhang", "9", 3);
        QVERIFY(!PromptLogin());
        // Waits for the window to go, as it need not be closed yet when PromptLogin() returns.
        QTRY_VERIFY(!w->isVisible());
    }
};

KARVEX_TEST(TestMainWindow)
#include "test_main_window.moc"
