// Temporary waiters' shifts and wages: recording, editing, the paid flag and clearing paid wages.
#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// The shift fields as typed.
struct WaiterShift {
    QString room; // fjbh
    QString name; // fwyxm
    QString idNumber; // sfzh
    QString phone; // lxdh
    QString date; // drq, yyyy-mm-dd
    QString hours; // xs; empty counts as 0
    QString wage; // gzje; empty counts as 0
    QString rating; // fwzt
    QString paid; // sff, "是"/"否"
    QString offDuty; // sfxb, "是"/"否"
    QString remark; // bzsm
    QTime start; // sj
};

// The time of day as x_fwygzb.sj holds it ("H:mm:ss").
QString ShiftTimeText(const QTime& t);
// Reads sj back ("H:mm:ss" or "HH:mm:ss"); invalid when it is no time.
QTime ShiftTimeFrom(const QString& text);

// Checks every field and adds the shift (tzts keeps its default "否"). Returns the refusal,
// empty when stored. Throws DbError.
QString AddWaiterShift(const WaiterShift& shift);
// The same checks; updates the shift's fields, never its tzts.
QString UpdateWaiterShift(qint64 iid, const WaiterShift& shift);
// Sets the paid flag; only "是" or "否" are taken.
QString SetShiftPaid(qint64 iid, const QString& paid);
void DeleteWaiterShift(qint64 iid);

// Paid shifts (sff "是") dated from..to, both days included; the clearing deletes only these.
int CountPaidShifts(const QDate& from, const QDate& to);
int ClearPaidShifts(const QDate& from, const QDate& to);
