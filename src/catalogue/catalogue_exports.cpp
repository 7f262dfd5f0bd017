// The item query's result written to an .xls file.
#include "catalogue/catalogue_exports.h"

#include "catalogue/item_columns.h"
#include "catalogue/item_query.h"
#include "core/db.h"
#include "core/money.h"
#include "platform/widgets/prompts.h"
#include "platform/xls/grid_export.h"

// Runs the panel's filtered query over the Export columns, turns each record into texts according
// to its column kind, and only then passes the matrix on for saving.
void ExportItemQuery(ItemFilterPanel* panel, QWidget* parent)
{
    const QList<ItemColumn> columns = ItemColumnsOf(ItemScreen::Export);
    QVariantMap params;
    // The select list, the titles and the row loop all come from the Export column list, so their
    // order agrees.
    const QString sql = panel->filteredSql(
        QStringLiteral("select ") + ItemFieldsOf(ItemScreen::Export).join(QLatin1Char(',')), &params);
    Query q(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bindVariant(it.key(), it.value());
    q.exec();
    TextRows rows;
    // Titles and data rows both get one extra empty cell, which keeps them equally wide.
    rows << (ItemTitlesOf(ItemScreen::Export) << QString());
    while (q.next()) {
        QStringList row;
        for (const ItemColumn& c : columns) {
            if (c.kind == GridColumn::Amount)
                row << q.money(c.field).format(2);
            else if (c.kind == GridColumn::Flag)
                row << (q.flag(c.field) ? QStringLiteral("是") : QStringLiteral("否"));
            else
                row << q.str(c.field);
        }
        rows << (row << QString());
    }
    // The title row is always present, so a size of 1 means no records; no file is written then.
    if (rows.size() == 1) {
        InfoBox(QStringLiteral("没有查询到您需要的数据！"));
        return;
    }
    SaveRowsToXls(parent, rows, QStringLiteral("收费项目明细"), QStringLiteral("Excel文件(*.xls)"));
}
