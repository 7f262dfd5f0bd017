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
#include "checkout/payment_panels.h"
#include "checkout/sign_bills.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/routines.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"

// Extends LaterPaymentDialog with a company panel and a card panel for settling one debt bill, and
// methodChosen shows the fields that fit the method. lookUpCard, companyChosen and
// updateCardChange fill the panels with previews only: pay passes the entered texts to PayDebt,
// which reads the bill and the card again and reckons the amounts itself. OpenDebtSettlement
// creates the dialog, loads the bill, runs it and deletes it.
DebtPaymentDialog::DebtPaymentDialog(QWidget* parent)
    : LaterPaymentDialog("TFormqrqkbj", MethodList::DebtPayment, parent)
{
    setWindowTitle(QStringLiteral("欠款补交"));

    m_company = MakeCompanyPanel(this);
    m_company.grid->setContentsMargins(0, 0, 0, 0);

    m_card = MakeCardPanel(this, "Label10", QStringLiteral("余额"), QStringLiteral("持卡人"));
    m_card.grid->setContentsMargins(0, 0, 0, 0);

    m_layout->addWidget(m_company.frame, 6, 0, 1, 3);
    m_layout->addWidget(m_card.frame, 7, 0, 1, 3);
    m_layout->addWidget(m_confirmButton, 8, 1);
    m_layout->addWidget(m_backButton, 8, 2);
    setFixedSize(380, 460);

    m_company.frame->hide();
    m_card.frame->hide();
    showReceived(false);

    // The filter brings the card field's focus and key events to eventFilter, which starts the
    // lookup.
    m_card.cardNo->installEventFilter(this);
    connect(m_company.company, &QComboBox::activated, this, [this] { Guarded([this] { companyChosen(); }); });
    connect(m_card.amount, &QLineEdit::textChanged, this, &DebtPaymentDialog::updateCardChange);
}

void DebtPaymentDialog::methodChosen()
{
    const PaymentMethod m = chosenMethod();
    // Without a real choice the panels stay as the last method left them.
    if (m == MethodNone || m == MethodBlank)
        return;
    const QString discount = QStringLiteral("优惠金额");
    if (m == MethodSignBill) {
        m_card.frame->hide();
        m_company.frame->show();
        m_discountLabel->setText(discount);
        FillCompanyList(m_company.company);
    } else if (m == MethodStoredCard) {
        m_card.frame->show();
        m_company.frame->hide();
        m_discountLabel->setText(discount);
    } else if (m != MethodPlainCard) {
        showReceived(MethodGivesChange(MethodList::DebtPayment, m));
        m_company.frame->hide();
        m_card.frame->hide();
        m_discountLabel->setText(m == MethodCashVoucher ? QStringLiteral("其中赠卷金额") : discount);
    }
    const bool noDiscount = m == MethodDebt || m == MethodSignBill;
    m_discountLabel->setVisible(!noDiscount);
    m_discountEdit->setVisible(!noDiscount);
    // Each change of method sets the amount back to 0, because the field changes its meaning: 20
    // typed as a voucher part must not turn into a discount of 20.
    m_discountEdit->setText(QStringLiteral("0"));
    if (m == MethodStoredCard) {
        // The two card methods share one amount field. For a stored-value card it shows the
        // balance and is locked; for a plain card it takes the money received, and the change
        // appears beside it.
        m_card.amount->setReadOnly(true);
        m_card.amountLabel->setText(QStringLiteral("余额"));
        m_card.changeLabel->hide();
        m_card.change->hide();
        m_card.change->setText(QStringLiteral("0"));
    } else if (m == MethodPlainCard) {
        m_card.frame->show();
        m_card.amount->setReadOnly(false);
        m_card.amountLabel->setText(QStringLiteral("收到"));
        m_card.changeLabel->show();
        m_card.change->show();
        m_card.change->setText(QStringLiteral("0"));
    }
}

bool DebtPaymentDialog::eventFilter(QObject* o, QEvent* e)
{
    // There is no return here, so the base class still gets the focus event.
    if (o == m_card.cardNo && e->type() == QEvent::FocusOut)
        Guarded([this] { lookUpCard(); });
    if (o == m_card.cardNo && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Moving the focus to the password also takes it from the card number, so Enter starts the
        // lookup through FocusOut. Returning true keeps the key from going further, for instance
        // to a default button.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_card.cardNo->text().isEmpty()) {
            m_card.password->setFocus();
            return true;
        }
    }
    return LaterPaymentDialog::eventFilter(o, e);
}

void DebtPaymentDialog::lookUpCard()
{
    if (m_card.cardNo->text().isEmpty())
        return;
    Query c(QStringLiteral("select khmc,ye,klx from fkb where khkh= :khkh"));
    c.bind(QStringLiteral("khkh"), m_card.cardNo->text());
    if (!c.first()) {
        InfoBox(QStringLiteral("不存在此会员卡号！"));
        // With the field empty, leaving it again returns at the top of this method and does not
        // repeat the message.
        m_card.cardNo->clear();
        return;
    }
    m_card.holder->setText(c.str(QStringLiteral("khmc")));
    m_card.amount->setText(c.money(QStringLiteral("ye")).toShortText());
    const PaymentMethod m = chosenMethod();
    // The holder and the amount are filled in for any method, but the price at the card's rate
    // only where a card may pay or the method is still blank.
    if (m != MethodStoredCard && m != MethodBlank && m != MethodPlainCard)
        return;
    Query t(QStringLiteral("select sfymm,zk from fyklxb where klx= :klx"));
    t.bind(QStringLiteral("klx"), c.str(QStringLiteral("klx")));
    if (!t.first()) {
        // The payment refuses a card without a type; nothing to preview.
        m_card.due->clear();
        return;
    }
    // A type with a null rate counts as 10, full price.
    const double rate = t.isNull(QStringLiteral("zk")) ? 10 : t.dbl(QStringLiteral("zk"));
    m_card.due->setText(BillAmountAtRate(bill(), rate).toShortText());
}

void DebtPaymentDialog::updateCardChange()
{
    // lookUpCard also changes the amount field and so triggers this method; for a stored-value
    // card, where that field holds the balance, there is no change to reckon.
    if (chosenMethod() != MethodPlainCard || m_card.amount->text().isEmpty() || m_card.due->text().isEmpty())
        return;
    const auto received = ParseAmount(m_card.amount->text());
    const auto due = Money::parseShown(m_card.due->text());
    // With 100 received and 80 due the change is 20; with 50 received it is -30, which shows what
    // is still owed. If either text cannot be read, the last change stays.
    if (received && due)
        m_card.change->setText((*received - *due).toShortText());
}

void DebtPaymentDialog::companyChosen()
{
    if (m_company.company->currentIndex() < 0) {
        InfoBox(QStringLiteral("请先选择签单单位"));
        m_company.due->clear();
        return;
    }
    // The list shows number and name separated by a space, so the text up to the first space is
    // the company number. This holds only as long as the number itself contains no space.
    const QString company = m_company.company->currentText().section(QLatin1Char(' '), 0, 0);
    SignBillCompany c;
    // A company that is no longer found leaves the amount empty.
    m_company.due->setText(
        FindSignBillCompany(company, &c) ? BillAmountAtRate(bill(), c.discount).toShortText() : QString());
}

LaterPaymentOutcome DebtPaymentDialog::pay()
{
    DebtPayment p;
    p.billNumber = bill();
    // The position is passed on, not the method, so the combo box must be filled from the same
    // debt payment list that PayDebt uses to resolve it.
    p.methodIndex = m_methodCombo->currentIndex();
    p.roomNo = m_roomNoEdit->text();
    p.roomName = m_roomNameEdit->text();
    p.discountText = m_discountEdit->text();
    p.invoice = m_invoiceCheck->isChecked();
    p.invoiceText = m_invoiceAmountEdit->text();
    p.cardNo = m_card.cardNo->text();
    p.cardPassword = m_card.password->text();
    p.holderName = m_card.holder->text();
    return PayDebt(p);
}

void DebtPaymentDialog::clearAfterPayment()
{
    if (chosenMethod() == MethodPlainCard)
        m_card.change->clear();
    m_company.due->clear();
}

int OpenDebtSettlement(const QString& billNumber, QWidget* owner)
{
    // The header supplies the room and the settled amount to show; PayDebt reads it again, so a
    // change made in the meantime is noticed there.
    const auto header = ReadBillHeader(billNumber);
    if (!header) {
        InfoBox(QStringLiteral("没有欠款单！"));
        return QDialog::Rejected;
    }
    auto* dlg = new DebtPaymentDialog(owner);
    dlg->showBill(billNumber, header->roomNo, header->settled);
    const int result = RunModal(dlg);
    // The owner would keep the dialog alive until its own end, so it is deleted here, after the
    // result has been taken.
    delete dlg;
    return result;
}
