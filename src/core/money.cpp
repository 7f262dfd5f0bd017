// Money arithmetic, parsing and formatting.
#include "core/money.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

// n / d rounded half to even (d > 0), wide enough for the product of two raw amounts.
__int128 quotientHalfEven(__int128 n, __int128 d)
{
    __int128 q = n / d;
    const __int128 r = n % d;
    if (r == 0)
        return q;
    const __int128 twice = 2 * (r < 0 ? -r : r);
    if (twice > d || (twice == d && (q % 2 != 0)))
        q += (n < 0) ? -1 : 1;
    return q;
}

// Decimal text "[-]digits[.digits]" to ten-thousandths, half to even beyond four decimals.
std::optional<int64_t> parseDecimal(QString s)
{
    static const QRegularExpression re(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?(?:[eE]([+-]?\\d+))?$"));
    const auto m = re.match(s);
    if (!m.hasMatch())
        return std::nullopt;
    const bool neg = m.captured(1) == QLatin1String("-");
    QString intPart = m.captured(2);
    QString frac = m.captured(3);
    if (intPart.isEmpty() && frac.isEmpty())
        return std::nullopt;
    int exp = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    // Shift the decimal point by the exponent.
    QString digits = intPart + frac;
    int pointPos = intPart.size() + exp;
    if (pointPos < 0) {
        digits = QString(-pointPos, QLatin1Char('0')) + digits;
        pointPos = 0;
    }
    if (pointPos > digits.size())
        digits += QString(pointPos - digits.size(), QLatin1Char('0'));
    intPart = digits.left(pointPos);
    frac = digits.mid(pointPos);
    if (intPart.size() > 14)
        return std::nullopt;
    int64_t value = intPart.isEmpty() ? 0 : intPart.toLongLong();
    QString first4 = (frac + QStringLiteral("0000")).left(4);
    value = value * Money::kScale + first4.toLongLong();
    if (frac.size() > 4) {
        const QString rest = frac.mid(4);
        const QChar lead = rest.at(0);
        const bool beyondHalf = rest.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
        if (lead > QLatin1Char('5') || (lead == QLatin1Char('5') && (beyondHalf || value % 2 != 0)))
            value += 1;
    }
    return neg ? -value : value;
}

} // namespace

int64_t DivRoundHalfEven(int64_t n, int64_t d)
{
    return static_cast<int64_t>(quotientHalfEven(n, d));
}

Money Money::fromDouble(double value)
{
    if (!std::isfinite(value))
        return Money();
    const QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (auto v = parseDecimal(text))
        return fromRaw(*v);
    return fromRaw(std::llround(value * kScale));
}

std::optional<Money> Money::parse(const QString& text)
{
    QString s = text.trimmed();
    s.remove(QLatin1Char(','));
    if (s.isEmpty())
        return std::nullopt;
    if (auto v = parseDecimal(s))
        return fromRaw(*v);
    return std::nullopt;
}

Money Money::fromVariant(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return Money();
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        return fromRaw(v.toLongLong());
    case QMetaType::Double:
        return fromRaw(std::llround(v.toDouble()));
    default: {
        // Text in a money column is the stored count written as text.
        bool ok = false;
        const qlonglong n = v.toString().toLongLong(&ok);
        if (ok)
            return fromRaw(n);
        return fromRaw(std::llround(v.toString().toDouble()));
    }
    }
}

Money Money::rounded(int decimals) const
{
    if (decimals >= 4)
        return *this;
    int64_t unit = 1;
    for (int i = decimals; i < 4; ++i)
        unit *= 10;
    return fromRaw(DivRoundHalfEven(m_raw, unit) * unit);
}

Money Money::times(double factor) const
{
    // Factor as an exact decimal with up to 8 places, so 0.85 × 100 is exactly 85.
    const Money f = fromDouble(factor);
    // raw × f.raw is in units of 1e-8 yuan; bring back to 1e-4.
    return fromRaw(static_cast<int64_t>(quotientHalfEven(static_cast<__int128>(m_raw) * f.raw(), kScale)));
}

Money Money::discounted(double rate) const
{
    const Money r = fromDouble(rate);  // rate in ten-thousandths
    return fromRaw(static_cast<int64_t>(quotientHalfEven(static_cast<__int128>(m_raw) * r.raw(), static_cast<__int128>(kScale) * 10)));
}

QString Money::format(int decimals) const
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > 4)
        decimals = 4;
    const Money r = rounded(decimals);
    const int64_t a = r.m_raw < 0 ? -r.m_raw : r.m_raw;
    QString text = QString::number(a / kScale);
    if (decimals > 0) {
        QString frac = QStringLiteral("%1").arg(a % kScale, 4, 10, QLatin1Char('0'));
        text += QLatin1Char('.') + frac.left(decimals);
    }
    return r.m_raw < 0 ? QLatin1Char('-') + text : text;
}

QString WithoutTrailingZeros(QString number)
{
    if (number.contains(QLatin1Char('.'))) {
        while (number.endsWith(QLatin1Char('0')))
            number.chop(1);
        if (number.endsWith(QLatin1Char('.')))
            number.chop(1);
    }
    if (number == QLatin1String("-0"))
        number = QStringLiteral("0");
    return number;
}

QString Money::toShortText() const
{
    return WithoutTrailingZeros(format(4));
}
