// Grid exports to .xls: the BIFF2 sheet of a grid's rows, and the opened workbook of GridToExcel.
#include "platform/xls/grid_export.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QSqlField>
#include <QSqlRecord>
#include <QTableView>
#include <QUrl>

#include "core/data_module.h"
#include "platform/widgets/program_locale.h"
#include "platform/widgets/prompts.h"
#include "platform/xls/xls_writer.h"

namespace {

// Writes table views, and text rows handed in by a caller, to .xls files chosen in a save dialog.
// Grids take two paths: exportGrid lets WriteGridToXls write typed cells at the columns' own
// positions, while GridToExcel writes texts side by side and opens the result. Both follow the
// column order the header shows, leave hidden columns out and stop at kXlsMaxRow. Write errors
// arrive as XlsError; the functions with a dialog turn them into a message, WriteGridToXls passes
// them on. The wait cursor is tied to a scope, so an exception restores it too.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

enum class CellKind { Text, Integer, Number };

// Whatever is not listed here, dates and invalid types included, counts as Text and is later
// written from its display text.
CellKind kindOf(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return CellKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return CellKind::Number;
    default:
        return CellKind::Text;
    }
}

// The field type of a column: the query's declared type, else the type of the first value.
CellKind columnKind(const QAbstractItemModel* model, int column)
{
    // The declared type holds for the whole column, so a null in the first row cannot mislead the
    // choice. The index is the logical column, not the position on screen.
    if (const auto* sql = qobject_cast<const DisplayModel*>(model)) {
        const QSqlField f = sql->record().field(column);
        if (f.isValid())
            return kindOf(f.metaType().id());
    }
    if (model->rowCount() == 0)
        return CellKind::Text;
    return kindOf(model->data(model->index(0, column), Qt::EditRole).typeId());
}

void exportGrid(QTableView* grid, int firstColumn)
{
    if (!grid || !grid->model() || grid->model()->rowCount() == 0)
        return;
    const QString name = AskSaveFileName(grid->window(), QStringLiteral("Excel files (*.xls)"), QStringLiteral("xls"));
    if (name.isEmpty())
        return;
    // The cursor lives inside the try block: unwinding destroys it before the handler runs, so the
    // error box appears with the normal cursor.
    try {
        WaitCursor wait;
        WriteGridToXls(grid, name, firstColumn);
    } catch (const XlsError& e) {
        ErrorBox(e.text());
        return;
    }
    InfoBox(QStringLiteral("数据导出完毕！"));
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(name).absolutePath()));
}

} // namespace

QString AskSaveFileName(
    QWidget* parent, const QString& filter, const QString& defaultSuffix, const QString& proposedName)
{
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    ShowFilesInProgramLocale(&dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The callers ask about an existing file themselves where they ask at all.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(defaultSuffix);
    if (!proposedName.isEmpty())
        dialog.selectFile(proposedName);
    if (RunModal(&dialog) != QDialog::Accepted)
        return {};
    // value(0) yields an empty name for an empty list, which callers treat like a cancelled
    // dialog.
    return dialog.selectedFiles().value(0);
}

void SaveRowsToXls(QWidget* parent, const TextRows& rows, const QString& proposedName, const QString& filter,
    const QString& defaultSuffix, ExistingXlsFile existing)
{
    QString name = AskSaveFileName(parent, filter, defaultSuffix, proposedName);
    if (name.isEmpty())
        return;
    // The suffix is settled before the existence check, so the question concerns the file that
    // will really be written: "a.txt" becomes "a.txt.xls", while "A.XLS" stays.
    if (!name.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
        name += QStringLiteral(".xls");
    if (existing == ExistingXlsFile::Ask && QFileInfo::exists(name)
        && !AskYesNo(QStringLiteral("该文件已经存在，要覆盖吗？")))
        return;
    try {
        ExportRowsToExcel(rows, name);
    } catch (const XlsError& e) {
        ErrorBox(e.text());
        return;
    }
    InfoBox(QStringLiteral("数据已经导出"));
}

// Sheet columns keep the on-screen position p. With three columns and the middle one hidden, the
// titles go to sheet columns 0 and 2; with firstColumn 1, sheet column 0 stays empty.
void WriteGridToXls(QTableView* grid, const QString& fileName, int firstColumn)
{
    const QAbstractItemModel* model = grid->model();
    const QHeaderView* header = grid->horizontalHeader();
    struct Column {
        int logical;
        int position;
        CellKind kind;
    };
    QList<Column> columns;
    for (int p = firstColumn; p < model->columnCount(); ++p) {
        // The user may have moved columns, so p is a place on screen and the header translates it
        // into the model's column.
        const int logical = header->logicalIndex(p);
        if (logical < 0 || grid->isColumnHidden(logical))
            continue;
        columns.append({logical, p, columnKind(model, logical)});
    }

    XlsFile xls(fileName);
    xls.writeFormat(QStringLiteral("yyyy-mm-dd hh:mm:ss"));
    for (const Column& c : columns)
        xls.writeLabel(0, c.position, model->headerData(c.logical, Qt::Horizontal).toString());
    const int rows = model->rowCount();
    // Sheet row 0 holds the titles, so record r goes to row r + 1; records that would pass
    // kXlsMaxRow are left out.
    for (int r = 0; r < rows && r + 1 <= kXlsMaxRow; ++r) {
        for (const Column& c : columns) {
            const QModelIndex idx = model->index(r, c.logical);
            if (c.kind == CellKind::Text) {
                xls.writeLabel(r + 1, c.position, model->data(idx, Qt::DisplayRole).toString());
                continue;
            }
            const QVariant v = model->data(idx, Qt::EditRole);
            // ok stays true for a null, which is written as 0. A value that does not convert
            // clears it and leaves the cell unwritten.
            bool ok = true;
            if (c.kind == CellKind::Integer) {
                const qint64 n = v.isNull() ? 0 : v.toLongLong(&ok);
                if (ok)
                    xls.writeInteger(r + 1, c.position, n);
            } else {
                const double d = v.isNull() ? 0.0 : v.toDouble(&ok);
                if (ok)
                    xls.writeNumber(r + 1, c.position, d);
            }
        }
        // Lets the windows repaint after every 200 records (r = 199, 399, …). User input is held
        // back, so no click or key can change the grid or start a second export during the loop.
        if (r % 200 == 199)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    xls.close();
}

void ExportDBGridToXls(QTableView* grid)
{
    exportGrid(grid, 0);
}

void ExportGridEhToXls(QTableView* grid)
{
    exportGrid(grid, 0);
}

void ExportNumberedGridToXls(QTableView* grid)
{
    exportGrid(grid, 1);
}

// The result is false after a refused question or a failure. A grid without rows is not turned
// away here: it yields a sheet with the titles alone.
bool GridToExcel(QTableView* grid)
{
    if (!grid || !grid->model())
        return false;
    const QAbstractItemModel* model = grid->model();
    // Agreeing does not lift the limit, since the writing loop still ends at kXlsMaxRow.
    if (model->rowCount() > 65536
        && !AskYesNo(QStringLiteral("需要导出的数据过大，Excel最大只能容纳65536行,是否还要继续？")))
        return false;
    QString name = AskSaveFileName(grid->window(), QStringLiteral("Excel文件(*.xls)"), QString());
    if (name.isEmpty())
        return true;
    if (!name.endsWith(QStringLiteral(".xls")))
        name += QStringLiteral(".xls");
    if (QFileInfo::exists(name)) {
        if (!AskYesNo(QStringLiteral("该文件已经存在，要覆盖吗？")))
            return false;
        QFile::remove(name);
    }
    const QString failed = QStringLiteral("无法调用Excel/Excel没有安装office办公软件Excel或没有安装正确！");
    try {
        WaitCursor wait;
        const QHeaderView* header = grid->horizontalHeader();
        // Holds logical columns in screen order; the index in this list becomes the sheet column,
        // so a hidden column leaves no gap.
        QList<int> visible;
        for (int p = 0; p < model->columnCount(); ++p) {
            const int logical = header->logicalIndex(p);
            if (logical >= 0 && !grid->isColumnHidden(logical))
                visible.append(logical);
        }
        XlsFile xls(name);
        for (int n = 0; n < visible.size(); ++n)
            xls.writeLabel(0, n, model->headerData(visible[n], Qt::Horizontal).toString());
        for (int r = 0; r < model->rowCount() && r + 1 <= kXlsMaxRow; ++r) {
            for (int n = 0; n < visible.size(); ++n) {
                const QModelIndex idx = model->index(r, visible[n]);
                // A null leaves its cell out here, unlike in WriteGridToXls, where a null in a
                // numeric column becomes 0.
                if (!model->data(idx, Qt::EditRole).isNull())
                    xls.writeLabel(r + 1, n, model->data(idx, Qt::DisplayRole).toString());
            }
        }
        xls.close();
    } catch (const XlsError& e) {
        Q_UNUSED(e);
        ErrorBox(failed);
        return false;
    }
    // The sheet is already saved at this point; false then means only that it could not be opened.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(name).absoluteFilePath()))) {
        ErrorBox(failed);
        return false;
    }
    return true;
}
