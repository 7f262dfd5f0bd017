// Card password change and the administrator's reset.
#include <QTest>

#include "card_loss_fixture.h"
#include "members/card_password.h"
#include "members/card_password_screen.h"
#include "support/password_checks.h"

using namespace cardtest;

namespace {

// The two cards give the password tests one card of the default kind and one of type 普通卡 with a
// password of its own. Nothing else is put into fkb, so change() can expect exactly 2 rows after a
// successful change.
void seed(TestFixture& fx)
{
    AddTypes(fx);
    // Only the number is set, so the rest comes from AddCard's defaults. The tests count on two of
    // them: the password 123456 and the holder 张三, who is named in the reset question.
    AddCard(fx, {.no = "A001"});
    AddCard(fx, {.no = "B001", .type = "普通卡", .password = "517"});
}

// Hands the stored hash to VerifyPassword instead of comparing texts, because the same password
// hashed again gets a new salt and so a different text.
bool opens(TestFixture& fx, const QString& card, const QString& password)
{
    return VerifyPassword(fx.scalar("select mm from fkb where khkh=:khkh", {{"khkh", card}}).toString(), password);
}

} // namespace

class TestCardPassword : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The message column also decides what change() checks: the success text means the password
    // must have changed, and every other text means nothing may have moved.
    void change_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        QTest::newRow("changed") << "A001"
                                 << "123456"
                                 << "2468"
                                 << "2468"
                                 << "你的个人密码已经成功修改!";
        // Blanks around the card number and before the old password are dropped. The new password
        // has seven digits, the longest the digits message allows, so this row also covers the
        // upper limit.
        QTest::newRow("blanks trimmed") << " A001 "
                                        << " 123456"
                                        << "1234567"
                                        << "1234567"
                                        << "你的个人密码已经成功修改!";
        QTest::newRow("default password of a card without one") << "B001"
                                                                << "517"
                                                                << "2468"
                                                                << "2468"
                                                                << "你的个人密码已经成功修改!";
        QTest::newRow("wrong old password") << "A001"
                                            << "12345"
                                            << "2468"
                                            << "2468"
                                            << "原始密码不对！";
        // An unknown number, like the empty one in the next row, gets the same answer as a wrong
        // old password; no separate message tells that the card is missing.
        QTest::newRow("unknown card") << "X999"
                                      << "123456"
                                      << "2468"
                                      << "2468"
                                      << "原始密码不对！";
        QTest::newRow("no card") << ""
                                 << "123456"
                                 << "2468"
                                 << "2468"
                                 << "原始密码不对！";
        QTest::newRow("no old password") << "A001"
                                         << ""
                                         << "2468"
                                         << "2468"
                                         << "原始密码框不能为空!";
        QTest::newRow("no new password") << "A001"
                                         << "123456"
                                         << ""
                                         << "2468"
                                         << "修改密码框不能为空!";
        QTest::newRow("no confirmation") << "A001"
                                         << "123456"
                                         << "2468"
                                         << ""
                                         << "确认密码框不能为空!";
        // Both texts are valid digits and differ only in the last one, so nothing but the
        // comparison of the two can refuse them.
        QTest::newRow("confirmation differs") << "A001"
                                              << "123456"
                                              << "2468"
                                              << "2469"
                                              << "确认口令与修改口令不相同!";
        QTest::newRow("not digits") << "A001"
                                    << "123456"
                                    << "12a"
                                    << "12a"
                                    << "密码为数字,且最长不超过7位！";
        // Two blanks are not an empty field: they pass the empty check and fail the digits check,
        // so the text of the new password is not trimmed before it is tested for emptiness.
        QTest::newRow("blanks only") << "A001"
                                     << "123456"
                                     << "  "
                                     << "  "
                                     << "密码为数字,且最长不超过7位！";
    }
    void change()
    {
        QFETCH(QString, card);
        QFETCH(QString, old);
        QFETCH(QString, fresh);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        TestFixture fx;
        seed(fx);
        // Taken after seeding and before the window opens, so the comparison for a refusal covers
        // all that the window does.
        const QString before = Snapshot();
        // A QPointer turns null when the window is destroyed, which is how the test can see
        // whether it closed. A plain pointer would dangle after a successful change.
        QPointer<CardPasswordWindow> s = Open<CardPasswordWindow>("s_mmxg", "Tdgdwfm");
        QCOMPARE(s->windowTitle(), QStringLiteral("口令修改"));
        // The fields are not numbered in the order they are used: Edit4 is the card, Edit1 the old
        // password, Edit2 the new one and Edit3 its confirmation.
        Control<QLineEdit>(s, "Edit4")->setText(card);
        Control<QLineEdit>(s, "Edit1")->setText(old);
        Control<QLineEdit>(s, "Edit2")->setText(fresh);
        Control<QLineEdit>(s, "Edit3")->setText(confirmation);
        Control<QPushButton>(s, "spSkinButton1")->click();
        QCOMPARE(fx.prompts.last(), message);
        // No event loop runs between the click and the checks, so a deferred deletion would still
        // be pending. Sending it now makes both the open and the closed window show in s.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (message != QStringLiteral("你的个人密码已经成功修改!")) {
            QCOMPARE(Snapshot(), before);
            QVERIFY(s);
            return;
        }
        QVERIFY(!s); // the window closes after a change
        // The number is trimmed because one row types " A001 ", which as it stands would match no
        // khkh.
        QVERIFY(opens(fx, card.trimmed(), fresh));
        // Still two rows: the change updates the card and adds none.
        QCOMPARE(fx.count("fkb"), 2);
    }

    // The old password is checked once, with no transaction open; a hash changed after the check (same
    // password, new salt) refuses the change with every table as it was.
    void oldPasswordCheckedBeforeTheTransaction_data()
    {
        QTest::addColumn<bool>("hashChanges");
        QTest::newRow("hash kept") << false;
        QTest::newRow("hash changed after the check") << true;
    }
    void oldPasswordCheckedBeforeTheTransaction()
    {
        QFETCH(bool, hashChanges);
        TestFixture fx;
        seed(fx);
        QString before;
        // The hook runs during the password check, so it can alter the card between the check and
        // the write.
        PasswordChecks checks([&] {
            // The new hash is of the same password 123456, so a refusal can only come from
            // noticing that the stored text is no longer the one that was checked.
            if (hashChanges)
                fx.exec("update fkb set mm=:mm where khkh='A001'", {{"mm", HashPassword("123456")}});
            // Taken after the hash was replaced; an earlier snapshot would differ by the test's
            // own update and the comparison below would fail.
            before = Snapshot();
        });
        const QString refused = ChangeCardPassword("A001", "123456", "7654321");
        QCOMPARE(checks.count(), 1);
        QVERIFY(!checks.ranInTransaction());
        if (hashChanges) {
            QCOMPARE(refused, QStringLiteral("原始密码不对！"));
            QCOMPARE(Snapshot(), before);
        } else {
            QVERIFY2(refused.isEmpty(), qPrintable(refused));
            QVERIFY(opens(fx, "A001", "7654321"));
        }
    }

    void enterInTheFields()
    {
        TestFixture fx;
        seed(fx);
        // The handlers are called directly, one for each password field. With all fields empty
        // each gives its own prompt, worded differently from the ones the button gives.
        auto* s = Open<CardPasswordWindow>("s_mmxg", "Tdgdwfm");
        s->oldPasswordEntered();
        s->newPasswordEntered();
        s->confirmationEntered();
        // With 11 against 12 the handler reports the mismatch although the card and the old
        // password are still empty, so the two new texts are compared before those are looked at.
        Control<QLineEdit>(s, "Edit2")->setText("11");
        Control<QLineEdit>(s, "Edit3")->setText("12");
        s->confirmationEntered();
        // The whole list is compared, so each of the four calls must have given exactly one
        // prompt.
        QCOMPARE(fx.prompts.texts(),
            QStringList({"原始密码不能为空!", "修改密码不能为空!", "确认密码不能为空!", "确认口令与修改口令不相同!"}));
        Control<QLineEdit>(s, "Edit4")->setText("A001");
        Control<QLineEdit>(s, "Edit1")->setText("123456");
        // Once the confirmation matches, the handler carries out the change itself; the button is
        // not clicked in this test.
        Control<QLineEdit>(s, "Edit3")->setText("11");
        s->confirmationEntered();
        QCOMPARE(fx.prompts.last(), QStringLiteral("你的个人密码已经成功修改!"));
        QVERIFY(opens(fx, "A001", "11"));
    }

    // The number of messages tells reset() the outcome: two are the question and the result, one
    // is a refusal.
    void reset_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QStringList>("messages");
        const QStringList done {"您确定要重填卡号:A001姓名:张三", "重置成功，现在密码为：517294"};
        QTest::newRow("admin") << "admin"
                               << "A001" << done;
        // The login is matched without regard to case, and the blank before the number is dropped.
        QTest::newRow("ADMIN in capitals") << "ADMIN"
                                           << " A001" << done;
        QTest::newRow("another operator") << "001"
                                          << "A001" << QStringList {NotAdminText()};
        QTest::newRow("no card") << "admin"
                                 << "" << QStringList {"卡号不能为空!"};
        QTest::newRow("unknown card, no question") << "Admin"
                                                   << "X999" << QStringList {UnknownMemberText()};
    }
    void reset()
    {
        QFETCH(QString, login);
        QFETCH(QString, card);
        QFETCH(QStringList, messages);
        TestFixture fx;
        seed(fx);
        // The second argument is 管理员 in every row, also for login 001, so the refusal there
        // depends on the login and not on that text.
        fx.loginAs(login, "管理员");
        const QString before = Snapshot();
        QPointer<CardPasswordWindow> s = Open<CardPasswordWindow>("s_mmxg", "Tdgdwfm");
        Control<QLineEdit>(s, "Edit4")->setText(card);
        Control<QPushButton>(s, "spSkinButton3")->click();
        // Comparing all texts also proves that the refused rows never asked the question.
        QCOMPARE(fx.prompts.texts(), messages);
        // Without this the next check would pass even if the window had scheduled its own
        // deletion.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(s); // stays open
        if (messages.size() == 1)
            QCOMPARE(Snapshot(), before);
        else
            QVERIFY(opens(fx, "A001", "517294"));
    }

    void resetTakesTheSettingAndCanBeDeclined()
    {
        TestFixture fx;
        seed(fx);
        fx.loginAs("admin", "管理员");
        // Replaces the password that the reset gives, so the result must follow the setting and
        // not a fixed text.
        fx.settings().cardResetPassword = "880011";
        const QString before = Snapshot();
        auto* s = Open<CardPasswordWindow>("s_mmxg", "Tdgdwfm");
        Control<QLineEdit>(s, "Edit4")->setText("B001");
        // The no covers one question only: the second click, with no answer prepared, goes through
        // as confirmed.
        fx.prompts.answer(false);
        Control<QPushButton>(s, "spSkinButton3")->click();
        QCOMPARE(Snapshot(), before);
        Control<QPushButton>(s, "spSkinButton3")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("重置成功，现在密码为：880011"));
        QVERIFY(opens(fx, "B001", "880011"));
        // Not by direct call either, for anyone but the administrator.
        fx.loginAs("001", "收银员");
        QCOMPARE(ResetCardPassword("A001"), NotAdminText());
        QVERIFY(opens(fx, "A001", "123456"));
    }
};

KARVEX_TEST(TestCardPassword)
#include "test_card_password.moc"
