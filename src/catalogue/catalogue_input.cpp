// Reading the catalogue screens' entries.
#include "catalogue/catalogue_input.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSqlRecord>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

#include "core/db.h"
#include "core/gbk.h"
#include "core/routines.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"

// The value is written only after both checks pass, so on false the caller's variable keeps what
// it held.
bool ReadNumberField(const QString& text, const QString& label, double* value)
{
    double v = 0;
    if (!ParseNumber(text.trimmed(), &v)) {
        InfoBox(QStringLiteral("“%1”不是有效的数字：%2").arg(label, text));
        return false;
    }
    // The absolute value makes the limit work in both directions, and the limit itself still
    // passes: with 99 999 999.99, an entry of -100000000 is refused.
    if (std::fabs(v) > kAmountLimit.toDouble()) {
        InfoBox(AmountRangeText(label));
        return false;
    }
    *value = v;
    return true;
}

// Builds on ReadNumberField, which has already shown its own message when it fails, so the user
// sees one message per bad entry. The local v keeps the caller's value untouched until the
// narrower range check has passed too.
bool ReadQuantityField(const QString& text, const QString& label, double* value)
{
    double v = 0;
    if (!ReadNumberField(text, label, &v))
        return false;
    if (!InQuantityRange(v)) {
        InfoBox(QuantityRangeText(label));
        return false;
    }
    *value = v;
    return true;
}

// ReadIntegerField goes first so that text which is no whole number gets its own message;
// ParseGuestCount then reads the same text again and decides on the range.
bool ReadGuestsField(const QString& text, const QString& label, int* value)
{
    int v = 0;
    if (!ReadIntegerField(text, label, &v))
        return false;
    if (!ParseGuestCount(text, &v)) {
        InfoBox(GuestsRangeText(label));
        return false;
    }
    *value = v;
    return true;
}

// An empty or blank entry is a valid zero amount and leaves before the parser is asked. The
// refusal messages quote the text as typed, not the trimmed copy.
bool ReadMoneyField(const QString& text, const QString& label, Money* value)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *value = Money();
        return true;
    }
    const auto m = Money::parse(t);
    // A comma is refused whatever the parser makes of it, so "1,200" gives the message instead of
    // an amount.
    if (!m || t.contains(QLatin1Char(','))) {
        InfoBox(QStringLiteral("“%1”不是有效的金额：%2").arg(label, text));
        return false;
    }
    if (!InAmountRange(*m)) {
        InfoBox(AmountRangeText(label));
        return false;
    }
    *value = *m;
    return true;
}

// Blank text gives 0 and true. A number too large for an int, such as 3000000000, makes toInt fail
// and gets the same message as text that is no number.
bool ReadIntegerField(const QString& text, const QString& label, int* value)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *value = 0;
        return true;
    }
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok) {
        InfoBox(QStringLiteral("“%1”不是有效的整数：%2").arg(label, text));
        return false;
    }
    *value = v;
    return true;
}

bool FitsColumn(const QString& table, const QString& column, const QString& text, const QString& label)
{
    // An empty text from TooLongText means the entry fits; otherwise the text is the finished
    // message.
    const QString m = TooLongText(table, column, text, label);
    if (m.isEmpty())
        return true;
    InfoBox(m);
    return false;
}

// Throwing lets a writer deep inside a transaction stop everything: ImportItemRows catches the
// DbError and reports the row with this message.
void RequireFits(const QString& table, const QString& column, const QString& text, const QString& label)
{
    const QString m = TooLongText(table, column, text, label);
    if (!m.isEmpty())
        throw DbError(m);
}

void LimitToColumn(QLineEdit* edit, const QString& table, const QString& column)
{
    const int size = dataModule().ColumnSize(table, column);
    // A size of 0 or less sets no limit and leaves the edit's own maxLength as it is.
    if (size > 0)
        edit->setMaxLength(size);
}

QStringList LookupValues(const QString& table, const QString& column)
{
    QStringList values;
    // A table name cannot be a bound parameter, so it goes into the statement as text; pass only
    // names fixed in the code, never typed input.
    Query q(QStringLiteral("select * from %1 order by iid").arg(table));
    q.exec();
    while (q.next())
        values << q.str(column);
    return values;
}

void FillFromTable(QComboBox* box, const QString& table, const QString& column)
{
    box->clear();
    box->addItems(LookupValues(table, column));
    // Adding entries to an empty combo box makes Qt select the first one, so the selection is
    // cleared afterwards.
    box->setCurrentIndex(-1);
}

void SelectText(QComboBox* box, const QString& text)
{
    // findText gives -1 for an unknown text, and that index clears the selection instead of
    // keeping the old one.
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly));
}

namespace {
// Looks at key presses only. Returning true swallows the key before the edit sees it, false lets
// it through. Pasted text and text set by code do not pass this check, so the entry still has to
// go through one of the Read functions.
class DigitsFilter : public QObject {
public:
    DigitsFilter(QObject* parent, bool allowDot) : QObject(parent), m_dot(allowDot) { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(event);
        const QString t = k->text();
        // Keys without text, such as the arrows, and Ctrl combinations such as Ctrl+V must pass,
        // or moving about and the clipboard would stop working in the edit.
        if (t.isEmpty() || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Escape || k->key() == Qt::Key_Return
            || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab || (k->modifiers() & Qt::ControlModifier))
            return false;
        const QChar c = t.at(0);
        if (IsAsciiDigit(c) || (m_dot && c == QLatin1Char('.')))
            return false;
        QApplication::beep();
        return true;
    }

private:
    bool m_dot;
};

// Holds its target in a QPointer: once that widget is destroyed the pointer is null and Enter gets
// its normal handling again.
class EnterFilter : public QObject {
public:
    EnterFilter(QObject* parent, QWidget* to) : QObject(parent), m_to(to) { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && m_to) {
                m_to->setFocus();
                // The key counts as handled here, so it does not travel on to the dialog and press
                // a default button.
                return true;
            }
        }
        return false;
    }

private:
    QPointer<QWidget> m_to;
};
} // namespace

void AcceptDigitsOnly(QLineEdit* edit, bool allowDot)
{
    // The edit is the parent of its filter, so the filter lives exactly as long as the edit and
    // needs no other owner.
    edit->installEventFilter(new DigitsFilter(edit, allowDot));
}

void EnterMovesTo(QWidget* from, QWidget* to)
{
    from->installEventFilter(new EnterFilter(from, to));
}

void CloseScreen(QWidget* screen)
{
    // Only the direct parent is closed; a screen without a parent is itself the window to close.
    if (screen->parentWidget())
        screen->parentWidget()->close();
    else
        screen->close();
}

QPushButton* MakeDialogButton(QWidget* parent, const char* objectName, const QString& caption)
{
    QPushButton* b = MakeButton(parent, objectName, caption);
    // Qt turns autoDefault on for push buttons inside a dialog, which would let Enter press them.
    b->setAutoDefault(false);
    return b;
}

QString RoomNamePart(const QString& label)
{
    const int blank = label.indexOf(QLatin1Char(' '));
    // Only the first blank splits: "101 Big Room" gives "Big Room", while "101" has no blank and
    // comes back whole.
    return blank < 0 ? label : label.mid(blank + 1);
}

// The caller connects the returned buttons itself, by their position in the list; only the last
// one is connected here. The list must hold at least one entry, since made.last() needs an
// element.
QList<QPushButton*> AddDialogButtonRow(
    QDialog* dialog, QBoxLayout* layout, const QList<QPair<const char*, QString>>& buttons)
{
    auto* row = new QHBoxLayout();
    QList<QPushButton*> made;
    for (const auto& [name, caption] : buttons) {
        made << MakeDialogButton(dialog, name, caption);
        row->addWidget(made.last());
    }
    layout->addLayout(row);
    QObject::connect(made.last(), &QPushButton::clicked, dialog, &QDialog::reject);
    return made;
}

// ---- one-line question ----

TextPromptDialog::TextPromptDialog(const QString& title, const QString& prompt, bool masked, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(prompt, this));
    m_answerEdit = MakeEdit(this, "Edit1");
    if (masked)
        m_answerEdit->setEchoMode(QLineEdit::Password);
    layout->addWidget(m_answerEdit);
    auto* bar = new QHBoxLayout();
    auto* ok = MakeButton(this, "BitBtn1", QStringLiteral("确定"));
    // Unlike the buttons of MakeDialogButton, this one answers to Enter, so typing the answer and
    // pressing Enter accepts it.
    ok->setDefault(true);
    auto* cancel = MakeButton(this, "BitBtn2", QStringLiteral("取消"));
    bar->addWidget(ok);
    bar->addWidget(cancel);
    layout->addLayout(bar);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TextPromptDialog::ask(const QString& title, const QString& prompt, bool masked, QWidget* parent)
{
    TextPromptDialog d(title, prompt, masked, parent);
    // An empty answer confirmed with the OK button looks the same as a cancelled dialog, so
    // callers must treat both alike.
    return RunModal(&d) == QDialog::Accepted ? d.m_answerEdit->text() : QString();
}

// ---- list model and view ----

void CatalogueListModel::setFlagColumns(const QStringList& names)
{
    // Names are kept in lower case and data() lowers the field name as well, so "Sfcykc" matches
    // whatever case the query returns.
    m_flags.clear();
    for (const QString& n : names)
        m_flags << n.toLower();
}

// For a flag column the check box comes from the stored value, any number but 0 being checked, and
// the display text is left empty so that no digit stands beside the box. Other roles and columns
// go to DisplayModel.
QVariant CatalogueListModel::data(const QModelIndex& index, int role) const
{
    if (index.isValid() && m_flags.contains(record().fieldName(index.column()).toLower())) {
        if (role == Qt::CheckStateRole)
            return rawValue(index.row(), index.column()).toInt() != 0 ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DisplayRole)
            return {};
    }
    return DisplayModel::data(index, role);
}

QVariant SortedListProxy::data(const QModelIndex& index, int role) const
{
    // Whoever asks for the edit value gets the shown text. Sorting is not affected, because
    // lessThan reads the source model directly.
    return QSortFilterProxyModel::data(index, role == Qt::EditRole ? Qt::DisplayRole : role);
}

// A first click on column 3 sorts it ascending, a second descending, a third ascending again.
// Without addToKeys the clicked column replaces all other keys; with it a known column only turns
// its order in place, and a new one goes to the end as the weakest key.
void SortedListProxy::titleClicked(int column, bool addToKeys)
{
    int at = -1;
    for (int i = 0; i < m_keys.size(); ++i)
        if (m_keys.at(i).first == column)
            at = i;
    const Qt::SortOrder order
        = at >= 0 && m_keys.at(at).second == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    if (!addToKeys) {
        m_keys = {{column, order}};
    } else if (at >= 0) {
        m_keys[at].second = order;
    } else {
        m_keys.append({column, Qt::AscendingOrder});
    }
    // The sort call below asks for the same column and order each time, which Qt may take as
    // nothing to do; invalidating first makes the new keys take effect.
    invalidate();
    sort(0, Qt::AscendingOrder); // the order lives in the keys
}

// Compares key by key, and the first difference decides. The column that Qt passes in is ignored;
// only the two row numbers are used.
bool SortedListProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QAbstractItemModel* m = sourceModel();
    for (const auto& key : m_keys) {
        const QVariant a = m->index(left.row(), key.first).data(sortRole());
        const QVariant b = m->index(right.row(), key.first).data(sortRole());
        int c = 0;
        if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString) {
            c = gbk::compare(a.toString(), b.toString()); // Chinese in pinyin order
        } else {
            const QPartialOrdering o = QVariant::compare(a, b);
            // Values that cannot be ordered against each other count as equal here, so the next
            // key decides.
            c = o == QPartialOrdering::Less ? -1 : o == QPartialOrdering::Greater ? 1 : 0;
        }
        // With a descending key and a left value that is larger, c is 1 and both sides are false,
        // so the result is true and the larger value comes first.
        if (c != 0)
            return (c < 0) == (key.second == Qt::AscendingOrder);
    }
    return left.row() < right.row(); // equal keys keep the list order
}

CatalogueListView::CatalogueListView(QWidget* parent) : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

// Gives the row in the source model, not the one on screen: in a sorted list the two differ, and
// records are looked up by source row. Without a current row the result is -1.
int CatalogueListView::currentRowIndex() const
{
    const QModelIndex cur = currentIndex();
    if (!cur.isValid())
        return -1;
    if (auto* proxy = qobject_cast<QSortFilterProxyModel*>(model()))
        return proxy->mapToSource(cur).row();
    return cur.row();
}

bool CatalogueListView::locate(const QString& column, const QVariant& value)
{
    QAbstractItemModel* m = model();
    auto* proxy = qobject_cast<QSortFilterProxyModel*>(m);
    // Works with a DisplayModel set directly or behind one proxy; with any other model nothing can
    // be found.
    auto* source = qobject_cast<DisplayModel*>(proxy ? proxy->sourceModel() : m);
    if (!source)
        return false;
    const int r = source->rowOf(column, value);
    if (r < 0)
        return false;
    QModelIndex idx = source->index(r, 0);
    // The view accepts only indexes of its own model, so the source row is mapped to its sorted
    // place before it is selected.
    if (proxy)
        idx = proxy->mapFromSource(idx);
    setCurrentIndex(idx);
    selectRow(idx.row());
    return true;
}

void CatalogueListView::wheelEvent(QWheelEvent* e)
{
    // An unfocused grid scrolls as usual. An empty one must leave here too, because the upper
    // bound below would be -1.
    if (!hasFocus() || !model() || model()->rowCount() == 0) {
        QTableView::wheelEvent(e);
        return;
    }
    const int step = e->angleDelta().y() < 0 ? 1 : -1;
    const QModelIndex cur = currentIndex();
    // The row stops at both ends: with 10 rows and row 9 current, another step down stays on 9. No
    // current row counts as row 0.
    const int row = qBound(0, (cur.isValid() ? cur.row() : 0) + step, model()->rowCount() - 1);
    setCurrentIndex(model()->index(row, cur.isValid() ? cur.column() : 0));
    e->accept();
}

void RenumberRows(const QString& table)
{
    Transaction t;
    Query rows(QStringLiteral("select iid from %1 order by iid").arg(table));
    rows.exec();
    // All ids are read before the first update, so the rows are not changed while the select is
    // still being read.
    QList<qint64> ids;
    while (rows.next())
        ids << rows.toInt64(QStringLiteral("iid"));
    // One statement is bound anew for each row: iids 4, 7 and 9 get xh 1, 2 and 3. The commit
    // comes only after the last row.
    Query up(QStringLiteral("update %1 set xh= :xh where iid= :iid").arg(table));
    int n = 0;
    for (qint64 iid : ids) {
        up.bind(QStringLiteral("xh"), ++n);
        up.bind(QStringLiteral("iid"), iid);
        up.exec();
    }
    t.commit();
}
