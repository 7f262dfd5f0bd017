// The receipts "结算单": the ordinary and the member-card layout, printed after a checkout or previewed.
#pragma once

#include <QString>

#include "checkout/checkout_commit.h"

// Prints the receipt of a bill just settled when setting ss_dy is "是" (member-card layout for the two card
// methods), straight to the printer with the left margin of strleft. Returns an error text, empty when the
// receipt printed or printing is off.
QString PrintCheckoutReceipt(const SettledBill& bill);
