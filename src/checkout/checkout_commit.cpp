// The checkout commit: the chosen rooms' work lines settled as one bill in one transaction.
#include "checkout/checkout_commit.h"

#include <QSqlRecord>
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

QVariantMap RowOf(const Query& q)
{
    QVariantMap m;
    const QSqlRecord rec = const_cast<Query&>(q).raw().record();
    for (int i = 0; i < rec.count(); ++i)
        m.insert(rec.fieldName(i), rec.value(i));
    return m;
}

QList<QVariantMap> WorkLines(const QString& order)
{
    QList<QVariantMap> out;
    Query q(QStringLiteral("select rowid as row_key, * from ftjzmxlsb") + order);
    q.exec();
    while (q.next())
        out << RowOf(q);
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
void MergeEqualItems()
{
    QStringList names;
    {
        Query q(QStringLiteral("select distinct xmmc from ftjzmxlsb where coalesce(hbbz,'N')='N' order by xmmc"));
        q.exec();
        while (q.next())
            names << q.str(QStringLiteral("xmmc"));
    }
    for (const QString& name : names) {
        Query q(QStringLiteral("select rowid as row_key, sl, xsje, zkhje from ftjzmxlsb where xmmc= :xmmc order by iid, rowid"));
        q.bind(QStringLiteral("xmmc"), name).exec();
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
        Query(QStringLiteral("delete from ftjzmxlsb where xmmc= :xmmc and rowid<> :k"))
            .bind(QStringLiteral("xmmc"), name).bind(QStringLiteral("k"), keep).exec();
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

const QStringList& CheckoutMethodCaptions()
{
    static const QStringList captions = {
        QStringLiteral("现金结帐"), QStringLiteral("微信"),   QStringLiteral("银联卡结帐"),
        QStringLiteral("转入客房帐单"), QStringLiteral("招待"), QStringLiteral("信用卡"),
        QStringLiteral("支票"),     QStringLiteral("储值卡结帐"), QStringLiteral("支付宝"),
        QStringLiteral("赠卷"),     QStringLiteral("现金+赠卷"), QStringLiteral("签单"),
        QStringLiteral("非储值卡结帐"),
    };
    return captions;
}

CheckoutPath PathOfMethod(int method)
{
    switch (method) {
    case MethodStoredCard: return CheckoutPath::StoredCard;
    case MethodPlainCard: return CheckoutPath::PlainCard;
    case MethodSignBill: return CheckoutPath::SignBill;
    case MethodCashVoucher: return CheckoutPath::CashVoucher;
    default: return CheckoutPath::Common;
    }
}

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

CheckoutResult CommitCheckout(const CheckoutInput& in)
{
    CheckoutResult res;
    auto refuse = [&res](const QString& message, bool uncheckManual = false, const QString& focus = {}) {
        res.ok = false;
        res.message = message;
        res.uncheckManual = uncheckManual;
        res.focusField = focus;
        return res;
    };

    // Checks: nothing is written before every one of them has passed.
    const int method = in.method;
    const Money total = SumOf(QStringLiteral("xsje"));  // T, from the work lines themselves
    const int lineCount = Scalar(QStringLiteral("select count(*) from ftjzmxlsb")).toInt();
    if (lineCount == 0 || total <= Money())
        return refuse(kNoConsumption);
    const bool manual = in.manualDiscount;
    if (manual && method >= 0 && method < CheckoutMethodCaptions().size() && !MethodAllowsManualRate(method))
        return refuse(QStringLiteral("此种结算方式不支持手动折扣"), true);
    if (method < 0 || method >= CheckoutMethodCaptions().size())
        return refuse(QStringLiteral("请先选择结帐方式！"));
    const CheckoutPath path = PathOfMethod(method);
    const QString caption = in.methodText.isEmpty() ? CheckoutMethodCaptions().at(method) : in.methodText;
    const Money Y = in.discount;
    if (Y < Money())
        return refuse(QStringLiteral("优惠金额不能小于零！"), false, QStringLiteral("Edit7"));
    if (Y > total)
        return refuse(QStringLiteral("优惠金额不能大于消费金额！"), false, QStringLiteral("Edit7"));
    if (manual && !IsValidRate(in.manualRate))
        return refuse(InvalidRateText(), false, QStringLiteral("Edit15"));

    double rate = 10;
    QString companyNo;
    if (path == CheckoutPath::SignBill) {
        const QString text = in.companyText.trimmed();
        if (text.isEmpty())
            return refuse(QStringLiteral("签单单位不能为空！"));
        companyNo = text.section(QLatin1Char(' '), 0, 0);
        Query c(QStringLiteral("select * from qddwb where dwbh= :dwbh order by iid"));
        c.bind(QStringLiteral("dwbh"), companyNo).exec();
        // An unknown company would settle the bill at rate 0.
        if (!c.first())
            return refuse(QStringLiteral("签单单位不存在！"));
        rate = c.isNull(QStringLiteral("zkd")) ? 10.0 : c.dbl(QStringLiteral("zkd"));
        if (!IsValidRate(rate))
            return refuse(InvalidRateText());
    } else if (path == CheckoutPath::Common && manual) {
        rate = in.manualRate;
    }

    CardAccount card;
    const bool cardPath = path == CheckoutPath::StoredCard || path == CheckoutPath::PlainCard;
    if (cardPath) {
        const QString refusal = CheckCardForCheckout(method, in.cardNo, in.cardPassword, &card);
        if (!refusal.isEmpty())
            return refuse(refusal);
        card.holder = in.holderName;
        rate = card.rate;
    }
    if (in.hasReceived)
        res.change = in.received - total + Y;

    const QString failure = (path == CheckoutPath::SignBill || path == CheckoutPath::CashVoucher) ? kFailedOther
                                                                                                 : kFailedCommon;
    SettledBill bill;
    try {
        Transaction tx;
        const QStringList rooms = ChosenRooms();
        const QString firstRoom = in.roomNo.isEmpty() ? rooms.value(0) : in.roomNo;

        // Returns log first, from the lines as they came; then equal items folded together.
        WriteReturnsLog();
        MergeEqualItems();

        QString waiter;
        {
            Query w(QStringLiteral("select fwy from ftb where fjh= :fjh"));
            w.bind(QStringLiteral("fjh"), firstRoom).exec();
            if (w.first())
                waiter = w.str(QStringLiteral("fwy"));
        }
        Query(QStringLiteral("update ftjzmxlsb set djrq= :djrq, fwy= :fwy"))
            .bind(QStringLiteral("djrq"), Clock::today()).bind(QStringLiteral("fwy"), waiter).exec();

        const QString serial = NextBillSerial();
        const bool merged = rooms.size() >= 2;
        const QDateTime now = Clock::now();
        // Every line starts from its undiscounted amount, so a rate left by another method cannot linger.
        Query stamp(QStringLiteral("update ftjzmxlsb set jzr= :jzr, jzfs= :jzfs, jzsj= :jzsj, zkd=10, zkhje=xsje, "
                                   "zkdj=yfhdj, reallsh=") +
                    (merged ? QStringLiteral(":n") : QStringLiteral("zdlsh")) +
                    (cardPath ? QStringLiteral(", khkh= :khkh") : QString()));
        stamp.bind(QStringLiteral("jzr"), CurLoginUser).bind(QStringLiteral("jzfs"), caption).bind(QStringLiteral("jzsj"), now);
        if (merged)
            stamp.bind(QStringLiteral("n"), serial);
        if (cardPath)
            stamp.bind(QStringLiteral("khkh"), card.cardNo);
        stamp.exec();
        if (merged)
            Query(QStringLiteral("insert into zdlshb(zdlsh) values(:zdlsh)")).bind(QStringLiteral("zdlsh"), serial).exec();

        // The path's rate on the discountable lines; card points from the amounts just written.
        const bool applyRate = path == CheckoutPath::SignBill || cardPath || (path == CheckoutPath::Common && manual);
        double points = 0;
        for (const QVariantMap& line : WorkLines(QStringLiteral(" order by iid, rowid"))) {
            const Item item = ItemOf(line.value(QStringLiteral("xmmc")).toString());
            const double sl = line.value(QStringLiteral("sl")).toDouble();
            Money zkhje = MoneyOf(line, "zkhje");
            if (applyRate && item.discountable && sl != 0) {
                zkhje = MoneyOf(line, "xsje").discounted(rate);
                const bool unitToo = !cardPath;
                Query u(QStringLiteral("update ftjzmxlsb set zkd= :zkd, zkhje= :zkhje") +
                        (unitToo ? QStringLiteral(", zkdj= :zkdj") : QString()) + QStringLiteral(" where rowid= :k"));
                u.bind(QStringLiteral("zkd"), rate).bind(QStringLiteral("zkhje"), zkhje)
                    .bind(QStringLiteral("k"), line.value(QStringLiteral("row_key")).toLongLong());
                if (unitToo)
                    u.bind(QStringLiteral("zkdj"), MoneyOf(line, "zkdj").discounted(rate));
                u.exec();
            }
            if (cardPath && item.earnsPoints)
                points += zkhje.toDouble() * card.pointsRate;
        }

        const Money S = SumOf(QStringLiteral("zkhje"));
        Money settled;
        switch (path) {
        case CheckoutPath::Common: settled = (manual ? S : total) - Y; break;
        case CheckoutPath::SignBill: settled = S - Y; break;
        case CheckoutPath::CashVoucher: settled = total; break;
        case CheckoutPath::StoredCard:
        case CheckoutPath::PlainCard: settled = S.rounded(2) - Y; break;
        }
        if (settled < Money()) {
            res.message = QStringLiteral("优惠金额不能大于消费金额！");
            res.focusField = QStringLiteral("Edit7");
            return res;  // rolled back by the guard
        }

        Money before, after;
        if (cardPath) {
            if (path == CheckoutPath::StoredCard) {
                if (!ChargeStoredCard(card.cardNo, settled, &before)) {
                    res.message = QStringLiteral("会员余额不足,请先充值！");
                    return res;
                }
                after = before - settled;
            }
        }

        const QString billNumber = merged ? serial
                                          : Scalar(QStringLiteral("select reallsh from ftjzmxlsb") + kLineOrder +
                                                   QStringLiteral(" limit 1")).toString();
        if (cardPath)
            BookCardPoints(billNumber, card.cardNo, points);

        Exec(LineCopySql(QStringLiteral("ftxhmxb"), QStringLiteral("ftjzmxlsb"), {}));

        const QString sumColumn = path == CheckoutPath::CashVoucher ? QStringLiteral("xsje") : QStringLiteral("zkhje");
        const Money B = SumOf(sumColumn, QStringLiteral("吧台"));
        const Money K = SumOf(sumColumn, QStringLiteral("收银台"));
        const Money O = SumOf(sumColumn, QStringLiteral("其它"));

        const QList<QVariantMap> lines = WorkLines(kLineOrder);
        const QVariantMap& first = lines.first();
        auto firstStr = [&first](const char* c) { return first.value(QString::fromLatin1(c)).toString(); };

        const bool common = path == CheckoutPath::Common || path == CheckoutPath::SignBill;
        QString cols = QStringLiteral("fjh,fjmc,zdlsh,sgdh,rs,djsj,djrq,czy,yfhdj,xsje,zkd,zkhje,fwy,khkh,btje,cbje,qtje,"
                                      "lsxje,zjje,Sgsryhje,zhsxsje,fpje,jzfs,jzsj,jzr,reallsh,nyf");
        QString vals = QStringLiteral(":fjh,:fjmc,:zdlsh,:sgdh,:rs,:djsj,:djrq,:czy,:yfhdj,:xsje,:zkd,:zkhje,:fwy,:khkh,:btje,"
                                      ":cbje,:qtje,:lsxje,:zjje,:Sgsryhje,null,:fpje,:jzfs,:jzsj,:jzr,:reallsh,:nyf");
        if (common) {
            cols += QStringLiteral(",xjjer,yhkjer,qdjer");
            vals += QStringLiteral(",:xjjer,:yhkjer,:qdjer");
        }
        cols += QStringLiteral(",yjjez");
        vals += QStringLiteral(",:yjjez");
        double headerRate = 10;
        if (path == CheckoutPath::Common && manual)
            headerRate = rate;
        else if (cardPath)
            headerRate = rate;
        QString khkh = firstStr("khkh");
        if (path == CheckoutPath::SignBill)
            khkh = companyNo;
        else if (cardPath)
            khkh = card.cardNo;
        const QString roomName = in.roomName.isEmpty() ? firstStr("fjmc") : in.roomName;
        const QDateTime openedAt = dates::dateTimeFrom(first.value(QStringLiteral("djsj")));
        Query h(QStringLiteral("insert into ftxhhzb(%1) values(%2)").arg(cols, vals));
        h.bind(QStringLiteral("fjh"), firstRoom)
            .bind(QStringLiteral("fjmc"), roomName)
            .bind(QStringLiteral("zdlsh"), firstStr("zdlsh"))
            .bind(QStringLiteral("sgdh"), firstStr("sgdh"))
            .bind(QStringLiteral("rs"), first.value(QStringLiteral("rs")).toInt())
            .bindVariant(QStringLiteral("djsj"), first.value(QStringLiteral("djsj")))
            .bind(QStringLiteral("djrq"), Clock::today())
            .bind(QStringLiteral("czy"), firstStr("czy"))
            .bind(QStringLiteral("yfhdj"), MoneyOf(first, "yfhdj"))
            .bind(QStringLiteral("xsje"), total)
            .bind(QStringLiteral("zkd"), headerRate)
            .bind(QStringLiteral("zkhje"), settled)
            .bind(QStringLiteral("fwy"), firstStr("fwy"))
            .bind(QStringLiteral("khkh"), khkh)
            .bind(QStringLiteral("btje"), B)
            .bind(QStringLiteral("cbje"), K)
            .bind(QStringLiteral("qtje"), O)
            .bind(QStringLiteral("lsxje"), Money())
            .bind(QStringLiteral("zjje"), path == CheckoutPath::CashVoucher ? Y : Money())
            .bind(QStringLiteral("Sgsryhje"), path == CheckoutPath::CashVoucher ? Money() : Y)
            .bind(QStringLiteral("fpje"), in.invoice ? in.invoiceAmount : Money())
            .bind(QStringLiteral("jzfs"), caption)
            .bind(QStringLiteral("jzsj"), now)
            .bind(QStringLiteral("jzr"), firstStr("jzr"))
            .bind(QStringLiteral("reallsh"), billNumber)
            .bind(QStringLiteral("nyf"), Clock::today().toString(QStringLiteral("yyyyMM")))
            .bind(QStringLiteral("yjjez"), in.deposit);
        if (common) {
            const bool bank = path == CheckoutPath::Common && method == MethodBankCard;
            const bool cash = path == CheckoutPath::Common && !bank;
            h.bind(QStringLiteral("xjjer"), cash ? settled : Money())
                .bind(QStringLiteral("yhkjer"), bank ? settled : Money())
                .bind(QStringLiteral("qdjer"), path == CheckoutPath::SignBill ? settled : Money());
        }
        h.exec();

        // Commission: the packages sold to the settled openings, or else the lines' own commission.
        const QStringList openings = OpeningsOf(rooms);
        const QList<PackageSale> packages = PackageSalesOf(openings);
        const QDate lineDate = dates::dateFrom(first.value(QStringLiteral("djrq")));
        if (!packages.isEmpty()) {
            for (const PackageSale& p : packages)
                InsertCommission(firstStr("fwy"), p.name, p.count, p.commission, Money::fromDouble(p.count * p.commission),
                                 lineDate, billNumber, Money::fromDouble(p.itemsTotal));
            RemovePackageSales(openings);
        }
        const bool stockOn = StockOnCheckout == QStringLiteral("是");
        for (const QVariantMap& line : lines) {
            const Item item = ItemOf(line.value(QStringLiteral("xmmc")).toString());
            if (!item.found)
                continue;
            const double sl = line.value(QStringLiteral("sl")).toDouble();
            if (packages.isEmpty() && item.commission > Money())
                InsertCommission(line.value(QStringLiteral("fwy")).toString(), line.value(QStringLiteral("xmmcbz")).toString(),
                                 sl, item.commission.toDouble(), item.commission.times(sl),
                                 dates::dateFrom(line.value(QStringLiteral("djrq"))), billNumber, MoneyOf(line, "yfhdj"));
            if (stockOn && item.stocked) {
                Query(QStringLiteral("update cpkcb set kcsl=kcsl+ :kcsl8 where xmmc= :xmmc"))
                    .bind(QStringLiteral("kcsl8"), -sl)
                    .bind(QStringLiteral("xmmc"), line.value(QStringLiteral("xmmc")).toString())
                    .exec();
                WriteStockOutRow(line, billNumber);
            }
        }

        if (cardPath) {
            CardVoucher v;
            v.billNumber = billNumber;
            v.cardNo = card.cardNo;
            v.holder = card.holder;
            v.kind = card.kind;
            v.sgdh = firstStr("sgdh");
            v.total = total;
            v.rate = rate;
            v.charged = settled;
            v.balanceBefore = before;
            v.balanceAfter = after;
            WriteCardVoucher(v);
        }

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

        bill.billNumber = billNumber;
        bill.path = path;
        bill.methodText = caption;
        bill.roomNo = firstRoom;
        bill.roomName = roomName;
        bill.sgdh = firstStr("sgdh");
        bill.salesman = firstStr("czy");
        bill.waiter = firstStr("fwy");
        bill.guests = first.value(QStringLiteral("rs")).toInt();
        bill.openedAt = openedAt;
        bill.settledAt = now;
        bill.cashier = firstStr("jzr");
        bill.total = total;
        bill.rate = headerRate;
        bill.sum = S;
        bill.settled = settled;
        bill.discount = Y;
        bill.deposit = in.deposit;
        bill.hasReceived = in.hasReceived;
        bill.received = in.received;
        bill.change = res.change;
        bill.manualDiscount = manual;
        bill.companyText = in.companyText;
        bill.cardNo = card.cardNo;
        bill.holderName = card.holder;
        bill.cardType = card.type;
        bill.cardRateText = cardPath ? FormatNumber(card.rate) : QString();
        bill.balanceBefore = before;
        bill.balanceAfter = after;
        bill.lines = lines;
        tx.commit();
    } catch (const std::exception&) {
        res.ok = false;
        res.message = failure;
        return res;
    }
    if (cardPath) {
        CardTypeText = card.type;
        CardDiscountText = bill.cardRateText;
    }
    res.ok = true;
    res.message.clear();
    res.billNumber = bill.billNumber;
    res.bill = bill;
    return res;
}
