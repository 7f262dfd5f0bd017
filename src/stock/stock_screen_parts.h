// What the stock screens share: the category list, the item list's statement, the current grid
// row, the text-table export, the totals bar and the help folder.
#pragma once

#include "platform/widgets/totals_bar.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "platform/xls/xls_writer.h"

class BandedReport;
class QComboBox;
class QLabel;
class QStatusBar;
class QTableView;
class QVBoxLayout;
class QWidget;

// "所有类别", then the subcategories of the stock-kept items; "所有类别" selected.
void FillStockCategoryCombo(QComboBox* box);
inline const QString kAllCategories = QStringLiteral("所有类别");

// The stock rows for the item finders: prefix match of the search text on code or name, and the category.
QString ItemListStatement(const QString& search, const QString& category, QVariantMap* params);

// The category and code conditions of the stock list and stocktaking queries: "所有类别" adds no
// category condition; the code matches as a prefix, or exactly for the stock export.
void AddCategoryAndCode(
    QString* sql, QVariantMap* params, const QString& category, const QString& code, bool exactCode = false);

// A one-line-per-row list with its title, column titles and the page number at the end; the
// columns from `moneyFrom` on print as "0.00".
BandedReport* MakeListReport(const QString& title, const QStringList& titles, const QStringList& fields,
    const QList<double>& x, int moneyFrom = -1);

// The grid's current row; the first row when none is current; -1 when the grid is empty.
int CurrentStockRow(const QTableView* grid);

// Asks for a file name (proposing `proposedName`), appends ".xls" when it lacks it, asks before
// replacing a file, writes the table and shows "数据已经导出". Nothing when cancelled.
void ExportTextTable(QWidget* parent, const TextRows& rows, const QString& proposedName, const QString& filter);

// A status bar of label/value panels; values are set by their pair index.
// A row of widgets, left-aligned, added to a vertical layout.
void AddWidgetRow(QVBoxLayout* layout, const QList<QWidget*>& widgets);
