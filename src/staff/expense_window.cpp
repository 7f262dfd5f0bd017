// "支出管理": the expense list and its entry dialog.
#include "staff/expense_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/routines.h"
#include "platform/widgets/date_entry.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"
#include "platform/xls/grid_export.h"
#include "staff/date_range_dialog.h"
#include "staff/expenses.h"
#include "staff/screen_parts.h"

// Lets the user search, add, change, delete, clear and export the rows of x_zcb. The window turns
// its criteria into one SQL condition in runQuery(), which feeds the grid, the count and the
// total, and the actions that change rows run it again afterwards. Adding and changing go through
// a modal dialog, which hands its texts to AddExpense or UpdateExpense and shows the refusal if
// one comes back. The dialog refreshes the list through expenseWindow, a QPointer that turns null
// once the window is destroyed, so it is tested before use.
QPointer<ExpenseWindow> expenseWindow;

namespace {

// Reads the choices from the stored expenses themselves, so a summary typed for one document is
// offered for later ones without a table of its own. The entry dialog and the window's filter
// share it.
const QString kSummaries = QStringLiteral("select distinct zy from x_zcb order by zy collate gbk ");

} // namespace

ExpenseDialog::ExpenseDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormxzzc"));
    setWindowTitle(QStringLiteral("支出管理"));
    m_handNumberEdit = MakeEdit(this, "sgdh");
    m_dateField = MakeDateField(this, "drq", "dateButton");
    m_staffBox = MakeComboBox(this, "sqr", true);
    m_summaryBox = MakeComboBox(this, "zy", true);
    m_amountEdit = MakeEdit(this, "je");
    NumericKeyFilter::install(m_amountEdit);
    m_operatorEdit = MakeEdit(this, "czy");
    m_numberEdit = MakeEdit(this, "djh", true);
    m_remarkEdit = MakeEdit(this, "bzsm");
    m_remarkEdit->setMaxLength(250);
    // These lengths come from the table's columns; an edit whose column reports no size keeps its
    // default limit.
    LimitToColumns(QStringLiteral("x_zcb"), {{m_handNumberEdit, "sgdh"}, {m_operatorEdit, "czy"}});
    m_saveButton = MakeButton(this, "saveButton", QStringLiteral("保存"));
    m_closeButton = MakeButton(this, "closeButton", QStringLiteral("返回"));

    auto* g = new QGridLayout;
    const FieldGrid fields {this, g};
    // Wide enough for a whole document number ("ZC" and fourteen digits).
    g->setColumnMinimumWidth(1, m_numberEdit->fontMetrics().horizontalAdvance(QStringLiteral("ZC00000000000000")) + 24);
    fields.put(0, 0, QStringLiteral("手工单号"), m_handNumberEdit);
    fields.put(0, 1, QStringLiteral("单据日期"), m_dateField);
    fields.put(1, 0, QStringLiteral("员工姓名"), m_staffBox);
    fields.put(1, 1, QStringLiteral("摘要"), m_summaryBox);
    // The two hints sit in grid columns 1 and 3, the field columns of FieldGrid, directly below
    // the staff and summary boxes.
    g->addWidget(MakeLabel(this, QStringLiteral("(可以不填)")), 2, 1);
    g->addWidget(MakeLabel(this, QStringLiteral("(摘要没有可以直接输入,输过一次会自动保存)")), 2, 3);
    fields.put(3, 0, QStringLiteral("金额"), m_amountEdit);
    fields.put(3, 1, QStringLiteral("操作员"), m_operatorEdit);
    fields.put(4, 0, QStringLiteral("自动单号"), m_numberEdit);
    fields.put(5, 0, QStringLiteral("备注"), m_remarkEdit);
    LayOutDialog(this, g, {m_saveButton, m_closeButton});
    connect(m_saveButton, &QPushButton::clicked, this, [this] { Guarded([this] { save(); }); });
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // Has to come last, since it writes to the widgets created above.
    reset();
}

// Prepares the dialog for a new document. The constructor calls it, and save() calls it after each
// added document so that several can be entered in a row.
void ExpenseDialog::reset()
{
    for (QLineEdit* e : {m_handNumberEdit, m_amountEdit, m_operatorEdit, m_numberEdit, m_remarkEdit})
        e->clear();
    m_dateField->setDate(Clock::today());
    const QString number = NextExpenseNumber();
    // Both number boxes start out equal. AddExpense relies on this: if the number turns out to be
    // taken, a hand number that still equals it moves along to the new one.
    m_numberEdit->setText(number);
    m_handNumberEdit->setText(number);
    m_operatorEdit->setText(CurOperatorName);
    // Both lists are queried again on each reset, so a summary saved a moment ago is already among
    // the choices; FillChoices also empties the boxes' text.
    FillChoices(m_summaryBox, kSummaries);
    FillChoices(m_staffBox, QStringLiteral("select ygxm from fwydjb order by ygxm collate gbk"));
}

// Loads a stored document over the defaults the constructor has set, so it is called after
// construction and before the dialog is shown.
void ExpenseDialog::fillFrom(qint64 iid)
{
    Query q(QStringLiteral("select * from x_zcb where iid= :iid"));
    q.bind(QStringLiteral("iid"), iid);
    if (!q.exec().first())
        return;
    // Set only once the row has been found, because it makes save() update instead of insert.
    m_editing = true;
    m_handNumberEdit->setText(q.str(QStringLiteral("sgdh")));
    m_dateField->setDate(q.date(QStringLiteral("drq")));
    // Set as text rather than picked from the list, so a name or summary that is no longer among
    // the choices still shows.
    m_staffBox->setEditText(q.str(QStringLiteral("sqr")));
    m_summaryBox->setEditText(q.str(QStringLiteral("zy")));
    m_amountEdit->setText(FormatNumber(q.dbl(QStringLiteral("je"))));
    m_operatorEdit->setText(q.str(QStringLiteral("czy")));
    // UpdateExpense finds the row by this number; the iid is not kept in the dialog.
    m_numberEdit->setText(q.str(QStringLiteral("djh")));
    m_remarkEdit->setText(q.str(QStringLiteral("bzsm")));
}

// Collects the boxes' texts and lets UpdateExpense or AddExpense check and store them. A refusal
// is shown and leaves the dialog open with the input as it was. After a change the dialog closes;
// after an addition it stays open, emptied for the next document.
void ExpenseDialog::save()
{
    Expense e;
    e.number = m_numberEdit->text();
    e.handNumber = m_handNumberEdit->text();
    e.date = m_dateField->text();
    e.staff = m_staffBox->currentText();
    e.summary = m_summaryBox->currentText();
    e.amount = m_amountEdit->text();
    e.remark = m_remarkEdit->text();
    e.operatorName = m_operatorEdit->text();
    if (m_editing) {
        if (const QString refusal = UpdateExpense(e); !refusal.isEmpty()) {
            InfoBox(refusal);
            return;
        }
        m_changed = true;
        // Refreshes the list before the message appears, so the change is visible behind it.
        if (expenseWindow)
            expenseWindow->runQuery();
        InfoBox(QStringLiteral("修改成功！"));
        accept();
        return;
    }
    const ExpenseSaveResult r = AddExpense(e);
    if (!r.refusal.isEmpty()) {
        InfoBox(r.refusal);
        return;
    }
    m_changed = true;
    if (expenseWindow)
        expenseWindow->runQuery();
    // Clears the boxes, including the number just used. The message below can still name both
    // numbers because e and r hold their own copies: e.number is the one the dialog showed,
    // r.number the one stored.
    reset();
    if (r.renumbered)
        InfoBox(QStringLiteral("自动单号") + e.number + QStringLiteral("已被使用，本单已保存为") + r.number
            + QStringLiteral("！"));
    InfoBox(QStringLiteral("新增成功"));
}

// Builds the widgets and connections but runs no query; the first fill waits for showEvent().
ExpenseWindow::ExpenseWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormzcgl"));
    setWindowTitle(QStringLiteral("支出管理"));
    // Closing destroys the window, which also sets expenseWindow to null.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* criteria = new QGroupBox(QStringLiteral("查询条件"), this);
    m_fromDate = MakeDateField(criteria, "Edit1", "BitBtn1");
    m_toDate = MakeDateField(criteria, "Edit2", "BitBtn2");
    m_staffEdit = MakeEdit(criteria, "Edit3");
    m_summaryBox = MakeComboBox(criteria, "ComboBox1", false);
    m_handNumberEdit = MakeEdit(criteria, "Edit4");
    m_queryButton = MakeButton(criteria, "queryButton", QStringLiteral("查询"));
    m_closeButton = MakeButton(criteria, "closeButton", QStringLiteral("返回"));
    m_exportButton = MakeButton(criteria, "exportButton", QStringLiteral("导出Excel"));
    m_addButton = MakeButton(criteria, "addButton", QStringLiteral("新增"));
    m_deleteButton = MakeButton(criteria, "deleteButton", QStringLiteral("删除"));
    m_editButton = MakeButton(criteria, "editButton", QStringLiteral("修改"));
    m_clearButton = MakeButton(criteria, "clearButton", QStringLiteral("清除"));
    auto* g = new QGridLayout(criteria);
    // Each of the five captions and fields takes one column, so col ends at 10 and the button row
    // below spans columns 0 to 9.
    int col = 0;
    for (auto [caption, w] : {std::pair<QString, QWidget*> {QStringLiteral("日期从"), m_fromDate},
             {QStringLiteral("到"), m_toDate}, {QStringLiteral("员工姓名"), m_staffEdit},
             {QStringLiteral("摘要"), m_summaryBox}, {QStringLiteral("手工单号"), m_handNumberEdit}}) {
        g->addWidget(MakeLabel(criteria, caption), 0, col++);
        g->addWidget(w, 0, col++);
    }
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b :
        {m_queryButton, m_closeButton, m_exportButton, m_addButton, m_deleteButton, m_editButton, m_clearButton})
        buttons->addWidget(b);
    buttons->addStretch();
    g->addLayout(buttons, 1, 0, 1, col);
    m_model = new DisplayModel(this);
    m_model->setObjectName(QStringLiteral("qzccx"));
    m_grid = MakeListGrid(this, "DBGrid1", m_model);
    // Creates the two value labels and stores them in m_countLabel and m_totalLabel, which
    // runQuery() writes to.
    LayOutQueryPage(this, criteria, m_grid,
        MakeStatusPanels(this,
            {{QStringLiteral("总记录数："), "countPanel", &m_countLabel},
                {QStringLiteral("总金额"), "totalPanel", &m_totalLabel}}));

    connect(m_queryButton, &QPushButton::clicked, this, GuardedSlot(this, &ExpenseWindow::runQuery));
    connect(m_exportButton, &QPushButton::clicked, this, GuardedSlot(this, &ExpenseWindow::exportToExcel));
    connect(m_addButton, &QPushButton::clicked, this, GuardedSlot(this, &ExpenseWindow::addExpense));
    connect(m_deleteButton, &QPushButton::clicked, this, GuardedSlot(this, &ExpenseWindow::deleteExpense));
    connect(m_editButton, &QPushButton::clicked, this, GuardedSlot(this, &ExpenseWindow::editExpense));
    connect(m_clearButton, &QPushButton::clicked, this, GuardedSlot(this, &ExpenseWindow::clearExpenses));
    connect(m_closeButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
    // Once a start date is picked, the focus moves on to the end date.
    connect(m_fromDate, &DateField::datePicked, this, [this] { m_toDate->edit()->setFocus(); });
}

// Positions the window on each show, but sets the default criteria and queries only on the first,
// so a window that is hidden and shown again keeps its criteria and list.
void ExpenseWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!PlaceOnShow(this, &m_shown))
        return;
    // No button slot stands around this code, so it needs its own Guarded: an exception must not
    // escape from a Qt event handler.
    Guarded([this] {
        // Both ends count, so the default covers 31 days: on 31 January it runs from 1 January to
        // 31 January.
        m_fromDate->setDate(Clock::today().addDays(-30));
        m_toDate->setDate(Clock::today());
        m_summaryBox->clear();
        // This entry means no filter. runQuery() compares the box's text with the same literal, so
        // the two must stay identical.
        m_summaryBox->addItem(QStringLiteral("所有"));
        m_summaryBox->addItems(ColumnTexts(kSummaries));
        m_summaryBox->setCurrentIndex(0);
        m_staffEdit->clear();
        runQuery();
    });
}

// Builds one condition and its parameters from the criteria and uses them for both the total and
// the list, so the two cover the same rows. The staff name matches as a prefix: "张" becomes "张%",
// and an empty box becomes "%", which matches any name. Summary and hand number must match
// exactly.
void ExpenseWindow::runQuery()
{
    QString where = QStringLiteral("where sqr like :sqr ");
    QVariantMap params {{QStringLiteral("sqr"), m_staffEdit->text() + QLatin1Char('%')}};
    if (m_summaryBox->currentText() != QStringLiteral("所有")) {
        where += QStringLiteral(" and zy= :zy ");
        params.insert(QStringLiteral("zy"), m_summaryBox->currentText());
    }
    // A box with an unreadable date ends the query here, after the message, and the previous list,
    // count and total stay on screen.
    if (!AddDateRange(m_fromDate, m_toDate, &where, &params))
        return;
    if (!m_handNumberEdit->text().isEmpty()) {
        where += QStringLiteral(" and sgdh= :sgdh ");
        params.insert(QStringLiteral("sgdh"), m_handNumberEdit->text());
    }
    const double total = Scalar(QStringLiteral("select sum(je) as expr1001 from x_zcb ") + where, params).toDouble();
    // The amount is a plain number here; under its own name the grid would read it as a money
    // count, as other tables' "je" columns are.
    m_model->setStatement(QStringLiteral("select djh,drq,sqr,je as zcje,zy,bzsm,czy,sgdh,iid from x_zcb ") + where
            + QStringLiteral(" order by djh "),
        params, {QStringLiteral("djh"), QStringLiteral("iid")});
    // The captions follow the order of the select list above; a column added there needs its
    // caption at the same place here.
    m_model->setHeaders({QStringLiteral("单据号"), QStringLiteral("日期"), QStringLiteral("员工姓名"),
        QStringLiteral("支出金额"), QStringLiteral("摘要"), QStringLiteral("备注说明"), QStringLiteral("操作员"),
        QStringLiteral("手工单号"), QStringLiteral("iid")});
    // Column 8, counted from 0, is iid. It is hidden from the user but must stay in the statement,
    // since editing and deleting read it from the current row.
    m_grid->setColumnHidden(8, true);
    m_countLabel->setText(QString::number(m_model->rowCount()));
    m_totalLabel->setText(FormatNumber(total));
    // Gives editing and deleting, which work on the current row, a row to start from.
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
}

// Queries again however the dialog was closed.
void ExpenseWindow::addExpense()
{
    ExpenseDialog d(this);
    RunModal(&d);
    runQuery();
}

// Does nothing when the list is empty or has no current row. Otherwise the row is read afresh from
// the table by its iid, so the dialog shows the stored values and not the grid's formatted ones.
void ExpenseWindow::editExpense()
{
    const QModelIndex cur = m_grid->currentIndex();
    if (m_model->rowCount() == 0 || !cur.isValid())
        return;
    ExpenseDialog d(this);
    d.fillFrom(m_model->rawValue(cur.row(), QStringLiteral("iid")).toLongLong());
    RunModal(&d);
    runQuery();
}

// Identifies the row by iid, and deletes it only after the user has agreed.
void ExpenseWindow::deleteExpense()
{
    const QModelIndex cur = m_grid->currentIndex();
    if (m_model->rowCount() == 0 || !cur.isValid())
        return;
    if (!AskYesNo(QStringLiteral("您确定要删除你选择的这条记录吗？")))
        return;
    DeleteExpense(m_model->rawValue(cur.row(), QStringLiteral("iid")).toLongLong());
    runQuery();
}

// Asks for a range, counts the expenses in it and deletes them only after a second question that
// names the dates and the number. Cancelling the range leaves the list alone; after that point it
// is queried again, even if the user declines.
void ExpenseWindow::clearExpenses()
{
    const std::optional<DateRange> range = AskClearingRange(this);
    if (!range)
        return;
    const int n = CountExpenses(range->from, range->to);
    if (n == 0) {
        InfoBox(QStringLiteral("该日期范围内没有支出记录！"));
    } else if (AskYesNo(QStringLiteral("将删除%1到%2之间的%3条支出记录，您确定要清除吗？")
                            .arg(dates::toDb(range->from), dates::toDb(range->to))
                            .arg(n))) {
        ClearExpenses(range->from, range->to);
    }
    runQuery();
}

// Exports the grid as last queried: criteria changed since then have no effect until the next
// query. An empty list exports nothing.
void ExpenseWindow::exportToExcel()
{
    if (m_model->rowCount() > 0)
        GridToExcel(m_grid);
}
