// The password entry dialogs: their checks and what they hand back.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/globals.h"
#include "platform/widgets/password_dialogs.h"
#include "support/fixture.h"

class TestPasswordDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oldAndNewChecks_data()
    {
        QTest::addColumn<QString>("oldPw");
        QTest::addColumn<QString>("newPw");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        QTest::newRow("all given") << "1"
                                   << "22"
                                   << "22"
                                   << "";
        QTest::newRow("no old") << ""
                                << "22"
                                << "22"
                                << "请重输新密码！";
        QTest::newRow("no new") << "1"
                                << ""
                                << "22"
                                << "请输入新确认密码！";
        QTest::newRow("no confirmation") << "1"
                                         << "22"
                                         << ""
                                         << "请重输确认密码！";
        QTest::newRow("differ") << "1"
                                << "22"
                                << "23"
                                << "新密码与确认密码不相符,请重输！";
    }
    void oldAndNewChecks()
    {
        QFETCH(QString, oldPw);
        QFETCH(QString, newPw);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        TestFixture fx;
        EnteredPassword = "before";
        ConfirmedPassword = "before";
        ChangePasswordDialog d;
        QTest::keyClicks(d.m_oldEdit, oldPw);
        QTest::keyClicks(d.m_newEdit, newPw);
        QTest::keyClicks(d.m_confirmEdit, confirm);
        QTest::keyClick(d.m_confirmEdit, Qt::Key_Return); // Enter in the last box runs the checks like 确定
        QCOMPARE(fx.prompts.last(), message);
        const bool ok = message.isEmpty();
        QCOMPARE(d.result(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(EnteredPassword, ok ? oldPw : QStringLiteral("before"));
        QCOMPARE(ConfirmedPassword, ok ? confirm : QStringLiteral("before"));
    }

    void fieldsTakeSevenDigits()
    {
        TestFixture fx;
        ChangePasswordDialog d;
        for (QLineEdit* e : {d.m_oldEdit, d.m_newEdit, d.m_confirmEdit}) {
            QTest::keyClicks(e, "1a2345678");
            QCOMPARE(e->text(), QStringLiteral("1234567"));
            QCOMPARE(e->echoMode(), QLineEdit::Password);
        }
    }

    void exitLeavesTheGlobals()
    {
        TestFixture fx;
        EnteredPassword = "e";
        ConfirmedPassword = "c";
        ChangePasswordDialog d;
        d.m_oldEdit->setText("1");
        d.m_newEdit->setText("2");
        d.m_confirmEdit->setText("2");
        d.quit();
        QCOMPARE(EnteredPassword, QStringLiteral("e"));
        QCOMPARE(ConfirmedPassword, QStringLiteral("c"));
        NewPasswordDialog n;
        n.m_newEdit->setText("5");
        n.m_confirmEdit->setText("5");
        QTest::keyClick(&n, Qt::Key_Escape);
        QCOMPARE(EnteredPassword, QStringLiteral("e"));
    }

    void newPasswordTwice()
    {
        TestFixture fx;
        NewPasswordDialog d;
        QTest::keyClicks(d.m_newEdit, "1a2");
        QTest::keyClicks(d.m_confirmEdit, "1a2"); // a letter reaches only the confirmation: they never match
        d.m_okButton->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("新密码与确认密码不相符,请重输！"));
        d.m_confirmEdit->setText("12");
        d.m_okButton->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(EnteredPassword, QStringLiteral("12"));
        QCOMPARE(ConfirmedPassword, QStringLiteral("12"));
    }
};

KARVEX_TEST(TestPasswordDialogs)
#include "test_password_dialogs.moc"
