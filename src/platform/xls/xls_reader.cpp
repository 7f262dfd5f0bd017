// Worksheet reading through FreeXL.
#include "platform/xls/xls_reader.h"

#include <QFile>
#include <QFileInfo>

#include "platform/xls/biff_scan.h"

#include <freexl.h>

#include <QLocale>

#include <cmath>
#include <memory>

namespace {

QString reason(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("文件不存在或无法打开");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("内存不足");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
        return QStringLiteral("不是Excel 97-2003工作簿(.xls)文件");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
    case FREEXL_BIFF_ILLEGAL_SHEET_INDEX:
        return QStringLiteral("工作簿中没有工作表");
    case FREEXL_UNSUPPORTED_CHARSET:
    case FREEXL_INVALID_CHARACTER:
        return QStringLiteral("文件中的文字编码无法识别");
    default:
        return QStringLiteral("文件已损坏");
    }
}

[[noreturn]] void fail(const QString& path, int code)
{
    throw XlsError(QStringLiteral("无法读取Excel文件 %1：%2").arg(QFileInfo(path).fileName(), reason(code)));
}

} // namespace

QString PlainDecimalText(double value)
{
    if (!std::isfinite(value))
        return {};
    // The fifteen significant digits a worksheet shows, written without an exponent.
    const double shown = QString::number(value, 'g', 15).toDouble();
    const QString text = QString::number(shown, 'f', QLocale::FloatingPointShortest);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

namespace {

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

} // namespace

QString XlsSheet::text(int row, int column) const
{
    if (row < 0 || row >= rows.size() || column < 0 || column >= rows[row].size())
        return {};
    return rows[row][column];
}

namespace {

void place(XlsSheet& sheet, const QList<biff::Cell>& cells, bool grow)
{
    if (grow) {
        int rows = 0, columns = 0;
        for (const biff::Cell& c : cells) {
            rows = std::max(rows, c.row + 1);
            columns = std::max(columns, c.column + 1);
        }
        sheet.rows = QList<QStringList>(rows, QStringList(columns, QString()));
    }
    for (const biff::Cell& c : cells)
        if (c.row < sheet.rows.size() && c.column < sheet.rows[c.row].size())
            sheet.rows[c.row][c.column] = c.text;
}

} // namespace

XlsSheet ReadXlsFirstSheet(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(path, FREEXL_FILE_NOT_FOUND);
    const QByteArray bytes = file.readAll();
    file.close();
    // A bare worksheet stream, as the program's own exports write it.
    if (biff::IsBareStream(bytes)) {
        const auto cells = biff::BareStreamCells(bytes);
        if (!cells)
            fail(path, FREEXL_CRAFTED_FILE);
        XlsSheet sheet;
        place(sheet, *cells, true);
        return sheet;
    }

    const void* handle = nullptr;
    const QByteArray native = QFile::encodeName(path);
    const int opened = freexl_open(native.constData(), &handle);
    std::unique_ptr<const void, int (*)(const void*)> guard(handle, freexl_close);
    if (opened != FREEXL_OK)
        fail(path, opened);
    unsigned int sheets = 0;
    int rc = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
    if (rc != FREEXL_OK)
        fail(path, rc);
    if (sheets == 0)
        fail(path, FREEXL_BIFF_WORKBOOK_NOT_FOUND);
    if ((rc = freexl_select_active_worksheet(handle, 0)) != FREEXL_OK)
        fail(path, rc);
    XlsSheet sheet;
    const char* name = nullptr;
    if (freexl_get_worksheet_name(handle, 0, &name) == FREEXL_OK && name)
        sheet.name = QString::fromUtf8(name);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if ((rc = freexl_worksheet_dimensions(handle, &rows, &columns)) != FREEXL_OK)
        fail(path, rc);
    sheet.rows.reserve(rows);
    for (unsigned int r = 0; r < rows; ++r) {
        QStringList row;
        row.reserve(columns);
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue v;
            if ((rc = freexl_get_cell_value(handle, r, c, &v)) != FREEXL_OK)
                fail(path, rc);
            row.append(cellText(v));
        }
        sheet.rows.append(row);
    }
    // FreeXL reads logical cells as 1 and 0; a spreadsheet shows them as True and False.
    if (const auto workbook = biff::WorkbookStream(bytes))
        place(sheet, biff::FirstSheetLogicalCells(*workbook), false);
    return sheet;
}
