// Temporary waiters' shifts and wages.
#include "staff/waiter_shifts.h"

#include "core/db.h"
#include "core/routines.h"

namespace {

// Writes temporary waiters' shifts to x_fwygzb and answers bad input with a message instead of a
// write. Adding and updating share one path: check() tests the typed fields and parses date, hours
// and wage into a CheckedShift, then bindShift() fills the statement from both. Counting and
// clearing paid shifts use the same condition and parameter map, so the count equals the deletion
// as long as the table doesn't change in between.
const QString kYes = QStringLiteral("是");
const QString kNo = QStringLiteral("否");

// The parsed values of a shift, to be used only after check() has returned an empty string; after
// a refusal they may be partly filled.
struct CheckedShift {
    QDate date;
    double hours = 0;
    double wage = 0;
};

// Stops at the first failing field, so the user sees one message at a time. Rating, remark, ID
// number and phone are not tested and are stored as typed.
QString check(const WaiterShift& s, CheckedShift* out)
{
    if (s.room.isEmpty())
        return QStringLiteral("房间编号不能为空！");
    if (s.name.isEmpty())
        return QStringLiteral("姓名不能为空！");
    if (s.date.isEmpty())
        return QStringLiteral("日期不能为空！");
    if (s.paid.isEmpty())
        return QStringLiteral("是否已发工资不能为空！");
    if (s.offDuty.isEmpty())
        return QStringLiteral("是否下班不能为空！");
    if (s.paid != kYes && s.paid != kNo)
        return QStringLiteral("是否已发工资只能是“是”或“否”！");
    if (s.offDuty != kYes && s.offDuty != kNo)
        return QStringLiteral("是否下班只能是“是”或“否”！");
    // Surrounding spaces are tolerated, but the day must exist: "2024-02-30" gives an invalid date
    // and is refused.
    out->date = QDate::fromString(s.date.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!out->date.isValid())
        return QStringLiteral("日期不是有效的日期：") + s.date;
    if (!ParseNumber(s.hours, &out->hours) || out->hours < 0)
        return QStringLiteral("工作小时必须是不小于0的数字！");
    if (!InCountRange(out->hours))
        return CountRangeText(QStringLiteral("工作小时"));
    // Unlike the hours, the wage has no sign test of its own, so InAmountRange() alone decides
    // about a negative one.
    if (!ParseNumber(s.wage, &out->wage))
        return QStringLiteral("服务工资必须是数字！");
    if (!InAmountRange(out->wage))
        return AmountRangeText(QStringLiteral("服务工资"));
    // A default-constructed QTime is invalid and would be written to sj as empty text.
    if (!s.start.isValid())
        return QStringLiteral("上班时间不是有效的时间！");
    return {};
}

// Insert and update use the same parameter names, so a new column has to be added to both
// statements and here.
void bindShift(Query& q, const WaiterShift& s, const CheckedShift& c)
{
    q.bind(QStringLiteral("fjbh"), s.room)
        .bind(QStringLiteral("fwyxm"), s.name)
        .bind(QStringLiteral("sfzh"), s.idNumber)
        .bind(QStringLiteral("drq"), c.date)
        .bind(QStringLiteral("gzje"), c.wage)
        .bind(QStringLiteral("sff"), s.paid)
        .bind(QStringLiteral("xs"), c.hours)
        .bind(QStringLiteral("fwzt"), s.rating)
        .bind(QStringLiteral("bzsm"), s.remark)
        .bind(QStringLiteral("lxdh"), s.phone)
        .bind(QStringLiteral("sj"), ShiftTimeText(s.start))
        .bind(QStringLiteral("sfxb"), s.offDuty);
}

} // namespace

QString ShiftTimeText(const QTime& t)
{
    // "H" writes no leading zero: five past eight becomes "8:05:00". Sorted as text, "10:00:00"
    // would come before it.
    return t.toString(QStringLiteral("H:mm:ss"));
}

QTime ShiftTimeFrom(const QString& text)
{
    const QString t = text.trimmed();
    QTime time = QTime::fromString(t, QStringLiteral("H:mm:ss"));
    // Text without seconds is accepted too: "8:05" fails the first format and is read here as
    // 8:05:00. If both fail, the invalid time is returned.
    if (!time.isValid())
        time = QTime::fromString(t, QStringLiteral("H:mm"));
    return time;
}

QString AddWaiterShift(const WaiterShift& s)
{
    CheckedShift c;
    if (QString refusal = check(s, &c); !refusal.isEmpty())
        return refusal;
    Query q(QStringLiteral("insert into x_fwygzb(fjbh,fwyxm,sfzh,drq,gzje,sff,xs,fwzt,bzsm,lxdh,sj,sfxb)"
                           " values(:fjbh,:fwyxm,:sfzh,:drq,:gzje,:sff,:xs,:fwzt,:bzsm,:lxdh,:sj,:sfxb)"));
    bindShift(q, s, c);
    q.exec();
    return {};
}

// The number of changed rows isn't looked at, so an empty result means that the fields passed and
// the statement ran, not that the iid was found.
QString UpdateWaiterShift(qint64 iid, const WaiterShift& s)
{
    CheckedShift c;
    if (QString refusal = check(s, &c); !refusal.isEmpty())
        return refusal;
    Query q(QStringLiteral("update x_fwygzb set fjbh= :fjbh,fwyxm= :fwyxm,sfzh= :sfzh,drq= :drq,gzje= :gzje,sff= :sff,"
                           "xs= :xs,fwzt= :fwzt,bzsm= :bzsm,lxdh= :lxdh,sj= :sj,sfxb= :sfxb where iid= :iid "));
    bindShift(q, s, c);
    q.bind(QStringLiteral("iid"), iid);
    q.exec();
    return {};
}

QString SetShiftPaid(qint64 iid, const QString& paid)
{
    // This update bypasses check(), so the flag is tested here.
    if (paid != kYes && paid != kNo)
        return QStringLiteral("是否已发工资只能是“是”或“否”！");
    Exec(QStringLiteral("update x_fwygzb set sff= :sff where iid= :iid "),
        {{QStringLiteral("sff"), paid}, {QStringLiteral("iid"), iid}});
    return {};
}

void DeleteWaiterShift(qint64 iid)
{
    Exec(QStringLiteral("delete from x_fwygzb where iid= :iid "), {{QStringLiteral("iid"), iid}});
}

namespace {
QVariantMap rangeOfPaid(const QDate& from, const QDate& to)
{
    return {{QStringLiteral("from"), from}, {QStringLiteral("to"), to}, {QStringLiteral("sff"), kYes}};
}
} // namespace

int CountPaidShifts(const QDate& from, const QDate& to)
{
    return Scalar(QStringLiteral("select count(*) from x_fwygzb where drq>= :from and drq<= :to and sff= :sff"),
        rangeOfPaid(from, to))
        .toInt();
}

int ClearPaidShifts(const QDate& from, const QDate& to)
{
    // If the delete throws, commit() is never reached. The count is returned only after the commit
    // has gone through.
    Transaction t(QStringLiteral("clear paid wages"));
    const int n = Exec(
        QStringLiteral("delete from x_fwygzb where drq>= :from and drq<= :to and sff= :sff"), rangeOfPaid(from, to));
    t.commit();
    return n;
}
