// Later payment of a debt bill: cash, vouchers, other methods or a member card.
#pragma once

#include <QString>
#include <QStringList>

#include "checkout/card_payment.h"
#include "checkout/sign_bill_payment.h"
#include "core/money.h"

// The methods of the debt settlement (indexes 0 to 12); 1, 8 and 11 are refused.
QStringList DebtMethods();

struct DebtPayment {
    QString reallsh;          // the debt bill
    int methodIndex = -1;     // ComboBox1
    QString roomNo;           // Edit6
    QString roomName;         // Edit4
    QString discountText;     // Edit7: discount amount, for "现金+赠卷" the voucher part
    bool invoice = false;     // cb1
    QString invoiceText;      // Edit3
    QString cardNo;           // Edit8
    QString cardPassword;     // Edit9
    QString holderName;       // Edit10
};

// Settles a debt bill in one transaction; refusals and failures change nothing.
LaterPaymentOutcome PayDebt(const DebtPayment& p);

// The checkout's card checks, and a card whose type is missing refused. Returns the refusal text, or
// empty with the card filled in. Sets CardNeedsPassword, CardTypeText and CardDiscountText.
QString CheckPayingCard(const QString& cardNo, const QString& password, bool storedValueMethod, CardAccount* card);

// Preview of the dialog: the bill's lines at a rate (items that take a rate only), summed.
Money BillAmountAtRate(const QString& reallsh, double rate);
