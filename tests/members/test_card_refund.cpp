// Card refund: the card and its issue rows go, the balance is recorded and paid back; refusals and a failure
// half-way change nothing.
#include <QTest>

#include "card_loss_fixture.h"
#include "members/card_refund.h"
#include "members/card_refund_screen.h"
#include "support/password_checks.h"

using namespace cardtest;

namespace {

// Each card takes a different way through the refund: A001 is the ordinary stored-value card, B001
// has a type that needs no password, C001 a plain type that does, D001 a type that is not among
// the seeded ones, and L001 is marked as lost.
void seed(TestFixture& fx)
{
    AddTypes(fx);
    AddCard(fx, {.no = "A001"});
    AddCard(fx, {.no = "B001", .holder = "李四", .type = "普通卡", .balance = 20});
    AddCard(fx, {.no = "C001", .holder = "王五", .type = "密码普通卡", .balance = 0});
    AddCard(fx, {.no = "D001", .holder = "赵六", .type = "已删除的类型"});
    AddCard(fx, {.no = "L001", .holder = "钱七", .lossFlag = "Y"});
}

// Only fills the fields. The caller chooses how to start the refund, by the button or by
// passwordEntered(). The card is in Edit2 and the password in Edit1.
CardRefundWindow* openFilled(const QString& card, const QString& password)
{
    auto* s = Open<CardRefundWindow>("s_tkgl", "Tdgdwfmtk");
    Control<QLineEdit>(s, "Edit2")->setText(card);
    Control<QLineEdit>(s, "Edit1")->setText(password);
    return s;
}

} // namespace

class TestCardRefund : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusals_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown card") << "X999"
                                      << "123456"
                                      << "会员不存在!";
        // Card and password are both empty, yet the message is about the member, so the card is
        // looked up before the password is asked for.
        QTest::newRow("no card") << ""
                                 << ""
                                 << "会员不存在!";
        QTest::newRow("no password") << "A001"
                                     << ""
                                     << "原始密码框不能为空!";
        QTest::newRow("wrong password") << "A001"
                                        << "12345"
                                        << "你所输入的原始密码不对！";
        QTest::newRow("plain card, wrong password") << "C001"
                                                    << "000"
                                                    << "你所输入的原始密码不对！";
        // A type that cannot be found counts as one that needs a password, so a deleted type does
        // not open the way to a refund without one.
        QTest::newRow("missing type asks") << "D001"
                                           << ""
                                           << "原始密码框不能为空!";
        // The password is right, so only the loss flag can be the reason for the refusal.
        QTest::newRow("lost, right password") << "L001"
                                              << "123456"
                                              << "此卡已经挂失！不能退卡";
    }
    void refusals()
    {
        QFETCH(QString, card);
        QFETCH(QString, password);
        QFETCH(QString, message);
        TestFixture fx;
        seed(fx);
        const QString before = Snapshot();
        auto* s = openFilled(card, password);
        QCOMPARE(s->windowTitle(), QStringLiteral("退卡操作"));
        Control<QPushButton>(s, "spSkinButton2")->click();
        QCOMPARE(fx.prompts.texts(), QStringList {message});
        QCOMPARE(Snapshot(), before);
    }

    void refunded_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("amount");
        // Blanks are dropped from both the number and the password.
        QTest::newRow("stored-value card") << " A001 "
                                           << "123456 "
                                           << "350.5";
        // abc is not the card's password, but the type 普通卡 does not ask for one, so the refund
        // goes through.
        QTest::newRow("no password needed") << "B001"
                                            << "abc"
                                            << "20";
        // A balance of 0 is no obstacle: the card is still taken back and the refund recorded with
        // amount 0.
        QTest::newRow("plain card") << "C001"
                                    << "123456"
                                    << "0";
    }
    void refunded()
    {
        QFETCH(QString, card);
        QFETCH(QString, password);
        QFETCH(QString, amount);
        TestFixture fx;
        seed(fx);
        fx.loginAs("001", "收银员");
        const QString no = card.trimmed();
        // Counted before the refund: five seeded cards less this one leave 4, the number expected
        // in each table that holds one row per card.
        const int others = fx.count("fkb") - 1;
        // Rows of the commission report's rebuild and of a checkout whose line text is the card number.
        fx.exec("insert into ygtcb(ygxm,xmmc,xmmcbz,tcly) "
                "values('王五','啤酒',:xmmcbz,'报表'),('王五','啤酒',:xmmcbz,'结帐')",
            {{"xmmcbz", no}});
        auto* s = openFilled(card, password);
        Control<QPushButton>(s, "spSkinButton2")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("退卡完成!应退金额为：") + amount);
        QVERIFY(Control<QLineEdit>(s, "Edit2")->text().isEmpty() && Control<QLineEdit>(s, "Edit1")->text().isEmpty());

        const QVariantMap k {{"cardNo", no}};
        QCOMPARE(fx.count("fkb", "khkh=:cardNo", k), 0);
        QCOMPARE(fx.count("gsb", "khkh=:cardNo", k), 0);
        QCOMPARE(fx.count("bkpzh", "khkh=:cardNo", k), 0);
        QCOMPARE(fx.count("ygtcb", "xmmcbz=:cardNo and tcly='办卡'", k), 0);
        QCOMPARE(fx.scalar("select group_concat(tcly) from ygtcb where xmmcbz=:cardNo order by rowid", k).toString(),
            QStringLiteral("报表,结帐"));
        QCOMPARE(fx.count("ygtcb", "tcly='办卡'"), others); // the other cards' issue rows stay
        // The voucher row of the card stays, with fkbz 否. A second flagged row would show up in
        // the joined text.
        QCOMPARE(
            fx.scalar("select group_concat(fkbz) from czpzb where khkh=:cardNo", k).toString(), QStringLiteral("否"));
        QCOMPARE(fx.count("xs_jfb", "khkh=:cardNo", k), 1); // points history stays
        QCOMPARE(fx.count("fkb"), others);
        QCOMPARE(fx.count("bkpzh"), others);

        // Read without a filter, which relies on this refund being the first row in tkb.
        Query r(QStringLiteral("select * from tkb"));
        QVERIFY(r.exec().first());
        QCOMPARE(r.str("khkh"), no);
        QCOMPARE(r.money("tkje").toShortText(), amount);
        QCOMPARE(r.str("tkrq"), QStringLiteral("2026-12-20"));
        QCOMPARE(r.str("czy"), QStringLiteral("收银员"));
        QVERIFY(!r.str("khmc").isEmpty());
    }

    // The password is checked once, with no transaction open; a hash changed after the check (same
    // password, new salt) refuses the refund with every table as it was.
    void passwordCheckedBeforeTheTransaction_data()
    {
        QTest::addColumn<bool>("hashChanges");
        QTest::newRow("hash kept") << false;
        QTest::newRow("hash changed after the check") << true;
    }
    void passwordCheckedBeforeTheTransaction()
    {
        QFETCH(bool, hashChanges);
        TestFixture fx;
        seed(fx);
        fx.loginAs("001", "收银员");
        QString before;
        // Runs while the password is being checked. Replacing the hash here imitates a change made
        // by someone else before the refund starts to write, and the snapshot follows it so that
        // only the refund's own effects are compared.
        PasswordChecks checks([&] {
            if (hashChanges)
                fx.exec("update fkb set mm=:mm where khkh='A001'", {{"mm", HashPassword("123456")}});
            before = Snapshot();
        });
        const CardRefund r = RefundCard("A001", "123456");
        QCOMPARE(checks.count(), 1);
        QVERIFY(!checks.ranInTransaction());
        QCOMPARE(r.refusal.isEmpty(), !hashChanges);
        if (hashChanges) {
            QCOMPARE(r.refusal, QStringLiteral("你所输入的原始密码不对！"));
            // The changed hash is reported as a wrong password although the typed one is right, so
            // a caller treats both cases alike.
            QVERIFY(r.wrongPassword);
            QCOMPARE(Snapshot(), before);
        } else {
            QCOMPARE(fx.count("fkb", "khkh='A001'"), 0);
        }
    }

    void noPasswordTextOnEnter()
    {
        TestFixture fx;
        seed(fx);
        const QString before = Snapshot();
        // passwordEntered() takes this text of sixteen 7s for an empty field and refuses, even
        // though B001 needs no password.
        auto* s = openFilled("B001", QString(16, '7'));
        s->passwordEntered();
        QCOMPARE(fx.prompts.texts(), QStringList {"原始密码不能为空!"});
        QCOMPARE(Snapshot(), before);
        // Any other text will do for this card. The handler then makes the refund itself, without
        // the button.
        Control<QLineEdit>(s, "Edit1")->setText("x");
        s->passwordEntered();
        QCOMPARE(fx.prompts.last(), QStringLiteral("退卡完成!应退金额为：20"));
    }

    void failureHalfWayKeepsTheCard()
    {
        TestFixture fx;
        seed(fx);
        // Makes the insert into tkb fail, so the refund breaks off in its work and whatever it had
        // already changed must be rolled back.
        fx.exec("create trigger refuse_refund before insert on tkb begin select raise(abort, 'disk full'); end");
        const QString before = Snapshot();
        auto* s = openFilled("A001", "123456");
        Control<QPushButton>(s, "spSkinButton2")->click();
        // The failure reaches the operator as a single error prompt that carries the database's
        // own text.
        QCOMPARE(fx.prompts.entries.size(), 1);
        QCOMPARE(fx.prompts.entries.first().kind, PromptResponder::Error);
        QVERIFY2(fx.prompts.last().contains("disk full"), qPrintable(fx.prompts.last()));
        QCOMPARE(Snapshot(), before);
        // 350.5 is stored in ten-thousandths as 3505000, and the failed refund left it there.
        QCOMPARE(fx.scalar("select ye from fkb where khkh='A001'").toLongLong(), qlonglong(350.5 * 10000));
        QCOMPARE(
            Control<QLineEdit>(s, "Edit2")->text(), QStringLiteral("A001")); // nothing happened, so nothing is cleared
        // Called directly, the function throws DbError instead of returning a refusal. The window
        // is what turns that into a prompt, so other callers have to catch it themselves.
        QVERIFY_THROWS_EXCEPTION(DbError, RefundCard("A001", "123456"));
        QCOMPARE(Snapshot(), before);
    }
};

KARVEX_TEST(TestCardRefund)
#include "test_card_refund.moc"
