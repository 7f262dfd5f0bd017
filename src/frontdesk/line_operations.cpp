// Returns, give-aways and packages on a room's open lines.
#include "frontdesk/line_operations.h"

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/line_columns.h"
#include "core/package_sales.h"
#include "core/routines.h"
#include "frontdesk/consumption_lines.h"
#include "frontdesk/room_ops.h"
#include "ledger/commission.h"

namespace lineops {
namespace {

// These tags are appended to the item name in xmmcbz only. xmmc keeps the plain name, so returned
// and given lines still carry the same item name as ordinary ones.
const QString kReturnTag = QStringLiteral("(退单)");
const QString kGiftTag = QStringLiteral("(赠送)");

} // namespace

// A room without a row in ftb gives empty texts and 0 guests, not an error.
RoomOpening ReadRoomOpening(const QString& room)
{
    RoomOpening r;
    Query q(QStringLiteral("select * from ftb where fjh= :fjh"));
    q.bind(QStringLiteral("fjh"), room);
    if (q.first()) {
        r.roomLabel = q.str(QStringLiteral("fjmc"));
        r.billNumber = q.str(QStringLiteral("zdlsh"));
        r.ticket = q.str(QStringLiteral("sgdh"));
        r.salesman = q.str(QStringLiteral("fwy"));
        r.guests = q.toInt(QStringLiteral("xhrs"));
    }
    return r;
}

// Counts first and inserts only a new pair of reason and kind, so the lists in the dialogs do not
// fill with repeats. ReturnLine and GiveAwayLine call it inside their transactions, so the reason
// of a refused operation is not kept.
void RememberReason(const QString& reason, const QString& kind)
{
    Query c(QStringLiteral("select count(*) as expr1001 from tdyyb where nr= :nr and bz= :bz "));
    c.bind(QStringLiteral("nr"), reason).bind(QStringLiteral("bz"), kind);
    if (c.first() && c.toInt(QStringLiteral("expr1001")) == 0)
        Query(QStringLiteral("insert into tdyyb(nr,bz) values(:nr,:bz )"))
            .bind(QStringLiteral("nr"), reason)
            .bind(QStringLiteral("bz"), kind)
            .exec();
}

// Books a return as a new line with negative quantity and amount, and leaves the original line as
// it is. Returning 2 at a price of 30 adds a line with sl -2 and xsje -60, so a sum over the
// room's lines comes down by itself. The typed text is tested first, then the line, then how much
// of it can still be returned.
QString ReturnLine(const QString& room, qint64 lineIid, const QString& quantityText, const QString& reason)
{
    if (IsPreparedForCheckout(room))
        return kRoomPreparedText;
    if (quantityText.trimmed().isEmpty())
        return QStringLiteral("退单数量不能为空！");
    double qty = 0;
    if (!ParseNumber(quantityText, &qty))
        return QStringLiteral("退单数量必须是数字！");
    if (!InQuantityRange(qty))
        return QuantityRangeText(QStringLiteral("退单数量"));
    if (qty <= 0)
        return QStringLiteral("退单数量必须大于0！");
    const ConsumptionLine l = FindConsumptionLine(lineIid);
    // A missing line and a line of another room get the same answer, which keeps a stale iid from
    // changing a different room.
    if (!l.found || l.room.compare(room, Qt::CaseInsensitive) != 0)
        return QStringLiteral("请先选择要退单的消费项目！");
    // RequireReturnable refuses by exception. It is turned into text here so that callers have one
    // kind of refusal to handle.
    try {
        RequireReturnable(lineIid); // a give-away is never returned at a price
    } catch (const FrontdeskRefusal& r) {
        return r.text();
    }
    const double returnable = ReturnableQuantity(lineIid);
    // The margin absorbs binary rounding. A remainder worked out as 0.3 - 0.2 is slightly below
    // 0.1, and without the margin a typed 0.1 would be refused.
    if (qty > returnable + 1e-9)
        return QStringLiteral("退单数量不能超过可退数量：%1").arg(FormatNumber(returnable));

    const Money amount = -LineAmount(qty, l.price);
    // From here on, leaving without commit undoes the remembered reason and the new line together.
    Transaction t;
    RememberReason(reason, QStringLiteral("T"));
    const RoomOpening r = ReadRoomOpening(room);
    // Room, guests and zdlsh come from the room's current opening, while reallsh, the item fields
    // and the price are copied from the returned line, so the return is charged back at the price
    // and on the bill of that line.
    BoundRow row(QVariantMap {{QStringLiteral("fjh"), room}, {QStringLiteral("fjmc"), r.roomLabel},
        {QStringLiteral("zdlsh"), r.billNumber}, {QStringLiteral("sgdh"), r.ticket},
        {QStringLiteral("reallsh"), l.realBill}, {QStringLiteral("rs"), r.guests},
        {QStringLiteral("djsj"), Clock::now()}, {QStringLiteral("djrq"), Clock::today()},
        {QStringLiteral("czy"), CurLoginUser}, {QStringLiteral("xmmc"), l.name},
        {QStringLiteral("xmmcbz"), l.name + kReturnTag}, {QStringLiteral("pyjsm"), l.quickCode},
        {QStringLiteral("sl"), -qty}, {QStringLiteral("dw"), l.unit},
        {QStringLiteral("yfhdj"), QVariant::fromValue(l.price)}, {QStringLiteral("xsje"), QVariant::fromValue(amount)},
        {QStringLiteral("zkhje"), QVariant::fromValue(amount)}, {QStringLiteral("zkd"), 10.0},
        {QStringLiteral("zkdj"), QVariant::fromValue(l.price)}, {QStringLiteral("fwy"), r.salesman},
        {QStringLiteral("dyf"), QStringLiteral("否")}, {QStringLiteral("dl"), l.category},
        {QStringLiteral("xl"), l.subcategory}, {QStringLiteral("bz"), reason}, {QStringLiteral("mxlx"), kLineReturn}});
    dataModule().roomLines.insert(row);
    // Runs after the insert and before the commit, so that the totals are judged with the new line
    // included and can still be refused.
    if (const QString refusal = RoomTotalsRefusal(room); !refusal.isEmpty())
        return refusal; // the transaction rolls back
    t.commit();
    return {};
}

// Changes the line in place, where a return adds one. A line of 3 at 20 keeps its quantity and
// unit price while xsje and zkhje go from 60 to 0, so it still shows what was given but adds
// nothing to the bill.
QString GiveAwayLine(const QString& room, qint64 lineIid, const QString& reason)
{
    if (IsPreparedForCheckout(room))
        return kRoomPreparedText;
    const ConsumptionLine l = FindConsumptionLine(lineIid);
    if (!l.found || l.room.compare(room, Qt::CaseInsensitive) != 0)
        return QStringLiteral("请先选择要赠送的消费项目！");
    try {
        RequireGivable(lineIid); // the same checks as the consumption screen's
    } catch (const FrontdeskRefusal& r) {
        return r.text();
    }
    Transaction t;
    RememberReason(reason, QStringLiteral("Z"));
    Query q(QStringLiteral(
        "update ftxhmxlsb set tdyy= :tdyy,xmmcbz= :xmmcbz,sl= :sl,xsje= :xsje,zkhje= :zkhje,bz= :bz,mxlx= :mxlx "
        "where iid= :iid"));
    // The reason goes into both tdyy and bz, and mxlx marks the line as given away.
    q.bind(QStringLiteral("tdyy"), reason)
        .bind(QStringLiteral("mxlx"), kLineGiveAway)
        .bind(QStringLiteral("xmmcbz"), l.name + kGiftTag)
        .bind(QStringLiteral("sl"), l.quantity)
        .bind(QStringLiteral("xsje"), Money())
        .bind(QStringLiteral("zkhje"), Money())
        .bind(QStringLiteral("bz"), reason)
        .bind(QStringLiteral("iid"), lineIid)
        .exec();
    if (const QString refusal = RoomTotalsRefusal(room); !refusal.isEmpty())
        return refusal; // the transaction rolls back
    t.commit();
    return {};
}

// Books a package as its single items, one line each, and one sale record for the whole. Two
// packages holding an item with sl 3 at 15 give a line with quantity 6 and amount 90.
QString AddPackage(const QString& room, const QString& packageName, const QString& countText, bool replaceLines)
{
    if (IsPreparedForCheckout(room))
        return kRoomPreparedText;
    if (packageName.trimmed().isEmpty())
        return QStringLiteral("请先选择套餐！");
    // An empty count means one package. toInt takes whole numbers only, so "2.5" is refused in the
    // same way as "0" or "-1".
    int count = 1;
    if (!countText.trimmed().isEmpty()) {
        bool ok = false;
        count = countText.trimmed().toInt(&ok);
        if (!ok || count <= 0)
            return QStringLiteral("套餐数量必须是大于0的整数！");
        if (!InQuantityRange(count))
            return QuantityRangeText(QStringLiteral("套餐数量"));
    }
    Query head(QStringLiteral("select * from tcmlb where tcmc= :tcmc "));
    head.bind(QStringLiteral("tcmc"), packageName);
    if (!head.first())
        return QStringLiteral("请先选择套餐！");
    const double commission = head.dbl(QStringLiteral("tcje"));
    // The name from the row found is used from here on, so the item lookup and the sale record
    // follow the stored spelling even where the database matched it more loosely.
    const QString name = head.str(QStringLiteral("tcmc"));

    Transaction t;
    // Deleting inside the transaction means that a later refusal brings the old lines back. The
    // opening in ftb is not touched, so the new lines still get its bill number.
    if (replaceLines)
        Query(QStringLiteral("delete from ftxhmxlsb where fjh= :fjh")).bind(QStringLiteral("fjh"), room).exec();
    const RoomOpening r = ReadRoomOpening(room);
    // The value of one package: the count is not multiplied in, and goes to RecordPackageSale
    // beside this total.
    Query total(QStringLiteral("select sum(yfhdj*sl) as expr1001 from tcszb where tcmc= :tcmc"));
    total.bind(QStringLiteral("tcmc"), name);
    total.first();
    const double itemsTotal = Money::fromVariant(total.value(QStringLiteral("expr1001"))).toDouble();
    Query items(QStringLiteral("select * from tcszb where tcmc= :tcmc order by iid"));
    items.bind(QStringLiteral("tcmc"), name).exec();
    while (items.next()) {
        const double quantity = count * items.dbl(QStringLiteral("sl"));
        // The count alone has passed this test, but its product with the item's quantity can still
        // be out of range.
        if (!InQuantityRange(quantity))
            return QuantityRangeText(QStringLiteral("套餐数量")); // the transaction rolls back
        const Money price = items.money(QStringLiteral("yfhdj"));
        const Money amount = LineAmount(quantity, price);
        BoundRow row(QVariantMap {{QStringLiteral("fjh"), room}, {QStringLiteral("fjmc"), r.roomLabel},
            {QStringLiteral("zdlsh"), r.billNumber}, {QStringLiteral("sgdh"), r.ticket},
            {QStringLiteral("reallsh"), r.billNumber}, {QStringLiteral("rs"), r.guests},
            {QStringLiteral("djsj"), Clock::now()}, {QStringLiteral("djrq"), Clock::today()},
            {QStringLiteral("czy"), CurLoginUser}, {QStringLiteral("xmmc"), items.str(QStringLiteral("xmmc"))},
            {QStringLiteral("xmmcbz"), items.str(QStringLiteral("xmmc"))},
            {QStringLiteral("pyjsm"), items.str(QStringLiteral("pyjsm"))}, {QStringLiteral("sl"), quantity},
            {QStringLiteral("dw"), items.str(QStringLiteral("dw"))},
            {QStringLiteral("dl"), items.str(QStringLiteral("dl"))},
            {QStringLiteral("xl"), items.str(QStringLiteral("xl"))},
            {QStringLiteral("yfhdj"), QVariant::fromValue(price)},
            {QStringLiteral("xsje"), QVariant::fromValue(amount)},
            {QStringLiteral("zkhje"), QVariant::fromValue(amount)}, {QStringLiteral("zkd"), 10.0},
            {QStringLiteral("fwy"), r.salesman}, {QStringLiteral("dyf"), QStringLiteral("否")}});
        dataModule().roomLines.insert(row);
    }
    if (const QString refusal = RoomTotalsRefusal(room); !refusal.isEmpty())
        return refusal; // the transaction rolls back
    // Recorded last and before the commit, so that the lines and the sale record are kept or
    // dropped together.
    RecordPackageSale({0, r.billNumber, room, name, count, commission, itemsTotal});
    t.commit();
    return {};
}

} // namespace lineops
