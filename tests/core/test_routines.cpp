// Document numbers, the numeric keys and number parsing.
#include <QTest>

#include "core/dates.h"
#include "core/globals.h"
#include "core/routines.h"
#include "support/fixture.h"

class TestRoutines : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void billNumbersCountPerDayAndOperator()
    {
        TestFixture fx;
        fx.loginAs("zhang", "张", "003");
        QCOMPARE(NextBillSerial(), QStringLiteral("XH26122000300001"));
        fx.exec("insert into zdlshb(zdlsh) values('XH26122000300001')");
        QCOMPARE(NextBillSerial(), QStringLiteral("XH26122000300002"));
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
        QCOMPARE(NextExpenseNumber(), QStringLiteral("ZC26122000100042"));
        QCOMPARE(NextDocumentNumber("CZ", "zdlshb", "zdlsh", 4), QStringLiteral("CZ2612200010001"));
    }

    void foreignSerialIsAnError()
    {
        TestFixture fx;
        fx.exec("insert into zdlshb(zdlsh) values('XH261220001ABCDE')");
        QVERIFY_THROWS_EXCEPTION(std::exception, NextBillSerial());
    }

    void numericKeysAndNumbers()
    {
        QVERIFY(NumericKeyAllowed(QChar(8)) && NumericKeyAllowed(QChar(27)));
        QVERIFY(NumericKeyAllowed(QChar('7')) && NumericKeyAllowed(QChar('.')) && NumericKeyAllowed(QChar('-')));
        QVERIFY(!NumericKeyAllowed(QChar(' ')) && !NumericKeyAllowed(QChar('a')));
        double v = -1;
        QVERIFY(ParseNumber("", &v) && v == 0);
        QVERIFY(!ParseNumber("1.2.3", &v));
    }
};

KARVEX_TEST(TestRoutines)
#include "test_routines.moc"
