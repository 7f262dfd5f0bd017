// Room bookings without widgets: recording a booking of a room, period and date, and cancelling one.
#pragma once

#include <QString>

struct BookingInput {
    QString roomText; // the room list's text: number, a blank, the name
    QString guests; // 人数; empty reads 0
    QString date; // 登记时间, yyyy-mm-dd
    QString time; // HH:MM
    QString period; // "下午" or "晚上"
    QString contact; // 联系方式
    QString remark; // 备注
};

struct BookingOutcome {
    bool ok = false;
    QString message; // "预订成功！" or what refused it
    QString focus; // objectName of the box to correct, if any
};

// Validates and records the booking; a slot already booked is refused by the slot index.
BookingOutcome BookRoom(const BookingInput& in);

// In one transaction: deletes the booking and, when it is today's and no other booking of today holds
// the room now, frees the room if it shows "预订". Returns an empty text, or "取消失败！".
QString CancelBooking(qint64 iid);

// True when a booking of today of the room, other than `except`, holds it now (the board's marking rule).
bool RoomHeldByTodaysBooking(const QString& roomNo, qint64 except);
