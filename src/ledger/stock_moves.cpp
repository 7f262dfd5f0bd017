// The stock quantity and the stock-out log of goods sold.
#include "ledger/stock_moves.h"

#include "core/dates.h"
#include "core/db.h"
#include "ledger/ledger_log.h"

namespace {

// Changes the stock quantity `kcsl` and keeps the log of what each bill took out. Moves of many
// items are one joined update, while single items go through MoveOneItem, which also plays a
// bill's log back. Logging does not touch the quantity, so a sale needs both MoveStock and
// LogSoldGoods, whereas ReturnSoldGoods undoes both. The sign is put into the SQL text because an
// operator cannot be bound as a parameter.
QString SignOf(StockDirection direction)
{
    return direction == StockDirection::In ? QStringLiteral("+") : QStringLiteral("-");
}

void MoveOneItem(StockDirection direction, const QString& item, double quantity)
{
    Exec(QStringLiteral("update cpkcb set kcsl=kcsl%1 :kcsl where xmmc= :xmmc").arg(SignOf(direction)),
        {{QStringLiteral("kcsl"), quantity}, {QStringLiteral("xmmc"), item}});
}

} // namespace

void MoveStock(StockDirection direction, const QString& quantities, const QVariantMap& params)
{
    static StatementTexts texts[2]; // by direction
    const QString sql = texts[direction == StockDirection::In].of(quantities, [&] {
        // The query must add up an item's lines first: joined to two rows for one item, the update
        // would apply just one of them.
        return QStringLiteral("update cpkcb set kcsl=kcsl %1 m.q from (%2) as m where cpkcb.xmmc=m.xmmc")
            .arg(SignOf(direction), quantities);
    });
    LedgerOperation("stock move", [&] { Exec(sql, params); });
}

void MoveItemStock(StockDirection direction, const QString& item, double quantity)
{
    LedgerOperation("item stock move", [&] { MoveOneItem(direction, item, quantity); });
}

void SetCountedStock(const QString& counts)
{
    LedgerOperation("stock count", [&] {
        // Replaces the quantity instead of adding to it; items absent from `counts` keep theirs.
        Exec(QStringLiteral("update cpkcb set kcsl=m.q from (%1) as m where cpkcb.xmmc=m.xmmc").arg(counts));
    });
}

void LogSoldGoods(const QString& soldLines, const QVariantMap& params, const QDate& day, const QString& billNumber)
{
    static StatementTexts texts;
    const QString sql = texts.of(soldLines, [&] {
        return QStringLiteral("insert into x_xhckb(xmmc,dw,fjh,fjmc,sl,je,drq,reallsh) "
                              "select xmmc, dw, fjh, fjmc, sl, je, :drq, :reallsh from (%1)")
            .arg(soldLines);
    });
    LedgerOperation("stock-out log", [&] {
        Query q(sql);
        // The caller's parameters share one statement with `drq` and `reallsh`, so `soldLines`
        // must not use those names for values of its own.
        for (auto it = params.begin(); it != params.end(); ++it)
            q.bindVariant(it.key(), it.value());
        q.bind(QStringLiteral("drq"), dates::toDb(day)).bind(QStringLiteral("reallsh"), billNumber).exec();
    });
}

void ReturnSoldGoods(const QString& billNumber)
{
    LedgerOperation("stock-out log return", [&] {
        // Goes row by row, so an item logged twice, say 3 and 2, gets 5 back. The rows are deleted
        // last since they supply the quantities, and a second call then finds nothing to return.
        Query q(QStringLiteral("select xmmc, sl from x_xhckb where reallsh= :reallsh order by rowid"));
        q.bind(QStringLiteral("reallsh"), billNumber).exec();
        while (q.next())
            MoveOneItem(StockDirection::In, q.str(QStringLiteral("xmmc")), q.dbl(QStringLiteral("sl")));
        Query(QStringLiteral("delete from x_xhckb where reallsh= :reallsh"))
            .bind(QStringLiteral("reallsh"), billNumber)
            .exec();
    });
}

void DeleteStockRow(const QString& itemName)
{
    LedgerOperation("stock row removal", [&] {
        Exec(QStringLiteral("delete from cpkcb where xmmc= :xmmc "), {{QStringLiteral("xmmc"), itemName}});
    });
}

void RemoveStockRowsWithoutItem()
{
    LedgerOperation("stock rows without item removal", [] {
        Exec(QStringLiteral("delete from cpkcb where not exists (select 1 from sfxmb where sfxmb.xmmc=cpkcb.xmmc)"));
    });
}
