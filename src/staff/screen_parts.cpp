// Small pieces the temporary-waiter, wage and expense screens share.
#include "staff/screen_parts.h"

#include <QComboBox>
#include <QLineEdit>

#include "core/data_module.h"
#include "core/db.h"
#include "platform/widgets/date_entry.h"
#include "platform/widgets/dialogs.h"

QComboBox* MakeComboBox(QWidget* parent, const char* objectName, bool editable)
{
    auto* b = new QComboBox(parent);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setEditable(editable);
    return b;
}

QStringList ColumnTexts(const QString& sql)
{
    QStringList out;
    Query q(sql);
    q.exec();
    while (q.next())
        out << q.raw().value(0).toString();
    return out;
}

void LimitToColumns(const QString& table, std::initializer_list<std::pair<QLineEdit*, const char*>> edits)
{
    for (const auto& [edit, column] : edits)
        if (int size = dataModule().ColumnSize(table, QString::fromLatin1(column)); size > 0)
            edit->setMaxLength(size);
}

bool AddDateRange(const DateField* from, const DateField* to, QString* where, QVariantMap* params)
{
    const std::optional<QDate> first = ReadDateBox(from->text(), QStringLiteral("日期从"));
    if (!first)
        return false;
    const std::optional<QDate> last = ReadDateBox(to->text(), QStringLiteral("到"));
    if (!last)
        return false;
    if (first->isValid()) {
        *where += QStringLiteral(" and drq>= :rq0 ");
        params->insert(QStringLiteral("rq0"), *first);
    }
    if (last->isValid()) {
        *where += QStringLiteral(" and drq<= :rq1 ");
        params->insert(QStringLiteral("rq1"), *last);
    }
    return true;
}
