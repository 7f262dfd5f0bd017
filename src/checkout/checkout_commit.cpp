// The checkout commit: the chosen rooms' work lines settled as one bill in one transaction.
#include "checkout/checkout_commit.h"

#include <QStringList>

#include "checkout/card_payment.h"
#include "checkout/checkout_commands.h"
#include "checkout/checkout_rates.h"
#include "core/data_module.h"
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

// A column of the first item row of a line's name (names are not unique in sfxmb; the commit always takes
// the first by iid), so a join can neither multiply the lines nor pick another row.
QString ItemColumn(const QString& column, const QString& line = QStringLiteral("l"))
{
    return QStringLiteral("(select %1 from sfxmb where xmmc= coalesce(%2.xmmc,'') order by iid limit 1)")
        .arg(column, line);
}

Money MoneyOf(const QVariantMap& line, const char* col)
{
    return Money::fromVariant(line.value(QString::fromLatin1(col)));
}

// The receipt's columns (grouped by dl) and the key that keeps the receipt order; nothing more, since
// every line becomes a map.
QList<QVariantMap> WorkLines(const QString& order)
{
    return dataModule().connection.rowsOf(
        QStringLiteral("select rowid as row_key, dl, xmmc, xmmcbz, yfhdj, sl, zkhje from ftjzmxlsb") + order);
}

// The first line in receipt order: the header's fields.
QVariantMap FirstWorkLine(const QString& order)
{
    return dataModule()
        .connection
        .rowsOf(QStringLiteral("select reallsh, zdlsh, sgdh, fjmc, rs, djsj, djrq, czy, fwy, jzr, khkh, yfhdj "
                               "from ftjzmxlsb")
            + order + QStringLiteral(" limit 1"))
        .value(0);
}

// The returns log: one row per returned work line, as the lines are before merging and stamping. A return
// that came back with its reopened bill is in the log already (the stamp marked it logged) and is not written again.
void WriteReturnsLog()
{
    Query(QStringLiteral("insert into tdlsbr(fjh,xmmc,yfhdj,sl,je,sgdh,reallsh,bz,djsj) "
                         "select coalesce(fjh,''), coalesce(xmmcbz,''), money(yfhdj), -coalesce(sl,0.0), "
                         "money_times(yfhdj, -coalesce(sl,0.0)), coalesce(sgdh,''), coalesce(reallsh,''), "
                         "coalesce(bz,''), db_date(djsj) from ftjzmxlsb where mxlx= :ret")
        + kLineOrder)
        .bind(QStringLiteral("ret"), kLineReturn)
        .exec();
}

// Equal items folded into their first line (by key): quantities and amounts summed, the rest deleted.
// Only lines at the same unit price fold, and give-aways only with give-aways, so a settled line's
// quantity × price is its amount (zero for a give-away). A group folds when one of its lines is unmerged.
void MergeEqualItems()
{
    // Per group: its first line by key (iid, then rowid) and the sums; a group folds when one line is unmerged.
    const QString groups
        = QStringLiteral("select min(iid * 4294967296 + rowid) % 4294967296 as r, xmmc as x, yfhdj as p, "
                         "%1 as g, total(sl) as s, sum(money(xsje)) as xs, sum(money(zkhje)) as z "
                         "from ftjzmxlsb where yfhdj is not null group by xmmc collate nocase, yfhdj, g "
                         "having count(*)>1 and max(coalesce(hbbz,'N')='N')")
              .arg(GiveAwayKindSql());
    Exec(QStringLiteral("update ftjzmxlsb set sl=g.s, xsje=g.xs, zkhje=g.z, hbbz='N' from (%1) g "
                        "where ftjzmxlsb.rowid=g.r")
             .arg(groups));
    Exec(QStringLiteral(
        "delete from ftjzmxlsb where rowid in (select l.rowid from ftjzmxlsb l join (%1) g on l.xmmc=g.x "
        "and l.yfhdj=g.p and %2=g.g where l.rowid<>g.r)")
             .arg(groups, GiveAwayKindSql(QStringLiteral("l.mxlx"))));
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
QStringList OpeningsOf()
{
    QStringList out;
    Query q(QStringLiteral("select distinct zdlsh from ftjzmxlsb where coalesce(zdlsh,'')<>'' order by zdlsh"));
    q.exec();
    while (q.next())
        out << q.str(QStringLiteral("zdlsh"));
    Query r(QStringLiteral(
        "select b.zdlsh from zbjzfjb r join ftb b on b.fjh= coalesce(r.fjh,'') order by r.iid, b.rowid"));
    r.exec();
    while (r.next()) {
        const QString z = r.str(QStringLiteral("zdlsh"));
        if (!z.isEmpty() && !out.contains(z))
            out << z;
    }
    return out;
}

void InsertCommission(const QString& ygxm, const QString& xmmc, double sl, double unit, Money total, const QDate& rq,
    const QString& bill, Money price, const QString& room)
{
    Query(QStringLiteral("insert into ygtcb(ygxm,xmmc,sl,dwtcje,ztcje,rq,zdlsh,xmdj,fjh) "
                         "values(:ygxm,:xmmc,:sl,:dwtcje,:ztcje,:rq,:zdlsh,:xmdj,:fjh)"))
        .bind(QStringLiteral("ygxm"), ygxm)
        .bind(QStringLiteral("xmmc"), xmmc)
        .bind(QStringLiteral("sl"), sl)
        .bind(QStringLiteral("dwtcje"), unit)
        .bind(QStringLiteral("ztcje"), total)
        .bind(QStringLiteral("rq"), rq)
        .bind(QStringLiteral("zdlsh"), bill)
        .bind(QStringLiteral("xmdj"), price)
        .bind(QStringLiteral("fjh"), room)
        .exec();
}

// The room a package was sold to, as this bill settles it: the room of its opening's lines (a room change
// moves the lines, not the sale), else the room the sale names. A reopening puts the package back there.
QString PackageRoom(const PackageSale& s)
{
    const QVariant room = Scalar(QStringLiteral("select fjh from ftjzmxlsb where zdlsh= :zdlsh order by iid limit 1"),
        {{QStringLiteral("zdlsh"), s.zdlsh}});
    return room.isNull() ? s.room : room.toString();
}

// What the checks decided, carried through the transaction.
struct Plan {
    const CheckoutInput* in = nullptr;
    int method = -1;
    CheckoutPath path = CheckoutPath::Common;
    QString caption;
    Money total; // T
    Money discount; // Y
    bool manual = false;
    bool cardPath = false;
    bool applyRate = false;
    double rate = 10; // r
    QString companyNo;
    MemberCard card;
};

struct Refusal {
    Refusal() = default;
    Refusal(QString m, bool uncheck = false, CheckoutField f = CheckoutField::None)
        : message(std::move(m)), uncheckManual(uncheck), focus(f)
    {
    }
    QString message;
    bool uncheckManual = false;
    CheckoutField focus = CheckoutField::None;
};

// Every check before anything is written; an empty message when the bill may be settled.
Refusal CheckCheckout(const CheckoutInput& in, const VerifiedCardPassword& verified, Plan* p)
{
    p->in = &in;
    p->method = in.method;
    // From the work lines themselves, never from a text box.
    Query sums(QStringLiteral("select coalesce(sum(xsje),0) as t, count(*) as n from ftjzmxlsb"));
    sums.exec();
    sums.next();
    p->total = sums.money(QStringLiteral("t"));
    const int lines = sums.toInt(QStringLiteral("n"));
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
        const QString refusal = CheckCardForCheckout(p->method, in.cardNo, verified, &p->card);
        if (!refusal.isEmpty())
            return {refusal};
        p->card.holder = in.holderName;
        p->rate = p->card.rate;
    }
    p->applyRate = p->path == CheckoutPath::SignBill || p->cardPath || (p->path == CheckoutPath::Common && p->manual);
    return {};
}

// Settlement stamp on every work line: the day and the first room's waiter, the cashier and method; each
// starts again from its undiscounted amount, so a rate another method left behind cannot linger in the
// lines, the sums or the receipt. The returns just logged are marked so.
void StampLines(const Plan& p, const QString& serial, bool merged, const QDateTime& now, const QString& firstRoom)
{
    Query stamp(
        QStringLiteral("update ftjzmxlsb set djrq= :djrq, fwy= coalesce((select fwy from ftb where fjh= :fjh),''), "
                       "jzr= :jzr, jzfs= :jzfs, jzsj= :jzsj, zkd=10, zkhje=xsje, zkdj=yfhdj, "
                       "mxlx=case when mxlx= :ret then :logged else mxlx end, reallsh=")
        + (merged ? QStringLiteral(":n") : QStringLiteral("zdlsh"))
        + (p.cardPath ? QStringLiteral(", khkh= :khkh") : QString()));
    stamp.bind(QStringLiteral("djrq"), Clock::today()).bind(QStringLiteral("fjh"), firstRoom);
    stamp.bind(QStringLiteral("ret"), kLineReturn).bind(QStringLiteral("logged"), kLineLoggedReturn);
    stamp.bind(QStringLiteral("jzr"), CurLoginUser)
        .bind(QStringLiteral("jzfs"), p.caption)
        .bind(QStringLiteral("jzsj"), now);
    if (merged)
        stamp.bind(QStringLiteral("n"), serial);
    if (p.cardPath)
        stamp.bind(QStringLiteral("khkh"), p.card.cardNo);
    stamp.exec();
}

// The path's rate on the discountable lines with a quantity (the card paths keep the unit price).
void ApplyPathRate(const Plan& p)
{
    if (!p.applyRate)
        return;
    Query u(QStringLiteral("update ftjzmxlsb as l set zkd= :zkd, zkhje= money_discounted(xsje, :zkd)")
        + (p.cardPath ? QString() : QStringLiteral(", zkdj= money_discounted(zkdj, :zkd)"))
        + QStringLiteral(" where coalesce(sl,0)<>0 and yes(%1)").arg(ItemColumn(QStringLiteral("Sfcyyf"))));
    u.bind(QStringLiteral("zkd"), p.rate).exec();
}

// What the header and the card need from the lines after the rate, read in one pass.
struct BillSums {
    Money S; // sum of zkhje
    Money bar, cashier, other; // B, K, O (of xsje in the cash-and-voucher path)
    double points = 0; // card points: the earning lines' amounts × the points rate, added in key order
};

BillSums SumsOf(const Plan& p)
{
    const QString part = p.path == CheckoutPath::CashVoucher ? QStringLiteral("xsje") : QStringLiteral("zkhje");
    QString sql
        = QStringLiteral("select coalesce(sum(zkhje),0) as s, coalesce(sum(case when dl='吧台' then %1 end),0) as b, "
                         "coalesce(sum(case when dl='收银台' then %1 end),0) as k, "
                         "coalesce(sum(case when dl='其它' then %1 end),0) as o")
              .arg(part);
    if (p.cardPath)
        sql += QStringLiteral(", ") + EarnedPointsSql(QStringLiteral("ftjzmxlsb")) + QStringLiteral(" as points");
    Query q(sql + QStringLiteral(" from ftjzmxlsb"));
    if (p.cardPath)
        q.bind(QStringLiteral("points_rate"), p.card.pointsRate);
    q.exec();
    BillSums out;
    if (q.next()) {
        out.S = q.money(QStringLiteral("s"));
        out.bar = q.money(QStringLiteral("b"));
        out.cashier = q.money(QStringLiteral("k"));
        out.other = q.money(QStringLiteral("o"));
        if (p.cardPath)
            out.points = q.dbl(QStringLiteral("points"));
    }
    return out;
}

// The header's zkhje: what the bill is settled for.
Money SettledAmount(const Plan& p, Money S)
{
    switch (p.path) {
    case CheckoutPath::Common:
        return (p.manual ? S : p.total) - p.discount;
    case CheckoutPath::SignBill:
        return S - p.discount;
    case CheckoutPath::CashVoucher:
        return p.total;
    case CheckoutPath::StoredCard:
    case CheckoutPath::PlainCard:
        break;
    }
    return S.rounded(2) - p.discount;
}

void InsertHeader(const Plan& p, SettledBill& bill, const QVariantMap& first, const BillSums& sums)
{
    auto firstStr = [&first](const char* c) { return first.value(QString::fromLatin1(c)).toString(); };
    const bool split = p.path == CheckoutPath::Common || p.path == CheckoutPath::SignBill;
    QString cols = QStringLiteral("fjh,fjmc,zdlsh,sgdh,rs,djsj,djrq,czy,yfhdj,xsje,zkd,zkhje,fwy,khkh,btje,cbje,qtje,"
                                  "lsxje,zjje,Sgsryhje,zhsxsje,fpje,jzfs,jzsj,jzr,reallsh,nyf");
    QString vals
        = QStringLiteral(":fjh,:fjmc,:zdlsh,:sgdh,:rs,:djsj,:djrq,:czy,:yfhdj,:xsje,:zkd,:zkhje,:fwy,:khkh,:btje,"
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
        .bind(QStringLiteral("btje"), sums.bar)
        .bind(QStringLiteral("cbje"), sums.cashier)
        .bind(QStringLiteral("qtje"), sums.other)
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

// The receipt order of the lines as text (",5,3,9,"), so later statements keep it without sorting by category again.
QString ReceiptOrder(const QList<QVariantMap>& lines)
{
    QString order = QStringLiteral(",");
    for (const QVariantMap& line : lines)
        order += QString::number(line.value(QStringLiteral("row_key")).toLongLong()) + QLatin1Char(',');
    return order;
}

// Commission (the packages sold to the settled openings, else each line's own) and stock with its log,
// the lines taken in receipt order.
void BookCommissionAndStock(const QVariantMap& first, const QString& billNumber, const QString& receiptOrder)
{
    // Most bills sold no package: one look settles that before the openings are gathered.
    const bool anyPackage
        = Scalar(QStringLiteral("select exists(select 1 from tcxsb where zdlsh<>'' and (zdlsh in (select zdlsh from "
                                "ftjzmxlsb) or zdlsh in "
                                "(select b.zdlsh from zbjzfjb r join ftb b on b.fjh= coalesce(r.fjh,''))))"))
              .toInt()
        != 0;
    const QStringList openings = anyPackage ? OpeningsOf() : QStringList();
    const QList<PackageSale> packages = anyPackage ? PackageSalesOf(openings) : QList<PackageSale>();
    for (const PackageSale& s : packages)
        InsertCommission(first.value(QStringLiteral("fwy")).toString(), s.name, s.count, s.commission,
            Money::fromDouble(s.count * s.commission), dates::dateFrom(first.value(QStringLiteral("djrq"))), billNumber,
            Money::fromDouble(s.itemsTotal), PackageRoom(s));
    if (!packages.isEmpty())
        RemovePackageSales(openings);
    const QString lines
        = QStringLiteral(" from ftjzmxlsb l join sfxmb i on i.iid= %1 ").arg(ItemColumn(QStringLiteral("iid")));
    if (packages.isEmpty())
        Query(QStringLiteral(
                  "insert into ygtcb(ygxm,xmmc,sl,dwtcje,ztcje,rq,zdlsh,xmdj) "
                  "select coalesce(l.fwy,''), coalesce(l.xmmcbz,''), coalesce(l.sl,0.0), money(i.Ygtc) / 10000.0, "
                  "money_times(i.Ygtc, coalesce(l.sl,0.0)), db_date(l.djrq), :zdlsh, money(l.yfhdj)")
            + lines + QStringLiteral("where money(i.Ygtc)>0 order by instr(:order, ',' || l.rowid || ',')"))
            .bind(QStringLiteral("zdlsh"), billNumber)
            .bind(QStringLiteral("order"), receiptOrder)
            .exec();
    if (StockOnCheckout != QStringLiteral("是"))
        return;
    Exec(QStringLiteral("update cpkcb set kcsl=kcsl+g.out from (select coalesce(l.xmmc,'') collate nocase as xmmc, "
                        "total(-coalesce(l.sl,0.0)) as out")
        + lines + QStringLiteral("where yes(i.Sfcykc) group by 1) g where cpkcb.xmmc=g.xmmc"));
    Query(QStringLiteral("insert into x_xhckb(xmmc,dw,fjh,fjmc,sl,je,drq,reallsh) "
                         "select coalesce(l.xmmc,''), coalesce(l.dw,''), coalesce(l.fjh,''), coalesce(l.fjmc,''), "
                         "coalesce(l.sl,0.0), money(l.zkhje) / 10000.0, :drq, :reallsh")
        + lines + QStringLiteral("where yes(i.Sfcykc) order by instr(:order, ',' || l.rowid || ',')"))
        .bind(QStringLiteral("order"), receiptOrder)
        .bind(QStringLiteral("drq"), Clock::today())
        .bind(QStringLiteral("reallsh"), billNumber)
        .exec();
}

// The chosen rooms' open lines and the work tables emptied, the rooms free.
void FreeRooms()
{
    Exec(QStringLiteral("delete from ftxhmxlsb where fjh in (select coalesce(fjh,'') from zbjzfjb)"));
    Exec(QStringLiteral("delete from ftjzmxlsb"));
    Query(QStringLiteral(
              "update ftb set fjzt= :fjzt,sc= :sc,yjjez= :yjjez where fjh in (select coalesce(fjh,'') from zbjzfjb)"))
        .bind(QStringLiteral("fjzt"), QStringLiteral("空闲"))
        .bind(QStringLiteral("sc"), 0.0)
        .bind(QStringLiteral("yjjez"), Money())
        .exec();
    Exec(QStringLiteral("delete from zbjzfjb"));
}

CheckoutPath PathOfInput(const CheckoutInput& in)
{
    return PositionOf(MethodList::Checkout, PaymentMethod(in.method)) >= 0 ? PathOfMethod(in.method)
                                                                           : CheckoutPath::Common;
}

} // namespace

CheckoutResult CommitCheckout(const CheckoutInput& in)
{
    CheckoutResult res;
    const CheckoutPath path = PathOfInput(in);
    const QString failure
        = (path == CheckoutPath::SignBill || path == CheckoutPath::CashVoucher) ? kFailedOther : kFailedCommon;
    SettledBill bill;
    try {
        // The card's password is verified (slow by design) before the write lock is taken; inside, only
        // the hash it opened is compared again.
        const bool cardPath = path == CheckoutPath::StoredCard || path == CheckoutPath::PlainCard;
        const VerifiedCardPassword verified
            = cardPath ? VerifyCardPassword(in.cardNo, in.cardPassword) : VerifiedCardPassword {};
        // Then the transaction: another process settling at the same time waits here, and the checks and
        // sums below read the work lines this transaction settles, not the ones before the other's commit.
        Transaction tx;
        Plan p;
        const Refusal refusal = CheckCheckout(in, verified, &p);
        if (!refusal.message.isEmpty()) {
            res.message = refusal.message;
            res.uncheckManual = refusal.uncheckManual;
            res.focus = refusal.focus;
            return res; // the guard rolls back; nothing was written
        }
        if (in.hasReceived)
            res.change = in.received - p.total + p.discount;

        const QStringList rooms = ChosenRooms();
        bill.roomNo = in.roomNo.isEmpty() ? rooms.value(0) : in.roomNo;

        // The returns log first, from the lines as they came; then equal items folded together.
        WriteReturnsLog();
        MergeEqualItems();
        const QString serial = NextBillSerial();
        const bool merged = rooms.size() >= 2;
        bill.settledAt = Clock::now();
        StampLines(p, serial, merged, bill.settledAt, bill.roomNo);
        if (merged)
            Query(QStringLiteral("insert into zdlshb(zdlsh) values(:zdlsh)"))
                .bind(QStringLiteral("zdlsh"), serial)
                .exec();

        ApplyPathRate(p);
        const BillSums sums = SumsOf(p);
        bill.sum = sums.S;
        bill.settled = SettledAmount(p, bill.sum);
        if (bill.settled < Money()) {
            res.message = QStringLiteral("优惠金额不能大于消费金额！");
            res.focus = CheckoutField::DiscountAmount;
            return res; // the guard rolls back
        }
        if (p.path == CheckoutPath::StoredCard) {
            if (!ChargeCard(p.card.cardNo, bill.settled, &bill.balanceBefore)) {
                res.message = QStringLiteral("会员余额不足,请先充值！");
                return res;
            }
            bill.balanceAfter = bill.balanceBefore - bill.settled;
        }

        bill.lines = WorkLines(kLineOrder);
        if (bill.lines.isEmpty())
            throw DbError(QStringLiteral("the work lines are gone"));
        const QVariantMap first = FirstWorkLine(kLineOrder);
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
            BookBillPoints(bill.billNumber, p.card.cardNo, sums.points, Clock::today(), CurLoginUser);
        }

        Exec(LineCopySql(QStringLiteral("ftxhmxb"), QStringLiteral("ftjzmxlsb"), {}));
        InsertHeader(p, bill, first, sums);
        BookCommissionAndStock(first, bill.billNumber, ReceiptOrder(bill.lines));
        if (p.cardPath) {
            CardVoucher v;
            v.billNumber = bill.billNumber;
            v.cardNo = p.card.cardNo;
            v.holder = p.card.holder;
            v.kind = p.card.kind.value_or(CardKind::StoredValue);
            v.orderNo = bill.sgdh;
            v.total = p.total;
            v.rate = p.rate;
            v.charged = bill.settled;
            v.balanceBefore = bill.balanceBefore;
            v.balanceAfter = bill.balanceAfter;
            WriteCardVoucherNow(v);
        }
        FreeRooms();
        tx.commit();
    } catch (const std::exception&) {
        res = CheckoutResult();
        res.message = FailureText(failure, std::current_exception(), lcCheckout, "checkout");
        return res;
    }
    res.ok = true;
    res.billNumber = bill.billNumber;
    res.bill = bill;
    return res;
}
