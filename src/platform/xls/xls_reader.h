// Reading the first worksheet of an .xls workbook: Excel 97-2003 and Excel 5/95 workbooks through
// FreeXL, and the bare worksheet files that this program's own exports write.
//
//   const XlsSheet sheet = ReadXlsFirstSheet(path);   // throws XlsError with a clear message
//   for (int r = 1; r < sheet.rowCount(); ++r) name = sheet.text(r, 0);
//
// Every cell reads as text: numbers in their shortest form (12.5, 3), dates as "yyyy-MM-dd",
// times as "HH:mm:ss", logical values as "True" and "False", empty cells as "".
// Rows and columns count from 0.
//
// The file is read by the worksheet reader program (karvex-xls-reader beside the executable) in a
// process of its own, limited to 512 MB of address space and 10 s: a file that crashes the reader
// or runs into a limit is "文件已损坏", and the program goes on.
#pragma once

#include <QString>

#include "platform/xls/xls_sheet.h"
#include "platform/xls/xls_writer.h"

XlsSheet ReadXlsFirstSheet(const QString& path);

// The reader program: the one beside the executable unless set (tests set their build's).
QString XlsReaderProgram();
void SetXlsReaderProgram(const QString& path);
// How long the reader may run before it is ended: 10 s unless set.
void SetXlsReaderWallTime(int milliseconds);
