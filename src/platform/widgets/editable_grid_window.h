// A window that edits a table's rows in a grid. Each row's first cell keeps the row's iid (0 for a row not
// stored yet); the row typed into stays pending until it is posted, on leaving it or on the window's save.
#pragma once

#include <QList>
#include <QModelIndex>
#include <QStringList>
#include <QWidget>

#include <functional>

class QStandardItem;
class QStandardItemModel;
class QTableView;

class EditableGridWindow : public QWidget {
    Q_OBJECT
protected:
    using QWidget::QWidget;

    // The editable "DBGrid1" over a model of the given headers; Enter walks its cells, and a move of the
    // current row posts the row left behind.
    QStandardItemModel* makeGrid(const QStringList& headers);

    // Stores a pending row; false when it was refused.
    virtual bool post(int row) = 0;
    // Reads the rows again, the row of currentIid (the first when it is gone) current.
    virtual void reload(qint64 currentIid = 0) = 0;
    // Enter on a row's last cell.
    virtual void enterOnLastCell() = 0;
    // A cell was edited outside loading; its row is pending already.
    virtual void cellEdited(QStandardItem* item);

    qint64 iidOf(int row) const;
    int currentRow() const; // -1 without a current row
    // The current row while it is pending, else -1.
    int pendingCurrentRow() const;
    // Makes the row current without posting the row it leaves.
    void setCurrentRowQuietly(int row);

    // Replaces the rows by those fill() appends with appendStoredRow(), then makes the row of currentIid
    // current (the first when it is gone), with nothing pending.
    void refill(qint64 currentIid, const std::function<void()>& fill);
    void appendStoredRow(qint64 iid, const QList<QStandardItem*>& cells);

    // Before a new row: the current row is posted when pending, else read again. False when refused.
    bool leaveCurrentRow();
    // Appends a row of new cells, current and pending until it is posted or dropped.
    void appendNewRow(const QList<QStandardItem*>& cells);

    // The current row moved: a pending row left behind is posted, and the rows are read again keeping now's.
    void currentRowMoved(const QModelIndex& now, const QModelIndex& before);

    bool eventFilter(QObject* watched, QEvent* event) override;

    int m_dirtyRow = -1;
    bool m_loading = false;
    QTableView* m_grid = nullptr; // DBGrid1

private:
    QStandardItemModel* m_rows = nullptr;
    qint64 m_refillIid = 0;
    int m_refillCurrent = 0;
};
