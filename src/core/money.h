// Money: an exact amount in ten-thousandths of a yuan, the unit of every money column.
#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

#include <QMetaType>

class Money {
public:
    static constexpr int64_t kScale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(int64_t raw) { Money m; m.m_raw = raw; return m; }
    static constexpr Money fromYuan(int64_t yuan) { return fromRaw(yuan * kScale); }
    // Nearest ten-thousandth of a double, going through its shortest decimal text so 2.675 stays 2.675.
    static Money fromDouble(double value);
    // Parses "12", "-3.5", "1,234.56", " 7.12345 " (extra decimals rounded half to even).
    static std::optional<Money> parse(const QString& text);
    // Reads a stored column value: an integer count, or a real that SQL arithmetic produced.
    static Money fromVariant(const QVariant& v);

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / kScale; }
    bool isZero() const { return m_raw == 0; }

    // Rounded half to even to the given number of decimals (0..4), exactly on the integer.
    Money rounded(int decimals) const;
    // this × factor, rounded half to even to a whole ten-thousandth.
    Money times(double factor) const;
    // The rate applied to an amount: amount × rate / 10 (rates are 折, 10 = no discount).
    Money discounted(double rate) const;

    // "0.00" style text with the given decimals, half to even, no thousands separators.
    QString format(int decimals = 2) const;
    // Shortest decimal text: 1234.5, 100, 0.05.
    QString toShortText() const;

    friend constexpr Money operator+(Money a, Money b) { return fromRaw(a.m_raw + b.m_raw); }
    friend constexpr Money operator-(Money a, Money b) { return fromRaw(a.m_raw - b.m_raw); }
    friend constexpr Money operator-(Money a) { return fromRaw(-a.m_raw); }
    Money& operator+=(Money o) { m_raw += o.m_raw; return *this; }
    Money& operator-=(Money o) { m_raw -= o.m_raw; return *this; }
    friend constexpr auto operator<=>(Money a, Money b) = default;

private:
    int64_t m_raw = 0;
};

// Integer division of n by d rounded half to even (d > 0).
int64_t DivRoundHalfEven(int64_t n, int64_t d);
// A number's text without trailing decimal zeros: "12.5000" → "12.5", "-0.0" → "0".
QString WithoutTrailingZeros(QString number);
Q_DECLARE_METATYPE(Money)
