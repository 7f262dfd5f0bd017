// A new venue's first day: admin logs in, adds an operator, grants him two commands; he logs in
// after a restart and finds only those; the operator log shows both logins and the exits.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "admin/login.h"
#include "admin/operator_log.h"
#include "admin/operators.h"
#include "admin/rights_management.h"
#include "app/main_window.h"
#include "core/data_module.h"
#include "core/globals.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/task_windows.h"
#include "support/fixture.h"

namespace {
// Plays two program sessions on one database file. In the first, admin creates the operator and
// grants him rights; in the second, he logs in and his enabled menu commands are compared with the
// grants. Reopening the database stands for the restart, and the log is read last because it must
// cover both sessions. answerLogin has to be called before startLogin, as it only registers the
// reply to a dialog that opens later.
void answerLogin(TestFixture& fx, const QString& code, const QString& password)
{
    // Captures code and password by value, because the handler runs after answerLogin has
    // returned.
    fx.prompts.onDialog([code, password](QDialog* d) {
        auto* box = qobject_cast<LoginDialog*>(d);
        Control<QLineEdit>(box, "Edit1")->setText(code);
        QTest::keyClicks(Control<QLineEdit>(box, "Edit2"), password);
        QTest::keyClick(Control<QLineEdit>(box, "Edit2"), Qt::Key_Return);
        return box->result();
    });
}

// Gives the chosen operator one command. The main entry is selected before look3 is searched, and
// both names must exist, since first() on an empty result is invalid.
void grant(RightsWindow* f, const QString& main, const QString& sub)
{
    Control<QListWidget>(f, "Look1")
        ->setCurrentItem(Control<QListWidget>(f, "Look1")->findItems(main, Qt::MatchExactly).first());
    Control<QListWidget>(f, "look3")
        ->setCurrentItem(Control<QListWidget>(f, "look3")->findItems(sub, Qt::MatchExactly).first());
    // Tells the window that look3 is the list in use, as no mouse click on the list does so here.
    f->setActiveList(Control<QListWidget>(f, "look3"));
    QTest::mouseClick(Control<QPushButton>(f, "SB1"), Qt::LeftButton);
}
} // namespace

class TestFirstLogin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void adminSetsUpAnOperator()
    {
        TestFixture fx;
        {
            // The block ends the first session: the window is destroyed before the database is
            // reopened.
            std::unique_ptr<MainWindow> w(new MainWindow());
            w->show();
            answerLogin(fx, "admin", "8888");
            w->startLogin();
            QCOMPARE(w->panelText(1), QStringLiteral("管理员"));

            w->menuItem("s_czygl")->trigger();
            auto* users = qobject_cast<OperatorsWindow*>(FindTaskWindow("Tuserfm"));
            QVERIFY(users);
            QTest::mouseClick(Control<QPushButton>(users, "BitBtn1"), Qt::LeftButton);
            QTest::keyClicks(Control<QLineEdit>(users, "DBEdit1"), "zhang");
            // insert is used because keyClicks takes Latin-1 characters only.
            Control<QLineEdit>(users, "DBEdit2")->insert("张三");
            QTest::keyClicks(Control<QLineEdit>(users, "DBEdit3"), "002");
            // Registered first, because Enter in DBEdit3 below opens the password dialog and the
            // record is complete only after it is answered.
            fx.prompts.onDialog([](QDialog* d) {
                auto* n = qobject_cast<NumberPasswordDialog*>(d);
                QTest::keyClicks(Control<QLineEdit>(n, "Edit1"), "123456");
                QTest::mouseClick(Control<QPushButton>(n, "BitBtn1"), Qt::LeftButton);
                return d->result();
            });
            QTest::keyClick(Control<QLineEdit>(users, "DBEdit3"), Qt::Key_Return);
            QCOMPARE(fx.count("userk", "dm='zhang'"), 1);

            w->menuItem("s_sqgl")->trigger();
            QApplication::processEvents();
            auto* rights = qobject_cast<RightsWindow*>(FindTaskWindow("Tyhsqglfm"));
            QVERIFY(rights);
            // The users pointer must not be used from here on, as its window has been closed.
            QVERIFY(!FindTaskWindow("Tuserfm")); // close mode all
            Control<QComboBox>(rights, "ComboBox1")
                ->setCurrentIndex(Control<QComboBox>(rights, "ComboBox1")->findText("zhang"));
            grant(rights, "前台收银管理", "开台管理");
            grant(rights, "库存管理", "库存查询");
            // The two grants belong to different main entries and give four lines in the list, not
            // two.
            QCOMPARE(Control<QListWidget>(rights, "Look2")->count(), 4);
            // This session leaves by the menu and the second by close(); the log check at the end
            // expects an exit line from both.
            w->menuItem("ifmessageboxhandlembiconquestionormbyesnoidyesthen1")->trigger();
        }
        dataModule().OpenDatabase(fx.dbPath());
        {
            std::unique_ptr<MainWindow> w(new MainWindow());
            w->show();
            answerLogin(fx, "zhang", "123456");
            w->startLogin();
            QCOMPARE(w->panelText(1), QStringLiteral("张三"));
            // Collects what the operator can use, in menu order, leaving out separators and the
            // About menu.
            QStringList enabled;
            for (QAction* top : w->menuBar()->actions())
                for (QAction* a : top->menu()->actions())
                    if (!a->isSeparator() && a->isEnabled() && top->menu()->objectName() != "About")
                        enabled << a->objectName();
            // An exact comparison, so a command enabled without a grant fails the test just as a
            // missing one does.
            QCOMPARE(enabled, (QStringList {"s_ktgl", "s_kccx"}));
            w->close();
        }
        dataModule().OpenDatabase(fx.dbPath());
        OperatorLogWindow log;
        // The button fills the grid; the rows are read only after it.
        Control<QPushButton>(&log, "BitBtn1")->click();
        QStringList rows;
        for (int r = 0; r < ShownModel<DisplayModel>(&log, "DBGrid1")->rowCount(); ++r)
            rows << ShownModel<DisplayModel>(&log, "DBGrid1")->rawValue(r, "yhmc").toString() + " "
                    + ShownModel<DisplayModel>(&log, "DBGrid1")->rawValue(r, "sbsj").toString();
        // All four entries carry the same time, so the expected order, login before exit and admin
        // before 张三, cannot be told from the times shown.
        QCOMPARE(rows,
            (QStringList {"管理员 登录时间：21:05:09", "管理员 退出时间：21:05:09", "张三 登录时间：21:05:09",
                "张三 退出时间：21:05:09"}));
    }
};

KARVEX_TEST(TestFirstLogin)
#include "test_first_login.moc"
