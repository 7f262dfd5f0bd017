// Cards, types and table snapshots for the card loss, reissue, password and refund tests.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include "core/db.h"
#include "platform/password/password.h"
#include "platform/widgets/task_windows.h"
#include "support/fixture.h"

namespace cardtest {

// Types: "密码卡" needs a password (stored value), "普通卡" needs none, "密码普通卡" a plain card with a password.
inline void AddTypes(TestFixture& fx)
{
    fx.exec("insert into fyklxb(klx,jfl,zk,sfymm,sfczk) "
            "values('密码卡',1,9,1,1),('普通卡',1,9,0,1),('密码普通卡',1,9,1,0)");
}

struct Card {
    QString no = {};
    QString holder = QStringLiteral("张三");
    QString type = QStringLiteral("密码卡");
    QString password = QStringLiteral("123456");
    QString idNumber = {};
    double balance = 350.5;
    double cash = 300;
    double points = 12;
    QString lossFlag = QStringLiteral("N"); // empty: no loss-register row
};

// A card as issue leaves it: the card, its loss-register row, issue voucher, first voucher and commission row.
inline void AddCard(TestFixture& fx, const Card& c)
{
    fx.exec("insert into fkb(khkh,khmc,sfzh,addr,tell,bkrq,cvalue,ye,mm,klx,kbz,kdhzjf) "
            "values(:khkh,:khmc,:sfzh,'地址','13800000000','2026-12-01 10:00:00',:cvalue,:ye,:mm,:klx,'是',:kdhzjf)",
        {{"khkh", c.no}, {"khmc", c.holder}, {"sfzh", c.idNumber},
            {"cvalue", qlonglong(Money::fromDouble(c.cash).raw())},
            {"ye", qlonglong(Money::fromDouble(c.balance).raw())}, {"mm", HashPassword(c.password)}, {"klx", c.type},
            {"kdhzjf", c.points}});
    if (!c.lossFlag.isEmpty())
        fx.exec("insert into gsb(khkh,sfzh,gsflag) values(:khkh,:sfzh,:gsflag)",
            {{"khkh", c.no}, {"sfzh", c.holder}, {"gsflag", c.lossFlag}});
    fx.exec("insert into bkpzh(khkh,khmc,cvalue,ye) values(:khkh,:khmc,0,0)", {{"khkh", c.no}, {"khmc", c.holder}});
    fx.exec("insert into czpzb(czpzh,khkh,khmc,fkbz) "
            "values(:khkh||'-CZ1',:khkh,:khmc,'是'),(:khkh||'-CZ2',:khkh,:khmc,'否')",
        {{"khkh", c.no}, {"khmc", c.holder}});
    fx.exec("insert into ygtcb(ygxm,xmmc,xmmcbz,tcly) values('李四','办卡提成',:khkh,'办卡')", {{"khkh", c.no}});
    fx.exec("insert into xs_jfb(khkh) values(:khkh)", {{"khkh", c.no}});
    fx.exec("insert into xs_jfbbak(khkh) values(:khkh)", {{"khkh", c.no}});
    fx.exec("insert into xf_jfmxb(khkh) values(:khkh)", {{"khkh", c.no}});
}

// Every row of the tables a card operation touches, to show that a refusal changed nothing.
inline QString Snapshot()
{
    QStringList out;
    for (const char* table :
        {"fkb", "gsb", "bkpzh", "czpzb", "ygtcb", "gzkgs", "tkb", "xs_jfb", "xs_jfbbak", "xf_jfmxb"}) {
        Query q(QStringLiteral("select * from %1 order by rowid").arg(QLatin1String(table)));
        q.exec();
        while (q.next()) {
            QStringList cells;
            const QVariantMap row = q.row();
            for (auto it = row.begin(); it != row.end(); ++it)
                cells << it.key() + '=' + it.value().toString();
            out << QLatin1String(table) + ':' + cells.join(',');
        }
    }
    return out.join('\n');
}

// Opens a screen through its menu command and returns it.
template <typename T> T* Open(const char* command, const char* objectName)
{
    CommandFor(QString::fromLatin1(command))();
    QApplication::processEvents();
    return qobject_cast<T*>(FindTaskWindow(objectName));
}

inline QString LossFlag(TestFixture& fx, const QString& no)
{
    return fx.scalar("select group_concat(gsflag) from gsb where khkh=:khkh", {{"khkh", no}}).toString();
}

} // namespace cardtest
