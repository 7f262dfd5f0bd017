// The timed room fee: minutes, further hours, the fee and the cashier's quantity.
#include <QTest>

#include "core/dates.h"
#include "core/db.h"
#include "core/timed_fee.h"
#include "support/fixture.h"

// Checks the room fee from the elapsed minutes up to the amount charged. WholeMinutesBetween gives
// the minutes, TimedRoomFee takes off the covered hours and charges the base plus a rate for each
// further hour, and the result also yields the elapsed text and the cashier's quantity. The
// tolerance is either passed as the third argument or, when that is left out, read from the
// settings, so tests of the second kind need a TestFixture first. The last test starts from a
// stored room row instead of a struct built by hand.
class TestTimedFee : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fee_data()
    {
        QTest::addColumn<double>("covered");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<qint64>("hours");
        QTest::addColumn<double>("fee");
        QTest::addColumn<qint64>("quantity");
        // base 100, 50 an hour, tolerance 15 minutes
        QTest::newRow("within covered hours") << 2.0 << 90 << qint64(0) << 100.0 << qint64(2);
        // 125 - 120 covered = 5 further minutes, within the tolerance, so the base of 100 is the
        // whole fee.
        QTest::newRow("5 further minutes") << 2.0 << 125 << qint64(0) << 100.0 << qint64(2);
        QTest::newRow("15 further minutes equal tolerance") << 2.0 << 135 << qint64(0) << 100.0 << qint64(2);
        // The tolerance must be exceeded, not just reached: 15 further minutes cost nothing, 16
        // cost a full hour.
        QTest::newRow("16 further minutes") << 2.0 << 136 << qint64(1) << 150.0 << qint64(2);
        QTest::newRow("1 hour 15 further") << 2.0 << 195 << qint64(1) << 150.0 << qint64(3);
        // 196 - 120 = 76 minutes is one whole hour and 16 left over; the rest passes the tolerance
        // and counts as a second hour, so 100 + 2 * 50 = 200. The tolerance applies to the
        // remainder of each stay, not only to its first further hour.
        QTest::newRow("1 hour 16 further") << 2.0 << 196 << qint64(2) << 200.0 << qint64(3);
        QTest::newRow("exactly covered") << 2.0 << 120 << qint64(0) << 100.0 << qint64(2);
        QTest::newRow("nothing covered 10 minutes") << 0.0 << 10 << qint64(0) << 100.0 << qint64(0);
        QTest::newRow("nothing covered 16 minutes") << 0.0 << 16 << qint64(1) << 150.0 << qint64(0);
        // The quantity is 1 when no time has passed, although 10 minutes above give 0.
        QTest::newRow("nothing covered no time") << 0.0 << 0 << qint64(0) << 100.0 << qint64(1);
        QTest::newRow("one hour is 60 minutes") << 0.0 << 60 << qint64(1) << 150.0 << qint64(1);
        QTest::newRow("half an hour covered") << 0.5 << 46 << qint64(1) << 150.0 << qint64(0);
        // A start later than now gives negative minutes; the fee stays at the base and does not
        // drop below it.
        QTest::newRow("clock set back") << 2.0 << -30 << qint64(0) << 100.0 << qint64(1);
        // 1441 - 120 = 1321 minutes, which is 22 hours and 1 minute; the minute is tolerated, so
        // 100 + 22 * 50 = 1200.
        QTest::newRow("long stay") << 2.0 << 24 * 60 + 1 << qint64(22) << 1200.0 << qint64(24);
    }
    void fee()
    {
        QFETCH(double, covered);
        QFETCH(int, minutes);
        QFETCH(qint64, hours);
        QFETCH(double, fee);
        QFETCH(qint64, quantity);
        const QDateTime now(QDate(2026, 12, 20), QTime(21, 5, 9));
        // The start is counted back from a fixed now, so the outcome does not depend on when the
        // test runs; minutes of -30 put the start after now.
        TimedFeeRoom room {now.addSecs(-60 * qint64(minutes)), covered, Money::fromYuan(100), Money::fromYuan(50)};
        const TimedFeeResult r = TimedRoomFee(room, now, 15);
        QCOMPARE(r.minutes, qint64(minutes));
        QCOMPARE(r.hours, hours);
        QCOMPARE(r.fee, Money::fromDouble(fee));
        QCOMPARE(r.cashierQuantity(), quantity);
    }

    void minutesAreWholeSecondsOfTheWallClock_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<qint64>("minutes");
        const QDate d(2026, 12, 20);
        QTest::newRow("one hour") << QDateTime(d, QTime(20, 5, 9)) << QDateTime(d, QTime(21, 5, 9)) << qint64(60);
        // The real gap is 3599.001 seconds, which would make 59 minutes; dropping the milliseconds
        // of each time first gives 3600 seconds and 60.
        QTest::newRow("milliseconds cut on both sides")
            << QDateTime(d, QTime(20, 5, 9, 999)) << QDateTime(d, QTime(21, 5, 9, 0)) << qint64(60);
        QTest::newRow("one second short")
            << QDateTime(d, QTime(20, 5, 10)) << QDateTime(d, QTime(21, 5, 9)) << qint64(59);
        QTest::newRow("over midnight") << QDateTime(d, QTime(23, 50, 0)) << QDateTime(d.addDays(1), QTime(0, 10, 0))
                                       << qint64(20);
        // -90 seconds is cut towards zero to -1, not rounded down to -2.
        QTest::newRow("back 90 seconds") << QDateTime(d, QTime(21, 6, 39)) << QDateTime(d, QTime(21, 5, 9))
                                         << qint64(-1);
    }
    void minutesAreWholeSecondsOfTheWallClock()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, now);
        QFETCH(qint64, minutes);
        QCOMPARE(WholeMinutesBetween(start, now), minutes);
    }

    void elapsedText()
    {
        const QDateTime now(QDate(2026, 12, 20), QTime(21, 5, 9));
        TimedFeeRoom room {now.addSecs(-136 * 60), 2, Money::fromYuan(100), Money::fromYuan(50)};
        // The text covers the whole stay, covered hours included: 136 = 2 * 60 + 16.
        QCOMPARE(TimedRoomFee(room, now, 15).elapsedText(), QStringLiteral("2小时16分"));
    }

    void toleranceComesFromTheSettings_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<double>("fee");
        QTest::newRow("decimals below") << "15.5" << 135 << 100.0;
        // 16 further minutes exceed 15.5. Rounding the setting up to 16 would wrongly leave this
        // stay at 100.
        QTest::newRow("decimals above") << "15.5" << 136 << 150.0;
        QTest::newRow("zero") << "0" << 121 << 150.0;
        QTest::newRow("thirty") << "30" << 150 << 100.0;
    }
    void toleranceComesFromTheSettings()
    {
        QFETCH(QString, setting);
        QFETCH(int, minutes);
        QFETCH(double, fee);
        TestFixture fx;
        fx.settings().extraHourAfterMinutes = setting;
        const QDateTime now(QDate(2026, 12, 20), QTime(21, 5, 9));
        TimedFeeRoom room {now.addSecs(-60 * qint64(minutes)), 2, Money::fromYuan(100), Money::fromYuan(50)};
        // Without a third argument the tolerance comes from the setting changed above.
        QCOMPARE(TimedRoomFee(room, now).fee, Money::fromDouble(fee));
    }

    void toleranceThatIsNoNumberStops()
    {
        TestFixture fx;
        fx.settings().extraHourAfterMinutes = QStringLiteral("15分");
        const QDateTime now(QDate(2026, 12, 20), QTime(21, 5, 9));
        TimedFeeRoom room {now.addSecs(-200 * 60), 2, Money::fromYuan(100), Money::fromYuan(50)};
        // Text that merely starts with a number is refused with an exception, so no fee is worked
        // out from a guessed tolerance.
        QVERIFY_THROWS_EXCEPTION(TimedFeeError, TimedRoomFee(room, now));
    }

    void loadsTheRoomRow()
    {
        TestFixture fx;
        fx.exec(QStringLiteral("insert into ftb (fjh,fjmc,sfjf,djsj,qxssl,zdje,xsfy) "
                               "values ('A01','大包',1,'2026-12-20 18:49:00',2,:zdje,:xsfy)"),
            {{QStringLiteral("zdje"), QVariant::fromValue<qint64>(Money::fromYuan(100).raw())},
                {QStringLiteral("xsfy"), QVariant::fromValue<qint64>(Money::fromDouble(50.5).raw())}});
        TimedFeeRoom room;
        QVERIFY(!LoadTimedFeeRoom(QStringLiteral("B09"), &room));
        // The room is found although its number is typed in lower case.
        QVERIFY(LoadTimedFeeRoom(QStringLiteral("a01"), &room));
        const TimedFeeResult r = TimedRoomFee(room, Clock::now());
        QCOMPARE(r.minutes, qint64(136));
        // From 18:49 to the fixture's 21:05 is 136 minutes, 16 beyond the 2 covered hours, so one
        // hour at 50.5 is added to 100.
        QCOMPARE(r.fee, Money::fromDouble(150.5));
    }
};

KARVEX_TEST(TestTimedFee)
#include "test_timed_fee.moc"
