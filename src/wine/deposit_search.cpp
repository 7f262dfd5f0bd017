// "酒取出管理" and "酒水存取明细记录查询": deposits found by customer, card, date and state; the
// take-out window also changes a deposit's state and deletes deposits.
#include "wine/deposit_search.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "core/dates.h"
#include "core/globals.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"
#include "wine/deposit_entry.h"
#include "wine/wine_dialogs.h"
#include "wine/wine_grid.h"
#include "wine/wine_records.h"

// Two windows share one base that builds the filter fields, runs the search and shows the rows;
// each derived constructor passes in the start range, start state and row selection, then adds its
// buttons. Every search goes through the hidden button, which is clicked by the visible one, by
// the first show and, in the take-out window, by changes to the customer text. Its slot calls
// search(), which turns the field texts into a statement with parameters and opens the model
// behind the grid. The take-out window reads the selected row's iid from that model, changes the
// record, then reloads or searches again.
QPointer<TakeOutWindow> takeOutWindow;
QPointer<DepositHistoryWindow> depositHistoryWindow;

DepositSearchWindow::DepositSearchWindow(
    const char* objectName, const QString& caption, int daysBack, const QString& state, bool takeOut, QWidget* parent)
    : QWidget(parent), m_daysBack(daysBack), m_initialState(state), m_newestLast(takeOut)
{
    // The export and back buttons are created here but not put in m_buttonRow. Each derived
    // constructor has to add them after any buttons of its own, or they stay outside the layout.
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    m_customerEdit = MakeEdit(this, "Edit1");
    m_customerButton = MakeButton(this, "BitBtn4", QStringLiteral(">>>"));
    // Tab skips the button, but a mouse click gives it the focus. eventFilter() relies on that: it
    // sees the button as the new focus widget and leaves it visible, so the click can finish.
    m_customerButton->setFocusPolicy(Qt::ClickFocus);
    m_customerButton->hide();
    m_cardEdit = MakeEdit(this, "Edit2");
    m_fromField = MakeWineDateField(this, "Edit3", "BitBtn2");
    m_toField = MakeWineDateField(this, "Edit4", "BitBtn3");
    m_stateBox = new QComboBox(this);
    m_stateBox->setObjectName(QStringLiteral("ComboBox1"));
    // Editable, so the text handed to the search can be something other than the three items.
    m_stateBox->setEditable(true);
    m_stateBox->addItems({QStringLiteral("所有"), kNotTakenOut, kTakenOut});
    m_findButton = MakeButton(this, "spSkinButton5", QStringLiteral("查询"));
    m_searchButton = MakeButton(this, "BitBtn1", QStringLiteral("查询"));
    m_searchButton->hide();
    m_exportButton = MakeButton(this, "spSkinButton3", QStringLiteral("导出Excel"));
    m_backButton = MakeButton(this, "spSkinButton4", QStringLiteral("返回"));
    m_deposits = new WineRowsModel(DepositListColumns(true), this);
    m_grid = MakeWineGrid(this, m_deposits);

    auto* panel = new QGroupBox(QStringLiteral("查询条件"), this);
    auto* filters = new QHBoxLayout(panel);
    filters->addWidget(MakeLabel(panel, QStringLiteral("客户姓名或电话")));
    filters->addWidget(m_customerEdit);
    filters->addWidget(m_customerButton);
    filters->addWidget(MakeLabel(panel, QStringLiteral("卡号/编号")));
    filters->addWidget(m_cardEdit);
    filters->addWidget(MakeLabel(panel, QStringLiteral("存入日期从")));
    filters->addWidget(m_fromField);
    filters->addWidget(MakeLabel(panel, QStringLiteral("到")));
    filters->addWidget(m_toField);
    filters->addWidget(MakeLabel(panel, QStringLiteral("酒取出状态")));
    filters->addWidget(m_stateBox);
    filters->addStretch();
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->addWidget(m_findButton);
    m_buttonRow->addWidget(m_searchButton);
    auto* v = new QVBoxLayout(this);
    v->addWidget(panel);
    v->addLayout(m_buttonRow);
    v->addWidget(m_grid, 1);

    m_customerEdit->installEventFilter(this);
    connect(m_customerButton, &QPushButton::clicked, this, [this] { Guarded([this] { pickCustomer(); }); });
    connect(m_fromField, &DateField::datePicked, this, [this] { m_toField->edit()->setFocus(); });
    connect(m_searchButton, &QPushButton::clicked, this, [this] { Guarded([this] { search(); }); });
    // click() works on a hidden button as long as it is enabled, so both buttons end in the same
    // guarded slot.
    connect(m_findButton, &QPushButton::clicked, m_searchButton, &QPushButton::click);
    connect(m_exportButton, &QPushButton::clicked, this, [this] { Guarded([this] { exportList(); }); });
    connect(m_backButton, &QPushButton::clicked, this, &DepositSearchWindow::back);
}

void DepositSearchWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Prepared when first shown; a restore from minimised keeps what was typed.
    if (m_prepared)
        return;
    m_prepared = true;
    move(ChildFormLeft, ChildFormTop);
    {
        // In the take-out window a change of this text starts a search. Blocking the signal keeps
        // that from happening before the dates and the state below are set.
        const QSignalBlocker block(m_customerEdit);
        m_customerEdit->clear();
    }
    m_cardEdit->clear();
    // With 180 days and today 30 June of a non-leap year, the range starts on 1 January.
    m_fromField->setDate(Clock::today().addDays(-m_daysBack));
    m_toField->setDate(Clock::today());
    m_stateBox->setCurrentText(m_initialState);
    // This comes last because the search reads all the fields set above. Clicking, instead of
    // calling search(), keeps the run inside Guarded.
    m_searchButton->click();
}

bool DepositSearchWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The customer button shows while its box has the focus, like a date button.
    if (watched == m_customerEdit && event->type() == QEvent::FocusIn)
        m_customerButton->show();
    // Qt has already switched the focus widget when FocusOut arrives, so this test sees where the
    // focus went. Events are only observed here and still reach the box.
    if (watched == m_customerEdit && event->type() == QEvent::FocusOut
        && QApplication::focusWidget() != m_customerButton)
        m_customerButton->hide();
    return QWidget::eventFilter(watched, event);
}

void DepositSearchWindow::search()
{
    QVariantMap params;
    QString sql;
    // Only the building of the statement is covered. A refusal empties the list, so rows of the
    // previous search are not shown under conditions they do not belong to; errors of another type
    // go on to the caller.
    try {
        sql = DepositSearchStatement({m_customerEdit->text(), m_cardEdit->text(), m_fromField->text(),
                                         m_toField->text(), m_stateBox->currentText()},
            &params);
    } catch (const WineRefused& r) {
        m_deposits->clear();
        InfoBox(r.text());
        return;
    }
    m_deposits->open(sql, params);
    if (m_newestLast)
        SelectLastRow(m_grid);
    else
        SelectRow(m_grid, 0);
}

void DepositSearchWindow::pickCustomer()
{
    const auto customer = PickWineCustomer(this, m_customerEdit->text());
    // Hidden whether or not a customer was picked, since eventFilter() left the button visible
    // when it took the focus.
    m_customerButton->hide();
    // Only the name is taken over, not the phone. In the take-out window a changed text also
    // starts the search; in the history window the operator still has to press 查询.
    if (customer)
        m_customerEdit->setText(customer->customerName);
}

void DepositSearchWindow::exportList()
{
    ExportWineList(m_grid, m_deposits);
}

void DepositSearchWindow::back()
{
    CloseWineWindow(this);
}

// ---- take-out ----

TakeOutWindow::TakeOutWindow(QWidget* parent)
    : DepositSearchWindow("TFormcjkcx", QStringLiteral("酒取出管理"), 1825, kNotTakenOut, true, parent)
{
    m_takeOutButton = MakeButton(this, "spSkinButton7", QStringLiteral("取出"));
    m_deleteButton = MakeButton(this, "spSkinButton1", QStringLiteral("删除"));
    for (QPushButton* b : {m_takeOutButton, m_deleteButton, m_exportButton, m_backButton})
        m_buttonRow->addWidget(b);
    m_buttonRow->addStretch();
    connect(m_takeOutButton, &QPushButton::clicked, this, [this] { Guarded([this] { takeOut(); }); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { Guarded([this] { deleteDeposit(); }); });
    // Typing a name or phone searches at once.
    connect(m_customerEdit, &QLineEdit::textChanged, m_searchButton, &QPushButton::click);
    RememberClickedKey(m_grid, m_deposits, QStringLiteral("djh"));
}

void TakeOutWindow::takeOut()
{
    const int row = SelectedRowIndex(m_grid);
    // Without an open list or a selected row the click does nothing and shows no message.
    if (!m_deposits->isOpen() || row < 0)
        return;
    DepositStateDialog dialog(m_deposits->value(row, QStringLiteral("zt")).toString(), this);
    if (RunModal(&dialog) != QDialog::Accepted)
        return;
    try {
        // The row index is used before the reload, while it still points to the row the operator
        // chose. A refusal returns early and leaves the list as it is.
        SetDepositState(m_deposits->value(row, QStringLiteral("iid")).toLongLong(), dialog.state());
    } catch (const WineRefused& r) {
        InfoBox(r.text());
        return;
    }
    m_deposits->reload();
    // The index from before the reload may no longer fit, so the row is looked up again by its
    // djh.
    SelectRow(m_grid, m_deposits->rowStartingWith(QStringLiteral("djh"), CurRowKey));
}

void TakeOutWindow::deleteDeposit()
{
    if (!m_deposits->isOpen())
        return;
    const int row = SelectedRowIndex(m_grid);
    // The short circuit means the question is asked only when a row is selected.
    if (row < 0 || !AskYesNo(QStringLiteral("您确定要删除您选择的这条记录吗？")))
        return;
    DeleteDeposit(m_deposits->value(row, QStringLiteral("iid")).toLongLong());
    // A new search instead of a reload, so the filters apply as they stand now and the selection
    // moves to the last row.
    m_searchButton->click();
}

// ---- history ----

DepositHistoryWindow::DepositHistoryWindow(QWidget* parent)
    : DepositSearchWindow(
        "TFormcqcx", QStringLiteral("酒水存取明细记录查询"), 180, QStringLiteral("所有"), false, parent)
{
    // This window adds nothing that changes a deposit; it only searches, exports and closes.
    m_buttonRow->addWidget(m_exportButton);
    m_buttonRow->addWidget(m_backButton);
    m_buttonRow->addStretch();
}
