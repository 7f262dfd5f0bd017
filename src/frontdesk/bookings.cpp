// Room bookings without widgets.
#include "frontdesk/bookings.h"

#include <QDateTime>
#include <QTime>

#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/routines.h"
#include "frontdesk/room_ops.h"
#include "ledger/rooms.h"

namespace {

// Records and cancels bookings as rows of ftydb, and reports each result as text instead of
// showing it. BookRoom checks the input from room to time, stops at the first refusal and then
// inserts one row. CancelBooking asks RoomHeldByTodaysBooking whether another row still holds the
// room before it frees the room and deletes its own row. The drq and sj values that BookRoom
// writes are what that test later reads.
const QString kSlotTaken = QStringLiteral("些时间段有人预订了此包厢！");

// Leaves ok false. Without a focus name, as for a taken slot, the caller gets a message but no box
// to correct.
BookingOutcome Refuse(const QString& text, const char* focus = nullptr)
{
    BookingOutcome o;
    o.message = text;
    if (focus)
        o.focus = QString::fromLatin1(focus);
    return o;
}

} // namespace

BookingOutcome BookRoom(const BookingInput& in)
{
    if (in.roomText.isEmpty())
        return Refuse(QStringLiteral("请选择包厢号！"), "cb1");
    int guests = 0;
    // A blank box skips the checks and leaves 0.
    if (!in.guests.trimmed().isEmpty()) {
        bool ok = false;
        guests = in.guests.trimmed().toInt(&ok);
        // Letters, negatives and numbers too large for an int, such as 99999999999, end here;
        // other out-of-range counts get the range text below.
        if (!ok || guests < 0)
            return Refuse(QStringLiteral("“人数”应为整数：") + in.guests.trimmed(), "Edit1");
        if (!ParseGuestCount(in.guests, &guests))
            return Refuse(GuestsRangeText(QStringLiteral("人数")), "Edit1");
    }
    if (in.period.isEmpty())
        return Refuse(QStringLiteral("请选择名称！"), "cb2");
    const QDate date = QDate::fromString(in.date.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return Refuse(QStringLiteral("“登记时间”不是有效的日期：") + in.date.trimmed(), "Edit2");
    const QTime time = QTime::fromString(in.time.trimmed(), QStringLiteral("H:mm"));
    if (!time.isValid())
        return Refuse(QStringLiteral("“登记时间”不是有效的时间：") + in.time.trimmed(), "esj");

    // Cuts at the first blank: "101 Rose" gives "101", and a text without a blank is kept whole.
    const QString roomNo = in.roomText.section(QLatin1Char(' '), 0, 0);
    try {
        // No query looks for a free slot first; the insert itself decides, so two simultaneous
        // bookings cannot both pass.
        Query(QStringLiteral("insert into ftydb(fjh,fjmc,rs,ydsj,drq,sj,dh,bz,cs,czy)"
                             " values(:fjh,:fjmc,:rs,:ydsj,:drq,:sj,:dh,:bz,:cs,:czy )"))
            .bind(QStringLiteral("fjh"), roomNo)
            .bind(QStringLiteral("fjmc"), in.roomText)
            .bind(QStringLiteral("rs"), guests)
            .bind(QStringLiteral("ydsj"), QDateTime(date, time))
            .bind(QStringLiteral("drq"), date)
            .bind(QStringLiteral("sj"), dates::timeText(time))
            .bind(QStringLiteral("dh"), in.contact)
            .bind(QStringLiteral("bz"), in.remark)
            .bind(QStringLiteral("cs"), in.period)
            .bind(QStringLiteral("czy"), CurLoginUser)
            .exec();
    } catch (const DbError& e) {
        // The slot index refuses a second booking of the room, period and date.
        if (e.text().contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive))
            return Refuse(kSlotTaken);
        // Other database errors go on to the caller, who must catch them.
        throw;
    }
    BookingOutcome o;
    o.ok = true;
    o.message = QStringLiteral("预订成功！");
    return o;
}

bool RoomHeldByTodaysBooking(const QString& roomNo, qint64 except)
{
    const BookingWindow afternoon = ReadBookingWindow(QStringLiteral("下午"));
    const BookingWindow evening = ReadBookingWindow(QStringLiteral("晚上"));
    const QTime now = Clock::now().time();
    const QTime nowSeconds(now.hour(), now.minute(), now.second());
    // The half-open day range also matches a drq stored with a time of day.
    Query q(QStringLiteral("select sj from ftydb where fjh= :fjh and drq>= :drq and drq< :next and iid<> :iid"));
    q.bind(QStringLiteral("fjh"), roomNo)
        .bind(QStringLiteral("drq"), Clock::today())
        .bind(QStringLiteral("next"), Clock::today().addDays(1))
        .bind(QStringLiteral("iid"), except)
        .exec();
    while (q.next()) {
        const QTime t = BookedTimeOf(q.str(QStringLiteral("sj")));
        if (!t.isValid())
            continue;
        // The booked time picks the window, and now must lie in the same one. With a window of
        // 12:00 to 17:00, a 14:30 booking already holds the room at 13:00.
        const BookingWindow* w = afternoon.contains(t) ? &afternoon : evening.contains(t) ? &evening : nullptr;
        if (w && w->contains(nowSeconds))
            return true;
    }
    return false;
}

QString CancelBooking(qint64 iid)
{
    try {
        Transaction t;
        Query b(QStringLiteral("select fjh, drq from ftydb where iid= :iid"));
        b.bind(QStringLiteral("iid"), iid);
        if (!b.first())
            return QStringLiteral("取消失败！");
        const QString roomNo = b.str(QStringLiteral("fjh"));
        // Room and date must be read before the delete. A booking for another day leaves the
        // room's state alone.
        const bool today = dates::dateFrom(b.value(QStringLiteral("drq"))) == Clock::today();
        if (today && !RoomHeldByTodaysBooking(roomNo, iid))
            UnbookRoom(roomNo);
        Query(QStringLiteral("delete from ftydb where iid= :iid")).bind(QStringLiteral("iid"), iid).exec();
        t.commit();
    } catch (const DbError&) {
        return QStringLiteral("取消失败！");
    }
    return {};
}
