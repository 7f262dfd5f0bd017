// Card reissue under a new number: what moves with the card, what stays, refusals and a failure half-way.
#include <QTest>

#include "card_loss_fixture.h"
#include "members/card_reissue.h"
#include "members/card_reissue_screen.h"
#include "platform/widgets/password_dialogs.h"

using namespace cardtest;

namespace {

// Seeds one card in normal state (A001) and two marked lost. L001 needs its password at reissue,
// while L002, of type 普通卡, goes through with the password left blank. The refusal rows, the move
// and the failure case all rely on these three numbers being taken and on N001 and N002 being
// free.
void seed(TestFixture& fx)
{
    AddTypes(fx);
    AddCard(fx, {.no = "A001"});
    AddCard(fx, {.no = "L001", .holder = "钱七", .idNumber = "110101", .lossFlag = "Y"});
    AddCard(fx, {.no = "L002", .holder = "孙八", .type = "普通卡", .lossFlag = "Y"});
}

// Edit4 takes the old number, Edit1 the current password and Edit3 the new number. Nothing is
// submitted here, so a test can still queue dialog answers before it clicks spSkinButton1.
CardReissueWindow* openFilled(const QString& card, const QString& password, const QString& newCard)
{
    auto* s = Open<CardReissueWindow>("s_fygsbb", "TFormgsbb");
    Control<QLineEdit>(s, "Edit4")->setText(card);
    Control<QLineEdit>(s, "Edit1")->setText(password);
    Control<QLineEdit>(s, "Edit3")->setText(newCard);
    return s;
}

// The new-password dialog answered with a password typed twice.
std::function<int(QDialog*)> typeNewPassword(const QString& password, std::function<void()> meanwhile = {})
{
    // Captures by value, because the handler runs later, inside the click, when the arguments of
    // typeNewPassword are gone. References held inside meanwhile must still outlive that click.
    return [password, meanwhile](QDialog* d) {
        auto* dialog = qobject_cast<NewPasswordDialog*>(d);
        // A dialog of another type is rejected, so an unexpected prompt ends in a failed
        // expectation instead of a null dereference.
        if (!dialog)
            return int(QDialog::Rejected);
        Control<QLineEdit>(dialog, "Edit2")->setText(password);
        Control<QLineEdit>(dialog, "Edit3")->setText(password);
        dialog->confirm();
        // Runs after the password is accepted but before the result goes back to the screen, so a
        // change made here lands between the screen's first look at the card and the actual move.
        if (meanwhile)
            meanwhile();
        return dialog->result();
    };
}

} // namespace

// Drives the reissue window through its controls, with ReissueCard called directly in one case,
// and checks the outcome in the tables. Tests that expect a refusal, a cancel or an error take a
// Snapshot before acting and require the same one afterwards, so a partial write shows up even
// when the message is right. Each test builds and seeds its own TestFixture, so none depends on
// another's data.
class TestCardReissue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusals_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("newCard");
        QTest::addColumn<QString>("message");
        QTest::newRow("no card") << ""
                                 << "123456"
                                 << "N001"
                                 << "请输入原卡号！";
        // The password field is filled here, with nineteen 7s, yet the reply is the request to
        // enter a password.
        QTest::newRow("no-password text") << "L001" << QString(19, '7') << "N001"
                                          << "请输入密码！";
        // A wrong password and an unknown card number give the same message, so the reply does not
        // tell which of the two was wrong.
        QTest::newRow("wrong password") << "L001"
                                        << "000000"
                                        << "N001"
                                        << "不存在此卡号！";
        QTest::newRow("unknown card") << "X999"
                                      << "123456"
                                      << "N001"
                                      << "不存在此卡号！";
        QTest::newRow("not lost") << "A001"
                                  << "123456"
                                  << "N001"
                                  << "此卡没有挂失！";
        // Two blanks count as no number, so the new number is trimmed before the emptiness check.
        QTest::newRow("no new number") << "L001"
                                       << "123456"
                                       << "  "
                                       << "请输入新的卡号！";
        QTest::newRow("new number taken") << "L001"
                                          << "123456"
                                          << "A001"
                                          << "卡号不能重复!";
        // "a001 " collides with A001: the duplicate check ignores both case and surrounding
        // blanks. Without that, two cards could differ by case alone.
        QTest::newRow("taken, other case") << "L001"
                                           << "123456"
                                           << "a001 "
                                           << "卡号不能重复!";
        // The old card's own number counts as taken too, so a reissue cannot keep the number.
        QTest::newRow("its own number") << "L001"
                                        << "123456"
                                        << "L001"
                                        << "卡号不能重复!";
    }
    void refusals()
    {
        QFETCH(QString, card);
        QFETCH(QString, password);
        QFETCH(QString, newCard);
        QFETCH(QString, message);
        TestFixture fx;
        seed(fx);
        const QString before = Snapshot();
        auto* s = openFilled(card, password, newCard);
        QCOMPARE(s->windowTitle(), QStringLiteral("挂失补办"));
        Control<QPushButton>(s, "spSkinButton1")->click();
        // Compares the last prompt, so a refusal followed by a further message would fail as well.
        QCOMPARE(fx.prompts.last(), message);
        QCOMPARE(Snapshot(), before);
    }

    // Calls ReissueCard without the window, which shows that the function enforces these rules
    // itself and does not lean on the screen. The limit is 20 characters and 21 are passed; a card
    // that is not lost is refused here too.
    void newNumberLongerThanTheColumn()
    {
        TestFixture fx;
        seed(fx);
        const QString before = Snapshot();
        QCOMPARE(ReissueCard({"L001", QString(21, 'N'), "1"}), QStringLiteral("新卡号不能超过20个字符！"));
        QCOMPARE(ReissueCard({"A001", "N001", "1"}), QStringLiteral("此卡没有挂失！"));
        QCOMPARE(Snapshot(), before);
    }

    void cardMovesToTheNewNumber()
    {
        TestFixture fx;
        seed(fx);
        fx.loginAs("001", "收银员");
        // Both numbers are typed with blanks around them, while the queries below look for exactly
        // L001 and N001, so the trimmed values must be the ones used and stored.
        auto* s = openFilled(" L001 ", "123456", " N001 ");
        // A payment lands while the password dialog is open: the balance it leaves is the one that moves.
        fx.prompts.onDialog(
            typeNewPassword("2468", [&fx] { fx.exec("update fkb set ye=ye-10000 where khkh='L001'"); }));
        Control<QPushButton>(s, "spSkinButton1")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("挂失补办卡完毕!"));
        QVERIFY(Control<QLineEdit>(s, "Edit4")->text().isEmpty() && Control<QLineEdit>(s, "Edit3")->text().isEmpty());

        QCOMPARE(fx.count("fkb", "khkh='L001'"), 0);
        // Amounts are stored times 10000. The card starts at 350.50, the payment takes 10000 units
        // (1.00), and 349.50 is left, stored as 3495000. A balance remembered from before the
        // dialog would give 3505000.
        QCOMPARE(fx.scalar("select ye from fkb where khkh='N001'").toLongLong(), qlonglong(349.5 * 10000));
        QCOMPARE(fx.scalar("select cvalue from fkb where khkh='N001'").toLongLong(), qlonglong(300 * 10000));
        QCOMPARE(fx.scalar("select kdhzjf from fkb where khkh='N001'").toDouble(), 12.0);
        QCOMPARE(fx.scalar("select khmc||sfzh||tell||addr from fkb where khkh='N001'").toString(),
            QStringLiteral("钱七11010113800000000地址"));
        // The new password is checked through VerifyPassword rather than by comparing the column
        // with the typed text.
        QVERIFY(VerifyPassword(fx.scalar("select mm from fkb where khkh='N001'").toString(), "2468"));
        // Both numbers are searched, and the result must be a single N001. A row left behind would
        // add L001, and a copied row would give N001 twice.
        for (const char* t : {"xs_jfb", "xs_jfbbak", "xf_jfmxb"})
            QCOMPARE(
                fx.scalar(QString("select group_concat(khkh) from %1 where khkh in ('L001','N001')").arg(t)).toString(),
                QStringLiteral("N001"));
        // Vouchers, the issue voucher and the commission row stay under the old number.
        QCOMPARE(fx.count("czpzb", "khkh='L001'"), 2);
        QCOMPARE(fx.count("bkpzh", "khkh='L001'"), 1);
        QCOMPARE(fx.count("ygtcb", "xmmcbz='L001'"), 1);
        // The loss record moves as well and its gsflag becomes N. In gsb the sfzh column yields
        // 钱七, whereas in fkb and gzkgs sfzh holds 110101.
        QCOMPARE(fx.count("gsb", "khkh='L001'"), 0);
        QCOMPARE(fx.scalar("select sfzh||gsflag from gsb where khkh='N001'").toString(), QStringLiteral("钱七N"));

        // The reissue leaves a history row in gzkgs that links the old number to the new one. jsr
        // is the name given to loginAs above, and ye is the balance after the payment, the same
        // amount that moved.
        Query h(QStringLiteral("select * from gzkgs"));
        QVERIFY(h.exec().first());
        QCOMPARE(h.str("ybh") + '>' + h.str("xbh") + ' ' + h.str("khmc") + ' ' + h.str("bz") + ' ' + h.str("jsr"),
            QStringLiteral("L001>N001 钱七 挂失 收银员"));
        QCOMPARE(h.money("ye").format(), QStringLiteral("349.50"));
        QCOMPARE(h.money("cvalue").format(), QStringLiteral("300.00"));
        QCOMPARE(h.str("hkrq"), QStringLiteral("2026-12-20 21:05:09"));
        QCOMPARE(h.str("bkrq"), QStringLiteral("2026-12-01 10:00:00"));
        QCOMPARE(h.str("sfzh"), QStringLiteral("110101"));
        QVERIFY(VerifyPassword(h.str("xmm"), "2468"));
        // The new password is kept in xmm, while ymm stays empty.
        QVERIFY(h.str("ymm").isEmpty());

        // The old number is gone: a second reissue does not find it.
        Control<QLineEdit>(s, "Edit4")->setText("L001");
        // The same window is still open, so the fields are filled again for the second attempt.
        Control<QLineEdit>(s, "Edit1")->setText("123456");
        Control<QLineEdit>(s, "Edit3")->setText("N002");
        Control<QPushButton>(s, "spSkinButton1")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("不存在此卡号！"));
    }

    void cardWithoutPasswordGetsTheDefault()
    {
        TestFixture fx;
        seed(fx);
        auto* s = openFilled("L002", "", "N002");
        Control<QPushButton>(s, "spSkinButton1")->click(); // no dialog is answered: none may be shown
        QCOMPARE(fx.prompts.last(), QStringLiteral("挂失补办卡完毕!"));
        // The new card still gets a stored password although none was asked for, and it verifies
        // against the default.
        QVERIFY(VerifyPassword(fx.scalar("select mm from fkb where khkh='N002'").toString(), "517"));
    }

    void noPasswordConfirmedChangesNothing()
    {
        TestFixture fx;
        seed(fx);
        const QString before = Snapshot();
        auto* s = openFilled("L001", "123456", "N001");
        fx.prompts.onDialog([](QDialog*) { return int(QDialog::Rejected); });
        Control<QPushButton>(s, "spSkinButton1")->click();
        // The question is still the last prompt, so neither a success nor a failure message
        // follows a cancelled password dialog.
        QCOMPARE(fx.prompts.last(), QStringLiteral("你是否真的要换卡吗?"));
        QCOMPARE(Snapshot(), before);
    }

    void failureHalfWayChangesNothing()
    {
        TestFixture fx;
        seed(fx);
        // In SQLite raise(abort) undoes the failing insert but keeps earlier changes of an open
        // transaction. The unchanged snapshot therefore depends on the reissue rolling back
        // everything it had already written.
        fx.exec("create trigger refuse_history before insert on gzkgs begin select raise(abort, 'disk full'); end");
        const QString before = Snapshot();
        auto* s = openFilled("L001", "123456", "N001");
        // The password has to be confirmed here, otherwise the reissue would stop before its first
        // write and the trigger would not fire.
        fx.prompts.onDialog(typeNewPassword("2468"));
        Control<QPushButton>(s, "spSkinButton1")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("补办卡失败，请核对数据，再重新操作！"));
        QCOMPARE(Snapshot(), before);
    }
};

KARVEX_TEST(TestCardReissue)
#include "test_card_reissue.moc"
