// The debt settlement dialog "欠款补交".
#include "checkout/debt_payment_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "checkout/checkout_rates.h"
#include "checkout/debt_payment.h"
#include "checkout/sign_bills.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/routines.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"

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

} // namespace

DebtPaymentDialog::DebtPaymentDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormqrqkbj"));
    setWindowTitle(QStringLiteral("欠款补交"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(DebtMethods());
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
    spSkinButton5 = new QPushButton(QStringLiteral("确定"), this);
    spSkinButton5->setObjectName(QStringLiteral("spSkinButton5"));
    spSkinButton5->setAutoDefault(false);
    spSkinButton1 = new QPushButton(QStringLiteral("返回"), this);
    spSkinButton1->setObjectName(QStringLiteral("spSkinButton1"));
    spSkinButton1->setAutoDefault(false);

    pqd = new QFrame(this);
    pqd->setObjectName(QStringLiteral("pqd"));
    ComboBox2 = new QComboBox(pqd);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    Edit13 = lineEdit(pqd, "Edit13");
    Edit13->setReadOnly(true);
    auto* gq = new QGridLayout(pqd);
    gq->setContentsMargins(0, 0, 0, 0);
    gq->addWidget(label(pqd, nullptr, QStringLiteral("签单单位")), 0, 0);
    gq->addWidget(ComboBox2, 0, 1);
    gq->addWidget(label(pqd, nullptr, QStringLiteral("折扣后总金额")), 1, 0);
    gq->addWidget(Edit13, 1, 1);

    fy = new QFrame(this);
    fy->setObjectName(QStringLiteral("fy"));
    Edit8 = lineEdit(fy, "Edit8");
    Edit9 = lineEdit(fy, "Edit9");
    Edit9->setEchoMode(QLineEdit::Password);
    Edit10 = lineEdit(fy, "Edit10");
    Edit10->setReadOnly(true);
    Label10 = label(fy, "Label10", QStringLiteral("余额"));
    Edit11 = lineEdit(fy, "Edit11");
    Edit12 = lineEdit(fy, "Edit12");
    Edit12->setReadOnly(true);
    Label14 = label(fy, "Label14", QStringLiteral("应找"));
    edit14 = lineEdit(fy, "edit14");
    edit14->setReadOnly(true);
    auto* gf = new QGridLayout(fy);
    gf->setContentsMargins(0, 0, 0, 0);
    gf->addWidget(label(fy, nullptr, QStringLiteral("会员卡号")), 0, 0);
    gf->addWidget(Edit8, 0, 1);
    gf->addWidget(label(fy, nullptr, QStringLiteral("会员密码")), 1, 0);
    gf->addWidget(Edit9, 1, 1);
    gf->addWidget(label(fy, nullptr, QStringLiteral("持卡人")), 2, 0);
    gf->addWidget(Edit10, 2, 1);
    gf->addWidget(Label10, 3, 0);
    gf->addWidget(Edit11, 3, 1);
    gf->addWidget(label(fy, nullptr, QStringLiteral("折扣后总金额")), 4, 0);
    gf->addWidget(Edit12, 4, 1);
    gf->addWidget(Label14, 5, 0);
    gf->addWidget(edit14, 5, 1);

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
    g->addWidget(pqd, 6, 0, 1, 3);
    g->addWidget(fy, 7, 0, 1, 3);
    g->addWidget(spSkinButton5, 8, 1);
    g->addWidget(spSkinButton1, 8, 2);
    setFixedSize(380, 460);

    Edit4->hide();
    Edit6->hide();
    Edit3->hide();
    Label4->hide();
    pqd->hide();
    fy->hide();
    showReceived(false);

    NumericKeyFilter::install(Edit1);
    NumericKeyFilter::install(Edit7);
    Edit1->installEventFilter(this);
    Edit8->installEventFilter(this);
    connect(ComboBox1, &QComboBox::activated, this, &DebtPaymentDialog::ComboBox1Change);
    connect(ComboBox2, &QComboBox::activated, this, [this] { Guarded([this] { ComboBox2Change(); }); });
    connect(Edit1, &QLineEdit::textChanged, this, &DebtPaymentDialog::Edit1Change);
    connect(Edit7, &QLineEdit::textChanged, this, &DebtPaymentDialog::Edit1Change);
    connect(Edit11, &QLineEdit::textChanged, this, &DebtPaymentDialog::Edit11Change);
    connect(cb1, &QCheckBox::clicked, this, &DebtPaymentDialog::cb1Click);
    connect(spSkinButton5, &QPushButton::clicked, this, [this] { Guarded([this] { spSkinButton5Click(); }); });
    connect(spSkinButton1, &QPushButton::clicked, this, &DebtPaymentDialog::spSkinButton1Click);
}

void DebtPaymentDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

void DebtPaymentDialog::FormShow()
{
    Edit7->setText(QStringLiteral("0"));
    Edit7->show();
    Label6->show();
}

void DebtPaymentDialog::showReceived(bool on)
{
    Label2->setVisible(on);
    Edit1->setVisible(on);
    Label3->setVisible(on);
    Edit2->setVisible(on);
}

void DebtPaymentDialog::ComboBox1Change()
{
    const int i = ComboBox1->currentIndex();
    if (i < 0 || i == 8)
        return;
    const QString discount = QStringLiteral("优惠金额");
    if (i == 0 || i == 10 || (i >= 1 && i <= 6) || i == 9) {
        showReceived(i == 0 || i == 10);
        pqd->hide();
        fy->hide();
        Label6->setText(i == 10 ? QStringLiteral("其中赠卷金额") : discount);
    } else if (i == 11) {
        fy->hide();
        pqd->show();
        Label6->setText(discount);
        FillCompanyList(ComboBox2);
    } else if (i == 7) {
        fy->show();
        pqd->hide();
        Label6->setText(discount);
    }
    const bool noDiscount = i == 1 || i == 11;
    Label6->setVisible(!noDiscount);
    Edit7->setVisible(!noDiscount);
    Edit7->setText(QStringLiteral("0"));
    if (i == 7) {
        Edit11->setReadOnly(true);
        Label10->setText(QStringLiteral("余额"));
        Label14->hide();
        edit14->hide();
        edit14->setText(QStringLiteral("0"));
    } else if (i == 12) {
        fy->show();
        Edit11->setReadOnly(false);
        Label10->setText(QStringLiteral("收到"));
        Label14->show();
        edit14->show();
        edit14->setText(QStringLiteral("0"));
    }
}

void DebtPaymentDialog::Edit1Change()
{
    ShowChangeDue(Edit1, Edit5, Edit7, Edit2);
}

void DebtPaymentDialog::cb1Click()
{
    Edit3->setVisible(cb1->isChecked());
    Label4->setVisible(cb1->isChecked());
}

bool DebtPaymentDialog::eventFilter(QObject* o, QEvent* e)
{
    if (o == Edit1 && e->type() == QEvent::FocusOut)
        Edit1Change();
    if (o == Edit8 && e->type() == QEvent::FocusOut)
        Guarded([this] { Edit8Exit(); });
    if (o == Edit8 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !Edit8->text().isEmpty()) {
            Edit9->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void DebtPaymentDialog::Edit8Exit()
{
    if (Edit8->text().isEmpty())
        return;
    Query c(QStringLiteral("select khmc,ye,klx from fkb where khkh= :khkh"));
    c.bind(QStringLiteral("khkh"), Edit8->text());
    if (!c.first()) {
        InfoBox(QStringLiteral("不存在此会员卡号！"));
        Edit8->clear();
        return;
    }
    Edit10->setText(c.str(QStringLiteral("khmc")));
    Edit11->setText(c.money(QStringLiteral("ye")).format(2));
    const int i = ComboBox1->currentIndex();
    if (i != 7 && i != 8 && i != 12)
        return;
    Query t(QStringLiteral("select sfymm,zk from fyklxb where klx= :klx"));
    t.bind(QStringLiteral("klx"), c.str(QStringLiteral("klx")));
    if (!t.first()) {
        // The payment refuses a card without a type; nothing to preview.
        Edit12->clear();
        return;
    }
    CardNeedsPassword = t.flag(QStringLiteral("sfymm")) ? QStringLiteral("是") : QStringLiteral("否");
    const double rate = t.isNull(QStringLiteral("zk")) ? 10 : t.dbl(QStringLiteral("zk"));
    Edit12->setText(BillAmountAtRate(m_reallsh, rate).format(2));
}

void DebtPaymentDialog::Edit11Change()
{
    if (ComboBox1->currentIndex() != 12 || Edit11->text().isEmpty() || Edit12->text().isEmpty())
        return;
    const auto received = Money::parse(Edit11->text());
    const auto due = Money::parse(Edit12->text());
    if (received && due)
        edit14->setText((*received - *due).format(2));
}

void DebtPaymentDialog::ComboBox2Change()
{
    if (ComboBox2->currentIndex() < 0) {
        InfoBox(QStringLiteral("请先选择签单单位"));
        Edit13->clear();
        return;
    }
    const QString company = ComboBox2->currentText().section(QLatin1Char(' '), 0, 0);
    SignBillCompany c;
    Edit13->setText(FindSignBillCompany(company, &c) ? BillAmountAtRate(m_reallsh, c.zkd).format(2) : QString());
}

void DebtPaymentDialog::spSkinButton5Click()
{
    Edit1Change();
    DebtPayment p;
    p.reallsh = m_reallsh;
    p.methodIndex = ComboBox1->currentIndex();
    p.roomNo = Edit6->text();
    p.roomName = Edit4->text();
    p.discountText = Edit7->text();
    p.invoice = cb1->isChecked();
    p.invoiceText = Edit3->text();
    p.cardNo = Edit8->text();
    p.cardPassword = Edit9->text();
    p.holderName = Edit10->text();
    const LaterPaymentOutcome out = PayDebt(p);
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
    if (p.methodIndex == 12)
        edit14->clear();
    Edit13->clear();
    accept();
}

void DebtPaymentDialog::spSkinButton1Click()
{
    reject();
}

int OpenDebtSettlement(const QString& reallsh)
{
    const auto header = ReadSettledBillHeader(reallsh);
    if (!header) {
        InfoBox(QStringLiteral("没有欠款单！"));
        return QDialog::Rejected;
    }
    auto* dlg = new DebtPaymentDialog();
    dlg->setBill(reallsh);
    dlg->Edit4->setText(RoomNameOf(header->fjh));
    dlg->Edit5->setText(header->zkhje.format(2));
    dlg->Edit1->clear();
    dlg->Edit2->clear();
    dlg->Edit6->setText(header->fjh);
    const int result = RunModal(dlg);
    delete dlg;
    return result;
}
