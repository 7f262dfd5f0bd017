// The staff register: saving a member by name and deleting one.
#include "staff/staff_register.h"

#include "core/db.h"
#include "core/routines.h"

// Maintains the rows of fwydjb together with their running number xh. Saving checks the name and
// percentage before it opens a transaction, then deletes the rows of that name and inserts the new
// one. Deleting removes one row by iid and renumbers the rest.
StaffSaveResult SaveStaffMember(const StaffMember& m)
{
    StaffSaveResult result;
    if (m.name.isEmpty()) {
        result.refusal = QStringLiteral("姓名不能为空！");
        return result;
    }
    double percent = 0;
    if (!ParseNumber(m.percent, &percent) || percent < 0) {
        result.refusal = QStringLiteral("提成百分比必须是不小于0的数字！");
        return result;
    }
    if (!InCountRange(percent)) {
        result.refusal = CountRangeText(QStringLiteral("提成百分比"));
        return result;
    }

    Transaction t;
    Query same(QStringLiteral("select count(*) as expr1001 from fwydjb where ygxm= :ygxm "));
    same.bind(QStringLiteral("ygxm"), m.name).exec();
    // Recorded before the delete below, after which the old row can no longer be counted.
    result.modified = same.first() && same.toInt(QStringLiteral("expr1001")) > 0;
    if (result.modified)
        Exec(QStringLiteral("delete from fwydjb where ygxm= :ygxm "), {{QStringLiteral("ygxm"), m.name}});
    // Read after the delete, so a replaced row no longer counts: if it held the highest number, 4,
    // after 3, the new row gets 4 again. In an empty table max() is NULL, read as 0, and numbering
    // starts at 1.
    const int serial = Scalar(QStringLiteral("select max(xh) as expr1001 from fwydjb ")).toInt() + 1;
    Query(QStringLiteral("insert into fwydjb(ygxm,ygxb,nl,gw,bmmc,jtzz,lxfs,sfzh,pyjsm,tcbfb,xh)"
                         " values(:ygxm,:ygxb,:nl,:gw,:bmmc,:jtzz,:lxfs,:sfzh,:pyjsm,:tcbfb,:xh)"))
        .bind(QStringLiteral("ygxm"), m.name)
        .bind(QStringLiteral("ygxb"), m.sex)
        .bind(QStringLiteral("nl"), m.age)
        .bind(QStringLiteral("gw"), m.position)
        .bind(QStringLiteral("bmmc"), m.department)
        .bind(QStringLiteral("jtzz"), m.address)
        .bind(QStringLiteral("lxfs"), m.contact)
        .bind(QStringLiteral("sfzh"), m.idNumber)
        .bind(QStringLiteral("pyjsm"), m.pinyin)
        .bind(QStringLiteral("tcbfb"), percent)
        .bind(QStringLiteral("xh"), serial)
        .exec();
    t.commit();
    return result;
}

void DeleteStaffMember(qint64 iid)
{
    Transaction t;
    Exec(QStringLiteral("delete from fwydjb where iid= :iid"), {{QStringLiteral("iid"), iid}});
    // Each row's number is the count of rows whose iid is not above its own: with 3, 7 and 9
    // stored, deleting 7 leaves 3 as number 1 and 9 as number 2.
    Exec(QStringLiteral("update fwydjb set xh=(select count(*) from fwydjb f where f.iid<=fwydjb.iid)"));
    t.commit();
}
