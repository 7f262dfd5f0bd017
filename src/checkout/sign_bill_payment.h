// Later payment of a settled bill: the sign-bill settlement and the steps the debt settlement shares with it.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "core/money.h"
#include "ledger/settled_bills.h"

#include <optional>

// What the receipt of a later payment shows, and the bill's lines; FillLaterPaymentReceipt (receipts.h)
// puts it on the checkout's receipt forms.
struct LaterPaymentReceipt {
    bool signBill = false; // a sign bill paid later, else a debt
    bool memberCard = false; // paid by member card: the member-card layout, else the ordinary one
    QString room; // number or name, as the path shows it
    QString billNumber; // reallsh, for a debt paid in cash and voucher the number the room was opened with
    QDateTime openedAt; // djsj of the first line
    QString method;
    QString waiter;
    int guests = 0;
    QString cashier; // jzr of the first line
    QString handNumber; // sgdh of the first line
    Money due; // the bill's amount; by card the amount charged
    Money discount; // the discount, for "现金+赠卷" the voucher part
    bool voucher = false; // the discount is the voucher part
    Money paid; // what is left after the discount
    // Member card
    QString cardNo;
    QString cardType;
    double cardRate = 10;
    std::optional<Money> balanceBefore; // stored-value card only
    std::optional<Money> balanceAfter;
    QList<QVariantMap> lines; // the settled lines, column → stored value
};

struct LaterPaymentOutcome {
    enum Status { Paid, Refused, Failed };
    Status status = Refused;
    QString message; // the refusal or failure text, shown by the dialog
    LaterPaymentReceipt receipt;
    bool paid() const { return status == Paid; }
};

// The name of a bill's room, empty when the room no longer exists.
QString RoomNameOf(const QString& roomNo);

// Remark of the lines of a bill paid later: prefix, "F--> " when paid on another day than the
// bill's business date or "S--> " on that day, then the method.
QString LaterPaymentRemark(const QString& prefix, const QDate& billDate, const QString& method);

struct SignBillPayment {
    QString billNumber; // reallsh, the bill chosen in the list
    int methodIndex = -1; // position in the sign-bill payment's method list; "储值卡结帐" and "签单" are refused
    QString roomNo;
    QString roomName;
    QString discountText; // discount amount, for "现金+赠卷" the voucher part
    bool invoice = false; // "客户要发票开"
    QString invoiceText;
    QString companyNo; // the company chosen in the list
};

// Settles a sign bill with another method in one transaction; refusals change nothing.
LaterPaymentOutcome PaySignBill(const SignBillPayment& p);

// Empties the later-payment work copy ftqdbj; throws DbError.
void EmptyLaterPaymentWorkCopy();

// Steps shared by the two later payments, each run inside the caller's transaction.
namespace laterpay {

// A check refused the payment inside the transaction: rolled back, the message shown.
struct Refused {
    QString message;
};

// Empties the work copy and fills it with the bill's settled lines, in iid order.
void FillWorkCopy(const QString& billNumber);
// The first work-copy line in the given order, as column → value.
QVariantMap FirstWorkLine(const QString& orderBy);
QList<QVariantMap> WorkCopyLines(const QString& orderBy);

// The text of an amount field as money ("" is 0); a refusal names the field.
Money AmountField(const QString& text, const QString& caption);
// A discount (or voucher part) must lie between 0 and the amount due.
void CheckDiscount(Money discount, Money due, const QString& caption);

// The new header of a bill paid later, marked paid, opened and settled now, with the people and numbers of
// its first line; the caller fills in the room, the method and the amounts.
BillHeader PaidHeader(const QVariantMap& firstLine);

// Room, time, method and the people of the first line.
void FillReceiptHead(LaterPaymentReceipt& r, const QVariantMap& firstLine, const QString& room, const QString& method);

} // namespace laterpay
