// Member-card payment at checkout: the card checks before the bill; the movements are the ledger's.
#pragma once

#include <QString>

#include "ledger/card_accounts.h"

// Card lookup, password, loss and kind checks for method 7 (stored-value) or 12 (without stored value).
// Returns the refusal text, empty when the card may pay. Reads only.
// `verified`: the password verified before the transaction; only its hash is compared here.
QString CheckCardForCheckout(int method, const QString& cardNo, const VerifiedCardPassword& verified, MemberCard* card);
// The same with the typed password verified first, outside a transaction.
QString CheckCardForCheckout(int method, const QString& cardNo, const QString& password, MemberCard* card);

// The consumption voucher of a card bill, written by the ledger with this session's cashier, time, day and venue.
void WriteCardVoucherNow(CardVoucher v);
