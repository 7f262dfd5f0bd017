// The receipts "结算单": the ordinary and the member-card layout, printed after a checkout or previewed.
#include "checkout/receipts.h"

QString PrintCheckoutReceipt(const SettledBill& bill)
{
    return {};
}
