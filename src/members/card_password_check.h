// The card checks that loss, loss cancel, reissue, password change and refund share.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "ledger/card_accounts.h"
#include "members/card_records.h"

// The card with exactly this number; nullopt when there is none.
std::optional<MemberCard> ReadCard(const QString& cardNo);

// The typed password (trimmed) opens the card; always true for a card that needs none.
bool CardPasswordAccepted(const MemberCard& card, const QString& typed);

// A database failure raised because a change did not touch exactly the rows it meant.
[[noreturn]] void FailChange(const QString& what);
