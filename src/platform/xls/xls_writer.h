// Writing small .xls worksheets: the BIFF2 record writer of the grid exports and SheetExporter.
//
// Both write one worksheet straight to the file, texts in GBK with a CODEPAGE 936 record so
// spreadsheet programs decode the Chinese text. Cells a record cannot hold are handled here:
// a text is cut at a character boundary to fit its length field, an integer outside 0..65535
// becomes a NUMBER, and cells beyond the last row (65535) or column (255) are left out.
// Failures to create or write the file throw XlsError with the file's error text.
#pragma once

#include <QList>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <stdexcept>

class XlsError : public std::runtime_error {
public:
    explicit XlsError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) { }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

constexpr int kXlsMaxRow = 65535;
constexpr int kXlsMaxColumn = 255;

// One BIFF2 worksheet file being written. It replaces the named file only when closed: a file
// dropped without close(), or whose writes failed, leaves any earlier file as it was.
class XlsFile {
public:
    // Creates or truncates the file and writes BOF, CODEPAGE, FORMATCOUNT 21 and the 21 FORMATs.
    explicit XlsFile(const QString& fileName);
    ~XlsFile();
    XlsFile(const XlsFile&) = delete;
    XlsFile& operator=(const XlsFile&) = delete;

    void writeFormat(const QString& text);
    // Each returns false when the cell lies beyond the sheet's last row or column.
    bool writeLabel(int row, int column, const QString& text);
    bool writeInteger(int row, int column, qint64 value); // NUMBER when outside 0..65535
    bool writeNumber(int row, int column, double value);
    // Writes EOF and closes; throws XlsError when any write failed.
    void close();

private:
    void record(quint16 number, const QByteArray& data);
    QSaveFile m_file;
    bool m_failed = false;
    bool m_closed = false;
};

// The record writer as plain routines on a handle.
using XlsHandle = XlsFile*;
XlsHandle XlsCreateFile(const QString& fileName);
void XlsWriteFormat(XlsHandle handle, const QString& text);
void XlsWriteLabel(XlsHandle handle, int row, int column, const QString& text);
void XlsWriteInteger(XlsHandle handle, int row, int column, qint64 value);
void XlsWriteNumber(XlsHandle handle, int row, int column, double value);
// Writes EOF, closes the file and frees the handle (also when it throws).
void XlsCloseFile(XlsHandle handle);

// A matrix of texts: row 0 usually holds the column titles.
using TextRow = QStringList;
using TextRows = QList<TextRow>;

// Writes a matrix of texts as one worksheet: a non-empty text is a LABEL, an empty one a BLANK.
// An existing file is replaced once the new one is complete.
class SheetExporter {
public:
    SheetExporter() = default;
    SheetExporter(TextRows rows, QString fileName) : m_rows(std::move(rows)), m_fileName(std::move(fileName)) { }
    void setRows(const TextRows& rows) { m_rows = rows; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }
    // Replaces an existing file without asking; throws XlsError.
    void Export();

private:
    TextRows m_rows;
    QString m_fileName;
};

// The matrix export of the query screens; the caller chooses the name and shows its messages.
void ExportRowsToExcel(const TextRows& rows, const QString& fileName);

// GBK bytes of a text, cut on a character boundary to at most maxBytes.
QByteArray GbkTextCut(const QString& text, int maxBytes);
