// Reporting a member card lost and cancelling the report.
#include "members/card_loss.h"

#include "core/db.h"

// Resolves typed text to one card and switches its gsflag in gsb between Y and N. The lookup only
// reads. The two switching functions check the card and its present flag again inside their own
// transaction, so they do not depend on an earlier lookup, and a refusal returns its text ahead of
// the commit.
LossCardLookup FindCardByNumberOrId(const QString& typed)
{
    LossCardLookup r;
    const QString text = CardNumber(typed);
    if (text.isEmpty())
        return r;
    // A card number wins over an ID number, so text that matches both finds the card with that
    // number.
    if (auto card = ReadCard(text)) {
        r.outcome = LossCardLookup::Found;
        r.card = *card;
        return r;
    }
    // Passwords are salted hashes, so an ID number shared by several cards cannot be settled by the password.
    Query byId(QStringLiteral("select khkh from fkb where sfzh= :sfzh"));
    byId.bind(QStringLiteral("sfzh"), text).exec();
    QStringList numbers;
    while (byId.next())
        numbers << byId.str(QStringLiteral("khkh"));
    if (numbers.size() > 1) {
        r.outcome = LossCardLookup::SeveralCards;
    } else if (numbers.size() == 1) {
        // The ID query yields only the number, so the full card is read here; if that read finds
        // nothing, the outcome stays NotFound.
        if (auto card = ReadCard(numbers.first())) {
            r.outcome = LossCardLookup::Found;
            r.card = *card;
        }
    }
    return r;
}

QString SeveralCardsText()
{
    return QStringLiteral("此身份证号有多张会员卡，请输入卡号！");
}

QString ReportCardLost(const QString& cardNo)
{
    Transaction t;
    const auto card = ReadCard(cardNo);
    if (!card)
        return QStringLiteral("不存在此卡号或密码！");
    if (CardIsLost(cardNo))
        return QStringLiteral("你已经挂失了此卡！");
    Query u(QStringLiteral("update gsb set gsflag=:gsflag where khkh=:khkh"));
    u.bind(QStringLiteral("gsflag"), QStringLiteral("Y")).bind(QStringLiteral("khkh"), cardNo).exec();
    if (u.rowsAffected() == 0) {
        // A card without its register row would stay usable if only the update ran.
        Query(QStringLiteral("insert into gsb(khkh,sfzh,gsflag) values(:khkh,:sfzh,:gsflag)"))
            .bind(QStringLiteral("khkh"), cardNo)
            .bind(QStringLiteral("sfzh"), card->holder)
            .bind(QStringLiteral("gsflag"), QStringLiteral("Y"))
            .exec();
    }
    t.commit();
    return {};
}

QString CancelCardLoss(const QString& cardNo)
{
    Transaction t;
    if (!ReadCard(cardNo))
        return QStringLiteral("不存在此卡号！");
    if (!CardIsLost(cardNo))
        return QStringLiteral("此卡没有挂失！");
    Query u(QStringLiteral("update gsb set gsflag=:gsflag where khkh=:khkh"));
    u.bind(QStringLiteral("gsflag"), QStringLiteral("N")).bind(QStringLiteral("khkh"), cardNo).exec();
    // Unlike the report, a missing register row is not inserted here but handed to FailChange.
    if (u.rowsAffected() == 0)
        FailChange(QStringLiteral("挂失记录没有改变"));
    t.commit();
    return {};
}
