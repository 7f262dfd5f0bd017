// Reopening a settled bill: the checkout run backwards, and the bill's summary the reopening screen shows.
#pragma once

#include <QString>
#include <QStringList>

#include "core/money.h"

// What the reopening screen shows of a settled bill.
struct SettledBillSummary {
    bool found = false;
    QString room; // fjh of the first line
    Money lineSum; // sum of the lines' zkhje
    Money received; // lineSum less the header's sgsryhje
    QString method; // jzfs
    QString cardNo; // khkh: card or, for a sign bill, company number
    Money voucher; // zjje
    Money invoice; // fpje
    Money discount; // sgsryhje
    Money cardBalance; // fkb.ye of cardNo, 0 when no card matches
};
SettledBillSummary ReadSettledBillSummary(const QString& billNumber);

struct ReopenResult {
    bool ok = false;
    QString message; // "转换成功！" or the refusal / failure text
};

// In one transaction: the bill's rooms occupied again with its lines as open lines (new keys, full price),
// and the bill's commission (each package back with its room's opening), stock-out log and stock, returns log,
// card voucher, balance and points, lines and header removed. Shows nothing.
ReopenResult ReopenSettledBill(const QString& billNumber);

// The rooms of a settled bill, in the order of their first line.
QStringList SettledBillRooms(const QString& billNumber);
