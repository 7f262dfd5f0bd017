// The receipts "结算单": the ordinary and the member-card layout, printed after a checkout or previewed.
#pragma once

#include <QString>

#include "checkout/checkout_commit.h"
#include "platform/report/report.h"

struct LaterPaymentReceipt;

// The ordinary receipt: the header, the lines ordered by dl, iid, and the summary, its fields set by their
// given names (report.setText).
class CheckoutReceipt {
public:
    CheckoutReceipt();
    BandedReport& report() { return m_report; }
    // The item-name wrap of the detail cell.
    static QString WrapItemName(const QString& text, int width);

private:
    BandedReport m_report;
};

// The member-card receipt: adds the card line and the balances before and after,
// the column headings at every category and "消费总金额：" in the summary; amounts as "0.00".
class CardCheckoutReceipt {
public:
    CardCheckoutReceipt();
    BandedReport& report() { return m_report; }
    static QString WrapItemName(const QString& text, int width);

private:
    BandedReport m_report;
};

// The two forms, created on first use and kept for the run (their fields keep the last print's texts).
CheckoutReceipt& checkoutReceipt();
CardCheckoutReceipt& cardCheckoutReceipt();

// Settled lines (column → stored value) as report rows, money columns as Money.
ReportRows ReceiptRows(const QList<QVariantMap>& lines);
// Company name and address line of dycsb into qgsmc and qrbz.
void FillReceiptCompany(BandedReport& report);

// Fills the receipt of a bill just settled (member-card layout for the two card methods) and returns it.
BandedReport& FillCheckoutReceipt(const SettledBill& bill);
// Fills the receipt of a sign bill or debt bill just paid later (member-card layout when paid by card).
BandedReport& FillLaterPaymentReceipt(const LaterPaymentReceipt& receipt);
// Prints that receipt when setting printBillAtCheckout is on, straight to the printer with the left margin of
// printLeftMargin. Returns an error text, empty when the receipt printed or printing is off.
QString PrintCheckoutReceipt(const SettledBill& bill);
