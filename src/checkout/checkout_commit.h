// The checkout commit: the chosen rooms' work lines settled as one bill in one transaction.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include "core/money.h"
#include "ledger/payment_methods.h"

// Everything the checkout dialog (CheckoutDialog) gathered, as the dialog holds it when "确定" is pressed.
// The rooms come from zbjzfjb and the lines from ftjzmxlsb; the total is the work lines' sum of xsje.
struct CheckoutInput {
    int method = -1; // PaymentMethod (its checkout position), -1 = none chosen
    QString methodText; // its caption (empty: taken from the method table)
    Money discount; // discount amount, or for "现金+赠卷" the voucher part
    Money deposit; // "已收押金"
    bool hasReceived = false; // "收到" not empty
    Money received; // "收到" (only for the change)
    bool invoice = false; // "客户要发票开"
    Money invoiceAmount; // the invoice amount
    bool manualDiscount = false; // "手动折扣"
    double manualRate = 10; // the manual rate, in 折 (10 = none)
    QString companyText; // the company item: number, a blank, its name (sign bill)
    QString cardNo; // the card number (the dialog has replaced a telephone number by it)
    QString cardPassword; // the card password as typed
    QString holderName; // the holder as the dialog showed it
    QString roomNo; // first chosen room
    QString roomName; // its name
};

// A copy of the bill as it was written, taken inside the transaction, for the receipt.
struct SettledBill {
    QString billNumber; // reallsh
    CheckoutPath path = CheckoutPath::Common;
    QString methodText; // jzfs
    QString roomNo, roomName; // header fjh, fjmc
    QString handNumber; // sgdh, manual order number of the first line
    QString salesman; // czy of the first line
    QString waiter; // fwy of the first line
    int guests = 0; // rs
    QDateTime openedAt; // djsj of the first line: the opening time
    QDateTime settledAt; // jzsj
    QString cashier; // jzr
    Money total; // xsje (T)
    double rate = 10; // header zkd
    Money sum; // S: the lines' zkhje after the path's rate
    Money settled; // header zkhje
    Money discount; // Y
    Money deposit; // yjjez
    Money received; // "收到" as given
    Money change; // received − T + Y when received was given
    bool hasReceived = false;
    bool manualDiscount = false;
    QString companyText; // sign bill: the company item chosen
    QString cardNo; // card paths
    QString holderName;
    QString cardType; // klx, for the card line of the receipt
    QString cardRateText; // the type's zk as text
    Money balanceBefore; // stored-value card: E
    Money balanceAfter; // E − A
    QList<QVariantMap> lines; // the settled lines, ordered by dl, iid (the receipt's and header's columns → value)
};

// The field the dialog focuses after a refusal.
enum class CheckoutField { None, DiscountAmount, ManualRate };

struct CheckoutResult {
    bool ok = false;
    QString message; // refusal or failure text to show; empty on success
    bool uncheckManual = false; // the dialog unticks its manual discount (refused for this method)
    CheckoutField focus = CheckoutField::None;
    QString billNumber;
    Money change; // the change recomputed: received − T + Y (when received was given)
    SettledBill bill; // valid when ok
};

// Settles the rooms of zbjzfjb with the lines of ftjzmxlsb. Shows nothing: a refusal or failure comes back
// in message (the caller shows it and keeps the dialog open); on success every work table is emptied, the
// rooms are free and the bill stands in the history. Package commission of the settled openings is booked.
CheckoutResult CommitCheckout(const CheckoutInput& in);
