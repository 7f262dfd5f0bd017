// The debt list "欠款补交".
#include "checkout/debt_list_screen.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "checkout/debt_payment_dialog.h"
#include "checkout/settled_bill_receipts.h"
#include "checkout/settled_bill_screens.h"
#include "core/data_module.h"
#include "core/db.h"
#include "core/globals.h"
#include "ledger/payment_methods.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/guarded_clicks.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"

// Lists the numbers of unpaid debt bills, shows the header of the chosen one in a grid, and opens
// its payment or its receipt. fillBills loads the list and leaves nothing chosen, and billChosen
// then gives the model its statement. pay and preview take the bill from the grid through
// CurrentBill, not from the combo box, so they depend on billChosen having run.
QPointer<DebtListWindow> debtListWindow;

DebtListWindow::DebtListWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormqkbj"));
    setWindowTitle(QStringLiteral("欠款补交"));
    // Closing destroys the window, and a QPointer such as debtListWindow that points to it turns
    // null by itself.
    setAttribute(Qt::WA_DeleteOnClose);
    m_billList = new QComboBox(this);
    m_billList->setObjectName(QStringLiteral("ComboBox1"));
    m_billList->setMinimumWidth(200);
    QPushButton* payButton = MakeButton(this, "spSkinButton4", QStringLiteral("补款"));
    QPushButton* previewButton = MakeButton(this, "spSkinButton2", QStringLiteral("预览"));
    QPushButton* backButton = MakeButton(this, "spSkinButton1", QStringLiteral("返回"));
    auto* top = new QHBoxLayout();
    top->addWidget(MakeLabel(this, QStringLiteral("欠款流水号")));
    top->addWidget(m_billList);
    for (QPushButton* b : {payButton, previewButton, backButton})
        top->addWidget(b);
    top->addStretch();
    // The model and grid must exist before fillBills below, which clears the model.
    const BillGrid bills = MakeBillGrid(this, {top});
    m_model = bills.model;
    m_grid = bills.grid;

    // activated fires on the user's choice only, so the changes fillBills makes to the list do not
    // run billChosen.
    connect(m_billList, &QComboBox::activated, this, [this] { Guarded([this] { billChosen(); }); });
    OnClickGuarded(payButton, this, [this] { pay(); });
    OnClickGuarded(previewButton, this, [this] { preview(); });
    connect(backButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });

    move(ChildFormLeft, ChildFormTop);
    fillBills();
}

void DebtListWindow::fillBills()
{
    m_billList->clear();
    Query q(QStringLiteral("select  reallsh from ftxhhzb where sfybz= :sfybz and jzfs= :jzfs  order by zdlsh"));
    q.bind(QStringLiteral("sfybz"), QStringLiteral("否"))
        .bind(QStringLiteral("jzfs"), MethodInfo(MethodDebt).caption)
        .exec();
    while (q.next())
        m_billList->addItem(q.str(QStringLiteral("reallsh")));
    // Adding the first item to an empty combo box makes it current; this undoes that, so no bill
    // seems chosen while the grid is empty.
    m_billList->setCurrentIndex(-1);
    m_model->clear();
}

void DebtListWindow::billChosen()
{
    m_model->setStatement(
        QStringLiteral("select fjh,djsj,jzsj,xsje,zhsxsje,btje,cbje,qtje,rs,fpje,reallsh,sgdh from ftxhhzb "
                       "where reallsh= :reallsh"),
        {{QStringLiteral("reallsh"), m_billList->currentText()}});
    // The headers go by position and must keep the order of the twelve selected columns.
    m_model->setHeaders({QStringLiteral("台号"), QStringLiteral("开始时间"), QStringLiteral("欠款时间"),
        QStringLiteral("消费金额"), QStringLiteral("打折后金额"), QStringLiteral("吧台金额"),
        QStringLiteral("厨部金额"), QStringLiteral("其它金额"), QStringLiteral("人数"), QStringLiteral("发票金额"),
        QStringLiteral("结帐单号"), QStringLiteral("手工单号")});
    m_grid->resizeColumnsToContents();
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
}

void DebtListWindow::pay()
{
    if (m_billList->currentIndex() < 0) {
        InfoBox(QStringLiteral("请先选择欠款流水号！"));
        return;
    }
    // No columns means that no bill's statement is in the model; columns without rows mean that
    // the statement found no bill.
    if (m_model->columnCount() == 0)
        return;
    if (m_model->rowCount() == 0) {
        InfoBox(QStringLiteral("没有欠款单！"));
        return;
    }
    // The dialog's result is not used: the list is loaded again, and the choice dropped, after a
    // cancelled payment too.
    OpenDebtSettlement(CurrentBill(m_grid, m_model), this);
    // A paid bill has left the list.
    fillBills();
}

void DebtListWindow::preview()
{
    if (m_model->rowCount() == 0)
        return;
    PreviewSettledReceipt(FillDebtPreview(CurrentBill(m_grid, m_model)), this);
}
