// The editing grid of the set-up screens: rows of one bound table, edited in place and posted.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVariantMap>

#include <functional>

#include "core/data_module.h"

class BoundTable;

struct GridColumn {
    enum Kind { Text, Integer, Number, Amount, Flag };
    QString field;
    QString title;
    Kind kind = Text;
    bool readOnly = false;
    QStringList pickList;
};

class BoundGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    BoundGridModel(BoundTable& table, QList<GridColumn> columns, QObject* parent = nullptr);

    // Reopens the table sorted by iid; an unsaved row is dropped.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    BoundTable& table() const { return m_table; }
    const GridColumn& column(int c) const { return m_columns.at(c); }
    int columnOf(const QString& field) const;
    QVariant value(int row, const QString& field) const;
    qint64 iidAt(int row) const;
    int rowOfIid(qint64 iid) const;

    // Appends a new row with these values and starts inserting it; returns its row.
    int appendRow(const QVariantMap& defaults);
    bool isEditing() const { return m_editRow >= 0; }
    bool isInserting() const { return m_editRow >= 0 && m_inserting; }
    int editingRow() const { return m_editRow; }

    // Posts the row being edited or inserted. False when a save rule refused it (its message was
    // shown); the row then stays in its editing state. Database errors are thrown.
    bool post();
    void cancelEdit();

Q_SIGNALS:
    // A row was saved and the table reloaded; iid is the saved row's.
    void rowPosted(qint64 iid);

public:
    // Posting an edited existing row; by default an update of the changed columns.
    std::function<void(qint64 iid, const QVariantMap& row, const QVariantMap& changed)> postEdit;
    // Runs around a post, inside its transaction (a check-box flip that turned a flag off, …).
    std::function<void(const QVariantMap& row, const QString& flippedField, bool newValue)> afterFlip;

private:
    void beginEditing(int row);
    BoundTable& m_table;
    QList<GridColumn> m_columns;
    QList<QVariantMap> m_rows;
    int m_editRow = -1;
    bool m_inserting = false;
    QVariantMap m_changed;
};

// Pick lists and text lengths of the editing cells.
class BoundGridDelegate : public QStyledItemDelegate {
public:
    BoundGridDelegate(BoundGridModel* model, const QString& table, QObject* parent);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    BoundGridModel* m_model;
    QString m_table;
};

// The set-up grid: Enter moves to the next column, and in the last column asks for a new row;
// leaving a row that is being edited posts it.
class BoundGridView : public QTableView {
    Q_OBJECT
public:
    BoundGridView(BoundGridModel* model, const QString& table, QWidget* parent = nullptr);
    BoundGridModel* gridModel() const { return m_model; }
    // Puts the cursor on a row and column (by field name).
    void goTo(int row, const QString& field);
    // Deletes the current row after asking `before` + its `nameField` + `after` (a row not yet saved
    // just goes); the rows left are numbered again.
    void deleteCurrentRow(const QString& nameField, const QString& before, const QString& after);
    std::function<void()> onAppendRequested;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // Enter in a cell being edited stores it and moves on, as Enter outside the editor does.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void enterPressed();
    BoundGridModel* m_model;
    bool m_posting = false;
    int m_lastColumn = 0;
};
