// Later payment of a debt bill: cash, vouchers, other methods or a member card.
#pragma once

#include <QString>
#include <QStringList>

#include "checkout/card_payment.h"
#include "checkout/sign_bill_payment.h"
#include "core/money.h"

struct DebtPayment {
    QString billNumber; // reallsh, the debt bill
    int methodIndex = -1; // position in the debt payment's method list; "欠款结帐", "." and "签单" are refused
    QString roomNo;
    QString roomName;
    QString discountText; // discount amount, for "现金+赠卷" the voucher part
    bool invoice = false; // "客户要发票开"
    QString invoiceText;
    QString cardNo;
    QString cardPassword;
    QString holderName; // as the dialog showed it
};

// Settles a debt bill in one transaction; refusals and failures change nothing.
LaterPaymentOutcome PayDebt(const DebtPayment& p);

// The checkout's card checks, and a card whose type is missing refused. Returns the refusal text, or
// empty with the card filled in.
QString CheckPayingCard(
    const QString& cardNo, const VerifiedCardPassword& verified, bool storedValueMethod, MemberCard* card);

// Preview of the dialog: the bill's lines at a rate (items that take a rate only), summed.
Money BillAmountAtRate(const QString& billNumber, double rate);
