// The temporary waiters' register: saving a waiter by name, deleting one.
#include "staff/temp_waiters.h"

#include <QDate>
#include <QImage>

#include "core/data_module.h"
#include "core/db.h"
#include "platform/jpeg/jpeg_image.h"

// Checks a temporary waiter's typed fields and stores them in x_fwylsb, or deletes a row by its
// iid. A save runs its checks in a fixed order and returns the text of the first that fails: name
// and phone present, text lengths, date, photo. The write comes after them all, as a delete by
// name and an insert inside one transaction.
QString SaveTempWaiter(const TempWaiter& w)
{
    if (w.name.isEmpty())
        return QStringLiteral("服务员姓名不能为空！");
    if (w.phone.isEmpty())
        return QStringLiteral("联系电话不能为空！");
    // Height and age stay text as typed; like every text they are kept to their column's width.
    struct Text {
        // A reference into w, so the text is not copied; the array must not outlive this call.
        const QString& value;
        const char* column;
        const char* label;
    };
    const Text texts[] = {{w.name, "xm", "服务员姓名"}, {w.idNumber, "sfzh", "身份证号"}, {w.height, "sg", "身高"},
        {w.age, "nl", "年龄"}, {w.phone, "lxdh", "联系电话"}, {w.email, "email", "Email"}, {w.remark, "bzsm", "备注"}};
    for (const Text& text : texts)
        if (const QString refusal = TooLongText(QStringLiteral("x_fwylsb"), QString::fromLatin1(text.column),
                text.value, QString::fromUtf8(text.label));
            !refusal.isEmpty())
            return refusal;
    const QDate date = QDate::fromString(w.date.trimmed(), QStringLiteral("yyyy-MM-dd"));
    // A day that does not exist, such as 30 February, gives an invalid QDate and is refused too.
    if (!date.isValid())
        return QStringLiteral("日期不是有效的日期：") + w.date;
    if (!w.photo.isEmpty()) {
        QImage check;
        QString error;
        if (!jpeg::Decode(w.photo, &check, &error))
            return error;
    }

    Transaction t(QStringLiteral("save temporary waiter"));
    Exec(QStringLiteral("delete from x_fwylsb where xm= :xm "), {{QStringLiteral("xm"), w.name}});
    // iid is not among the inserted columns, so the replaced row's iid is not carried over.
    Query q(QStringLiteral("insert into x_fwylsb(xm,sg,nl,sfzh,lxdh,email,djrq,bzsm,tp)"
                           " values(:xm,:sg,:nl,:sfzh,:lxdh,:email,:djrq,:bzsm,:tp)"));
    q.bind(QStringLiteral("xm"), w.name)
        .bind(QStringLiteral("sg"), w.height)
        .bind(QStringLiteral("nl"), w.age)
        .bind(QStringLiteral("sfzh"), w.idNumber)
        .bind(QStringLiteral("lxdh"), w.phone)
        .bind(QStringLiteral("email"), w.email)
        .bind(QStringLiteral("djrq"), date)
        .bind(QStringLiteral("bzsm"), w.remark);
    // No photo goes in as NULL and not as an empty value.
    if (w.photo.isEmpty())
        q.bindNull(QStringLiteral("tp"));
    else
        q.bindVariant(QStringLiteral("tp"), QVariant(w.photo));
    q.exec();
    t.commit();
    return {};
}

void DeleteTempWaiter(qint64 iid)
{
    Exec(QStringLiteral("delete from x_fwylsb where iid= :iid "), {{QStringLiteral("iid"), iid}});
}
