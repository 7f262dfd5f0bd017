// Packages sold to a room's opening: the front desk records them, the checkout books their commission (both
// through the ledger); read here.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct PackageSale {
    qint64 iid = 0;
    QString billNumber; // zdlsh, bill number of the opening that sold it
    QString room;
    QString name; // tcmlb.tcmc
    int count = 1; // packages added at once
    double commission = 0; // tcmlb.tcje
    double itemsTotal = 0; // sum of the package's yfhdj × sl
};

// The sales of these openings, in the order they were made.
QList<PackageSale> PackageSalesOf(const QStringList& billNumbers);
