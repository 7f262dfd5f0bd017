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
    static const std::vector<quint16> t = [] {
        std::vector<quint16> v(0x10000, 0);
        QStringEncoder enc("GBK");
        for (uint u = 0x80; u < 0x10000; ++u) {
            const QChar c(static_cast<char16_t>(u));
            if (c.isSurrogate())
                continue;
            const QByteArray b = enc.encode(QString(c));
            if (enc.hasError()) {
                enc.resetState();
                enc = QStringEncoder("GBK");
                continue;
            }
            if (b.size() == 2)
                v[u] = quint16((uchar(b[0]) << 8) | uchar(b[1]));
        }
        return v;
    }();
    return t;
}

} // namespace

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
    for (const QChar c : text)
        w += (c.unicode() < 0x80) ? 1 : 2;
    return w;
}

int compare(const QString& a, const QString& b)
{
    const QByteArray x = encode(a);
    const QByteArray y = encode(b);
    const int n = std::min(x.size(), y.size());
    for (int i = 0; i < n; ++i) {
        const auto cx = static_cast<unsigned char>(x[i]);
        const auto cy = static_cast<unsigned char>(y[i]);
        if (cx != cy)
            return cx < cy ? -1 : 1;
    }
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

} // namespace gbk
