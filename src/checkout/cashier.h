// The cashier's work lists: rooms waiting, rooms chosen for the checkout and their copied lines.
#pragma once

#include <QString>

#include "core/money.h"

// "数据操作失败，请核对一下数据，再进行操作！"
QString CashierFailureText();

// Empties the waiting list and fills it with every occupied room not chosen yet.
void RebuildWaitingRooms();

// Chooses a waiting room: copies its open lines into the checkout work lines, books its timed
// fee and renumbers the work lines, in one transaction. False, with nothing changed, when the room
// is no longer occupied or is already chosen. Throws DbError or TimedFeeError, and MoneyOverflow,
// with nothing changed, when the chosen rooms' lines would no longer add up within Money.
bool ChooseRoomForCheckout(const QString& roomNo, const QString& roomName);

// Gives a chosen room back to the waiting list with exactly its work lines removed. Throws DbError.
void GiveRoomBack(const QString& roomNo, const QString& roomName);

// sum(xsje) of the work lines, before discounts.
Money WorkLinesTotal();
// The deposits ftb.yjjez of all chosen rooms added up.
Money ChosenRoomsDeposit();

// The room chosen first: the one the bill is named after.
struct LeadingRoom {
    QString roomNo; // fjh
    QString roomName; // fjmc
};
bool FirstChosenRoom(LeadingRoom* room);
