// The fee of a timed room, shared by the room board's notice and the cashier screen.
#include "core/timed_fee.h"

#include "core/db.h"
#include "core/routines.h"
#include "core/settings.h"

namespace {

// Seconds since a fixed day of the wall-clock reading, ignoring time zones and daylight saving.
qint64 WallSeconds(const QDateTime& dt)
{
    static const QDate epoch(2000, 1, 1);
    const QTime t = dt.time();
    return epoch.daysTo(dt.date()) * 86400 + t.hour() * 3600 + t.minute() * 60 + t.second();
}

} // namespace

qint64 WholeMinutesBetween(const QDateTime& from, const QDateTime& to)
{
    // Integer seconds, so that exactly 60 minutes never reads as 59.
    return (WallSeconds(to) - WallSeconds(from)) / 60;
}

TimedFeeResult TimedRoomFee(const TimedFeeRoom& room, const QDateTime& now, double toleranceMinutes)
{
    TimedFeeResult r;
    r.tolerance = toleranceMinutes;
    r.minutes = WholeMinutesBetween(room.start, now);
    const double covered = room.coveredHours * 60;
    if (double(r.minutes) > covered) {
        const qint64 further = qint64(double(r.minutes) - covered); // cut toward zero
        r.hours = further / 60;
        if (double(further % 60) > toleranceMinutes)
            ++r.hours;
        r.beyondCovered = true;
    }
    r.fee = room.base + Money::fromRaw(room.rate.raw() * r.hours);
    return r;
}

TimedFeeResult TimedRoomFee(const TimedFeeRoom& room, const QDateTime& now)
{
    double tolerance = 0;
    const QString text = AppSettings().extraHourAfterMinutes;
    if (!ParseNumber(text, &tolerance))
        throw TimedFeeError(QStringLiteral("“%1”不是有效的数值：请在系统设置中改正超时分钟数。").arg(text));
    return TimedRoomFee(room, now, tolerance);
}

qint64 TimedFeeResult::cashierQuantity() const
{
    if (beyondCovered)
        return minutes / 60;
    qint64 q = minutes / 60;
    if (double(minutes % 60) > tolerance)
        ++q;
    return q < 1 ? 1 : q;
}

QString TimedFeeResult::elapsedText() const
{
    return QStringLiteral("%1小时%2分").arg(minutes / 60).arg(minutes % 60);
}

bool LoadTimedFeeRoom(const QString& roomNo, TimedFeeRoom* room)
{
    Query q(QStringLiteral("select djsj,qxssl,zdje,xsfy from ftb where fjh= :fjh"));
    q.bind(QStringLiteral("fjh"), roomNo);
    if (!q.exec().first())
        return false;
    room->start = q.dateTime(QStringLiteral("djsj"));
    room->coveredHours = q.dbl(QStringLiteral("qxssl"));
    room->base = q.money(QStringLiteral("zdje"));
    room->rate = q.money(QStringLiteral("xsfy"));
    return true;
}
