// Member-card payment at checkout: the card checks before the bill; the movements are the ledger's.
#include "checkout/card_payment.h"

#include "checkout/checkout_commit.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/settings.h"

// Puts a checkout's card payment into the ledger's terms: the payment method becomes the kind of
// card that may pay, with any method but the stored-value one asking for a card without stored
// value, and a voucher is completed with session data before it is written.
QString CheckCardForCheckout(int method, const QString& cardNo, const VerifiedCardPassword& verified, MemberCard* card)
{
    const CardKind kind = method == MethodStoredCard ? CardKind::StoredValue : CardKind::WithoutStoredValue;
    return CheckCardMayPay(kind, cardNo, verified, card);
}

QString CheckCardForCheckout(int method, const QString& cardNo, const QString& password, MemberCard* card)
{
    return CheckCardForCheckout(method, cardNo, VerifyCardPassword(cardNo, password), card);
}

void WriteCardVoucherNow(CardVoucher v)
{
    v.cashier = CurLoginUser;
    v.at = Clock::now();
    // Falls back to the calendar day while no business date is set.
    v.businessDate = BusinessDate.isValid() ? BusinessDate : Clock::today();
    v.venue = AppSettings().branchCode;
    WriteCardVoucher(v);
}
