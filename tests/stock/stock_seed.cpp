// A small stock for the stock tests.
#include "stock_seed.h"

#include "core/db.h"
#include "core/money.h"

void SeedStockItem(
    const QString& name, const QString& category, const QString& code, double stock, double alarm, double costYuan)
{
    const qint64 cost = Money::fromDouble(costYuan).raw();
    Exec("insert into sfxmb(xmmc,dl,xl,dw,pyjsm,yhhdj,Sfcykc,sfcyjf,Sfcyyf,Ygtc) "
         "values(:x,'吧台',:xl,'瓶',:py,:p,1,0,1,0)",
        {{"x", name}, {"xl", category}, {"py", code}, {"p", QVariant::fromValue(cost * 5)}});
    Exec("insert into cpkcb(cplb,xmmc,pyjsm,dw,dj,kcsl,bjsl) values(:c,:x,:py,'瓶',:dj,:k,:b)",
        {{"c", category}, {"x", name}, {"py", code}, {"dj", QVariant::fromValue(cost)}, {"k", stock}, {"b", alarm}});
}

double StockOf(const QString& item)
{
    return Scalar("select kcsl from cpkcb where xmmc=:xmmc", {{"xmmc", item}}).toDouble();
}

double LedgerStock(const QString& item, double stocktakingCorrection)
{
    const QVariantMap p {{"x", item}};
    const double in = Scalar("select coalesce(sum(rksl),0) from cprkbbak where xmmc=:x and zt='正常'", p).toDouble();
    const double out = Scalar("select coalesce(sum(cksl),0) from cpckbbak where xmmc=:x and zt='正常'", p).toDouble();
    const double sold = Scalar("select coalesce(sum(sl),0) from x_xhckb where xmmc=:x", p).toDouble();
    return in - out - sold + stocktakingCorrection;
}
