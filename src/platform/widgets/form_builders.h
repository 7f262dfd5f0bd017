// The controls every screen builds: buttons, edits, labels and read-only grids, named by their given names.
#pragma once

#include <QString>

class QAbstractItemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

// A push button with its given object name and caption.
QPushButton* MakeButton(QWidget* parent, const char* objectName, const QString& caption);
// A line edit with its given object name.
QLineEdit* MakeEdit(QWidget* parent, const char* objectName, bool readOnly = false);
// A label; the object name may be null for a label nothing refers to.
QLabel* MakeLabel(QWidget* parent, const QString& text, const char* objectName = nullptr);
// How many rows a grid's column widths are fitted to (those in view first).
constexpr int kGridWidthSampleRows = 32;
// A read-only grid with whole-row, single selection over the model (which may be null).
QTableView* MakeReadOnlyGrid(QWidget* parent, const char* objectName, QAbstractItemModel* model = nullptr);
