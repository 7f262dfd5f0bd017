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
#include "core/prompts.h"
#include "core/routines.h"
#include "platform/widgets/form_builders.h"

DebtPaymentDialog::DebtPaymentDialog(QWidget* parent)
    : LaterPaymentDialog("TFormqrqkbj", MethodList::DebtPayment, parent)
{
    setWindowTitle(QStringLiteral("欠款补交"));

    m_companyPanel = new QFrame(this);
    m_companyPanel->setObjectName(QStringLiteral("pqd"));
    m_companyCombo = new QComboBox(m_companyPanel);
    m_companyCombo->setObjectName(QStringLiteral("ComboBox2"));
    m_companyDueEdit = MakeEdit(m_companyPanel, "Edit13", true);
    auto* companyGrid = new QGridLayout(m_companyPanel);
    companyGrid->setContentsMargins(0, 0, 0, 0);
    companyGrid->addWidget(MakeLabel(m_companyPanel, QStringLiteral("签单单位")), 0, 0);
    companyGrid->addWidget(m_companyCombo, 0, 1);
    companyGrid->addWidget(MakeLabel(m_companyPanel, QStringLiteral("折扣后总金额")), 1, 0);
    companyGrid->addWidget(m_companyDueEdit, 1, 1);

    m_cardPanel = new QFrame(this);
    m_cardPanel->setObjectName(QStringLiteral("fy"));
    m_cardNoEdit = MakeEdit(m_cardPanel, "Edit8");
    m_cardPasswordEdit = MakeEdit(m_cardPanel, "Edit9");
    m_cardPasswordEdit->setEchoMode(QLineEdit::Password);
    m_holderNameEdit = MakeEdit(m_cardPanel, "Edit10", true);
    m_cardAmountLabel = MakeLabel(m_cardPanel, QStringLiteral("余额"), "Label10");
    m_cardAmountEdit = MakeEdit(m_cardPanel, "Edit11");
    m_cardDueEdit = MakeEdit(m_cardPanel, "Edit12", true);
    m_cardChangeLabel = MakeLabel(m_cardPanel, QStringLiteral("应找"), "Label14");
    m_cardChangeEdit = MakeEdit(m_cardPanel, "edit14", true);
    auto* cardGrid = new QGridLayout(m_cardPanel);
    cardGrid->setContentsMargins(0, 0, 0, 0);
    cardGrid->addWidget(MakeLabel(m_cardPanel, QStringLiteral("会员卡号")), 0, 0);
    cardGrid->addWidget(m_cardNoEdit, 0, 1);
    cardGrid->addWidget(MakeLabel(m_cardPanel, QStringLiteral("会员密码")), 1, 0);
    cardGrid->addWidget(m_cardPasswordEdit, 1, 1);
    cardGrid->addWidget(MakeLabel(m_cardPanel, QStringLiteral("持卡人")), 2, 0);
    cardGrid->addWidget(m_holderNameEdit, 2, 1);
    cardGrid->addWidget(m_cardAmountLabel, 3, 0);
    cardGrid->addWidget(m_cardAmountEdit, 3, 1);
    cardGrid->addWidget(MakeLabel(m_cardPanel, QStringLiteral("折扣后总金额")), 4, 0);
    cardGrid->addWidget(m_cardDueEdit, 4, 1);
    cardGrid->addWidget(m_cardChangeLabel, 5, 0);
    cardGrid->addWidget(m_cardChangeEdit, 5, 1);

    m_layout->addWidget(m_companyPanel, 6, 0, 1, 3);
    m_layout->addWidget(m_cardPanel, 7, 0, 1, 3);
    m_layout->addWidget(m_confirmButton, 8, 1);
    m_layout->addWidget(m_backButton, 8, 2);
    setFixedSize(380, 460);

    m_companyPanel->hide();
    m_cardPanel->hide();
    showReceived(false);

    m_cardNoEdit->installEventFilter(this);
    connect(m_companyCombo, &QComboBox::activated, this, [this] { Guarded([this] { companyChosen(); }); });
    connect(m_cardAmountEdit, &QLineEdit::textChanged, this, &DebtPaymentDialog::updateCardChange);
}

void DebtPaymentDialog::methodChosen()
{
    const PaymentMethod m = chosenMethod();
    if (m == MethodNone || m == MethodBlank)
        return;
    const QString discount = QStringLiteral("优惠金额");
    if (m == MethodSignBill) {
        m_cardPanel->hide();
        m_companyPanel->show();
        m_discountLabel->setText(discount);
        FillCompanyList(m_companyCombo);
    } else if (m == MethodStoredCard) {
        m_cardPanel->show();
        m_companyPanel->hide();
        m_discountLabel->setText(discount);
    } else if (m != MethodPlainCard) {
        showReceived(m == MethodCash || m == MethodCashVoucher);
        m_companyPanel->hide();
        m_cardPanel->hide();
        m_discountLabel->setText(m == MethodCashVoucher ? QStringLiteral("其中赠卷金额") : discount);
    }
    const bool noDiscount = m == MethodDebt || m == MethodSignBill;
    m_discountLabel->setVisible(!noDiscount);
    m_discountEdit->setVisible(!noDiscount);
    m_discountEdit->setText(QStringLiteral("0"));
    if (m == MethodStoredCard) {
        m_cardAmountEdit->setReadOnly(true);
        m_cardAmountLabel->setText(QStringLiteral("余额"));
        m_cardChangeLabel->hide();
        m_cardChangeEdit->hide();
        m_cardChangeEdit->setText(QStringLiteral("0"));
    } else if (m == MethodPlainCard) {
        m_cardPanel->show();
        m_cardAmountEdit->setReadOnly(false);
        m_cardAmountLabel->setText(QStringLiteral("收到"));
        m_cardChangeLabel->show();
        m_cardChangeEdit->show();
        m_cardChangeEdit->setText(QStringLiteral("0"));
    }
}

bool DebtPaymentDialog::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_cardNoEdit && e->type() == QEvent::FocusOut)
        Guarded([this] { lookUpCard(); });
    if (o == m_cardNoEdit && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_cardNoEdit->text().isEmpty()) {
            m_cardPasswordEdit->setFocus();
            return true;
        }
    }
    return LaterPaymentDialog::eventFilter(o, e);
}

void DebtPaymentDialog::lookUpCard()
{
    if (m_cardNoEdit->text().isEmpty())
        return;
    Query c(QStringLiteral("select khmc,ye,klx from fkb where khkh= :khkh"));
    c.bind(QStringLiteral("khkh"), m_cardNoEdit->text());
    if (!c.first()) {
        InfoBox(QStringLiteral("不存在此会员卡号！"));
        m_cardNoEdit->clear();
        return;
    }
    m_holderNameEdit->setText(c.str(QStringLiteral("khmc")));
    m_cardAmountEdit->setText(c.money(QStringLiteral("ye")).format(2));
    const PaymentMethod m = chosenMethod();
    if (m != MethodStoredCard && m != MethodBlank && m != MethodPlainCard)
        return;
    Query t(QStringLiteral("select sfymm,zk from fyklxb where klx= :klx"));
    t.bind(QStringLiteral("klx"), c.str(QStringLiteral("klx")));
    if (!t.first()) {
        // The payment refuses a card without a type; nothing to preview.
        m_cardDueEdit->clear();
        return;
    }
    CardNeedsPassword = t.flag(QStringLiteral("sfymm")) ? QStringLiteral("是") : QStringLiteral("否");
    const double rate = t.isNull(QStringLiteral("zk")) ? 10 : t.dbl(QStringLiteral("zk"));
    m_cardDueEdit->setText(BillAmountAtRate(bill(), rate).format(2));
}

void DebtPaymentDialog::updateCardChange()
{
    if (chosenMethod() != MethodPlainCard || m_cardAmountEdit->text().isEmpty() || m_cardDueEdit->text().isEmpty())
        return;
    const auto received = Money::parse(m_cardAmountEdit->text());
    const auto due = Money::parse(m_cardDueEdit->text());
    if (received && due)
        m_cardChangeEdit->setText((*received - *due).format(2));
}

void DebtPaymentDialog::companyChosen()
{
    if (m_companyCombo->currentIndex() < 0) {
        InfoBox(QStringLiteral("请先选择签单单位"));
        m_companyDueEdit->clear();
        return;
    }
    const QString company = m_companyCombo->currentText().section(QLatin1Char(' '), 0, 0);
    SignBillCompany c;
    m_companyDueEdit->setText(FindSignBillCompany(company, &c) ? BillAmountAtRate(bill(), c.zkd).format(2) : QString());
}

LaterPaymentOutcome DebtPaymentDialog::pay()
{
    DebtPayment p;
    p.reallsh = bill();
    p.methodIndex = m_methodCombo->currentIndex();
    p.roomNo = m_roomNoEdit->text();
    p.roomName = m_roomNameEdit->text();
    p.discountText = m_discountEdit->text();
    p.invoice = m_invoiceCheck->isChecked();
    p.invoiceText = m_invoiceAmountEdit->text();
    p.cardNo = m_cardNoEdit->text();
    p.cardPassword = m_cardPasswordEdit->text();
    p.holderName = m_holderNameEdit->text();
    return PayDebt(p);
}

void DebtPaymentDialog::clearAfterPayment()
{
    if (chosenMethod() == MethodPlainCard)
        m_cardChangeEdit->clear();
    m_companyDueEdit->clear();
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
    dlg->m_roomNameEdit->setText(RoomNameOf(header->fjh));
    dlg->m_totalEdit->setText(header->zkhje.format(2));
    dlg->m_receivedEdit->clear();
    dlg->m_changeEdit->clear();
    dlg->m_roomNoEdit->setText(header->fjh);
    const int result = RunModal(dlg);
    delete dlg;
    return result;
}
