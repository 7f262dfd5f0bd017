// Member-card payment at checkout: the card checks before the bill, and the charge, voucher and points inside it.
#include "checkout/card_payment.h"

#include "checkout/checkout_commit.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/settings.h"
#include "platform/password/password.h"

QString CheckCardForCheckout(int method, const QString& cardNo, const QString& password, CardAccount* card)
{
    Query c(QStringLiteral("select klx, kbz, ye, mm from fkb where khkh= :khkh"));
    c.bind(QStringLiteral("khkh"), cardNo).exec();
    const bool found = c.first();
    card->cardNo = cardNo;
    card->type = found ? c.str(QStringLiteral("klx")) : QString();
    card->kind = found ? c.str(QStringLiteral("kbz")) : QString();
    card->balance = found ? c.money(QStringLiteral("ye")) : Money();

    Query t(QStringLiteral("select sfymm, zk, jfl from fyklxb where klx= :klx order by iid"));
    t.bind(QStringLiteral("klx"), card->type).exec();
    if (t.first()) {
        card->needsPassword = t.flag(QStringLiteral("sfymm"));
        // A type without a rate gives none; without a points rate, no points.
        card->rate = t.isNull(QStringLiteral("zk")) ? 10.0 : t.dbl(QStringLiteral("zk"));
        card->pointsRate = t.dbl(QStringLiteral("jfl")) / 100.0;
    } else {
        card->needsPassword = found; // a card whose type is gone must still give its password
        card->rate = 10;
        card->pointsRate = 0;
    }

    if (card->needsPassword) {
        // The stored password is a one-way hash: it is verified in code, never compared in SQL.
        if (!found || !VerifyPassword(c.str(QStringLiteral("mm")), password))
            return QStringLiteral("卡号或密码不对！");
    } else if (!found) {
        return QStringLiteral("卡号不存在,不能消费！");
    }

    Query lost(QStringLiteral("select gsflag from gsb where khkh= :khkh"));
    lost.bind(QStringLiteral("khkh"), cardNo).exec();
    while (lost.next())
        if (lost.str(QStringLiteral("gsflag")).compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("此卡已挂失，不能消费！");

    const bool stored = method == MethodStoredCard;
    if (card->kind != (stored ? QStringLiteral("是") : QStringLiteral("否")))
        return stored ? QStringLiteral("此卡不是储值卡！") : QStringLiteral("此卡不是非储值卡！");
    return {};
}

bool ChargeStoredCard(const QString& cardNo, Money amount, Money* before)
{
    Query b(QStringLiteral("select ye from fkb where khkh= :khkh"));
    b.bind(QStringLiteral("khkh"), cardNo).exec();
    *before = b.first() ? b.money(QStringLiteral("ye")) : Money();
    // Relative and guarded, so a balance changed since the lookup can neither be overwritten nor overdrawn.
    Query u(QStringLiteral("update fkb set ye=ye- :amount where khkh= :khkh and ye>= :amount"));
    u.bind(QStringLiteral("amount"), amount).bind(QStringLiteral("khkh"), cardNo).exec();
    return u.rowsAffected() > 0;
}

void BookCardPoints(const QString& billNumber, const QString& cardNo, double points)
{
    if (!(points > 0))
        return;
    Query(QStringLiteral("insert into xfjfhzb(reallsh,khkh,bcjf,rq,czy) values(:reallsh,:khkh,:bcjf,:rq,:czy)"))
        .bind(QStringLiteral("reallsh"), billNumber)
        .bind(QStringLiteral("khkh"), cardNo)
        .bind(QStringLiteral("bcjf"), points)
        .bind(QStringLiteral("rq"), Clock::today())
        .bind(QStringLiteral("czy"), CurLoginUser)
        .exec();
    Query(QStringLiteral("update fkb set kdhzjf=kdhzjf+ :tt where khkh= :khkh"))
        .bind(QStringLiteral("tt"), points)
        .bind(QStringLiteral("khkh"), cardNo)
        .exec();
}

void WriteCardVoucher(const CardVoucher& v)
{
    Query(QStringLiteral(
              "insert into xhpzhhz(xhpzh,khkh,khmc,yhhje,xye,jsr,rq,yye,yhje,sfzh,drq,xhzt,djh,fd,xhje,kzk,kbz) "
              "values (:t0,:t1,:t2,:t3,:t4,:t5,:t6,:t7,:t8,:t9,:t10,:t11,:t12,:t13,:t14,:t15,:t16)"))
        .bind(QStringLiteral("t0"), v.billNumber)
        .bind(QStringLiteral("t1"), v.cardNo)
        .bind(QStringLiteral("t2"), v.holder)
        .bind(QStringLiteral("t3"), v.charged)
        .bind(QStringLiteral("t4"), v.balanceAfter)
        .bind(QStringLiteral("t5"), CurLoginUser)
        .bind(QStringLiteral("t6"), Clock::now())
        .bind(QStringLiteral("t7"), v.balanceBefore)
        .bind(QStringLiteral("t8"), Money())
        .bind(QStringLiteral("t9"), QStringLiteral("  "))
        .bind(QStringLiteral("t10"), BusinessDate.isValid() ? BusinessDate : Clock::today())
        .bind(QStringLiteral("t11"), QStringLiteral("正常消费"))
        .bind(QStringLiteral("t12"), v.sgdh)
        .bind(QStringLiteral("t13"), AppSettings().strfd)
        .bind(QStringLiteral("t14"), v.total)
        .bind(QStringLiteral("t15"), v.rate)
        .bind(QStringLiteral("t16"), v.kind)
        .exec();
}
