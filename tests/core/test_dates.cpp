// The date codec: what the columns hold reads back as the same local date-time the program's clock gives.
#include <QTest>

#include "core/dates.h"
#include "support/fixture.h"

// Feeds stored texts to dates::dateTimeFrom and compares each result with an expected QDateTime,
// then checks the opposite direction, dates::toDb, on dates and date-times. In the data table an
// invalid QDateTime marks text that must not be read as a date. None of the tests opens a database
// fixture.
class TestDates : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void storedTextsReadBack_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDateTime>("expected");
        const QDate d(2026, 12, 20);
        QTest::newRow("date-time") << "2026-12-20 19:05:09" << QDateTime(d, QTime(19, 5, 9));
        QTest::newRow("date only") << "2026-12-20" << QDateTime(d, QTime(0, 0));
        QTest::newRow("blanks around") << " 2026-12-20 19:05:09 " << QDateTime(d, QTime(19, 5, 9));
        QTest::newRow("ISO with T") << "2026-12-20T19:05:09" << QDateTime(d, QTime(19, 5, 9));
        QTest::newRow("with milliseconds") << "2026-12-20 19:05:09.250" << QDateTime(d, QTime(19, 5, 9, 250));
        // A bare time is placed on 1899-12-30, so it reads as a valid date-time.
        QTest::newRow("time of day only") << "19:05:09" << QDateTime(QDate(1899, 12, 30), QTime(19, 5, 9));
        QTest::newRow("leap day") << "2028-02-29 00:00:01" << QDateTime(QDate(2028, 2, 29), QTime(0, 0, 1));
        QTest::newRow("no such day") << "2026-02-30 10:00:00" << QDateTime();
        // Hour 25 costs only the time and leaves the day at midnight, while the impossible day in
        // the row above yields nothing.
        QTest::newRow("no such hour, date kept") << "2026-12-20 25:00:00" << QDateTime(d, QTime(0, 0));
        QTest::newRow("not digits") << "2026-1a-20 10:00:00" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
    }
    void storedTextsReadBack()
    {
        QFETCH(QString, stored);
        QFETCH(QDateTime, expected);
        const QDateTime got = dates::dateTimeFrom(stored);
        QCOMPARE(got.isValid(), expected.isValid());
        if (!expected.isValid())
            return;
        QCOMPARE(got, expected);
        // Local and UTC times mixed would move a timed fee by the zone's offset.
        QCOMPARE(got.timeSpec(), Clock::now().timeSpec());
    }

    void writtenAsTheTwoForms()
    {
        QCOMPARE(dates::toDb(QDate(2026, 1, 2)), QString("2026-01-02"));
        // The 600 ms are cut off, not rounded: second 5.6 is written as 05.
        QCOMPARE(dates::toDb(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 600))), QString("2026-01-02 03:04:05"));
        // Below year 1000 the expected text comes from Qt's own yyyy formatting, so the two must
        // agree on padding.
        QCOMPARE(dates::toDb(QDate(999, 1, 2)), QDate(999, 1, 2).toString("yyyy-MM-dd"));
        QCOMPARE(dates::toDb(QDate()), QString());
        QCOMPARE(dates::toDb(QDateTime()), QString());
    }
};

KARVEX_TEST(TestDates)
#include "test_dates.moc"
