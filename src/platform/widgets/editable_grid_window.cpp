/*
 * Edits a table one row at a time: an edited cell marks its row in m_dirtyRow, and moving to
 * another row or calling leaveCurrentRow() hands it to the subclass's post(). makeGrid() has to
 * run before the other methods, which use its model and view without a check. A subclass's
 * reload() is meant to go through refill(), which raises m_loading so that its own changes neither
 * mark nor post a row, and clears the pending row at the end.
 */
#include "platform/widgets/editable_grid_window.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QTableView>

#include "platform/widgets/prompts.h"

QStandardItemModel* EditableGridWindow::makeGrid(const QStringList& headers)
{
    m_rows = new QStandardItemModel(0, int(headers.size()), this);
    m_rows->setHorizontalHeaderLabels(headers);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_rows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->installEventFilter(this);
    connect(
        m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &EditableGridWindow::currentRowMoved);
    connect(m_rows, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        // itemChanged also fires for changes made by code, and those made while loading must not
        // mark a row as pending.
        if (m_loading)
            return;
        m_dirtyRow = item->row();
        cellEdited(item);
    });
    return m_rows;
}

void EditableGridWindow::cellEdited(QStandardItem*) { }

qint64 EditableGridWindow::iidOf(int row) const
{
    // A row out of range, such as the -1 of currentRow(), gives 0, the same as a row not stored
    // yet.
    if (row < 0 || row >= m_rows->rowCount())
        return 0;
    return m_rows->item(row, 0)->data(Qt::UserRole).toLongLong();
}

int EditableGridWindow::currentRow() const
{
    const QModelIndex cur = m_grid->currentIndex();
    return cur.isValid() ? cur.row() : -1;
}

int EditableGridWindow::pendingCurrentRow() const
{
    const int cur = currentRow();
    return cur >= 0 && cur == m_dirtyRow ? cur : -1;
}

void EditableGridWindow::setCurrentRowQuietly(int row)
{
    // Blocks currentRowChanged, which would otherwise run currentRowMoved() and post the row being
    // left.
    QSignalBlocker block(m_grid->selectionModel());
    m_grid->setCurrentIndex(m_rows->index(row, 0));
}

void EditableGridWindow::refill(qint64 currentIid, const std::function<void()>& fill)
{
    m_loading = true;
    m_rows->removeRows(0, m_rows->rowCount());
    // Set before fill() runs, because appendStoredRow() compares each iid with it. m_refillCurrent
    // stays 0, the first row, when none matches.
    m_refillIid = currentIid;
    m_refillCurrent = 0;
    fill();
    m_loading = false;
    m_dirtyRow = -1;
    if (m_rows->rowCount() > 0)
        setCurrentRowQuietly(m_refillCurrent);
}

void EditableGridWindow::appendStoredRow(qint64 iid, const QList<QStandardItem*>& cells)
{
    cells[0]->setData(iid, Qt::UserRole);
    // The count before appending is the index the row will get: with 3 rows present, the match
    // becomes row 3.
    if (iid == m_refillIid)
        m_refillCurrent = m_rows->rowCount();
    m_rows->appendRow(cells);
}

bool EditableGridWindow::leaveCurrentRow()
{
    const int cur = currentRow();
    if (cur >= 0 && cur == m_dirtyRow && !post(cur))
        return false;
    // Tests m_dirtyRow again after a post(): the row is read again only when nothing is pending by
    // now.
    if (cur >= 0 && m_dirtyRow < 0)
        reload(iidOf(cur));
    return true;
}

void EditableGridWindow::appendNewRow(const QList<QStandardItem*>& cells)
{
    m_loading = true;
    cells[0]->setData(qint64(0), Qt::UserRole);
    m_rows->appendRow(cells);
    m_loading = false;
    const int row = m_rows->rowCount() - 1;
    setCurrentRowQuietly(row);
    // The new row is pending before anything is typed, so leaving it untouched still posts it.
    m_dirtyRow = row;
    m_grid->setFocus();
}

void EditableGridWindow::currentRowMoved(const QModelIndex& now, const QModelIndex& before)
{
    if (m_loading)
        return; // a refill moves the cursor off the typed row: that row is being thrown away, not left
    if (before.isValid() && before.row() == m_dirtyRow && now.row() != before.row()) {
        // The iid is taken before post() and reload() run, since row numbers may no longer fit
        // after them. When post() refuses, the rows are not read again.
        const qint64 keep = iidOf(now.row());
        Guarded([this, before, keep] {
            if (post(before.row()))
                reload(keep);
        });
    }
}

bool EditableGridWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            const QModelIndex cur = m_grid->currentIndex();
            if (!cur.isValid())
                return true;
            // With 4 columns, Enter in column 1 moves to column 2, and Enter in column 3 ends the
            // row.
            if (cur.column() == m_rows->columnCount() - 1) {
                // An open editor hands its text to the cell only after this key, and the row is saved now.
                QWidget* editor = QApplication::focusWidget();
                if (editor && m_grid->viewport()->isAncestorOf(editor))
                    m_grid->itemDelegateForIndex(cur)->setModelData(editor, m_rows, cur);
                Guarded([this] { enterOnLastCell(); });
            } else
                m_grid->setCurrentIndex(m_rows->index(cur.row(), cur.column() + 1));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
