// Consumption lines of the open rooms.
#include "frontdesk/consumption_lines.h"

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/line_columns.h"
#include "core/routines.h"
#include "frontdesk/room_ops.h"

namespace {

// Loads the line or refuses, so the callers can use its room, kind and price without testing
// found. The line may have been deleted since the screen last read it.
ConsumptionLine ExistingLine(qint64 iid)
{
    const ConsumptionLine line = FindConsumptionLine(iid);
    if (!line.found)
        throw FrontdeskRefusal(QStringLiteral("此消费记录已不存在！"));
    return line;
}

// Also raised for a sold line whose returns would no longer be covered, so the operator sees the
// same words in both cases.
[[noreturn]] void refuseReturned(const ConsumptionLine& line)
{
    throw FrontdeskRefusal(QStringLiteral("项目名称为：") + line.name + QStringLiteral("已经退单了！"));
}

// A return line keeps the quantity and price it took back.
void RequireNotReturnLine(const ConsumptionLine& line)
{
    if (IsReturnLine(line))
        refuseReturned(line);
}

// The returns of a sold line's item and price must stay covered by what is sold when the line is
// left with `remaining` of its quantity at that price (0: deleted, repriced or given away).
void RequireReturnsStayCovered(const ConsumptionLine& line, qint64 iid, double remaining)
{
    // Return and give-away lines are not part of the sold quantity. Deleting a return line
    // therefore passes, and what it took back can be returned again.
    if (IsReturnLine(line) || IsGiveAwayLine(line))
        return;
    // Returns are stored with a negative sl, so -sl adds them up as a positive figure. The line
    // itself is left out of sold, because `remaining` stands in for it.
    Query q(QStringLiteral("select sum(case when %1 then -sl else 0 end) as returned, "
                           "sum(case when mxlx= :sold and iid<> :iid then sl else 0 end) as sold "
                           "from ftxhmxlsb where fjh= :fjh and xmmc= :xmmc and yfhdj= :yfhdj and reallsh= :reallsh")
                .arg(ReturnKindSql()));
    q.bind(QStringLiteral("sold"), kLineSold)
        .bind(QStringLiteral("iid"), iid)
        .bind(QStringLiteral("fjh"), line.room)
        .bind(QStringLiteral("xmmc"), line.name)
        .bind(QStringLiteral("yfhdj"), line.price)
        .bind(QStringLiteral("reallsh"), line.realBill);
    if (!q.exec().first())
        return;
    const double returned = q.dbl(QStringLiteral("returned"));
    // With sold lines of 3 and 2 and a return of -4, cutting the 3 to 1 leaves 2 + 1 = 3 < 4 and
    // is refused, while cutting it to 2 leaves 4 and passes. The 1e-9 keeps rounding noise in
    // fractional quantities from causing a refusal.
    if (returned > 1e-9 && q.dbl(QStringLiteral("sold")) + remaining < returned - 1e-9)
        refuseReturned(line);
}

// `set` is SQL text placed into the statement, so its placeholders must match the keys of
// `values`; iid is added here. The update runs before the totals check so that the sums include
// the new amounts, and a refusal leaves before the commit.
void SetAmounts(const ConsumptionLine& line, qint64 iid, const QString& set, const QVariantMap& values)
{
    QVariantMap p = values;
    p.insert(QStringLiteral("iid"), iid);
    Transaction tx;
    Exec(QStringLiteral("update ftxhmxlsb set %1 where iid= :iid ").arg(set), p);
    if (const QString refusal = RoomTotalsRefusal(line.room); !refusal.isEmpty())
        throw FrontdeskRefusal(refusal);
    tx.commit();
}

} // namespace

// A missing line comes back with found false and the other fields at their defaults instead of an
// exception. Callers that need the line go through ExistingLine.
ConsumptionLine FindConsumptionLine(qint64 iid)
{
    ConsumptionLine l;
    Query q(QStringLiteral("select * from ftxhmxlsb where iid= :iid"));
    q.bind(QStringLiteral("iid"), iid);
    if (!q.first())
        return l;
    l.found = true;
    l.room = q.str(QStringLiteral("fjh"));
    l.name = q.str(QStringLiteral("xmmc"));
    l.taggedName = q.str(QStringLiteral("xmmcbz"));
    l.kind = q.str(QStringLiteral("mxlx"));
    l.realBill = q.str(QStringLiteral("reallsh"));
    l.quickCode = q.str(QStringLiteral("pyjsm"));
    l.unit = q.str(QStringLiteral("dw"));
    l.category = q.str(QStringLiteral("dl"));
    l.subcategory = q.str(QStringLiteral("xl"));
    l.quantity = q.dbl(QStringLiteral("sl"));
    l.price = q.money(QStringLiteral("yfhdj"));
    return l;
}

bool IsPreparedForCheckout(const QString& room)
{
    return Scalar(QStringLiteral("select count(*) as expr1001 from zbjzfjb where fjh= :fjh"),
               {{QStringLiteral("fjh"), room}})
               .toInt()
        > 0;
}

// The functions here that add, delete, reprice or change the quantity of a line call this before
// writing, as do the return and give-away checks. The print marks do not, so they can still be set
// once the room is prepared.
void RequireNotPrepared(const QString& room)
{
    if (IsPreparedForCheckout(room))
        throw FrontdeskRefusal(kRoomPreparedText);
}

// For a room without lines sum() gives null, not 0, and that null is what fromVariant receives.
Money RoomTotal(const QString& room)
{
    return Money::fromVariant(Scalar(QStringLiteral("select sum(xsje) as expr1001 from ftxhmxlsb where fjh= :fjh"),
        {{QStringLiteral("fjh"), room}}));
}

// Adding or changing a line here writes the same amount to xsje and zkhje, so this differs from
// RoomTotal only where zkhje was set elsewhere.
Money RoomGoodsAmount(const QString& room)
{
    return Money::fromVariant(Scalar(QStringLiteral("select sum(zkhje) as expr1001 from ftxhmxlsb where fjh= :fjh"),
        {{QStringLiteral("fjh"), room}}));
}

// Sizes are summed instead of signed amounts because opposite signs would hide a large part: +100
// and -100 total 0, but their sizes make 200. If the sizes fit, the sum of any selection of the
// lines fits too.
QString LineTotalsRefusal(const QString& table, const QString& column, const QString& value)
{
    // Names are the program's own; SQLite's sum() of the stored counts stops at 64 bits.
    const QString sizes
        = QStringLiteral("select sum(abs(xsje)), sum(abs(zkhje)) from %1 where %2= :value").arg(table, column);
    return SumsFit(sizes, {{QStringLiteral("value"), value}}) ? QString() : TotalRangeText(QStringLiteral("合计金额"));
}

QString RoomTotalsRefusal(const QString& room)
{
    return LineTotalsRefusal(QStringLiteral("ftxhmxlsb"), QStringLiteral("fjh"), room);
}

// Closes the gap a deletion leaves: numbers 1, 3, 4 become 1, 2, 3. DeleteConsumptionLine calls
// this inside its own transaction, so Transaction has to work nested. The loop updates xh while
// reading, which does not disturb the query because xh is neither filtered nor sorted on.
void RenumberRoom(const QString& room)
{
    Transaction tx;
    Query q(QStringLiteral("select iid from ftxhmxlsb where fjh= :fjh order by iid"));
    q.bind(QStringLiteral("fjh"), room).exec();
    int n = 0;
    while (q.next())
        Exec(QStringLiteral("update ftxhmxlsb set xh= :xh where iid= :iid"),
            {{QStringLiteral("xh"), ++n}, {QStringLiteral("iid"), q.toInt64(QStringLiteral("iid"))}});
    tx.commit();
}

// Adding, changing the quantity and repricing all compute through here, so a line gets the same
// amount whichever way it reached its values: 2.5 at 12.30 gives 30.75.
Money LineAmount(double quantity, Money price)
{
    return price.times(quantity);
}

// Refusals come before any write, from the checkout lock through quantity and room state to the
// item. Only the insert and the totals check need the transaction.
qint64 AddConsumptionLine(const QString& room, const QString& roomLabel, qint64 itemIid, double quantity)
{
    RequireNotPrepared(room);
    if (!InQuantityRange(quantity))
        throw FrontdeskRefusal(QuantityRangeText(QStringLiteral("消费数量")));
    Query roomRow(QStringLiteral("select * from ftb where fjh= :fjh"));
    roomRow.bind(QStringLiteral("fjh"), room);
    // A free or booked roomRow still holds the previous stay's bill number.
    if (!roomRow.exec().first() || roomRow.str(QStringLiteral("fjzt")) != RoomStateWord(RoomState::Occupied))
        throw FrontdeskRefusal(QStringLiteral("请先开台！"));
    Query item(QStringLiteral("select * from sfxmb where iid= :iid"));
    item.bind(QStringLiteral("iid"), itemIid);
    if (!item.exec().first())
        throw FrontdeskRefusal(QStringLiteral("没有此收费项目！"));
    // The price is copied into the line, so a later change to the charge item leaves lines already
    // entered as they are.
    const Money price = item.money(QStringLiteral("yhhdj"));
    const Money amount = LineAmount(quantity, price);
    // The clock is read once, so djsj and djrq cannot fall on different days around midnight.
    const QDateTime now = Clock::now();
    const QString bill = roomRow.str(QStringLiteral("zdlsh"));
    // xmmc and xmmcbz start out equal, but returns are matched by xmmc, so editing the display
    // name does not break the match. The bill number goes into both zdlsh and reallsh, and the
    // return checks compare reallsh. dyf starts as 否, which is what the room's kitchen ticket
    // selects.
    QVariantMap line {
        {QStringLiteral("fjh"), room},
        {QStringLiteral("fjmc"), roomLabel},
        {QStringLiteral("zdlsh"), bill},
        {QStringLiteral("sgdh"), roomRow.str(QStringLiteral("sgdh"))},
        {QStringLiteral("reallsh"), bill},
        {QStringLiteral("rs"), roomRow.toInt(QStringLiteral("xhrs"))},
        {QStringLiteral("djsj"), now},
        {QStringLiteral("djrq"), now.date()},
        {QStringLiteral("czy"), CurLoginUser},
        {QStringLiteral("xmmc"), item.str(QStringLiteral("xmmc"))},
        {QStringLiteral("xmmcbz"), item.str(QStringLiteral("xmmc"))},
        {QStringLiteral("pyjsm"), item.str(QStringLiteral("Pyjsm"))},
        {QStringLiteral("sl"), quantity},
        {QStringLiteral("dw"), item.str(QStringLiteral("dw"))},
        {QStringLiteral("yfhdj"), QVariant::fromValue(price)},
        {QStringLiteral("xsje"), QVariant::fromValue(amount)},
        {QStringLiteral("zkd"), 10.0},
        {QStringLiteral("zkdj"), QVariant::fromValue(price)},
        {QStringLiteral("zkhje"), QVariant::fromValue(amount)},
        {QStringLiteral("fwy"), roomRow.str(QStringLiteral("fwy"))},
        {QStringLiteral("dyf"), QStringLiteral("否")},
        {QStringLiteral("dl"), item.str(QStringLiteral("dl"))},
        {QStringLiteral("xl"), item.str(QStringLiteral("xl"))},
    };
    Transaction tx;
    // Inserted first so that RoomTotalsRefusal counts the new line; a refusal skips the commit.
    const qint64 iid = dataModule().roomLines.insert(BoundRow(line));
    if (const QString refusal = RoomTotalsRefusal(room); !refusal.isEmpty())
        throw FrontdeskRefusal(refusal);
    tx.commit();
    return iid;
}

void DeleteConsumptionLine(qint64 iid)
{
    const ConsumptionLine line = ExistingLine(iid);
    RequireNotPrepared(line.room);
    // Nothing of the line remains, hence 0: a sold line of 2 with 1 returned cannot be deleted
    // unless other sold lines of that item, price and bill cover the 1.
    RequireReturnsStayCovered(line, iid, 0);
    // The removal and the renumbering commit together, so the room is not left with a gap in xh.
    Transaction tx;
    dataModule().roomLines.remove(iid);
    RenumberRoom(line.room);
    tx.commit();
}

// Zero is refused with its own message before the range check. The amounts are recomputed from the
// stored unit price, which stays as it is.
void ChangeLineQuantity(qint64 iid, double quantity)
{
    const ConsumptionLine line = ExistingLine(iid);
    RequireNotPrepared(line.room);
    if (quantity == 0)
        throw FrontdeskRefusal(QStringLiteral("数量不能为零!"));
    if (!InQuantityRange(quantity))
        throw FrontdeskRefusal(QuantityRangeText(QStringLiteral("现数量")));
    RequireNotReturnLine(line);
    // The new quantity is what remains of the line, so it may drop to what was returned but not
    // below: with 3 sold and 2 returned, 2 passes and 1 is refused.
    RequireReturnsStayCovered(line, iid, quantity);
    const Money amount = IsGiveAwayLine(line) ? Money() : LineAmount(quantity, line.price);
    SetAmounts(line, iid, QStringLiteral("sl= :sl,xsje= :xsje,zkhje= :zkhje"),
        {{QStringLiteral("sl"), quantity}, {QStringLiteral("xsje"), QVariant::fromValue(amount)},
            {QStringLiteral("zkhje"), QVariant::fromValue(amount)}});
}

void ChangeLinePrice(qint64 iid, Money price)
{
    const ConsumptionLine line = ExistingLine(iid);
    RequireNotPrepared(line.room);
    if (price.isZero())
        throw FrontdeskRefusal(QStringLiteral("单价不能为零!"));
    if (!InAmountRange(price))
        throw FrontdeskRefusal(AmountRangeText(QStringLiteral("现单价")));
    RequireNotReturnLine(line);
    // Returns are matched by price, so a repriced line stops covering those made at the old one.
    // With 2 sold and 1 returned at 18, changing to 20 leaves 0 sold at 18 and is refused.
    // Entering the same price again moves nothing and skips the check.
    if (price != line.price)
        RequireReturnsStayCovered(line, iid, 0);
    const Money amount = IsGiveAwayLine(line) ? Money() : LineAmount(line.quantity, price);
    SetAmounts(line, iid, QStringLiteral("yfhdj= :yfhdj,xsje= :xsje,zkhje= :zkhje"),
        {{QStringLiteral("yfhdj"), QVariant::fromValue(price)}, {QStringLiteral("xsje"), QVariant::fromValue(amount)},
            {QStringLiteral("zkhje"), QVariant::fromValue(amount)}});
}

// Ticked lines (sf = 1) are the ones PrintSelectedLinesVoucher copies. No amount changes, so
// neither the checkout lock nor the totals are checked.
void SetLinePrintMark(qint64 iid, bool selected)
{
    dataModule().roomLines.update(iid, {{QStringLiteral("sf"), selected ? 1 : 0}});
}

// The queries ask the same question in SQL through ReturnKindSql, so the two tests must agree on
// which kinds are returns.
bool IsReturnLine(const ConsumptionLine& line)
{
    return IsReturnKind(line.kind);
}

bool IsGiveAwayLine(const ConsumptionLine& line)
{
    return IsGiveAwayKind(line.kind);
}

// Sold lines of 3 and 2 with a return of -4 net to 1, so each of the two lines reports min(its
// quantity, 1) = 1. That 1 is shared: once it is returned, both report 0.
double ReturnableQuantity(qint64 iid)
{
    const ConsumptionLine line = ExistingLine(iid);
    if (IsReturnLine(line) || IsGiveAwayLine(line) || line.quantity <= 0)
        return 0;
    // Returns name no line, so they count against all sold lines of the same item and price.
    Query q(QStringLiteral("select sum(sl) as expr1001 from ftxhmxlsb where fjh= :fjh and xmmc= :xmmc "
                           "and yfhdj= :yfhdj and reallsh= :reallsh and not %1")
                .arg(GiveAwayKindSql()));
    q.bind(QStringLiteral("fjh"), line.room)
        .bind(QStringLiteral("xmmc"), line.name)
        .bind(QStringLiteral("yfhdj"), line.price)
        .bind(QStringLiteral("reallsh"), line.realBill);
    const double net = q.exec().first() ? q.dbl(QStringLiteral("expr1001")) : 0;
    return std::max(0.0, std::min(line.quantity, net));
}

// Give-away lines are tested first because ReturnableQuantity is 0 for them too, and they would
// otherwise be refused as already returned. Passing means only that something is left; how much
// may be returned is ReturnableQuantity's answer.
void RequireReturnable(qint64 iid)
{
    const ConsumptionLine line = ExistingLine(iid);
    RequireNotPrepared(line.room);
    if (IsGiveAwayLine(line))
        throw FrontdeskRefusal(QStringLiteral("项目名称为：") + line.name + QStringLiteral("已经赠送了，不能退单！"));
    if (IsReturnLine(line) || ReturnableQuantity(iid) <= 0)
        refuseReturned(line);
}

// The give-away test has to stand on its own, since RequireReturnsStayCovered lets such lines
// through without a word.
void RequireGivable(qint64 iid)
{
    const ConsumptionLine line = ExistingLine(iid);
    RequireNotPrepared(line.room);
    if (IsGiveAwayLine(line))
        throw FrontdeskRefusal(QStringLiteral("项目名称为：") + line.name + QStringLiteral("已经赠送了！"));
    RequireNotReturnLine(line);
    RequireReturnsStayCovered(line, iid, 0); // a given-away line no longer counts as sold
}

// Covers the lines already sent as well, so the next room ticket prints its kitchen lines again
// from the start.
void ResetKitchenMarks(const QString& room)
{
    Exec(QStringLiteral("update ftxhmxlsb set dyf= :dyf where fjh= :fjh "),
        {{QStringLiteral("dyf"), QStringLiteral("否")}, {QStringLiteral("fjh"), room}});
}
