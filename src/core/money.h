// Money: an exact amount in ten-thousandths of a yuan, the unit of every money column.
#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <stdexcept>

#include <QMetaType>

// An amount or product outside the range of Money: thrown instead of wrapping around.
class MoneyOverflow : public std::overflow_error {
public:
    MoneyOverflow() : std::overflow_error("money amount out of range") { }
};

class Money {
public:
    static constexpr int64_t kScale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(int64_t raw)
    {
        Money m;
        m.m_raw = raw;
        return m;
    }
    static constexpr Money fromYuan(int64_t yuan)
    {
        int64_t raw = 0;
        if (__builtin_mul_overflow(yuan, kScale, &raw))
            throw MoneyOverflow();
        return fromRaw(raw);
    }
    // Nearest ten-thousandth of a double, going through its shortest decimal text so 2.675 stays 2.675;
    // NaN and infinities are 0, a finite value beyond the range throws MoneyOverflow.
    static Money fromDouble(double value);
    // Most integer digits a parsed amount may have (the count of ten-thousandths must fit 64 bits).
    static constexpr int kMaxIntegerDigits = 14;
    // Parses "12", "-3.5", "1,234.56", " 7.12345 " (extra decimals rounded half to even); refuses
    // exponents, nan/inf, non-ASCII digits, more than kMaxIntegerDigits integer digits, long texts.
    static std::optional<Money> parse(const QString& text);
    // Integer digits of the largest amount.
    static constexpr int kMaxShownDigits = 15;
    // Reads back the text of any amount Money holds (format, toShortText: a total the program shows,
    // never one typed); nullopt for other texts and beyond the range.
    static std::optional<Money> parseShown(const QString& text);
    // Reads a stored column value: an integer count, or a real that SQL arithmetic produced.
    static Money fromVariant(const QVariant& v);

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / kScale; }
    bool isZero() const { return m_raw == 0; }

    // Rounded half to even to the given number of decimals (0..4), exactly on the integer; a result
    // beyond the range throws MoneyOverflow.
    Money rounded(int decimals) const;
    // this × factor, rounded half to even to a whole ten-thousandth.
    Money times(double factor) const;
    // The rate applied to an amount: amount × rate / 10 (rates are 折, 10 = no discount).
    Money discounted(double rate) const;

    // "0.00" style text with the given decimals, half to even, no thousands separators; throws
    // MoneyOverflow where the rounded amount has no text (its rounding or its sign leave the range).
    QString format(int decimals = 2) const;
    // Shortest decimal text: 1234.5, 100, 0.05.
    QString toShortText() const;

    // Checked: a result outside the 64-bit range throws MoneyOverflow.
    friend constexpr Money operator+(Money a, Money b)
    {
        int64_t r = 0;
        if (__builtin_add_overflow(a.m_raw, b.m_raw, &r))
            throw MoneyOverflow();
        return fromRaw(r);
    }
    friend constexpr Money operator-(Money a, Money b)
    {
        int64_t r = 0;
        if (__builtin_sub_overflow(a.m_raw, b.m_raw, &r))
            throw MoneyOverflow();
        return fromRaw(r);
    }
    friend constexpr Money operator-(Money a) { return Money() - a; }
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    friend constexpr auto operator<=>(Money a, Money b) = default;

private:
    int64_t m_raw = 0;
};

// A typed number split into its sign and ASCII digits.
struct DecimalText {
    bool negative = false;
    QString integerDigits; // without separators, may be empty (".5")
    QString fractionDigits; // may be empty
};
// Longest typed number accepted, blanks around it not counted.
inline constexpr int kMaxNumberTextLength = 40;
// Plain decimal text: an optional sign, ASCII digits, at most one point, ',' separators when
// allowSeparators; no exponent, no nan/inf, at most maxIntegerDigits integer digits (leading zeros
// not counted) and kMaxNumberTextLength characters. Blanks around the text are ignored.
std::optional<DecimalText> ScanDecimalText(const QString& text, int maxIntegerDigits, bool allowSeparators);

// Integer division of n by d rounded half to even (d > 0).
int64_t DivRoundHalfEven(int64_t n, int64_t d);
// A number's text without trailing decimal zeros: "12.5000" → "12.5", "-0.0" → "0".
QString WithoutTrailingZeros(QString number);
Q_DECLARE_METATYPE(Money)
