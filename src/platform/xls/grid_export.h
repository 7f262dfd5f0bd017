// Exports of grids to .xls files, as the list and query screens offer them.
//
// The grid exports write the rows of a grid's model: a header row of the column titles and one
// row per record, each visible column in its own sheet column at the column's position (a hidden
// column leaves an empty sheet column). Cell types follow the model's field types: text and money
// as text, integers as INTEGER, floating columns as NUMBER. They live here and not on the data
// module because they need the widgets and the writer of this layer.
#pragma once

#include <QString>

#include "platform/xls/xls_writer.h"

class QTableView;
class QWidget;

// Save dialog through RunModal; the chosen file name, or empty when cancelled.
QString AskSaveFileName(
    QWidget* parent, const QString& filter, const QString& defaultSuffix, const QString& proposedName = {});

// What a matrix export does when the chosen file exists already.
enum class ExistingXlsFile { Replace, Ask };

// Asks for a file (the dialog with this filter, default suffix and proposed name), appends ".xls"
// unless the name ends in it (any case), with Ask asks "该文件已经存在，要覆盖吗？" before replacing
// a file, writes the rows and shows "数据已经导出". Nothing when cancelled; a write failure shows
// its error.
void SaveRowsToXls(QWidget* parent, const TextRows& rows, const QString& proposedName, const QString& filter = {},
    const QString& defaultSuffix = {}, ExistingXlsFile existing = ExistingXlsFile::Replace);

// With a non-empty grid: asks for a file, writes the sheet, shows "数据导出完毕！" and opens the
// file's folder. Nothing when the grid has no rows or the dialog is cancelled.
void ExportDBGridToXls(QTableView* grid);
void ExportGridEhToXls(QTableView* grid);
// The same from the grid's second column on (the first is a row-number column).
void ExportNumberedGridToXls(QTableView* grid);

// The sheet of the grid exports without any dialog: columns from firstColumn on. Throws XlsError.
void WriteGridToXls(QTableView* grid, const QString& fileName, int firstColumn = 0);

// Export of the visible columns (counted without gaps) as texts, opened afterwards with the
// desktop's program for .xls files. True when saved, and when the save dialog was cancelled.
bool GridToExcel(QTableView* grid);
