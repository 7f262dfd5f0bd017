// Dates typed into date boxes: read as yyyy-mm-dd, a box that holds no date named in a message.
#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The date of a box's text; an empty box gives an invalid date. Text that is no date shows
// "“caption”不是有效的日期：text" and gives nothing.
std::optional<QDate> ReadDateBox(const QString& text, const QString& caption);
