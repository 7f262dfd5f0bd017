// Reading the catalogue screens' entries: numbers, amounts, text lengths, list grids.
#pragma once

#include <QDialog>
#include <QSortFilterProxyModel>
#include <QString>
#include <QTableView>

#include "core/data_module.h"
#include "core/money.h"

class QBoxLayout;
class QComboBox;
class QLineEdit;
class QPushButton;

// Empty text reads as 0; text that is not a number shows a message naming the field and gives false.
// Numbers and amounts beyond ±99 999 999.99 are refused the same way.
bool ReadNumberField(const QString& text, const QString& label, double* value);
bool ReadMoneyField(const QString& text, const QString& label, Money* value);
bool ReadIntegerField(const QString& text, const QString& label, int* value);
// A quantity within ±99999; a number of guests 0–999.
bool ReadQuantityField(const QString& text, const QString& label, double* value);
bool ReadGuestsField(const QString& text, const QString& label, int* value);

// A text longer than its column: the message names the field and the limit; gives false.
bool FitsColumn(const QString& table, const QString& column, const QString& text, const QString& label);
// The same check for writers without a screen: throws DbError with that message.
void RequireFits(const QString& table, const QString& column, const QString& text, const QString& label);
// maxLength of an edit from its column.
void LimitToColumn(QLineEdit* edit, const QString& table, const QString& column);

// A lookup table's column in iid order ("select * from dlb order by iid").
QStringList LookupValues(const QString& table, const QString& column);
// Fills a list with those values; none selected.
void FillFromTable(QComboBox* box, const QString& table, const QString& column);
// Selects an entry by its text; none when the text is not in the list.
void SelectText(QComboBox* box, const QString& text);

// Keys an entry accepts: digits, Backspace and Esc, and "." when asked; others are dropped with a beep.
void AcceptDigitsOnly(QLineEdit* edit, bool allowDot);
// Enter in `from` moves the focus to `to`.
void EnterMovesTo(QWidget* from, QWidget* to);
// Closes a screen together with the frame it sits in.
void CloseScreen(QWidget* screen);
// A dialog's button that Enter does not press: Enter moves through the entries instead.
QPushButton* MakeDialogButton(QWidget* parent, const char* objectName, const QString& caption);
// A row of such buttons (object name, caption) under the dialog's fields; the last one, 返回,
// closes the dialog. The buttons in their order.
QList<QPushButton*> AddDialogButtonRow(
    QDialog* dialog, QBoxLayout* layout, const QList<QPair<const char*, QString>>& buttons);

// xh of every row 1, 2, 3 ... in iid order, in one transaction.
void RenumberRows(const QString& table);

// The part of a room label after its first blank; the whole label when it has none.
QString RoomNamePart(const QString& label);

// A one-line question (title, prompt, masked or not).
class TextPromptDialog : public QDialog {
    Q_OBJECT
public:
    TextPromptDialog(const QString& title, const QString& prompt, bool masked, QWidget* parent = nullptr);
    // The typed text, or empty when cancelled.
    static QString ask(const QString& title, const QString& prompt, bool masked, QWidget* parent = nullptr);

private:
    QLineEdit* m_answerEdit;
};

// A read-only list model: money "0.00", yes/no columns as check boxes.
class CatalogueListModel : public DisplayModel {
    Q_OBJECT
public:
    explicit CatalogueListModel(QObject* parent = nullptr) : DisplayModel(parent) { }
    void setFlagColumns(const QStringList& names);
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QStringList m_flags;
};

// Title-click sorting of a list on one or several columns (Ctrl+click adds a column, a second click
// on a column turns its order); exports read what the grid shows ("0.00"), not stored counts.
class SortedListProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    void titleClicked(int column, bool addToKeys);
    const QList<QPair<int, Qt::SortOrder>>& keys() const { return m_keys; }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QList<QPair<int, Qt::SortOrder>> m_keys;
};

// A read-only, row-selecting grid; the wheel over the focused grid moves the current row by one.
class CatalogueListView : public QTableView {
    Q_OBJECT
public:
    explicit CatalogueListView(QWidget* parent = nullptr);
    // Selects the row whose column holds the value; false when none does.
    bool locate(const QString& column, const QVariant& value);
    int currentRowIndex() const;

protected:
    void wheelEvent(QWheelEvent* e) override;
};
