// Card loss and loss cancel: finding the card, its password, the loss flag, and refusals that change nothing.
#include <QTest>

#include "card_loss_fixture.h"
#include "members/card_loss.h"
#include "members/card_loss_screen.h"

using namespace cardtest;

namespace {

// Seeds five cards, each for a different branch of the lookup. A001 and B001 carry ID numbers, and
// the tests pass 123456 as A001's right password. The empty lossFlag leaves C001 without a loss
// row, D001 names a card type that is not set up, and L001 is lost from the start. The tables
// below rely on these exact numbers, so changing a card here changes what their rows prove.
void seed(TestFixture& fx)
{
    AddTypes(fx);
    AddCard(fx, {.no = "A001", .idNumber = "110101"});
    AddCard(fx, {.no = "B001", .holder = "李四", .type = "普通卡", .idNumber = "220202"});
    AddCard(fx, {.no = "C001", .holder = "王五", .type = "密码普通卡", .lossFlag = ""});
    AddCard(fx, {.no = "D001", .holder = "赵六", .type = "已删除的类型"});
    AddCard(fx, {.no = "L001", .holder = "钱七", .lossFlag = "Y"});
}

// Works for both the loss and the cancel screen, since each has the card in Edit3 and the password
// in Edit1. setText sends no Enter key, so the checks run only when the test clicks a button.
void fill(CardLossScreen* s, const QString& card, const QString& password)
{
    Control<QLineEdit>(s, "Edit3")->setText(card);
    Control<QLineEdit>(s, "Edit1")->setText(password);
}

} // namespace

// Each test builds and seeds its own TestFixture, so no row sees cards changed by an earlier one.
// QTest runs a _data slot first and then calls the matching test once per row.
class TestCardLoss : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void report_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message"); // the last message shown
        // This column also picks the branch in report(): a name leads to the checks for a reported
        // card, an empty string to the comparison of the tables before and after.
        QTest::addColumn<QString>("lostCard"); // the card flagged lost afterwards; empty: nothing changed
        QTest::newRow("by number, right password") << "A001"
                                                   << "123456"
                                                   << "你已成功的挂失了此卡！"
                                                   << "A001";
        // Both values are padded here, the card on both sides and the password at its end, so the
        // row fails if either is compared untrimmed.
        QTest::newRow("blanks around the number") << " A001 "
                                                  << "123456 "
                                                  << "你已成功的挂失了此卡！"
                                                  << "A001";
        // 110101 belongs to A001 alone in the seed, so the ID number leads to one card. Two cards
        // sharing it are covered further down.
        QTest::newRow("by ID number") << "110101"
                                      << "123456"
                                      << "你已成功的挂失了此卡！"
                                      << "A001";
        QTest::newRow("wrong password") << "A001"
                                        << "654321"
                                        << "不存在此卡号或密码！"
                                        << "";
        QTest::newRow("ID number, wrong password") << "110101"
                                                   << "1"
                                                   << "不存在此卡号或密码！"
                                                   << "";
        // The type of B001 asks for no password, so an empty one is accepted.
        QTest::newRow("no password needed") << "B001"
                                            << ""
                                            << "你已成功的挂失了此卡！"
                                            << "B001";
        // Text typed for such a card is ignored: 999 is not compared with anything, and the ID
        // number 220202 still reports B001.
        QTest::newRow("no password needed, any text") << "220202"
                                                      << "999"
                                                      << "你已成功的挂失了此卡！"
                                                      << "B001";
        // The type of C001 does ask for a password, and leaving it empty gives the same message as
        // an unknown card.
        QTest::newRow("plain card with password") << "C001"
                                                  << ""
                                                  << "不存在此卡号或密码！"
                                                  << "";
        // C001 has no row in gsb, so reporting it has to create one; only updating an existing row
        // would leave the count in report() at 1 instead of 2.
        QTest::newRow("no register row gets one") << "C001"
                                                  << "123456"
                                                  << "你已成功的挂失了此卡！"
                                                  << "C001";
        // A type that cannot be found counts as one that needs a password. Without this rule D001
        // could be reported lost with an empty field.
        QTest::newRow("missing type asks") << "D001"
                                           << ""
                                           << "不存在此卡号或密码！"
                                           << "";
        QTest::newRow("missing type, password") << "D001"
                                                << "123456"
                                                << "你已成功的挂失了此卡！"
                                                << "D001";
        QTest::newRow("unknown card") << "X999"
                                      << "123456"
                                      << "不存在此卡号或密码！"
                                      << "";
        QTest::newRow("empty card") << ""
                                    << "123456"
                                    << "请输入卡号！"
                                    << "";
        // B001 takes any text such as 999, yet nineteen sevens are turned down with a request for
        // the password. The cancel table does the same with eighteen, so the two lengths are not
        // interchangeable.
        QTest::newRow("no-password text") << "B001" << QString(19, '7') << "请输入密码！"
                                          << "";
        // Card and password are right, so the refusal comes from the loss flag alone. lostCard
        // stays empty although L001 is lost, because this attempt changes nothing.
        QTest::newRow("already lost") << "L001"
                                      << "123456"
                                      << "你已经挂失了此卡！"
                                      << "";
    }
    void report()
    {
        QFETCH(QString, card);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, lostCard);
        TestFixture fx;
        seed(fx);
        // Taken after seeding and before the window opens, so a refused row also fails if merely
        // opening the screen writes to a table.
        const QString before = Snapshot();
        // One class serves both screens, and the command and form name passed to Open decide which
        // it becomes. The title check below confirms that the loss screen, not the cancel screen,
        // was opened.
        auto* s = Open<CardLossScreen>("s_fygs", "TFormgsk");
        QVERIFY(s);
        QCOMPARE(s->windowTitle(), QStringLiteral("卡挂失"));
        fill(s, card, password);
        Control<QPushButton>(s, "spSkinButton2")->click();
        // A successful report shows the question first and the result after it, so the last prompt
        // is the one that tells the outcome.
        QCOMPARE(fx.prompts.last(), message);
        if (lostCard.isEmpty()) {
            QCOMPARE(Snapshot(), before);
            return;
        }
        QVERIFY(fx.prompts.saw("你是否真的要挂失此卡?"));
        QCOMPARE(LossFlag(fx, lostCard), QStringLiteral("Y"));
        // The total catches a second row for the same card or a flag set on another card:
        // reporting A001 must give A001 and L001, nothing more.
        QCOMPARE(fx.count("gsb", "gsflag='Y'"), 2); // the card and L001
        QVERIFY(Control<QLineEdit>(s, "Edit3")->text().isEmpty());
    }

    void cancel_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("lost card") << "L001"
                                   << "123456"
                                   << "你已成功的取消了此卡的挂失！" << true;
        // The cancel button words a wrong password as an unknown card number, without the mention
        // of a password that the loss screen has.
        QTest::newRow("wrong password") << "L001"
                                        << "1"
                                        << "不存在此卡号！" << false;
        QTest::newRow("not lost") << "A001"
                                  << "123456"
                                  << "此卡没有挂失！" << false;
        // A card without a loss row is treated like one whose flag is not set: both get the same
        // refusal.
        QTest::newRow("no register row") << "C001"
                                         << "123456"
                                         << "此卡没有挂失！" << false;
        QTest::newRow("unknown") << "X999"
                                 << ""
                                 << "不存在此卡号！" << false;
        QTest::newRow("no-password text") << "L001" << QString(18, '7') << "请输入密码！" << false;
        QTest::newRow("empty card") << ""
                                    << ""
                                    << "请输入卡号！" << false;
    }
    void cancel()
    {
        QFETCH(QString, card);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(bool, cancelled);
        TestFixture fx;
        seed(fx);
        // Serves the refused rows only. The successful row takes a second snapshot after the
        // cancel, because by then the tables rightly differ from this one.
        const QString before = Snapshot();
        auto* s = Open<CardLossScreen>("s_fygsqx", "TFormgsqx");
        QVERIFY(s);
        QCOMPARE(s->windowTitle(), QStringLiteral("挂失取消"));
        fill(s, card, password);
        Control<QPushButton>(s, "spSkinButton1")->click();
        QCOMPARE(fx.prompts.last(), message);
        if (!cancelled) {
            QCOMPARE(Snapshot(), before);
            return;
        }
        QCOMPARE(LossFlag(fx, "L001"), QStringLiteral("N"));
        // A second cancel finds nothing to cancel and leaves every table as it is.
        const QString after = Snapshot();
        // Both fields are filled again so that the second click gets the same input, whatever the
        // first one left in them.
        fill(s, "L001", "123456");
        Control<QPushButton>(s, "spSkinButton1")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("此卡没有挂失！"));
        QCOMPARE(Snapshot(), after);
    }

    void answeringNoChangesNothing()
    {
        TestFixture fx;
        seed(fx);
        const QString before = Snapshot();
        auto* s = Open<CardLossScreen>("s_fygs", "TFormgsk");
        fill(s, "A001", "123456");
        // Has to be set before the click, because click() runs the whole handler, question
        // included, before it returns. The other tests set no answer and get their card reported,
        // so there the question counts as confirmed.
        fx.prompts.answer(false);
        Control<QPushButton>(s, "spSkinButton2")->click();
        // The question being the last prompt shows that neither a success nor a refusal message
        // followed the no.
        QCOMPARE(fx.prompts.last(), QStringLiteral("你是否真的要挂失此卡?"));
        QCOMPARE(Snapshot(), before);
    }

    void idNumberOfSeveralCardsAsksForTheNumber()
    {
        TestFixture fx;
        seed(fx);
        // A002 now shares 110101 with A001. It is added before the snapshot, or the comparison
        // below would see the new card as a change.
        AddCard(fx, {.no = "A002", .idNumber = "110101"});
        const QString before = Snapshot();
        auto* s = Open<CardLossScreen>("s_fygs", "TFormgsk");
        fill(s, "110101", "123456");
        Control<QPushButton>(s, "spSkinButton2")->click();
        // The password fits A002 as well, as the second attempt shows, so it cannot tell the two
        // cards apart. The screen refuses instead of picking one.
        QCOMPARE(fx.prompts.last(), SeveralCardsText());
        QCOMPARE(Snapshot(), before);
        fill(s, "A002", "123456");
        Control<QPushButton>(s, "spSkinButton2")->click();
        QCOMPARE(LossFlag(fx, "A002"), QStringLiteral("Y"));
        // Naming A002 by its number must leave A001 alone even though they share the ID number.
        QCOMPARE(LossFlag(fx, "A001"), QStringLiteral("N"));
    }

    void lookupsFillTheCard()
    {
        TestFixture fx;
        seed(fx);
        auto* s = Open<CardLossScreen>("s_fygsqx", "TFormgsqx");
        Control<QLineEdit>(s, "Edit3")->setText("110101");
        // Called directly in place of pressing Enter. The ID number in Edit3 is replaced by the
        // card number it leads to, and Edit2 receives the holder.
        s->cardEntered();
        QCOMPARE(Control<QLineEdit>(s, "Edit3")->text(), QStringLiteral("A001"));
        QCOMPARE(Control<QLineEdit>(s, "Edit2")->text(), QStringLiteral("张三"));
        // Enter in the cancel screen's password field with a wrong password empties the card.
        Control<QLineEdit>(s, "Edit1")->setText("000");
        s->passwordEntered();
        // Both the number and the holder go, so the operator has to look the card up again before
        // another try.
        QVERIFY(Control<QLineEdit>(s, "Edit3")->text().isEmpty());
        QVERIFY(Control<QLineEdit>(s, "Edit2")->text().isEmpty());
        Control<QLineEdit>(s, "Edit3")->setText("X999");
        s->cardEntered();
        // The lookup on Enter uses the longer wording even on the cancel screen, whose button says
        // only that the number does not exist.
        QCOMPARE(fx.prompts.last(), QStringLiteral("不存在此卡号或密码！"));
    }

    // Calls the two operations without a screen, so the refusals must come from the operations
    // themselves. That matters when the card changes between the check on the screen and the
    // write. They take no password, so a caller has to have checked it already.
    void operationsRecheckInsideTheirTransaction()
    {
        TestFixture fx;
        seed(fx);
        QCOMPARE(ReportCardLost("L001"), QStringLiteral("你已经挂失了此卡！"));
        QCOMPARE(CancelCardLoss("A001"), QStringLiteral("此卡没有挂失！"));
        QCOMPARE(ReportCardLost("X999"), QStringLiteral("不存在此卡号或密码！"));
        // An empty string means success; any other result is the message to show.
        QCOMPARE(ReportCardLost("C001"), QString());
        // Joining the columns checks two values at once: the new row is flagged Y, and its sfzh
        // column holds the holder's name.
        QCOMPARE(fx.scalar("select sfzh||gsflag from gsb where khkh='C001'").toString(), QStringLiteral("王五Y"));
    }
};

KARVEX_TEST(TestCardLoss)
#include "test_card_loss.moc"
