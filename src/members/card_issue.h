// Issuing a card and saving changes to one: the checks, and the rows written in one transaction.
#pragma once

#include <QString>

#include "core/money.h"

// The card window's fields as typed.
struct CardForm {
    QString type; // klx
    QString cardNo; // khkh, trimmed before use
    QString holder; // khmc
    QString phone; // tell
    QString cash; // 收现
    QString spendable; // 可消费金额
    QString date; // 办卡日期, "yyyy-MM-dd H:mm:ss"
    QString staffName; // 员工姓名
    QString commission; // 员工提成所得
    QString birthday; // "MM-DD" or empty
    QString remark; // bzsm
};

// What the checks made of the form.
struct CardPlan {
    QString refusal; // empty when the card may be written
    bool silent = false; // refused without a message
    QString cardNo; // trimmed
    QString holder; // the card number when no name was given
    bool storedValue = false; // the chosen type's kind
    bool needsPassword = false; // the password dialog is asked
    Money cash, spendable, commission;
};

// The checks of an issue before its password; reads only.
CardPlan CheckCardIssue(const CardForm& form);
// Checks again and writes card, loss-register row, issue voucher and, for a stored-value card, its
// first recharge voucher and the seller's commission, in one transaction. `password` is the
// confirmed new password when the type needs one (the default card password is used otherwise).
// On success the plan's refusal is empty and voucherNo holds the recharge voucher (stored-value).
CardPlan IssueCard(const CardForm& form, const QString& password, QString* voucherNo = nullptr);

// The checks of a save before its passwords; reads only. needsPassword: the card's stored type or
// the new one needs a password (a type no row describes needs it).
CardPlan CheckCardSave(const CardForm& form);
// Checks again, verifies the old password when one is needed, and rewrites the card, its
// loss-register row, its issue vouchers and its card-issue commission row in one transaction. The
// password is replaced only when one was needed and given.
CardPlan SaveCard(const CardForm& form, const QString& oldPassword = {}, const QString& newPassword = {});

// The single-card query: the card's fields for the form, or the refusal.
struct CardLookup {
    QString refusal;
    CardForm form;
    bool storedValue = false;
};
CardLookup LookUpCard(const QString& typedCardNo);

// Text of the date field: "yyyy-MM-dd H:mm:ss".
QString CardDateText(const QDateTime& dt);
