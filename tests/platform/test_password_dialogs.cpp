// The password entry dialogs: their checks and what they hand back.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/widgets/password_dialogs.h"
#include "support/fixture.h"

// Drives the two password dialogs through their child widgets, found by object name, and reads
// back the result, the passwords and the last prompt. Passwords are handed out only after the
// dialog has accepted them; a refused check or leaving the dialog gives empty strings. The dialogs
// are neither shown nor run modally, so keys and clicks go straight to the widgets.
class TestPasswordDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oldAndNewChecks_data()
    {
        QTest::addColumn<QString>("oldPw");
        QTest::addColumn<QString>("newPw");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        // An empty message marks the accepted case; the test derives the expected result and
        // passwords from it.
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
        // Both boxes are filled here, so only the comparison of the two can refuse them.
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
        ChangePasswordDialog d;
        QTest::keyClicks(Control<QLineEdit>(&d, "Edit1"), oldPw);
        QTest::keyClicks(Control<QLineEdit>(&d, "Edit2"), newPw);
        QTest::keyClicks(Control<QLineEdit>(&d, "Edit3"), confirm);
        QTest::keyClick(
            Control<QLineEdit>(&d, "Edit3"), Qt::Key_Return); // Enter in the last box runs the checks like 确定
        QCOMPARE(fx.prompts.last(), message);
        const bool ok = message.isEmpty();
        // A dialog's result starts as Rejected, so for the refused rows this shows that it was not
        // accepted, not that it was closed.
        QCOMPARE(d.result(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(d.oldPassword(), ok ? oldPw : QString());
        QCOMPARE(d.password(), ok ? confirm : QString());
    }

    void fieldsTakeSevenDigits()
    {
        TestFixture fx;
        ChangePasswordDialog d;
        for (QLineEdit* e :
            {Control<QLineEdit>(&d, "Edit1"), Control<QLineEdit>(&d, "Edit2"), Control<QLineEdit>(&d, "Edit3")}) {
            // The letter is dropped and the eighth digit no longer fits, which leaves 1234567.
            QTest::keyClicks(e, "1a2345678");
            QCOMPARE(e->text(), QStringLiteral("1234567"));
            QCOMPARE(e->echoMode(), QLineEdit::Password);
        }
    }

    void exitGivesNoPassword()
    {
        TestFixture fx;
        ChangePasswordDialog d;
        // The three boxes hold values that would pass the checks, so the empty passwords
        // afterwards come from leaving and not from a refusal.
        Control<QLineEdit>(&d, "Edit1")->setText("1");
        Control<QLineEdit>(&d, "Edit2")->setText("2");
        Control<QLineEdit>(&d, "Edit3")->setText("2");
        d.quit();
        QCOMPARE(d.oldPassword(), QString());
        QCOMPARE(d.password(), QString());
        NewPasswordDialog n;
        Control<QLineEdit>(&n, "Edit2")->setText("5");
        Control<QLineEdit>(&n, "Edit3")->setText("5");
        // The key goes to the dialog itself, where Escape means reject.
        QTest::keyClick(&n, Qt::Key_Escape);
        QCOMPARE(n.password(), QString());
    }

    void newPasswordTwice()
    {
        TestFixture fx;
        NewPasswordDialog d;
        // Edit2 drops the letter and holds 12, while Edit3 keeps 1a2, so the first click is
        // refused.
        QTest::keyClicks(Control<QLineEdit>(&d, "Edit2"), "1a2");
        QTest::keyClicks(
            Control<QLineEdit>(&d, "Edit3"), "1a2"); // a letter reaches only the confirmation: they never match
        Control<QPushButton>(&d, "BitBtn1")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("新密码与确认密码不相符,请重输！"));
        // Only the confirmation is corrected. The dialog has to remain usable after a refusal,
        // with Edit2 still holding its 12.
        Control<QLineEdit>(&d, "Edit3")->setText("12");
        Control<QPushButton>(&d, "BitBtn1")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // Nothing here asks for an old password, so it stays empty even after acceptance.
        QCOMPARE(d.oldPassword(), QString());
        QCOMPARE(d.password(), QStringLiteral("12"));
    }
};

KARVEX_TEST(TestPasswordDialogs)
#include "test_password_dialogs.moc"
