// The .xls record writers.
#include "platform/xls/xls_writer.h"

#include <QtEndian>

#include "core/gbk.h"

#include <cstring>

namespace {

// Builds .xls files out of records made of little-endian words followed by data. XlsFile is
// incremental: its constructor writes the header records, each cell call adds one record and
// close() adds the end record, while SheetExporter::Export does all of this for a whole matrix in
// one call. Both go through QSaveFile, so the target is replaced only by a successful commit(). A
// failed write only sets a flag; it surfaces as XlsError at the end, not at the cell that hit it.
constexpr quint16 kCodePage = 936;

// Fixes the byte order whatever the host's: 0x0010 is appended as 10 00.
void putWord(QByteArray& b, quint16 v)
{
    char w[2];
    qToLittleEndian(v, w);
    b.append(w, 2);
}

// Row word, column word, three attribute bytes.
QByteArray cellHeader(int row, int column)
{
    QByteArray b;
    putWord(b, quint16(row));
    putWord(b, quint16(column));
    b.append(3, '\0');
    return b;
}

bool inSheet(int row, int column)
{
    return row >= 0 && row <= kXlsMaxRow && column >= 0 && column <= kXlsMaxColumn;
}

QString cannotWrite(const QFileDevice& f)
{
    return QStringLiteral("无法写入文件 %1：%2").arg(f.fileName(), f.errorString());
}

// The format texts of the BIFF2 header, byte for byte.
const char* const kFormats[21] = {
    "General",
    "0",
    "0.00",
    "#,##0",
    "#,##0.00",
    "/\"$/\"#,##0_);//(/\"$/\"#,##0//)",
    "/\"$/\"#,##0_);[Red]//(/\"$/\"#,##0//)",
    "/\"$/\"#,##0.00_);//(/\"$/\"#,##0.00//)",
    "/\"$/\"#,##0.00_);[Red]//(/\"$/\"#,##0.00//)",
    "0%",
    "0.00%",
    "0.00E+00",
    "m/d/yy",
    "d//-mmm//-yy",
    "d//-mmm",
    "mmm//-yy",
    "h:mm// AM/PM",
    "h:mm:ss// AM/PM",
    "h:mm",
    "h:mm:ss",
    "m/d/yy// h:mm",
};

} // namespace

// Encodes character by character, so the cut never splits a two-byte code: two Chinese characters
// under a limit of 3 bytes give 2 bytes, not 3.
QByteArray GbkTextCut(const QString& text, int maxBytes)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is one character (GBK cannot hold it: it becomes '?').
        const qsizetype n = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QByteArray c = n == 2 ? QByteArray("?") : gbk::encode(text.mid(i, 1));
        if (out.size() + c.size() > maxBytes)
            break;
        out += c;
        i += n - 1;
    }
    return out;
}

// ---- BIFF2 ----

XlsFile::XlsFile(const QString& fileName) : m_file(fileName)
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw XlsError(QStringLiteral("无法创建文件 %1：%2").arg(fileName, m_file.errorString()));
    QByteArray bof;
    putWord(bof, 0x0005);
    putWord(bof, 0x0010);
    record(0x0009, bof);
    QByteArray cp;
    putWord(cp, kCodePage);
    record(0x0042, cp);
    QByteArray count;
    // Must equal the number of entries in kFormats, since the loop below writes one record for
    // each.
    putWord(count, 21);
    record(0x001F, count);
    for (const char* f : kFormats)
        writeFormat(QString::fromLatin1(f));
}

XlsFile::~XlsFile()
{
    // Once close() has run, the file's fate is settled; only an abandoned export is cancelled
    // here.
    if (!m_closed)
        m_file.cancelWriting();
}

void XlsFile::record(quint16 number, const QByteArray& data)
{
    QByteArray r;
    putWord(r, number);
    // The length field is one word, so data must stay below 65536 bytes. The longest record built
    // here is a label: 7 header bytes, a length byte and 255 of text, 263 in all.
    putWord(r, quint16(data.size()));
    r += data;
    if (m_file.write(r) != r.size())
        m_failed = true;
}

void XlsFile::writeFormat(const QString& text)
{
    const QByteArray t = GbkTextCut(text, 255);
    QByteArray d;
    d.append(char(t.size()));
    d += t;
    record(0x001E, d);
}

bool XlsFile::writeLabel(int row, int column, const QString& text)
{
    if (!inSheet(row, column))
        return false;
    const QByteArray t = GbkTextCut(text, 255);
    QByteArray d = cellHeader(row, column);
    // The length is a single byte, which is why the text was cut to 255 bytes and not 255
    // characters.
    d.append(char(t.size()));
    d += t;
    record(0x0004, d);
    return true;
}

bool XlsFile::writeInteger(int row, int column, qint64 value)
{
    // 65535 still fits the integer record's word; -1 or 70000 goes to writeNumber, which makes the
    // sheet check itself. As a double, a value beyond 2^53 may be rounded.
    if (value < 0 || value > 65535)
        return writeNumber(row, column, double(value));
    if (!inSheet(row, column))
        return false;
    QByteArray d = cellHeader(row, column);
    putWord(d, quint16(value));
    record(0x0002, d);
    return true;
}

bool XlsFile::writeNumber(int row, int column, double value)
{
    if (!inSheet(row, column))
        return false;
    QByteArray d = cellHeader(row, column);
    char v[8];
    qToLittleEndian(value, v);
    d.append(v, 8);
    record(0x0003, d);
    return true;
}

void XlsFile::close()
{
    if (m_closed)
        return;
    // Written before m_failed is tested, so a failure of this last record counts too.
    record(0x000A, {});
    // Set before anything can throw, so a second close() does nothing.
    m_closed = true;
    if (m_failed) {
        // Taken before cancelWriting(), which puts an error of its own on the file.
        const QString text = cannotWrite(m_file);
        m_file.cancelWriting();
        throw XlsError(text);
    }
    if (!m_file.commit())
        throw XlsError(cannotWrite(m_file));
}

XlsHandle XlsCreateFile(const QString& fileName)
{
    return new XlsFile(fileName);
}

void XlsWriteFormat(XlsHandle handle, const QString& text)
{
    handle->writeFormat(text);
}
void XlsWriteLabel(XlsHandle handle, int row, int column, const QString& text)
{
    handle->writeLabel(row, column, text);
}
void XlsWriteInteger(XlsHandle handle, int row, int column, qint64 value)
{
    handle->writeInteger(row, column, value);
}
void XlsWriteNumber(XlsHandle handle, int row, int column, double value)
{
    handle->writeNumber(row, column, value);
}

void XlsCloseFile(XlsHandle handle)
{
    // Deletes the file object on return and on a throw alike, so the handle must not be used
    // again.
    std::unique_ptr<XlsFile> owned(handle);
    owned->close();
}

// ---- the matrix writer ----

void SheetExporter::Export()
{
    QSaveFile f(m_fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw XlsError(QStringLiteral("无法创建文件 %1：%2").arg(m_fileName, f.errorString()));
    QByteArray out;
    auto word = [&](quint16 v) { putWord(out, v); };
    // BOF, then the code page of the texts.
    out += QByteArray::fromHex("090808000000100000000000");
    out += QByteArray::fromHex("42000200");
    word(kCodePage);
    bool failed = false;
    // Called after each row, so the buffer never holds more than one row's records.
    auto flush = [&] {
        if (f.write(out) != out.size())
            failed = true;
        out.clear();
    };
    for (int row = 0; row < m_rows.size() && row <= kXlsMaxRow; ++row) {
        const TextRow& cols = m_rows[row];
        for (int col = 0; col < cols.size() && col <= kXlsMaxColumn; ++col) {
            if (cols[col].isEmpty()) {
                // The length 6 covers the three words that follow.
                out += QByteArray::fromHex("01020600");
                word(quint16(row));
                word(quint16(col));
                word(0x0017);
            } else {
                // The record length counts 8 bytes of fixed words before the text, so the text may
                // take 65527 bytes: 65527 + 8 = 65535, the most a word holds.
                const QByteArray t = GbkTextCut(cols[col], 0xFFFF - 8);
                out += QByteArray::fromHex("0402");
                word(quint16(t.size() + 8));
                word(quint16(row));
                word(quint16(col));
                word(0x0000);
                word(quint16(t.size()));
                out += t;
            }
        }
        flush();
    }
    out += QByteArray::fromHex("0A000000");
    flush();
    if (failed) {
        const QString text = cannotWrite(f);
        f.cancelWriting();
        throw XlsError(text);
    }
    if (!f.commit())
        throw XlsError(cannotWrite(f));
}

void ExportRowsToExcel(const TextRows& rows, const QString& fileName)
{
    SheetExporter e(rows, fileName);
    e.Export();
}
