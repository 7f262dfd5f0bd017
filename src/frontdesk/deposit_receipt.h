// The deposit receipt "押金收款收据" of an opening.
#pragma once

#include <QString>
#include <QStringList>

class BandedReport;
class OpeningDialog;

struct DepositReceipt {
    QString venue; // dycsb.gsmc
    QString room; // the tile caption
    QString start; // picked date and time
    QString deposit; // the deposit box as typed
    QString operatorName;
};

DepositReceipt DepositReceiptFrom(const OpeningDialog* dialog);
// The print form, filled; a new one for each print.
void FillDepositReceipt(BandedReport& report, const DepositReceipt& receipt);
// Previews (modal) or prints straight to the default printer.
void PrintDepositReceipt(const DepositReceipt& receipt, bool preview);
