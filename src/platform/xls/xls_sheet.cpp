// Worksheet texts and the worksheet reader's reply.
#include "platform/xls/xls_sheet.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <optional>

// Holds worksheet texts sparsely and carries them between two processes as a byte reply. Each row
// is a list of its non-empty cells sorted by column; text() and setText() search it by halves, and
// setText() keeps that order. Encode writes a sheet or a failure in the form described below, and
// Decode accepts exactly that form, answering Damaged for anything else. Negative sizes given to
// the constructor count as 0.
XlsSheet::XlsSheet(int rowCount, int columnCount)
    : m_columnCount(std::max(0, columnCount)), m_rows(std::max(0, rowCount))
{
}

// The search finds the first cell at or after the column. With cells in columns 1 and 4, asking
// for 3 lands on 4, which does not match, so the text is empty, as it is outside the sheet.
QString XlsSheet::text(int row, int column) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    const QList<Cell>& cells = m_rows[row];
    const auto at
        = std::lower_bound(cells.begin(), cells.end(), column, [](const Cell& c, int col) { return c.column < col; });
    return at != cells.end() && at->column == column ? at->text : QString();
}

// Positions outside the sheet are ignored. An empty text removes the cell, so stored cells are
// never empty, and a new one goes in at the place found, which keeps the row sorted for the next
// search.
void XlsSheet::setText(int row, int column, const QString& text)
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columnCount)
        return;
    QList<Cell>& cells = m_rows[row];
    const auto at
        = std::lower_bound(cells.begin(), cells.end(), column, [](const Cell& c, int col) { return c.column < col; });
    const bool present = at != cells.end() && at->column == column;
    if (text.isEmpty()) {
        if (present)
            cells.erase(at);
    } else if (present) {
        at->text = text;
    } else {
        cells.insert(at, Cell {column, text});
    }
}

QList<QStringList> XlsSheet::rows(int columns) const
{
    // A negative count means the full width, and a larger one is cut to it: rows(5) on a sheet of
    // 3 columns gives 3 texts per row.
    const int width = columns < 0 ? m_columnCount : std::min(columns, m_columnCount);
    QList<QStringList> out;
    out.reserve(m_rows.size());
    for (const QList<Cell>& cells : m_rows) {
        QStringList row(width);
        for (const Cell& c : cells)
            if (c.column < width)
                row[c.column] = c.text;
        out.append(row);
    }
    return out;
}

QString PlainDecimalText(double value)
{
    if (!std::isfinite(value))
        return {};
    // The fifteen significant digits a worksheet shows, written without an exponent.
    const double shown = QString::number(value, 'g', 15).toDouble();
    const QString text = QString::number(shown, 'f', QLocale::FloatingPointShortest);
    // A negative zero would otherwise show its sign.
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// The reply: a first line, then either "failed <why>" or the sheet's size and name, one entry for
// each non-empty cell and "end". A text goes as its UTF-8 length on the entry's line, its bytes
// and a line end.
//
//   xls-sheet 1
//   size 3 2 6
//   Sheet1
//   cell 0 0 6
//   项目
//   end
namespace xls_reply {
namespace {

constexpr char kFirstLine[] = "xls-sheet 1";

struct Word {
    XlsFailure failure;
    const char* word;
};
// Encode and decode both use this table, so a word and its failure cannot drift apart.
constexpr Word kWords[] = {{XlsFailure::Damaged, "damaged"}, {XlsFailure::Missing, "missing"},
    {XlsFailure::NotWorkbook, "not-workbook"}, {XlsFailure::NoSheet, "no-sheet"}, {XlsFailure::Charset, "charset"}};

// The length counts UTF-8 bytes, not characters (项目 is 6). As the reader goes by length, a text
// may itself contain line ends.
void appendText(QByteArray& out, const QByteArray& head, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    out += head + ' ' + QByteArray::number(bytes.size()) + '\n' + bytes + '\n';
}

// Reads the reply from the front, refusing whatever leaves the expected form or the limits.
class Reader {
public:
    // Keeps a reference, so the reply must outlive the reader.
    explicit Reader(const QByteArray& reply) : m_reply(reply) { }

    bool atEnd() const { return m_at == m_reply.size(); }

    // The words of the next line, which must be short.
    std::optional<QList<QByteArray>> line()
    {
        const qsizetype end = m_reply.indexOf('\n', m_at);
        // The longest valid line, "cell" with three counts of ten digits, takes 37 bytes and fits
        // well within 64.
        if (end < 0 || end - m_at > 64)
            return std::nullopt;
        const QByteArray text = m_reply.mid(m_at, end - m_at);
        m_at = end + 1;
        return text.split(' ');
    }

    // A text of `bytes` bytes and its line end.
    std::optional<QString> text(qsizetype bytes)
    {
        // The extra 1 reserves the line end, and testing the size first keeps at() within the
        // reply. With 7 bytes left, a text of 6 passes; at the end of the reply even a text of 0
        // is refused.
        if (bytes > m_reply.size() - m_at - 1 || m_reply.at(m_at + bytes) != '\n')
            return std::nullopt;
        const QString text = QString::fromUtf8(m_reply.constData() + m_at, bytes);
        m_at += bytes + 1;
        return text;
    }

private:
    const QByteArray& m_reply;
    qsizetype m_at = 0;
};

// A count written as plain digits, within 0..limit.
std::optional<qsizetype> count(const QByteArray& word, qsizetype limit)
{
    // Ten digits at most, checked before converting, so the number cannot overflow. Signs and the
    // empty words that double spaces leave are refused too.
    if (word.isEmpty() || word.size() > 10
        || !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const qsizetype value = word.toLongLong();
    return value <= limit ? std::optional(value) : std::nullopt;
}

std::optional<std::variant<XlsSheet, XlsFailure>> decode(const QByteArray& reply)
{
    if (reply.size() > kMaxBytes)
        return std::nullopt;
    Reader in(reply);
    const auto first = in.line();
    if (!first || first->join(' ') != kFirstLine)
        return std::nullopt;
    const auto head = in.line();
    if (!head)
        return std::nullopt;
    if (head->size() == 2 && head->at(0) == "failed") {
        for (const Word& w : kWords)
            if (head->at(1) == w.word && in.atEnd())
                return w.failure;
        return std::nullopt;
    }
    if (head->size() != 4 || head->at(0) != "size")
        return std::nullopt;
    const auto rows = count(head->at(1), kMaxRows);
    const auto columns = count(head->at(2), kMaxColumns);
    const auto nameBytes = count(head->at(3), 1024);
    if (!rows || !columns || !nameBytes)
        return std::nullopt;
    XlsSheet sheet {int(*rows), int(*columns)};
    const auto name = in.text(*nameBytes);
    if (!name)
        return std::nullopt;
    sheet.name = *name;
    for (qsizetype cells = 0;; ++cells) {
        const auto entry = in.line();
        if (!entry)
            return std::nullopt;
        // Tested before the cell limit, so a sheet with exactly kMaxCells cells is still accepted.
        if (entry->size() == 1 && entry->at(0) == "end")
            break;
        if (entry->size() != 4 || entry->at(0) != "cell" || cells >= kMaxCells)
            return std::nullopt;
        // In a sheet of 0 rows the limit is -1, which no count meets, so every cell is refused;
        // the same goes for columns.
        const auto row = count(entry->at(1), *rows - 1);
        const auto column = count(entry->at(2), *columns - 1);
        const auto bytes = count(entry->at(3), kMaxTextBytes);
        if (!row || !column || !bytes)
            return std::nullopt;
        const auto text = in.text(*bytes);
        if (!text)
            return std::nullopt;
        // If a cell comes twice, the later text wins, and an empty one clears it.
        sheet.setText(int(*row), int(*column), *text);
    }
    // Bytes after "end" make the whole reply invalid.
    if (!in.atEnd())
        return std::nullopt;
    return sheet;
}

} // namespace

QByteArray Encode(const XlsSheet& sheet)
{
    QByteArray out = QByteArray(kFirstLine) + '\n';
    // 255 UTF-16 units need at most 765 bytes in UTF-8, so the name stays below the 1024 that
    // decode allows.
    appendText(out, "size " + QByteArray::number(sheet.rowCount()) + ' ' + QByteArray::number(sheet.columnCount()),
        sheet.name.left(255));
    sheet.forEachCell([&](int row, int column, const QString& text) {
        appendText(
            out, "cell " + QByteArray::number(row) + ' ' + QByteArray::number(column), text.left(kMaxTextLength));
    });
    return out + "end\n";
}

QByteArray Encode(XlsFailure failure)
{
    for (const Word& w : kWords)
        if (w.failure == failure)
            return QByteArray(kFirstLine) + "\nfailed " + w.word + '\n';
    // Damaged is in the table, so this call returns from the loop and goes no deeper.
    return Encode(XlsFailure::Damaged);
}

// Folds a malformed reply into Damaged, so callers have one kind of failure to handle.
std::variant<XlsSheet, XlsFailure> Decode(const QByteArray& reply)
{
    if (auto decoded = decode(reply))
        return std::move(*decoded);
    return XlsFailure::Damaged;
}

} // namespace xls_reply
