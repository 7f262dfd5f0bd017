// Later payment of debts: every path with its rows, the card checks, injected failures and the dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "checkout/debt_payment.h"
#include "checkout/debt_payment_dialog.h"
#include "checkout/receipts.h"
#include "core/db.h"
#include "core/globals.h"
#include "platform/password/password.h"
#include "platform/report/report.h"
#include "support/fixture.h"
#include "support/password_checks.h"
#include "test_sign_bill_seed.h"

namespace {
// A merged bill: its number differs from the number the room was opened with.
const QString kBill = QStringLiteral("XH26121900100007");
const QString kOpened = QStringLiteral("A0126121900101");
// The day before 2026-12-20, which the tests expect as the payment date, so a row that still
// carries the debt's date can be told from one that was moved.
const QDate kOwedOn(2026, 12, 19);

// A debt of beer 100 (takes rates, earns points) and fruit 50 (earns points only).
void seedDebt(TestFixture& fx, const QDate& owedOn = kOwedOn)
{
    seed::items(fx);
    // The last four values are quantity, full amount, rate in tenths and amount at that rate. Rate
    // 10 means full price, so a debt that was never discounted has both amounts equal.
    seed::line(fx, kBill, kOpened, "欠款结帐", owedOn, {11, "啤酒", "吧台", 10, 100, 10, 100});
    seed::line(fx, kBill, kOpened, "欠款结帐", owedOn, {12, "果盘", "其它", 1, 50, 10, 50});
    seed::header(fx, kBill, kOpened, "欠款结帐", owedOn, QString(), QStringLiteral("否"));
}

// One line of 500 at full price, so a discount can be followed through the header without any rate
// mixed in.
void seedDebtOf500(TestFixture& fx)
{
    seed::items(fx);
    seed::line(fx, kBill, kOpened, "欠款结帐", kOwedOn, {11, "包厢费", "收银台", 1, 500, 10, 500});
    seed::header(fx, kBill, kOpened, "欠款结帐", kOwedOn, QString(), QStringLiteral("否"));
}

// Gold cards: rate 8, points 10 %, no password. Silver: rate 9, password 123456. K004: a type that is gone.
void seedCards(TestFixture& fx, double goldBalance = 130)
{
    // In this insert zk is the rate in tenths, jfl the points in percent, sfymm whether a password
    // is needed and sfczk whether the card stores value. K001 and K002 share this type, so the
    // stored-value and plain card tests run at the same rate and differ only in the card's own
    // kbz.
    fx.exec("insert into fyklxb(klx, zk, jfl, sfymm, sfczk) values('金卡', 8, 10, 0, 1)");
    fx.exec("insert into fyklxb(klx, zk, jfl, sfymm, sfczk) values('银卡', 9, 0, 1, 1)");
    // Every card starts with 5 points (kdhzjf), so a test can tell points that were added from
    // points that were overwritten.
    const QString card
        = "insert into fkb(khkh, khmc, klx, kbz, ye, mm, kdhzjf) values(:khkh, :khmc, :klx, :kbz, :ye, :mm, 5)";
    fx.exec(card,
        {{"khkh", "K001"}, {"khmc", "张会员"}, {"klx", "金卡"}, {"kbz", "是"}, {"ye", seed::yuan(goldBalance)},
            {"mm", ""}});
    fx.exec(card,
        {{"khkh", "K002"}, {"khmc", "李会员"}, {"klx", "金卡"}, {"kbz", "否"}, {"ye", seed::yuan(0)}, {"mm", ""}});
    fx.exec(card,
        {{"khkh", "K003"}, {"khmc", "王会员"}, {"klx", "银卡"}, {"kbz", "是"}, {"ye", seed::yuan(500)},
            {"mm", HashPassword("123456")}});
    fx.exec(card,
        {{"khkh", "K004"}, {"khmc", "赵会员"}, {"klx", "旧卡"}, {"kbz", "是"}, {"ye", seed::yuan(500)},
            {"mm", HashPassword("4444")}});
}

// Builds the request for the merged bill. The holder's name and the card password are left unset,
// so a test that depends on them fills them in before it calls PayDebt. The discount is text, as
// it would come from an edit field.
DebtPayment payment(int method, const QString& discount = QStringLiteral("0"), const QString& card = QString())
{
    DebtPayment p;
    p.billNumber = kBill;
    p.methodIndex = method;
    p.roomNo = QStringLiteral("A01");
    p.roomName = QStringLiteral("A01豪华包");
    p.discountText = discount;
    p.cardNo = card;
    return p;
}

// Formats to two decimals, so amounts are compared as text to the cent and not as floating-point
// numbers.
QString money(TestFixture& fx, const QString& sql)
{
    return seed::moneyOf(fx, sql).format(2);
}
// The text of the six tables a payment can touch: bill header, bill lines, work table, cards,
// points and card consumption. Equal text before and after shows that a refused or failed payment
// left nothing behind. A new table written by PayDebt has to be added here, or the unchanged
// checks will not see it.
QString snapshot()
{
    return seed::snapshot({"ftxhhzb", "ftxhmxb", "ftqdbj", "fkb", "xfjfhzb", "xhpzhhz"});
}
} // namespace

// Qt Test runs each private slot as a test of its own, and a slot with the suffix _data supplies
// the rows for the slot of the same name. Each test creates its own TestFixture and seeds its own
// debt, so none relies on rows left by another.
class TestDebtPayment : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A discount given as an amount lowers only the header: 500 - 20 = 480 paid, while the rate
    // stays at 10 and the lines keep their 500.
    void cashWithDiscount()
    {
        TestFixture fx;
        seed::loginCashier(fx, 0); // the operator's limit is not checked here
        seedDebtOf500(fx);
        const LaterPaymentOutcome out = PayDebt(payment(0, "20"));
        QVERIFY2(out.paid(), qPrintable(out.message));
        QCOMPARE(fx.count("ftxhhzb"), 1);
        Query h("select * from ftxhhzb");
        QVERIFY(h.first());
        QCOMPARE(h.str("jzfs"), QStringLiteral("现金结帐"));
        QCOMPARE(h.str("sfybz"), QStringLiteral("是"));
        QCOMPARE(h.money("xsje").format(2), QStringLiteral("500.00"));
        QCOMPARE(h.dbl("zkd"), 10.0);
        QCOMPARE(h.money("zkhje").format(2), QStringLiteral("480.00"));
        // The discount goes to Sgsryhje here and zjje stays 0. With cash and voucher the same
        // input field ends up in zjje instead.
        QCOMPARE(h.money("Sgsryhje").format(2), QStringLiteral("20.00"));
        QCOMPARE(h.money("zjje").format(2), QStringLiteral("0.00"));
        // The amount received is booked under the one column that fits the method. The other two
        // are written as 0.00, not left null as they are on the voucher and card paths.
        QCOMPARE(h.money("xjjer").format(2), QStringLiteral("480.00"));
        QCOMPARE(h.money("yhkjer").format(2), QStringLiteral("0.00"));
        QCOMPARE(h.money("qdjer").format(2), QStringLiteral("0.00"));
        // This is 30.00 for the debt of 150 in the card test as well, so it does not follow from
        // the amount owed.
        QCOMPARE(h.money("yjjez").format(2), QStringLiteral("30.00"));
        QCOMPARE(h.money("cbje").format(2), QStringLiteral("500.00"));
        // The payment overwrites the time, day and month of the debt. The seeded day was
        // 2026-12-19, so the bill now counts on the day it was paid.
        QCOMPARE(h.str("djsj"), QStringLiteral("2026-12-20 21:05:09"));
        QCOMPARE(h.str("jzsj"), QStringLiteral("2026-12-20 21:05:09"));
        QCOMPARE(h.str("djrq"), QStringLiteral("2026-12-20"));
        QCOMPARE(h.str("nyf"), QStringLiteral("202612"));
        QCOMPARE(h.str("fjmc"), QStringLiteral("A01豪华包"));
        // The header is stored under the merged number but keeps the number the room was opened
        // with, which the voucher receipt needs.
        QCOMPARE(h.str("zdlsh"), kOpened);
        // The header carries the current cashier, the settled lines keep theirs.
        QCOMPARE(h.str("jzr"), QStringLiteral("赵收银"));
        Query l("select * from ftxhmxb");
        QVERIFY(l.first());
        QCOMPARE(l.str("jzr"), QStringLiteral("李收银"));
        // The remark joins the old method, a mark and the new method. The mark is F on the common
        // and card paths and S for cash and voucher.
        QCOMPARE(l.str("bz"), QStringLiteral("欠款结帐转F--> 现金结帐"));
        QCOMPARE(l.str("jzfs"), QStringLiteral("现金结帐"));
        QCOMPARE(l.str("djrq"), QStringLiteral("2026-12-20"));
        // The lines are not reduced by the discount, so their sum is above the header's zkhje by
        // exactly Sgsryhje: 500 against 480.
        QCOMPARE(l.money("zkhje").format(2), QStringLiteral("500.00"));
        // Counts cannot be negative, so a sum of 0 means that each of the three tables is empty:
        // no work rows, card consumption or points from a cash payment.
        QCOMPARE(fx.count("ftqdbj") + fx.count("xhpzhhz") + fx.count("xfjfhzb"), 0);

        const LaterPaymentReceipt& r = out.receipt;
        QVERIFY(!r.memberCard);
        QCOMPARE(r.billNumber, kBill);
        QCOMPARE(r.room, QStringLiteral("A01"));
        QCOMPARE(r.cashier, QStringLiteral("赵收银"));
        // The short text drops trailing zeros, so the receipt shows 500 where the tables are
        // compared as 500.00.
        QCOMPARE(r.due.toShortText(), QStringLiteral("500"));
        QCOMPARE(r.discount.toShortText(), QStringLiteral("20"));
        QCOMPARE(r.paid.toShortText(), QStringLiteral("480"));
        BandedReport& form = FillLaterPaymentReceipt(r);
        QCOMPARE(form.text("QRLabel23"), QStringLiteral("消费总金额"));
        QCOMPARE(form.text("QRLabel22"), QStringLiteral("优惠金额："));
        QCOMPARE(form.text("QRLabel24"), QStringLiteral("优惠后总金额:"));
    }

    // Under method 10 the discount field carries the voucher amount. The voucher is part of what
    // is paid and does not lower the bill: of 150, 100 is voucher, and the paid amount stays 150.
    void cashAndVoucher()
    {
        TestFixture fx;
        seed::loginCashier(fx, 145);
        // The debt is dated on the payment day itself, so this test also covers a debt that is
        // paid on the day it was made.
        seedDebt(fx, QDate(2026, 12, 20));
        const LaterPaymentOutcome out = PayDebt(payment(10, "100"));
        QVERIFY2(out.paid(), qPrintable(out.message));
        QCOMPARE(money(fx, "select zjje from ftxhhzb"), QStringLiteral("100.00"));
        QCOMPARE(money(fx, "select Sgsryhje from ftxhhzb"), QStringLiteral("0.00"));
        QCOMPARE(money(fx, "select zkhje from ftxhhzb"), QStringLiteral("150.00"));
        // This path leaves the three amount columns null, so a report that adds them up has to
        // allow for null as well as for 0.00.
        QCOMPARE(fx.count("ftxhhzb", "xjjer is null and yhkjer is null and qdjer is null"), 1);
        QCOMPARE(fx.count("ftxhmxb", "bz='欠款结帐转S--> 现金+赠卷'"), 2);
        // The voucher receipt shows the number the room was opened with.
        QCOMPARE(out.receipt.billNumber, kOpened);
        // The same label on the form takes a different caption for a voucher, because the amount
        // beside it is a share of the payment and not a reduction.
        QCOMPARE(FillLaterPaymentReceipt(out.receipt).text("QRLabel22"), QStringLiteral("其中赠卷金额"));
        QCOMPARE(out.receipt.discount.toShortText(), QStringLiteral("100"));
        QCOMPARE(out.receipt.paid.toShortText(), QStringLiteral("150"));
    }

    void aDiscountedDebtIsChargedItsDiscountedAmount()
    {
        TestFixture fx;
        seed::loginCashier(fx, 145);
        seed::items(fx);
        // The beer was already discounted when the debt was made: 100 at rate 9 is 90. With the
        // fruit at 50 the customer owes 140, not the full 150.
        seed::line(fx, kBill, kOpened, "欠款结帐", kOwedOn, {11, "啤酒", "吧台", 10, 100, 9, 90});
        seed::line(fx, kBill, kOpened, "欠款结帐", kOwedOn, {12, "果盘", "其它", 1, 50, 10, 50});
        seed::header(fx, kBill, kOpened, "欠款结帐", kOwedOn, QString(), QStringLiteral("否"));
        QVERIFY(PayDebt(payment(2)).paid());
        // xsje keeps the full price while zkhje and the amount received use the discounted one, so
        // the discount given earlier can still be read from the header.
        QCOMPARE(money(fx, "select xsje from ftxhhzb"), QStringLiteral("150.00"));
        QCOMPARE(money(fx, "select zkhje from ftxhhzb"), QStringLiteral("140.00"));
        QCOMPARE(money(fx, "select yhkjer from ftxhhzb"), QStringLiteral("140.00"));
        QCOMPARE(money(fx, "select xjjer from ftxhhzb"), QStringLiteral("0.00"));
        // The beer's amount after its rate, which is 90 here. The fruit takes no rate and is not
        // included.
        QCOMPARE(money(fx, "select btje from ftxhhzb"), QStringLiteral("90.00"));
        QCOMPARE(money(fx, "select sum(zkhje) from ftxhmxb"), QStringLiteral("140.00"));
    }

    // The card's rate is applied at the time of payment: beer 100 at rate 8 is 80, fruit stays 50,
    // so 130 is taken from the card.
    void storedValueCard()
    {
        TestFixture fx;
        seed::loginCashier(fx, 145);
        seedDebt(fx);
        // The balance equals the amount due exactly, which checks that a card may be emptied to
        // 0.00.
        seedCards(fx, 130);
        DebtPayment p = payment(7, "0", "K001");
        p.holderName = "张会员";
        const LaterPaymentOutcome out = PayDebt(p);
        QVERIFY2(out.paid(), qPrintable(out.message));

        QCOMPARE(money(fx, "select ye from fkb where khkh='K001'"), QStringLiteral("0.00"));
        // Points from the amounts the bill was settled for: 10 % of 100 and 50.
        QCOMPARE(fx.scalar("select kdhzjf from fkb where khkh='K001'").toDouble(), 20.0);
        // The points are 10 % of the 150 the debt was settled for, not of the 130 the card pays.
        // The 15 recorded here and the 5 seeded make the 20 on the card.
        QCOMPARE(
            fx.count("xfjfhzb", "reallsh=:reallsh and khkh='K001' and bcjf=15 and rq='2026-12-20' and czy='赵收银'",
                {{"reallsh", kBill}}),
            1);

        Query h("select * from ftxhhzb");
        QVERIFY(h.first());
        QCOMPARE(h.str("jzfs"), QStringLiteral("储值卡结帐"));
        QCOMPARE(h.str("khkh"), QStringLiteral("K001"));
        QCOMPARE(h.dbl("zkd"), 8.0);
        QCOMPARE(h.money("xsje").format(2), QStringLiteral("150.00"));
        QCOMPARE(h.money("zkhje").format(2), QStringLiteral("130.00"));
        QCOMPARE(h.money("btje").format(2), QStringLiteral("80.00"));
        QCOMPARE(h.money("qtje").format(2), QStringLiteral("50.00"));
        QCOMPARE(h.str("sfybz"), QStringLiteral("是"));
        QCOMPARE(h.str("jzr"), QStringLiteral("李收银")); // who settled it as a debt
        // A card payment is booked under none of the three columns, and they have to be null, not
        // zero.
        QVERIFY(h.isNull("xjjer") && h.isNull("yhkjer") && h.isNull("qdjer"));
        QCOMPARE(h.money("yjjez").format(2), QStringLiteral("30.00"));

        // The lines are replaced by the work copy at the card rate.
        QCOMPARE(fx.count("ftxhmxb"), 2);
        QCOMPARE(money(fx, "select zkhje from ftxhmxb where iid=11"), QStringLiteral("80.00"));
        QCOMPARE(fx.scalar("select zkd from ftxhmxb where iid=11").toDouble(), 8.0);
        // The fruit takes no rate, so the card leaves it at 50 although it earns points.
        QCOMPARE(money(fx, "select zkhje from ftxhmxb where iid=12"), QStringLiteral("50.00"));
        // The cashiers are the other way round from the cash path: here the replaced lines carry
        // the current cashier, and the header and receipt keep the one who settled the bill as a
        // debt.
        QCOMPARE(fx.count("ftxhmxb",
                     "khkh='K001' and jzr='赵收银' and djrq='2026-12-20' "
                     "and bz='欠款结帐转F--> 储值卡结帐'"),
            2);
        // The work rows have to be gone after the payment, or they could be taken up by a later
        // one.
        QCOMPARE(fx.count("ftqdbj"), 0);

        Query v("select * from xhpzhhz");
        QVERIFY(v.first());
        QCOMPARE(v.str("xhpzh"), kBill);
        QCOMPARE(v.str("khmc"), QStringLiteral("张会员"));
        // The consumption record has to agree with itself: balance before 130, less 130 charged,
        // leaves 0. The full price of 150 is kept beside it in xhje.
        QCOMPARE(v.money("yhhje").format(2), QStringLiteral("130.00"));
        QCOMPARE(v.money("yye").format(2), QStringLiteral("130.00"));
        QCOMPARE(v.money("xye").format(2), QStringLiteral("0.00"));
        QCOMPARE(v.money("xhje").format(2), QStringLiteral("150.00"));
        QCOMPARE(v.dbl("kzk"), 8.0);
        QCOMPARE(v.str("kbz"), QStringLiteral("是"));
        QCOMPARE(v.str("djh"), QStringLiteral("S77"));
        QCOMPARE(v.str("xhzt"), QStringLiteral("正常消费"));
        // Two spaces, neither empty nor null, so a query that looks for an empty value will not
        // find this row.
        QCOMPARE(v.str("sfzh"), QStringLiteral("  "));
        QCOMPARE(v.str("drq"), QStringLiteral("2026-12-20"));

        const LaterPaymentReceipt& r = out.receipt;
        QVERIFY(r.memberCard);
        QCOMPARE(r.due.toShortText(), QStringLiteral("130"));
        // Both balances may be absent. QVERIFY leaves the test when one is, so the lines below
        // never read a missing value.
        QVERIFY(r.balanceBefore && r.balanceAfter);
        QCOMPARE(r.balanceBefore->toShortText(), QStringLiteral("130"));
        QCOMPARE(r.balanceAfter->toShortText(), QStringLiteral("0"));
        QCOMPARE(r.cashier, QStringLiteral("李收银"));
        QCOMPARE(r.billNumber, kBill);
        BandedReport& form = FillLaterPaymentReceipt(r);
        // Card number, type and rate are joined into one text without separators, and the printed
        // receipt is searched for exactly this form.
        QCOMPARE(form.text("qfykh"), QStringLiteral("K001卡类型:金卡折扣:8"));
        QCOMPARE(form.text("QRLabel25"), QStringLiteral("原余额："));
        QCOMPARE(form.text("qyy"), QStringLiteral("现余额："));
        QCOMPARE(r.lines.size(), 2);
    }

    // The amount due is 130 and the card holds 129.99, so a check that rounds or compares loosely
    // would let it through.
    void storedValueCardShortByOneCent()
    {
        TestFixture fx;
        seed::loginCashier(fx, 145);
        seedDebt(fx);
        seedCards(fx, 129.99);
        const QString before = snapshot();
        const LaterPaymentOutcome out = PayDebt(payment(7, "0", "K001"));
        QCOMPARE(out.status, LaterPaymentOutcome::Refused);
        QCOMPARE(out.message, QStringLiteral("会员余额不足,请先充值！"));
        QCOMPARE(snapshot(), before);
        // A discount within the balance lets the same card pay.
        QVERIFY(PayDebt(payment(7, "0.01", "K001")).paid());
        QCOMPARE(money(fx, "select ye from fkb where khkh='K001'"), QStringLiteral("0.00"));
        // One row after two attempts shows that the refused one earned no points.
        QCOMPARE(fx.count("xfjfhzb"), 1);
    }

    // A plain card gives its rate but holds no money: 130 at the card rate less 10 discount makes
    // 120, paid outside the card. The balance of 0 therefore neither blocks the payment nor
    // changes.
    void plainCard()
    {
        TestFixture fx;
        seed::loginCashier(fx, 145);
        seedDebt(fx);
        seedCards(fx);
        DebtPayment p = payment(12, "10", "K002");
        p.holderName = "李会员";
        const LaterPaymentOutcome out = PayDebt(p);
        QVERIFY2(out.paid(), qPrintable(out.message));
        QCOMPARE(money(fx, "select ye from fkb where khkh='K002'"), QStringLiteral("0.00"));
        QCOMPARE(money(fx, "select zkhje from ftxhhzb"), QStringLiteral("120.00"));
        QCOMPARE(money(fx, "select Sgsryhje from ftxhhzb"), QStringLiteral("10.00"));
        Query v("select * from xhpzhhz");
        QVERIFY(v.first());
        // Both balances are written as 0.00 for a plain card, while the receipt below leaves the
        // balance fields blank.
        QCOMPARE(v.money("xye").format(2), QStringLiteral("0.00"));
        QCOMPARE(v.money("yye").format(2), QStringLiteral("0.00"));
        QCOMPARE(v.money("yhhje").format(2), QStringLiteral("120.00"));
        QCOMPARE(v.str("kbz"), QStringLiteral("否"));
        QCOMPARE(v.str("khmc"), QStringLiteral("李会员"));
        QCOMPARE(out.receipt.paid.toShortText(), QStringLiteral("120"));
        BandedReport& form = FillLaterPaymentReceipt(out.receipt);
        QCOMPARE(form.text("qyye"), QString());
        QCOMPARE(form.text("QRLabel25"), QString());
        QCOMPARE(form.text("QRLabel22"), QStringLiteral("优惠金额："));
    }

    // Silver has rate 9 and takes no points: beer 90 and fruit 50 make 140, so 500 goes down to
    // 360.
    void cardWithPassword()
    {
        TestFixture fx;
        seed::loginCashier(fx, 145);
        seedDebt(fx);
        seedCards(fx);
        DebtPayment p = payment(7, "0", "K003");
        p.cardPassword = "123456";
        QVERIFY(PayDebt(p).paid());
        MemberCard card;
        // The password check runs first and its result is handed to the card check. An empty text
        // means the card may pay, any other text is the reason for the refusal; the card's data
        // comes back through the last argument.
        QCOMPARE(CheckPayingCard("K003", VerifyCardPassword("K003", "123456"), true, &card), QString());
        QVERIFY(card.needsPassword);
        QCOMPARE(money(fx, "select ye from fkb where khkh='K003'"), QStringLiteral("360.00")); // 500 - 90 - 50
        // A type with 0 % writes no points row at all, not a row of zero points.
        QCOMPARE(fx.count("xfjfhzb"), 0); // jfl 0
    }

    // The card's password is checked once, with no transaction open; a hash changed after the check
    // (same password, new salt) refuses the payment with every table as it was.
    void cardPasswordCheckedBeforeTheTransaction_data()
    {
        QTest::addColumn<bool>("hashChanges");
        QTest::newRow("hash kept") << false;
        QTest::newRow("hash changed after the check") << true;
    }
    void cardPasswordCheckedBeforeTheTransaction()
    {
        QFETCH(bool, hashChanges);
        TestFixture fx;
        seed::loginCashier(fx, 145);
        seedDebt(fx);
        seedCards(fx);
        QString before;
        // The callback runs between the password check and the payment's own work, which is the
        // only moment at which a changed hash can be slipped in. The object has to exist before
        // PayDebt is called.
        PasswordChecks checks([&] {
            if (hashChanges)
                fx.exec("update fkb set mm=:mm where khkh='K003'", {{"mm", HashPassword("123456")}});
            // Taken after the hash was changed. A snapshot from before the callback would differ
            // by the test's own update and the comparison below would fail.
            before = snapshot();
        });
        DebtPayment p = payment(7, "0", "K003");
        p.cardPassword = "123456";
        const LaterPaymentOutcome out = PayDebt(p);
        QCOMPARE(checks.count(), 1);
        QVERIFY(!checks.ranInTransaction());
        QCOMPARE(out.paid(), !hashChanges);
        if (hashChanges) {
            // The customer sees the same message as for a wrong password, although the password
            // typed was right.
            QCOMPARE(out.message, QStringLiteral("卡号或密码不对！"));
            QCOMPARE(snapshot(), before);
        }
    }

    // The card's rate of 8 must not reach these two lines: without a quantity or a known item the
    // beer stays at 20, not 16, and the old wine at 30, both at their stored rate.
    void linesWithoutQuantityOrItemKeepTheirAmounts()
    {
        TestFixture fx;
        seed::loginCashier(fx, 145);
        seed::items(fx);
        seed::line(fx, kBill, kOpened, "欠款结帐", kOwedOn, {11, "啤酒", "吧台", 0, 20, 10, 20});
        seed::line(fx, kBill, kOpened, "欠款结帐", kOwedOn, {12, "旧酒", "吧台", 1, 30, 10, 30});
        seed::header(fx, kBill, kOpened, "欠款结帐", kOwedOn, QString(), QStringLiteral("否"));
        seedCards(fx);
        QVERIFY(PayDebt(payment(12, "0", "K002")).paid());
        QCOMPARE(money(fx, "select zkhje from ftxhmxb where iid=11"), QStringLiteral("20.00"));
        QCOMPARE(fx.scalar("select zkd from ftxhmxb where iid=11").toDouble(), 10.0);
        QCOMPARE(money(fx, "select zkhje from ftxhmxb where iid=12"), QStringLiteral("30.00"));
        // Only the beer earns points, with its stored amount: 10 % of 20.
        QCOMPARE(fx.scalar("select bcjf from xfjfhzb").toDouble(), 2.0);
    }

    void refusalsChangeNothing_data()
    {
        // Each row has to give its values in this order. The plain literals in the rows are turned
        // into QString by Qt Test, so they match the QString columns.
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<bool>("lost");
        QTest::addColumn<QString>("message");
        // An index of -1 is what a combo box reports while nothing is chosen.
        QTest::newRow("no method") << -1 << ""
                                   << ""
                                   << "0" << false << "请先选择结帐方式！";
        QTest::newRow("debt again") << 1 << ""
                                    << ""
                                    << "0" << false << "不能选择这种结帐方式";
        // Entry 8 is the separator \".\" in the list of methods, so it is answered as if nothing
        // had been chosen.
        QTest::newRow("full stop") << 8 << ""
                                   << ""
                                   << "0" << false << "请您先选择结帐方式";
        QTest::newRow("sign bill") << 11 << ""
                                   << ""
                                   << "0" << false << "不能选择这种结帐方式";
        // One cent above the 150 owed, the smallest discount that has to be refused.
        QTest::newRow("discount above the debt") << 0 << ""
                                                 << ""
                                                 << "150.01" << false << "优惠金额不能大于应收金额！";
        QTest::newRow("negative discount") << 0 << ""
                                           << ""
                                           << "-1" << false << "优惠金额不能小于0！";
        // The limit is the amount at the card's rate: silver makes 90 + 50 = 140, so 140.01 is
        // refused although it is below the 150 of the debt.
        QTest::newRow("card discount above the card amount") << 7 << "K003"
                                                             << "123456"
                                                             << "140.01" << false << "优惠金额不能大于应收金额！";
        QTest::newRow("plain card as stored-value") << 7 << "K002"
                                                    << ""
                                                    << "0" << false << "此卡不是储值卡！";
        QTest::newRow("stored-value card as plain") << 12 << "K001"
                                                    << ""
                                                    << "0" << false << "此卡不是非储值卡！";
        QTest::newRow("lost card") << 7 << "K001"
                                   << ""
                                   << "0" << true << "此卡已挂失，不能消费！";
        // The right password is given, so the missing type is the only reason left for the
        // refusal.
        QTest::newRow("card type missing") << 7 << "K004"
                                           << "4444"
                                           << "0" << false << "此卡的会员类型不存在,不能消费！";
        // A card whose type is gone still needs its password.
        QTest::newRow("card type missing, no password") << 7 << "K004"
                                                        << ""
                                                        << "0" << false << "卡号或密码不对！";
        QTest::newRow("wrong password") << 7 << "K003"
                                        << "654321"
                                        << "0" << false << "卡号或密码不对！";
        QTest::newRow("unknown card") << 12 << "K999"
                                      << ""
                                      << "0" << false << "卡号不存在,不能消费！";
    }
    void refusalsChangeNothing()
    {
        QFETCH(int, method);
        QFETCH(QString, card);
        QFETCH(QString, password);
        QFETCH(QString, discount);
        QFETCH(bool, lost);
        TestFixture fx;
        seed::loginCashier(fx, 145);
        seedDebt(fx);
        // A balance of 1000 is far above the debt, so no gold card row can be refused for lack of
        // money and hide the reason it is meant to show.
        seedCards(fx, 1000);
        if (lost)
            fx.exec("insert into gsb(khkh, gsflag) values(:khkh, 'Y')", {{"khkh", card}});
        const QString before = snapshot();
        DebtPayment p = payment(method, discount, card);
        p.cardPassword = password;
        const LaterPaymentOutcome out = PayDebt(p);
        QCOMPARE(out.status, LaterPaymentOutcome::Refused);
        // QTEST compares with the column of that name in the current row, which is why the message
        // is not fetched above.
        QTEST(out.message, "message");
        QCOMPARE(snapshot(), before);
    }

    // Each row breaks an insert into one table on one path. The last step of the card path matters
    // most, because the balance, lines and header have been handled by then and all have to be
    // rolled back.
    void failureInsideEachTransaction_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("failingTable");
        QTest::addColumn<QString>("message");
        QTest::newRow("common path") << 0 << ""
                                     << "ftxhhzb"
                                     << "消费失败，请核对一下数据后，再重新消费";
        QTest::newRow("cash and voucher") << 10 << ""
                                          << "ftxhhzb"
                                          << "数据操作失败，请核对一下数据，再进行操作！";
        QTest::newRow("stored-value card, last step") << 7 << "K001"
                                                      << "xhpzhhz"
                                                      << "消费失败，请核对一下数据后，再重新消费";
        QTest::newRow("plain card, settled lines") << 12 << "K002"
                                                   << "ftxhmxb"
                                                   << "消费失败，请核对一下数据后，再重新消费";
    }
    void failureInsideEachTransaction()
    {
        QFETCH(int, method);
        QFETCH(QString, card);
        QFETCH(QString, failingTable);
        TestFixture fx;
        seed::loginCashier(fx, 145);
        seedDebt(fx);
        seedCards(fx, 1000);
        const QString before = snapshot();
        // The trigger makes the database reject inserts into the chosen table, while updates and
        // deletes still work. Its text never reaches the user, who sees the message of the path.
        fx.exec(
            QStringLiteral("create trigger injected before insert on %1 begin select raise(abort, 'disk full'); end")
                .arg(failingTable));
        const LaterPaymentOutcome out = PayDebt(payment(method, "0", card));
        // Failed stands for an error while writing, Refused for a check that stopped the payment
        // before it.
        QCOMPARE(out.status, LaterPaymentOutcome::Failed);
        QTEST(out.message, "message");
        QCOMPARE(snapshot(), before);
        fx.exec("drop trigger injected");
        // The same payment has to succeed once the trigger is gone, which shows that no open
        // transaction or work row was left by the failure.
        QVERIFY(PayDebt(payment(method, "0", card)).paid());
    }

    void dialogOpensWithNothingChosen()
    {
        TestFixture fx;
        seedDebt(fx);
        fx.exec("insert into qddwb(dwbh, dwmc, zkd) values('D01', '华宇公司', 5)");
        // A failed check leaves only the lambda it stands in. This flag is set after the last
        // check and tested at the end, so an inspection that was cut short or never ran is
        // noticed.
        bool checked = false;
        fx.prompts.onDialog([&](QDialog* d) {
            auto* dlg = qobject_cast<DebtPaymentDialog*>(d);
            // The checks sit in a lambda without a result because QCOMPARE and QVERIFY return
            // without a value. After a failure control comes back to the callback, which still
            // closes the dialog.
            const auto inspect = [&] {
                // isVisible is true only when the parents are shown too, so without this line the
                // checks for visible fields would fail.
                dlg->show();
                QCOMPARE(Control<QComboBox>(dlg, "ComboBox1")->currentIndex(), -1);
                QCOMPARE(Control<QComboBox>(dlg, "ComboBox1")->count(), 13);
                QCOMPARE(Control<QLineEdit>(dlg, "Edit7")->text(), QStringLiteral("0"));
                QCOMPARE(Control<QLineEdit>(dlg, "Edit5")->text(), QStringLiteral("150"));
                QCOMPARE(Control<QLineEdit>(dlg, "Edit4")->text(), QStringLiteral("A01豪华包"));
                QCOMPARE(Control<QLineEdit>(dlg, "Edit6")->text(), QStringLiteral("A01"));
                QVERIFY(
                    !Control<QLineEdit>(dlg, "Edit1")->isVisible() && !Control<QLineEdit>(dlg, "Edit2")->isVisible());
                QVERIFY(!Control<QFrame>(dlg, "pqd")->isVisible() && !Control<QFrame>(dlg, "fy")->isVisible()
                    && !Control<QLineEdit>(dlg, "Edit3")->isVisible());

                Control<QComboBox>(dlg, "ComboBox1")->setCurrentIndex(8); // "." changes nothing
                // Setting the index from code does not emit activated, the signal of a user's
                // choice, so the test calls the handler itself after each change.
                dlg->methodChosen();
                QVERIFY(!Control<QLineEdit>(dlg, "Edit1")->isVisible() && !Control<QFrame>(dlg, "pqd")->isVisible()
                    && Control<QLineEdit>(dlg, "Edit7")->isVisible());

                Control<QComboBox>(dlg, "ComboBox1")->setCurrentIndex(11);
                dlg->methodChosen();
                QVERIFY(Control<QFrame>(dlg, "pqd")->isVisible());
                QVERIFY(!Control<QLineEdit>(dlg, "Edit7")->isVisible());
                QCOMPARE(Control<QComboBox>(dlg, "ComboBox2")->itemText(0), QStringLiteral("D01 华宇公司"));
                Control<QComboBox>(dlg, "ComboBox2")->setCurrentIndex(0);
                dlg->companyChosen();
                QCOMPARE(
                    Control<QLineEdit>(dlg, "Edit13")->text(), QStringLiteral("100")); // beer at rate 5, fruit as it is
                // The dialog offers the sign bill and even works out its amount, but the payment
                // is refused and the dialog stays open for another method.
                QTest::mouseClick(Control<QPushButton>(dlg, "spSkinButton5"), Qt::LeftButton);
                QCOMPARE(fx.prompts.last(), QStringLiteral("不能选择这种结帐方式"));

                Control<QComboBox>(dlg, "ComboBox1")->setCurrentIndex(0);
                dlg->methodChosen();
                QVERIFY(Control<QLineEdit>(dlg, "Edit1")->isVisible() && !Control<QFrame>(dlg, "pqd")->isVisible());
                Control<QLineEdit>(dlg, "Edit5")->setText("480");
                Control<QLineEdit>(dlg, "Edit7")->setText("20");
                QTest::keyClicks(Control<QLineEdit>(dlg, "Edit1"), "500");
                // Change is the cash received less what is due after the discount: 500 - (480 -
                // 20) = 40.
                QCOMPARE(Control<QLineEdit>(dlg, "Edit2")->text(), QStringLiteral("40"));
                checked = true;
            };
            inspect();
            QTest::mouseClick(Control<QPushButton>(dlg, "spSkinButton1"), Qt::LeftButton);
            return dlg->result();
        });
        QCOMPARE(OpenDebtSettlement(kBill), int(QDialog::Rejected));
        QVERIFY(checked);
        // Closing the dialog without paying leaves the bill a debt, whatever methods and amounts
        // were tried in it.
        QCOMPARE(fx.scalar("select jzfs from ftxhhzb").toString(), QStringLiteral("欠款结帐"));
        QCOMPARE(fx.count("ftqdbj"), 0);
    }

    // A card entered under one method, then cash chosen: the bill is paid at its own amounts.
    void cardLookupThenCash()
    {
        TestFixture fx;
        seed::loginCashier(fx, 145);
        seedDebt(fx);
        seedCards(fx);
        fx.prompts.onDialog([&](QDialog* d) {
            auto* dlg = qobject_cast<DebtPaymentDialog*>(d);
            const auto inspect = [&] {
                dlg->show();
                Control<QComboBox>(dlg, "ComboBox1")->setCurrentIndex(7);
                dlg->methodChosen();
                // For a stored-value card Edit11 shows the balance, so it is read-only and there
                // is no change to work out.
                QVERIFY(Control<QFrame>(dlg, "fy")->isVisible() && Control<QLineEdit>(dlg, "Edit11")->isReadOnly()
                    && !Control<QLineEdit>(dlg, "edit14")->isVisible());
                QCOMPARE(Control<QLabel>(dlg, "Label10")->text(), QStringLiteral("余额"));
                Control<QLineEdit>(dlg, "Edit8")->setFocus();
                QTest::keyClicks(Control<QLineEdit>(dlg, "Edit8"), "K001");
                QTest::keyClick(Control<QLineEdit>(dlg, "Edit8"), Qt::Key_Return);
                dlg->lookUpCard();
                QCOMPARE(Control<QLineEdit>(dlg, "Edit10")->text(), QStringLiteral("张会员"));
                QCOMPARE(Control<QLineEdit>(dlg, "Edit11")->text(), QStringLiteral("130"));
                // The amount due at the card's rate, 80 + 50. It equals the balance above only
                // because both happen to be 130 here.
                QCOMPARE(Control<QLineEdit>(dlg, "Edit12")->text(), QStringLiteral("130"));
                // The lookup shows the discounted amount without leaving work rows, so changing
                // the method later has nothing to clean up.
                QCOMPARE(fx.count("ftqdbj"), 0);

                Control<QComboBox>(dlg, "ComboBox1")->setCurrentIndex(12);
                dlg->methodChosen();
                // With a plain card the same field takes the money received, so it opens for input
                // and the change field appears: 200 - 180 = 20.
                QVERIFY(
                    !Control<QLineEdit>(dlg, "Edit11")->isReadOnly() && Control<QLineEdit>(dlg, "edit14")->isVisible());
                QCOMPARE(Control<QLabel>(dlg, "Label10")->text(), QStringLiteral("收到"));
                Control<QLineEdit>(dlg, "Edit12")->setText("180");
                Control<QLineEdit>(dlg, "Edit11")->setText("200");
                QCOMPARE(Control<QLineEdit>(dlg, "edit14")->text(), QStringLiteral("20"));
            };
            inspect();
            Control<QComboBox>(dlg, "ComboBox1")->setCurrentIndex(0);
            dlg->methodChosen();
            QTest::mouseClick(Control<QPushButton>(dlg, "spSkinButton5"), Qt::LeftButton);
            return dlg->result();
        });
        QCOMPARE(OpenDebtSettlement(kBill), int(QDialog::Accepted));
        QCOMPARE(fx.count("ftxhmxb"), 2);
        // The beer is back at 100, not the 80 of the card's rate, and the 180 typed for the plain
        // card has no effect either. Only the method chosen last counts.
        QCOMPARE(money(fx, "select btje from ftxhhzb"), QStringLiteral("100.00"));
        QCOMPARE(money(fx, "select qtje from ftxhhzb"), QStringLiteral("50.00"));
        QCOMPARE(money(fx, "select zkhje from ftxhhzb"), QStringLiteral("150.00"));
        QCOMPARE(money(fx, "select ye from fkb where khkh='K001'"), QStringLiteral("130.00"));
        QCOMPARE(fx.count("ftqdbj"), 0);
    }

    // Follows a card payment from the dialog to the printed text. The callback makes no checks of
    // its own, so it needs no inner lambda.
    void cardPaymentPreviewsTheMemberCardReceipt()
    {
        TestFixture fx;
        seed::loginCashier(fx, 145);
        seedDebt(fx);
        seedCards(fx);
        fx.prompts.onDialog([&](QDialog* d) {
            auto* dlg = qobject_cast<DebtPaymentDialog*>(d);
            dlg->show();
            Control<QComboBox>(dlg, "ComboBox1")->setCurrentIndex(7);
            dlg->methodChosen();
            Control<QLineEdit>(dlg, "Edit8")->setText("K001");
            dlg->lookUpCard();
            QTest::mouseClick(Control<QPushButton>(dlg, "spSkinButton5"), Qt::LeftButton);
            return dlg->result();
        });
        QStringList printed;
        // Only the preview is kept, as text lines. The hook has to be in place before the dialog
        // opens, because the receipt is produced within that call.
        SetReportHook([&](BandedReport& r, ReportOutput o) {
            if (o == ReportOutput::Preview)
                printed = r.textLines();
            return true;
        });
        QCOMPARE(OpenDebtSettlement(kBill), int(QDialog::Accepted));
        // The hook refers to a local list, so it is removed before the list goes out of scope.
        SetReportHook({});
        const QString all = printed.join(QLatin1Char('\n'));
        QVERIFY2(printed.contains(QStringLiteral("会员卡号： K001卡类型:金卡折扣:8")), qPrintable(all));
        QVERIFY2(printed.contains(QStringLiteral("原余额： 130")), qPrintable(all));
        QVERIFY2(printed.contains(QStringLiteral("现余额： 0")), qPrintable(all));
        QVERIFY2(printed.contains(QStringLiteral("结帐人： 李收银")), qPrintable(all));
        // The test never sets a holder's name. It gets into the record through the lookup, which
        // filled it in from the card.
        QCOMPARE(fx.count("xhpzhhz", "khmc='张会员'"), 1);
    }

    // The dialog is used directly and never run, since only the lookup is of interest. No cards
    // are seeded, so the number cannot be found.
    void unknownCardIsClearedByTheLookup()
    {
        TestFixture fx;
        seedDebt(fx);
        DebtPaymentDialog dlg;
        dlg.setBill(kBill);
        Control<QComboBox>(&dlg, "ComboBox1")->setCurrentIndex(7);
        dlg.methodChosen();
        Control<QLineEdit>(&dlg, "Edit8")->setText("K999");
        dlg.lookUpCard();
        QCOMPARE(fx.prompts.last(), QStringLiteral("不存在此会员卡号！"));
        // The field is emptied after the message, so the unknown number cannot be carried into a
        // payment.
        QCOMPARE(Control<QLineEdit>(&dlg, "Edit8")->text(), QString());
    }
};

KARVEX_TEST(TestDebtPayment)
#include "test_debt_payment.moc"
