// The open consumption lines of a room: the checkout lock, totals, adding, deleting, changing.
#pragma once

#include <QString>

#include "core/money.h"

// One consumption line as stored; found is false when there is no such line.
struct ConsumptionLine {
    bool found = false;
    QString room;
    QString name; // xmmc
    QString taggedName; // xmmcbz: the display name, which the operator may edit
    QString kind; // mxlx: sold, return or give-away, as the line was made
    QString realBill; // reallsh
    QString quickCode, unit, category, subcategory;
    double quantity = 0;
    Money price; // yfhdj
};
ConsumptionLine FindConsumptionLine(qint64 iid);

// The room has a row in zbjzfjb: its lines are frozen until the cashier gives it back.
bool IsPreparedForCheckout(const QString& room);
// The refusal of every change to the lines of a room chosen for checkout.
inline const QString kRoomPreparedText = QStringLiteral("此餐台已准备结帐了，不能修改消费数据！");
// Throws FrontdeskRefusal(kRoomPreparedText) for a room chosen for checkout.
void RequireNotPrepared(const QString& room);
// Sum of xsje of the room's lines (shown as the total of consumption entry).
Money RoomTotal(const QString& room);
// Sum of zkhje of the room's lines (the goods amount of the board's notice).
Money RoomGoodsAmount(const QString& room);
// The amounts of lines must add up within what Money holds, and so must each part of them that a total
// or the checkout adds (by item, by category): their sizes must. Run after a change, inside its
// transaction: the refusal naming the total, empty when they fit. `column` = `value` picks the lines of
// `table` (the room's in ftxhmxlsb, the batch's in ftxhmxlsb2).
QString LineTotalsRefusal(const QString& table, const QString& column, const QString& value);
QString RoomTotalsRefusal(const QString& room);
// xh := 1, 2, 3 ... in iid order.
void RenumberRoom(const QString& room);
// quantity × price rounded half to even to a ten-thousandth.
Money LineAmount(double quantity, Money price);

// Adds a line of the charge item (sfxmb.iid) to an occupied room; returns the line's iid.
qint64 AddConsumptionLine(const QString& room, const QString& roomLabel, qint64 itemIid, double quantity);
// A return line's quantity and price never change and it is never given away; a sold line is not
// deleted, reduced, repriced or given away while the returns of its item and price would then exceed
// what remains sold. Each refusal is FrontdeskRefusal("项目名称为：X已经退单了！").
// Deletes a line and renumbers its room.
void DeleteConsumptionLine(qint64 iid);
// New quantity (not 0, within ±99999); a give-away line stays at amount 0.
void ChangeLineQuantity(qint64 iid, double quantity);
// New unit price (not 0, within ±99 999 999.99), zkdj kept; a give-away line stays at amount 0.
void ChangeLinePrice(qint64 iid, Money price);
// Sets or clears the 选择打印 mark.
void SetLinePrintMark(qint64 iid, bool selected);

// By the line's kind, whatever its display name says.
bool IsReturnLine(const ConsumptionLine& line);
bool IsGiveAwayLine(const ConsumptionLine& line);
// What may still be returned of a line: its quantity less what returns of the same item and price
// in the room already took back; 0 for return and give-away lines.
double ReturnableQuantity(qint64 iid);
// The checks before a line is returned; throws FrontdeskRefusal.
void RequireReturnable(qint64 iid);
// The checks before a line is given away; throws FrontdeskRefusal.
void RequireGivable(qint64 iid);

// Marks every line of the room as not yet printed for the kitchen.
void ResetKitchenMarks(const QString& room);
