// The checkout commit: the chosen rooms' work lines settled as one bill in one transaction.
#include "checkout/checkout_commit.h"

#include <QStringList>

#include <array>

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
#include "ledger/rooms.h"
#include "ledger/stock_moves.h"
#include "ledger/settled_bills.h"
#include "ledger/commission.h"

namespace {

const QString kNoConsumption = QStringLiteral("客人还没有产生消费费用，不能结帐！");
const QString kFailedCommon = QStringLiteral("消费失败，请核对一下数据后，再重新消费");
const QString kFailedOther = QStringLiteral("数据操作失败，请核对一下数据，再进行操作！");

// Work lines in the order the header and the receipt take them: category (GBK order), then key.
const QString kLineOrder = QStringLiteral(" order by dl collate gbk, iid, rowid");

Money MoneyOf(const QVariantMap& line, const char* col)
{
    return Money::fromVariant(line.value(QString::fromLatin1(col)));
}

// The receipt's columns (grouped by dl) and the key that keeps the receipt order, in receipt order; nothing
// more, since every line becomes a map.
QList<QVariantMap> WorkLines()
{
    static const QString sql
        = QStringLiteral("select rowid as row_key, dl, xmmc, xmmcbz, yfhdj, sl, zkhje from ftjzmxlsb") + kLineOrder;
    return dataModule().connection.rowsOf(sql);
}

// The header's fields from the first line in receipt order, found by its key (the lines are sorted once).
QVariantMap HeaderFieldsOf(const QVariantMap& firstLine)
{
    static const QString sql = QStringLiteral(
        "select reallsh, zdlsh, sgdh, fjmc, rs, djsj, djrq, czy, fwy, jzr, khkh, yfhdj from ftjzmxlsb where rowid= :k");
    Query q(sql);
    q.bind(QStringLiteral("k"), firstLine.value(QStringLiteral("row_key")).toLongLong());
    if (!q.first())
        throw DbError(QStringLiteral("the first work line is gone"));
    return q.row();
}

// Equal items folded into their first line (by key): quantities and amounts summed, the rest deleted.
// Only lines at the same unit price fold, and give-aways only with give-aways, so a settled line's
// quantity × price is its amount (zero for a give-away). A group folds when one of its lines is unmerged.
void MergeEqualItems()
{
    // Each line beside its group, derived once: the group's first line by key (iid, then rowid) takes the sums,
    // the group's other lines are marked (a mark no stored line has) and then deleted.
    static const QString fold = QStringLiteral(
        "update ftjzmxlsb set sl=case when ftjzmxlsb.rowid=g.r then g.s else sl end, "
        "xsje=case when ftjzmxlsb.rowid=g.r then g.xs else xsje end, "
        "zkhje=case when ftjzmxlsb.rowid=g.r then g.z else zkhje end, "
        "hbbz=case when ftjzmxlsb.rowid=g.r then 'N' else '~' end "
        "from (select rowid as k, (min(iid * 4294967296 + rowid) over w) % 4294967296 as r, total(sl) over w as s, "
        "sum(money(xsje)) over w as xs, sum(money(zkhje)) over w as z, count(*) over w as n, "
        "max(coalesce(hbbz,'N')='N') over w as u from ftjzmxlsb where yfhdj is not null and xmmc is not null "
        "window w as (partition by xmmc, yfhdj, %1)) g "
        "where ftjzmxlsb.rowid=g.k and g.n>1 and g.u and g.r is not null")
                                      .arg(GiveAwayKindSql());
    static const QString dropFolded = QStringLiteral("delete from ftjzmxlsb where hbbz='~'");
    Query(fold).exec();
    Query(dropFolded).exec();
}

QStringList ChosenRooms()
{
    QStringList rooms;
    Query q(QStringLiteral("select fjh from zbjzfjb order by iid"));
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

// The room a package was sold to, as this bill settles it: the room of its opening's lines (a room change
// moves the lines, not the sale), else the room the sale names. A reopening puts the package back there.
QString PackageRoom(const PackageSale& s)
{
    const QVariant room = Scalar(QStringLiteral("select fjh from ftjzmxlsb where zdlsh= :zdlsh order by iid limit 1"),
        {{QStringLiteral("zdlsh"), s.billNumber}});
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
    // One text per variant (merged bill or not, card or not), made once.
    static const std::array<std::array<QString, 2>, 2> texts = [] {
        const QString head = QStringLiteral(
            "update ftjzmxlsb set djrq= :djrq, fwy= coalesce((select fwy from ftb where fjh= :fjh),''), "
            "jzr= :jzr, jzfs= :jzfs, jzsj= :jzsj, zkd=10, zkhje=xsje, zkdj=yfhdj, "
            "mxlx=case when mxlx= :ret then :logged else mxlx end, reallsh=");
        const QString card = QStringLiteral(", khkh= :khkh");
        const QString own = head + QStringLiteral("zdlsh"), serial = head + QStringLiteral(":n");
        return std::array<std::array<QString, 2>, 2> {{{own, own + card}, {serial, serial + card}}};
    }();
    Query stamp(texts[merged][p.cardPath]);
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

// What the header and the card need from the lines after the rate.
struct BillSums {
    Money S; // sum of zkhje
    Money bar, cashier, other; // B, K, O (of xsje in the cash-and-voucher path)
    double points = 0; // card points: the earning lines' amounts × the points rate, added in key order
};

// The sums read in one pass over the lines, the card's points with them.
BillSums SumsOf(const Plan& p)
{
    // One text per variant (the categories' column, with the card's points or without), made once.
    static const std::array<std::array<QString, 2>, 2> texts = [] {
        const QString work = QStringLiteral("ftjzmxlsb"), points = EarnedPointsSql(work);
        const QString settled = QStringLiteral("zkhje"), sold = QStringLiteral("xsje");
        return std::array<std::array<QString, 2>, 2> {{{SumLinesSql(work, settled), SumLinesSql(work, settled, points)},
            {SumLinesSql(work, sold), SumLinesSql(work, sold, points)}}};
    }();
    const QString& sql = texts[p.path == CheckoutPath::CashVoucher][p.cardPath];
    const LineSums lines
        = p.cardPath ? SumLinesBy(sql, {{QStringLiteral("points_rate"), p.card.pointsRate}}) : SumLinesBy(sql);
    BillSums out;
    out.S = lines.settled;
    out.bar = lines.bar;
    out.cashier = lines.kitchen;
    out.other = lines.other;
    if (p.cardPath)
        out.points = lines.also.toDouble();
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

void InsertHeader(const Plan& p, const SettledBill& bill, const QVariantMap& first, const BillSums& sums)
{
    const bool voucher = p.path == CheckoutPath::CashVoucher;
    BillHeader h;
    h.billNumber = bill.billNumber;
    h.roomNo = bill.roomNo;
    h.roomName = bill.roomName;
    h.openingNumber = first.value(QStringLiteral("zdlsh")).toString();
    h.manualOrder = bill.handNumber;
    h.guests = bill.guests;
    h.openedAt = bill.openedAt;
    h.businessDay = dates::dateFrom(first.value(QStringLiteral("djrq")));
    h.salesman = bill.salesman;
    h.firstPrice = MoneyOf(first, "yfhdj");
    h.total = p.total;
    h.rate = bill.rate;
    h.settled = bill.settled;
    h.waiter = bill.waiter;
    h.cardOrCompany = first.value(QStringLiteral("khkh")).toString();
    if (p.path == CheckoutPath::SignBill)
        h.cardOrCompany = p.companyNo;
    else if (p.cardPath)
        h.cardOrCompany = p.card.cardNo;
    h.bar = sums.bar;
    h.kitchen = sums.cashier;
    h.other = sums.other;
    h.voucher = voucher ? p.discount : Money();
    h.discount = voucher ? Money() : p.discount;
    h.invoice = p.in->invoice ? p.in->invoiceAmount : Money();
    h.method = p.caption;
    h.settledAt = bill.settledAt;
    h.cashier = bill.cashier;
    h.deposit = p.in->deposit;
    InsertBillHeader(h);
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
    QList<BookedPackage> booked;
    for (const PackageSale& s : packages)
        booked << BookedPackage {s, PackageRoom(s)};
    BookPackageCommission(first.value(QStringLiteral("fwy")).toString(),
        dates::dateFrom(first.value(QStringLiteral("djrq"))), billNumber, booked);
    if (!packages.isEmpty())
        RemovePackageSales(openings);
    if (packages.isEmpty())
        BookLineCommission(billNumber, receiptOrder);
    if (!StockOnCheckout)
        return;
    // The goods among the lines: the first item row of a line's name, so the join can neither multiply the
    // lines nor pick another row.
    static const QString goods = QStringLiteral(" from ftjzmxlsb l join sfxmb i on i.iid= %1 where yes(i.Sfcykc) ")
                                     .arg(LineItemColumnSql(QStringLiteral("iid"), QStringLiteral("l")));
    static const QString quantities
        = QStringLiteral("select coalesce(l.xmmc,'') collate nocase as xmmc, total(coalesce(l.sl,0.0)) as q") + goods
        + QStringLiteral("group by 1");
    static const QString sold
        = QStringLiteral("select coalesce(l.xmmc,'') as xmmc, coalesce(l.dw,'') as dw, coalesce(l.fjh,'') as fjh, "
                         "coalesce(l.fjmc,'') as fjmc, coalesce(l.sl,0.0) as sl, money(l.zkhje) / 10000.0 as je")
        + goods + QStringLiteral("order by instr(:order, ',' || l.rowid || ',')");
    MoveStock(StockDirection::Out, quantities);
    LogSoldGoods(sold, {{QStringLiteral("order"), receiptOrder}}, Clock::today(), billNumber);
}

// The chosen rooms' open lines and the work tables emptied, the rooms free.
void FreeRooms()
{
    Exec(QStringLiteral("delete from ftxhmxlsb where fjh in (select coalesce(fjh,'') from zbjzfjb)"));
    Exec(QStringLiteral("delete from ftjzmxlsb"));
    FreeRoomsChosenForCheckout();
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
        Transaction tx(QStringLiteral("checkout"));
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
        LogReturnedWorkLines(kLineOrder);
        MergeEqualItems();
        const QString serial = NextBillSerial();
        const bool merged = rooms.size() >= 2;
        bill.settledAt = Clock::now();
        StampLines(p, serial, merged, bill.settledAt, bill.roomNo);
        if (merged)
            Query(QStringLiteral("insert into zdlshb(zdlsh) values(:zdlsh)"))
                .bind(QStringLiteral("zdlsh"), serial)
                .exec();

        if (p.applyRate)
            ApplyRateToLines(QStringLiteral("ftjzmxlsb"), p.rate, p.cardPath);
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

        bill.lines = WorkLines();
        if (bill.lines.isEmpty())
            throw DbError(QStringLiteral("the work lines are gone"));
        const QVariantMap first = HeaderFieldsOf(bill.lines.constFirst());
        auto firstStr = [&first](const char* c) { return first.value(QString::fromLatin1(c)).toString(); };
        bill.billNumber = merged ? serial : firstStr("reallsh");
        bill.path = p.path;
        bill.methodText = p.caption;
        bill.roomName = in.roomName.isEmpty() ? firstStr("fjmc") : in.roomName;
        bill.handNumber = firstStr("sgdh");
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

        CopyWorkLinesToBill(QStringLiteral("ftjzmxlsb"));
        InsertHeader(p, bill, first, sums);
        BookCommissionAndStock(first, bill.billNumber, ReceiptOrder(bill.lines));
        if (p.cardPath) {
            CardVoucher v;
            v.billNumber = bill.billNumber;
            v.cardNo = p.card.cardNo;
            v.holder = p.card.holder;
            v.kind = p.card.kind.value_or(CardKind::StoredValue);
            v.orderNo = bill.handNumber;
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
