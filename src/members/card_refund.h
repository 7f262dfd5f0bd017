// Taking a member card back and paying out its balance.
#pragma once

#include <QString>

#include "core/money.h"

struct CardRefund {
    QString refusal; // empty when the card was refunded
    bool wrongPassword = false; // the refusal concerns the password field
    Money amount; // the balance paid back
};

// Checks the card (it exists, is not reported lost, its password where its type needs one), then in one
// transaction removes the card with the rows written at its issue and records the refund in tkb with the
// balance as stored at that moment. Throws DbError when the database refuses a step; nothing is then changed.
CardRefund RefundCard(const QString& cardNo, const QString& password);
