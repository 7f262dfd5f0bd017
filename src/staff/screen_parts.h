// Small pieces the temporary-waiter, wage and expense screens share.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <initializer_list>
#include <utility>

class DateField;
class QComboBox;
class QLineEdit;
class QWidget;

QComboBox* MakeComboBox(QWidget* parent, const char* objectName, bool editable);

// The first column of every row of a statement, as drop-down lists offer them.
QStringList ColumnTexts(const QString& sql);

// Gives each edit the length of its column.
void LimitToColumns(const QString& table, std::initializer_list<std::pair<QLineEdit*, const char*>> edits);

// Adds " and drq>= :rq0 " / " and drq<= :rq1 " for the boxes that hold a date. False, with the
// message naming the box, when one holds something else.
bool AddDateRange(const DateField* from, const DateField* to, QString* where, QVariantMap* params);
