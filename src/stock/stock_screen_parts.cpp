// What the stock screens share.
#include "stock/stock_screen_parts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include "core/routines.h"
#include "core/settings.h"
#include "platform/report/report.h"
#include "platform/widgets/category_combo.h"
#include "platform/widgets/prompts.h"
#include "platform/xls/grid_export.h"

// Gives the stock screens their shared pieces: the category box, SQL conditions, grid row lookup,
// table export, widget rows and list reports. ItemListStatement() and AddCategoryAndCode() write
// named placeholders into the statement and put the values into the caller's map, so typed text
// does not become part of the SQL. Both compare the category with kAllCategories, the entry that
// heads this box, to leave the category condition out.
void FillStockCategoryCombo(QComboBox* box)
{
    FillFilterCombo(box, kAllCategories, QStringLiteral("select distinct xl from sfxmb where sfcykc=1 order by xl"),
        QStringLiteral("xl"));
}

// The parameters are added under the same tests that pick the statement, so the map and the
// placeholders agree. Searching "ab" in all categories gives pyjsm and xmmc as "ab%" and no cplb.
QString ItemListStatement(const QString& search, const QString& category, QVariantMap* params)
{
    static const QString columns = QStringLiteral("select pyjsm,cplb,xmmc,dw,kcsl,iid from cpkcb ");
    const bool all = category == kAllCategories;
    if (!search.isEmpty()) {
        params->insert(QStringLiteral("pyjsm"), search + QLatin1Char('%'));
        params->insert(QStringLiteral("xmmc"), search + QLatin1Char('%'));
    }
    if (!all)
        params->insert(QStringLiteral("cplb"), category);
    // The brackets are needed because "and" binds tighter than "or" in SQL: without them a code
    // match from another category would be listed too.
    if (!search.isEmpty() && !all)
        return columns + QStringLiteral("where (pyjsm like :pyjsm or xmmc like :xmmc) and cplb= :cplb order by xmmc");
    if (!search.isEmpty())
        return columns + QStringLiteral("where pyjsm like :pyjsm or xmmc like :xmmc order by xmmc");
    if (!all)
        return columns + QStringLiteral("where  cplb= :cplb order by xmmc");
    return columns + QStringLiteral("order by xmmc");
}

int CurrentStockRow(const QTableView* grid)
{
    if (!grid->model() || grid->model()->rowCount() == 0)
        return -1;
    const QModelIndex i = grid->currentIndex();
    return i.isValid() ? i.row() : 0;
}

void ExportTextTable(QWidget* parent, const TextRows& rows, const QString& proposedName, const QString& filter)
{
    SaveRowsToXls(parent, rows, proposedName, filter, QStringLiteral("xls"), ExistingXlsFile::Ask);
}

// The stretch takes the spare width and keeps the widgets to the left. addLayout() makes the row a
// child of `layout`, which then owns it.
void AddWidgetRow(QVBoxLayout* layout, const QList<QWidget*>& widgets)
{
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets)
        row->addWidget(w);
    row->addStretch();
    layout->addLayout(row);
}

// The statement passed in must have no "where" yet and must end in a space, since the category
// condition starts without one. A caller's "order by" needs its own leading space.
void AddCategoryAndCode(QString* sql, QVariantMap* params, const QString& category, const QString& code, bool exactCode)
{
    const bool all = category == kAllCategories;
    if (!all) {
        *sql += QStringLiteral("where cplb= :cplb ");
        params->insert(QStringLiteral("cplb"), category);
    }
    // The code condition opens the "where" itself when no category was added: all categories with
    // "ab" give " where pyjsm like :pyjsm" and "ab%".
    if (!code.isEmpty()) {
        *sql += (all ? QStringLiteral(" where pyjsm") : QStringLiteral(" and pyjsm"))
            + (exactCode ? QStringLiteral("= :pyjsm") : QStringLiteral(" like :pyjsm"));
        params->insert(QStringLiteral("pyjsm"), exactCode ? code : code + QLatin1Char('%'));
    }
}

BandedReport* MakeListReport(
    const QString& title, const QStringList& titles, const QStringList& fields, const QList<double>& x, int moneyFrom)
{
    auto* r = new BandedReport(title);
    r->pageHeader().label(title, 0, 0, 190).size(14).center();
    // The loop runs over the titles and indexes the other two lists, so `fields` and `x` must be
    // at least as long. With `moneyFrom` 4, columns 4 and 5 of six are masked; -1 masks none.
    for (int i = 0; i < titles.size(); ++i) {
        r->pageHeader().label(titles[i], x[i], 10, 26);
        auto& f = r->detail().field(fields[i], x[i], 0, 26);
        if (moneyFrom >= 0 && i >= moneyFrom)
            f.mask(QStringLiteral("0.00"));
    }
    r->summary().label(QStringLiteral("当前页数："), 140, 2, 20);
    r->summary().pageNumber(162, 2, 10);
    return r;
}
