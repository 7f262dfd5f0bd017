// Later payment of a sign bill, and the steps the debt settlement shares with it.
#include "checkout/sign_bill_payment.h"

#include "checkout/checkout_commands.h"
#include "checkout/checkout_rates.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/line_columns.h"
#include "core/routines.h"
#include "ledger/payment_methods.h"

namespace {

const QString kDataFailure = QStringLiteral("数据操作失败，请核对一下数据，再进行操作！");

// The receipt of a refused outcome stays at its defaults; only status and message are meant for
// the caller.
LaterPaymentOutcome refused(const QString& message)
{
    LaterPaymentOutcome o;
    o.status = LaterPaymentOutcome::Refused;
    o.message = message;
    return o;
}

} // namespace

QString RoomNameOf(const QString& roomNo)
{
    return Scalar(QStringLiteral("select fjmc from ftb where fjh= :fjh"), {{QStringLiteral("fjh"), roomNo}}).toString();
}

QString LaterPaymentRemark(const QString& prefix, const QDate& billDate, const QString& method)
{
    // A bill settled on an earlier day and now paid by "现金+赠卷" gets "签单转F--> 现金+赠卷"; paid on its
    // own business day it gets "S--> " instead. An invalid date counts as another day.
    const bool sameDay = billDate.isValid() && billDate == Clock::today();
    return prefix + (sameDay ? QStringLiteral("S--> ") : QStringLiteral("F--> ")) + method;
}

void EmptyLaterPaymentWorkCopy()
{
    // The delete has no condition: the work copy holds one payment's lines at a time, whichever
    // bill they belong to.
    Exec(QStringLiteral("delete from ftqdbj"));
}

namespace laterpay {

void FillWorkCopy(const QString& billNumber)
{
    // Lines left from another bill would otherwise mix in, and FirstWorkLine could take its people
    // and numbers from them.
    EmptyLaterPaymentWorkCopy();
    Exec(LineCopySql(QStringLiteral("ftqdbj"), QStringLiteral("ftxhmxb"), QStringLiteral("reallsh= :reallsh")),
        {{QStringLiteral("reallsh"), billNumber}});
}

QVariantMap FirstWorkLine(const QString& orderBy)
{
    // orderBy becomes part of the statement text, so it must be a column list fixed in the code,
    // not something typed in.
    Query q(QStringLiteral("select * from ftqdbj order by ") + orderBy);
    // A bill without lines has nobody to take the waiter, cashier and numbers from. Throwing
    // DbError ends the caller's payment before its commit.
    if (!q.first())
        throw DbError(QStringLiteral("the bill has no lines"));
    return q.row();
}

QList<QVariantMap> WorkCopyLines(const QString& orderBy)
{
    QList<QVariantMap> lines;
    Query q(QStringLiteral("select * from ftqdbj order by ") + orderBy);
    q.exec();
    while (q.next())
        lines << q.row();
    return lines;
}

Money AmountField(const QString& text, const QString& caption)
{
    // A blank field means zero, while text that is no amount refuses the payment.
    if (text.trimmed().isEmpty())
        return Money();
    const auto m = ParseAmount(text);
    if (!m)
        throw Refused {QStringLiteral("请输入正确的%1！").arg(caption)};
    return *m;
}

void CheckDiscount(Money discount, Money due, const QString& caption)
{
    // Both limits are allowed: with 100 due, 0 and 100 pass, -1 and 100.5 are refused.
    if (discount < Money())
        throw Refused {QStringLiteral("%1不能小于0！").arg(caption)};
    if (discount > due)
        throw Refused {QStringLiteral("%1不能大于应收金额！").arg(caption)};
}

BillHeader PaidHeader(const QVariantMap& firstLine)
{
    // The clock is read once, so the two times and the business day agree even when midnight
    // passes meanwhile.
    const QDateTime now = Clock::now();
    BillHeader h;
    h.openingNumber = firstLine.value(QStringLiteral("zdlsh")).toString();
    h.manualOrder = firstLine.value(QStringLiteral("sgdh")).toString();
    h.guests = firstLine.value(QStringLiteral("rs")).toInt();
    // The header gets the time of payment here; the receipt takes its opening time from djsj of
    // the first line, in FillReceiptHead.
    h.openedAt = now;
    h.businessDay = now.date();
    h.salesman = firstLine.value(QStringLiteral("czy")).toString();
    h.firstPrice = Money::fromVariant(firstLine.value(QStringLiteral("yfhdj")));
    h.waiter = firstLine.value(QStringLiteral("fwy")).toString();
    h.settledAt = now;
    h.paidMark = QStringLiteral("是");
    return h;
}

void FillReceiptHead(LaterPaymentReceipt& r, const QVariantMap& firstLine, const QString& room, const QString& method)
{
    r.room = room;
    r.openedAt = dates::dateTimeFrom(firstLine.value(QStringLiteral("djsj")));
    r.method = method;
    r.waiter = firstLine.value(QStringLiteral("fwy")).toString();
    r.guests = firstLine.value(QStringLiteral("rs")).toInt();
    r.cashier = firstLine.value(QStringLiteral("jzr")).toString();
    r.handNumber = firstLine.value(QStringLiteral("sgdh")).toString();
}

} // namespace laterpay

// Checks the method, the amounts and the stored header first, then rewrites lines and header in
// one transaction. Refusals return at once; a database failure goes on to the cleanup at the end.
LaterPaymentOutcome PaySignBill(const SignBillPayment& p)
{
    using namespace laterpay;
    const PaymentMethod chosen = MethodAt(MethodList::SignBillPayment, p.methodIndex);
    if (chosen == MethodNone)
        return refused(QStringLiteral("请先选择一种结帐方式"));
    // The request carries no card data for a stored-value payment, and paying by sign bill again
    // would leave the bill among the open ones.
    if (chosen == MethodStoredCard || chosen == MethodSignBill)
        return refused(QStringLiteral("不能选择这种结帐方式"));
    const QString method = MethodInfo(chosen).caption;
    // One input field serves two purposes: a voucher part for cash with voucher, a discount for
    // the other methods. The caption also names the field in refusals.
    const bool voucher = chosen == MethodCashVoucher;
    const QString caption = voucher ? QStringLiteral("其中赠卷金额") : QStringLiteral("优惠金额");

    LaterPaymentOutcome out;
    try {
        const Money y = AmountField(p.discountText, caption);
        // The invoice text is read only when the box is ticked, so leftover text in an unticked
        // field cannot refuse the payment.
        const Money invoice = p.invoice ? AmountField(p.invoiceText, QStringLiteral("发票金额")) : Money();
        // The method is taken from the stored header and not from the list on screen, so a bill
        // paid since the list was loaded is refused.
        const auto old = ReadBillHeader(p.billNumber);
        if (!old || MethodOfCaption(old->method) != MethodSignBill)
            return refused(QStringLiteral("此单不是未补交的签单，不能补款！"));
        const Money due = old->settled;
        CheckDiscount(y, due, caption);

        Transaction t(QStringLiteral("sign-bill payment"));
        FillWorkCopy(p.billNumber);
        const QString remark = LaterPaymentRemark(QStringLiteral("签单转"), old->businessDay, method);
        const QVariantMap stamp {{QStringLiteral("jzfs"), method}, {QStringLiteral("bz"), remark},
            {QStringLiteral("djrq"), Clock::today()}, {QStringLiteral("reallsh"), p.billNumber}};
        // The copy is stamped as well as the bill's own lines, because the receipt's lines are
        // read from the copy and should show the new method, remark and day.
        Exec(QStringLiteral("update ftqdbj set jzfs= :jzfs,bz= :bz,djrq= :djrq where reallsh= :reallsh"), stamp);
        StampBillLines(p.billNumber, method, remark, Clock::today(), false);

        // The same order serves the first line and the receipt lines, so the head's data comes
        // from the line printed first.
        const QString order = QStringLiteral("dl collate gbk,iid");
        const QVariantMap firstLine = FirstWorkLine(order);
        BillHeader h = PaidHeader(firstLine);
        h.roomNo = p.roomNo;
        h.roomName = p.roomName;
        h.billNumber = p.billNumber;
        // Without a company number in the request the one already in the header is kept.
        h.cardOrCompany = p.companyNo.isEmpty() ? old->cardOrCompany : p.companyNo;
        h.method = method;
        h.cashier = firstLine.value(QStringLiteral("jzr")).toString();
        // The lines keep their amounts, so the header keeps its totals by category.
        h.total = old->total;
        h.bar = old->bar;
        h.kitchen = old->kitchen;
        h.other = old->other;
        // With 100 due and 30 entered, a voucher payment stores voucher 30, discount 0 and settled
        // 100; any other method stores voucher 0, discount 30 and settled 70.
        h.voucher = voucher ? y : Money();
        h.discount = voucher ? Money() : y;
        h.settled = voucher ? due : due - y;
        h.invoice = invoice;
        h.deposit = old->deposit;
        // The lines must be read before the work copy is emptied below.
        out.receipt.lines = WorkCopyLines(order);
        ReplaceBillHeader(h);
        EmptyLaterPaymentWorkCopy();
        t.commit();

        LaterPaymentReceipt& r = out.receipt;
        // Cash with voucher shows the room's number, the other methods its name.
        FillReceiptHead(r, firstLine, voucher ? p.roomNo : p.roomName, method);
        r.signBill = true;
        r.billNumber = firstLine.value(QStringLiteral("reallsh")).toString();
        r.due = due;
        r.discount = y;
        r.voucher = voucher;
        r.paid = voucher ? due : due - y;
        out.status = LaterPaymentOutcome::Paid;
        return out;
    } catch (const Refused& r) {
        return refused(r.message);
    } catch (const DbError&) {
        out.status = LaterPaymentOutcome::Failed;
        out.message = FailureText(kDataFailure, std::current_exception(), lcCheckout, "sign-bill payment");
    }
    // The work copy is empty outside a payment, also after a failed one.
    try {
        // This runs after the transaction has ended. A second failure is swallowed, so the message
        // of the first one is what the dialog shows.
        EmptyLaterPaymentWorkCopy();
    } catch (const DbError&) {
    }
    // The lines may have been read before the failure; a failed payment hands none of them on.
    out.receipt = {};
    return out;
}
