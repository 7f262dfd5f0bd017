// Document numbers, the numeric keys and number parsing.
#include <QTest>

#include "core/dates.h"
#include "core/globals.h"
#include "core/routines.h"
#include "support/fixture.h"

// Checks document numbers, which are built from a kind prefix, the date as yymmdd, the operator id
// and a padded serial, and the parsers for quantities, amounts and guest counts. The next number
// follows from those already stored in the table of that kind, together with the global CurUserId
// and the Clock, so the tests steer it by inserting rows and setting these two. The fixture starts
// at 20 December 2026 with operator 001.
class TestRoutines : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void billNumbersCountPerDayAndOperator()
    {
        TestFixture fx;
        fx.loginAs("zhang", "张", "003");
        QCOMPARE(NextBillSerial(), QStringLiteral("XH26122000300001"));
        // The serial advances because this number is now stored; the expected value moves from
        // 00001 to 00002.
        fx.exec("insert into zdlshb(zdlsh) values('XH26122000300001')");
        QCOMPARE(NextBillSerial(), QStringLiteral("XH26122000300002"));
        // Another operator starts at 00001 on the same day, and so does the first operator on the
        // next day, one second past midnight.
        CurUserId = "004";
        QCOMPARE(NextBillSerial(), QStringLiteral("XH26122000400001"));
        CurUserId = "003";
        Clock::setFixed(QDateTime(QDate(2026, 12, 21), QTime(0, 0, 1)));
        QCOMPARE(NextBillSerial(), QStringLiteral("XH26122100300001"));
    }

    void serialsGrowPastFiveDigits()
    {
        TestFixture fx;
        fx.exec("insert into zdlshb(zdlsh) values('XH26122000109999')");
        QCOMPARE(NextBillSerial(), QStringLiteral("XH26122000110000"));
        // The padding to five digits is a minimum width: 99999 is followed by 100000, and the
        // number grows by one character instead of wrapping to 00000.
        fx.exec("insert into zdlshb(zdlsh) values('XH26122000199999')");
        QCOMPARE(NextBillSerial(), QStringLiteral("XH261220001100000"));
    }

    void otherDocumentKinds()
    {
        TestFixture fx;
        QCOMPARE(NextDepositNumber(), QStringLiteral("CQ26122000100001"));
        QCOMPARE(NextExpenseNumber(), QStringLiteral("ZC26122000100001"));
        QCOMPARE(NextWineCardNumber(), QStringLiteral("CJ26122000100001"));
        fx.exec("insert into x_zcb(djh) values('ZC26122000100041')");
        // Expense numbers continue from their own table, x_zcb, here from 00041 to 00042.
        QCOMPARE(NextExpenseNumber(), QStringLiteral("ZC26122000100042"));
        // The last argument is the width of the serial, so with 4 the number ends in 0001 after
        // operator 001.
        QCOMPARE(NextDocumentNumber("CZ", "zdlshb", "zdlsh", 4), QStringLiteral("CZ2612200010001"));
    }

    // The operator id has no fixed length and no separator, so XH2612201200007 could be read as
    // operator 12 with serial 00007 or as operator 1 with 200007. The rows pin that the id decides
    // which stored numbers count.
    void operatorIdIsMatchedExactly_data()
    {
        QTest::addColumn<QString>("operatorId");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("next");
        // Operator 1 must not continue operator 12's serial, nor a wildcard id anybody's.
        QTest::newRow("prefix of a longer id") << "1"
                                               << "XH2612201200007"
                                               << "XH261220100001";
        // Used as a LIKE pattern, 0_% would also match the number of operator 003 and continue at
        // 00042. Taken literally it matches nothing, so the serial starts at 00001.
        QTest::newRow("wildcards") << "0_%"
                                   << "XH26122000300041"
                                   << "XH2612200_%00001";
        QTest::newRow("own serial") << "12"
                                    << "XH2612201200007"
                                    << "XH2612201200008";
        // Ids whose last character sits at the edge of the case-blind order the number column sorts in.
        QTest::newRow("own serial, last letter Z") << "Z"
                                                   << "XH261220Z00007"
                                                   << "XH261220Z00008";
        QTest::newRow("own serial, last character @") << "@"
                                                      << "XH261220@00007"
                                                      << "XH261220@00008";
    }
    void operatorIdIsMatchedExactly()
    {
        QFETCH(QString, operatorId);
        QFETCH(QString, stored);
        QFETCH(QString, next);
        TestFixture fx;
        fx.exec(QStringLiteral("insert into zdlshb(zdlsh) values('%1')").arg(stored));
        // Set after the fixture, which starts with its own operator.
        CurUserId = operatorId;
        QCOMPARE(NextBillSerial(), next);
    }

    void numbersInRange_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("quantity max") << "quantity"
                                      << "99999" << true;
        QTest::newRow("quantity min") << "quantity"
                                      << "-99999" << true;
        // The bound applies to the value as typed: 99999.5 is refused, not rounded or cut to
        // 99999.
        QTest::newRow("quantity above") << "quantity"
                                        << "99999.5" << false;
        QTest::newRow("quantity far above") << "quantity"
                                            << "99999999999999" << false;
        QTest::newRow("quantity below") << "quantity"
                                        << "-100000" << false;
        // An empty field counts as a valid entry for quantities and guest counts.
        QTest::newRow("quantity empty") << "quantity"
                                        << "" << true;
        QTest::newRow("quantity nan") << "quantity"
                                      << "nan" << false;
        QTest::newRow("quantity inf") << "quantity"
                                      << "inf" << false;
        // Refused for its form, since its value, 100, would be well within range.
        QTest::newRow("quantity exponent") << "quantity"
                                           << "1e2" << false;
        // Amounts may carry separators, as they do for Money::parse. The limit is 99999999.99 on
        // either side of zero.
        QTest::newRow("amount max") << "amount"
                                    << "99,999,999.99" << true;
        QTest::newRow("amount min") << "amount"
                                    << "-99999999.99" << true;
        // Checked before any rounding to cents, which would have brought this back to the allowed
        // maximum.
        QTest::newRow("amount above") << "amount"
                                      << "99999999.991" << false;
        QTest::newRow("amount below") << "amount"
                                      << "-100000000" << false;
        QTest::newRow("amount tiny exponent") << "amount"
                                              << "1e-2000000000" << false;
        QTest::newRow("amount full-width") << "amount"
                                           << "１２" << false;
        QTest::newRow("guests 0") << "guests"
                                  << "0" << true;
        QTest::newRow("guests 999") << "guests"
                                    << "999" << true;
        // Leading zeros do not count against the three digits: this is 12 guests.
        QTest::newRow("guests leading zeros") << "guests"
                                              << "0012" << true;
        QTest::newRow("guests 1000") << "guests"
                                     << "1000" << false;
        QTest::newRow("guests negative") << "guests"
                                         << "-1" << false;
        QTest::newRow("guests fraction") << "guests"
                                         << "2.5" << false;
        // Guest counts are stricter than ParseNumber, which takes a trailing point as in "+5.".
        QTest::newRow("guests point") << "guests"
                                      << "2." << false;
        QTest::newRow("guests empty") << "guests"
                                      << "" << true;
    }
    void numbersInRange()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        // None of the rows parses to -7, so this start value shows whether the parser has written
        // to its target.
        double q = -7;
        int g = -7;
        if (kind == QLatin1String("quantity")) {
            QCOMPARE(ParseQuantity(text, &q), accepted);
            // Works both ways: an accepted text must also change the value, which includes the
            // empty one.
            QCOMPARE(q != -7, accepted); // a refusal leaves the value alone
        } else if (kind == QLatin1String("amount")) {
            QCOMPARE(ParseAmount(text).has_value(), accepted);
        } else {
            QCOMPARE(ParseGuestCount(text, &g), accepted);
        }
    }

    void foreignSerialIsAnError()
    {
        TestFixture fx;
        // The prefix, date and operator match, but the serial part is not a number. Starting again
        // at 00001 would hide the broken row, so an exception is expected.
        fx.exec("insert into zdlshb(zdlsh) values('XH261220001ABCDE')");
        QVERIFY_THROWS_EXCEPTION(std::exception, NextBillSerial());
    }

    void numericKeysAndNumbers()
    {
        // Codes 8 and 27 are Backspace and Escape, which must pass the filter or editing and
        // cancelling would stop working.
        QVERIFY(NumericKeyAllowed(QChar(8)) && NumericKeyAllowed(QChar(27)));
        QVERIFY(NumericKeyAllowed(QChar('7')) && NumericKeyAllowed(QChar('.')) && NumericKeyAllowed(QChar('-')));
        QVERIFY(!NumericKeyAllowed(QChar(' ')) && !NumericKeyAllowed(QChar('a')));
        double v = -1;
        // Starting from -1 proves that an empty text writes 0 and does not merely return true.
        QVERIFY(ParseNumber("", &v) && v == 0);
        QVERIFY(!ParseNumber("1.2.3", &v));
        // The full-width 1 is a digit to Unicode, and so to QChar::isDigit, hence the filter must
        // accept ASCII digits only.
        QVERIFY(!NumericKeyAllowed(QChar(0xFF11))); // full-width 1
        for (const char* t : {"nan", "inf", "-inf", "1e3", "0x10", "1,234", "１２", "1 2"})
            QVERIFY2(!ParseNumber(QString::fromUtf8(t), &v), t);
        // Fifteen integer digits are the limit here, one more than for typed money.
        QVERIFY(ParseNumber("999999999999999", &v) && v == 999999999999999.0); // 15 integer digits
        QVERIFY(!ParseNumber("1000000000000000", &v));
        // Outer blanks are ignored, and digits may be missing on one side of the point.
        QVERIFY(ParseNumber(" -.5 ", &v) && v == -0.5);
        QVERIFY(ParseNumber("+5.", &v) && v == 5);
    }
};

KARVEX_TEST(TestRoutines)
#include "test_routines.moc"
