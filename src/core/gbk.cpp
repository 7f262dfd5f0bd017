// GBK conversion through the platform's converter, cached as one table of the basic plane.
#include "core/gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <vector>

namespace gbk {
namespace {

// For each BMP code unit its two GBK bytes (high << 8 | low), 0 when GBK has no such character.
const std::vector<quint16>& table()
{
    // Built once, on the first call from any function here, and only read afterwards.
    static const std::vector<quint16> t = [] {
        std::vector<quint16> v(0x10000, 0);
        QStringEncoder enc("GBK");
        // ASCII entries stay 0; users of the table handle codes below 0x80 before looking at it.
        for (uint u = 0x80; u < 0x10000; ++u) {
            const QChar c(static_cast<char16_t>(u));
            // Half a surrogate pair is no character by itself, so a character beyond the basic
            // plane ends up as two '?' in encode.
            if (c.isSurrogate())
                continue;
            const QByteArray b = enc.encode(QString(c));
            if (enc.hasError()) {
                // A fresh encoder keeps the failure of this character from marking the next one as
                // failed too.
                enc.resetState();
                enc = QStringEncoder("GBK");
                continue;
            }
            // Bytes 0xB0 0xA1 are stored as 0xB0A1; a result of another length leaves 0, which
            // reads as not encodable.
            if (b.size() == 2)
                v[u] = quint16((uchar(b[0]) << 8) | uchar(b[1]));
        }
        return v;
    }();
    return t;
}

} // namespace

void prepare()
{
    table();
}

bool canEncode(QChar c)
{
    return c.unicode() < 0x80 || table()[c.unicode()] != 0;
}

QByteArray encode(const QString& text)
{
    const auto& t = table();
    QByteArray out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            out += char(u);
        } else if (const quint16 code = t[u]) {
            out += char(code >> 8);
            out += char(code & 0xff);
        } else {
            out += '?';
        }
    }
    return out;
}

QString decode(const QByteArray& bytes)
{
    QStringDecoder dec("GBK");
    return dec.decode(bytes);
}

int byteWidth(const QString& text)
{
    int w = 0;
    // Counts code units without the table: two Chinese characters and one Latin letter give 2 + 2
    // + 1 = 5.
    for (const QChar c : text)
        w += (c.unicode() < 0x80) ? 1 : 2;
    return w;
}

namespace {

// A text's GBK bytes one at a time, without building them.
class GbkBytes {
public:
    GbkBytes(const QString& text, const std::vector<quint16>& t)
        : m_p(text.constData()), m_end(text.constData() + text.size()), m_table(t)
    {
    }
    bool next(uchar* out)
    {
        // The second byte of a pair goes out before another character is read; -1 marks none
        // waiting, since 0 is a possible byte value.
        if (m_pending >= 0) {
            *out = uchar(m_pending);
            m_pending = -1;
            return true;
        }
        if (m_p == m_end)
            return false;
        const char16_t u = (m_p++)->unicode();
        const quint16 code = u < 0x80 ? 0 : m_table[u];
        if (u < 0x80)
            *out = uchar(u);
        else if (!code)
            *out = uchar('?');
        else {
            *out = uchar(code >> 8);
            m_pending = code & 0xff;
        }
        return true;
    }

private:
    // These point into the caller's text, which must stay alive and unchanged while the bytes are
    // read.
    const QChar* m_p;
    const QChar* m_end;
    const std::vector<quint16>& m_table;
    int m_pending = -1;
};

} // namespace

int compare(const QString& a, const QString& b)
{
    const auto& t = table();
    GbkBytes x(a, t), y(b, t);
    for (;;) {
        uchar cx = 0, cy = 0;
        const bool hx = x.next(&cx);
        const bool hy = y.next(&cy);
        // When one text runs out first it is a prefix of the other and sorts before it. A result
        // of 0 means equal bytes, not equal texts: two different characters that GBK cannot hold
        // both compare as '?'.
        if (!hx || !hy)
            return hx == hy ? 0 : (hx ? 1 : -1);
        if (cx != cy)
            return cx < cy ? -1 : 1;
    }
}

} // namespace gbk
