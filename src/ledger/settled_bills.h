// Settled bills: the headers `ftxhhzb`, the settled lines `ftxhmxb` and the returns log `tdlsbr`, and the
// settlement steps every payment path shares. Each function runs inside the caller's transaction.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "core/money.h"

#include <optional>

// One row of `ftxhhzb`.
struct BillHeader {
    QString billNumber; // reallsh
    QString roomNo; // fjh
    QString roomName; // fjmc
    QString openingNumber; // zdlsh
    QString manualOrder; // sgdh
    int guests = 0; // rs
    QDateTime openedAt; // djsj
    QDate businessDay; // djrq
    QString salesman; // czy
    Money firstPrice; // yfhdj: the first line's unit price
    Money total; // xsje
    double rate = 10; // zkd
    Money settled; // zkhje: what the bill is settled for
    QString waiter; // fwy
    QString cardOrCompany; // khkh: the card that paid, or the sign-bill company
    Money bar, kitchen, other; // btje, cbje, qtje
    Money voucher; // zjje
    Money discount; // Sgsryhje
    Money invoice; // fpje
    QString method; // jzfs: the method's caption
    QDateTime settledAt; // jzsj; nyf is its month
    QString cashier; // jzr
    std::optional<Money> deposit; // yjjez
    QString paidMark; // sfybz: "是" paid later, "否" a debt still open, empty when settled at once
};
// The cash, bank and sign-bill columns (xjjer, yhkjer, qdjer) are not fields: the method's column holds
// `settled`, the other two 0; a method with no column leaves all three empty.

// Writes a new header.
void InsertBillHeader(const BillHeader& header);
// A later payment: the bill's header replaced by this one.
void ReplaceBillHeader(const BillHeader& header);
// The first header of a bill; nothing when there is none.
std::optional<BillHeader> ReadBillHeader(const QString& billNumber);

// The work lines of `workTable` (ftjzmxlsb, ftqdbj) copied as settled lines.
void CopyWorkLinesToBill(const QString& workTable);
// A later payment that settled the lines again: the bill's settled lines replaced by those of `workTable`.
void ReplaceBillLines(const QString& billNumber, const QString& workTable);
// A later payment's stamp on the bill's settled lines: the method, the remark and the day; `resetRate`
// puts the lines' rate back to 10.
void StampBillLines(
    const QString& billNumber, const QString& method, const QString& remark, const QDate& day, bool resetRate);
// The returns among the checkout's work lines written to the returns log, in the given order (" order by …").
void LogReturnedWorkLines(const QString& order);

// The settled lines back as open lines of ftxhmxlsb (new keys, full price at rate 10, each carrying its opening
// as bill number, no card); returns how many were copied.
int CopyBillLinesToOpen(const QString& billNumber);
// A reopened bill's settled lines and header removed (the returns log keeps its rows).
struct RemovedBill {
    int lines = 0;
    int headers = 0;
};
RemovedBill RemoveSettledBill(const QString& billNumber);

// The settlement steps.

// A column of the first item row (by iid) of a line's name: names are not unique in sfxmb, and the first
// row decides whether a line takes part in discounts (Sfcyyf), points, stock and commission.
QString LineItemColumnSql(const QString& column, const QString& line);
// SQL that is true when the line `line` takes part in discounts.
QString TakesPartInDiscountsSql(const QString& line);
// The rate on the lines of `workTable` that take part in discounts and have a quantity; their unit price
// zkdj follows unless `keepUnitPrice` (the card paths).
void ApplyRateToLines(const QString& workTable, double rate, bool keepUnitPrice);

// The sums of a bill's lines: all of zkhje, and by category of `categoryColumn` (zkhje, or xsje where the
// categories keep their undiscounted amounts). A caller's own expression over the lines (`alsoSelect`, with its
// parameters) is read in the same pass.
struct LineSums {
    Money settled; // sum of zkhje
    Money bar, kitchen, other; // dl "吧台", "收银台", "其它"
    QVariant also; // the value of alsoSelect
};
LineSums SumLines(const QString& workTable, const QString& categoryColumn, const QString& alsoSelect = {},
    const QVariantMap& alsoParams = {});
// The statement SumLines runs, for a caller that keeps it (SumLinesBy then runs it).
QString SumLinesSql(const QString& workTable, const QString& categoryColumn, const QString& alsoSelect = {});
LineSums SumLinesBy(const QString& sumsSql, const QVariantMap& alsoParams = {});
