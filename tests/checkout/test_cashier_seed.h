// Rooms, open lines, items and work lines for the cashier and checkout dialog tests.
#pragma once

#include <QDateTime>
#include <QString>

#include "core/dates.h"
#include "core/money.h"
#include "support/fixture.h"

namespace seed {

// Tests fill this by position, so a new field belongs at the end with a default; inserted earlier
// it would shift the values of existing calls. A room given only a number and name is occupied,
// untimed and without a deposit.
struct Room {
    QString roomNo; // fjh
    QString roomName; // fjmc
    QString state = QStringLiteral("占用");
    bool timed = false;
    double base = 0; // zdje
    double covered = 0; // qxssl
    double rate = 0; // xsfy
    int minutesOpen = 0;
    double deposit = 0; // yjjez
};

inline void room(TestFixture& fx, const Room& r)
{
    const QDateTime opened = Clock::now().addSecs(-60 * qint64(r.minutesOpen));
    // Money is stored as the raw integer of Money, not as yuan. The bill number is "ZD" plus the
    // room number, which openLine repeats so that lines and room belong to the same bill.
    fx.exec(QStringLiteral("insert into ftb(fjh,fjmc,fjzt,sfjf,zdje,qxssl,xsfy,djsj,rq,yjjez,zdlsh,sgdh,xhrs,fwy) "
                           "values(:fjh,:fjmc,:fjzt,:sfjf,:zdje,:qxssl,:xsfy,:djsj,:rq,:yjjez,:zdlsh,:sgdh,4,'小王')"),
        {{"fjh", r.roomNo}, {"fjmc", r.roomName}, {"fjzt", r.state}, {"sfjf", r.timed ? 1 : 0},
            {"zdje", qlonglong(Money::fromDouble(r.base).raw())}, {"qxssl", r.covered},
            {"xsfy", qlonglong(Money::fromDouble(r.rate).raw())}, {"djsj", dates::toDb(opened)},
            {"rq", dates::toDb(opened.date())}, {"yjjez", qlonglong(Money::fromDouble(r.deposit).raw())},
            {"zdlsh", QStringLiteral("ZD") + r.roomNo}, {"sgdh", QStringLiteral("SG") + r.roomNo}});
}

// An open line of a room.
inline void openLine(TestFixture& fx, const QString& roomNo, const QString& itemName, double quantity, double price)
{
    // The discount is fixed at 10, full price, so this total serves as the amount both before and
    // after discount.
    const Money total = Money::fromDouble(price).times(quantity);
    fx.exec(QStringLiteral("insert into ftxhmxlsb(fjh,fjmc,zdlsh,reallsh,xmmc,xmmcbz,sl,yfhdj,xsje,zkd,zkhje,zkdj,dl) "
                           "values(:fjh,:fjh,:zdlsh,:zdlsh,:xmmc,:xmmc,:sl,:yfhdj,:xsje,10,:xsje,:yfhdj,'吧台')"),
        {{"fjh", roomNo}, {"zdlsh", QStringLiteral("ZD") + roomNo}, {"xmmc", itemName}, {"sl", quantity},
            {"yfhdj", qlonglong(Money::fromDouble(price).raw())}, {"xsje", qlonglong(total.raw())}});
}

// A work line of the checkout, as the cashier screen would have copied it.
inline void workLine(TestFixture& fx, qint64 iid, const QString& itemName, double quantity, double total)
{
    // The caller sets the key, which lets a test store lines out of order. The unit price is
    // worked back from the total: -10 for a quantity of -1 gives 10. With a quantity of 0 the
    // total itself is used, to avoid dividing by zero.
    fx.exec(QStringLiteral("insert into ftjzmxlsb(iid,fjh,fjmc,xmmc,xmmcbz,sl,yfhdj,xsje,zkd,zkhje,zkdj) "
                           "values(:iid,'A01','A01',:xmmc,:xmmc,:sl,:yfhdj,:xsje,10,:xsje,:yfhdj)"),
        {{"iid", iid}, {"xmmc", itemName}, {"sl", quantity},
            {"yfhdj", qlonglong(Money::fromDouble(quantity != 0 ? total / quantity : total).raw())},
            {"xsje", qlonglong(Money::fromDouble(total).raw())}});
}

inline void item(TestFixture& fx, const QString& itemName, bool discountable)
{
    fx.exec(QStringLiteral("insert into sfxmb(xmmc,dl,Sfcyyf) values(:xmmc,'吧台',:Sfcyyf)"),
        {{"xmmc", itemName}, {"Sfcyyf", discountable ? 1 : 0}});
}

inline Money money(TestFixture& fx, const QString& sql, const QVariantMap& params = {})
{
    // Turns the stored raw integer back into Money, so tests can compare with Money::fromYuan.
    return Money::fromVariant(fx.scalar(sql, params));
}

} // namespace seed
