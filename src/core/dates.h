// Date and time texts as the database stores them, and the program's clock.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QAnyStringView>
#include <QString>
#include <QVariant>

namespace dates {

// "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss": the only forms written to the database.
QString toDb(const QDate& d);
QString toDb(const QDateTime& dt);
QString timeText(const QTime& t); // "HH:mm:ss"

// Reads what a date or date-time column holds (also a date-only text in a date-time column).
QDate dateFrom(const QVariant& v);
QDateTime dateTimeFrom(const QVariant& v);
// The day and time of a text in one of those two forms, read by hand (the general parser costs more than a
// whole statement, a local date and time a look at the time zone file); false for any other text.
bool readStoredForm(QAnyStringView text, QDate* day, QTime* time);

} // namespace dates

// The program's clock; tests fix it so that document numbers and log times are known.
namespace Clock {
QDateTime now();
inline QDate today()
{
    return now().date();
}
void setFixed(const QDateTime& dt); // an invalid value returns to the system clock
void reset();
} // namespace Clock
