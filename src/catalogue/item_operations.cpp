// Charge items and their stock rows: the writes shared by the item screens, the import and the grid.
#include "catalogue/item_operations.h"

#include "catalogue/bound_grid.h"
#include "catalogue/catalogue_input.h"
#include "core/data_module.h"
#include "core/db.h"
#include "core/pinyin.h"
#include "ledger/stock_moves.h"
#include "platform/password/password.h"
#include "platform/widgets/prompts.h"

// Writes the charge items in sfxmb and keeps their stock rows in cpkcb in step, with the two
// tables linked by the item name. The dialog path takes an ItemValues, checks its lengths and
// writes the item, plus the stock row when the item is stock-tracked, in one transaction. The grid
// path works on a BoundRow instead: it completes or checks the row, writes the stock row and
// leaves the item to the grid or the data module. Deletes clear both tables together, and the last
// function builds the filtered select of the query screens.
void UpsertStockRow(
    const QString& itemName, const QString& category, const QString& quickCode, const QString& unit, Money price)
{
    // The lengths are checked before the first statement, so a refused text changes nothing here.
    // The category is reported as 小类 because the callers in this file pass the item's subcategory
    // for it.
    RequireFits(QStringLiteral("cpkcb"), QStringLiteral("dw"), unit, QStringLiteral("单位"));
    RequireFits(QStringLiteral("cpkcb"), QStringLiteral("cplb"), category, QStringLiteral("小类"));
    RequireFits(QStringLiteral("cpkcb"), QStringLiteral("pyjsm"), quickCode, QStringLiteral("拼音检索码"));
    Query count(QStringLiteral("select count(*) as expr1001 from cpkcb where xmmc= :xmmc"));
    count.bind(QStringLiteral("xmmc"), itemName);
    count.exec();
    const bool exists = count.next() && count.toInt(QStringLiteral("expr1001")) > 0;
    // The update leaves kcsl and kcje alone, so a change of price or unit does not touch the stock
    // on hand.
    Query q(exists
            ? QStringLiteral("update cpkcb set dj= :dj,dw= :dw,cplb= :cplb,pyjsm= :pyjsm where xmmc= :xmmc ")
            : QStringLiteral(
                "insert into cpkcb(cplb,xmmc,pyjsm,dw,dj,kcsl,kcje) values(:cplb,:xmmc,:pyjsm,:dw,:dj,:kcsl,:kcje)"));
    q.bind(QStringLiteral("dj"), price);
    q.bind(QStringLiteral("dw"), unit);
    q.bind(QStringLiteral("cplb"), category);
    q.bind(QStringLiteral("pyjsm"), quickCode);
    q.bind(QStringLiteral("xmmc"), itemName);
    // These two placeholders exist in the insert alone, so they are bound only for it.
    if (!exists) { // a new stock row holds nothing yet
        q.bind(QStringLiteral("kcsl"), 0.0);
        q.bind(QStringLiteral("kcje"), 0);
    }
    q.exec();
}

namespace {
void requireItemFits(const ItemValues& v)
{
    RequireFits(QStringLiteral("sfxmb"), QStringLiteral("xmmc"), v.itemName, QStringLiteral("项目名称"));
    RequireFits(QStringLiteral("sfxmb"), QStringLiteral("dw"), v.unit, QStringLiteral("单位"));
    RequireFits(QStringLiteral("sfxmb"), QStringLiteral("pyjsm"), v.quickCode, QStringLiteral("拼音助记符/编码"));
}

// Serves both the insert and the update, whose statements use the same thirteen placeholders; a
// column added to one statement needs its placeholder in the other as well, or a binding of its
// own.
void bindItem(Query& q, const ItemValues& v)
{
    q.bind(QStringLiteral("xh"), 1);
    q.bind(QStringLiteral("xmmc"), v.itemName);
    q.bind(QStringLiteral("dl"), v.category);
    q.bind(QStringLiteral("xl"), v.subcategory);
    q.bind(QStringLiteral("dw"), v.unit);
    q.bind(QStringLiteral("cbdj"), v.costPrice);
    q.bind(QStringLiteral("yhhdj"), v.salePrice);
    q.bind(QStringLiteral("sfcykc"), v.tracksStock);
    q.bind(QStringLiteral("sfcyjf"), v.earnsPoints);
    q.bind(QStringLiteral("sfcyyf"), v.takesDiscount);
    q.bind(QStringLiteral("pyjsm"), v.quickCode);
    q.bind(QStringLiteral("ygtc"), v.staffCommission);
    q.bind(QStringLiteral("sftc"), v.commissionKind);
}
} // namespace

void InsertItemRow(const ItemValues& v)
{
    requireItemFits(v);
    Query q(QStringLiteral("insert into sfxmb(xh,xmmc,dl,xl,dw,cbdj,yhhdj,Sfcykc,sfcyjf,Sfcyyf,Pyjsm,Ygtc,sftc) "
                           "values(:xh,:xmmc,:dl,:xl,:dw,:cbdj,:yhhdj,:sfcykc,:sfcyjf,:sfcyyf,:pyjsm,:ygtc,:sftc)"));
    bindItem(q, v);
    q.exec();
}

void InsertItem(const ItemValues& v)
{
    // The commit comes after both writes, so an exception from the stock row, such as a unit too
    // long for cpkcb, leaves before the item is committed.
    Transaction t;
    InsertItemRow(v);
    if (v.tracksStock)
        UpsertStockRow(v.itemName, v.subcategory, v.quickCode, v.unit, v.costPrice);
    t.commit();
}

void UpdateItem(const ItemValues& v)
{
    // Checked before the transaction is opened, so a text that is too long is refused without
    // starting one.
    requireItemFits(v);
    Transaction t;
    Query q(
        QStringLiteral("update  sfxmb set xh= :xh,dl= :dl,xl= :xl,dw= :dw,cbdj= :cbdj,yhhdj= :yhhdj,Sfcykc= :sfcykc,"
                       "sfcyjf= :sfcyjf,Sfcyyf= :sfcyyf,Ygtc= :ygtc,pyjsm= :pyjsm  ,sftc= :sftc where xmmc= :xmmc"));
    bindItem(q, v);
    q.exec();
    // An item just switched to stock tracking gets its stock row here, as UpsertStockRow creates a
    // missing one; an existing row keeps its quantity.
    if (v.tracksStock)
        UpsertStockRow(v.itemName, v.subcategory, v.quickCode, v.unit, v.costPrice);
    t.commit();
}

void DeleteItemByName(const QString& itemName)
{
    Transaction t;
    Exec(QStringLiteral("delete from sfxmb where xmmc= :xmmc "), {{QStringLiteral("xmmc"), itemName}});
    DeleteStockRow(itemName);
    t.commit();
}

bool DeleteItemRow(qint64 iid, const QString& itemName)
{
    // A database error becomes a false result, so the caller must test it and tell the user. Other
    // exceptions pass through.
    try {
        Transaction t;
        Exec(QStringLiteral("delete from sfxmb where iid= :iid"), {{QStringLiteral("iid"), iid}});
        DeleteStockRow(itemName);
        t.commit();
        return true;
    } catch (const DbError&) {
        return false;
    }
}

bool IsAdminPassword(const QString& typed)
{
    Query q(QStringLiteral("select * from userk where dm=:dm "));
    q.bind(QStringLiteral("dm"), QStringLiteral("admin"));
    q.exec();
    // Without an admin row the first half is false and the result is false, before any password is
    // compared.
    return q.next() && VerifyPassword(q.str(QStringLiteral("pd")), typed);
}

void DeleteAllItems()
{
    // One transaction for both tables, so a failure of the second delete does not leave stock rows
    // committed without their items.
    Transaction t;
    Exec(QStringLiteral("delete from sfxmb   "));
    Exec(QStringLiteral("delete from cpkcb  "));
    t.commit();
}

QString GridQuickCode(const QString& itemName)
{
    return PinyinSpeller::PyHeadOf(itemName.trimmed()).toUpper();
}

namespace {
// Does nothing for an item that is not stock-tracked; a null sfcykc converts to 0 and counts as
// not tracked. The cost price becomes the price of the stock row.
void keepStockRow(const BoundRow& row, const QString& quickCode)
{
    if (row.value(QStringLiteral("sfcykc")).toInt() == 0)
        return;
    UpsertStockRow(row.str(QStringLiteral("xmmc")), row.str(QStringLiteral("xl")), quickCode,
        row.str(QStringLiteral("dw")), Money::fromVariant(row.value(QStringLiteral("cbdj"))));
}

} // namespace

void CheckNewGridItem(BoundRow& row)
{
    // A missing required value refuses the row without a text of its own.
    for (const char* required : {"xmmc", "dl", "xl", "dw"})
        if (row.isNull(QLatin1String(required)))
            throw SaveRefused();
    if (Scalar(QStringLiteral("select count(*) as expr1001 from sfxmb where xmmc= :xmmc"),
            {{QStringLiteral("xmmc"), row.value(QStringLiteral("xmmc"))}})
            .toInt()
        > 0)
        throw SaveRefused(QStringLiteral("项目名称相同不能保存！"));
    // Null amounts become 0 before the stock row is written, since that takes its price from cbdj.
    for (const char* amount : {"cbdj", "yhhdj", "ygtc"})
        if (row.isNull(QLatin1String(amount)))
            row.set(QLatin1String(amount), 0);
    // New grid rows are numbered after the highest xh: with 41 as the highest the row gets 42. On
    // an empty table max() is null, which converts to 0, and the first row gets 1.
    row.set(QStringLiteral("xh"), Scalar(QStringLiteral("select max(xh) as expr1001 from sfxmb ")).toInt() + 1);
    const QString code = GridQuickCode(row.str(QStringLiteral("xmmc")));
    row.set(QStringLiteral("pyjsm"), code);
    RequireFits(
        QStringLiteral("sfxmb"), QStringLiteral("xmmc"), row.str(QStringLiteral("xmmc")), QStringLiteral("项目名称"));
    // Comes after the checks above, so a row they refuse leaves no stock row behind.
    keepStockRow(row, code);
}

void PostEditedGridItem(qint64 iid, const QVariantMap& values, const QVariantMap& changed)
{
    // The stock row needs the full set of values, including those the user did not touch; the
    // changed ones alone go into the update of the item.
    BoundRow row(values);
    const QString code = GridQuickCode(row.str(QStringLiteral("xmmc")));
    keepStockRow(row, code);
    QVariantMap update = changed;
    // Replaces any pyjsm among the changes, so the stored code follows the name even when the code
    // cell was edited.
    update.insert(QStringLiteral("pyjsm"), code);
    dataModule().items.update(iid, update);
}

QString ItemFilterSql(const QString& select, const QString& name, const QString& code, const QString& category,
    const QString& subcategory, QVariantMap* params)
{
    // The name matches from its start: "啤" becomes "啤%". An empty name becomes "%" and lets any
    // non-null name through. The select text passed in must end before its from clause.
    QString sql = select + QStringLiteral(" from sfxmb where xmmc like :xmmc ");
    params->insert(QStringLiteral("xmmc"), name + QLatin1Char('%'));
    // Code, category and subcategory must match exactly. Each adds its condition and its parameter
    // together, so the map holds no parameter the statement lacks.
    if (!code.isEmpty()) {
        sql += QStringLiteral(" and pyjsm= :pyjsm ");
        params->insert(QStringLiteral("pyjsm"), code);
    }
    if (!category.isEmpty()) {
        sql += QStringLiteral(" and dl= :dl ");
        params->insert(QStringLiteral("dl"), category);
    }
    if (!subcategory.isEmpty()) {
        sql += QStringLiteral(" and xl= :xl ");
        params->insert(QStringLiteral("xl"), subcategory);
    }
    return sql + QStringLiteral(" order by iid");
}
