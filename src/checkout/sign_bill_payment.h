// Later payment of a settled bill: the sign-bill settlement and the steps the debt settlement shares with it.
#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "core/money.h"

#include <optional>

// What the receipt of a later payment shows: its labelled fields and the bill's lines.
struct LaterPaymentReceipt {
    bool memberCard = false; // the member-card layout, else the ordinary one
    QMap<QString, QString> fields; // by the receipt forms' field names
    QList<QVariantMap> lines; // the settled lines, column → stored value
    QString field(const QString& name) const { return fields.value(name); }
};

struct LaterPaymentOutcome {
    enum Status { Paid, Refused, Failed };
    Status status = Refused;
    QString message; // the refusal or failure text, shown by the dialog
    LaterPaymentReceipt receipt;
    bool paid() const { return status == Paid; }
};

// A settled bill's header as a later payment needs it.
struct SettledBillHeader {
    QString reallsh;
    QString fjh;
    QString jzfs;
    QString sfybz;
    QString khkh;
    QDate djrq;
    Money xsje;
    Money zkhje;
    Money btje;
    Money cbje;
    Money qtje;
    QVariant yjjez;
};
std::optional<SettledBillHeader> ReadSettledBillHeader(const QString& reallsh);

// The name of a bill's room, empty when the room no longer exists.
QString RoomNameOf(const QString& fjh);

// Remark of the lines of a bill paid later: prefix, "F--> " when paid on another day than the
// bill's business date or "S--> " on that day, then the method.
QString LaterPaymentRemark(const QString& prefix, const QDate& billDate, const QString& method);

struct SignBillPayment {
    QString reallsh; // the bill chosen in the list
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
void FillWorkCopy(const QString& reallsh);
// The first work-copy line in the given order, as column → value.
QVariantMap FirstWorkLine(const QString& orderBy);
QList<QVariantMap> WorkCopyLines(const QString& orderBy);
// Sum of a money column of the work-copy lines, optionally of one category dl.
Money WorkCopySum(const QString& column, const QString& dl = QString());

// The text of an amount field as money ("" is 0); a refusal names the field.
Money AmountField(const QString& text, const QString& caption);
// A discount (or voucher part) must lie between 0 and the amount due.
void CheckDiscount(Money discount, Money due, const QString& caption);

// The new header of a bill paid later; the payment split is written only where set.
struct PaidHeader {
    QString fjh, fjmc, reallsh, khkh, jzfs, jzr;
    QVariantMap firstLine;
    Money xsje, zkhje, btje, cbje, qtje, zjje, sgsryhje, fpje;
    double zkd = 10;
    std::optional<Money> xjjer, yhkjer, qdjer;
    QVariant yjjez;
};
// The checkout's common-path split for a method: cash, or bank card for "银联卡结帐".
void SetCommonSplit(PaidHeader& h, const QString& method);
// Deletes the bill's header and writes the new one, marked paid.
void ReplaceHeader(const PaidHeader& h);

// Room, time, method and the people of the first line.
void FillReceiptHead(LaterPaymentReceipt& r, const QVariantMap& firstLine, const QString& room, const QString& method);
QString MoneyText(Money m);

} // namespace laterpay
