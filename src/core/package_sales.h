// Packages sold to a room's opening: the front desk records them, the checkout books their commission.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct PackageSale {
    qint64 iid = 0;
    QString zdlsh; // bill number of the opening that sold it
    QString room;
    QString name; // tcmlb.tcmc
    int count = 1; // packages added at once
    double commission = 0; // tcmlb.tcje
    double itemsTotal = 0; // sum of the package's yfhdj × sl
};

// Records a sale; runs inside the caller's transaction when there is one.
void RecordPackageSale(const PackageSale& sale);
// The sales of these openings, in the order they were made.
QList<PackageSale> PackageSalesOf(const QStringList& billNumbers);
// Removes the sales of these openings (after their checkout booked them, or when the opening is cancelled).
void RemovePackageSales(const QStringList& billNumbers);
