// Returns, give-aways and packages on a room's open lines, without widgets.
#pragma once

#include <QString>

namespace lineops {

// What a new line copies from its room's current opening.
struct RoomOpening {
    QString roomLabel, billNumber, ticket, salesman; // fjmc, zdlsh, sgdh, fwy
    int guests = 0;
};
RoomOpening ReadRoomOpening(const QString& room);

// Remembers a typed reason once per kind ("T" returns, "Z" give-aways).
void RememberReason(const QString& reason, const QString& kind);

// Each returns an empty text on success, else the refusal shown to the operator; nothing is
// written when refused.
QString ReturnLine(const QString& room, qint64 lineIid, const QString& quantityText, const QString& reason);
QString GiveAwayLine(const QString& room, qint64 lineIid, const QString& reason);

// Adds `countText` packages to the room; with replaceLines the room's earlier lines go first.
// One transaction. Records the sale, with its commission, with the opening.
QString AddPackage(const QString& room, const QString& packageName, const QString& countText, bool replaceLines);

} // namespace lineops
