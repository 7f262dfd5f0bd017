// Taking a member card back and paying out its balance.
#include "members/card_refund.h"

#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "ledger/card_accounts.h"
#include "ledger/commission.h"
#include "members/card_password.h"
#include "members/card_password_check.h"
#include "members/card_records.h"

namespace {

CardRefund refused(const QString& text, bool password = false)
{
    CardRefund r;
    r.refusal = text;
    r.wrongPassword = password;
    return r;
}

int deleteRows(const QString& sql, const QString& cardNo, const QVariantMap& more = {})
{
    Query q(sql);
    q.bind(QStringLiteral("khkh"), cardNo);
    for (auto it = more.begin(); it != more.end(); ++it)
        q.bindVariant(it.key(), it.value());
    return q.exec().rowsAffected();
}

} // namespace

CardRefund RefundCard(const QString& typedCardNo, const QString& password)
{
    const auto card = ReadCard(CardNumber(typedCardNo));
    if (!card)
        return refused(UnknownMemberText());
    if (card->needsPassword && password.isEmpty())
        return refused(QStringLiteral("原始密码框不能为空!"), true);
    if (CardIsLost(card->cardNo))
        return refused(QStringLiteral("此卡已经挂失！不能退卡"));
    if (!CardPasswordAccepted(*card, password))
        return refused(QStringLiteral("你所输入的原始密码不对！"), true);

    const QString no = card->cardNo;
    Transaction t;
    // Read again inside the transaction: a payment since the checks changes what is paid back.
    Query c(QStringLiteral("select khmc, ye, mm from fkb where khkh=:khkh"));
    c.bind(QStringLiteral("khkh"), no).exec();
    if (!c.first())
        return refused(UnknownMemberText());
    // The password was verified before the transaction: a hash changed since then no longer opens the card.
    if (card->needsPassword
        && !StillOpens(VerifiedCardPassword {no, card->storedHash}, no, c.str(QStringLiteral("mm"))))
        return refused(QStringLiteral("你所输入的原始密码不对！"), true);
    if (CardIsLost(no))
        return refused(QStringLiteral("此卡已经挂失！不能退卡"));
    CardRefund done;
    done.amount = c.money(QStringLiteral("ye"));
    const QString holder = c.str(QStringLiteral("khmc"));

    if (CloseCardAccount(no) != 1)
        FailChange(QStringLiteral("卡号%1的会员卡不是一张，没有退卡").arg(no));
    RemoveCardIssueCommission(no);
    deleteRows(QStringLiteral("delete from gsb where khkh= :khkh"), no);
    deleteRows(QStringLiteral("delete from bkpzh where khkh= :khkh"), no);
    // Only the voucher written at issue goes; the recharge vouchers stay as history.
    RecordCardRefund(no, holder, done.amount, Clock::today(), CurLoginUser);
    t.commit();
    return done;
}
