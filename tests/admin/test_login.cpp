// The login box, the menu rights it applies, and the password hashes behind it.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "admin/login.h"
#include "core/globals.h"
#include "platform/password/password.h"
#include "support/fixture.h"

namespace {
// Adds an operator directly to the table. The password is hashed here because login checks against
// a hash; a clear text stored in pd would not match even when typed correctly.
void addOperator(TestFixture& fx, const QString& code, const QString& name, const QString& id, const QString& password)
{
    fx.exec("insert into userk(dm,loginuser,pd,userid) values(:dm,:loginuser,:pd,:userid)",
        {{"dm", code}, {"loginuser", name}, {"pd", HashPassword(password)}, {"userid", id}});
}

// Types into both fields and presses the login button. They are cleared first because the box
// opens with the last used code, and typed keys would be added to it. Calling this again on one
// box continues its run of tries.
void tryLogin(LoginDialog& box, const QString& code, const QString& password)
{
    Control<QLineEdit>(&box, "Edit1")->clear();
    Control<QLineEdit>(&box, "Edit2")->clear();
    QTest::keyClicks(Control<QLineEdit>(&box, "Edit1"), code);
    QTest::keyClicks(Control<QLineEdit>(&box, "Edit2"), password);
    QTest::mouseClick(Control<QPushButton>(&box, "BitBtn1"), Qt::LeftButton);
}

// A menu like the main window's: two governed top menus and help last.
QMenuBar* smallMenu()
{
    // The bar has no parent, so the caller owns it; the tests hold it in a unique_ptr. The menus
    // are children of the bar and go with it.
    auto* bar = new QMenuBar();
    const struct {
        const char* top;
        QStringList items;
    } tops[] = {{"m_a", {"a1", "a2"}}, {"m_b", {"b1"}}, {"About", {"N9"}}};
    for (const auto& t : tops) {
        QMenu* m = bar->addMenu(QLatin1String(t.top));
        m->setObjectName(QLatin1String(t.top));
        for (const QString& name : t.items) {
            QAction* a = m->addAction(name);
            a->setObjectName(name);
            // Only the help item starts enabled, so any other item found enabled later was
            // switched on by the rights or by the test itself.
            a->setEnabled(name == QLatin1String("N9"));
        }
        // A separator is an action too, but without a name, so code that walks the menu has to
        // cope with it.
        m->addSeparator();
    }
    return bar;
}

// Goes through the menus in bar order, so expected lists must follow the menu and not the order of
// the rights: the rights m_b, b1, a1 give a1, b1, N9. Each top action must have a menu.
QStringList enabledItems(QMenuBar* bar)
{
    QStringList on;
    for (QAction* top : bar->actions())
        for (QAction* a : top->menu()->actions())
            if (!a->isSeparator() && a->isEnabled())
                on << a->objectName();
    return on;
}
} // namespace

// The outcome of a login is read from globals such as LoginOk, FailedLogins and CurLoginCode. The
// tests expect absolute values, for instance exactly one failure per row, so these globals must
// start afresh for each of them.
class TestLogin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The failures column separates two kinds of refusal. Input turned away for its form, empty or
    // not numeric, costs no try; a wrong password or an unknown code counts as one.
    void oneTry_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("failures");
        QTest::newRow("admin, factory password") << "admin"
                                                 << "8888" << true << "" << 0;
        // The code is matched without regard to case. Afterwards CurLoginCode holds the stored
        // "admin", while the settings remember "ADMIN" as typed.
        QTest::newRow("code in other case") << "ADMIN"
                                            << "8888" << true << "" << 0;
        // Passwords are compared as text: 08888 and 8888 are the same number but not the same
        // password.
        QTest::newRow("leading zero is another password") << "admin"
                                                          << "08888" << false << "口令错误!,请核对后重新输入！" << 1;
        QTest::newRow("wrong password") << "admin"
                                        << "1234" << false << "口令错误!,请核对后重新输入！" << 1;
        QTest::newRow("unknown code") << "nobody"
                                      << "8888" << false << "用户或密码输入不对！" << 1;
        QTest::newRow("code with a blank is not trimmed") << "admin "
                                                          << "8888" << false << "用户或密码输入不对！" << 1;
        QTest::newRow("non-numeric password does not count") << "admin"
                                                             << "88a8" << false << "密码必须为数字值！" << 0;
        // -8888 would convert to a number, so the check has to accept digits only and not merely
        // whatever parses.
        QTest::newRow("signed number is not a password") << "admin"
                                                         << "-8888" << false << "密码必须为数字值！" << 0;
        QTest::newRow("empty code") << ""
                                    << "8888" << false << "请输和用户名和密码" << 0;
        QTest::newRow("empty password") << "admin"
                                        << "" << false << "请输和用户名和密码" << 0;
        // The stored password is "0123", so the zero must be typed; the next row shows that 123
        // alone is refused.
        QTest::newRow("zhang with leading zeros") << "zhang"
                                                  << "0123" << true << "" << 0;
        QTest::newRow("zhang without them") << "zhang"
                                            << "123" << false << "口令错误!,请核对后重新输入！" << 1;
    }
    void oneTry()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        QFETCH(int, failures);
        TestFixture fx;
        addOperator(fx, "zhang", "张三", "002", "0123");
        // Taken after the fixture is built, so a failed try is compared with the name actually set
        // then, not with an assumed empty one.
        const QString userBefore = CurLoginUser;
        LoginDialog box(nullptr);
        tryLogin(box, code, password);

        QCOMPARE(LoginOk, ok ? 1 : 0);
        QCOMPARE(FailedLogins, failures);
        // A successful login shows no prompt, which is why those rows expect an empty message.
        QCOMPARE(fx.prompts.last(), message);
        QCOMPARE(LoggedIn, ok);
        if (ok) {
            QCOMPARE(box.result(), int(QDialog::Accepted));
            // Lower case equals the stored code only because both codes that succeed here, admin
            // and zhang, are stored in lower case.
            QCOMPARE(CurLoginCode, code.toLower()); // the code as stored
            QCOMPARE(fx.settings().lastLoginCode, code); // the code as typed
            QCOMPARE(fx.count("yhczrz"), 1);
            // A login writes one log row with the same text in sbsj and xbsj. An exact second can
            // be expected only because the tests run at a fixed time, 2026-12-20 21:05:09.
            QCOMPARE(fx.scalar("select sbsj from yhczrz").toString(), QStringLiteral("登录时间：21:05:09"));
            QCOMPARE(fx.scalar("select xbsj from yhczrz").toString(), QStringLiteral("登录时间：21:05:09"));
            QCOMPARE(fx.scalar("select drq from yhczrz").toString(), QStringLiteral("2026-12-20"));
            QCOMPARE(fx.scalar("select yhmc from yhczrz").toString(), CurLoginUser);
            QVERIFY(!CurUserId.isEmpty());
        } else {
            // A failed try leaves nobody logged in and writes no login row.
            QCOMPARE(fx.count("yhczrz"), 0);
            QCOMPARE(CurLoginUser, userBefore);
            QVERIFY(CurLoginCode.isEmpty());
            QVERIFY(box.result() != int(QDialog::Accepted));
        }
    }

    // Failures add up across codes: two wrong passwords for admin and then an unknown code make
    // three, and the box closes as rejected.
    void thirdFailureClosesTheBox()
    {
        TestFixture fx;
        LoginDialog box(nullptr);
        // Shown without exec(), which would block the test in its own event loop. Without this the
        // box would never be visible, and the check after the third try would prove nothing.
        box.setVisible(true);
        tryLogin(box, "admin", "1");
        tryLogin(box, "admin", "2");
        QVERIFY(box.isVisible());
        // Still 1 after two failures, so this marks that a try was made; the number of failures is
        // kept in FailedLogins.
        QCOMPARE(LoginTried, 1);
        tryLogin(box, "nobody", "3");
        QVERIFY(!box.isVisible());
        QCOMPARE(box.result(), int(QDialog::Rejected));
        QCOMPARE(LoginOk, 0);
        QCOMPARE(fx.count("yhczrz"), 0);
    }

    // Two failures stay below the limit, so the right password still works on the third try. The
    // single log row shows that the failed ones were not written.
    void twoFailuresThenSuccess()
    {
        TestFixture fx;
        LoginDialog box(nullptr);
        tryLogin(box, "admin", "1");
        tryLogin(box, "admin", "2");
        tryLogin(box, "admin", "8888");
        QCOMPARE(LoginOk, 1);
        QCOMPARE(box.result(), int(QDialog::Accepted));
        QCOMPARE(fx.count("yhczrz"), 1);
    }

    void enterKeysMoveAndLogIn()
    {
        TestFixture fx;
        LoginDialog box(nullptr);
        Control<QLineEdit>(&box, "Edit1")->clear();
        QTest::keyClicks(Control<QLineEdit>(&box, "Edit1"), "admin");
        QTest::keyClick(Control<QLineEdit>(&box, "Edit2"), Qt::Key_Return); // empty password: nothing happens
        QCOMPARE(LoginTried, 0);
        QTest::keyClicks(Control<QLineEdit>(&box, "Edit2"), "8888");
        // Return in the password field logs in just as the button does, once the field is no
        // longer empty.
        QTest::keyClick(Control<QLineEdit>(&box, "Edit2"), Qt::Key_Return);
        QCOMPARE(LoginOk, 1);
    }

    void boxStartsWithTheLastCodeAndTheFactoryHint()
    {
        TestFixture fx;
        // Must be set before the box is built, since the code is already expected in the field
        // right after construction.
        fx.settings().lastLoginCode = "zhang";
        {
            LoginDialog box(nullptr);
            QCOMPARE(Control<QLineEdit>(&box, "Edit1")->text(), QStringLiteral("zhang"));
            // isHidden() is used because the box is never shown: isVisible() would be false for
            // every label in it, hint or not.
            QVERIFY(!Control<QLabel>(&box, "lts")->isHidden());
            QVERIFY(Control<QLabel>(&box, "lts")->text().contains("8888"));
        }
        // The hint depends on the stored password. Once admin's hash no longer matches 8888, a
        // newly built box must hide it.
        fx.exec("update userk set pd=:pd where dm='admin'", {{"pd", HashPassword("4321")}});
        LoginDialog box(nullptr);
        QVERIFY(Control<QLabel>(&box, "lts")->isHidden());
    }

    void loginSeedsTheDiscountPassword()
    {
        TestFixture fx;
        // Emptied first, so the row counted afterwards can only come from the login. It is stored
        // as a hash, hence the check through VerifyPassword.
        fx.exec("delete from test3");
        LoginDialog box(nullptr);
        tryLogin(box, "admin", "8888");
        QCOMPARE(fx.count("test3"), 1);
        QVERIFY(VerifyPassword(fx.scalar("select ygbh from test3").toString(), "517"));
    }

    void freshDatabaseHasAdminWithEveryRight()
    {
        TestFixture fx;
        QCOMPARE(fx.count("userk"), 1);
        QCOMPARE(fx.scalar("select userid from userk where dm='admin'").toString(), QStringLiteral("001"));
        QVERIFY(VerifyPassword(fx.scalar("select pd from userk where dm='admin'").toString(), "8888"));
        // Admin has one right for each main function and one for each sub-function. Equal totals
        // do not show which rights they are, so two are also looked up by name.
        QCOMPARE(fx.count("yhqxb", "loginuser='admin'"), fx.count("fcd") + fx.count("scd"));
        QVERIFY(fx.count("yhqxb", "loginuser='admin' and funcename='s_czygl'") == 1);
        QVERIFY(fx.count("yhqxb", "loginuser='admin' and funcename='s_sqgl'") == 1);
        // Every sub-function belongs to a main function.
        QCOMPARE(fx.count("scd", "ownerename not in (select ownerename from fcd)"), 0);
    }

    void applyRights_data()
    {
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QStringList>("enabled");
        QTest::newRow("no rows: nothing changes") << QStringList() << QStringList {"N9"};
        QTest::newRow("one command") << QStringList {"a2"} << QStringList {"a2", "N9"};
        // A right to a top menu does not pass down to its commands; each command needs a right of
        // its own.
        QTest::newRow("top menu alone enables no command") << QStringList {"m_a"} << QStringList {"N9"};
        QTest::newRow("commands of two menus") << QStringList {"m_b", "b1", "a1"} << QStringList {"a1", "b1", "N9"};
        QTest::newRow("unknown name") << QStringList {"zz"} << QStringList {"N9"};
        QTest::newRow("help is not governed") << QStringList {"a1"} << QStringList {"a1", "N9"};
    }
    void applyRights()
    {
        QFETCH(QStringList, rights);
        QFETCH(QStringList, enabled);
        TestFixture fx;
        std::unique_ptr<QMenuBar> bar(smallMenu());
        // With a1 on beforehand, the rows also show that rights switch items off: the right a2
        // alone must leave a2 and N9.
        bar->actions().at(0)->menu()->actions().at(0)->setEnabled(true); // a1 left on from before
        // An empty list leaves the menu as it was, so a1 stays on. It goes to the front because it
        // is the first item in menu order.
        if (rights.isEmpty())
            enabled.prepend("a1");
        ApplyRightsToMenu(bar.get(), rights);
        QCOMPARE(enabledItems(bar.get()), enabled);
        // Top menus stay enabled even when no right names them or any of their commands, as with
        // the unknown name zz.
        for (QAction* top : bar->actions())
            QVERIFY(top->isEnabled());
    }

    void applyRightsReadsTheOperatorsRows()
    {
        TestFixture fx;
        // The row for li is there to be ignored: if a1 came on, the rights of another operator
        // would have been applied.
        fx.exec("insert into yhqxb(loginuser,funcename,funccname) values('zhang','b1','x'),('li','a1','y')");
        std::unique_ptr<QMenuBar> bar(smallMenu());
        CurLoginCode = "zhang";
        // Declared after the bar, so the box is destroyed first and never outlives the menu it was
        // given.
        LoginDialog box(bar.get());
        box.ApplyRights();
        QCOMPARE(enabledItems(bar.get()), (QStringList {"b1", "N9"}));
        // The operator's code is matched without regard to case here as well, in line with login.
        QCOMPARE(RightsOf("ZHANG"), QStringList {"b1"});
    }

    void passwordHashes()
    {
        // Needed even without any table, because hashing uses the key in the fixture's settings.
        TestFixture fx;
        const QString h = HashPassword("123456");
        QVERIFY(IsPasswordHash(h));
        QVERIFY(!h.contains("123456"));
        QVERIFY(VerifyPassword(h, "123456"));
        QVERIFY(!VerifyPassword(h, "1234567"));
        QVERIFY(!VerifyPassword(h, "0123456"));
        QVERIFY(!VerifyPassword(h, ""));
        // The same password gives a different hash each time, so two hashes must not be compared
        // with each other; VerifyPassword is the way to test a password.
        QVERIFY(HashPassword("123456") != h); // salted
        const QString empty = HashPassword("");
        QVERIFY(VerifyPassword(empty, ""));
        QVERIFY(!VerifyPassword(empty, "0"));
        QVERIFY(!VerifyPassword("123456", "123456")); // a clear text is no hash
        // A missing hash matches nothing, not even an empty password, whereas the hash of an empty
        // password does match it.
        QVERIFY(!VerifyPassword(QString(), ""));
        // Changing this setting makes every stored hash useless: h was made under the old key and
        // no longer accepts its own password.
        fx.settings().passwordKey = "other"; // the key is part of every hash
        QVERIFY(!VerifyPassword(h, "123456"));
    }
};

KARVEX_TEST(TestLogin)
#include "test_login.moc"
