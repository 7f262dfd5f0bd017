// What the card screens share: card numbers, amounts, the card password rules, recharge-voucher numbers.
#include "members/card_records.h"

#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/settings.h"

// Normalizes typed card numbers and answers questions about card types, lost cards and voucher
// numbers from the database. It only reads, and each lookup queries afresh, so an answer holds
// only for the moment it was given. Both type checks share typeRow but treat a missing row in
// opposite ways.
QString CardNumber(const QString& typed)
{
    return typed.trimmed();
}

QString DefaultCardPassword()
{
    // The literal applies only while no settings are available.
    return HasAppSettings() ? AppSettings().cardDefaultPassword : QStringLiteral("517");
}

namespace {

// The type's row as a map; nullopt when the type is missing.
std::optional<QVariantMap> typeRow(const QString& type)
{
    Query q(QStringLiteral("select * from fyklxb where klx= :klx"));
    q.bind(QStringLiteral("klx"), type).exec();
    if (!q.first())
        return std::nullopt;
    return q.row();
}

} // namespace

bool CardTypeNeedsPassword(const QString& type)
{
    const auto row = typeRow(type);
    return !row || FlagOf(row->value(QStringLiteral("sfymm")));
}

bool CardTypeIsStoredValue(const QString& type)
{
    const auto row = typeRow(type);
    return row && FlagOf(row->value(QStringLiteral("sfczk")));
}

std::optional<QString> NextRechargeVoucherNo()
{
    const QDate day = BusinessDate.isValid() ? BusinessDate : Clock::today();
    const QString prefix = QStringLiteral("CZ") + day.toString(QStringLiteral("yyMMdd")) + CurUserId;
    Query q(QStringLiteral("select max(czpzh) as expr1000 from czpzb where czpzh like :czpzh"));
    q.bind(QStringLiteral("czpzh"), prefix + QLatin1Char('%')).exec();
    int serial = 1;
    // max() returns one row even without vouchers, with a null value, hence the empty test. The
    // serial starts at position 11, after "CZ", six date digits and a user id that must therefore
    // be three characters long: with id "001", "CZ2403050010042" yields 42 and the next serial is
    // 0043.
    if (q.first() && !q.str(QStringLiteral("expr1000")).isEmpty())
        serial = q.str(QStringLiteral("expr1000")).mid(11, 4).toInt() + 1;
    // 10000 would need a fifth digit and break both the fixed layout and the text ordering that
    // max() relies on.
    if (serial > 9999)
        return std::nullopt;
    return prefix + QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0'));
}

QString RechargeVouchersUsedUpText()
{
    return QStringLiteral("今天的充值凭证号已用完(每个操作员每天最多9999张)，不能再充值！");
}

// A register row counts only while its gsflag is "Y"; rows with another flag leave the card
// usable.
bool CardIsLost(const QString& cardNo)
{
    Query q(QStringLiteral("select * from gsb where khkh =:khkh and gsflag=:gsflag"));
    q.bind(QStringLiteral("khkh"), cardNo).bind(QStringLiteral("gsflag"), QStringLiteral("Y")).exec();
    return q.first();
}
