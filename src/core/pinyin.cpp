// Pinyin conversion by direct lookup in the generated GBK character table.
#include "core/pinyin.h"

#include "core/gbk.h"
#include "core/pinyin_table.h"

namespace {

// Number forms of GBK row 0xA2, trail bytes 0xA1..0xFE.
QString numberForm(unsigned t)
{
    struct Range {
        unsigned first, last;
    };
    // Each range counts from 1 again: 0xB3 gives 0xB3 - 0xB1 + 1 = 3, and 0xC5 gives 1. Trail
    // bytes in the gaps give an empty text.
    static constexpr Range ranges[]
        = {{0xA1, 0xAA}, {0xB1, 0xC4}, {0xC5, 0xD8}, {0xD9, 0xE2}, {0xE5, 0xEE}, {0xF1, 0xFC}};
    for (const Range& r : ranges)
        if (t >= r.first && t <= r.last)
            return QString::number(t - r.first + 1);
    return {};
}

const char* const kGreek[24] = {"a", "b", "g", "d", "e", "z", "e", "th", "i", "k", "l", "m", "n", "x", "o", "p", "r",
    "s", "t", "u", "ph", "kh", "ps", "o"};

bool keptSingleByte(unsigned b)
{
    if (b >= 0x80)
        return false;
    // The ranges take in signs next to the letters and digits: ':' after '9', then '?' and '@'
    // before 'A', and '[' after 'Z'.
    if ((b >= '0' && b <= ':') || (b >= 'a' && b <= 'z') || (b >= '>' && b <= '['))
        return true;
    switch (b) {
    case '!':
    case '"':
    case '#':
    case '$':
    case '%':
    case '&':
    case '(':
    case ')':
    case '*':
    case '+':
    case '-':
    case '.':
    case '<':
    case ']':
    case '^':
        return true;
    default:
        return false;
    }
}

bool fullWidthKept(unsigned c)
{
    return c == '(' || c == ')' || c == '[' || c == ']' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')
        || (c >= 'a' && c <= 'z');
}

// GBK bytes of the text, leaving out the characters GBK cannot hold (so they give nothing).
QByteArray encodeKnown(const QString& text)
{
    // Filtering has to come before the encoding: gbk::encode would turn an unknown character into
    // '?', which keptSingleByte lets through as if it had been typed.
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text)
        if (gbk::canEncode(c))
            kept += c;
    return gbk::encode(kept);
}

template <typename Visit> void walk(const QByteArray& bytes, Visit visit)
{
    qsizetype p = 0;
    while (p < bytes.size()) {
        // A lead byte with nothing after it is passed on alone, and CharToPinyin returns an empty
        // text for it. Each pass moves on by at least one byte, so the loop ends on malformed
        // input too.
        const bool pair = uchar(bytes[p]) >= 0x81 && p + 1 < bytes.size();
        const qsizetype n = pair ? 2 : 1;
        visit(CharToPinyin(bytes.mid(p, n)));
        p += n;
    }
}

} // namespace

QString CharToPinyin(const QByteArray& character)
{
    const qsizetype n = character.size();
    if (n == 0)
        return {};
    const unsigned b = uchar(character[0]);
    const unsigned t = n >= 2 ? uchar(character[1]) : 0;
    // Without a valid pair only the first byte counts, and from 0x80 up it gives nothing.
    if (n < 2 || b < 0x81 || t < 0x40)
        return keptSingleByte(b) ? QString(QChar(char16_t(b))) : QString();
    if (b == 0xA2)
        return t > 0xA0 ? numberForm(t) : QString();
    if (b == 0xA3) {
        // The subtraction is unsigned and wraps for a trail byte below 0x80, so t is tested before
        // c is used. 0xC1 gives 0x41, the letter A.
        const unsigned c = t - 0x80;
        return t >= 0x80 && fullWidthKept(c) ? QString(QChar(char16_t(c))) : QString();
    }
    if (b == 0xA6) {
        // Both runs hold 24 letters, so the index into kGreek stays within 0 to 23.
        if (t >= 0xA1 && t <= 0xB8)
            return QString::fromLatin1(kGreek[t - 0xA1]);
        if (t >= 0xC1 && t <= 0xD8)
            return QString::fromLatin1(kGreek[t - 0xC1]);
        return {};
    }
    // With the earlier tests this bounds the table indexes to 0..125 for the lead byte and 0..190
    // for the trail byte.
    if (b > 0xFE || t > 0xFE)
        return {};
    const unsigned number = pinyin_data::kCharTable[b - 0x81][t - 0x40];
    // Number 0 means no reading, and the upper check keeps the lookup inside the syllable list.
    if (number == 0 || int(number) > pinyin_data::kSyllableCount)
        return {};
    return QString::fromLatin1(pinyin_data::kSyllables[number]);
}

QString GetPyHeadOfGbk(const QByteArray& gbkText)
{
    QString out;
    walk(gbkText, [&](const QString& s) {
        // Only one letter is taken even from a longer conversion: "th" adds t, and the number form
        // 12 adds 1.
        if (!s.isEmpty())
            out += s.front();
    });
    return out;
}

QString GetHzSpellTextOfGbk(const QByteArray& gbkText)
{
    QString out;
    walk(gbkText, [&](const QString& s) {
        if (s.isEmpty())
            return;
        if (!out.isEmpty())
            out += QLatin1Char(' ');
        out += s;
    });
    return out;
}

QString GetPyHead(const QString& text)
{
    return GetPyHeadOfGbk(encodeKnown(text));
}

QString GetHzSpellText(const QString& text)
{
    return GetHzSpellTextOfGbk(encodeKnown(text));
}

PinyinSpeller::PinyinSpeller(QObject* owner) : QObject(owner) { }

void PinyinSpeller::setHzText(const QString& text)
{
    m_text = text;
    // Both caches must go with the old text, because an empty cache is the sign that HzSpell and
    // PyHead have to compute again.
    m_spell.clear();
    m_head.clear();
}

QString PinyinSpeller::HzSpell()
{
    // A text without any conversion leaves the cache empty, so it is walked again on each call,
    // with the same empty result.
    if (m_spell.isEmpty())
        m_spell = GetHzSpellText(m_text);
    return m_spell;
}

QString PinyinSpeller::PyHead()
{
    if (m_head.isEmpty())
        m_head = GetPyHead(m_text);
    return m_head;
}

QString PinyinSpeller::PyHeadOf(const QString& text)
{
    return GetPyHead(text);
}
