// The worksheet reader's own reading: the first worksheet of an .xls workbook through FreeXL, or a
// bare worksheet stream as the program's own exports write it.
#pragma once

#include <QString>

#include <variant>

#include "platform/xls/xls_sheet.h"

// Every cell reads as text: numbers in their shortest form (12.5, 3), dates as "yyyy-MM-dd",
// times as "HH:mm:ss", logical values as "True" and "False". A sheet wider than 256 columns or
// longer than 65536 rows is Damaged.
std::variant<XlsSheet, XlsFailure> ReadWorkbook(const QString& path);
