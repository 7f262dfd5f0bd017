// A small venue for the checkout tests: rooms, items, stock, open lines copied to the checkout work table.
#pragma once

#include <QString>
#include <QStringList>

#include "checkout/checkout_commit.h"
#include "core/money.h"

struct SeedLine {
    QString room;
    QString item;
    double quantity; // sl
    double price;
    QString display = {}; // xmmcbz; the item name when empty
    QString remark = {}; // bz (the return reason)
    QString kind = {}; // mxlx; from the display name's tag when empty
};

// Items 啤酒 (吧台, discountable, points, stock 100), 果盘 (其它, discountable, commission 2 per unit),
// 包厢费 (收银台, points only); rooms A01 (KT001, waiter 小王) and B02 (KT002, waiter 小李), both occupied.
void SeedVenue();
// Open lines of the rooms; returns nothing. Lines get keys in the order given.
void SeedLines(const QList<SeedLine>& lines);
// The cashier's preparation: the rooms chosen (zbjzfjb) and their open lines copied to ftjzmxlsb.
void ChooseRooms(const QStringList& rooms);
// The usual bill: A01 beer 6, fruit 1, room fee 1, beer returned 2; B02 beer 3, fruit 1 (total 230).
void SeedTwoRoomBill();
// A card: type with rate / points percent / password flag, the card with its kind and balance.
void SeedCard(const QString& cardNo, const QString& type, double rate, double pointsRate, bool needsPassword,
    bool stored, Money balance, const QString& password = QStringLiteral("123"));
// Every row of the tables a checkout touches, as text, to compare before and after.
QString SnapshotTables();
// The dialog's input for a method, first room A01 "大包A01".
CheckoutInput RoomInput(int method);
