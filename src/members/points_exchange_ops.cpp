// The points exchange and its reversal.
#include "members/points_exchange_ops.h"

#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "ledger/card_accounts.h"
#include "platform/password/password.h"

#include <cmath>

namespace {
// Used by the lookup and by the exchange, so a lost card is refused with the same words at either
// step.
const QString kLost = QStringLiteral("此卡已挂失，不能消费！");
// An unknown number and a wrong password share this text, so the message does not tell which of
// the two it was.
const QString kNotFound = QStringLiteral("没有查询到卡号或密码输入不对！");

// One row in gsb with gsflag 'Y' is enough to make the card lost; a number without rows there
// counts 0 and is not lost.
bool isLost(const QString& number)
{
    return Scalar(QStringLiteral("select count(*) from gsb where khkh= :khkh and gsflag= 'Y'"),
               {{QStringLiteral("khkh"), number}})
               .toInt()
        > 0;
}
} // namespace

std::optional<ExchangeCard> LookUpExchangeCard(
    const QString& number, const QString& password, QString* message, bool* passwordMissing)
{
    const QString& notFound = kNotFound;
    if (passwordMissing)
        *passwordMissing = false;
    Query card(QStringLiteral("select * from fkb where khkh= :khkh "));
    card.bind(QStringLiteral("khkh"), number);
    const bool found = card.first();
    const QString type = found ? card.str(QStringLiteral("klx")) : QString();
    // An unknown number searches with an empty type. Should fyklxb hold such a row that asks for a
    // password, the !found test below still refuses before a hash is read.
    Query typeRow(QStringLiteral("select * from fyklxb where klx= :klx "));
    typeRow.bind(QStringLiteral("klx"), type);
    const bool needsPassword = typeRow.first() && typeRow.flag(QStringLiteral("sfymm"));
    if (needsPassword) {
        if (password.isEmpty()) {
            *message = QStringLiteral("请输入密码！");
            if (passwordMissing)
                *passwordMissing = true;
            return std::nullopt;
        }
        // The stored password is a one-way hash: checked here, never compared in SQL.
        if (!found || !VerifyPassword(card.str(QStringLiteral("mm")), password)) {
            *message = notFound;
            return std::nullopt;
        }
    } else if (!found) {
        *message = notFound;
        return std::nullopt;
    }
    // Tested last, so where the type needs a password, only someone who gave the right one learns
    // that the card is lost.
    if (isLost(number)) {
        *message = kLost;
        return std::nullopt;
    }
    // The number comes from the row, not from the typed text. The hash is passed on only when a
    // password was asked for, and an empty one makes ExchangePoints skip its password check.
    return ExchangeCard {card.str(QStringLiteral("khkh")), card.str(QStringLiteral("khmc")),
        card.str(QStringLiteral("tell")), card.str(QStringLiteral("addr")), card.dbl(QStringLiteral("kdhzjf")),
        needsPassword ? card.str(QStringLiteral("mm")) : QString()};
}

// The outcome starts as not ok and turns ok only after the commit, so each early return and each
// DbError reports a refusal. pointsLeft has a meaning only when ok is true.
ExchangeOutcome ExchangePoints(const ExchangeCard& card, double points, const QString& remark)
{
    ExchangeOutcome out;
    if (!std::isfinite(points) || points <= 0) {
        out.message = QStringLiteral("“准备兑换积分”必须是大于0的数字！");
        return out;
    }
    try {
        Transaction t;
        // Asked again inside the transaction, because the card can be reported lost between the
        // lookup and the confirmation.
        if (isLost(card.number)) {
            out.message = kLost;
            return out;
        }
        // The lookup verified the password; inside the transaction only the hash it opened is compared.
        if (!card.openedHash.isEmpty()
            && !CardPasswordStillOpens(VerifiedCardPassword {card.number, card.openedHash}, card.number)) {
            out.message = kNotFound;
            return out;
        }
        PointsExchange e;
        e.cardNo = card.number;
        e.holder = card.name;
        e.address = card.address;
        e.phone = card.phone;
        e.points = points;
        e.day = Clock::today();
        e.operatorName = CurLoginUser;
        e.remark = remark;
        const std::optional<double> left = ExchangeCardPoints(e);
        if (!left) {
            out.message = QStringLiteral("兑换积分失败！");
            return out;
        }
        out.pointsLeft = *left;
        t.commit();
        out.ok = true;
    } catch (const DbError&) {
        out.message = QStringLiteral("兑换积分失败！");
    }
    return out;
}

// The failure text is set first, so each return of false carries it, and it is emptied only after
// the commit. message must not be null.
bool ReversePointsExchange(qint64 iid, QString* message)
{
    *message = QStringLiteral("冲正失败！");
    try {
        Transaction t;
        if (!ReverseCardPointsExchange(iid))
            return false;
        t.commit();
    } catch (const DbError&) {
        return false;
    }
    message->clear();
    return true;
}
