// Later payment of a debt bill, with the member-card checks, points, voucher and balance.
#include "checkout/debt_payment.h"

#include "checkout/card_payment.h"
#include "checkout/checkout_commit.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/line_columns.h"
#include "core/routines.h"

#include <vector>

namespace {

const QString kConsumeFailure = QStringLiteral("消费失败，请核对一下数据后，再重新消费");
const QString kDataFailure = QStringLiteral("数据操作失败，请核对一下数据，再进行操作！");
const QString kShortBalance = QStringLiteral("会员余额不足,请先充值！");
const QString kLineOrder = QStringLiteral("dl collate gbk,iid");

using laterpay::PaidHeader;
using laterpay::Refused;

PaymentMethod methodOf(const DebtPayment& p)
{
    return MethodAt(MethodList::DebtPayment, p.methodIndex);
}

PaidHeader headerFor(const DebtPayment& p, const SettledBillHeader& old, const QString& method, const QString& order)
{
    PaidHeader h;
    h.firstLine = laterpay::FirstWorkLine(order);
    h.fjh = p.roomNo;
    h.fjmc = p.roomName;
    h.reallsh = p.reallsh;
    h.jzfs = method;
    h.xsje = old.xsje;
    h.yjjez = old.yjjez;
    return h;
}

// Common and cash-and-voucher paths: the lines keep their amounts.
void payPlain(const DebtPayment& p, const SettledBillHeader& old, const QString& method, Money y, Money invoice,
    const QString& remark, LaterPaymentReceipt& r)
{
    const bool voucher = methodOf(p) == MethodCashVoucher;
    QVariantMap stamp {{QStringLiteral("jzfs"), method}, {QStringLiteral("bz"), remark},
        {QStringLiteral("djrq"), Clock::today()}, {QStringLiteral("reallsh"), p.reallsh}};
    Exec(QStringLiteral("update ftqdbj set jzfs= :jzfs,bz= :bz,zkd=10,djrq= :djrq where reallsh= :reallsh"), stamp);
    Exec(QStringLiteral("update ftxhmxb set jzfs= :jzfs,bz= :bz,zkd=10,djrq= :djrq where reallsh= :reallsh"), stamp);
    Exec(QStringLiteral("update ftqdbj set jzr= :jzr where reallsh= :reallsh"),
        {{QStringLiteral("jzr"), CurLoginUser}, {QStringLiteral("reallsh"), p.reallsh}});

    PaidHeader h = headerFor(p, old, method, kLineOrder);
    const Money due = old.zkhje;
    h.jzr = h.firstLine.value(QStringLiteral("jzr")).toString();
    h.khkh = h.firstLine.value(QStringLiteral("khkh")).toString();
    h.btje = old.btje;
    h.cbje = old.cbje;
    h.qtje = old.qtje;
    h.zjje = voucher ? y : Money();
    h.sgsryhje = voucher ? Money() : y;
    h.zkhje = voucher ? due : due - y;
    h.fpje = invoice;
    if (!voucher)
        laterpay::SetCommonSplit(h, method);
    r.lines = laterpay::WorkCopyLines(kLineOrder);
    laterpay::ReplaceHeader(h);

    laterpay::FillReceiptHead(r, h.firstLine, p.roomNo, method);
    r.fields[QStringLiteral("QRLabel23")] = QStringLiteral("消费总金额");
    r.fields[QStringLiteral("qzdlsh")] = voucher ? h.firstLine.value(QStringLiteral("zdlsh")).toString() : p.reallsh;
    r.fields[QStringLiteral("qsdje")] = laterpay::MoneyText(due);
    if (!y.isZero()) {
        r.fields[QStringLiteral("qyfje")] = laterpay::MoneyText(y);
        r.fields[QStringLiteral("QRLabel24")] = QStringLiteral("优惠后总金额:");
        r.fields[QStringLiteral("QRLabel22")] = voucher ? QStringLiteral("其中赠卷金额") : QStringLiteral("优惠金额：");
        r.fields[QStringLiteral("qzl")] = laterpay::MoneyText(voucher ? due : due - y);
    }
}

struct LineFlags {
    qint64 iid;
    double sl;
    Money xsje;
    Money zkhje;
    QString xmmc;
};

// Card paths: the card rate on the lines again, points, voucher and, for a stored-value card, the balance.
void payByCard(const DebtPayment& p, const SettledBillHeader& old, const MemberCard& card, const QString& method,
    Money y, Money invoice, const QString& remark, LaterPaymentReceipt& r)
{
    const bool stored = methodOf(p) == MethodStoredCard;
    const QDate today = Clock::today();
    Exec(QStringLiteral("update ftqdbj set khkh= :khkh,djrq= :djrq"),
        {{QStringLiteral("khkh"), card.cardNo}, {QStringLiteral("djrq"), today}});

    std::vector<LineFlags> lines;
    {
        Query q(QStringLiteral("select iid,xmmc,sl,xsje,zkhje from ftqdbj order by iid"));
        q.exec();
        while (q.next())
            lines.push_back({q.toInt64(QStringLiteral("iid")), q.dbl(QStringLiteral("sl")),
                q.money(QStringLiteral("xsje")), q.money(QStringLiteral("zkhje")), q.str(QStringLiteral("xmmc"))});
    }
    // Points come from the amount the bill was settled for, not from the new card-rate amount.
    const double points = EarnedPoints(QStringLiteral("ftqdbj"), card.pointsRate);
    for (const LineFlags& l : lines) {
        Query f(QStringLiteral("select Sfcyyf,sfcyjf from sfxmb where xmmc= :xmmc"));
        f.bind(QStringLiteral("xmmc"), l.xmmc);
        if (!f.first())
            continue;
        if (f.flag(QStringLiteral("Sfcyyf")) && l.sl != 0)
            Exec(QStringLiteral("update ftqdbj set zkd= :zkd,zkhje= :zkhje where iid= :iid"),
                {{QStringLiteral("zkd"), card.rate},
                    {QStringLiteral("zkhje"), QVariant::fromValue(l.xsje.discounted(card.rate))},
                    {QStringLiteral("iid"), l.iid}});
    }

    const Money charged = laterpay::WorkCopySum(QStringLiteral("zkhje")).rounded(2);
    laterpay::CheckDiscount(y, charged, QStringLiteral("优惠金额"));
    const Money amount = charged - y;
    if (stored && card.balance < amount)
        throw Refused {kShortBalance};

    const QString order = stored ? QStringLiteral("xl collate gbk,iid") : kLineOrder;
    PaidHeader h = headerFor(p, old, method, order);
    r.lines = laterpay::WorkCopyLines(order);
    // The header keeps the cashier who settled the bill as a debt; the lines get the current one.
    h.jzr = h.firstLine.value(QStringLiteral("jzr")).toString();

    BookBillPoints(p.reallsh, card.cardNo, points, today, CurLoginUser);
    Exec(QStringLiteral("update ftqdbj set jzfs= :jzfs,bz= :bz,jzr= :jzr,djrq= :djrq"),
        {{QStringLiteral("jzfs"), method}, {QStringLiteral("bz"), remark}, {QStringLiteral("jzr"), CurLoginUser},
            {QStringLiteral("djrq"), today}});

    h.khkh = card.cardNo;
    h.zkd = card.rate;
    h.zkhje = amount;
    h.btje = laterpay::WorkCopySum(QStringLiteral("zkhje"), QStringLiteral("吧台"));
    h.cbje = laterpay::WorkCopySum(QStringLiteral("zkhje"), QStringLiteral("收银台"));
    h.qtje = laterpay::WorkCopySum(QStringLiteral("zkhje"), QStringLiteral("其它"));
    h.sgsryhje = y;
    h.fpje = invoice;

    const QVariantMap bill {{QStringLiteral("reallsh"), p.reallsh}};
    Exec(QStringLiteral("delete from ftxhmxb where reallsh= :reallsh"), bill);
    Exec(LineCopySql(QStringLiteral("ftxhmxb"), QStringLiteral("ftqdbj"), QString()));
    laterpay::ReplaceHeader(h);

    Money before;
    Money after;
    if (stored) {
        if (!ChargeCard(card.cardNo, amount, &before))
            throw Refused {kShortBalance};
        after = before - amount;
    }
    CardVoucher v;
    v.billNumber = p.reallsh;
    v.cardNo = card.cardNo;
    v.holder = p.holderName;
    v.kind = stored ? CardKind::StoredValue : CardKind::WithoutStoredValue;
    v.orderNo = h.firstLine.value(QStringLiteral("sgdh")).toString();
    v.total = old.xsje;
    v.rate = card.rate;
    v.charged = amount;
    v.balanceBefore = before;
    v.balanceAfter = after;
    WriteCardVoucherNow(v);

    r.memberCard = true;
    laterpay::FillReceiptHead(r, h.firstLine, p.roomNo, method);
    r.fields[QStringLiteral("qfykh")]
        = card.cardNo + QStringLiteral("卡类型:") + card.type + QStringLiteral("折扣:") + FormatNumber(card.rate);
    r.fields[QStringLiteral("qzdlsh")] = p.reallsh;
    r.fields[QStringLiteral("qsdje")] = laterpay::MoneyText(amount);
    r.fields[QStringLiteral("QRLabel25")] = stored ? QStringLiteral("原余额：") : QString();
    r.fields[QStringLiteral("qyye")] = stored ? laterpay::MoneyText(before) : QString();
    r.fields[QStringLiteral("qyy")] = stored ? QStringLiteral("现余额：") : QString();
    r.fields[QStringLiteral("qxye")] = stored ? laterpay::MoneyText(after) : QString();
    if (!y.isZero()) {
        r.fields[QStringLiteral("qyfje")] = laterpay::MoneyText(y);
        r.fields[QStringLiteral("QRLabel22")] = QStringLiteral("优惠金额：");
        r.fields[QStringLiteral("QRLabel24")] = QStringLiteral("优惠后总金额:");
        r.fields[QStringLiteral("qzl")] = laterpay::MoneyText(amount);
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

Money BillAmountAtRate(const QString& reallsh, double rate)
{
    Money sum;
    Query q(QStringLiteral("select m.sl,m.xsje,m.zkhje,coalesce(s.Sfcyyf,0) as yf from ftxhmxb m "
                           "left join sfxmb s on s.xmmc=m.xmmc where m.reallsh= :reallsh"));
    q.bind(QStringLiteral("reallsh"), reallsh);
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
        const Money y = laterpay::AmountField(p.discountText, caption);
        const Money invoice = p.invoice ? laterpay::AmountField(p.invoiceText, QStringLiteral("发票金额")) : Money();
        const auto old = ReadSettledBillHeader(p.reallsh);
        if (!old || old->jzfs != QStringLiteral("欠款结帐") || old->sfybz != QStringLiteral("否"))
            return outcome(LaterPaymentOutcome::Refused, QStringLiteral("没有欠款单！"));
        laterpay::CheckDiscount(y, old->zkhje, caption);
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
        laterpay::FillWorkCopy(p.reallsh);
        if (Scalar(QStringLiteral("select count(*) from ftqdbj")).toInt() == 0)
            throw Refused {QStringLiteral("没有欠款单！")};
        const QString remark = LaterPaymentRemark(QStringLiteral("欠款结帐转"), old->djrq, method);
        if (byCard)
            payByCard(p, *old, card, method, y, invoice, remark, out.receipt);
        else
            payPlain(p, *old, method, y, invoice, remark, out.receipt);
        EmptyLaterPaymentWorkCopy();
        t.commit();
        out.status = LaterPaymentOutcome::Paid;
        return out;
    } catch (const Refused& r) {
        out = outcome(LaterPaymentOutcome::Refused, r.message);
    } catch (const DbError&) {
        out = outcome(LaterPaymentOutcome::Failed, voucher ? kDataFailure : kConsumeFailure);
    }
    // The work copy is empty outside a payment, also after a refused or failed one.
    try {
        EmptyLaterPaymentWorkCopy();
    } catch (const DbError&) {
    }
    return out;
}
