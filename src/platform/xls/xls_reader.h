// Reading the first worksheet of an .xls workbook: Excel 97-2003 and Excel 5/95 workbooks through
// FreeXL, and the bare worksheet files that this program's own exports write.
//
//   const XlsSheet sheet = ReadXlsFirstSheet(path);   // throws XlsError with a clear message
//   for (int r = 1; r < sheet.rowCount(); ++r) name = sheet.text(r, 0);
//
// Every cell reads as text: numbers in their shortest form (12.5, 3), dates as "yyyy-MM-dd",
// times as "HH:mm:ss", logical values as "True" and "False", empty cells as "".
// Rows and columns count from 0.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/xls/xls_writer.h"

class XlsSheet {
public:
    QString name;
    QList<QStringList> rows; // every row padded to columnCount()

    int rowCount() const { return int(rows.size()); }
    int columnCount() const { return rows.isEmpty() ? 0 : int(rows.first().size()); }
    // "" outside the sheet.
    QString text(int row, int column) const;
};

XlsSheet ReadXlsFirstSheet(const QString& path);

// A numeric cell's text: its fifteen significant digits as plain decimal text, never an exponent
// (1e+20 → "100000000000000000000"); "" for NaN and infinities.
QString PlainDecimalText(double value);
