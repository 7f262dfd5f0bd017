// Points exchanged for gifts and their reversal: the card lookup and the two changes, without widgets.
#pragma once

#include <QString>

#include <optional>

// The card an exchange works on, as the lookup found it.
struct ExchangeCard {
    QString number;
    QString name;
    QString phone;
    QString address;
    double points = 0; // redeemable points at the lookup
    QString openedHash; // the stored password hash the lookup's password opened; empty when none was asked
};

// Finds the card for an exchange, checking its password when its type needs one. On refusal
// returns nothing with the message; passwordMissing tells that the password field is empty.
std::optional<ExchangeCard> LookUpExchangeCard(
    const QString& number, const QString& password, QString* message, bool* passwordMissing = nullptr);

struct ExchangeOutcome {
    bool ok = false;
    QString message; // the refusal or failure text
    double pointsLeft = 0; // the card's points after the exchange
};

// One exchange in one transaction: the card's points lowered (never below zero) and the
// exchange row written. A lost card is refused, and so is one whose password changed since the lookup; any failure leaves every table as it was.
ExchangeOutcome ExchangePoints(const ExchangeCard& card, double points, const QString& remark);

// Gives an exchange's points back to the card that exchanged them (under its current number after
// a reissue) and marks the row "冲正", in one transaction; false with "冲正失败！", nothing changed,
// when that card is gone (also when its number now belongs to a card issued later), when either
// does not change exactly one row, or on any error.
bool ReversePointsExchange(qint64 iid, QString* message);
