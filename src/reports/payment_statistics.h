// "结算方式统计": settled bills by payment method, the bills still on sign-bill accounts, and the repayments.
#pragma once

#include <QDate>
#include <QPointer>

#include "core/money.h"
#include "reports/report_window.h"

class DisplayModel;

struct PaymentTotals {
    Money sales; // every bill header of the range
    Money afterDiscount;
    Money signOutstanding; // after discount, of the bills still on sign-bill accounts
};

// Rebuilds `x_jstjb` for a range of checkout dates: one row per payment method other than "签单",
// then "签单" and "其中签单回款" (always written, 0 over no rows). Runs in the caller's transaction
// when one is open.
PaymentTotals RebuildPaymentStatistics(const QDate& from, const QDate& to);

class PaymentStatisticsWindow : public ReportWindow {
public:
    explicit PaymentStatisticsWindow(QWidget* parent = nullptr);
    void query();
    void preview();
    static std::unique_ptr<BandedReport> printForm(const ReportRows& rows);

private:
    DateField* m_from;
    DateField* m_to;
    DisplayModel* m_model;
    QTableView* m_grid;
};

extern QPointer<PaymentStatisticsWindow> paymentStatisticsWindow;
