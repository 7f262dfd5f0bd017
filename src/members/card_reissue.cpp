// Reissuing a lost member card under a new number.
#include "members/card_reissue.h"

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "ledger/card_accounts.h"
#include "members/card_password_check.h"
#include "platform/password/password.h"

// Moves a lost card to a new number inside one transaction. ReissueCard reads the card, requires
// it to be reported lost, runs CheckNewCardNumber and renumbers it; the loss register gsb then
// swaps the old entry for a new one marked N. Refusals come back as text before anything is
// written, while a step that fails later goes to FailChange. The screen calls CheckNewCardNumber
// ahead of time too, and the answer is taken again within the transaction.
QString CheckNewCardNumber(const QString& newCardNo)
{
    if (newCardNo.isEmpty())
        return QStringLiteral("请输入新的卡号！");
    const int size = dataModule().ColumnSize(QStringLiteral("fkb"), QStringLiteral("khkh"));
    // A column size of 0 or less switches the length test off; with a size of 10, 10 characters
    // pass and 11 are refused.
    if (size > 0 && newCardNo.size() > size)
        return QStringLiteral("新卡号不能超过%1个字符！").arg(size);
    Query same(QStringLiteral("select count(*) as n from fkb where khkh=:khkh"));
    same.bind(QStringLiteral("khkh"), newCardNo).exec();
    if (same.first() && same.toInt(QStringLiteral("n")) > 0)
        return QStringLiteral("卡号不能重复!");
    return {};
}

QString ReissueCard(const ReissueRequest& r)
{
    // Hashed before the transaction opens, so the hashing does not lengthen it.
    const QString hash = HashPassword(r.newPassword);
    Transaction t;
    const auto card = ReadCard(r.oldCardNo);
    if (!card)
        return QStringLiteral("不存在此卡号！");
    const QString oldNo = card->cardNo; // as stored, whatever the letter case typed
    if (!CardIsLost(oldNo))
        return QStringLiteral("此卡没有挂失！");
    if (const QString refused = CheckNewCardNumber(r.newCardNo); !refused.isEmpty())
        return refused;

    switch (RenumberCard(oldNo, r.newCardNo, hash, Clock::now(), QStringLiteral("挂失"), CurOperatorName)) {
    case CardRenumbered::Done:
        break;
    case CardRenumbered::CardNotOne:
        FailChange(QStringLiteral("卡号%1的会员卡不是一张").arg(oldNo));
    case CardRenumbered::HistoryNotWritten:
        FailChange(QStringLiteral("换卡记录没有写入"));
    }

    Query oldLoss(QStringLiteral("delete from gsb where khkh=:khkh"));
    // No deleted row means that the loss entry seen by CardIsLost above has gone, so the change
    // must not be committed.
    if (oldLoss.bind(QStringLiteral("khkh"), oldNo).exec().rowsAffected() < 1)
        FailChange(QStringLiteral("挂失记录已经改变"));
    // The register keeps the holder's name, as card issue writes it.
    Query(QStringLiteral("insert into gsb(khkh,sfzh,gsflag) values(:khkh,:sfzh,:gsflag)"))
        .bind(QStringLiteral("khkh"), r.newCardNo)
        .bind(QStringLiteral("sfzh"), card->holder)
        .bind(QStringLiteral("gsflag"), QStringLiteral("N"))
        .exec();
    t.commit();
    return {};
}
