// A small stock for the stock tests.
#include "stock_seed.h"

#include "core/db.h"
#include "core/money.h"

// Puts one item into the catalogue and the stock table, and gives its stock in two ways: as the
// stock row holds it and as the documents add up. Both lookups go by the item name, so a test can
// compare them after saves, voids and deletes.
void SeedStockItem(
    const QString& name, const QString& category, const QString& code, double stock, double alarm, double costYuan)
{
    // Prices are stored in Money's raw integer form, so five times the cost stays exact.
    const qint64 cost = Money::fromDouble(costYuan).raw();
    Exec("insert into sfxmb(xmmc,dl,xl,dw,pyjsm,yhhdj,Sfcykc,sfcyjf,Sfcyyf,Ygtc) "
         "values(:xmmc,'吧台',:xl,'瓶',:pyjsm,:yhhdj,1,0,1,0)",
        {{"xmmc", name}, {"xl", category}, {"pyjsm", code}, {"yhhdj", QVariant::fromValue(cost * 5)}});
    Exec("insert into cpkcb(cplb,xmmc,pyjsm,dw,dj,kcsl,bjsl) values(:cplb,:xmmc,:pyjsm,'瓶',:dj,:kcsl,:bjsl)",
        {{"cplb", category}, {"xmmc", name}, {"pyjsm", code}, {"dj", QVariant::fromValue(cost)}, {"kcsl", stock},
            {"bjsl", alarm}});
}

double StockOf(const QString& item)
{
    return Scalar("select kcsl from cpkcb where xmmc=:xmmc", {{"xmmc", item}}).toDouble();
}

double LedgerStock(const QString& item, double stocktakingCorrection)
{
    const QVariantMap p {{"xmmc", item}};
    const double in = Scalar("select coalesce(sum(rksl),0) from cprkbbak where xmmc=:xmmc and zt='正常'", p).toDouble();
    const double out
        = Scalar("select coalesce(sum(cksl),0) from cpckbbak where xmmc=:xmmc and zt='正常'", p).toDouble();
    const double sold = Scalar("select coalesce(sum(sl),0) from x_xhckb where xmmc=:xmmc", p).toDouble();
    // Seeded stock has no document, so callers add it themselves, as in 2 + LedgerStock.
    return in - out - sold + stocktakingCorrection;
}
