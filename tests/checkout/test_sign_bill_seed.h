// Settled bills seeded as the checkout leaves them, for the later-payment tests.
#pragma once

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/db.h"
#include "core/money.h"
#include "support/fixture.h"

namespace seed {

inline QVariant yuan(double v)
{
    return QVariant::fromValue(Money::fromDouble(v));
}

inline Money moneyOf(TestFixture& fx, const QString& sql, const QVariantMap& params = {})
{
    return Money::fromVariant(fx.scalar(sql, params));
}

// Items: beer takes rates and earns points, fruit earns points only, room fee takes rates only.
inline void items(TestFixture& fx)
{
    fx.exec("insert into sfxmb(xmmc, dl, xl, dw, Sfcyyf, sfcyjf) values('啤酒', '吧台', '酒水', '瓶', 1, 1)");
    fx.exec("insert into sfxmb(xmmc, dl, xl, dw, Sfcyyf, sfcyjf) values('果盘', '其它', '小吃', '份', 0, 1)");
    fx.exec("insert into sfxmb(xmmc, dl, xl, dw, Sfcyyf, sfcyjf) values('包厢费', '收银台', '房费', '间', 1, 0)");
    fx.exec("insert into ftb(fjh, fjmc, fjzt) values('A01', 'A01豪华包', '空闲')");
}

struct Line {
    qint64 iid;
    const char* itemName; // xmmc
    const char* category; // dl
    double quantity; // sl
    double total; // xsje
    double discount; // zkd
    double paid; // zkhje
};

// One settled line of bill `billNo`, opened as `openingNo`, settled by 李收银.
inline void line(TestFixture& fx, const QString& billNo, const QString& openingNo, const QString& method,
    const QDate& day, const Line& l, const QString& cardNo = QString())
{
    fx.exec(
        "insert into ftxhmxb(iid, xh, fjh, fjmc, zdlsh, sgdh, reallsh, rs, djsj, djrq, czy, xmmc, xmmcbz, sl, yfhdj, "
        "xsje, zkd, zkhje, fwy, khkh, jzfs, jzsj, dl, xl, jzr, hbbz) "
        "values(:iid, 1, 'A01', 'A01豪华包', :zdlsh, 'S77', :reallsh, 4, '2026-12-19 19:30:00', :djrq, '王开台', "
        ":xmmc, :xmmc, :sl, :yfhdj, :xsje, :zkd, :zkhje, '小李', :khkh, :jzfs, '2026-12-19 23:40:00', :dl, :xl, "
        "'李收银', "
        "'N')",
        {{"iid", l.iid}, {"zdlsh", openingNo}, {"reallsh", billNo}, {"djrq", day},
            {"xmmc", QString::fromUtf8(l.itemName)}, {"sl", l.quantity},
            {"yfhdj", yuan(l.quantity == 0 ? 0 : l.total / l.quantity)}, {"xsje", yuan(l.total)}, {"zkd", l.discount},
            {"zkhje", yuan(l.paid)}, {"khkh", cardNo}, {"jzfs", method}, {"dl", QString::fromUtf8(l.category)},
            {"xl", QString::fromUtf8(l.category) + QStringLiteral("类")}});
}

// The header of a bill, totals taken from its lines; paidFlag (sfybz) "否" for a debt.
inline void header(TestFixture& fx, const QString& billNo, const QString& openingNo, const QString& method,
    const QDate& day, const QString& cardNo = QString(), const QVariant& paidFlag = QVariant())
{
    fx.exec(
        "insert into ftxhhzb(reallsh, fjh, fjmc, zdlsh, sgdh, rs, djsj, djrq, czy, yfhdj, xsje, zkd, zkhje, fwy, khkh, "
        "btje, cbje, qtje, lsxje, zjje, Sgsryhje, fpje, jzfs, jzsj, jzr, nyf, xjjer, yhkjer, qdjer, yjjez, sfybz) "
        "select :reallsh, 'A01', 'A01豪华包', :zdlsh, 'S77', 4, '2026-12-19 19:30:00', :djrq, '王开台', 0, sum(xsje), "
        "10, "
        "sum(zkhje), '小李', :khkh, "
        "coalesce(sum(case when dl='吧台' then zkhje end),0), coalesce(sum(case when dl='收银台' then zkhje end),0), "
        "coalesce(sum(case when dl='其它' then zkhje end),0), 0, 0, 0, 0, :jzfs, '2026-12-19 23:40:00', '李收银', "
        "'202612', 0, 0, sum(zkhje), 300000, :sfybz from ftxhmxb where reallsh=:reallsh",
        {{"reallsh", billNo}, {"zdlsh", openingNo}, {"djrq", day}, {"khkh", cardNo}, {"jzfs", method},
            {"sfybz", paidFlag}});
}

// An operator who may grant discounts up to `limit`, logged in.
inline void loginCashier(TestFixture& fx, double limit)
{
    fx.exec("insert into userk(dm, loginuser, userid, yfjejx) values('zhao', '赵收银', '003', :yfjejx)",
        {{"yfjejx", yuan(limit)}});
    fx.loginAs("zhao", "赵收银", "003");
}

// The tables as text, to prove that a refused or failed payment changed nothing.
inline QString snapshot(const QStringList& tables)
{
    QString s;
    for (const QString& t : tables) {
        Query q(QStringLiteral("select * from %1 order by 1,2").arg(t));
        q.exec();
        while (q.next())
            for (int i = 0; i < q.raw().record().count(); ++i)
                s += q.raw().value(i).toString() + QLatin1Char('|');
        s += QLatin1Char('\n');
    }
    return s;
}

} // namespace seed
