// A card's way through the screens as an operator walks it: lost, reissued, password changed and reset, refunded.
#include <QMdiArea>
#include <QTest>

#include "card_loss_fixture.h"
#include "checkout/card_payment.h"
#include "checkout/checkout_commit.h"
#include "members/card_loss_screen.h"
#include "members/card_password_screen.h"
#include "members/card_refund_screen.h"
#include "members/card_reissue_screen.h"
#include "platform/widgets/password_dialogs.h"

using namespace cardtest;

namespace {

// Returns the checkout's reason for refusing the card, or an empty string when the card may pay.
// The account it fills in is dropped, as the tests need only the answer.
QString payRefusal(const QString& card, const QString& password)
{
    MemberCard account;
    return CheckCardForCheckout(MethodStoredCard, card, password, &account);
}

} // namespace

// A single test in which each screen works on what the one before it left, so a step cannot be
// moved or removed alone. The card is K100 up to the reissue and K200 after it.
class TestCardLossRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lostReissuedChangedResetRefunded()
    {
        TestFixture fx;
        fx.loginAs("admin", "管理员");
        AddTypes(fx);
        // Balance and cash differ on purpose of the later checks: the reissue must carry over 300
        // of cash, while the refund depends on the balance of 350.5.
        AddCard(fx, {.no = "K100", .holder = "周九", .balance = 350.5, .cash = 300, .points = 42});
        // A bill paid with the card, with its points record.
        fx.exec("insert into xhpzhhz(xhpzh,khkh,khmc) values('XH1','K100','周九')");
        // This row and the one above are history under the old number, looked for again after the
        // reissue.
        fx.exec("insert into xfjfhzb(reallsh,khkh,bcjf) values('XH1','K100',5)");
        QCOMPARE(payRefusal("K100", "123456"), QString());

        auto* loss = Open<CardLossScreen>("s_fygs", "TFormgsk");
        Control<QLineEdit>(loss, "Edit3")->setText("K100");
        Control<QLineEdit>(loss, "Edit1")->setText("123456");
        Control<QPushButton>(loss, "spSkinButton2")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("你已成功的挂失了此卡！"));
        // The password is still right, so this refusal is due to the loss flag and not to the
        // login data.
        QCOMPARE(payRefusal("K100", "123456"), QStringLiteral("此卡已挂失，不能消费！"));

        auto* reissue = Open<CardReissueWindow>("s_fygsbb", "TFormgsbb");
        QCOMPARE(TaskArea()->subWindowList().size(), 1); // the command closed the other task windows
        Control<QLineEdit>(reissue, "Edit4")->setText("K100");
        Control<QLineEdit>(reissue, "Edit1")->setText("123456");
        Control<QLineEdit>(reissue, "Edit3")->setText("K200");
        // Registered before the keys are sent, because the dialog for the new password opens while
        // a key press is still being handled. The handler fills both fields alike, confirms, and
        // passes on the result the dialog itself arrived at.
        fx.prompts.onDialog([](QDialog* d) {
            auto* dialog = qobject_cast<NewPasswordDialog*>(d);
            Control<QLineEdit>(dialog, "Edit2")->setText("2468");
            Control<QLineEdit>(dialog, "Edit3")->setText("2468");
            dialog->confirm();
            return dialog->result();
        });
        // Enter in the new number leads to "确定", and Enter there confirms.
        QTest::keyClick(Control<QLineEdit>(reissue, "Edit3"), Qt::Key_Return);
        // The next key is sent straight to the button and would work without focus, so this check
        // is what proves that Enter moved on.
        QCOMPARE(reissue->focusWidget(), Control<QPushButton>(reissue, "spSkinButton1"));
        QTest::keyClick(Control<QPushButton>(reissue, "spSkinButton1"), Qt::Key_Return);
        QCOMPARE(fx.prompts.last(), QStringLiteral("挂失补办卡完毕!"));
        QCOMPARE(payRefusal("K200", "2468"), QString());
        // The message has changed from lost to not existing: the old number is gone as a card, not
        // just blocked.
        QCOMPARE(payRefusal("K100", "123456"), QStringLiteral("卡号不存在,不能消费！"));
        QCOMPARE(fx.scalar("select kdhzjf from fkb where khkh='K200'").toDouble(), 42.0);
        // cvalue is kept in ten-thousandths of a yuan, so 300 yuan reads as 3000000.
        QCOMPARE(fx.scalar("select cvalue from fkb where khkh='K200'").toLongLong(), qlonglong(300 * 10000));
        // The bill and, below, its points record stay under K100; the reissue does not rewrite
        // them to the new number.
        QCOMPARE(fx.count("xhpzhhz", "khkh='K100'"), 1);
        QCOMPARE(fx.count("xfjfhzb", "khkh='K100'"), 1);
        QCOMPARE(fx.count("czpzb", "khkh='K100'"), 2);
        {
            // The block ends the transaction object before the next screen is opened. Charging 50
            // takes the balance from 350.5 to 300.5, which the refund has to match.
            Transaction t;
            Money before;
            QVERIFY(ChargeCard("K200", Money::fromYuan(50), &before));
            t.commit();
        }

        auto* password = Open<CardPasswordWindow>("s_mmxg", "Tdgdwfm");
        Control<QLineEdit>(password, "Edit4")->setText("K200");
        Control<QLineEdit>(password, "Edit1")->setText("2468");
        Control<QLineEdit>(password, "Edit2")->setText("1357");
        Control<QLineEdit>(password, "Edit3")->setText("1357");
        Control<QPushButton>(password, "spSkinButton1")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("你的个人密码已经成功修改!"));
        QCOMPARE(payRefusal("K200", "1357"), QString());

        password = Open<CardPasswordWindow>("s_mmxg", "Tdgdwfm");
        Control<QLineEdit>(password, "Edit4")->setText("K200");
        // Only the card number was entered: the reset asks for no old password, unlike the change
        // above, which needed 2468.
        Control<QPushButton>(password, "spSkinButton3")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("重置成功，现在密码为：517294"));
        QCOMPARE(payRefusal("K200", "517294"), QString());

        auto* refund = Open<CardRefundWindow>("s_tkgl", "Tdgdwfmtk");
        Control<QLineEdit>(refund, "Edit2")->setText("K200");
        Control<QLineEdit>(refund, "Edit1")->setText("517294");
        Control<QPushButton>(refund, "spSkinButton2")->click();
        // 350.5 moved to the new card less the 50 charged gives 300.5, so the payment made between
        // the screens is counted.
        QCOMPARE(fx.prompts.last(), QStringLiteral("退卡完成!应退金额为：300.5"));
        // Counted without a filter, as this test has one card: neither K100 from the reissue nor
        // K200 from the refund may remain.
        QCOMPARE(fx.count("fkb"), 0);
        QCOMPARE(fx.scalar("select khkh||' '||khmc from tkb").toString(), QStringLiteral("K200 周九"));
        // 300.5 times 10000 is exactly 3005000 in a double, so the cast to an integer loses
        // nothing.
        QCOMPARE(fx.scalar("select tkje from tkb").toLongLong(), qlonglong(300.5 * 10000));
        QCOMPARE(payRefusal("K200", "517294"), QStringLiteral("卡号不存在,不能消费！"));
    }
};

KARVEX_TEST(TestCardLossRoad)
#include "test_card_loss_road.moc"
