// The card checks that loss, loss cancel, reissue, password change and refund share.
#include "members/card_password_check.h"

#include "core/db.h"
#include "core/globals.h"
#include "platform/password/password.h"

// Reads one card from fkb by its exact number and offers the password test and the failure exit
// that card operations share.
std::optional<MemberCard> ReadCard(const QString& cardNo)
{
    Query c(QStringLiteral("select * from fkb where khkh= :khkh"));
    c.bind(QStringLiteral("khkh"), cardNo).exec();
    if (!c.first())
        return std::nullopt;
    MemberCard card;
    card.cardNo = c.str(QStringLiteral("khkh"));
    card.holder = c.str(QStringLiteral("khmc"));
    card.idNumber = c.str(QStringLiteral("sfzh"));
    card.type = c.str(QStringLiteral("klx"));
    card.storedHash = c.str(QStringLiteral("mm"));
    // Derived from the card type, not stored in the row.
    card.needsPassword = CardTypeNeedsPassword(card.type);
    return card;
}

bool CardPasswordAccepted(const MemberCard& card, const QString& typed)
{
    // A card that needs no password is accepted whatever was typed, and its stored hash is not
    // looked at.
    return !card.needsPassword || VerifyPassword(card.storedHash, typed.trimmed());
}

void FailChange(const QString& what)
{
    throw DbError(what);
}
