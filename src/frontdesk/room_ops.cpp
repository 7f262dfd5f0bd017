// Bookings, opening, the open-room edit and cancelling an opening.
#include "frontdesk/room_ops.h"

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/routines.h"
#include "core/settings.h"
#include "core/timed_fee.h"
#include "frontdesk/consumption_lines.h"

// Reads and changes the state of rooms for the front desk: tile texts and pictures, the pass that
// marks booked rooms, opening, editing and cancelling an opening, and the notice shown for a room.
// Input is parsed before a transaction starts, and a refused check throws FrontdeskRefusal, which
// leaves the open transaction without its commit. The room row in ftb holds the state, while
// ftxhmxlsb holds the lines consumed there and ftydb the bookings. Opening writes the bill number,
// the occupation and any fixed fee together, and cancelling removes the room's lines before it
// frees the room.
QStringList SplitText(const QString& text, QChar separator)
{
    return text.split(separator, Qt::KeepEmptyParts);
}

// Takes back what TileCaption joined: "A01 大包" gives "A01". A room number must hold no blank, or
// it would be cut there. An empty caption gives an empty number.
QString RoomNumberOf(const QString& caption)
{
    return SplitText(caption.trimmed(), QLatin1Char(' ')).value(0);
}

QString TileCaption(const QString& room, const QString& roomType)
{
    return room.trimmed() + QLatin1Char(' ') + roomType.trimmed();
}

QString RoomPicture(const QString& state)
{
    // The default also stands for the occupied state and for any state other than free and booked.
    QString file = QStringLiteral("pic/yr.bmp");
    if (state == RoomStateWord(RoomState::Free))
        file = QStringLiteral("pic/wr.bmp");
    else if (state == RoomStateWord(RoomState::Booked))
        file = QStringLiteral("pic/yd.bmp");
    return ProgramFolder() + file;
}

QString StateOfRoom(const QString& room)
{
    return Scalar(QStringLiteral("select fjzt from ftb where fjh= :fjh"), {{QStringLiteral("fjh"), room}}).toString();
}

namespace {

QTime TimeOfText(const QString& stored)
{
    QString t = stored.trimmed();
    // Only the part after the last blank is parsed, so a date followed by 18:30:00 and a plain
    // 18:30:00 read the same.
    const int blank = t.lastIndexOf(QLatin1Char(' '));
    if (blank >= 0)
        t = t.mid(blank + 1);
    // The formats are tried from strict to loose: 9:05:00 needs the second and 9:05 the third.
    // Text that fits none gives an invalid time, which callers must test.
    QTime time = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(t, QStringLiteral("H:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(t, QStringLiteral("H:mm"));
    return time;
}

} // namespace

// Gives other code the same reading of sj that RunBookingPass uses.
QTime BookedTimeOf(const QString& stored)
{
    return TimeOfText(stored);
}

BookingWindow ReadBookingWindow(const QString& period)
{
    BookingWindow w;
    Query q(QStringLiteral("select * from ccb where cc= :cc"));
    q.bind(QStringLiteral("cc"), period);
    if (q.exec().first()) {
        const QTime from = TimeOfText(q.str(QStringLiteral("kssj")));
        const QTime to = TimeOfText(q.str(QStringLiteral("jssj")));
        // Both ends must parse. Otherwise the window stays 0:00 to 0:00, and since the end is
        // excluded it contains no time at all.
        if (from.isValid() && to.isValid()) {
            w.from = from;
            w.to = to;
        }
    }
    return w;
}

int RunBookingPass()
{
    const BookingWindow afternoon = ReadBookingWindow(QStringLiteral("下午"));
    const BookingWindow evening = ReadBookingWindow(QStringLiteral("晚上"));
    // The clock is read once, so each booking of the pass is judged against the same moment.
    const QDateTime nowFull = Clock::now();
    // Rebuilt without milliseconds, which gives it the same precision as the stored times.
    const QTime now(nowFull.time().hour(), nowFull.time().minute(), nowFull.time().second());
    // The range from today up to but not including tomorrow also matches a drq that carries a time
    // of day.
    Query q(QStringLiteral("select fjh,sj from ftydb where drq>= :drq and drq< :next"));
    q.bind(QStringLiteral("drq"), nowFull.date()).bind(QStringLiteral("next"), nowFull.date().addDays(1)).exec();
    int changed = 0;
    while (q.next()) {
        const QTime t = TimeOfText(q.str(QStringLiteral("sj")));
        if (!t.isValid())
            continue;
        const BookingWindow* w = nullptr;
        // A time lying in both periods counts as afternoon, because that window is tested first.
        if (afternoon.contains(t))
            w = &afternoon;
        else if (evening.contains(t))
            w = &evening;
        // The booking and the present moment must share a period. With an afternoon of 12:00 to
        // 18:00, a booking for 15:00 takes effect in a pass at 13:00, but not at 11:59 or at
        // 18:00.
        if (!w || !w->contains(now))
            continue;
        changed += BookFreeRoom(q.str(QStringLiteral("fjh"))) ? 1 : 0;
    }
    return changed;
}

// Bookings of other days stay. CancelOpening calls this within its own transaction.
void DeleteTodaysBookings(const QString& room)
{
    Query q(QStringLiteral("delete from ftydb where fjh= :fjh and drq>= :drq and drq< :next"));
    q.bind(QStringLiteral("fjh"), room)
        .bind(QStringLiteral("drq"), Clock::today())
        .bind(QStringLiteral("next"), Clock::today().addDays(1))
        .exec();
}

int ParseGuests(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    // Only the success flag matters here: it separates text that is no integer from a number out
    // of range, so each gets its own message. A number too long for an int also counts as a wrong
    // format.
    t.toInt(&ok);
    if (!ok)
        throw FrontdeskRefusal(QStringLiteral("消费人数格式不对，应为整数！"));
    int n = 0;
    if (!ParseGuestCount(t, &n))
        throw FrontdeskRefusal(GuestsRangeText(QStringLiteral("消费人数")));
    return n;
}

Money ParseDeposit(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // The format is tested before the range, so the range message appears only for text that is a
    // number.
    const auto m = Money::parse(t);
    if (!m)
        throw FrontdeskRefusal(QStringLiteral("押金或预收包厢费格式不对，应为数字！"));
    if (!InAmountRange(*m))
        throw FrontdeskRefusal(AmountRangeText(QStringLiteral("押金或预收包厢费")));
    return *m;
}

OpeningResult OpenRoom(const OpeningInput& in)
{
    // Both texts are parsed before the transaction, so bad input is refused before the database is
    // touched.
    const int guests = ParseGuests(in.guests);
    const Money deposit = ParseDeposit(in.deposit);

    Transaction tx;
    Query roomRow(QStringLiteral("select * from ftb where fjh= :fjh"));
    roomRow.bind(QStringLiteral("fjh"), in.room);
    if (!roomRow.exec().first())
        throw FrontdeskRefusal(QStringLiteral("没有此包厢：") + in.room);
    // Only an occupied room is refused; a booked one may be opened like a free one.
    if (roomRow.str(QStringLiteral("fjzt")) == RoomStateWord(RoomState::Occupied))
        throw FrontdeskRefusal(QStringLiteral("此包厢已占用！"));

    OpeningResult result;
    // The number shown when the dialog opened may have been issued meanwhile: take the next one then.
    result.billNumber = in.billNumber;
    // A proposed number counts as taken once zdlshb holds it. A count of 0 keeps the proposal; a
    // count of 1, or no proposal at all, fetches the next serial.
    const bool taken = result.billNumber.isEmpty()
        || Scalar(QStringLiteral("select count(*) from zdlshb where zdlsh= :zdlsh"),
               {{QStringLiteral("zdlsh"), result.billNumber}})
                .toInt()
            > 0;
    if (taken)
        result.billNumber = NextBillSerial();
    // Registered in the same transaction as the opening, so an opening that fails does not use up
    // the number here.
    Exec(QStringLiteral("insert into zdlshb(zdlsh) values(:zdlsh)"), {{QStringLiteral("zdlsh"), result.billNumber}});

    // One moment serves both the room and its fee line, so the two times agree.
    const QDateTime now = Clock::now();
    RoomOpening opening;
    opening.billNumber = result.billNumber;
    opening.ticket = in.ticket;
    opening.salesman = in.salesman;
    opening.guests = guests;
    opening.deposit = deposit;
    opening.openedAt = now;
    OccupyRoom(in.room, opening);

    // roomRow still holds the row as read before OccupyRoom; flag, fee and room name come from
    // there.
    const bool timed = roomRow.flag(QStringLiteral("sfjf"));
    const Money fee = roomRow.money(QStringLiteral("zdje"));
    const int feeLines
        = Scalar(QStringLiteral("select count(*) as expr1001 from ftxhmxlsb where fjh= :fjh and xmmc= :xmmc "),
            {{QStringLiteral("fjh"), in.room}, {QStringLiteral("xmmc"), QStringLiteral("包厢费")}})
              .toInt();
    // The fixed fee is booked only for a room not charged by time, without a fee line already, and
    // with a fee other than zero. The line count prevents a second fee for the same room.
    if (!timed && feeLines == 0 && !fee.isZero()) {
        const QString name = QStringLiteral("包厢费");
        // The quantity is 1, so price and amount are the same: a fee of 200 puts 200 into yfhdj,
        // xsje, zkdj and zkhje.
        QVariantMap line {
            {QStringLiteral("fjh"), in.room},
            {QStringLiteral("fjmc"), roomRow.str(QStringLiteral("fjmc"))},
            {QStringLiteral("zdlsh"), result.billNumber},
            {QStringLiteral("reallsh"), result.billNumber},
            {QStringLiteral("sgdh"), in.ticket},
            {QStringLiteral("rs"), guests},
            {QStringLiteral("djsj"), now},
            {QStringLiteral("djrq"), now.date()},
            {QStringLiteral("czy"), CurLoginUser},
            {QStringLiteral("xmmc"), name},
            {QStringLiteral("xmmcbz"), name},
            {QStringLiteral("xl"), name},
            {QStringLiteral("pyjsm"), QStringLiteral("bxf")},
            {QStringLiteral("sl"), 1.0},
            {QStringLiteral("dw"), QStringLiteral("间")},
            {QStringLiteral("yfhdj"), QVariant::fromValue(fee)},
            {QStringLiteral("xsje"), QVariant::fromValue(fee)},
            {QStringLiteral("zkdj"), QVariant::fromValue(fee)},
            {QStringLiteral("zkhje"), QVariant::fromValue(fee)},
            {QStringLiteral("zkd"), 10.0},
            {QStringLiteral("fwy"), in.salesman},
            {QStringLiteral("dyf"), QStringLiteral("否")},
            {QStringLiteral("dl"), QStringLiteral("收银台")},
        };
        dataModule().roomLines.insert(BoundRow(line));
        result.roomFeeLine = true;
    }
    tx.commit();
    return result;
}

void UpdateOpenRoom(const OpenRoomChange& in)
{
    const int guests = ParseGuests(in.guests);
    const Money deposit = ParseDeposit(in.deposit);
    Transaction tx;
    // The state is left as it is: the edit only adjusts an open room.
    Query up(QStringLiteral("update ftb set xhrs= :xhrs,sgdh= :sgdh,fwy= :fwy,sc= :sc,yjjez= :yjjez where fjh= :fjh"));
    // Every field is overwritten: an empty guests or deposit text is stored as 0, not left at its
    // old value.
    up.bind(QStringLiteral("xhrs"), guests)
        .bind(QStringLiteral("sgdh"), in.ticket)
        .bind(QStringLiteral("fwy"), in.salesman)
        .bind(QStringLiteral("sc"), 0)
        .bind(QStringLiteral("yjjez"), deposit)
        .bind(QStringLiteral("fjh"), in.room)
        .exec();
    // The lines carry their own salesman, so they are updated with the room to keep both in
    // agreement.
    Exec(QStringLiteral("update ftxhmxlsb set fwy= :fwy  where fjh= :fjh"),
        {{QStringLiteral("fwy"), in.salesman}, {QStringLiteral("fjh"), in.room}});
    tx.commit();
}

void CancelOpening(const QString& room)
{
    Transaction tx;
    if (IsPreparedForCheckout(room))
        throw FrontdeskRefusal(QStringLiteral("此台号准备结帐了不能取消！"));
    const QString state = StateOfRoom(room);
    // Only a free room is refused, so a booked room can be cancelled as well.
    if (state == RoomStateWord(RoomState::Free))
        throw FrontdeskRefusal(QStringLiteral("此台号是空闲状态，不用取消！"));
    const QVariantMap p {{QStringLiteral("fjh"), room}};
    Exec(QStringLiteral("delete from ftxhmxlsb where fjh= :fjh"), p);
    // Today's bookings must go too, or the next RunBookingPass could mark the freed room as booked
    // again.
    DeleteTodaysBookings(room);
    Exec(QStringLiteral("delete from dxjzfjb where fjh= :fjh"), p);
    Exec(QStringLiteral("delete from zbjzfjb where fjh= :fjh"), p);
    FreeRoom(room);
    tx.commit();
}

RoomNotice BuildRoomNotice(const QString& room)
{
    RoomNotice n;
    Query q(QStringLiteral("select * from ftb where fjh= :fjh"));
    q.bind(QStringLiteral("fjh"), room);
    // An unknown room gives a notice with empty title and text and the default size.
    if (!q.exec().first())
        return n;
    const QString crlf = QStringLiteral("\r\n");
    const QString state = q.str(QStringLiteral("fjzt"));
    const QString number = QStringLiteral("当前餐台号：") + room;
    if (state == RoomStateWord(RoomState::Free)) {
        n.title = QStringLiteral("餐台信息(空闲)");
        n.text = number + crlf + QStringLiteral("额定人数：") + q.str(QStringLiteral("edrs")) + QStringLiteral(" 人");
        return n;
    }
    // Any state other than free and occupied is shown as booked.
    if (state != RoomStateWord(RoomState::Occupied)) {
        n.title = QStringLiteral("餐台信息(预订)");
        n.text = number + crlf + QStringLiteral("消费人数：") + q.str(QStringLiteral("xhrs")) + QStringLiteral(" 人");
        return n;
    }
    n.title = QStringLiteral("餐台信息(占用)");
    n.height = 260;
    n.width = 230;
    n.seconds = 10;
    const QDateTime now = Clock::now();
    TimedFeeRoom timedRoom;
    // Without a stored opening time the stay is measured from now, so it has no length yet.
    timedRoom.start = q.isNull(QStringLiteral("djsj")) ? now : q.dateTime(QStringLiteral("djsj"));
    timedRoom.coveredHours = q.dbl(QStringLiteral("qxssl"));
    timedRoom.base = q.money(QStringLiteral("zdje"));
    timedRoom.rate = q.money(QStringLiteral("xsfy"));
    // Worked out for untimed rooms too, because minutes and elapsed text are shown for every
    // occupied room. The money counts only where sfjf is set: goods of 120 and a time fee of 60
    // total 180 in a timed room, 120 in any other.
    const TimedFeeResult fee = TimedRoomFee(timedRoom, now);
    const Money timed = q.flag(QStringLiteral("sfjf")) ? fee.fee : Money();
    const Money goods = RoomGoodsAmount(room);
    QStringList lines;
    lines << number << QStringLiteral("开台时间：") + dates::toDb(timedRoom.start)
          << QStringLiteral("消费人数：") + q.str(QStringLiteral("xhrs")) + QStringLiteral(" 人")
          << QStringLiteral("手工单号：") + q.str(QStringLiteral("sgdh"))
          << QStringLiteral("结帐单号：") + q.str(QStringLiteral("zdlsh"))
          << QStringLiteral("押金金额:") + q.money(QStringLiteral("yjjez")).toShortText()
          << QStringLiteral("消费时长(分钟)：%1(%2)").arg(fee.minutes).arg(fee.elapsedText())
          << QStringLiteral("计时金额：") + timed.toShortText() + QStringLiteral("元")
          << QStringLiteral("当前商品消费：") + goods.toShortText() + QStringLiteral("元")
          << QStringLiteral("合计消费金额：") + (goods + timed).toShortText() + QStringLiteral("元");
    n.text = lines.join(crlf);
    return n;
}
