// What the card screens share: card numbers, amounts, the card password rules, recharge-voucher numbers.
#pragma once

#include <QString>

#include <optional>

// Card numbers are stored and looked up trimmed, at most 20 characters.
constexpr int kCardNumberLength = 20;
QString CardNumber(const QString& typed);

// The password given to cards whose type needs none: the installation setting card_default_password ("517").
QString DefaultCardPassword();

// Whether cards of this type need their password. A type that no row describes needs it (fail closed).
bool CardTypeNeedsPassword(const QString& type);
// Whether the type is a stored-value type (false when no row describes it).
bool CardTypeIsStoredValue(const QString& type);

// Stored-word flags of fkb.kbz.
inline QString StoredValueWord(bool stored)
{
    return stored ? QStringLiteral("是") : QStringLiteral("否");
}

// The next recharge-voucher number: "CZ", the business date as YYMMDD, CurUserId and a four-digit
// serial one above the highest of that beginning. nullopt when the
// serials of the day are used up (past 9999). Reads only; call it inside the transaction that
// inserts the voucher.
std::optional<QString> NextRechargeVoucherNo();
QString RechargeVouchersUsedUpText();

// The loss register marks the card lost.
bool CardIsLost(const QString& cardNo);
