// Reissuing a lost member card under a new number.
#pragma once

#include <QString>

struct ReissueRequest {
    QString oldCardNo; // the lost card
    QString newCardNo; // trimmed
    QString newPassword; // clear text; stored only as a hash
};

// The new number may be given: not empty, not longer than the card number column, used by no card.
// Returns the refusal text, empty when it may.
QString CheckNewCardNumber(const QString& newCardNo);

// In one transaction: the card row takes the new number and password (its balance, cash total and points stay
// as stored), the points tables follow, the change is recorded in gzkgs, and the loss register holds the new
// number as not lost. Returns the refusal text (card gone, not lost, number taken), empty when done.
// Throws DbError when the database refuses a step; nothing is then changed.
QString ReissueCard(const ReissueRequest& request);
