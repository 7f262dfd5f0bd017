// Date codec and the settable clock.
#include "core/dates.h"

namespace {

// A character of any string view as a UTF-16 unit: the forms read by hand are ASCII.
char16_t UnitOf(QChar c)
{
    return c.unicode();
}
char16_t UnitOf(QLatin1Char c)
{
    return c.unicode();
}
char16_t UnitOf(char c)
{
    return uchar(c);
}

// Digits [from, from + n) of s as a number, or -1.
template <class View> int DigitsAt(View s, int from, int n)
{
    int v = 0;
    for (int i = from; i < from + n; ++i) {
        const char16_t c = UnitOf(s[i]);
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

void Put(char16_t* out, int v, int n)
{
    for (int i = n - 1; i >= 0; --i, v /= 10)
        out[i] = char16_t(u'0' + v % 10);
}

} // namespace

namespace dates {

QString toDb(const QDate& d)
{
    if (!d.isValid())
        return QString();
    if (d.year() < 1000 || d.year() > 9999)
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    QString s(10, u'-');
    char16_t* p = reinterpret_cast<char16_t*>(s.data());
    Put(p, d.year(), 4);
    Put(p + 5, d.month(), 2);
    Put(p + 8, d.day(), 2);
    return s;
}

QString toDb(const QDateTime& dt)
{
    if (!dt.isValid())
        return QString();
    const QDate d = dt.date();
    if (d.year() < 1000 || d.year() > 9999)
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QString s = toDb(d) + QStringLiteral(" 00:00:00");
    char16_t* p = reinterpret_cast<char16_t*>(s.data());
    const QTime t = dt.time();
    Put(p + 11, t.hour(), 2);
    Put(p + 14, t.minute(), 2);
    Put(p + 17, t.second(), 2);
    return s;
}

QString timeText(const QTime& t)
{
    return t.toString(QStringLiteral("HH:mm:ss"));
}

bool readStoredForm(QAnyStringView text, QDate* day, QTime* time)
{
    return text.visit([&](auto s) {
        const qsizetype n = s.size();
        const bool withTime = n == 19 && UnitOf(s[10]) == u' ' && UnitOf(s[13]) == u':' && UnitOf(s[16]) == u':';
        if ((n != 10 && !withTime) || UnitOf(s[4]) != u'-' || UnitOf(s[7]) != u'-')
            return false;
        const int y = DigitsAt(s, 0, 4), m = DigitsAt(s, 5, 2), d = DigitsAt(s, 8, 2);
        const int h = withTime ? DigitsAt(s, 11, 2) : 0, mi = withTime ? DigitsAt(s, 14, 2) : 0,
                  sec = withTime ? DigitsAt(s, 17, 2) : 0;
        if (y < 0 || m < 0 || d < 0 || h < 0 || mi < 0 || sec < 0 || !QDate::isValid(y, m, d)
            || !QTime::isValid(h, mi, sec))
            return false;
        if (day)
            *day = QDate(y, m, d);
        if (time)
            *time = QTime(h, mi, sec);
        return true;
    });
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
    // The two forms the program writes, without the general parser; the same local time as the clock's.
    QDate day;
    QTime time;
    if (readStoredForm(s, &day, &time))
        return QDateTime(day, time);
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
    // The two forms the program writes give their day as written, without a local date and time (which looks
    // at the time zone for nothing).
    QDate day;
    if (v.typeId() == QMetaType::QString && readStoredForm(*static_cast<const QString*>(v.constData()), &day, nullptr))
        return day;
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
    // To the whole second, converted to local time once (each conversion looks at the time zone file).
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    return QDateTime::fromMSecsSinceEpoch(ms - ms % 1000);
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
