// A month of settled bills for the report tests, written as the checkout and the later payment leave them.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "core/money.h"

class TestFixture;

struct SeedLine {
    QString item;
    QString category; // dl
    QString subcategory; // xl
    double quantity; // sl
    double price;
    double paid; // zkhje
    QString mark = {}; // "(退单)" or "(赠送)"
    QString remark = {}; // bz
    QString waiter = QStringLiteral("小王"); // fwy
    QString unit = QStringLiteral("瓶"); // dw
};

struct SeedBill {
    QString billNo;
    QString room;
    QDateTime settled;
    QString method;
    QString cashier;
    QList<SeedLine> lines;
    QString card = {};
    int guests = 2;
};

// Writes the header, the lines, the returns log rows and, for a card payment, the card voucher.
void WriteSettledBill(const SeedBill& bill);

// December 2026: cash at 00:00:00 of the 1st, bank card with a return at 23:59:59 of the 5th, a
// sign bill on a company (10th), a sign bill paid later in cash (12th), a member card (15th), a
// give-away (18th), a reopened bill settled again (19th), and bills just outside the month.
void SeedMonth();

// Sums of the month seed, computed from its lines here (not by the reports' statements).
struct MonthTotals {
    Money total, paid; // xsje, zkhje
    Money bar, kitchen, other; // btje, cbje, qtje
    int guests;
};
MonthTotals MonthSeedTotals(bool withOutside = false);
