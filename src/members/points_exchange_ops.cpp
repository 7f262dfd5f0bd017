// The points exchange and its reversal.
#include "members/points_exchange_ops.h"

#include "core/card_reissues.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "platform/password/password.h"

#include <cmath>

namespace {
const QString kLost = QStringLiteral("此卡已挂失，不能消费！");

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
    const QString notFound = QStringLiteral("没有查询到卡号或密码输入不对！");
    if (passwordMissing)
        *passwordMissing = false;
    Query card(QStringLiteral("select * from fkb where khkh= :khkh "));
    card.bind(QStringLiteral("khkh"), number);
    const bool found = card.first();
    const QString type = found ? card.str(QStringLiteral("klx")) : QString();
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
    if (isLost(number)) {
        *message = kLost;
        return std::nullopt;
    }
    return ExchangeCard {card.str(QStringLiteral("khkh")), card.str(QStringLiteral("khmc")),
        card.str(QStringLiteral("tell")), card.str(QStringLiteral("addr")), card.dbl(QStringLiteral("kdhzjf"))};
}

ExchangeOutcome ExchangePoints(const ExchangeCard& card, double points, const QString& remark)
{
    ExchangeOutcome out;
    if (!std::isfinite(points) || points <= 0) {
        out.message = QStringLiteral("“准备兑换积分”必须是大于0的数字！");
        return out;
    }
    try {
        Transaction t;
        if (isLost(card.number)) {
            out.message = kLost;
            return out;
        }
        // Taken from the stored points, and only while they cover the exchange.
        Query take(QStringLiteral("update fkb set kdhzjf=kdhzjf- :t0 where khkh= :khkh and kdhzjf>= :t0"));
        take.bind(QStringLiteral("t0"), points).bind(QStringLiteral("khkh"), card.number).exec();
        if (take.rowsAffected() != 1) {
            out.message = QStringLiteral("兑换积分失败！");
            return out;
        }
        out.pointsLeft = Scalar(
            QStringLiteral("select kdhzjf from fkb where khkh= :khkh"), {{QStringLiteral("khkh"), card.number}})
                             .toDouble();
        Query row(QStringLiteral("insert into jfdhmxb(khkh,khmc,addr,tell,bcdhjf,yjf,rq,czy,bz,sm) "
                                 "values(:khkh,:khmc,:addr,:tell,:bcdhjf,:yjf,:rq,:czy,:bz,:sm)"));
        row.bind(QStringLiteral("khkh"), card.number)
            .bind(QStringLiteral("khmc"), card.name)
            .bind(QStringLiteral("addr"), card.address)
            .bind(QStringLiteral("tell"), card.phone)
            .bind(QStringLiteral("bcdhjf"), points)
            .bind(QStringLiteral("yjf"), out.pointsLeft)
            .bind(QStringLiteral("rq"), Clock::today())
            .bind(QStringLiteral("czy"), CurLoginUser)
            .bind(QStringLiteral("bz"), QStringLiteral("正常"))
            .bind(QStringLiteral("sm"), remark)
            .exec();
        t.commit();
        out.ok = true;
    } catch (const DbError&) {
        out.message = QStringLiteral("兑换积分失败！");
    }
    return out;
}

bool ReversePointsExchange(qint64 iid, QString* message)
{
    *message = QStringLiteral("冲正失败！");
    try {
        Transaction t;
        Query row(QStringLiteral("select khkh,bcdhjf,rq from jfdhmxb where iid= :iid"));
        row.bind(QStringLiteral("iid"), iid);
        if (!row.first())
            return false;
        // The card that exchanged, never one issued later under its number.
        const QString card = CardNumberNow(row.str(QStringLiteral("khkh")), row.str(QStringLiteral("rq")));
        const double points = row.dbl(QStringLiteral("bcdhjf"));
        if (card.isEmpty())
            return false;
        // Only a row still "正常" is reversed: a second window cannot give the points back twice.
        Query mark(QStringLiteral("update jfdhmxb set bz= :bz where iid= :iid and bz= '正常'"));
        mark.bind(QStringLiteral("bz"), QStringLiteral("冲正")).bind(QStringLiteral("iid"), iid).exec();
        if (mark.rowsAffected() != 1)
            return false;
        Query give(QStringLiteral(" update fkb set kdhzjf=kdhzjf+ :t0 where khkh= :khkh"));
        give.bind(QStringLiteral("t0"), points).bind(QStringLiteral("khkh"), card).exec();
        if (give.rowsAffected() != 1)
            return false;
        t.commit();
    } catch (const DbError&) {
        return false;
    }
    message->clear();
    return true;
}
