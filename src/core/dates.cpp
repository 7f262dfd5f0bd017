// Date codec and the settable clock.
#include "core/dates.h"

namespace {

// Digits at [from, from + n) of s as a number, or -1.
int DigitsAt(const QString& s, int from, int n)
{
    int v = 0;
    for (int i = from; i < from + n; ++i) {
        const char16_t c = s.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// "yyyy-MM-dd" at the start of s, read by hand: the general parser costs more than the whole statement.
QDate DateAtStart(const QString& s)
{
    if (s.size() < 10 || s.at(4) != u'-' || s.at(7) != u'-')
        return {};
    const int y = DigitsAt(s, 0, 4), m = DigitsAt(s, 5, 2), d = DigitsAt(s, 8, 2);
    return y < 0 || m < 0 || d < 0 ? QDate() : QDate(y, m, d);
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
    if (s.size() == 10 || (s.size() == 19 && s.at(10) == u' ' && s.at(13) == u':' && s.at(16) == u':')) {
        const QDate d = DateAtStart(s);
        if (d.isValid() && s.size() == 10)
            return QDateTime(d, QTime(0, 0));
        const int h = s.size() == 19 ? DigitsAt(s, 11, 2) : -1, mi = h < 0 ? -1 : DigitsAt(s, 14, 2),
                  sec = mi < 0 ? -1 : DigitsAt(s, 17, 2);
        const QTime t = sec < 0 ? QTime() : QTime(h, mi, sec);
        if (d.isValid() && t.isValid())
            return QDateTime(d, t);
    }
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
    if (v.typeId() == QMetaType::QString) {
        const QString& s = *static_cast<const QString*>(v.constData());
        const bool withTime = s.size() == 19 && s.at(10) == u' ' && s.at(13) == u':' && s.at(16) == u':';
        if (s.size() == 10 || withTime) {
            const QDate d = DateAtStart(s);
            const int h = withTime ? DigitsAt(s, 11, 2) : 0, mi = h < 0 ? -1 : withTime ? DigitsAt(s, 14, 2) : 0,
                      sec = mi < 0 ? -1 : withTime ? DigitsAt(s, 17, 2) : 0;
            if (d.isValid() && sec >= 0 && QTime(h, mi, sec).isValid())
                return d;
        }
    }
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
