// Later payment of a debt bill, with the member-card checks, points, voucher and balance.
#include "checkout/debt_payment.h"

#include "checkout/card_payment.h"
#include "checkout/checkout_commit.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "ledger/settled_bills.h"

#include <vector>

namespace {

// Settles a debt bill when it is paid later. PayDebt is the way in: it checks the method, the
// amounts and the old header, then copies the bill's lines into the work table ftqdbj and lets
// payPlain or payByCard write the lines, the header and the receipt, all in one transaction. A
// Refused exception carries its own text to the operator, while a DbError becomes a general
// failure text; either one leaves the transaction uncommitted. ftqdbj is shared by all these
// payments, so each one must leave it empty.
const QString kConsumeFailure = QStringLiteral("消费失败，请核对一下数据后，再重新消费");
const QString kDataFailure = QStringLiteral("数据操作失败，请核对一下数据，再进行操作！");
const QString kShortBalance = QStringLiteral("会员余额不足,请先充值！");
const QString kLineOrder = QStringLiteral("dl collate gbk,iid");

using laterpay::Refused;

// The index counts within the debt payment's own method list, so it must not be looked up in
// another list.
PaymentMethod methodOf(const DebtPayment& p)
{
    return MethodAt(MethodList::DebtPayment, p.methodIndex);
}

// Only the total and the deposit carry over from the old header here; the callers fill in the
// settled amount, discount, rate and cashier.
BillHeader headerFor(const DebtPayment& p, const BillHeader& old, const QString& method, const QVariantMap& firstLine)
{
    BillHeader h = laterpay::PaidHeader(firstLine);
    h.roomNo = p.roomNo;
    h.roomName = p.roomName;
    h.billNumber = p.billNumber;
    h.method = method;
    h.total = old.total;
    h.deposit = old.deposit;
    return h;
}

// Common and cash-and-voucher paths: the lines keep their amounts.
void payPlain(const DebtPayment& p, const BillHeader& old, const QString& method, Money y, Money invoice,
    const QString& remark, LaterPaymentReceipt& r)
{
    const bool voucher = methodOf(p) == MethodCashVoucher;
    QVariantMap stamp {{QStringLiteral("jzfs"), method}, {QStringLiteral("bz"), remark},
        {QStringLiteral("djrq"), Clock::today()}, {QStringLiteral("reallsh"), p.billNumber}};
    // Only the stamps and zkd change in the work copy, not the line amounts, which is why the
    // header below can take its sums from the old one.
    Exec(QStringLiteral("update ftqdbj set jzfs= :jzfs,bz= :bz,zkd=10,djrq= :djrq where reallsh= :reallsh"), stamp);
    StampBillLines(p.billNumber, method, remark, Clock::today(), true);
    // This comes before FirstWorkLine reads the copy, so the header's cashier is the current user.
    // payByCard reads the line first and keeps the earlier cashier.
    Exec(QStringLiteral("update ftqdbj set jzr= :jzr where reallsh= :reallsh"),
        {{QStringLiteral("jzr"), CurLoginUser}, {QStringLiteral("reallsh"), p.billNumber}});

    const QVariantMap firstLine = laterpay::FirstWorkLine(kLineOrder);
    BillHeader h = headerFor(p, old, method, firstLine);
    const Money due = old.settled;
    h.cashier = firstLine.value(QStringLiteral("jzr")).toString();
    h.cardOrCompany = firstLine.value(QStringLiteral("khkh")).toString();
    h.bar = old.bar;
    h.kitchen = old.kitchen;
    h.other = old.other;
    // A voucher is a part of the payment, a discount lowers it. With 100.00 due and y at 20.00,
    // cash and voucher gives voucher 20.00, discount 0 and settled 100.00; another method gives
    // voucher 0, discount 20.00 and settled 80.00.
    h.voucher = voucher ? y : Money();
    h.discount = voucher ? Money() : y;
    h.settled = voucher ? due : due - y;
    h.invoice = invoice;
    r.lines = laterpay::WorkCopyLines(kLineOrder);
    ReplaceBillHeader(h);

    laterpay::FillReceiptHead(r, firstLine, p.roomNo, method);
    r.billNumber = voucher ? firstLine.value(QStringLiteral("zdlsh")).toString() : p.billNumber;
    r.due = due;
    r.discount = y;
    r.voucher = voucher;
    r.paid = voucher ? due : due - y;
}

// Card paths: the card rate on the lines again, points, voucher and, for a stored-value card, the balance.
void payByCard(const DebtPayment& p, const BillHeader& old, const MemberCard& card, const QString& method, Money y,
    Money invoice, const QString& remark, LaterPaymentReceipt& r)
{
    const bool stored = methodOf(p) == MethodStoredCard;
    const QDate today = Clock::today();
    // The updates in this function need no where clause, because the work table holds only the
    // bill PayDebt has just copied.
    Exec(QStringLiteral("update ftqdbj set khkh= :khkh,djrq= :djrq"),
        {{QStringLiteral("khkh"), card.cardNo}, {QStringLiteral("djrq"), today}});

    // Points come from the amount the bill was settled for, not from the new card-rate amount.
    const double points = EarnedPoints(QStringLiteral("ftqdbj"), card.pointsRate);

    ApplyRateToLines(QStringLiteral("ftqdbj"), card.rate, true);
    const LineSums sums = SumLines(QStringLiteral("ftqdbj"), QStringLiteral("zkhje"));
    const Money charged = sums.settled.rounded(2);
    // The discount is checked a second time because the card's rate may bring the bill below its
    // old settled amount. If that was 100.00, a discount of 90.00 passed in PayDebt, but with the
    // lines now at 80.00 the amount would become -10.00.
    laterpay::CheckDiscount(y, charged, QStringLiteral("优惠金额"));
    const Money amount = charged - y;
    // This turns a short balance away before the bill is written; ChargeCard below still has the
    // last word when it takes the money.
    if (stored && card.balance < amount)
        throw Refused {kShortBalance};

    // The same order serves the first line and the receipt lines, so the head of the receipt is
    // taken from the line that is printed first.
    const QString order = stored ? QStringLiteral("xl collate gbk,iid") : kLineOrder;
    const QVariantMap firstLine = laterpay::FirstWorkLine(order);
    BillHeader h = headerFor(p, old, method, firstLine);
    r.lines = laterpay::WorkCopyLines(order);
    // The header keeps the cashier who settled the bill as a debt; the lines get the current one.
    h.cashier = firstLine.value(QStringLiteral("jzr")).toString();

    BookBillPoints(p.billNumber, card.cardNo, points, today, CurLoginUser);
    Exec(QStringLiteral("update ftqdbj set jzfs= :jzfs,bz= :bz,jzr= :jzr,djrq= :djrq"),
        {{QStringLiteral("jzfs"), method}, {QStringLiteral("bz"), remark}, {QStringLiteral("jzr"), CurLoginUser},
            {QStringLiteral("djrq"), today}});

    h.cardOrCompany = card.cardNo;
    h.rate = card.rate;
    h.settled = amount;
    h.bar = sums.bar;
    h.kitchen = sums.kitchen;
    h.other = sums.other;
    h.discount = y;
    h.invoice = invoice;

    // The copy replaces the bill's lines only now, when it carries the card, the rate, the method
    // and the remark. A later change to ftqdbj would not reach the bill.
    ReplaceBillLines(p.billNumber, QStringLiteral("ftqdbj"));
    ReplaceBillHeader(h);

    Money before;
    Money after;
    if (stored) {
        // ChargeCard reports the balance it found, and the new one is derived from it: 300.00
        // before and 80.00 charged leave 220.00. For a card without stored value both stay at
        // their initial Money value.
        if (!ChargeCard(card.cardNo, amount, &before))
            throw Refused {kShortBalance};
        after = before - amount;
    }
    // A voucher is written for both kinds of card. Its total is the bill's undiscounted one, while
    // charged is what remains after the rate and the discount.
    CardVoucher v;
    v.billNumber = p.billNumber;
    v.cardNo = card.cardNo;
    v.holder = p.holderName;
    v.kind = stored ? CardKind::StoredValue : CardKind::WithoutStoredValue;
    v.orderNo = firstLine.value(QStringLiteral("sgdh")).toString();
    v.total = old.total;
    v.rate = card.rate;
    v.charged = amount;
    v.balanceBefore = before;
    v.balanceAfter = after;
    WriteCardVoucherNow(v);

    r.memberCard = true;
    laterpay::FillReceiptHead(r, firstLine, p.roomNo, method);
    r.billNumber = p.billNumber;
    // Due and paid are both the amount after the discount here, whereas payPlain shows the old
    // settled amount as due.
    r.due = amount;
    r.discount = y;
    r.paid = amount;
    r.cardNo = card.cardNo;
    r.cardType = card.type;
    r.cardRate = card.rate;
    if (stored) {
        r.balanceBefore = before;
        r.balanceAfter = after;
    }
}

LaterPaymentOutcome outcome(LaterPaymentOutcome::Status s, const QString& message)
{
    LaterPaymentOutcome o;
    o.status = s;
    o.message = message;
    return o;
}

} // namespace

// The checkout's checks run first and fill in *card; its type is then used for the extra test, so
// the order matters.
QString CheckPayingCard(
    const QString& cardNo, const VerifiedCardPassword& verified, bool storedValueMethod, MemberCard* card)
{
    const QString refusal
        = CheckCardForCheckout(storedValueMethod ? MethodStoredCard : MethodPlainCard, cardNo, verified, card);
    if (!refusal.isEmpty())
        return refusal;
    // Without its type the card's rate and points are unknown: the card does not pay.
    if (Scalar(QStringLiteral("select count(*) from fyklxb where klx= :klx"), {{QStringLiteral("klx"), card->type}})
            .toInt()
        == 0)
        return QStringLiteral("此卡的会员类型不存在,不能消费！");
    return {};
}

// Lines that take part are reckoned afresh from xsje, and the others add their stored zkhje. A
// bill without lines gives the initial Money value. Nothing is written.
Money BillAmountAtRate(const QString& billNumber, double rate)
{
    Money sum;
    Query q(QStringLiteral("select m.sl,m.xsje,m.zkhje,%1 as yf from ftxhmxb m where m.reallsh= :reallsh")
                .arg(TakesPartInDiscountsSql(QStringLiteral("m"))));
    q.bind(QStringLiteral("reallsh"), billNumber);
    q.exec();
    while (q.next())
        sum += q.flag(QStringLiteral("yf")) ? q.money(QStringLiteral("xsje")).discounted(rate)
                                            : q.money(QStringLiteral("zkhje"));
    return sum;
}

LaterPaymentOutcome PayDebt(const DebtPayment& p)
{
    const PaymentMethod chosen = methodOf(p);
    if (chosen == MethodNone)
        return outcome(LaterPaymentOutcome::Refused, QStringLiteral("请先选择结帐方式！"));
    if (chosen == MethodDebt || chosen == MethodSignBill)
        return outcome(LaterPaymentOutcome::Refused, QStringLiteral("不能选择这种结帐方式"));
    if (chosen == MethodBlank)
        return outcome(LaterPaymentOutcome::Refused, QStringLiteral("请您先选择结帐方式"));
    const QString method = MethodInfo(chosen).caption;
    const bool voucher = chosen == MethodCashVoucher;
    const bool byCard = MethodIsCard(chosen);
    const QString caption = voucher ? QStringLiteral("其中赠卷金额") : QStringLiteral("优惠金额");

    LaterPaymentOutcome out;
    try {
        // The amounts are read inside the try, so that a refusal thrown for a bad field ends as an
        // outcome and does not reach the dialog.
        const Money y = laterpay::AmountField(p.discountText, caption);
        const Money invoice = p.invoice ? laterpay::AmountField(p.invoiceText, QStringLiteral("发票金额")) : Money();
        const auto old = ReadBillHeader(p.billNumber);
        // The bill must still be a debt and still be marked unpaid, which turns away a second
        // payment of a bill that was settled while the dialog stood open.
        if (!old || MethodOfCaption(old->method) != MethodDebt || old->paidMark != QStringLiteral("否"))
            return outcome(LaterPaymentOutcome::Refused, QStringLiteral("没有欠款单！"));
        laterpay::CheckDiscount(y, old->settled, caption);
        MemberCard card;
        // The password is verified before the write lock is taken; inside, only the hash it opened is compared.
        const VerifiedCardPassword verified
            = byCard ? VerifyCardPassword(p.cardNo, p.cardPassword) : VerifiedCardPassword {};

        Transaction t;
        if (byCard) {
            const QString refusal = CheckPayingCard(p.cardNo, verified, chosen == MethodStoredCard, &card);
            if (!refusal.isEmpty())
                throw Refused {refusal};
        }
        laterpay::FillWorkCopy(p.billNumber);
        if (Scalar(QStringLiteral("select count(*) from ftqdbj")).toInt() == 0)
            throw Refused {QStringLiteral("没有欠款单！")};
        const QString remark = LaterPaymentRemark(QStringLiteral("欠款结帐转"), old->businessDay, method);
        if (byCard)
            payByCard(p, *old, card, method, y, invoice, remark, out.receipt);
        else
            payPlain(p, *old, method, y, invoice, remark, out.receipt);
        // Emptying the copy belongs to the same transaction, so the paid bill and the empty work
        // table are committed together.
        EmptyLaterPaymentWorkCopy();
        t.commit();
        out.status = LaterPaymentOutcome::Paid;
        return out;
    } catch (const Refused& r) {
        // The whole outcome is replaced, so a receipt that was partly filled before the exception
        // is not returned.
        out = outcome(LaterPaymentOutcome::Refused, r.message);
    } catch (const DbError&) {
        out = outcome(LaterPaymentOutcome::Failed, voucher ? kDataFailure : kConsumeFailure);
    }
    // The work copy is empty outside a payment, also after a refused or failed one.
    try {
        // The transaction has ended with the try block above, so this runs on its own. A DbError
        // here is swallowed to keep the first outcome and its message.
        EmptyLaterPaymentWorkCopy();
    } catch (const DbError&) {
    }
    return out;
}
