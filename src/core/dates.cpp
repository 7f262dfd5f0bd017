// Date codec and the settable clock.
#include "core/dates.h"

namespace dates {

QString toDb(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString toDb(const QDateTime& dt)
{
    return dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

QString timeText(const QTime& t)
{
    return t.toString(QStringLiteral("HH:mm:ss"));
}

QDateTime dateTimeFrom(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    const QString s = v.toString().trimmed();
    QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (dt.isValid())
        return dt;
    dt = QDateTime::fromString(s, Qt::ISODate);
    if (dt.isValid())
        return dt;
    const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    if (d.isValid())
        return QDateTime(d, QTime(0, 0));
    const QTime t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
    if (t.isValid())
        return QDateTime(QDate(1899, 12, 30), t);
    return {};
}

QDate dateFrom(const QVariant& v)
{
    return dateTimeFrom(v).date();
}

} // namespace dates

namespace {
QDateTime g_fixed;
}

namespace Clock {

QDateTime now()
{
    if (g_fixed.isValid())
        return g_fixed;
    const QDateTime n = QDateTime::currentDateTime();
    return n.addMSecs(-n.time().msec());
}

void setFixed(const QDateTime& dt)
{
    g_fixed = dt;
}

void reset()
{
    g_fixed = QDateTime();
}

} // namespace Clock
