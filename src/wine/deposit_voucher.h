// "存酒凭证": the voucher handed to the guest with the deposited wine.
#pragma once

#include <QString>

class BandedReport;

struct DepositVoucher {
    QString venue; // dycsb.gsmc
    QString card; // 台号： the wine-card number
    QString number; // 自动单号：
    QString customer; // 客户姓名：
    QString dateTime; // 存酒日期：
    QString wine; // 品  名：
    QString handler; // 存酒人：
    QString quantity; // 数  量：
    QString barStaff; // 酒吧员：
};

// The print form, filled; a new one for each print.
void FillDepositVoucher(BandedReport& report, const DepositVoucher& voucher);
// The company name of the print header.
QString VoucherVenue();
// Modal report preview; the operator prints from it.
void PreviewDepositVoucher(const DepositVoucher& voucher);
