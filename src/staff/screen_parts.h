// Small pieces the temporary-waiter, wage and expense screens share.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <initializer_list>
#include <utility>

#include "platform/widgets/prompts.h"

class DateField;
class QAbstractItemModel;
class QComboBox;
class QDialog;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;
class QWidget;

// A button's slot run under Guarded: a failure is shown and the window stays up.
template <typename Window> auto GuardedSlot(Window* window, void (Window::*slot)())
{
    return [window, slot] { Guarded([window, slot] { (window->*slot)(); }); };
}

QComboBox* MakeComboBox(QWidget* parent, const char* objectName, bool editable);

// The first column of every row of a statement, as drop-down lists offer them.
QStringList ColumnTexts(const QString& sql);
// Offers those texts in a drop-down list, nothing chosen yet.
void FillChoices(QComboBox* box, const QString& sql);

// Gives each edit the length of its column.
void LimitToColumns(const QString& table, std::initializer_list<std::pair<QLineEdit*, const char*>> edits);

// Adds " and drq>= :from " / " and drq<= :to " for the boxes that hold a date. False, with the
// message naming the box, when one holds something else.
bool AddDateRange(const DateField* from, const DateField* to, QString* where, QVariantMap* params);

// Caption/field pairs on a grid: the pair in column c takes grid columns 2c and 2c+1.
struct FieldGrid {
    QWidget* parent;
    QGridLayout* grid;
    void put(int row, int col, const QString& caption, QWidget* field) const;
};

// An entry dialog: its fields, and below them its buttons at the right, none of them taking Enter.
void LayOutDialog(QDialog* dialog, QGridLayout* fields, std::initializer_list<QPushButton*> buttons);

// A list screen's grid: read-only, no row numbers, the wheel moving the current row.
QTableView* MakeListGrid(QWidget* parent, const char* objectName, QAbstractItemModel* model);

// One caption of a status bar and the panel after it that shows its value.
struct StatusPanel {
    QString caption;
    const char* objectName;
    QLabel** value;
};
// "StatusBar1" with the panels in order, each value "0" to begin with; the last one takes the spare width.
QStatusBar* MakeStatusPanels(QWidget* parent, std::initializer_list<StatusPanel> panels);

// Puts a child window in its place on every show; true only on the first, when the window fills itself.
bool PlaceOnShow(QWidget* window, bool* shown);

// A query page: the criteria, the list taking the height, the status bar.
void LayOutQueryPage(QWidget* page, QWidget* criteria, QTableView* grid, QStatusBar* status);
