// The checkout made ready while the program is idle.
#include "checkout/checkout_warm_up.h"

#include <QScopeGuard>

#include "checkout/checkout_commit.h"
#include "core/db.h"
#include "core/gbk.h"
#include "core/globals.h"
#include "ledger/card_accounts.h"

namespace {

const QString kRoom = QStringLiteral("~warm-up");
const QString kCard = QStringLiteral("~warm-up");

void Rehearse(int method)
{
    // Never committed: the outer scope rolls the inner commit back with the rows below.
    Transaction rehearsal;
    Exec(QStringLiteral("insert into zbjzfjb(fjh,fjmc) values(:fjh,:fjh)"), {{QStringLiteral("fjh"), kRoom}});
    Exec(QStringLiteral("insert into ftjzmxlsb(fjh,fjmc,zdlsh,reallsh,xmmc,xmmcbz,dl,sl,yfhdj,xsje,zkd,zkhje,zkdj,mxlx) "
                        "values(:fjh,:fjh,:fjh,:fjh,:fjh,:fjh,'其它',1,10000,10000,10,10000,10000,'X')"),
        {{QStringLiteral("fjh"), kRoom}});
    CheckoutInput in;
    in.method = method;
    in.roomNo = kRoom;
    in.roomName = kRoom;
    if (method == MethodStoredCard) {
        Exec(QStringLiteral("insert into fyklxb(klx,zk,jfl,sfymm,sfczk) values(:klx,10,0,0,1)"),
            {{QStringLiteral("klx"), kCard}});
        NewCardAccount card;
        card.cardNo = kCard;
        card.holder = kCard;
        card.type = kCard;
        card.balance = Money::fromYuan(1);
        card.kind = CardKind::StoredValue;
        OpenCardAccount(card);
        in.cardNo = kCard;
    }
    CommitCheckout(in);
}

} // namespace

void WarmUpCheckout()
{
    try {
        gbk::prepare();
        if (Scalar(QStringLiteral("select exists(select 1 from ftjzmxlsb) or exists(select 1 from zbjzfjb)")).toInt())
            return;
        const auto restore = qScopeGuard([stock = StockOnCheckout] { StockOnCheckout = stock; });
        StockOnCheckout = true; // the stock statements too
        for (int method : {int(MethodCash), int(MethodStoredCard)})
            Rehearse(method);
    } catch (const std::exception&) {
        // A warm-up that fails leaves the statements to the first checkout.
    }
}
