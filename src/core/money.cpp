// Money arithmetic, parsing and formatting.
#include "core/money.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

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

// Checked narrowing of a wide intermediate result.
int64_t narrow(__int128 v)
{
    if (v > std::numeric_limits<int64_t>::max() || v < std::numeric_limits<int64_t>::min())
        throw MoneyOverflow();
    return static_cast<int64_t>(v);
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Sign, integer and fraction digits to ten-thousandths, half to even beyond four decimals; beyond
// the range throws MoneyOverflow. The caller has bounded the integer digits to Money::kMaxShownDigits.
int64_t toTenThousandths(const DecimalText& d)
{
    __int128 value = 0;
    for (QChar c : d.integerDigits)
        value = value * 10 + c.digitValue();
    const QString first4 = (d.fractionDigits + QStringLiteral("0000")).left(4);
    value = value * Money::kScale + first4.toLongLong();
    if (d.fractionDigits.size() > 4) {
        const QStringView rest = QStringView(d.fractionDigits).mid(4);
        const QChar lead = rest.at(0);
        bool beyondHalf = false;
        for (QChar c : rest.mid(1))
            beyondHalf = beyondHalf || c != QLatin1Char('0');
        if (lead > QLatin1Char('5') || (lead == QLatin1Char('5') && (beyondHalf || value % 2 != 0)))
            value += 1;
    }
    return narrow(d.negative ? -value : value);
}

// A stored real count of ten-thousandths (SQL arithmetic) rounded to a whole count, checked.
int64_t roundedCount(double v)
{
    if (!std::isfinite(v))
        return 0;
    if (std::fabs(v) >= 9.2e18)
        throw MoneyOverflow();
    return std::llround(v);
}

} // namespace

std::optional<DecimalText> ScanDecimalText(const QString& text, int maxIntegerDigits, bool allowSeparators)
{
    const QString s = text.trimmed();
    if (s.isEmpty() || s.size() > kMaxNumberTextLength)
        return std::nullopt;
    DecimalText d;
    int i = 0;
    if (s.at(0) == QLatin1Char('+') || s.at(0) == QLatin1Char('-')) {
        d.negative = s.at(0) == QLatin1Char('-');
        ++i;
    }
    bool point = false;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (isAsciiDigit(c))
            (point ? d.fractionDigits : d.integerDigits) += c;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else if (c == QLatin1Char(',') && allowSeparators && !point)
            continue;
        else
            return std::nullopt;
    }
    if (d.integerDigits.isEmpty() && d.fractionDigits.isEmpty())
        return std::nullopt;
    int lead = 0;
    while (lead < d.integerDigits.size() - 1 && d.integerDigits.at(lead) == QLatin1Char('0'))
        ++lead;
    d.integerDigits.remove(0, lead);
    if (d.integerDigits.size() > maxIntegerDigits)
        return std::nullopt;
    return d;
}

int64_t DivRoundHalfEven(int64_t n, int64_t d)
{
    return static_cast<int64_t>(quotientHalfEven(n, d));
}

Money Money::fromDouble(double value)
{
    if (!std::isfinite(value))
        return Money();
    if (std::fabs(value) >= 1e14)
        throw MoneyOverflow();
    // Below half a ten-thousandth the shortest text would be a long run of zeros: it rounds to 0.
    if (std::fabs(value) <= 0.00005)
        return Money();
    const QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    DecimalText d;
    d.negative = text.startsWith(QLatin1Char('-'));
    const QString digits = d.negative ? text.mid(1) : text;
    const int dot = digits.indexOf(QLatin1Char('.'));
    d.integerDigits = dot < 0 ? digits : digits.left(dot);
    d.fractionDigits = dot < 0 ? QString() : digits.mid(dot + 1);
    return fromRaw(toTenThousandths(d));
}

std::optional<Money> Money::parse(const QString& text)
{
    // Separators may stand anywhere before the point, as typed amounts always allowed them.
    if (auto d = ScanDecimalText(text, kMaxIntegerDigits, true))
        return fromRaw(toTenThousandths(*d));
    return std::nullopt;
}

std::optional<Money> Money::parseShown(const QString& text)
{
    if (auto d = ScanDecimalText(text, kMaxShownDigits, false)) {
        try {
            return fromRaw(toTenThousandths(*d));
        } catch (const MoneyOverflow&) {
        }
    }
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
        return fromRaw(roundedCount(v.toDouble()));
    default: {
        // Text in a money column is the stored count written as text.
        bool ok = false;
        const qlonglong n = v.toString().toLongLong(&ok);
        if (ok)
            return fromRaw(n);
        return fromRaw(roundedCount(v.toString().toDouble()));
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
    // Rounding up the largest amounts leaves the 64-bit range.
    return fromRaw(narrow(quotientHalfEven(m_raw, unit) * unit));
}

Money Money::times(double factor) const
{
    // Factor as an exact decimal with up to 8 places, so 0.85 × 100 is exactly 85.
    const Money f = fromDouble(factor);
    // raw × f.raw is in units of 1e-8 yuan; bring back to 1e-4.
    return fromRaw(narrow(quotientHalfEven(static_cast<__int128>(m_raw) * f.raw(), kScale)));
}

Money Money::discounted(double rate) const
{
    const Money r = fromDouble(rate); // rate in ten-thousandths
    return fromRaw(
        narrow(quotientHalfEven(static_cast<__int128>(m_raw) * r.raw(), static_cast<__int128>(kScale) * 10)));
}

QString Money::format(int decimals) const
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > 4)
        decimals = 4;
    const Money r = rounded(decimals);
    const int64_t a = (r < Money() ? -r : r).m_raw; // checked: the smallest amount has no positive counterpart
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
