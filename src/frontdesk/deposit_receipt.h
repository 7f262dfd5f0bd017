// The deposit receipt "押金收款收据" of an opening.
#pragma once

#include <QString>
#include <QStringList>

class TFormktgl;

struct DepositReceipt {
    QString venue;     // dycsb.gsmc
    QString room;      // the tile caption
    QString start;     // picked date and time
    QString deposit;   // the deposit box as typed
    QString operatorName;
    // The lines in print order.
    QStringList lines() const;
};

DepositReceipt DepositReceiptFrom(const TFormktgl* dialog);
// Previews (modal) or prints straight to the default printer.
void PrintDepositReceipt(const DepositReceipt& receipt, bool preview);
