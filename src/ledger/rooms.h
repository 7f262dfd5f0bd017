// A room's state on the board and its stored word in `ftb.fjzt`, in one place; and the only writes of that
// state, each with the occupation data that goes with it. Every write runs inside the caller's transaction.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "core/money.h"

#include <optional>

enum class RoomState { Free, Booked, Occupied };

// The stored word: "空闲", "预订", "占用".
QString RoomStateWord(RoomState state);
// The state a stored word names; nothing for any other text.
std::optional<RoomState> RoomStateOfWord(const QString& word);
// The words in the order the room forms offer them: free, occupied, booked.
QStringList RoomStateWords();

// What an opening writes on the room besides its state.
struct RoomOpening {
    QString billNumber; // zdlsh
    QString ticket; // sgdh
    QString salesman; // fwy
    int guests = 0; // xhrs
    Money deposit; // yjjez
    QDateTime openedAt; // djsj, and its day in rq
};
// The room occupied by an opening, whatever it showed; its duration and notice flags start afresh.
void OccupyRoom(const QString& room, const RoomOpening& opening);

// A free room booked; false when it was not free.
bool BookFreeRoom(const QString& room);
// A booked room free again; false when it was not booked.
bool UnbookRoom(const QString& room);
// The room free, its occupation data left as it was (a cancelled opening).
void FreeRoom(const QString& room);

// The merge: the occupied source left free and emptied, the occupied target takes the guests given and the
// source's deposit on top of its own. False when either was not occupied: the caller rolls back.
bool MergeOccupation(const QString& source, const QString& target, int guests);
// The room change: the free target takes the source's occupation (its opening's times copied as stored),
// then the occupied source is left free and emptied. False when the target was not free or the source not
// occupied.
bool MoveOccupation(const QString& source, const QString& target);

// The rooms chosen for checkout (`zbjzfjb`) free, their duration and deposit cleared; one statement.
void FreeRoomsChosenForCheckout();

// A reopened bill's room occupied again, only while it is free: bill number, ticket, salesman and opening
// time of its own first settled line of the bill (`ftxhmxb`), no guests, the deposit given. False when it
// was not free.
bool ReoccupyRoom(const QString& room, const QString& settledBill, Money deposit);
