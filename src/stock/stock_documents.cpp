// Stock documents: lines, saves, voids, line deletes and stocktaking with their stock effect.
#include "stock/stock_documents.h"

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/money.h"
#include "core/routines.h"
#include "stock/stock_commands.h"

// Describes the tables, columns and captions of each kind once, so stock-in and stock-out run
// through the same SQL templates. Lines gather in a work table through AddStockLine with no stock
// move; SaveStockDocument archives them and moves the stock, and VoidStockDocument or
// DeleteStockLine later reverses that from the archive. Stocktaking goes through its own sheet,
// cppdb: a snapshot, counts written into it, then FinishStocktaking. Functions that write in
// several steps commit their Transaction last, so a failure or an early return leaves before the
// commit.
const StockKindInfo& InfoOf(StockKind kind)
{
    static const StockKindInfo in {QStringLiteral("cprkb"), QStringLiteral("cprkbbak"), QStringLiteral("rksl"),
        QStringLiteral("jhdj"), QStringLiteral("rkje"), QStringLiteral("rkrq"), QStringLiteral("RK"),
        QStringLiteral("入库数量"), QStringLiteral("购进单价"), QStringLiteral("入库日期"),
        QStringLiteral("入库数量不能为空或零！"), StockDirection::In};
    static const StockKindInfo out {QStringLiteral("cpckb"), QStringLiteral("cpckbbak"), QStringLiteral("cksl"),
        QStringLiteral("ckdj"), QStringLiteral("ckje"), QStringLiteral("ckrq"), QStringLiteral("CK"),
        QStringLiteral("出库数量"), QStringLiteral("出库单价"), QStringLiteral("出库日期"),
        QStringLiteral("出库数量不能为0"), StockDirection::Out};
    return kind == StockKind::In ? in : out;
}

QString NextStockNumber(StockKind kind)
{
    const StockKindInfo& k = InfoOf(kind);
    return NextDocumentNumber(k.prefix, k.archive, QStringLiteral("djh"));
}

namespace {

BoundTable& workTableOf(StockKind kind)
{
    return kind == StockKind::In ? dataModule().stockIn : dataModule().stockOut;
}

// A void or a line delete moves the stock back the other way.
StockDirection GivenBackDirection(const StockKindInfo& k)
{
    return k.saves == StockDirection::In ? StockDirection::Out : StockDirection::In;
}

// Moves the stock of every item by the summed quantity of the given lines.
// Table and column names are the program's own; the condition carries its own parameters.
void moveStock(StockDirection direction, const QString& quantity, const QString& table, const QString& where,
    const QVariantMap& params = {})
{
    // Grouping makes one row per item: lines of 3 and 2 of one item arrive as a single move of 5.
    // An empty condition takes the whole table, which is what a save needs.
    MoveStock(direction,
        QStringLiteral("select xmmc, sum(%1) as q from %2 %3 group by xmmc").arg(quantity, table, where), params);
}

} // namespace

StockLineResult AddStockLine(StockKind kind, const StockLineInput& in)
{
    const StockKindInfo& k = InfoOf(kind);
    StockLineResult r;
    if (in.quantityText.isEmpty() || in.quantityText == QStringLiteral("0")) {
        r.message = k.emptyQuantityMessage;
        r.focus = LineField::Quantity;
        return r;
    }
    double quantity = 0;
    if (!ParseNumber(in.quantityText, &quantity)) {
        r.message = k.quantityCaption + QStringLiteral("必须是数字！");
        r.focus = LineField::Quantity;
        return r;
    }
    if (!InQuantityRange(quantity)) {
        r.message = QuantityRangeText(k.quantityCaption);
        r.focus = LineField::Quantity;
        return r;
    }
    // A box holding only spaces counts as 0 as well, while other text reaches the parser
    // untrimmed.
    const QString priceText = in.priceText.trimmed().isEmpty() ? QStringLiteral("0") : in.priceText;
    const std::optional<Money> price = Money::parse(priceText);
    if (!price) {
        r.message = k.priceCaption + QStringLiteral("必须是数字！");
        r.focus = LineField::Price;
        return r;
    }
    if (!InAmountRange(*price)) {
        r.message = AmountRangeText(k.priceCaption);
        r.focus = LineField::Price;
        return r;
    }
    BoundRow row;
    row.set(QStringLiteral("pyjsm"), in.quickCode);
    row.set(QStringLiteral("xmmc"), in.itemName);
    row.set(QStringLiteral("cplb"), in.category);
    row.set(QStringLiteral("dw"), in.unit);
    row.set(k.quantity, quantity);
    row.set(k.price, QVariant::fromValue(price->raw()));
    // The amount is worked out from the checked price and quantity, so a price of 2.50 and a
    // quantity of 4 store the raw value of 10.00.
    row.set(k.amount, QVariant::fromValue(price->times(quantity).raw()));
    row.set(QStringLiteral("czy"), in.person);
    row.set(k.date, dates::toDb(in.date.isValid() ? in.date : Clock::today()));
    row.set(QStringLiteral("djh"), in.number);
    if (kind == StockKind::Out)
        row.set(QStringLiteral("llr"), in.receiver);
    // Set before the insert so that a refusal by the table also clears the boxes; the input errors
    // above return with it still false and keep what was typed.
    r.resetBoxes = true;
    try {
        workTableOf(kind).insert(row);
        r.stored = true;
    } catch (const SaveRefused& e) {
        r.message = e.message();
    }
    return r;
}

StockOutcome SaveStockDocument(StockKind kind, QString* cause)
{
    const StockKindInfo& k = InfoOf(kind);
    try {
        Transaction t(QStringLiteral("stock save"));
        if (Scalar(QStringLiteral("select count(*) from %1").arg(k.workTable)).toInt() == 0)
            return StockOutcome::Nothing;
        // The star pairs columns by position, so the work table and the archive need the same
        // columns in the same order.
        Exec(QStringLiteral("insert into %1 select * from %2").arg(k.archive, k.workTable));
        // The sums are read from the work table, so this has to run before the table is emptied;
        // afterwards there would be nothing to move.
        moveStock(k.saves, k.quantity, k.workTable, QString());
        Exec(QStringLiteral("delete from %1 ").arg(k.workTable));
        t.commit();
    } catch (const DbError&) {
        // std::current_exception() yields the error only while it is being handled, so the cause
        // is fetched inside the handler, even when the caller passed no pointer.
        const QString why = FailureCause(std::current_exception(), lcStock, "stock save");
        if (cause)
            *cause = why;
        return StockOutcome::Failed;
    }
    return StockOutcome::Done;
}

StockOutcome VoidStockDocument(StockKind kind, const QString& number)
{
    const StockKindInfo& k = InfoOf(kind);
    try {
        Transaction t(QStringLiteral("stock document void"));
        const QVariantMap params {{QStringLiteral("djh"), number}, {QStringLiteral("zt"), QStringLiteral("正常")}};
        // The stock moves while the lines still stand as 正常, since the update below takes them out
        // of this condition. Voiding the same number again finds no such lines and moves nothing.
        moveStock(GivenBackDirection(k), k.quantity, k.archive, QStringLiteral("where djh= :djh and zt= :zt"), params);
        Exec(QStringLiteral("update %1 set zt= :zt where djh= :djh and zt= :from").arg(k.archive),
            {{QStringLiteral("zt"), QStringLiteral("作废")}, {QStringLiteral("djh"), number},
                {QStringLiteral("from"), QStringLiteral("正常")}});
        t.commit();
    } catch (const DbError&) {
        return StockOutcome::Failed;
    }
    return StockOutcome::Done;
}

StockOutcome DeleteStockLine(StockKind kind, qint64 iid)
{
    const StockKindInfo& k = InfoOf(kind);
    try {
        Transaction t(QStringLiteral("stock line delete"));
        // Item and quantity are read first, because after the delete the row can no longer say
        // what to give back.
        Query line(
            QStringLiteral("select xmmc, %1 as q from %2 where iid= :iid and zt= :zt").arg(k.quantity, k.archive));
        line.bind(QStringLiteral("iid"), iid).bind(QStringLiteral("zt"), QStringLiteral("正常"));
        if (!line.exec().first())
            return StockOutcome::Nothing;
        const QString item = line.str(QStringLiteral("xmmc"));
        const double quantity = line.dbl(QStringLiteral("q"));
        Query del(QStringLiteral("delete from %1 where iid= :iid and zt= :zt").arg(k.archive));
        del.bind(QStringLiteral("iid"), iid).bind(QStringLiteral("zt"), QStringLiteral("正常")).exec();
        // A stale grid never gives the stock back twice: only the line that really went counts.
        if (del.rowsAffected() != 1)
            return StockOutcome::Nothing;
        MoveItemStock(GivenBackDirection(k), item, quantity);
        t.commit();
    } catch (const DbError&) {
        return StockOutcome::Failed;
    }
    return StockOutcome::Done;
}

void TakeStocktakingSnapshot(const QString& category)
{
    Transaction t(QStringLiteral("stocktaking snapshot"));
    Exec(QStringLiteral("delete from cppdb"));
    QVariantMap params {{QStringLiteral("czy"), CurLoginUser}, {QStringLiteral("pdrq"), dates::toDb(Clock::today())}};
    QString where;
    if (!category.isEmpty()) {
        where = QStringLiteral("where cplb= :cplb ");
        params.insert(QStringLiteral("cplb"), category);
    }
    // kcsl is selected twice: an item with 12 in stock starts with kcsl 12 and pdsl 12, so a line
    // nobody counts is finished as 12. The condition ends in a space because the order clause
    // follows %1 directly.
    Exec(QStringLiteral("insert into cppdb(cplb,xmmc,pyjsm,dw,dj,kcsl,pdsl,czy,pdrq) "
                        "select cplb,xmmc,pyjsm,dw,dj,kcsl,kcsl,:czy,:pdrq from cpkcb %1order by cplb, iid")
             .arg(where),
        params);
    t.commit();
}

StockOutcome FinishStocktaking()
{
    try {
        Transaction t(QStringLiteral("stocktaking finish"));
        if (Scalar(QStringLiteral("select count(*) from cppdb")).toInt() == 0)
            return StockOutcome::Nothing;
        // The sheet is archived and read for the counts before it is emptied. If one item has a
        // line with iid 4 counted as 10 and one with iid 9 counted as 7, the query below keeps
        // only iid 9 and the stock becomes 7.
        Exec(QStringLiteral("insert into cppdbbak select * from cppdb"));
        // An item counted on two lines takes the count of its last line, as line by line would.
        SetCountedStock(QStringLiteral(
            "select xmmc, pdsl as q from cppdb where iid in (select max(iid) from cppdb group by xmmc)"));
        Exec(QStringLiteral("delete from cppdb "));
        t.commit();
    } catch (const DbError&) {
        return StockOutcome::Failed;
    }
    return StockOutcome::Done;
}

void SetCountedQuantity(qint64 iid, double counted)
{
    // Changes only the sheet; the stock follows when FinishStocktaking reads pdsl.
    dataModule().stocktaking.update(iid, {{QStringLiteral("pdsl"), counted}});
}

void SetAlarmLevel(const QString& itemName, double level)
{
    // Rows are matched by name, so each cpkcb row with this name gets the level, and an unknown
    // name changes nothing.
    Exec(QStringLiteral("update cpkcb set bjsl= :bjsl where xmmc= :xmmc "),
        {{QStringLiteral("bjsl"), level}, {QStringLiteral("xmmc"), itemName}});
}
