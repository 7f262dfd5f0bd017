// A worksheet read as texts, and the reply in which the worksheet reader program hands it over.
//
// The sheet keeps only its non-empty cells, so a sheet costs what its cells cost, whatever its
// width. The reply is read by a program that trusts nothing in it: every count, position and
// length is checked against the sheet's limits before anything is kept.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

class XlsSheet {
public:
    XlsSheet() = default;
    XlsSheet(int rowCount, int columnCount);

    QString name;

    int rowCount() const { return int(m_rows.size()); }
    int columnCount() const { return m_columnCount; }
    // "" outside the sheet and for an empty cell.
    QString text(int row, int column) const;
    // An empty text empties the cell; a cell outside the sheet is ignored.
    void setText(int row, int column, const QString& text);
    // Every row as its first `columns` cells (the sheet's width when -1, never more), empty ones as "".
    QList<QStringList> rows(int columns = -1) const;
    // Calls f(row, column, text) for each non-empty cell, row by row.
    template <typename F> void forEachCell(F f) const
    {
        for (int r = 0; r < rowCount(); ++r)
            for (const Cell& c : m_rows[r])
                f(r, c.column, c.text);
    }

private:
    struct Cell {
        int column;
        QString text;
    };
    int m_columnCount = 0;
    QList<QList<Cell>> m_rows; // each row's non-empty cells by column
};

// A numeric cell's text: its fifteen significant digits as plain decimal text, never an exponent
// (1e+20 → "100000000000000000000"); "" for NaN and infinities.
QString PlainDecimalText(double value);

// Why a workbook could not be read.
enum class XlsFailure { Damaged, Missing, NotWorkbook, NoSheet, Charset };

namespace xls_reply {

// What the reader accepts and the program keeps: the format's rows and columns, and bounds on
// the reply that no workbook of this program's use comes near.
constexpr int kMaxRows = 65536;
constexpr int kMaxColumns = 256;
constexpr qsizetype kMaxCells = 1000000;
constexpr int kMaxTextLength = 32767; // a spreadsheet cell's longest text; longer ones are cut
constexpr qsizetype kMaxTextBytes = 3 * kMaxTextLength;
constexpr qsizetype kMaxBytes = 64 * 1024 * 1024;

QByteArray Encode(const XlsSheet& sheet);
QByteArray Encode(XlsFailure failure);
// The sheet or failure of a whole, well-formed reply; Damaged for anything else.
std::variant<XlsSheet, XlsFailure> Decode(const QByteArray& reply);

} // namespace xls_reply
