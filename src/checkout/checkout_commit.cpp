// The checkout commit: the chosen rooms' work lines settled as one bill in one transaction.
#include "checkout/checkout_commit.h"

#include <QStringList>

const QStringList& CheckoutMethodCaptions()
{
    static const QStringList captions = {
        QStringLiteral("现金结帐"), QStringLiteral("微信"),   QStringLiteral("银联卡结帐"),
        QStringLiteral("转入客房帐单"), QStringLiteral("招待"), QStringLiteral("信用卡"),
        QStringLiteral("支票"),     QStringLiteral("储值卡结帐"), QStringLiteral("支付宝"),
        QStringLiteral("赠卷"),     QStringLiteral("现金+赠卷"), QStringLiteral("签单"),
        QStringLiteral("非储值卡结帐"),
    };
    return captions;
}

CheckoutPath PathOfMethod(int method)
{
    switch (method) {
    case MethodStoredCard: return CheckoutPath::StoredCard;
    case MethodPlainCard: return CheckoutPath::PlainCard;
    case MethodSignBill: return CheckoutPath::SignBill;
    case MethodCashVoucher: return CheckoutPath::CashVoucher;
    default: return CheckoutPath::Common;
    }
}

CheckoutResult CommitCheckout(const CheckoutInput& in)
{
    CheckoutResult r;
    r.message = QStringLiteral("消费失败，请核对一下数据后，再重新消费");
    return r;
}

void WriteStockOutRow(const QVariantMap& line, const QString& billNumber)
{
}
