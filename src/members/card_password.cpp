// Changing a member card's password, and the administrator's reset.
#include "members/card_password.h"

#include <QRegularExpression>

#include "core/db.h"
#include "core/globals.h"
#include "core/settings.h"
#include "ledger/card_accounts.h"
#include "members/card_password_check.h"
#include "platform/password/password.h"

namespace {

// Changes a card's password, either for a holder who knows the old one or as an administrator's
// reset to the configured password. Both paths hash the new password before opening the
// transaction and end in storeHash(), which throws when the update is not confirmed, so that
// commit() is not reached. Refusals come back as text, and an empty string means the change was
// committed.
void storeHash(const QString& cardNo, const QString& hash)
{
    if (!SetCardPassword(cardNo, hash))
        FailChange(QStringLiteral("卡号%1的会员卡不是一张，密码没有修改").arg(cardNo));
}

} // namespace

QString NotAdminText()
{
    return QStringLiteral("您不是admin用户，没有此功能！");
}

QString UnknownMemberText()
{
    return QStringLiteral("会员不存在!");
}

QString CheckNewCardPassword(const QString& password)
{
    // The anchors make the whole text count: 0012345 passes, while an empty text, 12a and the
    // eight digits 12345678 are refused.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,7}$"));
    return digits.match(password).hasMatch() ? QString() : QStringLiteral("密码为数字,且最长不超过7位！");
}

QString ChangeCardPassword(const QString& cardNo, const QString& oldPassword, const QString& newPassword)
{
    const QString next = newPassword.trimmed();
    if (const QString refused = CheckNewCardPassword(next); !refused.isEmpty())
        return refused;
    const QString hash = HashPassword(next);
    // The change asks for the old password whatever the card's type. It is verified before the write lock
    // is taken; inside, only the hash it opened is compared again.
    const auto checked = ReadCard(CardNumber(cardNo));
    // An unknown card and a wrong password give the same text.
    if (!checked || !VerifyPassword(checked->storedHash, oldPassword.trimmed()))
        return QStringLiteral("原始密码不对！");
    const VerifiedCardPassword verified {checked->cardNo, checked->storedHash};
    Transaction t;
    const auto card = ReadCard(checked->cardNo);
    // The card is read again because it may have changed since the check above; if it is gone or
    // its hash no longer matches, nothing is written.
    if (!card || !StillOpens(verified, card->cardNo, card->storedHash))
        return QStringLiteral("原始密码不对！");
    storeHash(card->cardNo, hash);
    t.commit();
    return {};
}

QString ResetCardPassword(const QString& cardNo)
{
    // The right is checked first, so another operator learns nothing about the card.
    if (!IsAdminLogin())
        return NotAdminText();
    const QString hash = HashPassword(AppSettings().cardResetPassword);
    Transaction t;
    const auto card = ReadCard(CardNumber(cardNo));
    if (!card)
        return UnknownMemberText();
    storeHash(card->cardNo, hash);
    t.commit();
    return {};
}
