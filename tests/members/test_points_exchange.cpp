// Points exchange: the card lookup, the refusals, the exchange and its reversal.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "ledger/card_accounts.h"
#include "core/dates.h"
#include "core/globals.h"
#include "members/card_issue.h"
#include "members/card_loss.h"
#include "members/card_query_support.h"
#include "members/card_refund.h"
#include "members/card_reissue.h"
#include "members/points_exchange.h"
#include "members/points_exchange_ops.h"
#include "members_test_support.h"
#include "platform/password/password.h"
#include "platform/report/report.h"
#include "platform/widgets/dialogs.h"
#include "support/password_checks.h"

namespace {
// One card for each case: P1 needs a password, N1 needs none, Z1 has no points and L1 is reported
// lost. Z1 has no row in gsb at all, and its lookup must still succeed. The login name 收银员 is the
// one later found in the exchange rows.
void seed(TestFixture& fx)
{
    fx.exec("insert into fyklxb(klx,jfl,zk,sfymm,sfczk) values('密码卡',1,10,1,1),('普通卡',1,10,0,0)");
    AddCard(fx, CardSeed("P1", "张一", "13800000001").points(120).type("密码卡"));
    AddCard(fx, CardSeed("N1", "李二", "13800000002").points(120));
    AddCard(fx, CardSeed("Z1", "王三", "13800000003").points(0));
    AddCard(fx, CardSeed("L1", "赵四", "13800000004").points(80));
    // The card holds a hash, so the tests can type "123" but never compare the stored value with
    // it.
    fx.exec("update fkb set mm=:mm, addr='东街1号' where khkh='P1'", {{"mm", HashPassword("123")}});
    fx.exec("insert into gsb(khkh,sfzh,gsflag) values('P1','张一','N'),('N1','李二','N'),('L1','赵四','Y')");
    fx.loginAs("001", QStringLiteral("收银员"));
}

// Everything an exchange or a reversal may change.
QString tables(TestFixture& fx)
{
    // The cards come first, in number order, so the seed gives "L1=80;N1=120;P1=120;Z1=0;".
    // reversalNeverReachesAReusedNumber() compares just this leading part, so the cards must stay
    // ahead of the exchange rows.
    QString s;
    Query q("select khkh, kdhzjf from fkb order by khkh");
    q.exec();
    while (q.next())
        s += q.str("khkh") + "=" + q.str("kdhzjf") + ";";
    // The state bz is included, so a row that was merely marked as reversed also shows up as a
    // change.
    Query r("select iid, khkh, bcdhjf, yjf, bz from jfdhmxb order by iid");
    r.exec();
    while (r.next())
        s += r.str("iid") + r.str("khkh") + r.str("bcdhjf") + r.str("yjf") + r.str("bz") + ";";
    return s;
}

// Leaves the password empty by default, which suits the cards that need none. The caller checks
// the outcome in the prompts or the fields.
void lookUp(PointsExchangeWindow& w, const QString& card, const QString& password = {})
{
    Control<QLineEdit>(&w, "Edit1")->setText(card);
    Control<QLineEdit>(&w, "Edit2")->setText(password);
    Control<QPushButton>(&w, "lookupButton")->click();
}

// Writes the row alone and takes nothing off the card. A reversal of such a row therefore raises
// the card above its seeded points, for example from 120 to 150 for an exchange of 30.
void addExchange(TestFixture& fx, const QString& card, double points, const QString& day, const QString& state = "正常")
{
    fx.exec("insert into jfdhmxb(khkh,khmc,bcdhjf,yjf,rq,czy,bz,sm) values(:khkh,'甲',:bcdhjf,0,:rq,'收银员',:bz,'')",
        {{"khkh", card}, {"bcdhjf", points}, {"rq", day}, {"bz", state}});
}
} // namespace

class TestPointsExchange : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lookup_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("points");
        QTest::newRow("password needed, none typed") << "P1"
                                                     << ""
                                                     << "请输入密码！"
                                                     << "";
        // The same message as for an unknown card, so the answer doesn't tell which of the two was
        // wrong.
        QTest::newRow("wrong password") << "P1"
                                        << "321"
                                        << "没有查询到卡号或密码输入不对！"
                                        << "";
        QTest::newRow("right password") << "P1"
                                        << "123"
                                        << ""
                                        << "120";
        // For a card type without a password the typed text is ignored, not compared and refused.
        QTest::newRow("no password needed, any typed") << "N1"
                                                       << "999"
                                                       << ""
                                                       << "120";
        QTest::newRow("unknown card") << "X9"
                                      << ""
                                      << "没有查询到卡号或密码输入不对！"
                                      << "";
        QTest::newRow("lost card") << "L1"
                                   << ""
                                   << "此卡已挂失，不能消费！"
                                   << "";
    }
    void lookup()
    {
        QFETCH(QString, card);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, points);
        TestFixture fx;
        seed(fx);
        PointsExchangeWindow w;
        lookUp(w, card, password);
        QCOMPARE(fx.prompts.last(), message);
        // After a refusal the points field must stay empty, because the exchange takes an empty
        // field as "no card looked up".
        QCOMPARE(Control<QLineEdit>(&w, "Edit6")->text(), points);
        if (card == QLatin1String("P1") && !points.isEmpty()) {
            QCOMPARE(Control<QLineEdit>(&w, "Edit3")->text(), QStringLiteral("张一"));
            QCOMPARE(Control<QLineEdit>(&w, "Edit5")->text(), QStringLiteral("东街1号"));
        }
    }

    // The rows follow the checks in order: first the card's own points, then whether something was
    // typed, its value, the comparison with the card and last the question to the user.
    void refusals_data()
    {
        QTest::addColumn<QString>("card"); // looked up; empty: no lookup
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("message");
        QTest::newRow("no lookup") << ""
                                   << "10"
                                   << "可兑换积分不能为空！";
        // The lookup itself succeeds for Z1. Its 0 points are refused before the typed 10 is
        // looked at.
        QTest::newRow("card without points") << "Z1"
                                             << "10"
                                             << "可兑换积分不能0！";
        QTest::newRow("points empty") << "N1"
                                      << ""
                                      << "准备兑换积分不能为空！";
        QTest::newRow("points 0") << "N1"
                                  << "0"
                                  << "准备兑换积分不能0！";
        // Zero is recognised by value, not by the text "0", and gets its own message, apart from
        // the one for negative or unreadable input.
        QTest::newRow("points 0.0") << "N1"
                                    << "0.0"
                                    << "准备兑换积分不能0！";
        QTest::newRow("negative") << "N1"
                                  << "-5"
                                  << "“准备兑换积分”必须是大于0的数字！";
        QTest::newRow("not a number") << "N1"
                                      << "1.2.3"
                                      << "“准备兑换积分”必须是大于0的数字！";
        // N1 has 120 points, so 150 is refused by the window before it asks anything.
        QTest::newRow("more than redeemable") << "N1"
                                              << "150"
                                              << "准备兑换积分大于可兑积分，不允许兑换！";
        // 100 of 120 passes every check. The question is then the last prompt, and answering no
        // must leave the tables alone.
        QTest::newRow("answered no") << "N1"
                                     << "100"
                                     << "您确定准备兑换积分：100 吗？";
    }
    void refusals()
    {
        QFETCH(QString, card);
        QFETCH(QString, points);
        QFETCH(QString, message);
        TestFixture fx;
        seed(fx);
        const QString before = tables(fx);
        PointsExchangeWindow w;
        if (!card.isEmpty())
            lookUp(w, card);
        Control<QLineEdit>(&w, "Edit7")->setText(points);
        // Prepared for every row, but it matters for "answered no", where the question is reached.
        // In the other rows a refusal comes first.
        fx.prompts.answer(false);
        Control<QPushButton>(&w, "exchangeButton")->click();
        QCOMPARE(fx.prompts.last(), message);
        QCOMPARE(tables(fx), before);
    }

    void editingTheCardNumberForgetsTheLookup()
    {
        TestFixture fx;
        seed(fx);
        PointsExchangeWindow w;
        lookUp(w, "N1");
        // A real key press, because setText() does not emit textEdited() and so is not the same as
        // a user typing.
        QTest::keyClick(Control<QLineEdit>(&w, "Edit1"), Qt::Key_2); // now "N12"
        QVERIFY(Control<QLineEdit>(&w, "Edit3")->text().isEmpty());
        Control<QLineEdit>(&w, "Edit7")->setText("10");
        // Without this rule the 10 points would be taken from N1 while the field shows another
        // number.
        Control<QPushButton>(&w, "exchangeButton")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("可兑换积分不能为空！"));
    }

    void exchangesAllPoints()
    {
        TestFixture fx;
        seed(fx);
        PointsExchangeWindow w;
        // By keyboard: card, password, Enter on "查询", the points, the remark, Enter presses "兑换".
        Control<QLineEdit>(&w, "Edit1")->setText("P1");
        QTest::keyClick(Control<QLineEdit>(&w, "Edit1"), Qt::Key_Return);
        QTest::keyClicks(Control<QLineEdit>(&w, "Edit2"), "123");
        QTest::keyClick(Control<QLineEdit>(&w, "Edit2"), Qt::Key_Return);
        // focusWidget() of the window works even though it was never shown;
        // QApplication::focusWidget() would need an active window.
        QCOMPARE(w.focusWidget(), Control<QPushButton>(&w, "lookupButton"));
        QTest::keyClick(Control<QPushButton>(&w, "lookupButton"), Qt::Key_Return);
        QCOMPARE(Control<QLineEdit>(&w, "Edit6")->text(), QStringLiteral("120"));
        // A successful lookup moves on to the points field, so the keyboard can be used without a
        // break.
        QCOMPARE(w.focusWidget(), Control<QLineEdit>(&w, "Edit7"));
        QTest::keyClicks(Control<QLineEdit>(&w, "Edit7"), "120");
        QTest::keyClick(Control<QLineEdit>(&w, "Edit7"), Qt::Key_Return);
        Control<QLineEdit>(&w, "Edit8")->setText(QStringLiteral("毛巾一条"));
        QTest::keyClick(Control<QLineEdit>(&w, "Edit8"), Qt::Key_Return);
        // All 120 points are taken, so 120 - 120 = 0 are left. Exchanging the full amount is
        // allowed; the limit is "more than", not "as many as".
        QCOMPARE(fx.prompts.last(), QStringLiteral("本次兑换积分为:120\n\r\n\r余积分：0\n\r\n\r    兑换成功!"));
        QCOMPARE(fx.scalar("select kdhzjf from fkb where khkh='P1'").toDouble(), 0.0);
        // Joins the columns into one text: the phone 13800000001 is directly followed by the 120.0
        // points, then a slash and the 0.0 left. In SQL a null operand makes the whole || result
        // null, so this also proves that every column was filled.
        QCOMPARE(fx.scalar("select khmc||addr||tell||bcdhjf||'/'||yjf||rq||czy||bz||sm from jfdhmxb").toString(),
            QStringLiteral("张一东街1号13800000001120.0/0.02026-12-20收银员正常毛巾一条"));
        // Success clears the card and the points, so a second Enter can't repeat the exchange. The
        // remark is kept for the next one.
        QVERIFY(Control<QLineEdit>(&w, "Edit1")->text().isEmpty());
        QVERIFY(Control<QLineEdit>(&w, "Edit6")->text().isEmpty());
        QVERIFY(Control<QLineEdit>(&w, "Edit7")->text().isEmpty());
        QCOMPARE(Control<QLineEdit>(&w, "Edit8")->text(), QStringLiteral("毛巾一条"));
    }

    // The lookup checks the password, with no transaction open; the exchange checks none and refuses a card
    // whose hash changed since the lookup (same password, new salt), every table as it was.
    void passwordCheckedOnlyAtTheLookup_data()
    {
        QTest::addColumn<bool>("hashChanges");
        QTest::newRow("hash kept") << false;
        QTest::newRow("hash changed after the lookup") << true;
    }
    void passwordCheckedOnlyAtTheLookup()
    {
        QFETCH(bool, hashChanges);
        TestFixture fx;
        seed(fx);
        // Counts the password checks and notes whether one ran inside a transaction. The count
        // must be 1 after the lookup and still 1 after the exchange.
        PasswordChecks checks;
        QString message;
        const auto card = LookUpExchangeCard("P1", "123", &message);
        QVERIFY2(card, qPrintable(message));
        QCOMPARE(checks.count(), 1);
        if (hashChanges)
            fx.exec("update fkb set mm=:mm where khkh='P1'", {{"mm", HashPassword("123")}});
        // Taken after the hash was replaced, so the comparison below concerns the exchange alone.
        const QString before = tables(fx);
        const ExchangeOutcome out = ExchangePoints(*card, 20, QString());
        QCOMPARE(checks.count(), 1);
        QVERIFY(!checks.ranInTransaction());
        QCOMPARE(out.ok, !hashChanges);
        if (hashChanges) {
            QCOMPARE(out.message, QStringLiteral("没有查询到卡号或密码输入不对！"));
            QCOMPARE(tables(fx), before);
        } else {
            // 120 - 20 = 100.
            QCOMPARE(out.pointsLeft, 100.0);
        }
    }

    void storedPointsDecide()
    {
        TestFixture fx;
        seed(fx);
        PointsExchangeWindow w;
        // Checkout added points after the lookup: they stay on the card, and the row says so.
        lookUp(w, "N1");
        // The window still shows 120, but the card now holds 150. After taking 100, 50 must be
        // left: writing back 120 - 100 = 20 would lose the 30 points added meanwhile.
        fx.exec("update fkb set kdhzjf=kdhzjf+30 where khkh='N1'");
        Control<QLineEdit>(&w, "Edit7")->setText("100");
        Control<QPushButton>(&w, "exchangeButton")->click();
        QVERIFY(fx.prompts.last().contains(QStringLiteral("余积分：50")));
        QCOMPARE(fx.scalar("select yjf from jfdhmxb").toDouble(), 50.0);
        QCOMPARE(fx.scalar("select kdhzjf from fkb where khkh='N1'").toDouble(), 50.0);

        // Another window took points after the lookup: the exchange may not take more than is left.
        lookUp(w, "N1");
        // The second lookup showed 50, so 40 passes the window's own check. Only the comparison
        // with the stored 10 can refuse it.
        fx.exec("update fkb set kdhzjf=10 where khkh='N1'");
        const QString before = tables(fx);
        Control<QLineEdit>(&w, "Edit7")->setText("40");
        Control<QPushButton>(&w, "exchangeButton")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("兑换积分失败！"));
        QCOMPARE(tables(fx), before);
        // A failed exchange keeps the member on screen, so the next step can go on without another
        // lookup.
        QCOMPARE(Control<QLineEdit>(&w, "Edit3")->text(), QStringLiteral("李二"));

        // Reported lost after the lookup.
        fx.exec("update gsb set gsflag='Y' where khkh='N1'");
        // 5 is within the stored 10 points, so nothing but the loss report can stop this exchange.
        // The snapshot from before still applies, as tables() does not read gsb.
        Control<QLineEdit>(&w, "Edit7")->setText("5");
        Control<QPushButton>(&w, "exchangeButton")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("此卡已挂失，不能消费！"));
        QCOMPARE(tables(fx), before);
    }

    void failedInsertChangesNothing()
    {
        TestFixture fx;
        seed(fx);
        // Makes SQLite abort each insert into the exchange table. Points already taken off the
        // card in the same exchange must then be given back by the rollback.
        fx.exec("create trigger refuse before insert on jfdhmxb begin select raise(abort, 'disk full'); end");
        const QString before = tables(fx);
        PointsExchangeWindow w;
        lookUp(w, "N1");
        Control<QLineEdit>(&w, "Edit7")->setText("20");
        Control<QPushButton>(&w, "exchangeButton")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("兑换积分失败！"));
        QCOMPARE(tables(fx), before);
        // The window goes on showing the 120 points that the card still has.
        QCOMPARE(Control<QLineEdit>(&w, "Edit6")->text(), QStringLiteral("120"));
    }

    void query()
    {
        TestFixture fx;
        seed(fx);
        // Rows lie on both limits of the range 06-02 to 06-05 and just outside them. The limits
        // count, so 20 + 30 + 40 + 70 = 160 in four rows; 10 and 50 are too early and too late,
        // and the reversed 60 is left out by its state.
        addExchange(fx, "N1", 10, "2026-06-01");
        addExchange(fx, "N1", 20, "2026-06-02");
        addExchange(fx, "P1", 30, "2026-06-03");
        addExchange(fx, "N1", 40, "2026-06-05");
        addExchange(fx, "N1", 50, "2026-06-06");
        addExchange(fx, "N1", 60, "2026-06-04", "冲正");
        addExchange(fx, "N12", 70, "2026-06-04");
        PointsExchangeQueryWindow w;
        QCOMPARE(Control<DateField>(&w, "Edit1")->text(), QStringLiteral("2026-12-20"));
        Control<DateField>(&w, "Edit1")->setText("2026-06-02");
        Control<DateField>(&w, "Edit2")->setText("2026-06-05");
        Control<QPushButton>(&w, "queryButton")->click();
        QCOMPARE(ShownModel<DisplayModel>(&w, "DBGrid1")->rowCount(), 4);
        QCOMPARE(Control<TotalsBar>(&w, "sb1")->value(0), QStringLiteral("160"));
        // The card number must match in full: N1 finds 20 + 40 = 60, but not the 70 of N12.
        Control<QLineEdit>(&w, "Edit3")->setText("N1");
        Control<QPushButton>(&w, "queryButton")->click();
        QCOMPARE(ShownModel<DisplayModel>(&w, "DBGrid1")->rowCount(), 2);
        QCOMPARE(Control<TotalsBar>(&w, "sb1")->value(0), QStringLiteral("60"));
        // The total is 60 again, this time from the single reversed row instead of 20 + 40.
        RadioByCaption(&w, "冲正")->setChecked(true);
        Control<QPushButton>(&w, "queryButton")->click();
        QCOMPARE(Control<TotalsBar>(&w, "sb1")->value(0), QStringLiteral("60"));

        QStringList printed;
        SetReportHook([&](BandedReport& r, ReportOutput) {
            printed = r.textLines();
            return true;
        });
        Control<QPushButton>(&w, "printButton")->click();
        // Removed at once, since the hook refers to a local variable of this test.
        SetReportHook({});
        QVERIFY2(printed.join('\n').contains(QStringLiteral("合计栏： 60")), qPrintable(printed.join('\n')));
        QVERIFY(printed.join('\n').contains(QStringLiteral("积分兑换明细表")));

        // The state is still set to reversed, and P1's only exchange is a normal one. An empty
        // result must also reset the total to 0, not leave the 60 standing.
        Control<QLineEdit>(&w, "Edit3")->setText("P1");
        Control<QPushButton>(&w, "queryButton")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("没有查询到您需要的数据！"));
        QCOMPARE(Control<TotalsBar>(&w, "sb1")->value(0), QStringLiteral("0"));
        Control<DateField>(&w, "Edit2")->setText("");
        Control<QPushButton>(&w, "queryButton")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("日期不能为空！"));
    }

    void reversal()
    {
        TestFixture fx;
        seed(fx);
        addExchange(fx, "N1", 30, "2026-12-20");
        PointsExchangeQueryWindow w;
        PointsExchangeQueryWindow second;
        Control<QPushButton>(&w, "queryButton")->click();
        // Both windows load the row before either reverses it, so the second keeps showing a state
        // that is out of date after the first reversal.
        Control<QPushButton>(&second, "queryButton")->click();
        Control<QPushButton>(&w, "reverseButton")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("您确定要冲正卡号为：N1选中的这条记录吗？"));
        // 120 + 30 = 150, as addExchange() never took the 30 off.
        QCOMPARE(fx.scalar("select kdhzjf from fkb where khkh='N1'").toDouble(), 150.0);
        QCOMPARE(
            ShownModel<DisplayModel>(&w, "DBGrid1")->rowCount(), 0); // "正常" no longer lists it, without a message
        QCOMPARE(fx.prompts.last(), QStringLiteral("您确定要冲正卡号为：N1选中的这条记录吗？"));

        // The same row shown in a second window cannot be reversed again.
        const QString before = tables(fx);
        // The window still shows the row as normal, so the stored state has to decide. Otherwise
        // the 30 points would be credited twice.
        Control<QPushButton>(&second, "reverseButton")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("冲正失败！"));
        QCOMPARE(tables(fx), before);

        // A reversed row shown as such does nothing.
        RadioByCaption(&w, "冲正")->setChecked(true);
        Control<QPushButton>(&w, "queryButton")->click();
        QCOMPARE(ShownModel<DisplayModel>(&w, "DBGrid1")->rawValue(0, "bz").toString(), QStringLiteral("冲正"));
        // Cleared so that the check below covers the question as well: for a row shown as reversed
        // the user isn't even asked.
        fx.prompts.clear();
        Control<QPushButton>(&w, "reverseButton")->click();
        QVERIFY2(fx.prompts.entries.isEmpty(), qPrintable(fx.prompts.texts().join(',')));
        QCOMPARE(tables(fx), before);
    }

    void reversalFollowsTheReissuedCard()
    {
        TestFixture fx;
        seed(fx);
        addExchange(fx, "OLD", 25, "2026-12-20");
        addExchange(fx, "GONE", 25, "2026-12-20");
        // Two changes of number in a row, OLD to MID to N1, both on the day of the exchange. The
        // points must go to the end of the chain. GONE has neither a change of number nor a card.
        fx.exec("insert into gzkgs(ybh,xbh,khmc,hkrq) values('OLD','MID','甲','2026-12-20 11:00:00'),"
                "('MID','N1','甲','2026-12-20 12:00:00')");
        QCOMPARE(CardNumberNow("OLD", "2026-12-20"), QStringLiteral("N1"));
        QString message;
        QVERIFY(ReversePointsExchange(fx.scalar("select iid from jfdhmxb where khkh='OLD'").toLongLong(), &message));
        // 120 + 25 = 145.
        QCOMPARE(fx.scalar("select kdhzjf from fkb where khkh='N1'").toDouble(), 145.0);

        // A card that is gone: nothing changes.
        const QString before = tables(fx);
        QVERIFY(!ReversePointsExchange(fx.scalar("select iid from jfdhmxb where khkh='GONE'").toLongLong(), &message));
        QCOMPARE(message, QStringLiteral("冲正失败！"));
        QCOMPARE(tables(fx), before);
    }

    // N1 exchanges, and a day later its number goes to another member: the points go back to the card that
    // exchanged them, under its new number, and never to the newcomer; with that card gone nothing changes.
    void reversalNeverReachesAReusedNumber_data()
    {
        // The expected text is the leading part of tables(), with the cards alone. N1 is the
        // newcomer's card there and must stay at 0 in both cases.
        QTest::addColumn<bool>("reissued");
        QTest::addColumn<QString>("expected");
        QTest::newRow("refunded") << false << "L1=80;N1=0;P1=120;Z1=0;";
        // The old N1 went from 120 to 90 with the exchange; its points moved to N2, and the
        // reversal makes 90 + 30 = 120 there.
        QTest::newRow("reported lost and reissued") << true << "L1=80;N1=0;N2=120;P1=120;Z1=0;";
    }
    void reversalNeverReachesAReusedNumber()
    {
        QFETCH(bool, reissued);
        QFETCH(QString, expected);
        TestFixture fx;
        seed(fx);
        QString message;
        const auto card = LookUpExchangeCard("N1", {}, &message);
        QVERIFY2(card, qPrintable(message));
        QVERIFY(ExchangePoints(*card, 30, {}).ok);
        // The seed adds no exchanges, so this is the one row in the table.
        const qint64 iid = fx.scalar("select iid from jfdhmxb").toLongLong();

        // Moves the clock past the day of the exchange, so that the change of number and the new
        // issue both come later than the row to be reversed.
        Clock::setFixed(QDateTime(QDate(2026, 12, 21), QTime(10, 0)));
        if (reissued) {
            // The loss is reported before the reissue. Each call gives an empty text on success
            // and otherwise the reason for the refusal.
            QCOMPARE(ReportCardLost("N1"), QString());
            QCOMPARE(ReissueCard({"N1", "N2", "1"}), QString());
        } else {
            QCOMPARE(RefundCard("N1", {}).refusal, QString());
        }
        CardForm other;
        other.type = QStringLiteral("普通卡");
        other.cardNo = "N1";
        other.holder = QStringLiteral("钱五");
        other.date = "2026-12-21 11:00:00";
        // Both ways have freed the number N1 by now, so it can be issued again. The new card
        // starts without points.
        QCOMPARE(IssueCard(other, {}).refusal, QString());

        const QString before = tables(fx);
        const bool reversed = ReversePointsExchange(iid, &message);
        // The reversal succeeds only where the original card lives on under a new number. A
        // refunded card has no successor, and the member who now holds N1 must not receive its
        // points.
        QCOMPARE(reversed, reissued);
        if (reissued) {
            // Compares the cards only; the exchange row that follows in the text is checked
            // through its state.
            QCOMPARE(tables(fx).left(expected.size()), expected);
            QCOMPARE(fx.scalar("select bz from jfdhmxb").toString(), QStringLiteral("冲正"));
        } else {
            QCOMPARE(message, QStringLiteral("冲正失败！"));
            QCOMPARE(tables(fx), before);
            // Confirms the starting point as well: the newcomer's N1 stood at 0 before the
            // attempt, and the comparison above shows that it still does.
            QCOMPARE(before.left(expected.size()), expected);
        }
    }
};

KARVEX_TEST(TestPointsExchange)
#include "test_points_exchange.moc"
