// Shared routines.
#include "core/routines.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

#include "core/data_module.h"
#include "core/dates.h"
#include "core/globals.h"

// Builds document numbers, rounds decimals, writes money in Chinese capitals and reads typed
// numbers. The four short Next… functions only choose prefix, table and column for
// NextDocumentNumber, which looks up the highest stored number with today's head and adds one.
// MoneyToChinese walks the digits of a decimal text and takes each digit and unit from the Money…
// helpers. Typed text passes through a parser first and a range check second, and a refused entry
// leaves the caller's variable unchanged.
QString NextDocumentNumber(const QString& prefix, const QString& table, const QString& column, int serialDigits)
{
    const QString day = Clock::today().toString(QStringLiteral("yyMMdd"));
    const QString head = prefix + day + CurUserId;
    // The head is compared exactly: an operator id is never a pattern, and "1" must not continue "12"'s serials.
    // The range on the column (in its own case-blind order) only narrows the rows to the index's span of the
    // head, so that the exact comparison reads a day's numbers instead of every number ever issued.
    QString low = head; // folded as the column's collation folds: ASCII letters only
    for (QChar& ch : low)
        if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
            ch = QChar(char16_t(ch.unicode() + 32));
    QString high = low;
    // The date digits keep the head from being empty, so there is a last character to raise.
    // Raising it gives the first text after every text that starts with the head: a head ending in
    // "1" gets an upper bound ending in "2". From 0xD7FF on, the next code would be a surrogate or
    // could overflow, so the range is left out.
    const char16_t last = high.back().unicode();
    const bool ranged = last < 0xD7FF;
    if (ranged)
        high.back() = QChar(char16_t(last + 1));
    static StatementTexts texts[2]; // by whether the range applies
    // The length condition keeps numbers of one width together, so the greatest text is also the
    // greatest serial. The three-argument arg() fills all places in one pass and does not scan the
    // inserted texts again.
    const QString sql = texts[ranged].of(table + QLatin1Char('.') + column, [&] {
        const QString range = ranged ? QStringLiteral("%1 >= :low and %1 < :high and ").arg(column) : QString();
        return QStringLiteral("select max(%1) as expr1000 from %2 where %3substr(%1, 1, :headLength) = :head and length(%1) = :length")
            .arg(column, table, range);
    });
    Query q(sql);
    if (ranged)
        q.bind(QStringLiteral("low"), low).bind(QStringLiteral("high"), high);
    q.bind(QStringLiteral("headLength"), head.size())
        .bind(QStringLiteral("head"), head)
        .bind(QStringLiteral("length"), head.size() + serialDigits);
    q.exec();
    // max() gives one row even when nothing matches, so a day without numbers shows as an empty
    // text and not as a missing row.
    const QString max = q.next() ? q.str(QStringLiteral("expr1000")) : QString();
    if (max.isEmpty())
        return head + QStringLiteral("1").rightJustified(serialDigits, QLatin1Char('0'));
    bool ok = false;
    // With a five-digit serial, a stored number ending in "00041" gives 41 here, and the next one
    // ends in "00042". Text that is no number after the head stops the numbering with an exception
    // instead of starting again at 1.
    const qlonglong serial = max.mid(head.size(), serialDigits).toLongLong(&ok);
    if (!ok)
        throw std::runtime_error(
            QStringLiteral("'%1' is not a valid integer value").arg(max.mid(head.size(), serialDigits)).toStdString());
    return head + QString::number(serial + 1).rightJustified(serialDigits, QLatin1Char('0'));
}

QString NextBillSerial()
{
    return NextDocumentNumber(QStringLiteral("XH"), QStringLiteral("zdlshb"), QStringLiteral("zdlsh"));
}
QString NextDepositNumber()
{
    return NextDocumentNumber(QStringLiteral("CQ"), QStringLiteral("x_cqjb"), QStringLiteral("djh"));
}
QString NextExpenseNumber()
{
    return NextDocumentNumber(QStringLiteral("ZC"), QStringLiteral("x_zcb"), QStringLiteral("djh"));
}
QString NextWineCardNumber()
{
    return NextDocumentNumber(QStringLiteral("CJ"), QStringLiteral("x_cjb"), QStringLiteral("djh"));
}

// Rounds on the decimal digits as text: the digits to keep are joined without the point, raised by
// one if needed, and the point is put back. With n = 2, 2.675 keeps "267" and rests on "5"; 7 is
// odd, so the result is 2.68. 2.665 keeps "266", and the even 6 leaves 2.66. A negative n counts
// as 0.
double RoundDecimals(int n, double x)
{
    if (n < 0)
        n = 0;
    // Work on the shortest decimal text of x, so 2.675 is rounded as 2.675, not as its binary neighbour.
    QString s = QString::number(x, 'f', 17);
    // Very large and very small values come out with an exponent, which cannot be split at the
    // point; they keep the 17-decimal text.
    const QString shortest = QString::number(x, 'g', QLocale::FloatingPointShortest);
    if (!shortest.contains(QLatin1Char('e')))
        s = shortest;
    bool neg = s.startsWith(QLatin1Char('-'));
    if (neg)
        s.remove(0, 1);
    const int dot = s.indexOf(QLatin1Char('.'));
    QString intPart = dot < 0 ? s : s.left(dot);
    QString frac = dot < 0 ? QString() : s.mid(dot + 1);
    // Nothing to cut off, so x goes back untouched. Infinity and NaN also leave here, as their
    // texts have no point.
    if (frac.size() <= n)
        return x;
    QString kept = intPart + frac.left(n);
    const QString rest = frac.mid(n);
    bool up = false;
    if (rest.at(0) > QLatin1Char('5'))
        up = true;
    else if (rest.at(0) == QLatin1Char('5')) {
        // Only an exact half goes by the even rule; any nonzero digit after the 5, as in 2.6651,
        // rounds up.
        const bool beyond = rest.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
        const int lastDigit = kept.isEmpty() ? 0 : kept.back().digitValue();
        up = beyond || (lastDigit % 2 != 0);
    }
    // Add one unit in the last kept place, carrying through the digits.
    if (up) {
        int i = kept.size() - 1;
        while (i >= 0) {
            if (kept[i] == QLatin1Char('9')) {
                kept[i] = QLatin1Char('0');
                --i;
            } else {
                kept[i] = QChar(kept[i].unicode() + 1);
                break;
            }
        }
        // The carry ran through all the digits: 9.996 with n = 2 keeps "999", becomes "000" and
        // then "1000", which reads 10.00.
        if (i < 0)
            kept.prepend(QLatin1Char('1'));
    }
    const QString result = kept.left(kept.size() - n) + (n > 0 ? QStringLiteral(".") + kept.right(n) : QString());
    const double v = result.toDouble();
    return neg ? -v : v;
}

QString MoneyDigitChar(QChar c)
{
    static const QString digits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
        return QString();
    return QString(digits.at(c.unicode() - '0'));
}

// position counts from the right, with the ones digit at 0. Multiples of four close a group: 4 and
// 12 give 万, 8 and 16 give 亿.
QString MoneyIntegerUnit(int position)
{
    // Positions repeat in groups of four under 万 and 亿: 拾佰仟 inside a group.
    if (position == 0)
        return QStringLiteral("元");
    switch (position % 4) {
    case 1:
        return QStringLiteral("拾");
    case 2:
        return QStringLiteral("佰");
    case 3:
        return QStringLiteral("仟");
    default:
        return (position % 8 == 0) ? QStringLiteral("亿") : QStringLiteral("万");
    }
}

QString MoneyFractionUnit(int position)
{
    if (position == 1)
        return QStringLiteral("角");
    if (position == 2)
        return QStringLiteral("分");
    return QString();
}

// Zeros are not written when met but remembered in z, so a run of them gives a single 零 before the
// next nonzero digit: "1005" becomes 壹仟零伍元整. Trailing zeros give none.
QString MoneyToChinese(const QString& amount)
{
    if (amount.isEmpty())
        return QStringLiteral("整");
    QString t;
    bool z = false;
    const int dot = amount.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? amount : amount.left(dot);
    const QString frac = dot < 0 ? QString() : amount.mid(dot + 1);
    for (int i = 0; i < intPart.size(); ++i) {
        const int p = intPart.size() - 1 - i;
        const QChar c = intPart.at(i);
        if (c == QLatin1Char('0')) {
            z = true;
            // A zero in a 亿 place still names the unit when higher digits exist.
            if (p > 0 && p % 8 == 0 && !t.isEmpty() && !t.endsWith(QStringLiteral("亿")))
                t += QStringLiteral("亿");
            // A group unit is otherwise written only with a nonzero digit. "100000" has a zero in
            // the 万 place and still needs 壹拾万元整, while "100000000" must stay 壹亿元整, so nothing is
            // added straight after 亿.
            if (p % 8 == 4 && !t.isEmpty() && !t.endsWith(QStringLiteral("亿")))
                t += QStringLiteral("万");
            if (p == 0)
                t += QStringLiteral("元");
        } else {
            const QString part = MoneyDigitChar(c) + MoneyIntegerUnit(p);
            t += z ? QStringLiteral("零") + part : part;
            z = false;
        }
    }
    for (int q = 1; q <= frac.size(); ++q) {
        const QChar c = frac.at(q - 1);
        if (c == QLatin1Char('0')) {
            z = true;
        } else {
            const QString part = MoneyDigitChar(c) + MoneyFractionUnit(q);
            // z may still be set from the integer part. It is ignored before 角, so "10.5" gives
            // 壹拾元伍角整, but it counts before 分: "10.05" gives 壹拾元零伍分.
            t += (z && q != 1) ? QStringLiteral("零") + part : part;
            z = false;
        }
    }
    // 分 is written only for a nonzero second decimal; an amount that ends at 元 or 角 is closed with
    // 整.
    if (t.contains(QStringLiteral("分")))
        return t;
    return t + QStringLiteral("整");
}

bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// This judges single keys, not the text they form: "1-2." passes key by key and is left to the
// parsers to refuse.
bool NumericKeyAllowed(QChar c)
{
    return IsAsciiDigit(c) || c == QLatin1Char('-') || c == QLatin1Char('.') || c.unicode() == 8 || c.unicode() == 27;
}

QString FormatNumber(double value, int maxDecimals)
{
    return WithoutTrailingZeros(QString::number(value, 'f', maxDecimals));
}

bool ParseNumber(const QString& text, double* value)
{
    if (text.trimmed().isEmpty()) {
        *value = 0;
        return true;
    }
    const auto d = ScanDecimalText(text, kMaxNumberIntegerDigits, false);
    if (!d)
        return false;
    // The scanned text is plain ASCII decimal of bounded length: safe for the C conversion.
    QString plain = (d->negative ? QStringLiteral("-") : QString())
        + (d->integerDigits.isEmpty() ? QStringLiteral("0") : d->integerDigits);
    if (!d->fractionDigits.isEmpty())
        plain += QLatin1Char('.') + d->fractionDigits;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    // Negative zero compares equal to 0, so an entry of "-0" is stored as plain zero and does not
    // show a minus sign later.
    if (ok)
        *value = v == 0 ? 0.0 : v;
    return ok;
}

bool InQuantityRange(double quantity)
{
    return std::isfinite(quantity) && std::fabs(quantity) <= kQuantityLimit;
}

bool InAmountRange(Money amount)
{
    return amount >= -kAmountLimit && amount <= kAmountLimit;
}

bool InAmountRange(double amount)
{
    return std::isfinite(amount) && std::fabs(amount) <= kAmountLimit.toDouble();
}

// The finite check inside InQuantityRange also refuses NaN and infinity here.
bool InCountRange(double count)
{
    return InQuantityRange(count) && count >= 0;
}

bool ParseQuantity(const QString& text, double* value)
{
    // Parsed into a local first, so that a number out of range does not reach the caller's
    // variable.
    double v = 0;
    if (!ParseNumber(text, &v) || !InQuantityRange(v))
        return false;
    *value = v;
    return true;
}

std::optional<Money> ParseAmount(const QString& text)
{
    const auto m = Money::parse(text);
    if (!m || !InAmountRange(*m))
        return std::nullopt;
    return m;
}

bool ParseGuestCount(const QString& text, int* value)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *value = 0;
        return true;
    }
    // The limit of three integer digits is what holds the result to kGuestsLimit. The separate
    // search for a point refuses "5.", which has no fraction digits to give it away.
    const auto d = ScanDecimalText(t, 3, false);
    if (!d || d->negative || !d->fractionDigits.isEmpty() || d->integerDigits.isEmpty() || t.contains(QLatin1Char('.')))
        return false;
    *value = d->integerDigits.toInt();
    return true;
}

// The limits in these messages are written out, not taken from the constants: a change of
// kQuantityLimit, kAmountLimit or kGuestsLimit must be repeated in the texts.
QString QuantityRangeText(const QString& field)
{
    return QStringLiteral("“%1”应在-99999到99999之间！").arg(field);
}

QString AmountRangeText(const QString& field)
{
    return QStringLiteral("“%1”应在-99999999.99到99999999.99之间！").arg(field);
}

QString GuestsRangeText(const QString& field)
{
    return QStringLiteral("“%1”应为0到999之间的整数！").arg(field);
}

QString CountRangeText(const QString& field)
{
    return QStringLiteral("“%1”应在0到99999之间！").arg(field);
}

QString TotalRangeText(const QString& total)
{
    return QStringLiteral("“%1”超出了金额的范围！").arg(total);
}
