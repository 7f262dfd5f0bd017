// Member-card payment at checkout: the card checks before the bill, and the charge, voucher and points inside it.
#pragma once

#include <QString>

#include "core/money.h"

// The card as the checks found it.
struct CardAccount {
    QString cardNo; // fkb.khkh
    QString holder; // the holder's name as the dialog showed it
    QString type; // klx
    QString kind; // kbz: "是" stored-value, "否" without stored value
    double rate = 10; // fyklxb.zk
    double pointsRate = 0; // fyklxb.jfl / 100
    bool needsPassword = false;
    Money balance; // ye when checked
};

// Card lookup, password, loss and kind checks for method 7 (stored-value) or 12 (without stored value).
// Returns the refusal text, empty when the card may pay. Reads only.
QString CheckCardForCheckout(int method, const QString& cardNo, const QString& password, CardAccount* card);

// Inside the settlement transaction. Takes `amount` off a stored-value card with a guarded update; false when the
// balance no longer covers it (nothing changed). `before` receives the balance the charge started from.
bool ChargeStoredCard(const QString& cardNo, Money amount, Money* before);

// Inside the transaction: the points row of the bill and the card's points total (nothing when points ≤ 0).
void BookCardPoints(const QString& billNumber, const QString& cardNo, double points);

// Inside the transaction: the consumption voucher of a card bill.
struct CardVoucher {
    QString billNumber;
    QString cardNo, holder, kind, sgdh;
    Money total; // T
    double rate = 10;
    Money charged; // A
    Money balanceBefore; // 0 for a card without stored value
    Money balanceAfter;
};
void WriteCardVoucher(const CardVoucher& v);
