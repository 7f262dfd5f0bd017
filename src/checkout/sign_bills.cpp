// The sign-bill list "签单补交" and its settlement dialog.
#include "checkout/sign_bills.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "checkout/checkout_rates.h"
#include "core/data_module.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/routines.h"
#include "core/settings.h"
#include "ledger/payment_methods.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/grid_wheel.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"

// Lists a company's unpaid sign bills and settles one of them with another method. Choosing a
// company loads the bills; paying asks first, empties the work copy and opens a modal dialog on
// the current row. The dialog gathers its fields into a SignBillPayment and hands it to
// PaySignBill, which does the database work. After an accepted payment both list and company
// choice are cleared, so stale rows cannot be paid again. The window deletes itself on close,
// which sets this pointer to null.
QPointer<SignBillsWindow> signBillsWindow;

void FillCompanyList(QComboBox* list)
{
    list->clear();
    // The number stands before the first blank and is cut off there again later, so it must not
    // contain blanks itself; SaveSignBillCompany refuses such numbers.
    for (const SignBillCompany& c : SignBillCompanies())
        list->addItem(c.companyNo + QLatin1Char(' ') + c.companyName);
    // Qt makes the first item current when it is added to an empty combo box; this takes that
    // choice back.
    list->setCurrentIndex(-1);
}

// ---------------------------------------------------------------- list window

SignBillsWindow::SignBillsWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormqdbj"));
    setWindowTitle(QStringLiteral("签单补交"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* top = new QHBoxLayout();
    top->addWidget(MakeLabel(this, QStringLiteral("挂帐单位"), "Label1"));
    m_companyCombo = new QComboBox(this);
    m_companyCombo->setObjectName(QStringLiteral("ComboBox1"));
    m_companyCombo->setMinimumWidth(240);
    top->addWidget(m_companyCombo);
    QPushButton* payButton = MakeButton(this, "btnPay", QStringLiteral("补款"));
    QPushButton* backButton = MakeButton(this, "btnReturn", QStringLiteral("返回"));
    payButton->setAutoDefault(false);
    backButton->setAutoDefault(false);
    top->addWidget(payButton);
    top->addWidget(backButton);
    top->addStretch();

    m_model = new DisplayModel(this);
    m_billsGrid = MakeReadOnlyGrid(this, "DBGrid1", m_model);
    GridWheelRows::install(m_billsGrid);

    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(m_billsGrid);

    // activated is sent for the user's choices and not for setCurrentIndex, so clearing the
    // company after a payment does not run companyChosen.
    connect(m_companyCombo, &QComboBox::activated, this, [this] { Guarded([this] { companyChosen(); }); });
    connect(payButton, &QPushButton::clicked, this, [this] { Guarded([this] { pay(); }); });
    connect(backButton, &QPushButton::clicked, this, &SignBillsWindow::back);
    // Called directly, so the companies are filled in before the window is first shown.
    prepareOnShow();
}

void SignBillsWindow::prepareOnShow()
{
    move(ChildFormLeft, ChildFormTop);
    fillCompanies();
}

void SignBillsWindow::fillCompanies()
{
    FillCompanyList(m_companyCombo);
}

void SignBillsWindow::companyChosen()
{
    if (m_companyCombo->currentIndex() < 0) {
        closeList();
        return;
    }
    // "012 North Hall" gives "012": the name may contain blanks, the number may not.
    const QString company = m_companyCombo->currentText().section(QLatin1Char(' '), 0, 0).trimmed();
    // A bill stays listed while its method is the sign-bill caption; PaySignBill replaces that
    // caption, so a paid bill drops out. The exists clause leaves out bills whose khkh matches no
    // company in qddwb.
    m_model->setStatement(
        QStringLiteral("select h.fjh,h.djsj,h.jzsj,h.xsje,h.zkhje,h.btje,h.cbje,h.qtje,h.rs,h.fpje,h.reallsh,h.sgdh "
                       "from ftxhhzb h where h.khkh= :khkh and h.jzfs= :jzfs "
                       "and exists (select 1 from qddwb d where d.dwbh=h.khkh) order by h.iid"),
        {{QStringLiteral("khkh"), company}, {QStringLiteral("jzfs"), MethodInfo(MethodSignBill).caption}}, {QStringLiteral("h.iid")});
    // The headings go by position and must follow the twelve selected columns in order and number.
    m_model->setHeaders({QStringLiteral("台号"), QStringLiteral("开始时间"), QStringLiteral("挂帐时间"),
        QStringLiteral("消费金额"), QStringLiteral("打折后金额"), QStringLiteral("吧台金额"),
        QStringLiteral("厨部金额"), QStringLiteral("其它金额"), QStringLiteral("人数"), QStringLiteral("发票金额"),
        QStringLiteral("结帐单号"), QStringLiteral("手工单号")});
    // Times and bill numbers are wider than the default column.
    m_billsGrid->resizeColumnsToContents();
    if (m_model->rowCount() > 0)
        m_billsGrid->selectRow(0);
}

void SignBillsWindow::closeList()
{
    m_model->clear();
}

void SignBillsWindow::pay()
{
    if (m_companyCombo->currentIndex() < 0) {
        InfoBox(QStringLiteral("请选择挂帐单位！"));
        return;
    }
    if (m_model->rowCount() == 0 || m_model->columnCount() == 0)
        return;
    // Without a current cell the first row is taken; the check above has ruled out an empty list.
    const int row = m_billsGrid->currentIndex().isValid() ? m_billsGrid->currentIndex().row() : 0;
    const QString billNumber = m_model->rawValue(row, QStringLiteral("reallsh")).toString();
    if (!AskYesNo(QStringLiteral("您确定要补款流水号为") + billNumber))
        return;
    const QString companyNo = m_companyCombo->currentText().section(QLatin1Char(' '), 0, 0).trimmed();
    // The work copy is emptied in its own transaction before the dialog opens, so a database that
    // cannot be written to is noticed before the user enters anything. PaySignBill empties and
    // fills it again.
    try {
        Transaction t;
        EmptyLaterPaymentWorkCopy();
        t.commit();
    } catch (const DbError&) {
        InfoBox(QStringLiteral("数据操作失败，请核对一下数据，再进行操作！"));
        return;
    }
    const QString roomNo = m_model->rawValue(row, QStringLiteral("fjh")).toString();
    auto* dlg = new SignBillPaymentDialog(companyNo, this);
    // zkhje is what the dialog gets as the bill's amount; PaySignBill reads the amount due from
    // the stored header again.
    dlg->showBill(billNumber, roomNo, Money::fromVariant(m_model->rawValue(row, QStringLiteral("zkhje"))));
    const int result = RunModal(dlg);
    // The dialog has this window as parent and would otherwise live until the window closes, one
    // more for each payment.
    delete dlg;
    // After a cancelled dialog the list and the company stay, so another bill can be picked at
    // once.
    if (result == QDialog::Accepted) {
        // The list is empty until a company is chosen again.
        closeList();
        m_companyCombo->setCurrentIndex(-1);
    }
}

void SignBillsWindow::back()
{
    closeList();
    // Inside a host window, closing the host ends the task; the window closes itself only when it
    // stands alone.
    if (parentWidget())
        parentWidget()->close();
    else
        close();
}

// ---------------------------------------------------------------- settlement dialog

SignBillPaymentDialog::SignBillPaymentDialog(const QString& companyNo, QWidget* parent)
    : LaterPaymentDialog("Tformqrjzbj", MethodList::SignBillPayment, parent), m_companyNo(companyNo)
{
    setWindowTitle(QStringLiteral("签单补交"));
    m_startTimer = new QTimer(this);
    m_startTimer->setObjectName(QStringLiteral("Timer1"));
    // Fires once per start; prepareOnShow starts it again, so each preparation leads to one choice
    // of the first method, half a second later.
    m_startTimer->setSingleShot(true);
    m_startTimer->setInterval(500);
    m_layout->addWidget(m_confirmButton, 6, 1);
    m_layout->addWidget(m_backButton, 6, 2);
    setFixedSize(360, 260);
    connect(m_startTimer, &QTimer::timeout, this, &SignBillPaymentDialog::chooseFirstMethod);
}

void SignBillPaymentDialog::prepareOnShow()
{
    LaterPaymentDialog::prepareOnShow();
    m_startTimer->start();
}

void SignBillPaymentDialog::chooseFirstMethod()
{
    // The slot can also be called directly. Stopping the timer then keeps a pending timeout from
    // resetting a choice made afterwards.
    m_startTimer->stop();
    // Going through -1 makes the step to 0 a real change even when the first method was already
    // current, so the combo box reports it.
    m_methodCombo->setCurrentIndex(-1);
    m_methodCombo->setCurrentIndex(0);
    methodChosen();
}

void SignBillPaymentDialog::methodChosen()
{
    const PaymentMethod m = chosenMethod();
    // PaySignBill refuses these two methods, so the fields keep the state of the method chosen
    // before.
    if (m == MethodStoredCard || m == MethodSignBill)
        return;
    showReceived(MethodGivesChange(MethodList::SignBillPayment, m));
    m_discountLabel->setText(m == MethodCashVoucher ? QStringLiteral("其中赠卷金额") : QStringLiteral("优惠金额"));
}

LaterPaymentOutcome SignBillPaymentDialog::pay()
{
    SignBillPayment p;
    p.billNumber = bill();
    // The position only has meaning within MethodList::SignBillPayment: the constructor gives that
    // list to the base dialog, and PaySignBill looks the index up in the same one.
    p.methodIndex = m_methodCombo->currentIndex();
    p.roomNo = m_roomNoEdit->text();
    p.roomName = m_roomNameEdit->text();
    // The 0 is written into the box so the user sees what is used; AmountField would read a blank
    // as zero as well.
    if (m_discountEdit->text().isEmpty())
        m_discountEdit->setText(QStringLiteral("0"));
    p.discountText = m_discountEdit->text();
    p.invoice = m_invoiceCheck->isChecked();
    p.invoiceText = m_invoiceAmountEdit->text();
    p.companyNo = m_companyNo;
    return PaySignBill(p);
}
