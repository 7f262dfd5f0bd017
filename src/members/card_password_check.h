// The card checks that loss, loss cancel, reissue, password change and refund share.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "members/card_records.h"

// A member card as the card operations read it.
struct MemberCard {
    QString cardNo; // khkh
    QString holder; // khmc
    QString idNumber; // sfzh
    QString type; // klx
    QString storedHash; // mm
    bool needsPassword = true;
};

// The card with exactly this number; nullopt when there is none.
std::optional<MemberCard> ReadCard(const QString& cardNo);

// The typed password (trimmed) opens the card; always true for a card that needs none.
bool CardPasswordAccepted(const MemberCard& card, const QString& typed);

// A database failure raised because a change did not touch exactly the rows it meant.
[[noreturn]] void FailChange(const QString& what);
