// The temporary waiters' register: saving a waiter by name with the photo's JPEG data, deleting one.
#pragma once

#include <QByteArray>
#include <QString>

// The entry fields as typed; the photo is the JPEG data to store, empty for none.
struct TempWaiter {
    QString name; // xm
    QString idNumber; // sfzh
    QString height; // sg
    QString age; // nl
    QString phone; // lxdh
    QString email; // email
    QString date; // djrq, yyyy-mm-dd
    QString remark; // bzsm
    QByteArray photo; // tp
};

// Replaces every row of the name with the new row, in one transaction; every value is checked
// first, so a refused or failed save leaves the old row. Returns the refusal, empty when saved.
// Throws DbError.
QString SaveTempWaiter(const TempWaiter& waiter);

void DeleteTempWaiter(qint64 iid);
