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

LaterPaymentOutcome refused(const QString& message)
{
    LaterPaymentOutcome o;
    o.status = LaterPaymentOutcome::Refused;
    o.message = message;
    return o;
}

} // namespace

std::optional<SettledBillHeader> ReadSettledBillHeader(const QString& reallsh)
{
    Query q(QStringLiteral("select * from ftxhhzb where reallsh= :reallsh order by iid"));
    q.bind(QStringLiteral("reallsh"), reallsh);
    if (!q.first())
        return std::nullopt;
    SettledBillHeader h;
    h.reallsh = q.str(QStringLiteral("reallsh"));
    h.fjh = q.str(QStringLiteral("fjh"));
    h.jzfs = q.str(QStringLiteral("jzfs"));
    h.sfybz = q.str(QStringLiteral("sfybz"));
    h.khkh = q.str(QStringLiteral("khkh"));
    h.djrq = q.date(QStringLiteral("djrq"));
    h.xsje = q.money(QStringLiteral("xsje"));
    h.zkhje = q.money(QStringLiteral("zkhje"));
    h.btje = q.money(QStringLiteral("btje"));
    h.cbje = q.money(QStringLiteral("cbje"));
    h.qtje = q.money(QStringLiteral("qtje"));
    h.yjjez = q.value(QStringLiteral("yjjez"));
    return h;
}

QString RoomNameOf(const QString& fjh)
{
    return Scalar(QStringLiteral("select fjmc from ftb where fjh= :fjh"), {{QStringLiteral("fjh"), fjh}}).toString();
}

QString LaterPaymentRemark(const QString& prefix, const QDate& billDate, const QString& method)
{
    const bool sameDay = billDate.isValid() && billDate == Clock::today();
    return prefix + (sameDay ? QStringLiteral("S--> ") : QStringLiteral("F--> ")) + method;
}

void EmptyLaterPaymentWorkCopy()
{
    Exec(QStringLiteral("delete from ftqdbj"));
}

namespace laterpay {

void FillWorkCopy(const QString& reallsh)
{
    EmptyLaterPaymentWorkCopy();
    Exec(LineCopySql(QStringLiteral("ftqdbj"), QStringLiteral("ftxhmxb"), QStringLiteral("reallsh= :reallsh")),
        {{QStringLiteral("reallsh"), reallsh}});
}

QVariantMap FirstWorkLine(const QString& orderBy)
{
    Query q(QStringLiteral("select * from ftqdbj order by ") + orderBy);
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

Money WorkCopySum(const QString& column, const QString& dl)
{
    const QString sql = QStringLiteral("select sum(%1) as expr1001 from ftqdbj").arg(column);
    if (dl.isNull())
        return Money::fromVariant(Scalar(sql));
    return Money::fromVariant(Scalar(sql + QStringLiteral(" where dl= :dl"), {{QStringLiteral("dl"), dl}}));
}

Money AmountField(const QString& text, const QString& caption)
{
    if (text.trimmed().isEmpty())
        return Money();
    const auto m = ParseAmount(text);
    if (!m)
        throw Refused {QStringLiteral("请输入正确的%1！").arg(caption)};
    return *m;
}

void CheckDiscount(Money discount, Money due, const QString& caption)
{
    if (discount < Money())
        throw Refused {QStringLiteral("%1不能小于0！").arg(caption)};
    if (discount > due)
        throw Refused {QStringLiteral("%1不能大于应收金额！").arg(caption)};
}

void SetCommonSplit(PaidHeader& h, const QString& method)
{
    const HeaderColumn column = HeaderColumnOf(MethodOfCaption(method));
    h.xjjer = column == HeaderColumn::Cash ? h.zkhje : Money();
    h.yhkjer = column == HeaderColumn::BankCard ? h.zkhje : Money();
    h.qdjer = column == HeaderColumn::SignBill ? h.zkhje : Money();
}

void ReplaceHeader(const PaidHeader& h)
{
    Exec(QStringLiteral("delete from ftxhhzb where reallsh= :reallsh"), {{QStringLiteral("reallsh"), h.reallsh}});
    const QDateTime now = Clock::now();
    Query q(QStringLiteral(
        "insert into ftxhhzb(fjh,fjmc,zdlsh,sgdh,rs,djsj,djrq,czy,yfhdj,xsje,zkd,zkhje,fwy,khkh,btje,cbje,qtje,"
        "lsxje,zjje,Sgsryhje,zhsxsje,fpje,jzfs,jzsj,jzr,reallsh,nyf,xjjer,yhkjer,qdjer,yjjez,sfybz) "
        "values(:fjh,:fjmc,:zdlsh,:sgdh,:rs,:djsj,:djrq,:czy,:yfhdj,:xsje,:zkd,:zkhje,:fwy,:khkh,:btje,:cbje,:qtje,"
        ":lsxje,:zjje,:Sgsryhje,:zhsxsje,:fpje,:jzfs,:jzsj,:jzr,:reallsh,:nyf,:xjjer,:yhkjer,:qdjer,:yjjez,:sfybz)"));
    const QVariantMap& f = h.firstLine;
    q.bind(QStringLiteral("fjh"), h.fjh)
        .bind(QStringLiteral("fjmc"), h.fjmc)
        .bindVariant(QStringLiteral("zdlsh"), f.value(QStringLiteral("zdlsh")))
        .bindVariant(QStringLiteral("sgdh"), f.value(QStringLiteral("sgdh")))
        .bindVariant(QStringLiteral("rs"), f.value(QStringLiteral("rs")))
        .bind(QStringLiteral("djsj"), now)
        .bind(QStringLiteral("djrq"), now.date())
        .bindVariant(QStringLiteral("czy"), f.value(QStringLiteral("czy")))
        .bindVariant(QStringLiteral("yfhdj"), f.value(QStringLiteral("yfhdj")))
        .bind(QStringLiteral("xsje"), h.xsje)
        .bind(QStringLiteral("zkd"), h.zkd)
        .bind(QStringLiteral("zkhje"), h.zkhje)
        .bindVariant(QStringLiteral("fwy"), f.value(QStringLiteral("fwy")))
        .bind(QStringLiteral("khkh"), h.khkh)
        .bind(QStringLiteral("btje"), h.btje)
        .bind(QStringLiteral("cbje"), h.cbje)
        .bind(QStringLiteral("qtje"), h.qtje)
        .bind(QStringLiteral("lsxje"), Money())
        .bind(QStringLiteral("zjje"), h.zjje)
        .bind(QStringLiteral("Sgsryhje"), h.sgsryhje)
        .bindNull(QStringLiteral("zhsxsje"))
        .bind(QStringLiteral("fpje"), h.fpje)
        .bind(QStringLiteral("jzfs"), h.jzfs)
        .bind(QStringLiteral("jzsj"), now)
        .bind(QStringLiteral("jzr"), h.jzr)
        .bind(QStringLiteral("reallsh"), h.reallsh)
        .bind(QStringLiteral("nyf"), now.date().toString(QStringLiteral("yyyyMM")))
        .bindVariant(QStringLiteral("yjjez"), h.yjjez)
        .bind(QStringLiteral("sfybz"), QStringLiteral("是"));
    const auto split = [&q](const char* name, const std::optional<Money>& v) {
        if (v)
            q.bind(QString::fromLatin1(name), *v);
        else
            q.bindNull(QString::fromLatin1(name));
    };
    split("xjjer", h.xjjer);
    split("yhkjer", h.yhkjer);
    split("qdjer", h.qdjer);
    q.exec();
}

QString MoneyText(Money m)
{
    return m.toShortText();
}

void FillReceiptHead(LaterPaymentReceipt& r, const QVariantMap& firstLine, const QString& room, const QString& method)
{
    r.fields[QStringLiteral("qrfjh")] = room;
    r.fields[QStringLiteral("qrsj")] = dates::toDb(dates::dateTimeFrom(firstLine.value(QStringLiteral("djsj"))));
    r.fields[QStringLiteral("qrzt")] = method;
    r.fields[QStringLiteral("qfwy")] = firstLine.value(QStringLiteral("fwy")).toString();
    r.fields[QStringLiteral("qrs")] = QString::number(firstLine.value(QStringLiteral("rs")).toInt());
    r.fields[QStringLiteral("qjzr")] = firstLine.value(QStringLiteral("jzr")).toString();
    r.fields[QStringLiteral("qsgdh")] = firstLine.value(QStringLiteral("sgdh")).toString();
    for (const char* f : {"qyfje", "QRLabel22", "QRLabel24", "qzl"})
        r.fields[QString::fromLatin1(f)] = QString();
}

} // namespace laterpay

LaterPaymentOutcome PaySignBill(const SignBillPayment& p)
{
    using namespace laterpay;
    const PaymentMethod chosen = MethodAt(MethodList::SignBillPayment, p.methodIndex);
    if (chosen == MethodNone)
        return refused(QStringLiteral("请先选择一种结帐方式"));
    if (chosen == MethodStoredCard || chosen == MethodSignBill)
        return refused(QStringLiteral("不能选择这种结帐方式"));
    const QString method = MethodInfo(chosen).caption;
    const bool voucher = chosen == MethodCashVoucher;
    const QString caption = voucher ? QStringLiteral("其中赠卷金额") : QStringLiteral("优惠金额");

    LaterPaymentOutcome out;
    try {
        const Money y = AmountField(p.discountText, caption);
        const Money invoice = p.invoice ? AmountField(p.invoiceText, QStringLiteral("发票金额")) : Money();
        const auto old = ReadSettledBillHeader(p.reallsh);
        if (!old || MethodOfCaption(old->jzfs) != MethodSignBill)
            return refused(QStringLiteral("此单不是未补交的签单，不能补款！"));
        const Money due = old->zkhje;
        CheckDiscount(y, due, caption);

        Transaction t;
        FillWorkCopy(p.reallsh);
        const QString remark = LaterPaymentRemark(QStringLiteral("签单转"), old->djrq, method);
        const QVariantMap stamp {{QStringLiteral("jzfs"), method}, {QStringLiteral("bz"), remark},
            {QStringLiteral("djrq"), Clock::today()}, {QStringLiteral("reallsh"), p.reallsh}};
        Exec(QStringLiteral("update ftqdbj set jzfs= :jzfs,bz= :bz,djrq= :djrq where reallsh= :reallsh"), stamp);
        Exec(QStringLiteral("update ftxhmxb set jzfs= :jzfs,bz= :bz,djrq= :djrq where reallsh= :reallsh"), stamp);

        const QString order = QStringLiteral("dl collate gbk,iid");
        PaidHeader h;
        h.firstLine = FirstWorkLine(order);
        h.fjh = p.roomNo;
        h.fjmc = p.roomName;
        h.reallsh = p.reallsh;
        h.khkh = p.companyNo.isEmpty() ? old->khkh : p.companyNo;
        h.jzfs = method;
        h.jzr = h.firstLine.value(QStringLiteral("jzr")).toString();
        // The lines keep their amounts, so the header keeps its totals by category.
        h.xsje = old->xsje;
        h.btje = old->btje;
        h.cbje = old->cbje;
        h.qtje = old->qtje;
        h.zjje = voucher ? y : Money();
        h.sgsryhje = voucher ? Money() : y;
        h.zkhje = voucher ? due : due - y;
        h.fpje = invoice;
        h.yjjez = old->yjjez;
        if (!voucher)
            SetCommonSplit(h, method);
        out.receipt.lines = WorkCopyLines(order);
        ReplaceHeader(h);
        EmptyLaterPaymentWorkCopy();
        t.commit();

        LaterPaymentReceipt& r = out.receipt;
        FillReceiptHead(r, h.firstLine, voucher ? p.roomNo : p.roomName, method);
        r.fields[QStringLiteral("QRLabel23")] = QStringLiteral("折扣后总金额");
        r.fields[QStringLiteral("qzdlsh")] = h.firstLine.value(QStringLiteral("reallsh")).toString();
        r.fields[QStringLiteral("qsdje")] = MoneyText(due);
        if (!y.isZero()) {
            r.fields[QStringLiteral("qyfje")] = MoneyText(y);
            r.fields[QStringLiteral("QRLabel24")] = QStringLiteral("优惠后总金额:");
            r.fields[QStringLiteral("QRLabel22")]
                = voucher ? QStringLiteral("其中赠卷金额") : QStringLiteral("优惠金额：");
            r.fields[QStringLiteral("qzl")] = MoneyText(voucher ? due : due - y);
        } else if (voucher) {
            r.fields[QStringLiteral("QRLabel24")] = QStringLiteral("其中赠卷金额:");
            r.fields[QStringLiteral("qzl")] = QStringLiteral("0");
        }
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
        EmptyLaterPaymentWorkCopy();
    } catch (const DbError&) {
    }
    out.receipt = {};
    return out;
}
