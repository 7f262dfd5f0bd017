// Room merge and room change without widgets: a party's lines and occupation moved in one transaction.
#pragma once

#include <QString>

struct RoomMoveResult {
    bool ok = false;
    QString message; // the refusal or failure text; empty on success
    bool movedLines = false; // the change: the source had open lines
};

// Moves the occupied source's open lines, guests, deposit and package sales into the occupied target and
// frees the source. Both rooms are checked again inside the transaction.
RoomMoveResult MergeRooms(const QString& source, const QString& target);

// Moves the occupied source's party (lines, bill number, ticket, salesperson, guests, opening, deposit)
// to the free target and frees the source.
RoomMoveResult ChangeRoom(const QString& source, const QString& target);
