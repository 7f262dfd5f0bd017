// Worksheet reading through FreeXL and the BIFF record walker.
#include "xls_reader/workbook_reading.h"

#include <QFile>

#include "xls_reader/biff_scan.h"

#include <freexl.h>

#include <algorithm>
#include <memory>

namespace {

// Reads the first worksheet into an XlsSheet, or says why it can't with an XlsFailure.
// ReadWorkbook loads the file's bytes and sends a bare stream to the BIFF walker; for everything
// else FreeXL opens the path and is read cell by cell. The same bytes then serve a second pass
// that overwrites logical cells with True and False. FreeXL's error codes are translated to the
// program's own failures on the way out.
XlsFailure failure(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return XlsFailure::Missing;
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
        return XlsFailure::NotWorkbook;
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
    case FREEXL_BIFF_ILLEGAL_SHEET_INDEX:
        return XlsFailure::NoSheet;
    case FREEXL_UNSUPPORTED_CHARSET:
    case FREEXL_INVALID_CHARACTER:
        return XlsFailure::Charset;
    default: // running out of memory under the reader's limit included
        return XlsFailure::Damaged;
    }
}

// Empty cells and types not listed give an empty text, as does a text cell with a null pointer.
QString cellText(const FreeXL_CellValue& v)
{
    switch (v.type) {
    case FREEXL_CELL_INT:
        return QString::number(v.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return PlainDecimalText(v.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString();
    default:
        return {};
    }
}

bool withinLimits(qint64 rows, qint64 columns)
{
    return rows <= xls_reply::kMaxRows && columns <= xls_reply::kMaxColumns;
}

std::variant<XlsSheet, XlsFailure> bareStream(const QByteArray& bytes)
{
    const auto cells = biff::BareStreamCells(bytes);
    if (!cells)
        return XlsFailure::Damaged;
    // The size comes from the farthest cells: one at row 4, column 2 makes a sheet of 5 rows and 3
    // columns. A stream without cells gives 0 by 0.
    int rows = 0, columns = 0;
    for (const biff::Cell& c : *cells) {
        rows = std::max(rows, c.row + 1);
        columns = std::max(columns, c.column + 1);
    }
    if (!withinLimits(rows, columns))
        return XlsFailure::Damaged;
    XlsSheet sheet(rows, columns);
    for (const biff::Cell& c : *cells)
        sheet.setText(c.row, c.column, c.text);
    return sheet;
}

} // namespace

std::variant<XlsSheet, XlsFailure> ReadWorkbook(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return XlsFailure::Missing;
    const QByteArray bytes = file.readAll();
    file.close();
    // Decided before FreeXL is tried, as a bare stream has no compound-file container for it to
    // open.
    if (biff::IsBareStream(bytes))
        return bareStream(bytes);

    const void* handle = nullptr;
    const QByteArray native = QFile::encodeName(path);
    const int opened = freexl_open(native.constData(), &handle);
    // Closes the handle on every return below; unique_ptr skips the call when the handle is still
    // null.
    std::unique_ptr<const void, int (*)(const void*)> guard(handle, freexl_close);
    if (opened != FREEXL_OK)
        return failure(opened);
    unsigned int sheets = 0;
    int rc = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
    if (rc != FREEXL_OK)
        return failure(rc);
    if (sheets == 0)
        return XlsFailure::NoSheet;
    if ((rc = freexl_select_active_worksheet(handle, 0)) != FREEXL_OK)
        return failure(rc);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if ((rc = freexl_worksheet_dimensions(handle, &rows, &columns)) != FREEXL_OK)
        return failure(rc);
    // Checked before the sheet is created, so that oversized dimensions in a file never lead to an
    // allocation.
    if (!withinLimits(rows, columns))
        return XlsFailure::Damaged;
    XlsSheet sheet(int(rows), columns);
    const char* name = nullptr;
    if (freexl_get_worksheet_name(handle, 0, &name) == FREEXL_OK && name)
        sheet.name = QString::fromUtf8(name);
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue v;
            // One unreadable cell fails the whole reading; no partly filled sheet is returned.
            if ((rc = freexl_get_cell_value(handle, r, c, &v)) != FREEXL_OK)
                return failure(rc);
            sheet.setText(int(r), c, cellText(v));
        }
    }
    // FreeXL reads logical cells as 1 and 0; a spreadsheet shows them as True and False.
    if (const auto workbook = biff::WorkbookStream(bytes))
        for (const biff::Cell& c : biff::FirstSheetLogicalCells(*workbook))
            sheet.setText(c.row, c.column, c.text);
    return sheet;
}
