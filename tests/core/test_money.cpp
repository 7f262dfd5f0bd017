// Money, rounding and amounts in capitals.
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <limits>

#include "core/money.h"
#include "core/routines.h"
#include "support/fixture.h"

// Checks amounts held as 64-bit whole numbers of ten-thousandths of a yuan, from typed text
// through arithmetic and rounding to shown text, together with helpers that round doubles, write
// amounts in capitals and print plain numbers. Qt Test runs a slot whose name ends in _data first
// and then calls its partner once per row, so the QFETCH names and types must match the added
// columns. Rounding is half to even on the decimal reading, and a result outside 64 bits has to
// throw MoneyOverflow. The texts come from fixed rows, short lists and a seeded generator.
class TestMoney : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parseAndFormat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole") << "12" << qint64(120000) << "12.00";
        QTest::newRow("negative") << "-3.5" << qint64(-35000) << "-3.50";
        QTest::newRow("separators") << "1,234.56" << qint64(12345600) << "1234.56";
        // Half a raw unit is a tie: 0.00005 is 0.5 units and goes to the even 0, while 0.00015 in
        // the next row is 1.5 units and goes to 2. Both still show as 0.00 with two decimals.
        QTest::newRow("fifth decimal half even down") << "0.00005" << qint64(0) << "0.00";
        QTest::newRow("fifth decimal half even up") << "0.00015" << qint64(2) << "0.00";
        QTest::newRow("blanks") << " 7.1 " << qint64(71000) << "7.10";
        // Parsing keeps four decimals, so 2.675 is stored exactly as 26750 and the tie is settled
        // in format(2): 267.5 hundredths become the even 268. In the same way 1.115 gives 1.12
        // (111.5 to 112), and 1.125 also gives 1.12 (112.5 to 112).
        QTest::newRow("two decimals half even") << "2.675" << qint64(26750) << "2.68";
        QTest::newRow("1.115") << "1.115" << qint64(11150) << "1.12";
        QTest::newRow("1.125 to even") << "1.125" << qint64(11250) << "1.12";
    }
    void parseAndFormat()
    {
        QFETCH(QString, text);
        QFETCH(qint64, raw);
        QFETCH(QString, shown);
        const auto m = Money::parse(text);
        QVERIFY(m.has_value());
        QCOMPARE(m->raw(), raw);
        QCOMPARE(m->format(2), shown);
    }
    void parseRefusesNonNumbers()
    {
        // Besides plain garbage this pins the near misses: exponents in either case, full-width
        // digits, a comma after the point, a sign or point without digits, and 100000000000000,
        // which has 15 integer digits where 14 is the limit.
        for (const char* t : {"", "abc", "1.2.3", "--1", "1e", "1e5", "1E-2", "1e-2000000000", "nan", "inf", "-inf",
                 "１２", "1.2,3", "+-1", ".", "-", "100000000000000", "0x10"})
            QVERIFY2(!Money::parse(QString::fromUtf8(t)).has_value(), t);
        QCOMPARE(Money::parse("99999999999999.9999")->raw(), qint64(999999999999999999)); // 14 integer digits
        QCOMPARE(Money::parse("00000000000000000001")->raw(), qint64(10000)); // leading zeros don't count
        QVERIFY(!Money::parse(QStringLiteral("1.") + QString(40, QLatin1Char('0'))).has_value()); // bounded length
    }

    void arithmeticIsChecked()
    {
        // The largest raw value is one smaller in size than the smallest. So -top fits, -top minus
        // 1 would just fit, -top minus 2 does not, and negating the smallest value has no result.
        const Money top = Money::fromRaw(std::numeric_limits<int64_t>::max());
        QVERIFY_THROWS_EXCEPTION(MoneyOverflow, top + Money::fromRaw(1));
        QVERIFY_THROWS_EXCEPTION(MoneyOverflow, -top - Money::fromRaw(2));
        QVERIFY_THROWS_EXCEPTION(MoneyOverflow, -Money::fromRaw(std::numeric_limits<int64_t>::min()));
        Money deposits;
        const Money large = *Money::parse("99999999999999");
        // One amount is about 1.0e18 raw units and the limit about 9.22e18, so nine additions fit
        // and the tenth must throw. The whole loop sits inside the macro because the throw comes
        // from its last pass.
        QVERIFY_THROWS_EXCEPTION(MoneyOverflow, for (int i = 0; i < 10; ++i) deposits += large);
        // The factor is applied to raw units: 10 yuan is 100000 units, and times 99999999999999
        // that is nearly 1e19, above the limit of about 9.22e18.
        QVERIFY_THROWS_EXCEPTION(MoneyOverflow, Money::fromYuan(10).times(99999999999999.0));
        QVERIFY_THROWS_EXCEPTION(MoneyOverflow, large.times(99999));
        // The argument, about 9.2e15, fits in 64 bits by itself; scaling it by 10000 to raw units
        // is what overflows.
        QVERIFY_THROWS_EXCEPTION(MoneyOverflow, Money::fromYuan(std::numeric_limits<int64_t>::max() / 1000));
        QVERIFY_THROWS_EXCEPTION(MoneyOverflow, Money::fromDouble(1e300));
        QVERIFY_THROWS_EXCEPTION(MoneyOverflow, Money::fromVariant(QVariant(1e19)));
        // Not-a-number becomes zero and does not throw, unlike a finite value that is too large,
        // such as 1e300 above.
        QCOMPARE(Money::fromDouble(std::numeric_limits<double>::quiet_NaN()), Money());
        QCOMPARE(Money::fromDouble(1e-300), Money());
        // Ties round the same way below zero: -1.5 units go to the even -2, not up to -1.
        QCOMPARE(Money::fromDouble(-0.00015).raw(), qint64(-2));
        QCOMPARE(Money::fromDouble(99999999.99).raw(), qint64(999999999900));
        QCOMPARE(Money::fromYuan(10).times(99999), Money::fromYuan(999990));
    }

    // Rounding and text at the ends of the 64-bit range: exact where the result fits, MoneyOverflow
    // where it does not (an empty expected text), never a wrapped sign.
    void edgesOfTheRange_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("shown");
        const qint64 top = std::numeric_limits<int64_t>::max();
        const qint64 bottom = std::numeric_limits<int64_t>::min();
        // The largest raw value is 9223372036854775807. Two decimals round down to a raw value
        // ending in 5800, which fits. Three decimals would need one ending in 5810, three more
        // than the limit, and whole yuan would need one ending in 80000.
        QTest::newRow("largest, 4 decimals") << top << 4 << "922337203685477.5807";
        QTest::newRow("largest, 2 decimals") << top << 2 << "922337203685477.58";
        QTest::newRow("largest, 3 decimals rounds beyond") << top << 3 << "";
        QTest::newRow("largest, whole rounds beyond") << top << 0 << "";
        // The smallest raw value can be held but not written out with four decimals, so format
        // must throw here. One unit higher, in the row "smallest + 1", the text exists.
        QTest::newRow("smallest, 4 decimals") << bottom << 4 << "";
        QTest::newRow("smallest, 3 decimals rounds beyond") << bottom << 3 << "";
        QTest::newRow("smallest, 2 decimals") << bottom << 2 << "-922337203685477.58";
        QTest::newRow("smallest + 1, 4 decimals") << bottom + 1 << 4 << "-922337203685477.5807";
        QTest::newRow("smallest, whole rounds beyond") << bottom << 0 << "";
    }
    void edgesOfTheRange()
    {
        QFETCH(qint64, raw);
        QFETCH(int, decimals);
        QFETCH(QString, shown);
        const Money m = Money::fromRaw(raw);
        if (shown.isEmpty()) {
            // With four decimals there is nothing to round, so for that row just format is
            // expected to throw; with fewer decimals rounded must refuse as well.
            if (decimals < 4)
                QVERIFY_THROWS_EXCEPTION(MoneyOverflow, m.rounded(decimals));
            QVERIFY_THROWS_EXCEPTION(MoneyOverflow, m.format(decimals));
            return;
        }
        QCOMPARE(m.format(decimals), shown);
        // Guards against a wrapped result: rounding a negative amount must leave it negative, and
        // a positive one must not turn negative.
        QCOMPARE((m.rounded(decimals) < Money()), (raw < 0));
    }

    // A total the program shows reads back whatever its size; typed amounts keep their digit limit.
    void shownTextsReadBack()
    {
        // The list starts from the smallest value plus one, because the smallest itself cannot be
        // formatted with four decimals and so has no text to read back.
        for (const int64_t raw : {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min() + 1,
                 int64_t(1000000000000), int64_t(-50), int64_t(0)}) {
            const Money m = Money::fromRaw(raw);
            QCOMPARE(Money::parseShown(m.format(4)), m);
            QCOMPARE(Money::parseShown(m.toShortText()), m);
        }
        QCOMPARE(Money::parseShown("100000000")->raw(), qint64(1000000000000));
        QVERIFY(!Money::parse("100000000000000").has_value());
        // The same 15-digit text that parse refuses on the line above is taken by parseShown,
        // whose bound is the 64-bit range and not the count of typed digits.
        QCOMPARE(Money::parseShown("100000000000000")->raw(), qint64(1000000000000000000));
        // The first text is one raw unit above the largest value, the second lies below the
        // smallest, and the third would need 1e19 units. "1,000" is refused although parse takes
        // separators: shown texts carry none.
        for (const char* t :
            {"922337203685477.5808", "-922337203685477.58086", "1000000000000000", "1,000", "1e5", "", "abc"})
            QVERIFY2(!Money::parseShown(QString::fromUtf8(t)).has_value(), t);
    }

    // Generated texts of the pieces that broke the parsers: long digit runs, exponents, signs,
    // full-width digits, separators, points, nan/inf. Neither parser may crash or take an exponent,
    // and an accepted text must give the value of its plain decimal reading.
    void parsersFuzz()
    {
        // The point is listed twice, which doubles its chance of being picked, so more of the
        // texts look like decimals.
        static const QStringList pieces
            = {"0", "1", "7", "5", "9", "12345678901234567890", "00000", ".", ".", ",", "-", "+", "e", "E",
                "e-2000000000", "e+5", "１", "９", "nan", "inf", "Infinity", " ", "\t", "x", "٣", "0x", "1,234"};
        // These patterns are the outer limit of what may be accepted, not a definition of it: they
        // also match an empty text or a lone sign. Commas are allowed for money only, and there
        // only before the point.
        static const QRegularExpression plainMoney(QStringLiteral("^[+-]?[0-9,]*(\\.[0-9]*)?$"));
        static const QRegularExpression plainNumber(QStringLiteral("^[+-]?[0-9]*(\\.[0-9]*)?$"));
        // The fixed seed gives the same 5000 texts on each run, so a failure can be repeated.
        QRandomGenerator gen(20261226);
        int accepted = 0;
        for (int n = 0; n < 5000; ++n) {
            QString text;
            // bounded(6) gives 0 to 5, hence one to six pieces per text.
            const int count = 1 + int(gen.bounded(6));
            for (int i = 0; i < count; ++i)
                text += pieces.at(int(gen.bounded(qsizetype(pieces.size()))));
            const QString t = text.trimmed();
            const auto m = Money::parse(text);
            double number = 0;
            const bool numberOk = ParseNumber(text, &number);
            QVERIFY2(!m || plainMoney.match(t).hasMatch(), qPrintable(text));
            QVERIFY2(!numberOk || t.isEmpty() || plainNumber.match(t).hasMatch(), qPrintable(text));
            if (m) {
                ++accepted;
                QString plain = t;
                plain.remove(QLatin1Char(','));
                const double expected = plain.toDouble();
                // The allowed gap is half a raw unit, 0.00005, for rounding to four decimals, plus
                // a relative 1e-15 for the limited precision of a double in long amounts.
                QVERIFY2(
                    std::fabs(m->toDouble() - expected) <= 0.00005 + std::fabs(expected) * 1e-15, qPrintable(text));
                QCOMPARE(Money::parse(m->format(4)), m); // its own text reads back exactly
            }
            if (numberOk && !t.isEmpty())
                QVERIFY2(number == t.toDouble() && std::fabs(number) < 1e15, qPrintable(text));
        }
        // Without this count, parsers that refused everything would pass the loop.
        QVERIFY(accepted > 100); // the generator does reach the accepting paths
    }
    void arithmeticIsExact()
    {
        // Each 0.1 is stored as exactly 1000 units, so ten of them make 10000, one yuan. Summed as
        // doubles they would miss 1 by a tiny amount.
        Money sum;
        for (int i = 0; i < 10; ++i)
            sum += Money::fromDouble(0.1);
        QCOMPARE(sum, Money::fromYuan(1));
        QCOMPARE(Money::fromDouble(100).discounted(8.5), Money::fromDouble(85));
        QCOMPARE(Money::fromDouble(33.33).discounted(7.5).raw(), qint64(249975));
        QCOMPARE(Money::fromDouble(0.0001).times(0.5).raw(), qint64(0)); // half to even
        QCOMPARE(Money::fromDouble(0.0003).times(0.5).raw(), qint64(2));
        QCOMPARE(Money::fromDouble(1234.5).toShortText(), QStringLiteral("1234.5"));
        QCOMPARE(Money::fromYuan(100).toShortText(), QStringLiteral("100"));
    }
    void roundDecimals_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("expected");
        // As a binary double 2.675 lies slightly under the tie, so plain scaling and rounding
        // could give 2.67. The expected 2.68 follows the decimal digits as written.
        QTest::newRow("2.675") << 2 << 2.675 << 2.68;
        QTest::newRow("1.115") << 2 << 1.115 << 1.12;
        QTest::newRow("0.25 to one") << 1 << 0.25 << 0.2;
        QTest::newRow("2.5 to whole") << 0 << 2.5 << 2.0;
        QTest::newRow("3.5 to whole") << 0 << 3.5 << 4.0;
        QTest::newRow("negative") << 2 << -2.675 << -2.68;
        QTest::newRow("carry") << 2 << 9.995 << 10.0;
        QTest::newRow("short already") << 2 << 1.5 << 1.5;
        // A negative count of decimals acts like 0: 7.5 goes to the even whole number 8, not to
        // tens, which would give 10.
        QTest::newRow("negative n") << -1 << 7.5 << 8.0;
    }
    void roundDecimals()
    {
        QFETCH(int, n);
        QFETCH(double, x);
        QFETCH(double, expected);
        QCOMPARE(RoundDecimals(n, x), expected);
    }
    void moneyToChinese_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("1234.5") << "1234.5"
                                << "壹仟贰佰叁拾肆元伍角整";
        QTest::newRow("100") << "100"
                             << "壹佰元整";
        QTest::newRow("1001") << "1001"
                              << "壹仟零壹元整";
        // An empty tenths place between yuan and hundredths is read as a single 零. The closing 整
        // is absent because the amount reaches the hundredths.
        QTest::newRow("10.05") << "10.05"
                               << "壹拾元零伍分";
        QTest::newRow("12.34") << "12.34"
                               << "壹拾贰元叁角肆分";
        QTest::newRow("100000") << "100000"
                                << "壹拾万元整";
        QTest::newRow("100010000") << "100010000"
                                   << "壹亿零壹万元整";
        // A zero whole part gets no digit of its own, just the unit 元; zero itself therefore reads
        // 元整, and an empty amount leaves 整 alone.
        QTest::newRow("0.5") << "0.5"
                             << "元伍角整";
        QTest::newRow("0") << "0"
                           << "元整";
        QTest::newRow("empty") << ""
                               << "整";
        // Digits past the hundredths are not rounded away; they follow as bare numerals without a
        // unit.
        QTest::newRow("third decimal") << "12.3456"
                                       << "壹拾贰元叁角肆分伍陆";
        QTest::newRow("ten hundred million") << "1000000000"
                                             << "壹拾亿元整";
        QTest::newRow("hundred million") << "100000000"
                                         << "壹亿元整";
        // The digits split in groups of four as 12, 0034 and 0000: the leading zeros of the middle
        // group give one 零, and the empty last group gives nothing.
        QTest::newRow("above 亿 with 万") << "1200340000"
                                          << "壹拾贰亿零叁拾肆万元整";
    }
    void moneyToChinese()
    {
        QFETCH(QString, amount);
        QFETCH(QString, text);
        QCOMPARE(MoneyToChinese(amount), text);
    }
    void formatNumberNeverUsesExponent()
    {
        QCOMPARE(FormatNumber(1234567.5), QStringLiteral("1234567.5"));
        QCOMPARE(FormatNumber(2.0), QStringLiteral("2"));
        // Negative zero must not show its sign.
        QCOMPARE(FormatNumber(-0.0), QStringLiteral("0"));
    }
};

KARVEX_TEST(TestMoney)
#include "test_money.moc"
