// Reopening a settled bill: every row its checkout wrote is taken back but the returns log, and nothing else.
#include "checkout/bill_reopening.h"

#include "core/db.h"
#include "core/package_sales.h"
#include "ledger/card_accounts.h"
#include "ledger/rooms.h"
#include "ledger/stock_moves.h"
#include "ledger/payment_methods.h"
#include "ledger/settled_bills.h"
#include "ledger/commission.h"

namespace {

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

// Each room occupied again with the columns of its own first line; the header's room takes the deposit.
void OccupyRooms(const QString& billNumber, const QStringList& rooms, const QString& headerRoom, Money deposit)
{
    const QString depositRoom = rooms.contains(headerRoom) ? headerRoom : rooms.value(0);
    for (const QString& room : rooms)
        Require(ReoccupyRoom(room, billNumber, room == depositRoom ? deposit : Money()), RoomBusyText(room));
}

// The lines back as open lines: new keys, full price at rate 10, each carrying its own opening as bill number;
// without the card that paid, so a bill settled again names only the card of its new settlement.
void LinesBack(const QString& billNumber, int lineCount)
{
    Require(CopyBillLinesToOpen(billNumber) == lineCount, QStringLiteral("转换失败！"));
}

// The bill's commission taken back; each package it booked goes back to the opening of the room that sold it,
// one whose row names no room of the bill to `otherwise`.
void CommissionBack(const QString& billNumber, const QStringList& rooms, const QString& otherwise)
{
    for (PackageSale s : ReverseCheckoutCommission(billNumber)) {
        if (!rooms.contains(s.room))
            s.room = otherwise;
        s.billNumber = Scalar(QStringLiteral("select zdlsh from ftb where fjh= :fjh"), {{QStringLiteral("fjh"), s.room}})
                      .toString();
        RecordPackageSale(s);
    }
}

// The card's credit and points back through the ledger; a card that is gone, whoever holds its number now,
// refuses the reopening.
void CardBack(const QString& billNumber, const QString& method, const QString& settledAt)
{
    const PaymentMethod paidBy = MethodOfCaption(method);
    const BillCardBackResult back
        = TakeBillCardMovementsBack(billNumber, MethodIsCard(paidBy), paidBy == MethodStoredCard, settledAt);
    Require(back.outcome != BillCardBack::CardGone,
        QStringLiteral("此结帐单的会员卡：") + back.goneCard + QStringLiteral(" 已不存在，不能置成未结帐状态！"));
    Require(back.outcome == BillCardBack::Done, QStringLiteral("转换失败！"));
}

} // namespace

QStringList SettledBillRooms(const QString& billNumber)
{
    QStringList rooms;
    Query q(QStringLiteral("select fjh from ftxhmxb where reallsh= :reallsh group by fjh order by min(iid)"));
    q.bind(QStringLiteral("reallsh"), billNumber).exec();
    while (q.next())
        rooms << q.str(QStringLiteral("fjh"));
    return rooms;
}

SettledBillSummary ReadSettledBillSummary(const QString& billNumber)
{
    SettledBillSummary s;
    Query first(QStringLiteral("select * from ftxhmxb where reallsh= :reallsh order by iid limit 1"));
    first.bind(QStringLiteral("reallsh"), billNumber);
    if (!first.first())
        return s;
    s.found = true;
    s.room = first.str(QStringLiteral("fjh"));
    Query sum(QStringLiteral("select sum(zkhje) as expr1001 from ftxhmxb where reallsh= :reallsh "));
    sum.bind(QStringLiteral("reallsh"), billNumber);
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

ReopenResult ReopenSettledBill(const QString& billNumber)
{
    ReopenResult res;
    const QStringList rooms = SettledBillRooms(billNumber);
    if (rooms.isEmpty()) {
        res.message = QStringLiteral("没有找到您需要的数据！");
        return res;
    }
    for (const QString& room : rooms) {
        Query st(QStringLiteral("select fjzt from ftb where fjh= :fjh"));
        st.bind(QStringLiteral("fjh"), room);
        if (!st.first() || st.str(QStringLiteral("fjzt")) != RoomStateWord(RoomState::Free)) {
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
            h.bind(QStringLiteral("reallsh"), billNumber);
            Require(h.first(), QStringLiteral("转换失败！"));
            method = h.str(QStringLiteral("jzfs"));
            headerRoom = h.str(QStringLiteral("fjh"));
            settledAt = h.str(QStringLiteral("jzsj"));
            deposit = h.money(QStringLiteral("yjjez"));
        }
        const int lineCount = Scalar(QStringLiteral("select count(*) from ftxhmxb where reallsh= :reallsh"),
            {{QStringLiteral("reallsh"),
                billNumber}}).toInt();

        OccupyRooms(billNumber, rooms, headerRoom, deposit);
        LinesBack(billNumber, lineCount);
        CommissionBack(billNumber, rooms, rooms.contains(headerRoom) ? headerRoom : rooms.first());
        ReturnSoldGoods(billNumber);
        // The returns log keeps the bill's returns: most were folded into their sold lines, and those that come
        // back as lines are marked logged, so settling again writes none of them twice.
        CardBack(billNumber, method, settledAt);

        const RemovedBill removed = RemoveSettledBill(billNumber);
        Require(removed.lines == lineCount && removed.headers >= 1, QStringLiteral("转换失败！"));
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
