// Rooms, items and bookings for the front-desk tests.
#pragma once

#include <QString>
#include <QVariant>

#include "core/money.h"
#include "support/fixture.h"

// Puts rooms, items and bookings straight into the tables and reads room columns back. Money goes
// through Raw, because the tables hold it as the integer that Money::raw gives.
inline QVariant Raw(double yuan)
{
    return QVariant::fromValue<qint64>(Money::fromDouble(yuan).raw());
}

// Only the room number has to be set; the defaults describe a free, untimed room without charges.
struct RoomSpec {
    QString room;
    QString type = QStringLiteral("大包");
    QString state = QStringLiteral("空闲");
    bool timed = false;
    double fixedFee = 0; // zdje: fixed fee, or the base amount of a timed room
    double coveredHours = 0;
    double rate = 0;
    double deposit = 0; // yjje
};

// The stored name is derived from the number, so A01 becomes A01包厢. Covered hours are bound as a
// plain number, while the three amounts go through Raw.
inline void AddRoom(TestFixture& fx, const RoomSpec& r)
{
    fx.exec(QStringLiteral("insert into ftb (fjh,fjmc,fjzt,ftlx,edrs,sfjf,zdje,qxssl,xsfy,yjje) "
                           "values (:fjh,:fjmc,:fjzt,:ftlx,6,:sfjf,:zdje,:qxssl,:xsfy,:yjje)"),
        {{QStringLiteral("fjh"), r.room}, {QStringLiteral("fjmc"), r.room + QStringLiteral("包厢")},
            {QStringLiteral("fjzt"), r.state}, {QStringLiteral("ftlx"), r.type},
            {QStringLiteral("sfjf"), r.timed ? 1 : 0}, {QStringLiteral("zdje"), Raw(r.fixedFee)},
            {QStringLiteral("qxssl"), r.coveredHours}, {QStringLiteral("xsfy"), Raw(r.rate)},
            {QStringLiteral("yjje"), Raw(r.deposit)}});
}

// Returns the item's iid.
inline qint64 AddItem(TestFixture& fx, const QString& name, const QString& code, double price,
    const QString& subcategory = QStringLiteral("饮料"), const QString& category = QStringLiteral("吧台"))
{
    fx.exec(QStringLiteral("insert into sfxmb (xmmc,Pyjsm,yhhdj,dw,dl,xl) values (:xmmc,:Pyjsm,:yhhdj,'瓶',:dl,:xl)"),
        {{QStringLiteral("xmmc"), name}, {QStringLiteral("Pyjsm"), code}, {QStringLiteral("yhhdj"), Raw(price)},
            {QStringLiteral("dl"), category}, {QStringLiteral("xl"), subcategory}});
    // Relies on the row just inserted having the highest iid.
    return fx.scalar(QStringLiteral("select max(iid) from sfxmb")).toLongLong();
}

// Writes the row directly, so none of the checks made by BookRoom apply, and the period column cs
// is not filled.
inline void AddBooking(TestFixture& fx, const QString& room, const QString& day, const QString& time,
    const QString& phone = QStringLiteral("13800000000"))
{
    fx.exec(QStringLiteral("insert into ftydb (fjh,drq,sj,dh,bz) values (:fjh,:drq,:sj,:dh,'生日')"),
        {{QStringLiteral("fjh"), room}, {QStringLiteral("drq"), day}, {QStringLiteral("sj"), time},
            {QStringLiteral("dh"), phone}});
}

inline QString RoomField(TestFixture& fx, const QString& room, const QString& column)
{
    // A column name cannot be a bound parameter, so it is spliced into the statement; the room
    // number is bound.
    return fx.scalar(QStringLiteral("select %1 from ftb where fjh= :fjh").arg(column), {{QStringLiteral("fjh"), room}})
        .toString();
}
