// What the checkout dialog reckons without widgets: discount rates on the work
// lines, member cards and the manual-discount password.
#pragma once

#include <QString>
#include <QStringList>

#include "checkout/checkout_commit.h"
#include "core/money.h"
#include "ledger/card_accounts.h"

// A rate in 折 is usable when 0 < rate <= 10.
bool IsValidRate(double rate);
QString InvalidRateText(); // "折扣必须大于0并且不能大于10！"

// Every work line back to rate 10 at full price, so a previewed rate never stays behind.
void ResetWorkLineRates();
// The rate on the lines of items that take part in discounts (sfxmb.Sfcyyf). The manual rate
// touches only lines with a quantity and puts every other such line back to full price.
enum class RateScope { AllLines, ManualRate };
void ApplyRateToWorkLines(double rate, RateScope scope);
// sum(zkhje) of the work lines.
Money WorkLinesDiscountedTotal();

// A member card found by its number or its holder's telephone, with its loss mark and its type's rate.
bool FindMemberCard(const QString& numberOrPhone, MemberCard* card);

// True when the typed text is the manual-discount password.
bool CheckManualDiscountPassword(const QString& typed);

// The first problem with a discount amount, or empty: it lies between 0 and the amount due. The
// operator's limit userk.yfjejx belongs to the authorised discount, not to these payments.
QString DiscountAmountProblem(Money amount, Money due);

// Sign-bill companies for lists: "dwbh dwmc", ordered by iid.
struct SignBillCompany {
    QString companyNo; // dwbh
    QString companyName; // dwmc
    double discount = 10; // zkd
};
QList<SignBillCompany> SignBillCompanies();
bool FindSignBillCompany(const QString& companyNo, SignBillCompany* company);
