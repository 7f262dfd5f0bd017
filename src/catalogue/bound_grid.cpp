// The editing grid of the set-up screens.
#include "catalogue/bound_grid.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

#include "catalogue/catalogue_input.h"
#include "core/data_module.h"
#include "core/db.h"
#include "core/money.h"
#include "core/routines.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"

// Shows the rows of one table in a grid and saves them row by row, with at most one row in edit or
// insert at a time. The model keeps the rows as maps with lower-case keys; setData changes that
// copy and collects the changes, and post writes them in a transaction, reloads and emits
// rowPosted with the row's iid. The delegate builds the cell editors and hands their text to
// setData. The view posts a row when the cursor leaves it, then finds its place again by iid,
// since a reload can change row numbers. The model holds the table by reference, so the table must
// outlive it.
BoundGridModel::BoundGridModel(BoundTable& table, QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_table(table), m_columns(std::move(columns))
{
}

// Ends any edit without saving and reads the whole table again. Row numbers and indexes taken
// earlier may no longer fit; keep an iid across this call instead.
void BoundGridModel::reload()
{
    beginResetModel();
    m_rows.clear();
    m_editRow = -1;
    m_inserting = false;
    m_changed.clear();
    Query q(QStringLiteral("select * from %1 order by iid").arg(m_table.table()));
    q.exec();
    while (q.next()) {
        // Fields are looked up in lower case, whatever case the table declares them in.
        const QVariantMap named = q.row();
        QVariantMap row;
        for (auto it = named.begin(); it != named.end(); ++it)
            row.insert(it.key().toLower(), it.value());
        m_rows << row;
    }
    endResetModel();
}

int BoundGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}
int BoundGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

int BoundGridModel::columnOf(const QString& field) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The field may be given in any case. A row out of range or an unknown field gives an invalid
// value, so callers can pass -1.
QVariant BoundGridModel::value(int row, const QString& field) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows.at(row).value(field.toLower());
}

qint64 BoundGridModel::iidAt(int row) const
{
    return value(row, QStringLiteral("iid")).toLongLong();
}

int BoundGridModel::rowOfIid(qint64 iid) const
{
    // A row not yet saved has no iid, and iidAt gives 0 for it; the null test keeps a search for 0
    // from matching it.
    for (int r = 0; r < m_rows.size(); ++r)
        if (!m_rows.at(r).value(QStringLiteral("iid")).isNull() && iidAt(r) == iid)
            return r;
    return -1;
}

QVariant BoundGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const GridColumn& c = m_columns.at(index.column());
    const QVariant v = m_rows.at(index.row()).value(c.field.toLower());
    // A flag answers only the check state, so no 0 or 1 is drawn beside the box. A null flag shows
    // as unchecked.
    if (c.kind == GridColumn::Flag) {
        if (role == Qt::CheckStateRole)
            return v.toInt() != 0 ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // An editor gets an empty string for null, while the display role gets no value at all.
    if (v.isNull())
        return role == Qt::EditRole ? QVariant(QString()) : QVariant();
    if (c.kind == GridColumn::Amount)
        return Money::fromVariant(v).format(2);
    if (c.kind == GridColumn::Number)
        return FormatNumber(v.toDouble());
    return v;
}

void BoundGridModel::beginEditing(int row)
{
    // Calling this again for the same row keeps the changes collected so far. Moving to another
    // row discards them, which is why setData posts the old row first.
    if (m_editRow != row) {
        m_editRow = row;
        m_inserting = false;
        m_changed.clear();
    }
}

bool BoundGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    const int row = index.row();
    const GridColumn& c = m_columns.at(index.column());
    if (c.readOnly)
        return false;
    // Another row still being edited is posted first; a refusal keeps the edit there.
    if (m_editRow >= 0 && m_editRow != row && !post())
        return false;
    const QString key = c.field.toLower();
    QVariant stored;
    // A flag is saved at once by the click, together with other pending changes of the same row;
    // the other kinds wait for a later post.
    if (c.kind == GridColumn::Flag) {
        if (role != Qt::CheckStateRole)
            return false;
        const bool on = value.toInt() == Qt::Checked;
        if (!isInserting() || m_editRow != row)
            beginEditing(row);
        m_rows[row].insert(key, on ? 1 : 0);
        m_changed.insert(key, on ? 1 : 0);
        // Copied after the flip, so it already holds the new flag value, and before the post,
        // whose reload replaces m_rows.
        const QVariantMap before = m_rows.at(row);
        bool posted = false;
        // posted starts as false, so a post that does not finish counts as failed and afterFlip is
        // not called.
        Guarded([&] { posted = post(); });
        if (!posted)
            return false;
        // Runs after post has committed and reloaded the rows, which is why it gets the copy.
        if (afterFlip)
            afterFlip(before, key, on);
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    const QString text = value.toString();
    switch (c.kind) {
    case GridColumn::Text:
        stored = text;
        break;
    case GridColumn::Integer: {
        double d = 0;
        // Empty text becomes null, not 0. Otherwise the conversion drops any fraction: a d of 12.7
        // is stored as 12.
        if (text.trimmed().isEmpty())
            stored = QVariant();
        else if (!ReadNumberField(text, c.title, &d))
            return false;
        else
            stored = int(d);
        break;
    }
    case GridColumn::Number: {
        double d = 0;
        if (!ReadNumberField(text, c.title, &d))
            return false;
        stored = text.trimmed().isEmpty() ? QVariant() : QVariant(d);
        break;
    }
    case GridColumn::Amount: {
        Money m;
        if (!ReadMoneyField(text, c.title, &m))
            return false;
        // The cell holds the raw integer of the amount, not the typed text; data turns it back
        // into text with two decimals.
        stored = text.trimmed().isEmpty() ? QVariant() : QVariant(qlonglong(m.raw()));
        break;
    }
    case GridColumn::Flag:
        break;
    }
    // An unchanged value starts no edit, so closing an editor on the same number causes no post.
    // Null is compared separately, so going from empty to 0 or back counts as a change.
    if (m_rows.at(row).value(key) == stored && !(stored.isNull() != m_rows.at(row).value(key).isNull()))
        return true;
    if (m_editRow != row)
        beginEditing(row);
    // The value goes to two places: m_rows is what the grid shows, m_changed is what an update
    // writes.
    m_rows[row].insert(key, stored);
    m_changed.insert(key, stored);
    Q_EMIT dataChanged(index, index);
    return true;
}

Qt::ItemFlags BoundGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const GridColumn& c = m_columns.at(index.column());
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Flags are checkable but not editable, so a click toggles them and no text editor opens.
    if (c.kind == GridColumn::Flag)
        return f | Qt::ItemIsUserCheckable;
    if (!c.readOnly)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant BoundGridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (o == Qt::Horizontal)
        return section < m_columns.size() ? m_columns.at(section).title : QVariant();
    // Row headers count from 1 by position and have nothing to do with the iid.
    return section + 1;
}

int BoundGridModel::appendRow(const QVariantMap& defaults)
{
    // An edit still open is posted first; if a rule refuses it, no row is added and the caller
    // gets -1.
    if (m_editRow >= 0 && !post())
        return -1;
    // Taken after the post above, because its reload can change the number of rows.
    const int row = int(m_rows.size());
    beginInsertRows({}, row, row);
    QVariantMap r;
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        r.insert(it.key().toLower(), it.value());
    m_rows << r;
    endInsertRows();
    // The new row exists only in memory until post inserts it; a reload before that drops it.
    m_editRow = row;
    m_inserting = true;
    m_changed = r;
    return row;
}

bool BoundGridModel::post()
{
    // Nothing to save counts as success, so callers need not check for an open edit first.
    if (m_editRow < 0)
        return true;
    const int row = m_editRow;
    QVariantMap values = m_rows.at(row);
    qint64 iid = 0;
    try {
        Transaction t;
        if (m_inserting) {
            // The insert passes neither an iid nor null fields. The new iid comes back from the
            // table and is used below to find the row.
            values.remove(QStringLiteral("iid"));
            QVariantMap clean;
            for (auto it = values.begin(); it != values.end(); ++it)
                if (!it.value().isNull())
                    clean.insert(it.key(), it.value());
            iid = m_table.insert(BoundRow(clean));
        } else {
            iid = iidAt(row);
            // A postEdit hook replaces the plain update and must store the changes itself. It runs
            // inside this transaction, before the commit.
            if (postEdit)
                postEdit(iid, values, m_changed);
            else
                m_table.update(iid, m_changed);
        }
        t.commit();
    } catch (const SaveRefused& refusal) {
        // The edit state is left untouched, so the typed values stay and can be corrected and
        // posted again. A refusal without text shows no box.
        if (!refusal.message().isEmpty())
            InfoBox(refusal.message());
        return false;
    }
    // The grid shows what the rules stored (numbers, codes, defaults).
    reload();
    // Sent after the reload, so receivers can look up the iid in the new rows.
    Q_EMIT rowPosted(iid);
    return true;
}

void BoundGridModel::cancelEdit()
{
    if (m_editRow < 0)
        return;
    // Reading the table again restores the old values and also removes a row that was only being
    // inserted.
    reload();
}

// ---- delegate ----

BoundGridDelegate::BoundGridDelegate(BoundGridModel* model, const QString& table, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model), m_table(table)
{
}

QWidget* BoundGridDelegate::createEditor(
    QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const GridColumn& c = m_model->column(index.column());
    if (!c.pickList.isEmpty()) {
        auto* box = new QComboBox(parent);
        // The list only offers choices; other text can still be typed.
        box->setEditable(true);
        box->addItems(c.pickList);
        return box;
    }
    auto* edit = new QLineEdit(parent);
    if (c.kind == GridColumn::Text) {
        const int size = dataModule().ColumnSize(m_table, c.field);
        // Limits typing to the column's size; a size of 0 or less leaves the editor's own limit in
        // place.
        if (size > 0)
            edit->setMaxLength(size);
    } else {
        NumericKeyFilter::install(edit);
    }
    return edit;
}

void BoundGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // Starts from the edit text of the model, so an amount appears with two decimals, as in the
    // cell.
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* box = qobject_cast<QComboBox*>(editor))
        box->setCurrentText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->setText(text);
}

void BoundGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    QString text;
    if (auto* box = qobject_cast<QComboBox*>(editor))
        text = box->currentText();
    else if (auto* edit = qobject_cast<QLineEdit*>(editor))
        text = edit->text();
    // The result is not looked at: when setData refuses the text, the cell keeps its former value.
    model->setData(index, text, Qt::EditRole);
}

// ---- view ----

BoundGridView::BoundGridView(BoundGridModel* model, const QString& table, QWidget* parent)
    : QTableView(parent), m_model(model)
{
    setModel(model);
    setItemDelegate(new BoundGridDelegate(model, table, this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // The reset clears the current index, so the column is noted beforehand for the rowPosted
    // handler.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (currentIndex().isValid())
            m_lastColumn = currentIndex().column();
    });
    // Connected after setModel, so the view's own reset has already run and the current index is
    // gone. The first cell is a start position that later handlers may replace.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        if (m_model->rowCount() > 0 && !currentIndex().isValid())
            setCurrentIndex(m_model->index(0, 0));
    });
    // After a save the cursor stays on the saved row and column.
    connect(model, &BoundGridModel::rowPosted, this, [this](qint64 iid) {
        const int r = m_model->rowOfIid(iid);
        // While currentChanged is posting, the cursor belongs on the row the user moved to, so the
        // saved row is not selected here.
        if (!m_posting && r >= 0)
            setCurrentIndex(m_model->index(r, qMax(0, m_lastColumn)));
    });
}

void BoundGridView::deleteCurrentRow(const QString& nameField, const QString& before, const QString& after)
{
    const QModelIndex cur = currentIndex();
    if (m_model->rowCount() == 0 || !cur.isValid())
        return;
    const int row = cur.row();
    if (!AskYesNo(before + m_model->value(row, nameField).toString() + after))
        return;
    // A row without an iid was never stored, so there is nothing to remove from the table; the
    // reload below drops it.
    if (!m_model->value(row, QStringLiteral("iid")).isNull())
        m_model->table().remove(m_model->iidAt(row));
    // Done before the reload, so the grid shows the new numbers.
    RenumberRows(m_model->table().table());
    m_model->reload();
}

void BoundGridView::goTo(int row, const QString& field)
{
    const int c = m_model->columnOf(field);
    // An unknown field or a negative row leaves the cursor where it is, but the grid still takes
    // the focus.
    if (row >= 0 && c >= 0)
        setCurrentIndex(m_model->index(row, c));
    setFocus();
}

void BoundGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // The post below reloads the rows and moves the cursor, which calls this method again;
    // m_posting stops that from starting a second post. Moves within one row do not post.
    if (m_posting || !previous.isValid() || current.row() == previous.row())
        return;
    if (m_model->isEditing() && m_model->editingRow() == previous.row()) {
        m_posting = true;
        // The target is kept as iid and column, because the reload makes its index invalid and can
        // shift its row.
        const qint64 target = m_model->iidAt(current.row());
        const int column = current.column();
        Guarded([&] {
            // After a refusal the row stays in edit although the cursor has left it; setData tries
            // the post again before it changes another row.
            if (m_model->post()) {
                const int r = m_model->rowOfIid(target);
                if (r >= 0)
                    setCurrentIndex(m_model->index(r, column));
            }
        });
        m_posting = false;
    }
}

void BoundGridView::enterPressed()
{
    const QModelIndex cur = currentIndex();
    int last = m_model->columnCount() - 1;
    // Finds the last visible column. With columns 0 to 4 and 4 hidden, last is 3: Enter in 3 asks
    // for a new row, and Enter in 1 with 2 hidden goes to 3.
    while (last > 0 && isColumnHidden(last))
        --last;
    if (cur.isValid() && cur.column() >= last) {
        if (onAppendRequested)
            onAppendRequested();
    } else if (cur.isValid()) {
        int next = cur.column() + 1;
        while (next < last && isColumnHidden(next))
            ++next;
        setCurrentIndex(m_model->index(cur.row(), next));
    }
}

void BoundGridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    // Qt's delegate sends this hint for Enter, after it has committed the text, so the model has
    // the value before the cursor moves. Closing with Tab or Escape brings other hints and is left
    // to the base class.
    if (hint == QAbstractItemDelegate::SubmitModelCache)
        enterPressed();
}

void BoundGridView::keyPressEvent(QKeyEvent* e)
{
    // Only for Enter outside an editor; inside one, closeEditor makes the move, so the cursor
    // advances once.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && state() != QAbstractItemView::EditingState) {
        enterPressed();
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void BoundGridView::wheelEvent(QWheelEvent* e)
{
    if (!hasFocus() || m_model->rowCount() == 0) {
        QTableView::wheelEvent(e);
        return;
    }
    const int step = e->angleDelta().y() < 0 ? 1 : -1;
    const QModelIndex cur = currentIndex();
    // With the focus, the wheel moves the cursor one row per event and stops at the ends: in 5
    // rows, scrolling down from row 4 gives 5, bounded to 4. Leaving an edited row this way posts
    // it through currentChanged.
    const int row = qBound(0, (cur.isValid() ? cur.row() : 0) + step, m_model->rowCount() - 1);
    setCurrentIndex(m_model->index(row, cur.isValid() ? cur.column() : 0));
    e->accept();
}
