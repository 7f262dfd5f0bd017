// Dates typed into date boxes: read as yyyy-mm-dd, a box that holds no date named in a message.
#pragma once

#include <QDate>
#include <QString>

#include <optional>

class DateField;
class QWidget;

// The date of a box's text; an empty box gives an invalid date. Text that is no date shows
// "“caption”不是有效的日期：text" and gives nothing.
std::optional<QDate> ReadDateBox(const QString& text, const QString& caption);

// A date box with its ">>>" picker button, carrying the given names of box and button.
DateField* MakeDateField(QWidget* parent, const char* editName, const char* buttonName);
