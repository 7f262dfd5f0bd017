// The reopening window "已结帐单置未结帐" and its bill picker "查询结帐单信息".
#include "checkout/bill_reopening_screen.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "checkout/bill_reopening.h"
#include "checkout/settled_bill_screens.h"
#include "core/data_module.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/notifier.h"
#include "ledger/payment_methods.h"
#include "platform/widgets/date_entry.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/guarded_clicks.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"

// Two windows that work together: one shows a settled bill by its number and sets it back to
// unsettled, the other searches bill lines by day and hands a bill number back to the first. The
// number typed or picked is not acted on until a query has shown it; the query remembers it in
// m_shownBill, and the reopening works on that remembered number. The reopening itself, with its
// checks and its transaction, is ReopenSettledBill's; the window asks, calls it and shows the text
// it returns. Both grids build their statement and headers from the same column list.
QPointer<BillReopeningWindow> billReopeningWindow;

namespace {

// A bill's lines, after the column that leads them: the line number in the window, the bill in the picker.
const QString kLineColumns = QStringLiteral("fjh,fjmc,xmmc,sl,yfhdj,xsje,zkd,zkhje,jzsj");
// Nine headers for the nine columns of kLineColumns, in the same order. Both grids put one column
// of their own in front and one header before these, so a column added to one list must be added
// at the same place in the other, or the titles shift.
const QStringList kLineHeaders = {QStringLiteral("餐台编号"), QStringLiteral("餐台名称"),
    QStringLiteral("消费项目名称"), QStringLiteral("数量"), QStringLiteral("销售价"), QStringLiteral("消费金额"),
    QStringLiteral("打几折"), QStringLiteral("打折后金额"), QStringLiteral("记帐时间")};

} // namespace

// Builds the widgets first and connects them last: the event filter and the click handlers use the
// member pointers, which hold nothing usable until they are assigned here.
BillReopeningWindow::BillReopeningWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormyjzbwjz"));
    setWindowTitle(QStringLiteral("已结帐单置未结帐"));
    // Closing destroys the window, which empties the billReopeningWindow pointer and runs the
    // destructor, so the board hears of reopened rooms at closing and not after each reopening.
    setAttribute(Qt::WA_DeleteOnClose);

    m_billEdit = MakeEdit(this, "Edit1");
    m_pickButton = MakeButton(this, "BitBtn3", QStringLiteral(">>>"));
    // Its place stays when it hides, so the buttons beside it do not jump as the focus moves.
    QSizePolicy keepPlace = m_pickButton->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_pickButton->setSizePolicy(keepPlace);
    m_pickButton->setVisible(false);
    // The button has to be able to take the focus: eventFilter keeps it shown on the strength of
    // hasFocus().
    m_pickButton->setFocusPolicy(Qt::StrongFocus);
    QPushButton* queryButton = MakeButton(this, "spSkinButton3", QStringLiteral("查询"));
    QPushButton* reopenButton = MakeButton(this, "spSkinButton1", QStringLiteral("置未结帐状态"));
    QPushButton* backButton = MakeButton(this, "spSkinButton2", QStringLiteral("返回"));
    auto* top = new QHBoxLayout();
    top->addWidget(MakeLabel(this, QStringLiteral("结帐单号")));
    top->addWidget(m_billEdit);
    top->addWidget(m_pickButton);
    top->addWidget(queryButton);
    top->addWidget(reopenButton);
    top->addWidget(backButton);
    top->addWidget(MakeLabel(this, QStringLiteral("提示：选择好结帐单号后点“查询”按钮！")));
    top->addStretch();

    m_roomLabel = MakeLabel(this, QString(), "lcth");
    m_amountLabel = MakeLabel(this, QString(), "lhj");
    m_methodEdit = MakeEdit(this, "Edit4", true);
    m_discountEdit = MakeEdit(this, "Edit5", true);
    m_cardCaption = MakeLabel(this, QStringLiteral("会员卡号"), "Label6");
    m_cardEdit = MakeEdit(this, "Edit6", true);
    m_voucherEdit = MakeEdit(this, "Edit7", true);
    m_invoiceEdit = MakeEdit(this, "Edit9", true);
    m_balanceCaption = MakeLabel(this, QStringLiteral("会员余额"), "Label10");
    m_balanceEdit = MakeEdit(this, "Edit10", true);
    auto* boxes = new QGridLayout();
    boxes->addWidget(MakeLabel(this, QStringLiteral("餐台号")), 0, 0);
    boxes->addWidget(m_roomLabel, 0, 1);
    boxes->addWidget(MakeLabel(this, QStringLiteral("实收金额")), 0, 2);
    boxes->addWidget(m_amountLabel, 0, 3);
    boxes->addWidget(MakeLabel(this, QStringLiteral("结帐方式")), 0, 4);
    boxes->addWidget(m_methodEdit, 0, 5);
    boxes->addWidget(MakeLabel(this, QStringLiteral("优惠金额")), 0, 6);
    boxes->addWidget(m_discountEdit, 0, 7);
    boxes->addWidget(m_cardCaption, 1, 0);
    boxes->addWidget(m_cardEdit, 1, 1);
    boxes->addWidget(MakeLabel(this, QStringLiteral("赠卷金额")), 1, 2);
    boxes->addWidget(m_voucherEdit, 1, 3);
    boxes->addWidget(MakeLabel(this, QStringLiteral("发票金额")), 1, 4);
    boxes->addWidget(m_invoiceEdit, 1, 5);
    boxes->addWidget(m_balanceCaption, 1, 6);
    boxes->addWidget(m_balanceEdit, 1, 7);

    const BillGrid lines = MakeBillGrid(this, {top, boxes});
    m_model = lines.model;
    m_grid = lines.grid;

    // Both widgets are watched, since the button's visibility depends on the focus of the pair.
    m_billEdit->installEventFilter(this);
    m_pickButton->installEventFilter(this);
    OnClickGuarded(queryButton, this, [this] { query(); });
    OnClickGuarded(reopenButton, this, [this] { reopen(); });
    OnClickGuarded(m_pickButton, this, [this] { pickBill(); });
    connect(backButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });

    move(ChildFormLeft, ChildFormTop);
    clearResults();
}

BillReopeningWindow::~BillReopeningWindow()
{
    // The reopened rooms show as occupied on the board.
    Q_EMIT notifier().roomStatesChanged();
}

bool BillReopeningWindow::eventFilter(QObject* o, QEvent* e)
{
    // The ">>>" button shows while the bill box has the focus, and stays while it takes the focus itself.
    if (o == m_billEdit && e->type() == QEvent::FocusIn)
        m_pickButton->setVisible(true);
    else if (o == m_billEdit && e->type() == QEvent::FocusOut && !m_pickButton->hasFocus())
        m_pickButton->setVisible(m_pickButton->underMouse());
    else if (o == m_pickButton && e->type() == QEvent::FocusOut && !m_billEdit->hasFocus())
        m_pickButton->setVisible(false);
    // The filter watches and does not consume: the event still reaches the box or the button,
    // which needs its own focus handling.
    return QWidget::eventFilter(o, e);
}

// Empties the values but leaves the captions and the visibility of the balance box as they are;
// query() sets those again for the next bill it finds.
void BillReopeningWindow::clearResults()
{
    for (QLineEdit* e : {m_methodEdit, m_discountEdit, m_cardEdit, m_voucherEdit, m_invoiceEdit, m_balanceEdit})
        e->clear();
    m_roomLabel->clear();
    m_amountLabel->clear();
}

void BillReopeningWindow::showLines(const QString& billNumber)
{
    // The %1 takes the shared column list, so xh is column 0, fjh column 1 and fjmc column 2.
    m_model->setStatement(
        QStringLiteral("select xh,%1 from ftxhmxb where reallsh= :reallsh  order by iid").arg(kLineColumns),
        {{QStringLiteral("reallsh"), billNumber}}, {QStringLiteral("iid"), QStringLiteral("rowid")});
    m_model->setHeaders(QStringList {QStringLiteral("序号")} + kLineHeaders);
    // Hides fjh and fjmc by position; the room label above the grid gives the room of the bill's
    // first line instead. Another leading column in the statement would move both numbers.
    m_grid->setColumnHidden(1, true);
    m_grid->setColumnHidden(2, true);
    m_grid->resizeColumnsToContents();
}

void BillReopeningWindow::query()
{
    // Taken exactly as typed and compared whole with reallsh, so part of a number finds nothing
    // here.
    const QString billNumber = m_billEdit->text();
    if (billNumber.isEmpty()) {
        InfoBox(QStringLiteral("结帐单号不能为空！"));
        m_billEdit->setFocus();
        return;
    }
    showLines(billNumber);
    // Remembered before the summary is read, even for a number that finds nothing; reopen() then
    // stops at the empty grid. With bill A queried and B typed afterwards, reopen() still works on
    // A, the one on show.
    m_shownBill = billNumber;
    const SettledBillSummary s = ReadSettledBillSummary(billNumber);
    if (!s.found) {
        // The grid already shows the empty result, while the boxes would still hold the previous
        // bill's values.
        clearResults();
        InfoBox(QStringLiteral("没有找到您需要的数据！"));
        return;
    }
    m_roomLabel->setText(s.room);
    m_methodEdit->setText(s.method);
    m_voucherEdit->setText(s.voucher.format(2));
    m_cardEdit->setText(s.cardNo);
    m_invoiceEdit->setText(s.invoice.format(2));
    m_discountEdit->setText(s.discount.format(2));
    m_balanceEdit->setText(s.cardBalance.format(2));
    // Received is the line sum less the header's discount: lines of 300.00 with a discount of
    // 20.00 show 280.00. Voucher and invoice are shown beside it and not subtracted.
    m_amountLabel->setText(s.received.format(2));
    // On a sign bill khkh holds a company number and not a card, so the caption changes and the
    // card balance, looked up by that same number, is hidden.
    const bool signBill = MethodOfCaption(s.method) == MethodSignBill;
    m_cardCaption->setText(signBill ? QStringLiteral("单位编号") : QStringLiteral("会员卡号"));
    m_balanceCaption->setVisible(!signBill);
    m_balanceEdit->setVisible(!signBill);
}

void BillReopeningWindow::reopen()
{
    // After a successful reopening the bill's lines are gone and the refreshed grid is empty, so a
    // second click ends here although m_shownBill still holds the number.
    if (m_shownBill.isEmpty() || m_model->rowCount() == 0)
        return;
    if (!AskYesNo(QStringLiteral("您确定要把结帐号为：") + m_shownBill + QStringLiteral("单据置成未结帐状态吗？")))
        return;
    const ReopenResult r = ReopenSettledBill(m_shownBill);
    // Refreshed whatever the result: a success empties the grid, a refusal rolled everything back
    // and the lines stay. The boxes are cleared for a success alone, so a refused bill remains
    // readable beside its message.
    m_model->refresh();
    if (r.ok)
        clearResults();
    InfoBox(r.message);
}

void BillReopeningWindow::pickBill()
{
    auto* picker = new SettledBillPicker(this);
    // Cancelling, or a choice without a number, leaves the typed text alone. An accepted number is
    // put in the box and not queried: the user still presses "查询", and until then m_shownBill is
    // the earlier bill.
    if (RunModal(picker) == QDialog::Accepted && !picker->chosenBill().isEmpty())
        m_billEdit->setText(picker->chosenBill());
    // Deleted by hand once its number has been read; as a child of this window it would otherwise
    // stay until the window closes.
    delete picker;
    // The click can leave the focus on the button, which eventFilter takes as a reason to keep it
    // shown. The next focus on the bill box brings it back.
    m_pickButton->setVisible(false);
}

// ---------------------------------------------------------------- picker

SettledBillPicker::SettledBillPicker(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormdcjzd"));
    setWindowTitle(QStringLiteral("查询结帐单信息"));
    m_fromDate = MakeDateField(this, "Edit1", "BitBtn1");
    m_toDate = MakeDateField(this, "Edit2", "BitBtn2");
    QPushButton* queryButton = MakeButton(this, "spSkinButton2", QStringLiteral("查询"));
    QPushButton* okButton = MakeButton(this, "spSkinButton1", QStringLiteral("确定"));
    QPushButton* backButton = MakeButton(this, "spSkinButton4", QStringLiteral("返回"));
    auto* top = new QHBoxLayout();
    AddDayRange(top, m_fromDate, m_toDate);
    top->addWidget(queryButton);
    top->addWidget(okButton);
    top->addWidget(backButton);
    const BillGrid lines = MakeBillGrid(this, {top});
    m_model = lines.model;
    m_grid = lines.grid;
    resize(900, 500);

    // Both ends are preset, from three days ago to today: opened on the 10th, it offers the 7th to
    // the 10th.
    m_fromDate->setDate(Clock::today().addDays(-3));
    m_toDate->setDate(Clock::today());
    OnClickGuarded(queryButton, this, [this] { query(); });
    connect(okButton, &QPushButton::clicked, this, &SettledBillPicker::choose);
    connect(m_grid, &QTableView::doubleClicked, this, &SettledBillPicker::choose);
    connect(m_grid, &QTableView::activated, this, &SettledBillPicker::choose);
    connect(backButton, &QPushButton::clicked, this, &QDialog::reject);
}

void SettledBillPicker::query()
{
    QVariantMap params;
    // Without a value the search stops and the grid keeps its earlier result. An empty list is
    // different: it means no day condition, and the statement then runs without a where clause
    // over all settled lines.
    const auto where = DayRangeConditions(m_fromDate, m_toDate, &params);
    if (!where)
        return;
    QString sql = QStringLiteral("select reallsh,%1 from ftxhmxb").arg(kLineColumns);
    if (!where->isEmpty())
        sql += QStringLiteral(" where ") + where->join(QStringLiteral(" and "));
    // One row per bill line, not per bill: a bill of five lines appears five times, and choosing
    // any of them gives the same number.
    m_model->setStatement(sql + QStringLiteral(" order by iid"), params, {QStringLiteral("iid"), QStringLiteral("rowid")});
    m_model->setHeaders(QStringList {QStringLiteral("结帐单号")} + kLineHeaders);
    m_grid->resizeColumnsToContents();
    // The first row is selected so that "确定" has a current row without a click in the grid.
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
}

void SettledBillPicker::choose()
{
    // With nothing listed the dialog stays open, so the dates can be changed and searched again.
    if (m_model->rowCount() == 0)
        return;
    // Stored before accept(), because pickBill() reads it as soon as the modal run ends.
    m_chosen = CurrentBill(m_grid, m_model);
    accept();
}
