// What the settled-bill screens share: a read-only grid of bills or lines, the day range they are looked up
// by, and the bill of the current row.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <initializer_list>
#include <optional>

class BandedReport;
class DateField;
class DisplayModel;
class QHBoxLayout;
class QLayout;
class QTableView;
class QWidget;

struct BillGrid {
    DisplayModel* model;
    QTableView* grid; // DBGrid1
};
// The window's rows from top to bottom, then a read-only grid taking the rest; the wheel moves its rows.
BillGrid MakeBillGrid(QWidget* window, std::initializer_list<QLayout*> above);

// "消费日期从" from "到" to on the row; picking the first day takes the focus on to the second.
void AddDayRange(QHBoxLayout* row, DateField* from, DateField* to);
// The conditions on the checkout day (djrq) for the range, none for an empty box; nullopt after the message
// when a box holds no date.
std::optional<QStringList> DayRangeConditions(const DateField* from, const DateField* to, QVariantMap* params);

// The bill number (reallsh) of the current row, of the first row when none is current; empty without rows.
QString CurrentBill(const QTableView* grid, const DisplayModel* model);

// Shows a settled bill's receipt at the left margin of setting printLeftMargin.
void PreviewSettledReceipt(BandedReport& report, QWidget* parent);
