// The payment-method table.
#include "ledger/payment_methods.h"

#include <QList>

namespace {

using P = CheckoutPath;
using C = HeaderColumn;

// clang-format off
const QList<PaymentMethodInfo> kMethods{
    //                                                                                        change:
    // method           caption                         path            disc.  manual card   company checkout later  column      positions: checkout sign debt
    {MethodCash,        QStringLiteral("现金结帐"),     P::Common,      true,  true,  false, false,  true,    true,  C::Cash,      0,  0,  0},
    {MethodWechat,      QStringLiteral("微信"),         P::Common,      true,  true,  false, false,  true,    false, C::Cash,      1,  1, -1},
    {MethodBankCard,    QStringLiteral("银联卡结帐"),   P::Common,      true,  true,  false, false,  false,   false, C::BankCard,  2,  2,  2},
    {MethodRoomAccount, QStringLiteral("转入客房帐单"), P::Common,      true,  true,  false, false,  false,   false, C::Cash,      3,  3,  3},
    {MethodTreat,       QStringLiteral("招待"),         P::Common,      true,  true,  false, false,  false,   false, C::Cash,      4,  4,  4},
    {MethodCredit,      QStringLiteral("信用卡"),       P::Common,      true,  true,  false, false,  false,   false, C::Cash,      5,  5,  5},
    {MethodCheque,      QStringLiteral("支票"),         P::Common,      true,  true,  false, false,  false,   false, C::Cash,      6,  6,  6},
    {MethodStoredCard,  QStringLiteral("储值卡结帐"),   P::StoredCard,  false, false, true,  false,  false,   false, C::None,      7,  7,  7},
    {MethodAlipay,      QStringLiteral("支付宝"),       P::Common,      true,  true,  false, false,  true,    false, C::Cash,      8,  8, -1},
    {MethodVoucher,     QStringLiteral("赠卷"),         P::Common,      true,  false, false, false,  false,   false, C::Cash,      9,  9,  9},
    {MethodCashVoucher, QStringLiteral("现金+赠卷"),    P::CashVoucher, false, false, false, false,  true,    true,  C::None,     10, 10, 10},
    {MethodSignBill,    QStringLiteral("签单"),         P::SignBill,    false, false, false, true,   false,   false, C::SignBill, 11, 11, 11},
    {MethodPlainCard,   QStringLiteral("非储值卡结帐"), P::PlainCard,   false, false, true,  false,  false,   false, C::None,     12, -1, 12},
    {MethodDebt,        QStringLiteral("欠款结帐"),     P::Common,      false, false, false, false,  false,   false, C::Cash,     -1, -1,  1},
    {MethodBlank,       QStringLiteral("."),            P::Common,      false, false, false, false,  false,   false, C::None,     -1, -1,  8},
};
// clang-format on

const PaymentMethodInfo kNoMethod {
    MethodNone, QString(), P::Common, false, false, false, false, false, false, C::None, -1, -1, -1};

// Reads the one position field that belongs to `list`. MethodCaptions, MethodAt and PositionOf all
// go through here, so a caption and its position cannot disagree; a further list needs its own
// field and a case here.
int positionIn(const PaymentMethodInfo& m, MethodList list)
{
    switch (list) {
    case MethodList::Checkout:
        return m.checkoutPosition;
    case MethodList::SignBillPayment:
        return m.signBillPosition;
    case MethodList::DebtPayment:
        return m.debtPosition;
    }
    // Reached only with a value outside the three lists; -1 then makes every method count as not
    // listed.
    return -1;
}

} // namespace

const QList<PaymentMethodInfo>& PaymentMethods()
{
    return kMethods;
}

// Takes an int, so a raw stored number can be looked up without a cast. The reference points into
// static data and stays valid. For an unknown value the path still reads Common, so the path alone
// does not tell an unknown method from cash.
const PaymentMethodInfo& MethodInfo(int method)
{
    for (const PaymentMethodInfo& m : kMethods)
        if (m.method == method)
            return m;
    return kNoMethod;
}

// The match is exact. Since the caption is also the stored text, rewording one in the table makes
// bills settled under the old wording come back as MethodNone.
PaymentMethod MethodOfCaption(const QString& caption)
{
    for (const PaymentMethodInfo& m : kMethods)
        if (m.caption == caption)
            return m.method;
    return MethodNone;
}

QStringList MethodCaptions(MethodList list)
{
    QStringList captions;
    for (const PaymentMethodInfo& m : kMethods) {
        const int at = positionIn(m, list);
        if (at < 0)
            continue;
        // Rows come in table order, not list order, so gaps are padded first and filled later. In
        // the debt list cash takes 0, WeChat is skipped at -1, and the bank card at 2 grows the
        // list to three entries; entry 1 stays blank until the MethodDebt row fills it.
        while (captions.size() <= at)
            captions << QString();
        captions[at] = m.caption;
    }
    return captions;
}

PaymentMethod MethodAt(MethodList list, int position)
{
    // Unlisted methods carry -1, so without this guard position -1 would match the first of them:
    // in the debt list, MethodWechat.
    if (position < 0)
        return MethodNone;
    // A position is not the enum value: position 1 of the debt list is MethodDebt, whose value is
    // 13.
    for (const PaymentMethodInfo& m : kMethods)
        if (positionIn(m, list) == position)
            return m.method;
    return MethodNone;
}

int PositionOf(MethodList list, PaymentMethod method)
{
    return positionIn(MethodInfo(method), list);
}
