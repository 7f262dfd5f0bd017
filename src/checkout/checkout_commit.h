// The checkout commit: the chosen rooms' work lines settled as one bill in one transaction.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include "core/money.h"

// Indexes of the method list "结帐方式" (ComboBox1 of the checkout dialog).
enum CheckoutMethod {
    MethodCash = 0,         // "现金结帐"
    MethodWechat = 1,       // "微信"
    MethodBankCard = 2,     // "银联卡结帐"
    MethodRoomAccount = 3,  // "转入客房帐单"
    MethodTreat = 4,        // "招待"
    MethodCredit = 5,       // "信用卡"
    MethodCheque = 6,       // "支票"
    MethodStoredCard = 7,   // "储值卡结帐"
    MethodAlipay = 8,       // "支付宝"
    MethodVoucher = 9,      // "赠卷"
    MethodCashVoucher = 10, // "现金+赠卷"
    MethodSignBill = 11,    // "签单"
    MethodPlainCard = 12,   // "非储值卡结帐"
};

// The thirteen captions in list order; the caption of the chosen index is the bill's jzfs.
const QStringList& CheckoutMethodCaptions();

enum class CheckoutPath { Common, SignBill, CashVoucher, StoredCard, PlainCard };
CheckoutPath PathOfMethod(int method);

// Everything the checkout dialog (CheckoutDialog) gathered, as the dialog holds it when "确定" is pressed.
// The rooms come from zbjzfjb and the lines from ftjzmxlsb; the total is the work lines' sum of xsje.
struct CheckoutInput {
    int method = -1;            // ComboBox1 index, -1 = none chosen
    QString methodText;         // its caption (empty: taken from CheckoutMethodCaptions())
    Money discount;             // Edit7: discount amount, or for method 10 the voucher part
    Money deposit;              // Edit16 "已收押金"
    bool hasReceived = false;   // Edit1 not empty
    Money received;             // Edit1 "收到" (only for the change)
    bool invoice = false;       // cb1 "客户要发票开"
    Money invoiceAmount;        // Edit3
    bool manualDiscount = false;  // cb2 "手动折扣"
    double manualRate = 10;     // Edit15, in 折 (10 = none)
    QString companyText;        // ComboBox2 text: company number, a blank, its name (method 11)
    QString cardNo;             // Edit8 (the dialog has replaced a telephone number by the card number)
    QString cardPassword;       // Edit9 as typed
    QString holderName;         // Edit10
    QString roomNo;             // Edit6, first chosen room
    QString roomName;           // Edit4
};

// A copy of the bill as it was written, taken inside the transaction, for the receipt.
struct SettledBill {
    QString billNumber;         // reallsh
    CheckoutPath path = CheckoutPath::Common;
    QString methodText;         // jzfs
    QString roomNo, roomName;   // header fjh, fjmc
    QString sgdh;               // manual order number of the first line
    QString salesman;           // czy of the first line
    QString waiter;             // fwy of the first line
    int guests = 0;             // rs
    QDateTime openedAt;         // djsj of the first line: the opening time
    QDateTime settledAt;        // jzsj
    QString cashier;            // jzr
    Money total;                // xsje (T)
    double rate = 10;           // header zkd
    Money sum;                  // S: the lines' zkhje after the path's rate
    Money settled;              // header zkhje
    Money discount;             // Y
    Money deposit;              // yjjez
    Money received;             // Edit1 as given
    Money change;               // Edit1 − T + Y when received was given
    bool hasReceived = false;
    bool manualDiscount = false;
    QString companyText;        // method 11: the company item chosen
    QString cardNo;             // card paths
    QString holderName;
    QString cardType;           // klx
    QString cardRateText;       // the type's zk as text
    Money balanceBefore;        // stored-value card: E
    Money balanceAfter;         // E − A
    QList<QVariantMap> lines;   // the settled lines, ordered by dl, iid (column name → value)
};

struct CheckoutResult {
    bool ok = false;
    QString message;            // refusal or failure text to show; empty on success
    bool uncheckManual = false; // the dialog unticks cb2 (manual discount refused for this method)
    QString focusField;         // objectName of the field to focus after a refusal, if any
    QString billNumber;
    Money change;               // Edit2 recomputed: received − T + Y (when received was given)
    SettledBill bill;           // valid when ok
};

// Settles the rooms of zbjzfjb with the lines of ftjzmxlsb. Shows nothing: a refusal or failure comes back
// in message (the caller shows it and keeps the dialog open); on success every work table is emptied, the
// rooms are free and the bill stands in the history. Package commission of the settled openings is booked.
CheckoutResult CommitCheckout(const CheckoutInput& in);

// Writes one stock-out log row (x_xhckb) for a settled line (xmmc, dw, fjh, fjmc, sl, zkhje); throws DbError.
void WriteStockOutRow(const QVariantMap& line, const QString& billNumber);
