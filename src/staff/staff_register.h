// The staff register: saving a member by name and deleting one, each in one transaction.
#pragma once

#include <QString>

// The dialog's fields as typed.
struct StaffMember {
    QString name; // ygxm
    QString sex; // ygxb
    QString age; // nl
    QString position; // gw
    QString department; // bmmc
    QString address; // jtzz
    QString contact; // lxfs
    QString idNumber; // sfzh
    QString pinyin; // pyjsm
    QString percent; // tcbfb as text; empty counts as 0
};

struct StaffSaveResult {
    QString refusal; // empty when saved
    bool modified = false; // a member of that name was replaced
};

// Replaces every row of the name with the new row (or adds it), numbered one above the highest
// xh. Every value is converted first, so a refused or failed save leaves the old row. Throws DbError.
StaffSaveResult SaveStaffMember(const StaffMember& member);

// Deletes one row and numbers the remaining ones 1..n in iid order. Throws DbError.
void DeleteStaffMember(qint64 iid);
