// Receipts of bills settled earlier: the reprint and the debt list's preview, on the checkout's receipt forms.
#pragma once

#include <QString>

class BandedReport;

// Fills the receipt of a settled bill as the reprint shows it: the member-card form for a stored-value card
// bill (with that bill's own voucher balances), else the ordinary form. Lines by category, subcategory, key.
BandedReport& FillBillReprint(const QString& billNumber);

// Fills the ordinary receipt of a debt bill as the debt list previews it: room number, opening number,
// the amount before discount and, with a discount, the amount after it on the change line.
BandedReport& FillDebtPreview(const QString& billNumber);
