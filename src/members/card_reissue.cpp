// Reissuing a lost member card under a new number.
#include "members/card_reissue.h"

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "members/card_password_check.h"
#include "platform/password/password.h"

QString CheckNewCardNumber(const QString& newCardNo)
{
    if (newCardNo.isEmpty())
        return QStringLiteral("请输入新的卡号！");
    const int size = dataModule().ColumnSize(QStringLiteral("fkb"), QStringLiteral("khkh"));
    if (size > 0 && newCardNo.size() > size)
        return QStringLiteral("新卡号不能超过%1个字符！").arg(size);
    Query same(QStringLiteral("select count(*) as n from fkb where khkh=:tdj1"));
    same.bind(QStringLiteral("tdj1"), newCardNo).exec();
    if (same.first() && same.toInt(QStringLiteral("n")) > 0)
        return QStringLiteral("卡号不能重复!");
    return {};
}

QString ReissueCard(const ReissueRequest& r)
{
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

    // Balance and cash total are left as stored: a payment or recharge since the lookup must not be undone.
    Query renumber(QStringLiteral("update fkb set khkh=:hgf0,mm=:hgf1 where khkh=:hgf4"));
    renumber.bind(QStringLiteral("hgf0"), r.newCardNo)
        .bind(QStringLiteral("hgf1"), hash)
        .bind(QStringLiteral("hgf4"), oldNo);
    if (renumber.exec().rowsAffected() != 1)
        FailChange(QStringLiteral("卡号%1的会员卡不是一张").arg(oldNo));

    for (const char* table : {"xs_jfb", "xs_jfbbak", "xf_jfmxb"})
        Query(QStringLiteral("update %1 set khkh= :khkh0 where khkh= :khkh1").arg(QLatin1String(table)))
            .bind(QStringLiteral("khkh0"), r.newCardNo)
            .bind(QStringLiteral("khkh1"), oldNo)
            .exec();

    Query history(QStringLiteral(
        "insert into gzkgs(ybh,xbh,khmc,tell,xmm,ye,hkrq,bkrq,sfzh,cvalue,bz,jsr,addr) "
        "select :ybh,khkh,khmc,tell,mm,ye,:hkrq,bkrq,sfzh,cvalue,:bz,:jsr,addr from fkb where khkh= :xbh"));
    history.bind(QStringLiteral("ybh"), oldNo)
        .bind(QStringLiteral("hkrq"), Clock::now())
        .bind(QStringLiteral("bz"), QStringLiteral("挂失"))
        .bind(QStringLiteral("jsr"), CurOperatorName)
        .bind(QStringLiteral("xbh"), r.newCardNo);
    if (history.exec().rowsAffected() != 1)
        FailChange(QStringLiteral("换卡记录没有写入"));

    Query oldLoss(QStringLiteral("delete from gsb where khkh=:hgf1"));
    if (oldLoss.bind(QStringLiteral("hgf1"), oldNo).exec().rowsAffected() < 1)
        FailChange(QStringLiteral("挂失记录已经改变"));
    // The register keeps the holder's name, as card issue writes it.
    Query(QStringLiteral("insert into gsb(khkh,sfzh,gsflag) values(:hgf1,:hgf2,:hgf3)"))
        .bind(QStringLiteral("hgf1"), r.newCardNo)
        .bind(QStringLiteral("hgf2"), card->holder)
        .bind(QStringLiteral("hgf3"), QStringLiteral("N"))
        .exec();
    t.commit();
    return {};
}
