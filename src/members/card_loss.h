// Reporting a member card lost and cancelling the report.
#pragma once

#include <QString>

#include "members/card_password_check.h"

// The card found from what the loss screens' card field holds: its number, or its holder's ID number.
struct LossCardLookup {
    enum Outcome { Found, NotFound, SeveralCards };
    Outcome outcome = NotFound;
    MemberCard card;
};
LossCardLookup FindCardByNumberOrId(const QString& typed);

// Asked when an ID number belongs to more than one card.
QString SeveralCardsText();

// In one transaction: flags the card lost (a card without a loss-register row gets one). Returns the refusal
// text ("你已经挂失了此卡！", or no such card), empty when done. Throws DbError.
QString ReportCardLost(const QString& cardNo);
// In one transaction: clears the loss flag. Refuses a card that is not reported lost ("此卡没有挂失！").
QString CancelCardLoss(const QString& cardNo);
