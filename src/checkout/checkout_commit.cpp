// The checkout commit: the chosen rooms' work lines settled as one bill in one transaction.
#include "checkout/checkout_commit.h"

#include <QStringList>

#include "checkout/card_payment.h"
#include "checkout/checkout_rates.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/line_columns.h"
#include "core/package_sales.h"
#include "core/routines.h"

namespace {

const QString kNoConsumption = QStringLiteral("客人还没有产生消费费用，不能结帐！");
const QString kFailedCommon = QStringLiteral("消费失败，请核对一下数据后，再重新消费");
const QString kFailedOther = QStringLiteral("数据操作失败，请核对一下数据，再进行操作！");

// Work lines in the order the header and the receipt take them: category (GBK order), then key.
const QString kLineOrder = QStringLiteral(" order by dl collate gbk, iid, rowid");

struct Item {
    bool found = false;
    bool discountable = false;  // Sfcyyf
    bool earnsPoints = false;   // sfcyjf
    bool stocked = false;       // Sfcykc
    Money commission;           // Ygtc per unit
};

Item ItemOf(const QString& xmmc)
{
    Item it;
    Query q(QStringLiteral("select * from sfxmb where xmmc= :xmmc order by iid"));
    q.bind(QStringLiteral("xmmc"), xmmc).exec();
    if (q.first()) {
        it.found = true;
        it.discountable = q.flag(QStringLiteral("Sfcyyf"));
        it.earnsPoints = q.flag(QStringLiteral("sfcyjf"));
        it.stocked = q.flag(QStringLiteral("Sfcykc"));
        it.commission = q.money(QStringLiteral("Ygtc"));
    }
    return it;
}

QList<QVariantMap> WorkLines(const QString& order)
{
    QList<QVariantMap> out;
    Query q(QStringLiteral("select rowid as row_key, * from ftjzmxlsb") + order);
    q.exec();
    while (q.next())
        out << q.row();
    return out;
}

Money MoneyOf(const QVariantMap& line, const char* col)
{
    return Money::fromVariant(line.value(QString::fromLatin1(col)));
}

// The returns log: one row per returned work line, as the lines are before merging and stamping.
void WriteReturnsLog()
{
    Query q(QStringLiteral("select * from ftjzmxlsb where xmmcbz like '%退单%'") + kLineOrder);
    q.exec();
    while (q.next()) {
        const double sl = -q.dbl(QStringLiteral("sl"));
        const Money price = q.money(QStringLiteral("yfhdj"));
        Query(QStringLiteral("insert into tdlsbr(fjh,xmmc,yfhdj,sl,je,sgdh,reallsh,bz,djsj) "
                             "values(:fjh,:xmmc,:yfhdj,:sl,:je,:sgdh,:reallsh,:bz,:djsj)"))
            .bind(QStringLiteral("fjh"), q.str(QStringLiteral("fjh")))
            .bind(QStringLiteral("xmmc"), q.str(QStringLiteral("xmmcbz")))
            .bind(QStringLiteral("yfhdj"), price)
            .bind(QStringLiteral("sl"), sl)
            .bind(QStringLiteral("je"), price.times(sl))
            .bind(QStringLiteral("sgdh"), q.str(QStringLiteral("sgdh")))
            .bind(QStringLiteral("reallsh"), q.str(QStringLiteral("reallsh")))
            .bind(QStringLiteral("bz"), q.str(QStringLiteral("bz")))
            .bind(QStringLiteral("djsj"), q.dateTime(QStringLiteral("djsj")).date())
            .exec();
    }
}

// Equal items folded into their first line (by key): quantities and amounts summed, the rest deleted.
// Only lines at the same unit price fold, and give-aways only with give-aways, so a settled line's
// quantity × price is its amount (zero for a give-away).
void MergeEqualItems()
{
    struct Item {
        QString name;
        Money price;
        int gift;
    };
    const QString giftTest = QStringLiteral("(coalesce(xmmcbz,'') like '%(赠送)')");
    QList<Item> items;
    {
        Query q(QStringLiteral("select distinct xmmc, yfhdj, %1 as gift from ftjzmxlsb where coalesce(hbbz,'N')='N' order by xmmc, yfhdj").arg(giftTest));
        q.exec();
        while (q.next())
            items.append({q.str(QStringLiteral("xmmc")), q.money(QStringLiteral("yfhdj")), q.toInt(QStringLiteral("gift"))});
    }
    for (const auto& [name, price, gift] : items) {
        const QString group = QStringLiteral("xmmc= :xmmc and yfhdj= :yfhdj and %1 = :gift").arg(giftTest);
        Query q(QStringLiteral("select rowid as row_key, sl, xsje, zkhje from ftjzmxlsb where %1 order by iid, rowid").arg(group));
        q.bind(QStringLiteral("xmmc"), name).bind(QStringLiteral("yfhdj"), price).bind(QStringLiteral("gift"), gift).exec();
        qint64 keep = -1;
        int count = 0;
        double sl = 0;
        Money xsje, zkhje;
        while (q.next()) {
            if (keep < 0)
                keep = q.toInt64(QStringLiteral("row_key"));
            ++count;
            sl += q.dbl(QStringLiteral("sl"));
            xsje += q.money(QStringLiteral("xsje"));
            zkhje += q.money(QStringLiteral("zkhje"));
        }
        if (count < 2)
            continue;
        Query(QStringLiteral("delete from ftjzmxlsb where %1 and rowid<> :k").arg(group))
            .bind(QStringLiteral("xmmc"), name).bind(QStringLiteral("yfhdj"), price).bind(QStringLiteral("gift"), gift)
            .bind(QStringLiteral("k"), keep).exec();
        Query(QStringLiteral("update ftjzmxlsb set sl= :sl, xsje= :xsje, zkhje= :zkhje, hbbz='N' where rowid= :k"))
            .bind(QStringLiteral("sl"), sl).bind(QStringLiteral("xsje"), xsje).bind(QStringLiteral("zkhje"), zkhje)
            .bind(QStringLiteral("k"), keep).exec();
    }
}

Money SumOf(const QString& column, const QString& dl = {})
{
    QString sql = QStringLiteral("select coalesce(sum(%1),0) as s from ftjzmxlsb").arg(column);
    if (!dl.isNull())
        sql += QStringLiteral(" where dl= :dl");
    Query q(sql);
    if (!dl.isNull())
        q.bind(QStringLiteral("dl"), dl);
    q.exec();
    return q.first() ? q.money(QStringLiteral("s")) : Money();
}

QStringList ChosenRooms()
{
    QStringList rooms;
    Query q(QStringLiteral("select * from zbjzfjb order by iid"));
    q.exec();
    while (q.next())
        rooms << q.str(QStringLiteral("fjh"));
    return rooms;
}

// Openings whose lines this bill settles: their package sales belong to it.
QStringList OpeningsOf(const QStringList& rooms)
{
    QStringList out;
    Query q(QStringLiteral("select distinct zdlsh from ftjzmxlsb where coalesce(zdlsh,'')<>'' order by zdlsh"));
    q.exec();
    while (q.next())
        out << q.str(QStringLiteral("zdlsh"));
    for (const QString& room : rooms) {
        Query r(QStringLiteral("select zdlsh from ftb where fjh= :fjh"));
        r.bind(QStringLiteral("fjh"), room).exec();
        while (r.next()) {
            const QString z = r.str(QStringLiteral("zdlsh"));
            if (!z.isEmpty() && !out.contains(z))
                out << z;
        }
    }
    return out;
}

void InsertCommission(const QString& ygxm, const QString& xmmc, double sl, double unit, Money total, const QDate& rq,
                      const QString& bill, Money price)
{
    Query(QStringLiteral("insert into ygtcb(ygxm,xmmc,sl,dwtcje,ztcje,rq,zdlsh,xmdj) "
                         "values(:ygxm,:xmmc,:sl,:dwtcje,:ztcje,:rq,:zdlsh,:xmdj)"))
        .bind(QStringLiteral("ygxm"), ygxm)
        .bind(QStringLiteral("xmmc"), xmmc)
        .bind(QStringLiteral("sl"), sl)
        .bind(QStringLiteral("dwtcje"), unit)
        .bind(QStringLiteral("ztcje"), total)
        .bind(QStringLiteral("rq"), rq)
        .bind(QStringLiteral("zdlsh"), bill)
        .bind(QStringLiteral("xmdj"), price)
        .exec();
}

} // namespace

void WriteStockOutRow(const QVariantMap& line, const QString& billNumber)
{
    Query(QStringLiteral("insert into x_xhckb(xmmc,dw,fjh,fjmc,sl,je,drq,reallsh) "
                         "values(:xmmc,:dw,:fjh,:fjmc,:sl,:je,:drq,:reallsh)"))
        .bind(QStringLiteral("xmmc"), line.value(QStringLiteral("xmmc")).toString())
        .bind(QStringLiteral("dw"), line.value(QStringLiteral("dw")).toString())
        .bind(QStringLiteral("fjh"), line.value(QStringLiteral("fjh")).toString())
        .bind(QStringLiteral("fjmc"), line.value(QStringLiteral("fjmc")).toString())
        .bind(QStringLiteral("sl"), line.value(QStringLiteral("sl")).toDouble())
        .bind(QStringLiteral("je"), MoneyOf(line, "zkhje").toDouble())
        .bind(QStringLiteral("drq"), Clock::today())
        .bind(QStringLiteral("reallsh"), billNumber)
        .exec();
}

namespace {

// What the checks decided, carried through the transaction.
struct Plan {
    const CheckoutInput* in = nullptr;
    int method = -1;
    CheckoutPath path = CheckoutPath::Common;
    QString caption;
    Money total;       // T
    Money discount;    // Y
    bool manual = false;
    bool cardPath = false;
    bool applyRate = false;
    double rate = 10;  // r
    QString companyNo;
    CardAccount card;
};

struct Refusal {
    Refusal() = default;
    Refusal(QString m, bool uncheck = false, CheckoutField f = CheckoutField::None)
        : message(std::move(m)), uncheckManual(uncheck), focus(f) {}
    QString message;
    bool uncheckManual = false;
    CheckoutField focus = CheckoutField::None;
};

// Every check before anything is written; an empty message when the bill may be settled.
Refusal CheckCheckout(const CheckoutInput& in, Plan* p)
{
    p->in = &in;
    p->method = in.method;
    p->total = SumOf(QStringLiteral("xsje"));  // from the work lines themselves, never from a text box
    const int lines = Scalar(QStringLiteral("select count(*) from ftjzmxlsb")).toInt();
    if (lines == 0 || p->total <= Money())
        return {kNoConsumption};
    p->manual = in.manualDiscount;
    const bool known = PositionOf(MethodList::Checkout, PaymentMethod(p->method)) >= 0;
    if (p->manual && known && !MethodAllowsManualRate(p->method))
        return {QStringLiteral("此种结算方式不支持手动折扣"), true};
    if (!known)
        return {QStringLiteral("请先选择结帐方式！")};
    p->path = PathOfMethod(p->method);
    p->caption = in.methodText.isEmpty() ? MethodInfo(p->method).caption : in.methodText;
    p->discount = in.discount;
    if (p->discount < Money())
        return {QStringLiteral("优惠金额不能小于零！"), false, CheckoutField::DiscountAmount};
    if (p->discount > p->total)
        return {QStringLiteral("优惠金额不能大于消费金额！"), false, CheckoutField::DiscountAmount};
    if (p->manual && !IsValidRate(in.manualRate))
        return {InvalidRateText(), false, CheckoutField::ManualRate};

    p->cardPath = p->path == CheckoutPath::StoredCard || p->path == CheckoutPath::PlainCard;
    if (p->path == CheckoutPath::SignBill) {
        const QString text = in.companyText.trimmed();
        if (text.isEmpty())
            return {QStringLiteral("签单单位不能为空！")};
        p->companyNo = text.section(QLatin1Char(' '), 0, 0);
        Query c(QStringLiteral("select * from qddwb where dwbh= :dwbh order by iid"));
        c.bind(QStringLiteral("dwbh"), p->companyNo).exec();
        // An unknown company would settle the bill at rate 0.
        if (!c.first())
            return {QStringLiteral("签单单位不存在！")};
        p->rate = c.isNull(QStringLiteral("zkd")) ? 10.0 : c.dbl(QStringLiteral("zkd"));
        if (!IsValidRate(p->rate))
            return {InvalidRateText()};
    } else if (p->path == CheckoutPath::Common && p->manual) {
        p->rate = in.manualRate;
    } else if (p->cardPath) {
        const QString refusal = CheckCardForCheckout(p->method, in.cardNo, in.cardPassword, &p->card);
        if (!refusal.isEmpty())
            return {refusal};
        p->card.holder = in.holderName;
        p->rate = p->card.rate;
    }
    p->applyRate = p->path == CheckoutPath::SignBill || p->cardPath || (p->path == CheckoutPath::Common && p->manual);
    return {};
}

QString WaiterOf(const QString& room)
{
    Query w(QStringLiteral("select fwy from ftb where fjh= :fjh"));
    w.bind(QStringLiteral("fjh"), room).exec();
    return w.first() ? w.str(QStringLiteral("fwy")) : QString();
}

// Settlement stamp on every work line; each starts again from its undiscounted amount, so a rate
// another method left behind cannot linger in the lines, the sums or the receipt.
void StampLines(const Plan& p, const QString& serial, bool merged, const QDateTime& now)
{
    Query stamp(QStringLiteral("update ftjzmxlsb set jzr= :jzr, jzfs= :jzfs, jzsj= :jzsj, zkd=10, zkhje=xsje, "
                               "zkdj=yfhdj, reallsh=") +
                (merged ? QStringLiteral(":n") : QStringLiteral("zdlsh")) +
                (p.cardPath ? QStringLiteral(", khkh= :khkh") : QString()));
    stamp.bind(QStringLiteral("jzr"), CurLoginUser).bind(QStringLiteral("jzfs"), p.caption).bind(QStringLiteral("jzsj"), now);
    if (merged)
        stamp.bind(QStringLiteral("n"), serial);
    if (p.cardPath)
        stamp.bind(QStringLiteral("khkh"), p.card.cardNo);
    stamp.exec();
}

// The path's rate on the discountable lines with a quantity; returns the card points, summed from the
// amounts this pass writes.
double ApplyPathRate(const Plan& p)
{
    double points = 0;
    for (const QVariantMap& line : WorkLines(QStringLiteral(" order by iid, rowid"))) {
        const Item item = ItemOf(line.value(QStringLiteral("xmmc")).toString());
        const double sl = line.value(QStringLiteral("sl")).toDouble();
        Money zkhje = MoneyOf(line, "zkhje");
        if (p.applyRate && item.discountable && sl != 0) {
            zkhje = MoneyOf(line, "xsje").discounted(p.rate);
            const bool unitToo = !p.cardPath;  // the card paths keep the unit price
            Query u(QStringLiteral("update ftjzmxlsb set zkd= :zkd, zkhje= :zkhje") +
                    (unitToo ? QStringLiteral(", zkdj= :zkdj") : QString()) + QStringLiteral(" where rowid= :k"));
            u.bind(QStringLiteral("zkd"), p.rate).bind(QStringLiteral("zkhje"), zkhje)
                .bind(QStringLiteral("k"), line.value(QStringLiteral("row_key")).toLongLong());
            if (unitToo)
                u.bind(QStringLiteral("zkdj"), MoneyOf(line, "zkdj").discounted(p.rate));
            u.exec();
        }
        if (p.cardPath && item.earnsPoints)
            points += zkhje.toDouble() * p.card.pointsRate;
    }
    return points;
}

// The header's zkhje: what the bill is settled for.
Money SettledAmount(const Plan& p, Money S)
{
    switch (p.path) {
    case CheckoutPath::Common: return (p.manual ? S : p.total) - p.discount;
    case CheckoutPath::SignBill: return S - p.discount;
    case CheckoutPath::CashVoucher: return p.total;
    case CheckoutPath::StoredCard:
    case CheckoutPath::PlainCard: break;
    }
    return S.rounded(2) - p.discount;
}

void InsertHeader(const Plan& p, SettledBill& bill, const QVariantMap& first)
{
    auto firstStr = [&first](const char* c) { return first.value(QString::fromLatin1(c)).toString(); };
    const bool split = p.path == CheckoutPath::Common || p.path == CheckoutPath::SignBill;
    const QString sumColumn = p.path == CheckoutPath::CashVoucher ? QStringLiteral("xsje") : QStringLiteral("zkhje");
    QString cols = QStringLiteral("fjh,fjmc,zdlsh,sgdh,rs,djsj,djrq,czy,yfhdj,xsje,zkd,zkhje,fwy,khkh,btje,cbje,qtje,"
                                  "lsxje,zjje,Sgsryhje,zhsxsje,fpje,jzfs,jzsj,jzr,reallsh,nyf");
    QString vals = QStringLiteral(":fjh,:fjmc,:zdlsh,:sgdh,:rs,:djsj,:djrq,:czy,:yfhdj,:xsje,:zkd,:zkhje,:fwy,:khkh,:btje,"
                                  ":cbje,:qtje,:lsxje,:zjje,:Sgsryhje,null,:fpje,:jzfs,:jzsj,:jzr,:reallsh,:nyf");
    if (split) {
        cols += QStringLiteral(",xjjer,yhkjer,qdjer");
        vals += QStringLiteral(",:xjjer,:yhkjer,:qdjer");
    }
    cols += QStringLiteral(",yjjez");
    vals += QStringLiteral(",:yjjez");
    QString khkh = firstStr("khkh");
    if (p.path == CheckoutPath::SignBill)
        khkh = p.companyNo;
    else if (p.cardPath)
        khkh = p.card.cardNo;
    const bool voucher = p.path == CheckoutPath::CashVoucher;
    Query h(QStringLiteral("insert into ftxhhzb(%1) values(%2)").arg(cols, vals));
    h.bind(QStringLiteral("fjh"), bill.roomNo)
        .bind(QStringLiteral("fjmc"), bill.roomName)
        .bind(QStringLiteral("zdlsh"), firstStr("zdlsh"))
        .bind(QStringLiteral("sgdh"), bill.sgdh)
        .bind(QStringLiteral("rs"), bill.guests)
        .bindVariant(QStringLiteral("djsj"), first.value(QStringLiteral("djsj")))
        .bind(QStringLiteral("djrq"), dates::dateFrom(first.value(QStringLiteral("djrq"))))
        .bind(QStringLiteral("czy"), bill.salesman)
        .bind(QStringLiteral("yfhdj"), MoneyOf(first, "yfhdj"))
        .bind(QStringLiteral("xsje"), p.total)
        .bind(QStringLiteral("zkd"), bill.rate)
        .bind(QStringLiteral("zkhje"), bill.settled)
        .bind(QStringLiteral("fwy"), bill.waiter)
        .bind(QStringLiteral("khkh"), khkh)
        .bind(QStringLiteral("btje"), SumOf(sumColumn, QStringLiteral("吧台")))
        .bind(QStringLiteral("cbje"), SumOf(sumColumn, QStringLiteral("收银台")))
        .bind(QStringLiteral("qtje"), SumOf(sumColumn, QStringLiteral("其它")))
        .bind(QStringLiteral("lsxje"), Money())
        .bind(QStringLiteral("zjje"), voucher ? p.discount : Money())
        .bind(QStringLiteral("Sgsryhje"), voucher ? Money() : p.discount)
        .bind(QStringLiteral("fpje"), p.in->invoice ? p.in->invoiceAmount : Money())
        .bind(QStringLiteral("jzfs"), p.caption)
        .bind(QStringLiteral("jzsj"), bill.settledAt)
        .bind(QStringLiteral("jzr"), bill.cashier)
        .bind(QStringLiteral("reallsh"), bill.billNumber)
        .bind(QStringLiteral("nyf"), bill.settledAt.date().toString(QStringLiteral("yyyyMM")))
        .bind(QStringLiteral("yjjez"), p.in->deposit);
    if (split) {
        // The cash or bank part is the amount actually settled.
        const bool bank = p.path == CheckoutPath::Common && p.method == MethodBankCard;
        const bool cash = p.path == CheckoutPath::Common && !bank;
        h.bind(QStringLiteral("xjjer"), cash ? bill.settled : Money())
            .bind(QStringLiteral("yhkjer"), bank ? bill.settled : Money())
            .bind(QStringLiteral("qdjer"), p.path == CheckoutPath::SignBill ? bill.settled : Money());
    }
    h.exec();
}

// Commission (the packages sold to the settled openings, else each line's own) and stock with its log.
void BookCommissionAndStock(const QList<QVariantMap>& lines, const QStringList& rooms, const QString& billNumber)
{
    const QVariantMap& first = lines.first();
    const QStringList openings = OpeningsOf(rooms);
    const QList<PackageSale> packages = PackageSalesOf(openings);
    for (const PackageSale& s : packages)
        InsertCommission(first.value(QStringLiteral("fwy")).toString(), s.name, s.count, s.commission,
                         Money::fromDouble(s.count * s.commission), dates::dateFrom(first.value(QStringLiteral("djrq"))),
                         billNumber, Money::fromDouble(s.itemsTotal));
    if (!packages.isEmpty())
        RemovePackageSales(openings);
    const bool stockOn = StockOnCheckout == QStringLiteral("是");
    for (const QVariantMap& line : lines) {
        const Item item = ItemOf(line.value(QStringLiteral("xmmc")).toString());
        if (!item.found)
            continue;
        const double sl = line.value(QStringLiteral("sl")).toDouble();
        if (packages.isEmpty() && item.commission > Money())
            InsertCommission(line.value(QStringLiteral("fwy")).toString(), line.value(QStringLiteral("xmmcbz")).toString(), sl,
                             item.commission.toDouble(), item.commission.times(sl),
                             dates::dateFrom(line.value(QStringLiteral("djrq"))), billNumber, MoneyOf(line, "yfhdj"));
        if (stockOn && item.stocked) {
            Query(QStringLiteral("update cpkcb set kcsl=kcsl+ :kcsl8 where xmmc= :xmmc"))
                .bind(QStringLiteral("kcsl8"), -sl)
                .bind(QStringLiteral("xmmc"), line.value(QStringLiteral("xmmc")).toString())
                .exec();
            WriteStockOutRow(line, billNumber);
        }
    }
}

// The chosen rooms' open lines and the work tables emptied, the rooms free.
void FreeRooms(const QStringList& rooms)
{
    for (const QString& room : rooms)
        Query(QStringLiteral("delete from ftxhmxlsb where fjh= :fjh")).bind(QStringLiteral("fjh"), room).exec();
    Exec(QStringLiteral("delete from ftjzmxlsb"));
    for (const QString& room : rooms)
        Query(QStringLiteral("update ftb set fjzt= :fjzt,sc= :sc,yjjez= :yjjez where fjh= :fjh"))
            .bind(QStringLiteral("fjzt"), QStringLiteral("空闲"))
            .bind(QStringLiteral("sc"), 0.0)
            .bind(QStringLiteral("yjjez"), Money())
            .bind(QStringLiteral("fjh"), room)
            .exec();
    Exec(QStringLiteral("delete from zbjzfjb"));
}

} // namespace

CheckoutResult CommitCheckout(const CheckoutInput& in)
{
    CheckoutResult res;
    Plan p;
    const Refusal refusal = CheckCheckout(in, &p);
    if (!refusal.message.isEmpty()) {
        res.message = refusal.message;
        res.uncheckManual = refusal.uncheckManual;
        res.focus = refusal.focus;
        return res;
    }
    if (in.hasReceived)
        res.change = in.received - p.total + p.discount;

    const QString failure = (p.path == CheckoutPath::SignBill || p.path == CheckoutPath::CashVoucher) ? kFailedOther
                                                                                                     : kFailedCommon;
    SettledBill bill;
    try {
        Transaction tx;
        const QStringList rooms = ChosenRooms();
        bill.roomNo = in.roomNo.isEmpty() ? rooms.value(0) : in.roomNo;

        // The returns log first, from the lines as they came; then equal items folded together.
        WriteReturnsLog();
        MergeEqualItems();
        Query(QStringLiteral("update ftjzmxlsb set djrq= :djrq, fwy= :fwy"))
            .bind(QStringLiteral("djrq"), Clock::today())
            .bind(QStringLiteral("fwy"), WaiterOf(bill.roomNo))
            .exec();

        const QString serial = NextBillSerial();
        const bool merged = rooms.size() >= 2;
        bill.settledAt = Clock::now();
        StampLines(p, serial, merged, bill.settledAt);
        if (merged)
            Query(QStringLiteral("insert into zdlshb(zdlsh) values(:zdlsh)")).bind(QStringLiteral("zdlsh"), serial).exec();

        const double points = ApplyPathRate(p);
        bill.sum = SumOf(QStringLiteral("zkhje"));
        bill.settled = SettledAmount(p, bill.sum);
        if (bill.settled < Money()) {
            res.message = QStringLiteral("优惠金额不能大于消费金额！");
            res.focus = CheckoutField::DiscountAmount;
            return res;  // the guard rolls back
        }
        if (p.path == CheckoutPath::StoredCard) {
            if (!ChargeStoredCard(p.card.cardNo, bill.settled, &bill.balanceBefore)) {
                res.message = QStringLiteral("会员余额不足,请先充值！");
                return res;
            }
            bill.balanceAfter = bill.balanceBefore - bill.settled;
        }

        bill.lines = WorkLines(kLineOrder);
        const QVariantMap& first = bill.lines.first();
        auto firstStr = [&first](const char* c) { return first.value(QString::fromLatin1(c)).toString(); };
        bill.billNumber = merged ? serial : firstStr("reallsh");
        bill.path = p.path;
        bill.methodText = p.caption;
        bill.roomName = in.roomName.isEmpty() ? firstStr("fjmc") : in.roomName;
        bill.sgdh = firstStr("sgdh");
        bill.salesman = firstStr("czy");
        bill.waiter = firstStr("fwy");
        bill.guests = first.value(QStringLiteral("rs")).toInt();
        bill.openedAt = dates::dateTimeFrom(first.value(QStringLiteral("djsj")));
        bill.cashier = firstStr("jzr");
        bill.total = p.total;
        bill.rate = (p.path == CheckoutPath::Common && p.manual) || p.cardPath ? p.rate : 10.0;
        bill.discount = p.discount;
        bill.deposit = in.deposit;
        bill.hasReceived = in.hasReceived;
        bill.received = in.received;
        bill.change = res.change;
        bill.manualDiscount = p.manual;
        bill.companyText = in.companyText;
        if (p.cardPath) {
            bill.cardNo = p.card.cardNo;
            bill.holderName = p.card.holder;
            bill.cardType = p.card.type;
            bill.cardRateText = FormatNumber(p.card.rate);
            BookCardPoints(bill.billNumber, p.card.cardNo, points);
        }

        Exec(LineCopySql(QStringLiteral("ftxhmxb"), QStringLiteral("ftjzmxlsb"), {}));
        InsertHeader(p, bill, first);
        BookCommissionAndStock(bill.lines, rooms, bill.billNumber);
        if (p.cardPath) {
            CardVoucher v;
            v.billNumber = bill.billNumber;
            v.cardNo = p.card.cardNo;
            v.holder = p.card.holder;
            v.kind = p.card.kind;
            v.sgdh = bill.sgdh;
            v.total = p.total;
            v.rate = p.rate;
            v.charged = bill.settled;
            v.balanceBefore = bill.balanceBefore;
            v.balanceAfter = bill.balanceAfter;
            WriteCardVoucher(v);
        }
        FreeRooms(rooms);
        tx.commit();
    } catch (const std::exception&) {
        res.ok = false;
        res.message = failure;
        return res;
    }
    res.ok = true;
    res.billNumber = bill.billNumber;
    res.bill = bill;
    return res;
}
