// Consumption lines of the open rooms.
#include "frontdesk/consumption_lines.h"

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "frontdesk/room_ops.h"

namespace {

struct LineInfo {
    QString fjh;
    QString xmmc;
    QString xmmcbz;
    QString reallsh;
    double sl = 0;
    Money yfhdj;
};

LineInfo ReadLine(qint64 iid)
{
    Query q(QStringLiteral("select fjh,xmmc,xmmcbz,reallsh,sl,yfhdj from ftxhmxlsb where iid= :iid"));
    q.bind(QStringLiteral("iid"), iid);
    if (!q.exec().first())
        throw FrontdeskRefusal(QStringLiteral("此消费记录已不存在！"));
    return {q.str(QStringLiteral("fjh")), q.str(QStringLiteral("xmmc")), q.str(QStringLiteral("xmmcbz")),
            q.str(QStringLiteral("reallsh")), q.dbl(QStringLiteral("sl")), q.money(QStringLiteral("yfhdj"))};
}

void SetAmounts(qint64 iid, const QString& set, const QVariantMap& values)
{
    QVariantMap p = values;
    p.insert(QStringLiteral("iid"), iid);
    Exec(QStringLiteral("update ftxhmxlsb set %1 where iid= :iid ").arg(set), p);
}

} // namespace

bool IsPreparedForCheckout(const QString& fjh)
{
    return Scalar(QStringLiteral("select count(*) as expr1001 from zbjzfjb where fjh= :fjh"),
                  {{QStringLiteral("fjh"), fjh}}).toInt() > 0;
}

void RequireNotPrepared(const QString& fjh)
{
    if (IsPreparedForCheckout(fjh))
        throw FrontdeskRefusal(QStringLiteral("此餐台已准备结帐了，不能修改消费数据！"));
}

Money RoomTotal(const QString& fjh)
{
    return Money::fromVariant(Scalar(QStringLiteral("select sum(xsje) as expr1001 from ftxhmxlsb where fjh= :fjh"),
                                     {{QStringLiteral("fjh"), fjh}}));
}

Money RoomGoodsAmount(const QString& fjh)
{
    return Money::fromVariant(Scalar(QStringLiteral("select sum(zkhje) as expr1001 from ftxhmxlsb where fjh= :fjh"),
                                     {{QStringLiteral("fjh"), fjh}}));
}

void RenumberRoom(const QString& fjh)
{
    Transaction tx;
    Query q(QStringLiteral("select iid from ftxhmxlsb where fjh= :fjh order by iid"));
    q.bind(QStringLiteral("fjh"), fjh).exec();
    int n = 0;
    while (q.next())
        Exec(QStringLiteral("update ftxhmxlsb set xh= :xh where iid= :iid"),
             {{QStringLiteral("xh"), ++n}, {QStringLiteral("iid"), q.toInt64(QStringLiteral("iid"))}});
    tx.commit();
}

Money LineAmount(double quantity, Money price)
{
    return price.times(quantity);
}

qint64 AddConsumptionLine(const QString& fjh, const QString& roomLabel, qint64 itemIid, double quantity)
{
    RequireNotPrepared(fjh);
    Query room(QStringLiteral("select * from ftb where fjh= :fjh"));
    room.bind(QStringLiteral("fjh"), fjh);
    // A free or booked room still holds the previous stay's bill number.
    if (!room.exec().first() || room.str(QStringLiteral("fjzt")) != kStateOccupied)
        throw FrontdeskRefusal(QStringLiteral("请先开台！"));
    Query item(QStringLiteral("select * from sfxmb where iid= :iid"));
    item.bind(QStringLiteral("iid"), itemIid);
    if (!item.exec().first())
        throw FrontdeskRefusal(QStringLiteral("没有此收费项目！"));
    const Money price = item.money(QStringLiteral("yhhdj"));
    const Money amount = LineAmount(quantity, price);
    const QDateTime now = Clock::now();
    const QString bill = room.str(QStringLiteral("zdlsh"));
    QVariantMap line{
        {QStringLiteral("fjh"), fjh},
        {QStringLiteral("fjmc"), roomLabel},
        {QStringLiteral("zdlsh"), bill},
        {QStringLiteral("sgdh"), room.str(QStringLiteral("sgdh"))},
        {QStringLiteral("reallsh"), bill},
        {QStringLiteral("rs"), room.toInt(QStringLiteral("xhrs"))},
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
        {QStringLiteral("fwy"), room.str(QStringLiteral("fwy"))},
        {QStringLiteral("dyf"), QStringLiteral("否")},
        {QStringLiteral("dl"), item.str(QStringLiteral("dl"))},
        {QStringLiteral("xl"), item.str(QStringLiteral("xl"))},
    };
    Transaction tx;
    const qint64 iid = dataModule().roomLines.insert(BoundRow(line));
    tx.commit();
    return iid;
}

void DeleteConsumptionLine(qint64 iid)
{
    const LineInfo line = ReadLine(iid);
    RequireNotPrepared(line.fjh);
    Transaction tx;
    dataModule().roomLines.remove(iid);
    RenumberRoom(line.fjh);
    tx.commit();
}

void ChangeLineQuantity(qint64 iid, double quantity)
{
    const LineInfo line = ReadLine(iid);
    RequireNotPrepared(line.fjh);
    if (quantity == 0)
        throw FrontdeskRefusal(QStringLiteral("数量不能为零!"));
    const Money amount = IsGiveAwayLine(line.xmmcbz) ? Money() : LineAmount(quantity, line.yfhdj);
    SetAmounts(iid, QStringLiteral("sl= :sl,xsje= :xsje,zkhje= :zkhje"),
               {{QStringLiteral("sl"), quantity}, {QStringLiteral("xsje"), QVariant::fromValue(amount)},
                {QStringLiteral("zkhje"), QVariant::fromValue(amount)}});
}

void ChangeLinePrice(qint64 iid, Money price)
{
    const LineInfo line = ReadLine(iid);
    RequireNotPrepared(line.fjh);
    if (price.isZero())
        throw FrontdeskRefusal(QStringLiteral("单价不能为零!"));
    const Money amount = IsGiveAwayLine(line.xmmcbz) ? Money() : LineAmount(line.sl, price);
    SetAmounts(iid, QStringLiteral("yfhdj= :yfhdj,xsje= :xsje,zkhje= :zkhje"),
               {{QStringLiteral("yfhdj"), QVariant::fromValue(price)}, {QStringLiteral("xsje"), QVariant::fromValue(amount)},
                {QStringLiteral("zkhje"), QVariant::fromValue(amount)}});
}

void SetLinePrintMark(qint64 iid, bool selected)
{
    dataModule().roomLines.update(iid, {{QStringLiteral("sf"), selected ? 1 : 0}});
}

bool IsReturnLine(const QString& xmmcbz)
{
    return xmmcbz.contains(QStringLiteral("退单"));
}

bool IsGiveAwayLine(const QString& xmmcbz)
{
    return xmmcbz.contains(QStringLiteral("赠送"));
}

double ReturnableQuantity(qint64 iid)
{
    const LineInfo line = ReadLine(iid);
    if (IsReturnLine(line.xmmcbz) || IsGiveAwayLine(line.xmmcbz) || line.sl <= 0)
        return 0;
    // Returns name no line, so they count against all sold lines of the same item and price.
    Query q(QStringLiteral("select sum(sl) as expr1001 from ftxhmxlsb where fjh= :fjh and xmmc= :xmmc "
                           "and yfhdj= :yfhdj and reallsh= :reallsh and xmmcbz not like :gift"));
    q.bind(QStringLiteral("fjh"), line.fjh)
        .bind(QStringLiteral("xmmc"), line.xmmc)
        .bind(QStringLiteral("yfhdj"), line.yfhdj)
        .bind(QStringLiteral("reallsh"), line.reallsh)
        .bind(QStringLiteral("gift"), QStringLiteral("%赠送%"));
    const double net = q.exec().first() ? q.dbl(QStringLiteral("expr1001")) : 0;
    return std::max(0.0, std::min(line.sl, net));
}

void RequireReturnable(qint64 iid)
{
    const LineInfo line = ReadLine(iid);
    RequireNotPrepared(line.fjh);
    if (IsGiveAwayLine(line.xmmcbz) && !IsReturnLine(line.xmmcbz))
        throw FrontdeskRefusal(QStringLiteral("项目名称为：") + line.xmmc + QStringLiteral("已经赠送了，不能退单！"));
    if (IsReturnLine(line.xmmcbz) || ReturnableQuantity(iid) <= 0)
        throw FrontdeskRefusal(QStringLiteral("项目名称为：") + line.xmmc + QStringLiteral("已经退单了！"));
}

void RequireGivable(qint64 iid)
{
    const LineInfo line = ReadLine(iid);
    RequireNotPrepared(line.fjh);
    if (IsGiveAwayLine(line.xmmcbz))
        throw FrontdeskRefusal(QStringLiteral("项目名称为：") + line.xmmc + QStringLiteral("已经赠送了！"));
}

void ResetKitchenMarks(const QString& fjh)
{
    Exec(QStringLiteral("update ftxhmxlsb set dyf= :dyf where fjh= :fjh "),
         {{QStringLiteral("dyf"), QStringLiteral("否")}, {QStringLiteral("fjh"), fjh}});
}
