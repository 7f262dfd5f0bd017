// The item query's result written to an .xls file.
#include "catalogue/catalogue_exports.h"

#include "catalogue/item_query.h"
#include "core/db.h"
#include "core/money.h"
#include "platform/widgets/prompts.h"
#include "platform/xls/grid_export.h"
#include "platform/xls/xls_writer.h"

void ExportItemQuery(ItemFilterPanel* panel, QWidget* parent)
{
    const QStringList titles = {QStringLiteral("序号"), QStringLiteral("项目名称"), QStringLiteral("大类"), QStringLiteral("小类"),
                                QStringLiteral("单位"), QStringLiteral("成本单价"), QStringLiteral("销售单价"),
                                QStringLiteral("是否参与库存"), QStringLiteral("是否参与积分"), QStringLiteral("员工提成"),
                                QStringLiteral("拼音检索码")};
    QVariantMap params;
    const QString sql = panel->filteredSql(QStringLiteral("select xh,xmmc,dl,xl,dw,cbdj,yhhdj,sfcykc,sfcyjf,ygtc,pyjsm"), &params);
    Query q(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bindVariant(it.key(), it.value());
    q.exec();
    TextRows rows;
    rows << (QStringList(titles) << QString());
    while (q.next()) {
        QStringList row;
        row << q.str(QStringLiteral("xh")) << q.str(QStringLiteral("xmmc")) << q.str(QStringLiteral("dl"))
            << q.str(QStringLiteral("xl")) << q.str(QStringLiteral("dw"))
            << q.money(QStringLiteral("cbdj")).format(2) << q.money(QStringLiteral("yhhdj")).format(2)
            << (q.flag(QStringLiteral("sfcykc")) ? QStringLiteral("是") : QStringLiteral("否"))
            << (q.flag(QStringLiteral("sfcyjf")) ? QStringLiteral("是") : QStringLiteral("否"))
            << q.money(QStringLiteral("ygtc")).format(2) << q.str(QStringLiteral("pyjsm")) << QString();
        rows << row;
    }
    if (rows.size() == 1) {
        InfoBox(QStringLiteral("没有查询到您需要的数据！"));
        return;
    }
    QString name = AskSaveFileName(parent, QStringLiteral("Excel文件(*.xls)"), QString(), QStringLiteral("收费项目明细"));
    if (name.isEmpty())
        return;
    if (!name.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
        name += QStringLiteral(".xls");
    try {
        ExportRowsToExcel(rows, name);
    } catch (const XlsError& e) {
        ErrorBox(e.text());
        return;
    }
    InfoBox(QStringLiteral("数据已经导出"));
}
