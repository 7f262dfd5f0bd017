// The venue's expenses ("ZC" documents): adding, changing, deleting and clearing by date.
#pragma once

#include <QDate>
#include <QString>

// The entry dialog's fields as typed.
struct Expense {
    QString number; // djh, the automatic number
    QString handNumber; // sgdh
    QString date; // drq, yyyy-mm-dd
    QString staff; // sqr
    QString summary; // zy
    QString amount; // je
    QString remark; // bzsm, at most 250 characters
    QString operatorName; // czy
};

struct ExpenseSaveResult {
    QString refusal; // empty when saved
    QString number; // the number stored
    QString handNumber; // the hand-written number stored
    bool renumbered = false; // the number was taken meanwhile: the next one was used
};

// Inserts a new document. A number that is already used gives way to the next number, which also
// replaces the hand-written number where that still equals the old one. Throws DbError.
ExpenseSaveResult AddExpense(const Expense& expense);
// Changes the document with this number. Throws DbError.
QString UpdateExpense(const Expense& expense);
void DeleteExpense(qint64 iid);

// Expenses dated from..to, both days included.
int CountExpenses(const QDate& from, const QDate& to);
int ClearExpenses(const QDate& from, const QDate& to);
