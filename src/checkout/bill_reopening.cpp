// Reopening a settled bill: every row its checkout wrote is taken back but the returns log, and nothing else.
#include "checkout/bill_reopening.h"

#include "core/card_reissues.h"
#include "core/db.h"
#include "core/line_columns.h"
#include "core/package_sales.h"
#include "ledger/commission.h"

namespace {

const QString kStoredCard = QStringLiteral("储值卡结帐");
const QString kPlainCard = QStringLiteral("非储值卡结帐");

// A check inside the transaction refused: its text is shown, the transaction rolls back.
struct Refused {
    QString text;
};

QString RoomBusyText(const QString& room)
{
    return QStringLiteral("此结帐单中的餐台号：") + room
        + QStringLiteral(" 已经在消费或预订了，请结帐后再进行此操作！");
}

void Require(bool ok, const QString& text)
{
    if (!ok)
        throw Refused {text};
}

// The card that paid, under its present number; refused when that card is gone, whoever holds the number now.
QString CardToCredit(const QString& stored, const QString& settledAt)
{
    const QString card = CardNumberNow(stored, settledAt);
    Require(!card.isEmpty(),
        QStringLiteral("此结帐单的会员卡：") + stored + QStringLiteral(" 已不存在，不能置成未结帐状态！"));
    return card;
}

// Each room occupied again with the columns of its own first line; the header's room takes the deposit.
void OccupyRooms(const QString& reallsh, const QStringList& rooms, const QString& headerRoom, Money deposit)
{
    const QString depositRoom = rooms.contains(headerRoom) ? headerRoom : rooms.value(0);
    for (const QString& room : rooms) {
        Query first(QStringLiteral("select * from ftxhmxb where reallsh= :reallsh and fjh= :fjh order by iid limit 1"));
        first.bind(QStringLiteral("reallsh"), reallsh).bind(QStringLiteral("fjh"), room);
        first.first();
        Query u(QStringLiteral("update ftb set zdlsh= :zdlsh,sgdh= :sgdh,fwy= :fwy,xhrs= :xhrs,fjzt= :fjzt,djsj= :djsj,"
                               "yjjez= :yjjez where fjh= :fjh and fjzt= :free"));
        u.bind(QStringLiteral("zdlsh"), first.str(QStringLiteral("zdlsh")))
            .bind(QStringLiteral("sgdh"), first.str(QStringLiteral("sgdh")))
            .bind(QStringLiteral("fwy"), first.str(QStringLiteral("fwy")))
            .bind(QStringLiteral("xhrs"), 0)
            .bind(QStringLiteral("fjzt"), QStringLiteral("占用"))
            .bindVariant(QStringLiteral("djsj"), first.value(QStringLiteral("djsj")))
            .bind(QStringLiteral("yjjez"), room == depositRoom ? deposit : Money())
            .bind(QStringLiteral("fjh"), room)
            .bind(QStringLiteral("free"), QStringLiteral("空闲"))
            .exec();
        Require(u.rowsAffected() == 1, RoomBusyText(room));
    }
}

// The lines back as open lines: new keys, full price at rate 10, each carrying its own opening as bill number;
// without the card that paid, so a bill settled again names only the card of its new settlement.
void LinesBack(const QString& reallsh, int lineCount)
{
    QStringList cols = LineColumns();
    cols.removeAll(QStringLiteral("iid"));
    cols.removeAll(QStringLiteral("sf"));
    QStringList values;
    for (const QString& c : cols)
        values << (c == QLatin1String("reallsh") ? QStringLiteral("zdlsh")
                : c == QLatin1String("zkhje")    ? QStringLiteral("xsje")
                : c == QLatin1String("zkd")      ? QStringLiteral("10")
                : c == QLatin1String("khkh")     ? QStringLiteral("null")
                                                 : c);
    Query ins(QStringLiteral("insert into ftxhmxlsb (%1) select %2 from ftxhmxb where reallsh= :reallsh order by iid")
                  .arg(cols.join(QLatin1Char(',')), values.join(QLatin1Char(','))));
    ins.bind(QStringLiteral("reallsh"), reallsh).exec();
    Require(ins.rowsAffected() == lineCount, QStringLiteral("转换失败！"));
}

// The bill's commission taken back; each package it booked goes back to the opening of the room that sold it,
// one whose row names no room of the bill to `otherwise`.
void CommissionBack(const QString& reallsh, const QStringList& rooms, const QString& otherwise)
{
    for (PackageSale s : ReverseCheckoutCommission(reallsh)) {
        if (!rooms.contains(s.room))
            s.room = otherwise;
        s.zdlsh = Scalar(QStringLiteral("select zdlsh from ftb where fjh= :fjh"), {{QStringLiteral("fjh"), s.room}})
                      .toString();
        RecordPackageSale(s);
    }
}

void StockBack(const QString& reallsh)
{
    // The stock-out log holds exactly what the checkout took out of stock.
    Query q(QStringLiteral("select xmmc, sl from x_xhckb where reallsh= :reallsh order by rowid"));
    q.bind(QStringLiteral("reallsh"), reallsh).exec();
    while (q.next())
        Query(QStringLiteral("update cpkcb set kcsl=kcsl+ :kcsl5 where xmmc= :xmmc"))
            .bind(QStringLiteral("kcsl5"), q.dbl(QStringLiteral("sl")))
            .bind(QStringLiteral("xmmc"), q.str(QStringLiteral("xmmc")))
            .exec();
    Query(QStringLiteral("delete from x_xhckb where reallsh= :reallsh"))
        .bind(QStringLiteral("reallsh"), reallsh)
        .exec();
}

void CardBack(const QString& reallsh, const QString& method, const QString& settledAt)
{
    if (method == kStoredCard || method == kPlainCard) {
        QString stored;
        Money charged;
        {
            Query v(QStringLiteral("select * from xhpzhhz where xhpzh= :xhpzh"));
            v.bind(QStringLiteral("xhpzh"), reallsh);
            Require(v.first(), QStringLiteral("转换失败！"));
            stored = v.str(QStringLiteral("khkh"));
            charged = v.money(QStringLiteral("yhhje"));
        }
        if (method == kStoredCard) {
            // The card gets back what it was charged, not a sum worked out again.
            const QString card = CardToCredit(stored, settledAt);
            Query u(QStringLiteral("update fkb set ye=ye+ :ye where khkh= :khkh"));
            u.bind(QStringLiteral("ye"), charged).bind(QStringLiteral("khkh"), card).exec();
            Require(u.rowsAffected() == 1, QStringLiteral("转换失败！"));
        }
        Query d(QStringLiteral("delete from xhpzhhz where xhpzh= :xhpzh"));
        d.bind(QStringLiteral("xhpzh"), reallsh).exec();
        Require(d.rowsAffected() >= 1, QStringLiteral("转换失败！"));
    }
    // Points rows are written only where a card earned them.
    Query p(QStringLiteral("select khkh, bcjf from xfjfhzb where reallsh= :t0 order by rowid"));
    p.bind(QStringLiteral("t0"), reallsh).exec();
    while (p.next()) {
        const QString card = CardToCredit(p.str(QStringLiteral("khkh")), settledAt);
        Query u(QStringLiteral("update fkb set kdhzjf=kdhzjf- :tt0 where khkh= :khkh "));
        u.bind(QStringLiteral("tt0"), p.dbl(QStringLiteral("bcjf"))).bind(QStringLiteral("khkh"), card).exec();
        Require(u.rowsAffected() == 1, QStringLiteral("转换失败！"));
    }
    Query(QStringLiteral("delete from xfjfhzb where reallsh= :reallsh"))
        .bind(QStringLiteral("reallsh"), reallsh)
        .exec();
}

} // namespace

QStringList SettledBillRooms(const QString& reallsh)
{
    QStringList rooms;
    Query q(QStringLiteral("select fjh from ftxhmxb where reallsh= :reallsh group by fjh order by min(iid)"));
    q.bind(QStringLiteral("reallsh"), reallsh).exec();
    while (q.next())
        rooms << q.str(QStringLiteral("fjh"));
    return rooms;
}

SettledBillSummary ReadSettledBillSummary(const QString& reallsh)
{
    SettledBillSummary s;
    Query first(QStringLiteral("select * from ftxhmxb where reallsh= :reallsh order by iid limit 1"));
    first.bind(QStringLiteral("reallsh"), reallsh);
    if (!first.first())
        return s;
    s.found = true;
    s.room = first.str(QStringLiteral("fjh"));
    Query sum(QStringLiteral("select sum(zkhje) as expr1001 from ftxhmxb where reallsh= :reallsh "));
    sum.bind(QStringLiteral("reallsh"), reallsh);
    if (sum.first())
        s.lineSum = sum.money(QStringLiteral("expr1001"));
    Query h(QStringLiteral("select * from ftxhhzb where reallsh= :reallsh"));
    h.bind(QStringLiteral("reallsh"), first.str(QStringLiteral("reallsh")));
    if (h.first()) {
        s.method = h.str(QStringLiteral("jzfs"));
        s.voucher = h.money(QStringLiteral("zjje"));
        s.cardNo = h.str(QStringLiteral("khkh"));
        s.invoice = h.money(QStringLiteral("fpje"));
        s.discount = h.money(QStringLiteral("sgsryhje"));
    }
    Query c(QStringLiteral("select ye from fkb where khkh= :khkh"));
    c.bind(QStringLiteral("khkh"), s.cardNo);
    if (c.first())
        s.cardBalance = c.money(QStringLiteral("ye"));
    s.received = s.lineSum - s.discount;
    return s;
}

ReopenResult ReopenSettledBill(const QString& reallsh)
{
    ReopenResult res;
    const QStringList rooms = SettledBillRooms(reallsh);
    if (rooms.isEmpty()) {
        res.message = QStringLiteral("没有找到您需要的数据！");
        return res;
    }
    for (const QString& room : rooms) {
        Query st(QStringLiteral("select fjzt from ftb where fjh= :fjh"));
        st.bind(QStringLiteral("fjh"), room);
        if (!st.first() || st.str(QStringLiteral("fjzt")) != QStringLiteral("空闲")) {
            res.message = RoomBusyText(room);
            return res;
        }
    }
    try {
        Transaction tx;
        QString method, headerRoom, settledAt;
        Money deposit;
        {
            Query h(QStringLiteral("select * from ftxhhzb where reallsh= :reallsh order by iid limit 1"));
            h.bind(QStringLiteral("reallsh"), reallsh);
            Require(h.first(), QStringLiteral("转换失败！"));
            method = h.str(QStringLiteral("jzfs"));
            headerRoom = h.str(QStringLiteral("fjh"));
            settledAt = h.str(QStringLiteral("jzsj"));
            deposit = h.money(QStringLiteral("yjjez"));
        }
        const int lineCount = Scalar(QStringLiteral("select count(*) from ftxhmxb where reallsh= :reallsh"),
            {{QStringLiteral("reallsh"),
                reallsh}}).toInt();

        OccupyRooms(reallsh, rooms, headerRoom, deposit);
        LinesBack(reallsh, lineCount);
        CommissionBack(reallsh, rooms, rooms.contains(headerRoom) ? headerRoom : rooms.first());
        StockBack(reallsh);
        // The returns log keeps the bill's returns: most were folded into their sold lines, and those that come
        // back as lines are marked logged, so settling again writes none of them twice.
        CardBack(reallsh, method, settledAt);

        Query lines(QStringLiteral("delete from ftxhmxb where reallsh= :reallsh"));
        lines.bind(QStringLiteral("reallsh"), reallsh).exec();
        Require(lines.rowsAffected() == lineCount, QStringLiteral("转换失败！"));
        Query header(QStringLiteral("delete from ftxhhzb where reallsh= :reallsh"));
        header.bind(QStringLiteral("reallsh"), reallsh).exec();
        Require(header.rowsAffected() >= 1, QStringLiteral("转换失败！"));
        tx.commit();
    } catch (const Refused& r) {
        res.message = r.text;
        return res;
    } catch (const DbError&) {
        res.message = QStringLiteral("转换失败！");
        return res;
    }
    res.ok = true;
    res.message = QStringLiteral("转换成功！");
    return res;
}
