// Room operations of the front desk without widgets: bookings, opening, the open-room edit, cancelling.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include "core/money.h"
#include "ledger/rooms.h"

#include <stdexcept>

// A check refused the action: its text is shown and nothing was changed.
class FrontdeskRefusal : public std::runtime_error {
public:
    explicit FrontdeskRefusal(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) { }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// The pieces between one-character separators; the piece after the last one is always there.
QStringList SplitText(const QString& text, QChar separator);
// The room number of a tile caption: the trimmed caption before its first blank.
QString RoomNumberOf(const QString& caption);
// "A01 大包": number and type, each trimmed.
QString TileCaption(const QString& room, const QString& roomType);
// The picture of a state below the program folder.
QString RoomPicture(const QString& state);
// The room's state, empty when there is no such room.
QString StateOfRoom(const QString& room);

// A booking period from kssj included to jssj excluded; a missing period matches nothing.
struct BookingWindow {
    QTime from {0, 0};
    QTime to {0, 0};
    bool contains(const QTime& t) const { return t >= from && t < to; }
};
BookingWindow ReadBookingWindow(const QString& period);
// The time of day a booking's sj holds (with or without a date part); invalid when none.
QTime BookedTimeOf(const QString& stored);
// Turns free rooms booked for the current period into booked rooms; returns the rooms changed.
int RunBookingPass();
// Deletes the room's bookings of today.
void DeleteTodaysBookings(const QString& room);

struct OpeningInput {
    QString room;
    QString guests; // 消费人数, an integer or empty
    QString ticket; // 手工单号
    QString salesman; // 业务员
    QString deposit; // 押金或预收包厢费, a number or empty
    QString billNumber; // proposed 结帐单号
};
struct OpeningResult {
    QString billNumber; // the number the room got
    bool roomFeeLine = false;
};
// Validates, then in one transaction registers the bill number, occupies the room and books the
// fixed room fee. Throws FrontdeskRefusal (nothing changed) or DbError (rolled back).
OpeningResult OpenRoom(const OpeningInput& in);

struct OpenRoomChange {
    QString room;
    QString guests;
    QString ticket;
    QString salesman;
    QString deposit;
};
// The open-room edit: guests, ticket, salesman (also on every open line) and deposit; the state stays.
void UpdateOpenRoom(const OpenRoomChange& in);

// Cancels an opening in one transaction: lines, today's bookings, cashier lists, state free.
// Refuses a room chosen for checkout and a free room.
void CancelOpening(const QString& room);

// Integer guests text; empty reads 0. Throws FrontdeskRefusal.
int ParseGuests(const QString& text);
// Deposit text; empty reads 0. Throws FrontdeskRefusal.
Money ParseDeposit(const QString& text);

// The notice of a selected room.
struct RoomNotice {
    QString title;
    QString text;
    int height = 150;
    int width = 140;
    int seconds = 4;
};
// Throws TimedFeeError when the tolerance setting is not a number.
RoomNotice BuildRoomNotice(const QString& room);
