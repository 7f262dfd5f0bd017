// The operator screen: adding and editing operators, their passwords, and the protection of admin.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "admin/operators.h"
#include "core/globals.h"
#include "platform/password/password.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/password_dialogs.h"
#include "support/fixture.h"

namespace {
// A control of one of the password dialogs, by its given name.
template <typename T> T* control(QDialog* d, const char* name)
{
    return d->findChild<T*>(QString::fromLatin1(name));
}

// Answers the number dialog with a password (or cancels it when empty optional).
void answerNumber(TestFixture& fx, std::optional<QString> password)
{
    // The handler copies the password, because it runs later, when a button click opens the dialog
    // and this function has already returned.
    fx.prompts.onDialog([password](QDialog* d) {
        auto* n = qobject_cast<NumberPasswordDialog*>(d);
        // A dialog of another kind is rejected without a click. A number dialog with no password
        // to give is cancelled through its own BitBtn2.
        if (!n || !password) {
            if (n)
                Control<QPushButton>(n, "BitBtn2")->click();
            return int(QDialog::Rejected);
        }
        // An empty string is still an answer and is confirmed with BitBtn1; only nullopt cancels.
        Control<QLineEdit>(n, "Edit1")->setText(*password);
        Control<QPushButton>(n, "BitBtn1")->click();
        return int(QDialog::Accepted);
    });
}

// Replaces the text of a box the way a user would where possible: "002" is sent as key clicks,
// while 张三 has characters above 127 and is inserted in one piece. Empty text counts as ASCII and
// just leaves the box cleared.
void type(QLineEdit* e, const QString& text)
{
    // Key clicks add to what is there, so the old text has to go first.
    e->clear();
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 128;
    if (ascii)
        QTest::keyClicks(e, text);
    else
        e->insert(text); // the test keyboard has no Chinese keys
}

// The three boxes are saved to dm, loginuser and userid, in that order.
void fill(OperatorsWindow& f, const QString& code, const QString& name, const QString& id)
{
    type(Control<QLineEdit>(&f, "DBEdit1"), code);
    type(Control<QLineEdit>(&f, "DBEdit2"), name);
    type(Control<QLineEdit>(&f, "DBEdit3"), id);
}

// Adds zhang with ID 002 and password 123456, going from new (BitBtn1) to save (BitBtn5). Together
// with the fixture's admin this makes two rows in userk, which the callers' counts rely on.
void addZhang(TestFixture& fx, OperatorsWindow& f)
{
    Control<QPushButton>(&f, "BitBtn1")->click();
    fill(f, "zhang", "张三", "002");
    // The answer must be in place before the save, since the dialog opens during that click.
    answerNumber(fx, QStringLiteral("123456"));
    Control<QPushButton>(&f, "BitBtn5")->click();
}

// Looks up the row key that selectRow expects, so a test can name an operator by code.
qint64 iidOf(TestFixture& fx, const QString& code)
{
    return fx.scalar("select iid from userk where dm=:dm", {{"dm", code}}).toLongLong();
}
} // namespace

// Tests the operator screen through its buttons: BitBtn1 starts a new operator, BitBtn2 edits the
// selected one, BitBtn3 deletes, BitBtn5 saves and BitBtn6 changes the password. Each test builds
// its own fixture, whose userk table starts with admin alone, so the row counts are absolute
// numbers. Results are checked in the database as well as on screen, because a refused action must
// leave both the prompt and an unchanged table.
class TestOperators : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addOperatorWithHashedPassword()
    {
        TestFixture fx;
        OperatorsWindow f;
        addZhang(fx, f);
        QCOMPARE(fx.count("userk"), 2);
        const QString hash = fx.scalar("select pd from userk where dm='zhang'").toString();
        // The column must hold a hash and not the digits typed, and that hash must accept those
        // digits.
        QVERIFY(IsPasswordHash(hash));
        QVERIFY(VerifyPassword(hash, "123456"));
        // Joining name and ID checks both columns with one query.
        QCOMPARE(
            fx.scalar("select loginuser || userid from userk where dm='zhang'").toString(), QStringLiteral("张三002"));
        // Saving ends the edit, so the code box is locked again.
        QVERIFY(Control<QLineEdit>(&f, "DBEdit1")->isReadOnly());
        QCOMPARE(
            Control<QLineEdit>(&f, "DBEdit1")->text(), QStringLiteral("zhang")); // the saved row is the current one
    }

    // Each row breaks one rule while the other fields are acceptable, so the message can come from
    // that rule only. For example, "id taken" uses the new code li with zhang's 002, and the two
    // code clashes use the free ID 003. Those clashes also show that codes are compared without
    // regard to case.
    void saveRefusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("message");
        QTest::newRow("no code") << ""
                                 << "李四"
                                 << "003"
                                 << "请输入用户代号!";
        QTest::newRow("no name") << "li"
                                 << ""
                                 << "003"
                                 << "请输入用户姓名!";
        QTest::newRow("no id") << "li"
                               << "李四"
                               << ""
                               << "请输入用户ID号!";
        QTest::newRow("id of 2") << "li"
                                 << "李四"
                                 << "03"
                                 << "输入用户ID号长度应为3位!";
        QTest::newRow("id of 1") << "li"
                                 << "李四"
                                 << "3"
                                 << "输入用户ID号长度应为3位!";
        QTest::newRow("id taken") << "li"
                                  << "李四"
                                  << "002"
                                  << "用户ID不能重复！";
        QTest::newRow("code taken, other case") << "ZHANG"
                                                << "李四"
                                                << "003"
                                                << "用户重复，请重新输入!";
        QTest::newRow("admin again") << "Admin"
                                     << "李四"
                                     << "003"
                                     << "用户重复，请重新输入!";
    }
    void saveRefusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, id);
        QFETCH(QString, message);
        TestFixture fx;
        OperatorsWindow f;
        addZhang(fx, f);
        Control<QPushButton>(&f, "BitBtn1")->click();
        fill(f, code, name, id);
        // A usable password is offered on purpose: if a refusal were missed, the save would go
        // through and the count would become 3. The single dialog counted at the end is the one
        // from adding zhang.
        answerNumber(fx, QStringLiteral("1"));
        Control<QPushButton>(&f, "BitBtn5")->click();
        QCOMPARE(fx.prompts.last(), message);
        QCOMPARE(fx.count("userk"), 2);
        QCOMPARE(fx.prompts.dialogs.size(), size_t(1)); // refused before the password was asked
    }

    // The three attempts share one window and one filled-in row. A cancelled or refused save has
    // to keep the entry open, because the form is not filled again between clicks.
    void passwordMustBeOneToSevenDigits()
    {
        TestFixture fx;
        OperatorsWindow f;
        Control<QPushButton>(&f, "BitBtn1")->click();
        fill(f, "li", "李四", "003");
        answerNumber(fx, std::nullopt); // 取消 saves nothing
        Control<QPushButton>(&f, "BitBtn5")->click();
        QCOMPARE(fx.count("userk"), 1);
        // Cancelling is silent, unlike the empty password below, which is refused with a message.
        QVERIFY(fx.prompts.texts().isEmpty());
        answerNumber(fx, QString()); // empty password
        Control<QPushButton>(&f, "BitBtn5")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("密码必须为数字值！"));
        QCOMPARE(fx.count("userk"), 1);
        // The leading zeros are part of the password: 0012 must verify as four characters, not as
        // the number 12.
        answerNumber(fx, QStringLiteral("0012"));
        Control<QPushButton>(&f, "BitBtn5")->click();
        QCOMPARE(fx.count("userk"), 2);
        QVERIFY(VerifyPassword(fx.scalar("select pd from userk where dm='li'").toString(), "0012"));
    }

    void numberDialogTakesDigitsOnly()
    {
        TestFixture fx;
        NumberPasswordDialog d;
        // The letter is dropped and the length stops at seven, so ten key clicks leave 1234567
        // with 8 and 9 lost.
        QTest::keyClicks(Control<QLineEdit>(&d, "Edit1"), "12a3456789");
        QCOMPARE(Control<QLineEdit>(&d, "Edit1")->text(), QStringLiteral("1234567"));
    }

    // Tries one edit that must be refused and then, in the same edit, one that must succeed. The
    // second changes the operator's code, which is also the key its rights are stored under.
    void editingKeepsIdsUniqueAndMovesRights()
    {
        TestFixture fx;
        OperatorsWindow f;
        addZhang(fx, f);
        fx.exec("insert into userk(dm,loginuser,pd,userid) values('li','李四','x','003')");
        // The column yhqxb.loginuser holds the operator's code, whereas userk.loginuser holds the
        // name. A join or an update that takes the two for the same value would miss every row
        // here.
        fx.exec("insert into yhqxb(loginuser,funcename,funccname) "
                "values('zhang','s_ktgl','开台管理'),('li','s_kccx','库存查询')");
        Control<QPushButton>(&f, "BitBtn4")->click();
        // Lets events queued by the click run before a row is selected.
        QTest::qWait(0);
        f.selectRow(iidOf(fx, "zhang"));
        Control<QPushButton>(&f, "BitBtn2")->click();
        type(Control<QLineEdit>(&f, "DBEdit3"), "003"); // li's id
        answerNumber(fx, QStringLiteral("1"));
        Control<QPushButton>(&f, "BitBtn5")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("用户ID不能重复！"));
        // The refused save must not have reached the table.
        QCOMPARE(fx.scalar("select userid from userk where dm='zhang'").toString(), QStringLiteral("002"));

        type(Control<QLineEdit>(&f, "DBEdit3"), "002");
        type(Control<QLineEdit>(&f, "DBEdit1"), "zhang3");
        Control<QPushButton>(&f, "BitBtn5")->click(); // the same id on its own row is no duplicate
        QCOMPARE(fx.count("userk", "dm='zhang3'"), 1);
        // Renaming zhang to zhang3 moves its one right to the new code, leaves none under the old
        // one and does not touch li's.
        QCOMPARE(fx.count("yhqxb", "loginuser='zhang3'"), 1);
        QCOMPARE(fx.count("yhqxb", "loginuser='zhang'"), 0);
        QCOMPARE(fx.count("yhqxb", "loginuser='li'"), 1);
    }

    // Editing an operator by Enter: the name and id reached that way are typed over, not appended to.
    void enterWalkTypesOverTheNameAndId()
    {
        TestFixture fx;
        OperatorsWindow f;
        addZhang(fx, f);
        Control<QPushButton>(&f, "BitBtn4")->click();
        QTest::qWait(0);
        f.selectRow(iidOf(fx, "zhang"));
        Control<QPushButton>(&f, "BitBtn2")->click();
        f.show();
        f.activateWindow();
        // Key clicks go to the application's focus widget, which is null unless a window is
        // active, so the test cannot start typing earlier.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        Control<QLineEdit>(&f, "DBEdit1")->setFocus();
        // No save button is pressed in this test: the Enter after the ID does the saving, so the
        // password answer must be ready before the walk begins.
        answerNumber(fx, QStringLiteral("1"));
        // Each round types into the focused box and presses Enter to move on. The first types
        // nothing, which keeps the code zhang; the next two replace 张三 with Zhang and 002 with
        // 004. The focus widget is fetched again each time because Enter moves it.
        for (const char* keys : {"", "Zhang", "004"}) {
            QTest::keyClicks(QApplication::focusWidget(), keys);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QCOMPARE(fx.scalar("select loginuser || ' ' || userid from userk where dm='zhang'").toString(),
            QStringLiteral("Zhang 004"));
    }

    void adminCannotBeEditedThroughTheGrid()
    {
        TestFixture fx;
        OperatorsWindow f;
        // Kept from before the attempts, to show at the end that the stored hash is exactly the
        // same.
        const QString hash = fx.scalar("select pd from userk where dm='admin'").toString();
        f.selectRow(iidOf(fx, "admin"));
        // The chosen code comes back in upper case, so comparisons with it need ADMIN and not
        // admin.
        QCOMPARE(f.chosenCode(), QStringLiteral("ADMIN"));
        Control<QPushButton>(&f, "BitBtn2")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("超级用户不能修改！"));
        QVERIFY(Control<QLineEdit>(&f, "DBEdit1")->isReadOnly());
        // The id box is always open; saving what was typed there is refused too.
        type(Control<QLineEdit>(&f, "DBEdit3"), "009");
        // With a password ready, a save that wrongly got through would change the hash and fail
        // the last check.
        answerNumber(fx, QStringLiteral("1"));
        Control<QPushButton>(&f, "BitBtn5")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("超级用户不能修改！"));
        QCOMPARE(fx.scalar("select userid from userk where dm='admin'").toString(), QStringLiteral("001"));
        QCOMPARE(fx.scalar("select pd from userk where dm='admin'").toString(), hash);
    }

    // Covers admin, a declined confirmation and an accepted one, in that order, so that zhang is
    // still there for each step that needs it.
    void deleteRules()
    {
        TestFixture fx;
        OperatorsWindow f;
        addZhang(fx, f);
        fx.exec("insert into yhqxb(loginuser,funcename,funccname) values('zhang','s_ktgl','开台管理')");
        f.selectRow(iidOf(fx, "admin"));
        Control<QPushButton>(&f, "BitBtn3")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("超级用户不能修改！"));
        QCOMPARE(fx.count("userk"), 2);

        f.selectRow(iidOf(fx, "zhang"));
        // Declines one question only. The next click on BitBtn3 is given no answer and the
        // deletion goes through.
        fx.prompts.answer(false);
        Control<QPushButton>(&f, "BitBtn3")->click();
        QCOMPARE(fx.count("userk"), 2);
        Control<QPushButton>(&f, "BitBtn3")->click();
        QCOMPARE(fx.count("userk"), 1);
        QCOMPARE(fx.count("yhqxb", "loginuser='zhang'"), 0); // its rights go with it
        // Deleting rights without limiting them to the operator's code would empty admin's as
        // well.
        QVERIFY(fx.count("yhqxb", "loginuser='admin'") > 0);
    }

    void theLastOperatorStays()
    {
        TestFixture fx;
        // With the code changed to boss, the protection of admin no longer applies, so the refusal
        // must come from the rule about the last row.
        fx.exec("update userk set dm='boss' where dm='admin'");
        OperatorsWindow f;
        Control<QPushButton>(&f, "BitBtn3")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("系统至少要有一条用户登录记录!"));
        QCOMPARE(fx.count("userk"), 1);
    }

    // The fixture's admin password is 8888. The last row gives it correctly but closes the dialog,
    // which must change nothing and show no message.
    void changePassword_data()
    {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("changed");
        QTest::newRow("right old password") << "8888" << true << "密码成功更改！" << true;
        QTest::newRow("wrong old password") << "8889" << true << "原密码输入不对！" << false;
        QTest::newRow("dialog closed") << "8888" << false << "" << false;
    }
    void changePassword()
    {
        QFETCH(QString, oldPassword);
        QFETCH(bool, confirm);
        QFETCH(QString, message);
        QFETCH(bool, changed);
        TestFixture fx;
        OperatorsWindow f;
        f.selectRow(iidOf(fx, "admin")); // admin may change its password
        // Both new entries are 4321, so a mismatch between them cannot be the cause of a refusal.
        // The handler returns the dialog's own result, whether it was confirmed or quit.
        fx.prompts.onDialog([=](QDialog* d) {
            auto* m = qobject_cast<ChangePasswordDialog*>(d);
            Control<QLineEdit>(m, "Edit1")->setText(oldPassword);
            Control<QLineEdit>(m, "Edit2")->setText("4321");
            Control<QLineEdit>(m, "Edit3")->setText("4321");
            if (confirm)
                Control<QPushButton>(m, "BitBtn1")->click();
            else
                m->quit();
            return m->result();
        });
        Control<QPushButton>(&f, "BitBtn6")->click();
        QCOMPARE(fx.prompts.last(), message);
        const QString hash = fx.scalar("select pd from userk where dm='admin'").toString();
        // Checked in both directions: after a change 4321 verifies and 8888 fails, otherwise the
        // reverse.
        QCOMPARE(VerifyPassword(hash, "4321"), changed);
        QCOMPARE(VerifyPassword(hash, "8888"), !changed);
    }
};

KARVEX_TEST(TestOperators)
#include "test_operators.moc"
