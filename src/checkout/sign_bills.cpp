// The sign-bill list "签单补交" and its settlement dialog.
#include "checkout/sign_bills.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "checkout/checkout_rates.h"
#include "platform/widgets/grid_wheel.h"
#include "checkout/receipts.h"
#include "core/data_module.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/prompts.h"
#include "core/routines.h"
#include "core/settings.h"

QPointer<SignBillsWindow> Formqdbj;

namespace {

QLineEdit* lineEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

void FillCompanyList(QComboBox* list)
{
    list->clear();
    for (const SignBillCompany& c : SignBillCompanies())
        list->addItem(c.dwbh + QLatin1Char(' ') + c.dwmc);
    list->setCurrentIndex(-1);
}

void ShowChangeDue(QLineEdit* received, QLineEdit* total, QLineEdit* discount, QLineEdit* change)
{
    if (received->text().isEmpty())
        return;
    if (total->text().isEmpty())
        total->setText(QStringLiteral("0"));
    if (discount->text().isEmpty())
        discount->setText(QStringLiteral("0"));
    const auto r = Money::parse(received->text());
    const auto t = Money::parse(total->text());
    const auto d = Money::parse(discount->text());
    // Half-typed numbers leave the change as it was; the OK button names the field.
    if (r && t && d)
        change->setText((*r - *t + *d).format(2));
}

// ---------------------------------------------------------------- list window

SignBillsWindow::SignBillsWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormqdbj"));
    setWindowTitle(QStringLiteral("签单补交"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* top = new QHBoxLayout();
    top->addWidget(label(this, "Label1", QStringLiteral("挂帐单位")));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(240);
    top->addWidget(ComboBox1);
    QPushButton* pay = button(this, "btnPay", QStringLiteral("补款"));
    QPushButton* back = button(this, "btnReturn", QStringLiteral("返回"));
    top->addWidget(pay);
    top->addWidget(back);
    top->addStretch();

    m_model = new DisplayModel(this);
    grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setModel(m_model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridWheelRows::install(grid);

    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(grid);

    connect(ComboBox1, &QComboBox::activated, this, [this] { Guarded([this] { ComboBox1Change(); }); });
    connect(pay, &QPushButton::clicked, this, [this] { Guarded([this] { btnPayClick(); }); });
    connect(back, &QPushButton::clicked, this, &SignBillsWindow::btnReturnClick);
    FormShow();
}

void SignBillsWindow::FormShow()
{
    move(ChildFormLeft, ChildFormTop);
    fillCompanies();
}

void SignBillsWindow::fillCompanies()
{
    FillCompanyList(ComboBox1);
}

void SignBillsWindow::ComboBox1Change()
{
    if (ComboBox1->currentIndex() < 0) {
        closeList();
        return;
    }
    const QString company = ComboBox1->currentText().section(QLatin1Char(' '), 0, 0).trimmed();
    m_model->setStatement(
        QStringLiteral("select h.fjh,h.djsj,h.jzsj,h.xsje,h.zkhje,h.btje,h.cbje,h.qtje,h.rs,h.fpje,h.reallsh,h.sgdh "
                       "from ftxhhzb h where h.khkh= :khkh and h.jzfs= :jzfs "
                       "and exists (select 1 from qddwb d where d.dwbh=h.khkh) order by h.iid"),
        {{QStringLiteral("khkh"), company}, {QStringLiteral("jzfs"), QStringLiteral("签单")}});
    m_model->setHeaders({QStringLiteral("台号"), QStringLiteral("开始时间"), QStringLiteral("挂帐时间"),
                         QStringLiteral("消费金额"), QStringLiteral("打折后金额"), QStringLiteral("吧台金额"),
                         QStringLiteral("厨部金额"), QStringLiteral("其它金额"), QStringLiteral("人数"),
                         QStringLiteral("发票金额"), QStringLiteral("结帐单号"), QStringLiteral("手工单号")});
    // Times and bill numbers are wider than the default column.
    grid->resizeColumnsToContents();
    if (m_model->rowCount() > 0)
        grid->selectRow(0);
}

void SignBillsWindow::closeList()
{
    m_model->clear();
}

void SignBillsWindow::btnPayClick()
{
    if (ComboBox1->currentIndex() < 0) {
        InfoBox(QStringLiteral("请选择挂帐单位！"));
        return;
    }
    if (m_model->rowCount() == 0 || m_model->columnCount() == 0)
        return;
    const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
    const QString reallsh = m_model->rawValue(row, QStringLiteral("reallsh")).toString();
    if (!AskYesNo(QStringLiteral("您确定要补款流水号为") + reallsh))
        return;
    SignBillCompanyNo = ComboBox1->currentText().section(QLatin1Char(' '), 0, 0).trimmed();
    try {
        Transaction t;
        EmptyLaterPaymentWorkCopy();
        t.commit();
    } catch (const DbError&) {
        InfoBox(QStringLiteral("数据操作失败，请核对一下数据，再进行操作！"));
        return;
    }
    const QString fjh = m_model->rawValue(row, QStringLiteral("fjh")).toString();
    auto* dlg = new SignBillPaymentDialog(this);
    dlg->setBill(reallsh);
    dlg->Edit4->setText(RoomNameOf(fjh));
    dlg->Edit5->setText(Money::fromVariant(m_model->rawValue(row, QStringLiteral("zkhje"))).format(2));
    dlg->Edit6->setText(fjh);
    dlg->Edit1->clear();
    dlg->Edit2->clear();
    const int result = RunModal(dlg);
    delete dlg;
    if (result == QDialog::Accepted) {
        // The list is empty until a company is chosen again.
        closeList();
        ComboBox1->setCurrentIndex(-1);
    }
}

void SignBillsWindow::btnReturnClick()
{
    closeList();
    if (parentWidget())
        parentWidget()->close();
    else
        close();
}

// ---------------------------------------------------------------- settlement dialog

SignBillPaymentDialog::SignBillPaymentDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tformqrjzbj"));
    setWindowTitle(QStringLiteral("签单补交"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(SignBillMethods());
    ComboBox1->setCurrentIndex(-1);
    Edit5 = lineEdit(this, "Edit5");
    Edit5->setReadOnly(true);
    Label6 = label(this, "Label6", QStringLiteral("优惠金额"));
    Edit7 = lineEdit(this, "Edit7");
    Label2 = label(this, "Label2", QStringLiteral("收到"));
    Edit1 = lineEdit(this, "Edit1");
    Label3 = label(this, "Label3", QStringLiteral("应找"));
    Edit2 = lineEdit(this, "Edit2");
    Edit2->setReadOnly(true);
    cb1 = new QCheckBox(QStringLiteral("客户要发票开"), this);
    cb1->setObjectName(QStringLiteral("cb1"));
    Edit3 = lineEdit(this, "Edit3");
    Label4 = label(this, "Label4", QStringLiteral("元"));
    Edit4 = lineEdit(this, "Edit4");
    Edit6 = lineEdit(this, "Edit6");
    Edit4->hide();
    Edit6->hide();
    Edit3->hide();
    Label4->hide();
    spSkinButton5 = button(this, "spSkinButton5", QStringLiteral("确定"));
    spSkinButton1 = button(this, "spSkinButton1", QStringLiteral("返回"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(500);

    auto* g = new QGridLayout(this);
    g->addWidget(label(this, nullptr, QStringLiteral("结帐方式")), 0, 0);
    g->addWidget(ComboBox1, 0, 1, 1, 2);
    g->addWidget(label(this, nullptr, QStringLiteral("消费金额合计")), 1, 0);
    g->addWidget(Edit5, 1, 1, 1, 2);
    g->addWidget(Label6, 2, 0);
    g->addWidget(Edit7, 2, 1, 1, 2);
    g->addWidget(Label2, 3, 0);
    g->addWidget(Edit1, 3, 1, 1, 2);
    g->addWidget(Label3, 4, 0);
    g->addWidget(Edit2, 4, 1, 1, 2);
    g->addWidget(cb1, 5, 0);
    g->addWidget(Edit3, 5, 1);
    g->addWidget(Label4, 5, 2);
    g->addWidget(spSkinButton5, 6, 1);
    g->addWidget(spSkinButton1, 6, 2);
    setFixedSize(360, 260);

    NumericKeyFilter::install(Edit1);
    NumericKeyFilter::install(Edit7);
    Edit1->installEventFilter(this);
    connect(Timer1, &QTimer::timeout, this, &SignBillPaymentDialog::Timer1Timer);
    connect(ComboBox1, &QComboBox::activated, this, &SignBillPaymentDialog::ComboBox1Change);
    connect(Edit1, &QLineEdit::textChanged, this, &SignBillPaymentDialog::Edit1Change);
    connect(Edit7, &QLineEdit::textChanged, this, &SignBillPaymentDialog::Edit1Change);
    connect(cb1, &QCheckBox::clicked, this, &SignBillPaymentDialog::cb1Click);
    connect(spSkinButton5, &QPushButton::clicked, this, [this] { Guarded([this] { spSkinButton5Click(); }); });
    connect(spSkinButton1, &QPushButton::clicked, this, &SignBillPaymentDialog::spSkinButton1Click);
}

void SignBillPaymentDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

void SignBillPaymentDialog::FormShow()
{
    Edit7->setText(QStringLiteral("0"));
    Edit7->show();
    Label6->show();
    Timer1->start();
}

void SignBillPaymentDialog::Timer1Timer()
{
    Timer1->stop();
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setCurrentIndex(0);
    ComboBox1Change();
}

void SignBillPaymentDialog::ComboBox1Change()
{
    const int i = ComboBox1->currentIndex();
    if (i == 7 || i == 11)
        return;
    const bool received = i == 0 || i == 10;
    Label2->setVisible(received);
    Edit1->setVisible(received);
    Label3->setVisible(received);
    Edit2->setVisible(received);
    Label6->setText(i == 10 ? QStringLiteral("其中赠卷金额") : QStringLiteral("优惠金额"));
}

void SignBillPaymentDialog::Edit1Change()
{
    ShowChangeDue(Edit1, Edit5, Edit7, Edit2);
}

void SignBillPaymentDialog::cb1Click()
{
    Edit3->setVisible(cb1->isChecked());
    Label4->setVisible(cb1->isChecked());
}

bool SignBillPaymentDialog::eventFilter(QObject* o, QEvent* e)
{
    if (o == Edit1 && e->type() == QEvent::FocusOut)
        Edit1Change();
    return QDialog::eventFilter(o, e);
}

void SignBillPaymentDialog::spSkinButton5Click()
{
    Edit1Change();
    SignBillPayment p;
    p.reallsh = m_reallsh;
    p.methodIndex = ComboBox1->currentIndex();
    p.roomNo = Edit6->text();
    p.roomName = Edit4->text();
    if (Edit7->text().isEmpty())
        Edit7->setText(QStringLiteral("0"));
    p.discountText = Edit7->text();
    p.invoice = cb1->isChecked();
    p.invoiceText = Edit3->text();
    p.companyNo = SignBillCompanyNo;
    const LaterPaymentOutcome out = PaySignBill(p);
    if (!out.paid()) {
        InfoBox(out.message);
        return;
    }
    // The bill is paid: a preview that fails is reported and the dialog closes all the same.
    try {
        PreviewLaterPaymentReceipt(out.receipt);
    } catch (...) {
        ErrorBox(ExceptionText(std::current_exception()));
    }
    Edit7->setText(QStringLiteral("0"));
    accept();
}

void PreviewLaterPaymentReceipt(const LaterPaymentReceipt& receipt)
{
    BandedReport& r = receipt.memberCard ? Formfyjzdy().report() : Formjzdy().report();
    r.setRows(ReceiptRows(receipt.lines));
    FillReceiptCompany(r);
    for (auto it = receipt.fields.begin(); it != receipt.fields.end(); ++it)
        r.setText(it.key(), it.value());
    r.setLeftMargin(AppSettings().strleft.toInt());
    r.preview();
}

void SignBillPaymentDialog::spSkinButton1Click()
{
    reject();
}
