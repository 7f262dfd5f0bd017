// Staff commission (`ygtcb`) and the package sales it is booked from (`tcxsb`): every row written here.
// Each commission row carries its source in `ygtcb.tcly`, so a reversal deletes its own rows by source.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/money.h"
#include "core/package_sales.h"

#include <functional>

enum class CommissionSource {
    Checkout, // a settled line's fixed commission per unit
    Package, // a package sold to an opening, booked by its checkout
    CardIssue, // the sale of a member card
    Report, // the commission report's percentage rows
};

// The stored word: "结帐", "套餐", "办卡", "报表".
QString CommissionSourceWord(CommissionSource source);

// Package sales of an opening.
void RecordPackageSale(const PackageSale& sale);
void RemovePackageSales(const QStringList& billNumbers);
// A room's sales follow its lines to the target's opening.
void MovePackageSales(const QString& fromBill, const QString& toBill, const QString& toRoom);

// The checkout's commission of bill `billNumber`, booked from the work lines `ftjzmxlsb`: the packages sold
// to the settled openings when there are any (and those sales are removed), else each line's own.
struct BookedPackage {
    PackageSale sale;
    QString room; // the room the bill settles it in
};
void BookPackageCommission(const QString& salesman, const QDate& settledOn, const QString& billNumber,
    const QList<BookedPackage>& packages);
// Each work line of an item with a commission per unit (the first item row of its name by iid): quantity ×
// that commission, in the receipt order given as ",rowid,rowid,".
void BookLineCommission(const QString& billNumber, const QString& receiptOrder);

// Reopening: the bill's checkout rows are deleted; the packages it booked are returned (room = the room
// they were booked in), so they can be sold to the reopened openings again.
QList<PackageSale> ReverseCheckoutCommission(const QString& billNumber);

// Card issue: one row for the card's seller; the card edit rewrites it; the refund deletes it.
struct CardIssueCommission {
    QString salesman;
    QString cardNo;
    Money commission;
    Money cash; // what the holder paid
};
void BookCardIssueCommission(const CardIssueCommission& row, const QDate& issuedOn);
void UpdateCardIssueCommission(const CardIssueCommission& row);
void RemoveCardIssueCommission(const QString& cardNo);

// The report's rows rebuilt: every row an earlier rebuild stored is deleted, and one row is stored per settled
// line checked out in [from 00:00:00, to 23:59:59] of an item marked "是" for commission and sold by a
// salesperson with a percent (only `salesman`'s lines when given), at that percent of the line's amount,
// rounded to the cent. progress(done, total) is called at most ten times a second. Returns the rows stored.
int RebuildReportCommission(const QDate& from, const QDate& to, const QString& salesman,
    const std::function<void(int, int)>& progress = {});
