// The card checks that loss, loss cancel, reissue, password change and refund share.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A member card as the card operations read it.
struct MemberCard {
    QString cardNo;      // khkh
    QString holder;      // khmc
    QString idNumber;    // sfzh
    QString type;        // klx
    QString storedHash;  // mm
    bool needsPassword = true;
};

// Whether a card of this type must give its password; a type that is missing asks for it.
bool CardTypeNeedsPassword(const QString& type);

// The card with exactly this number; nullopt when there is none. Sets CardNeedsPassword from its type.
std::optional<MemberCard> ReadCard(const QString& cardNo);

// The typed password (trimmed) opens the card; always true for a card that needs none.
bool CardPasswordAccepted(const MemberCard& card, const QString& typed);

// The card has a loss-register row flagged lost.
bool IsCardLost(const QString& cardNo);

// Card numbers are taken trimmed wherever they are typed.
QString CardNumberInput(const QString& typed);

// A database failure raised because a change did not touch exactly the rows it meant.
[[noreturn]] void FailChange(const QString& what);
