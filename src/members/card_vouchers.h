// The card vouchers: "办卡凭证表" of an issued card, "充值凭证表" of a recharge, and "充值日报表".
#pragma once

#include <QDate>
#include <QString>

#include <memory>

#include "core/money.h"
#include "platform/report/report.h"

// The issue voucher on B5, its labels filled.
struct CardVoucherText {
    QString cardNo, holder, date, operatorName;
    Money cash, balance;
};
std::unique_ptr<BandedReport> MakeCardVoucher(const CardVoucherText& v);

// The recharge voucher; `amount` is the cash of the first print and the credited amount of a reprint,
// whose title is ReprintedRechargeVoucherTitle().
struct RechargeVoucherText {
    QString voucherNo, cardNo, holder, date, operatorName;
    Money amount, before, after;
    QString title = QStringLiteral("充值凭证表");
};
QString ReprintedRechargeVoucherTitle();
std::unique_ptr<BandedReport> MakeRechargeVoucher(const RechargeVoucherText& v);

// Every voucher of a business date; null when there is none.
std::unique_ptr<BandedReport> MakeRechargeDailyReport(const QDate& businessDate);
