// Low-level reading of .xls files where FreeXL gives too little: the cells of a bare BIFF
// worksheet stream (as the program's own exports are), and the logical TRUE/FALSE cells of the
// first worksheet of a workbook (which FreeXL reports as the integers 1 and 0).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace biff {

struct Cell {
    int row;
    int column;
    QString text;
};

// True when the file starts with a worksheet BOF of BIFF2 to BIFF5 (no compound-file container).
bool IsBareStream(const QByteArray& file);
// The cells of a bare stream: texts, numbers in shortest form, logical values as "True"/"False".
// nullopt when a record runs past the end of the file or a cell lies beyond the last column (255).
std::optional<QList<Cell>> BareStreamCells(const QByteArray& file);

// The workbook stream ("Workbook" or "Book") of a compound file; nullopt when damaged.
std::optional<QByteArray> WorkbookStream(const QByteArray& file);
// The logical cells of the first worksheet of a workbook stream, as "True"/"False".
QList<Cell> FirstSheetLogicalCells(const QByteArray& workbook);

} // namespace biff
