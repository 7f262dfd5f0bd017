// Small pieces the temporary-waiter, wage and expense screens share.
#include "staff/screen_parts.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "core/db.h"
#include "core/globals.h"
#include "platform/widgets/date_entry.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/grid_wheel.h"

// Supplies the building blocks of the list screens and entry dialogs: widgets and layouts on one
// side, database-backed choices, length limits and date conditions on the other. ColumnTexts runs
// a statement and FillChoices puts its texts in a box. AddDateRange extends a condition that the
// caller has started and will run itself. Widgets are created with a parent, which owns and
// deletes them.
QComboBox* MakeComboBox(QWidget* parent, const char* objectName, bool editable)
{
    auto* b = new QComboBox(parent);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setEditable(editable);
    return b;
}

QStringList ColumnTexts(const QString& sql)
{
    QStringList out;
    Query q(sql);
    q.exec();
    while (q.next())
        out << q.raw().value(0).toString();
    return out;
}

void FillChoices(QComboBox* box, const QString& sql)
{
    box->clear();
    box->addItems(ColumnTexts(sql));
    // Adding items to an empty box makes Qt select the first one, so its text is cleared again.
    // This affects editable boxes only.
    box->setEditText(QString());
}

void LimitToColumns(const QString& table, std::initializer_list<std::pair<QLineEdit*, const char*>> edits)
{
    // A size of 0 or less sets no limit, so the edit stays usable.
    for (const auto& [edit, column] : edits)
        if (int size = dataModule().ColumnSize(table, QString::fromLatin1(column)); size > 0)
            edit->setMaxLength(size);
}

// Reads both boxes before touching where or params, so a false result leaves them unchanged. The
// added text starts with "and", so where must already hold a condition.
bool AddDateRange(const DateField* from, const DateField* to, QString* where, QVariantMap* params)
{
    const std::optional<QDate> first = ReadDateBox(from->text(), QStringLiteral("日期从"));
    if (!first)
        return false;
    const std::optional<QDate> last = ReadDateBox(to->text(), QStringLiteral("到"));
    if (!last)
        return false;
    // An invalid date at this point stands for a box without a date, which leaves that end of the
    // range open.
    if (first->isValid()) {
        *where += QStringLiteral(" and drq>= :from ");
        params->insert(QStringLiteral("from"), *first);
    }
    if (last->isValid()) {
        *where += QStringLiteral(" and drq<= :to ");
        params->insert(QStringLiteral("to"), *last);
    }
    return true;
}

void FieldGrid::put(int row, int col, const QString& caption, QWidget* field) const
{
    grid->addWidget(MakeLabel(parent, caption), row, col * 2);
    grid->addWidget(field, row, col * 2 + 1);
}

void LayOutDialog(QDialog* dialog, QGridLayout* fields, std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    auto* v = new QVBoxLayout(dialog);
    v->addLayout(fields);
    v->addLayout(row);
}

QTableView* MakeListGrid(QWidget* parent, const char* objectName, QAbstractItemModel* model)
{
    QTableView* grid = MakeReadOnlyGrid(parent, objectName, model);
    grid->verticalHeader()->hide();
    GridWheelRows::install(grid);
    return grid;
}

QStatusBar* MakeStatusPanels(QWidget* parent, std::initializer_list<StatusPanel> panels)
{
    auto* status = new QStatusBar(parent);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    int left = int(panels.size());
    for (const StatusPanel& p : panels) {
        status->addWidget(MakeLabel(status, p.caption));
        *p.value = MakeLabel(status, QStringLiteral("0"), p.objectName);
        // Counts down to find the last panel: with two panels left goes from 2 to 1 and then 0,
        // giving stretch 0 and then 1.
        status->addWidget(*p.value, --left == 0 ? 1 : 0);
    }
    return status;
}

void LayOutQueryPage(QWidget* page, QWidget* criteria, QTableView* grid, QStatusBar* status)
{
    auto* v = new QVBoxLayout(page);
    v->addWidget(criteria);
    v->addWidget(grid, 1);
    v->addWidget(status);
}

bool PlaceOnShow(QWidget* window, bool* shown)
{
    window->move(ChildFormLeft, ChildFormTop);
    // The flag is set before the caller fills the window, so a fill that fails is not repeated on
    // the next show.
    if (*shown)
        return false;
    *shown = true;
    return true;
}
