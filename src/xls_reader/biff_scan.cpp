// Compound-file and BIFF record walking for the worksheet reader.
#include "xls_reader/biff_scan.h"

#include "platform/xls/xls_sheet.h"

#include <QStringDecoder>
#include <QtEndian>

#include <cstring>
#include <map>

namespace biff {
namespace {

// Pulls cells out of .xls bytes without FreeXL, along two paths. For a bare worksheet stream,
// IsBareStream recognises the first record and BareStreamCells walks the records and turns them
// into text cells. For a compound file, WorkbookStream follows the sector chains to the workbook
// stream, which FirstSheetLogicalCells then walks for its TRUE/FALSE cells. Both paths share the
// record walker and the little-endian readers, which check no bounds, so callers test sizes first.
quint16 u16(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

QString numberText(double v)
{
    return PlainDecimalText(v);
}

// Unpacks a four-byte number. Bit 1 marks a signed integer in the upper 30 bits; otherwise those
// bits are the top of a double whose lower bits are zero. Bit 0 asks for division by 100. For
// example 5003 has both bits set: 5003 >> 2 is 1250, and 1250 / 100 gives 12.5.
double rkValue(quint32 rk)
{
    double v;
    if (rk & 2) {
        v = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 1) ? v / 100 : v;
}

// A code page not listed here decodes as GBK, which covers 936 as well.
QStringDecoder decoderFor(quint16 codePage)
{
    switch (codePage) {
    case 1252:
    case 0x8001:
        return QStringDecoder("windows-1252");
    case 950:
        return QStringDecoder("Big5");
    case 932:
        return QStringDecoder("Shift_JIS");
    default:
        return QStringDecoder("GBK");
    }
}

struct Record {
    quint16 type;
    QByteArray data;
};

// Calls f for each record from `from`; false when a record is cut off.
template <typename F> bool walk(const QByteArray& s, qsizetype from, F f)
{
    // A record is a two-byte type, a two-byte length and then the data. When f returns false the
    // walk stops early but still counts as whole, so false from walk means only a record that runs
    // past the end. One to three leftover bytes are ignored.
    qsizetype p = from;
    while (p + 4 <= s.size()) {
        const quint16 type = u16(s, p);
        const quint16 len = u16(s, p + 2);
        if (p + 4 + len > s.size())
            return false;
        if (!f(Record {type, s.mid(p + 4, len)}))
            return true;
        p += 4 + len;
    }
    return true;
}

} // namespace

bool IsBareStream(const QByteArray& file)
{
    if (file.size() < 4)
        return false;
    // A compound file begins with the bytes d0 cf, which read here as 0xCFD0 and match none of the
    // four types.
    const quint16 type = u16(file, 0);
    return type == 0x0009 || type == 0x0209 || type == 0x0409 || type == 0x0809;
}

std::optional<QList<Cell>> BareStreamCells(const QByteArray& file)
{
    QList<Cell> cells;
    // Texts met before a code page record are decoded as GBK; such a record switches the decoder
    // for the texts after it.
    QStringDecoder decode = decoderFor(936);
    // A column beyond the format's last refuses the file: its cells would stand nowhere.
    bool inSheet = true;
    // Clearing inSheet makes the walk's callback return false, so reading stops at the first cell
    // out of range.
    auto place = [&](int row, int column, const QString& text) {
        if (column >= xls_reply::kMaxColumns)
            inSheet = false;
        else
            cells.append({row, column, text});
    };
    // Reads row and column from the first four bytes, so each case checks the record's size before
    // calling it.
    auto add = [&](const QByteArray& d, const QString& text) { place(u16(d, 0), u16(d, 2), text); };
    const bool whole = walk(file, 0, [&](const Record& r) {
        const QByteArray& d = r.data;
        switch (r.type) {
        case 0x000A:
            return false;
        case 0x0042:
            if (d.size() >= 2)
                decode = decoderFor(u16(d, 0));
            break;
        case 0x0004: // LABEL, BIFF2
            if (d.size() >= 8 && d.size() >= 8 + uchar(d[7]))
                add(d, decode.decode(d.mid(8, uchar(d[7]))));
            break;
        case 0x0204: // LABEL, BIFF3 to BIFF5
            if (d.size() >= 8 && d.size() >= 8 + u16(d, 6))
                add(d, decode.decode(d.mid(8, u16(d, 6))));
            break;
        // BIFF2 cells carry three attribute bytes after row and column, so their value starts at
        // 7; the later records carry a two-byte format index and start at 6.
        case 0x0002: // INTEGER, BIFF2
            if (d.size() >= 9)
                add(d, QString::number(u16(d, 7)));
            break;
        case 0x0003: // NUMBER, BIFF2
            if (d.size() >= 15)
                add(d, numberText(qFromLittleEndian<double>(d.constData() + 7)));
            break;
        case 0x0203:
            if (d.size() >= 14)
                add(d, numberText(qFromLittleEndian<double>(d.constData() + 6)));
            break;
        case 0x027E: // RK
            if (d.size() >= 10)
                add(d, numberText(rkValue(u32(d, 6))));
            break;
        case 0x00BD: // MULRK: row, first column, (xf, rk) pairs, last column
            // Six bytes are row, first column and last column, and each pair takes six more. A
            // record of 18 bytes holds two cells, the second with its number at offset 4 + 6 + 2 =
            // 12.
            for (qsizetype i = 0; d.size() >= 6 && i < (d.size() - 6) / 6; ++i)
                place(u16(d, 0), int(u16(d, 2) + i), numberText(rkValue(u32(d, 4 + i * 6 + 2))));
            break;
        // A nonzero type byte marks an error value, which yields no cell.
        case 0x0005: // BOOLERR, BIFF2: value byte at 7, type byte at 8
            if (d.size() >= 9 && d[8] == 0)
                add(d, d[7] ? QStringLiteral("True") : QStringLiteral("False"));
            break;
        case 0x0205:
            if (d.size() >= 8 && d[7] == 0)
                add(d, d[6] ? QStringLiteral("True") : QStringLiteral("False"));
            break;
        default:
            break;
        }
        return inSheet;
    });
    if (!whole || !inSheet)
        return std::nullopt;
    return cells;
}

std::optional<QByteArray> WorkbookStream(const QByteArray& file)
{
    static const QByteArray signature = QByteArray::fromHex("d0cf11e0a1b11ae1");
    // The header fields read below end at 0x4C + 109 * 4 = 512, so this size check covers them
    // all.
    if (file.size() < 512 || !file.startsWith(signature))
        return std::nullopt;
    const int shift = u16(file, 0x1E);
    const int miniShift = u16(file, 0x20);
    // Bounds the shifts before they are used; a shift of 9 means sectors of 512 bytes, a mini
    // shift of 6 means 64.
    if (shift < 7 || shift > 16 || miniShift < 2 || miniShift >= shift)
        return std::nullopt;
    const qsizetype sectorSize = qsizetype(1) << shift;
    const qsizetype miniSize = qsizetype(1) << miniShift;
    // An upper bound on chain length, used to break loops in a damaged file. With 2048 bytes and
    // 512-byte sectors it is 3 + 1 = 4.
    const qsizetype sectors = (file.size() - 512 + sectorSize - 1) / sectorSize + 1;
    constexpr quint32 kEnd = 0xFFFFFFFE;

    auto sector = [&](quint32 s) -> std::optional<QByteArray> {
        // Sector 0 follows the header, which fills one sector's space, hence the + 1. Numbers from
        // 0xFFFFFFFA up are markers and not positions.
        const qsizetype at = (qsizetype(s) + 1) * sectorSize;
        if (s >= 0xFFFFFFFA || at >= file.size())
            return std::nullopt;
        QByteArray d = file.mid(at, sectorSize);
        d.resize(sectorSize, '\0'); // a last sector cut short
        return d;
    };

    // The FAT, from the header's sector list and any further list sectors.
    QList<quint32> fatSectors;
    const quint32 fatCount = u32(file, 0x2C);
    for (int i = 0; i < 109 && quint32(fatSectors.size()) < fatCount; ++i)
        fatSectors.append(u32(file, 0x4C + i * 4));
    quint32 difat = u32(file, 0x44);
    for (qsizetype guard = 0; quint32(fatSectors.size()) < fatCount && difat < 0xFFFFFFFA; ++guard) {
        if (guard > sectors)
            return std::nullopt;
        const auto d = sector(difat);
        if (!d)
            return std::nullopt;
        // The last four bytes of a list sector hold the number of the next one, so a 512-byte
        // sector gives 127 entries.
        for (qsizetype i = 0; i + 4 < sectorSize && quint32(fatSectors.size()) < fatCount; i += 4)
            fatSectors.append(u32(*d, i));
        difat = u32(*d, sectorSize - 4);
    }
    QByteArray fatBytes;
    for (quint32 s : fatSectors) {
        const auto d = sector(s);
        if (!d)
            return std::nullopt;
        fatBytes += *d;
    }
    auto fat = [&](quint32 s) -> quint32 {
        // An entry outside the table reads as the end of the chain.
        return qsizetype(s) * 4 + 4 <= fatBytes.size() ? u32(fatBytes, qsizetype(s) * 4) : kEnd;
    };
    auto chain = [&](quint32 start) -> std::optional<QByteArray> {
        QByteArray out;
        for (qsizetype guard = 0; start != kEnd; ++guard) {
            // A chain longer than the file has sectors must run in a circle.
            if (guard > sectors)
                return std::nullopt;
            const auto d = sector(start);
            if (!d)
                return std::nullopt;
            out += *d;
            start = fat(start);
        }
        return out;
    };

    const auto dir = chain(u32(file, 0x30));
    if (!dir || dir->size() < 128)
        return std::nullopt;
    quint32 rootStart = kEnd;
    std::optional<quint32> start;
    quint32 size = 0;
    for (qsizetype e = 0; e + 128 <= dir->size(); e += 128) {
        const int type = uchar((*dir)[e + 0x42]);
        // The stored length counts bytes including the closing zero: "Workbook" is stored as 18,
        // and 18 / 2 - 1 gives 8 characters. The cap of 64 keeps the name inside its field.
        const int nameBytes = std::min<int>(u16(*dir, e + 0x40), 64);
        const QString name = QString::fromUtf16(
            reinterpret_cast<const char16_t*>(dir->constData() + e), std::max(0, nameBytes / 2 - 1));
        // The root entry's start sector is where the mini stream begins.
        if (type == 5)
            rootStart = u32(*dir, e + 0x74);
        if (type == 2 && !start && (name == QLatin1String("Workbook") || name == QLatin1String("Book"))) {
            start = u32(*dir, e + 0x74);
            size = u32(*dir, e + 0x78);
        }
    }
    if (!start)
        return std::nullopt;
    // The header's cutoff decides where a stream lives: from that size up in ordinary sectors,
    // below it in the mini stream.
    if (size >= u32(file, 0x38)) {
        const auto data = chain(*start);
        if (!data || data->size() < qsizetype(size))
            return std::nullopt;
        return data->left(size);
    }
    // A small stream lives in the mini stream, chained by the mini FAT.
    const auto miniStream = chain(rootStart);
    const auto miniFat = chain(u32(file, 0x3C));
    if (!miniStream || !miniFat)
        return std::nullopt;
    QByteArray out;
    quint32 s = *start;
    for (qsizetype guard = 0; s != kEnd && out.size() < qsizetype(size); ++guard) {
        const qsizetype at = qsizetype(s) * miniSize;
        // Stops on a circular chain, a mini sector beyond the mini stream, or a number without an
        // entry in the mini FAT.
        if (guard > miniStream->size() / miniSize || at + miniSize > miniStream->size()
            || qsizetype(s) * 4 + 4 > miniFat->size())
            return std::nullopt;
        out += miniStream->mid(at, miniSize);
        s = u32(*miniFat, qsizetype(s) * 4);
    }
    // The chain ended before the size the directory promised.
    if (out.size() < qsizetype(size))
        return std::nullopt;
    return out.left(size);
}

QList<Cell> FirstSheetLogicalCells(const QByteArray& workbook)
{
    std::optional<quint32> sheetAt;
    // The first sheet record gives the sheet's offset in its first four bytes. The search ends
    // there or at the end of the workbook's global records.
    walk(workbook, 0, [&](const Record& r) {
        if (r.type == 0x0085 && r.data.size() >= 4) {
            sheetAt = u32(r.data, 0);
            return false;
        }
        return r.type != 0x000A;
    });
    QList<Cell> cells;
    if (!sheetAt || *sheetAt >= quint32(workbook.size()))
        return cells;
    // The result of this walk is not used: if a record is cut off, the cells found before it are
    // still returned.
    walk(workbook, *sheetAt, [&](const Record& r) {
        if (r.type == 0x000A)
            return false;
        if (r.type == 0x0205 && r.data.size() >= 8 && r.data[7] == 0)
            cells.append(
                {u16(r.data, 0), u16(r.data, 2), r.data[6] ? QStringLiteral("True") : QStringLiteral("False")});
        return true;
    });
    return cells;
}

} // namespace biff
