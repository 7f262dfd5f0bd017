// "消费结帐": payment method, rates, discount amount and change of the rooms being settled.
#include "checkout/checkout_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "checkout/checkout_rates.h"
#include "checkout/payment_panels.h"
#include "checkout/receipts.h"
#include "core/globals.h"
#include "core/routines.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"

namespace {

// manualRateChanged writes this caption in front of the discounted total and manualTotal strips it
// again to get the number back, so both must go on using the same constant.
const QString kManualTotalPrefix = QStringLiteral("打折后金额:");

// Empty text counts as 0; nullopt when the text is no amount.
std::optional<Money> amountOf(const QLineEdit* e)
{
    const QString t = e->text().trimmed();
    if (t.isEmpty())
        return Money();
    return ParseAmount(t);
}

// A total the dialog was handed or worked out (read-only): any amount Money holds, as a bill's total
// may go beyond the range of a typed amount.
std::optional<Money> shownAmountOf(const QLineEdit* e)
{
    const QString t = e->text().trimmed();
    if (t.isEmpty())
        return Money();
    return Money::parseShown(t);
}

// The caption is passed in because one text serves fields whose label changes with the payment
// method, such as the discount amount that becomes the voucher part.
QString notAnAmount(const QString& field)
{
    return QStringLiteral("“%1”输入的不是有效的金额！").arg(field);
}

} // namespace

// ---- password prompt ----

DiscountPasswordDialog::DiscountPasswordDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForminputbox"));
    setWindowTitle(QStringLiteral("请输入密码"));
    m_promptLabel = MakeLabel(this, QStringLiteral("请输入密码"), "Label1");
    m_passwordEdit = MakeEdit(this, "Edit1");
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_confirmButton = MakeButton(this, "BitBtn1", QStringLiteral("确定"));
    // Without this, Enter in the password field would also press the dialog's automatic default
    // button. As it is, Enter just moves the focus to "确定" through returnPressed below.
    m_confirmButton->setAutoDefault(false);
    m_backButton = MakeButton(this, "BitBtn2", QStringLiteral("返回"));
    m_backButton->setAutoDefault(false);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_promptLabel);
    lay->addWidget(m_passwordEdit);
    auto* row = new QHBoxLayout;
    row->addWidget(m_confirmButton);
    row->addWidget(m_backButton);
    lay->addLayout(row);
    connect(m_passwordEdit, &QLineEdit::returnPressed, this, [this] { m_confirmButton->setFocus(); });
    connect(m_confirmButton, &QPushButton::clicked, this, &DiscountPasswordDialog::confirm);
    connect(m_backButton, &QPushButton::clicked, this, &DiscountPasswordDialog::back);
}

void DiscountPasswordDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    prepareOnShow();
}

// Empties both the stored password and the field on each showing. Closing the box by any way other
// than confirm therefore leaves m_password empty, which manualDiscountToggled takes as a cancelled
// prompt.
void DiscountPasswordDialog::prepareOnShow()
{
    m_password.clear();
    m_passwordEdit->clear();
    m_passwordEdit->setFocus();
}

// An empty entry keeps the box open, so an accepted box has a non-empty password. It is not
// checked for correctness here; the caller does that after the box has closed.
void DiscountPasswordDialog::confirm()
{
    if (m_passwordEdit->text().isEmpty()) {
        InfoBox(QStringLiteral("密码不能为空！"));
        m_passwordEdit->setFocus();
        return;
    }
    m_password = m_passwordEdit->text();
    accept();
}

void DiscountPasswordDialog::back()
{
    m_password.clear();
    reject();
}

// ---- checkout dialog ----

CheckoutDialog::CheckoutDialog(const CheckoutStart& start, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormqrjz"));
    setWindowTitle(QStringLiteral("消费结帐"));
    // CustomizeWindowHint with just the title hint gives a title bar without a close button.
    // Together with keyPressEvent swallowing Escape, this leads the user out through the two
    // buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    m_methodCombo = new QComboBox(this);
    m_methodCombo->setObjectName(QStringLiteral("ComboBox1"));
    // The position in this list is the payment method number that goes into CheckoutInput::method,
    // with -1 for none, so the captions must keep the order of the method constants.
    m_methodCombo->addItems(MethodCaptions(MethodList::Checkout));

    m_roomNameEdit = MakeEdit(this, "Edit4");
    // The two room fields stay hidden and just carry the first room's number and name from the
    // start data to gatherInput.
    m_roomNameEdit->hide();
    m_roomNoEdit = MakeEdit(this, "Edit6");
    m_roomNoEdit->hide();

    m_basicPanel = new QWidget(this);
    m_basicPanel->setObjectName(QStringLiteral("basic"));
    m_totalLabel = MakeLabel(m_basicPanel, QStringLiteral("金额合计"), "Label5");
    m_totalEdit = MakeEdit(m_basicPanel, "Edit5", true);
    m_discountLabel = MakeLabel(m_basicPanel, QStringLiteral("优惠金额"), "Label6");
    m_discountEdit = MakeEdit(m_basicPanel, "Edit7");
    m_receivedLabel = MakeLabel(m_basicPanel, QStringLiteral("收到"), "Label1");
    m_receivedEdit = MakeEdit(m_basicPanel, "Edit1");
    m_changeLabel = MakeLabel(m_basicPanel, QStringLiteral("应找"), "Label2");
    m_changeEdit = MakeEdit(m_basicPanel, "Edit2", true);
    auto* basicGrid = new QGridLayout(m_basicPanel);
    basicGrid->addWidget(m_totalLabel, 0, 0);
    basicGrid->addWidget(m_totalEdit, 0, 1);
    basicGrid->addWidget(m_discountLabel, 1, 0);
    basicGrid->addWidget(m_discountEdit, 1, 1);
    basicGrid->addWidget(m_receivedLabel, 2, 0);
    basicGrid->addWidget(m_receivedEdit, 2, 1);
    basicGrid->addWidget(m_changeLabel, 3, 0);
    basicGrid->addWidget(m_changeEdit, 3, 1);

    m_company = MakeCompanyPanel(this);
    m_card = MakeCardPanel(this, "Label11", QStringLiteral("收到"), QString());

    m_depositEdit = MakeEdit(this, "Edit16");
    m_invoiceCheck = new QCheckBox(QStringLiteral("客户要发票开"), this);
    m_invoiceCheck->setObjectName(QStringLiteral("cb1"));
    m_invoiceAmountEdit = MakeEdit(this, "Edit3");
    m_invoiceUnitLabel = MakeLabel(this, QStringLiteral("元"), "Label4");
    m_manualDiscountCheck = new QCheckBox(QStringLiteral("手动折扣"), this);
    m_manualDiscountCheck->setObjectName(QStringLiteral("cb2"));
    m_manualRateEdit = MakeEdit(this, "Edit15");
    m_manualRateEdit->setText(QStringLiteral("0"));
    m_manualRateHintLabel = MakeLabel(this, QStringLiteral("(折扣如7.5等，10为不打折)"), "Label13");
    m_manualTotalLabel = MakeLabel(this, QString(), "LTS");
    m_confirmButton = MakeButton(this, "spSkinButton5", QStringLiteral("确定"));
    m_confirmButton->setAutoDefault(false);
    m_backButton = MakeButton(this, "spSkinButton1", QStringLiteral("返回"));
    m_backButton->setAutoDefault(false);
    m_startTimer = new QTimer(this);
    m_startTimer->setObjectName(QStringLiteral("Timer1"));
    m_startTimer->setInterval(500);
    // Fires once, half a second after the dialog is shown, and leads to chooseFirstMethod. Until
    // then no method has been prepared by methodChosen. Each way of closing stops the timer so
    // that it cannot act on a finished dialog.
    m_startTimer->setSingleShot(true);

    auto* lay = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(MakeLabel(this, QStringLiteral("结帐方式")));
    top->addWidget(m_methodCombo, 1);
    lay->addLayout(top);
    // The panels lie over the area of the total, discount and change.
    auto* area = new QGridLayout;
    // All three panels share grid cell 0,0, so they would be drawn over each other if more than
    // one were visible; showMethodFields sees to it that one is shown at a time.
    area->addWidget(m_basicPanel, 0, 0);
    area->addWidget(m_company.frame, 0, 0);
    area->addWidget(m_card.frame, 0, 0);
    lay->addLayout(area);
    auto* dep = new QHBoxLayout;
    dep->addWidget(MakeLabel(this, QStringLiteral("已收押金")));
    dep->addWidget(m_depositEdit, 1);
    lay->addLayout(dep);
    auto* inv = new QHBoxLayout;
    inv->addWidget(m_invoiceCheck);
    inv->addWidget(m_invoiceAmountEdit);
    inv->addWidget(m_invoiceUnitLabel);
    lay->addLayout(inv);
    auto* man = new QHBoxLayout;
    man->addWidget(m_manualDiscountCheck);
    man->addWidget(m_manualRateEdit);
    man->addWidget(m_manualRateHintLabel);
    lay->addLayout(man);
    lay->addWidget(m_manualTotalLabel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_confirmButton);
    buttons->addWidget(m_backButton);
    lay->addLayout(buttons);
    setFixedSize(420, 420);

    m_invoiceAmountEdit->hide();
    m_invoiceUnitLabel->hide();
    m_manualRateEdit->hide();
    m_manualRateHintLabel->hide();
    m_company.frame->hide();
    m_card.frame->hide();

    m_roomNoEdit->setText(start.roomNo);
    m_roomNameEdit->setText(start.roomName);
    m_totalEdit->setText(start.total.toShortText());
    m_depositEdit->setText(start.deposit.toShortText());

    m_receivedEdit->installEventFilter(this);
    m_discountEdit->installEventFilter(this);
    m_card.cardNo->installEventFilter(this);
    m_manualRateEdit->installEventFilter(this);

    connect(m_startTimer, &QTimer::timeout, this, &CheckoutDialog::chooseFirstMethod);
    // activated is emitted for a choice by the user, not for setCurrentIndex. That is why
    // chooseFirstMethod calls methodChosen itself, and why refilling the company list does not run
    // companyChosen.
    connect(m_methodCombo, &QComboBox::activated, this, &CheckoutDialog::methodChosen);
    connect(m_company.company, &QComboBox::activated, this, &CheckoutDialog::companyChosen);
    connect(m_receivedEdit, &QLineEdit::textChanged, this, &CheckoutDialog::updateChange);
    connect(m_card.amount, &QLineEdit::textChanged, this, &CheckoutDialog::updateCardChange);
    connect(m_manualRateEdit, &QLineEdit::textChanged, this, &CheckoutDialog::manualRateChanged);
    connect(m_card.cardNo, &QLineEdit::returnPressed, this, [this] {
        if (!m_card.cardNo->text().isEmpty())
            m_card.password->setFocus();
    });
    connect(m_invoiceCheck, &QCheckBox::clicked, this, &CheckoutDialog::invoiceToggled);
    // clicked, unlike toggled, is not emitted by setChecked. The code can thus untick the box
    // without starting manualDiscountToggled again, but each such place has to hide the rate field
    // and clear the total by itself.
    connect(m_manualDiscountCheck, &QCheckBox::clicked, this, &CheckoutDialog::manualDiscountToggled);
    connect(m_confirmButton, &QPushButton::clicked, this, &CheckoutDialog::confirm);
    connect(m_backButton, &QPushButton::clicked, this, &CheckoutDialog::back);
}

// Checks amounts and looks up the card when the field loses the focus, and filters keys for the
// manual rate. Focus events are passed on to the base class, so the edit still handles them; a bad
// amount is reported but does not hold the user in the field.
bool CheckoutDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_receivedEdit)
            Guarded([this] { checkReceived(); });
        else if (watched == m_discountEdit)
            Guarded([this] { checkDiscount(); });
        else if (watched == m_card.cardNo)
            Guarded([this] { lookUpCard(); });
    } else if (watched == m_manualRateEdit && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const QString t = k->text();
        // Keys without text, such as the arrows, pass, as do Backspace, Escape, digits and the
        // dot. A minus sign, for example, beeps and is swallowed, so it never reaches the edit.
        const bool pass = k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Escape || t.isEmpty()
            || (t.size() == 1 && (t[0] == QLatin1Char('.') || t[0].isDigit()));
        if (!pass) {
            QApplication::beep();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CheckoutDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    prepareOnShow();
}

void CheckoutDialog::prepareOnShow()
{
    m_discountEdit->setText(QStringLiteral("0"));
    m_discountEdit->show();
    m_discountLabel->show();
    m_startTimer->start();
}

// Brings the dialog into the state of the first method, then offers the deposit as the amount
// received. Setting that text runs updateChange: a deposit of 200 on a total of 300 shows a change
// of -100, the part still to be paid. The method must be prepared first, since methodChosen sets
// the discount the change is worked out with.
void CheckoutDialog::chooseFirstMethod()
{
    m_startTimer->stop();
    m_methodCombo->setCurrentIndex(-1);
    m_methodCombo->setCurrentIndex(0);
    methodChosen();
    if (!m_depositEdit->text().isEmpty())
        m_receivedEdit->setText(m_depositEdit->text());
}

// Picks the panel by method: card, company for a sign bill, or the basic one for the rest. It
// touches visibility, captions and the read-only state, not amounts or rates, so methodChosen
// resets those itself.
void CheckoutDialog::showMethodFields(int m)
{
    const bool card = MethodIsCard(m);
    const bool sign = m == MethodSignBill;
    m_basicPanel->setVisible(!card && !sign);
    m_company.frame->setVisible(sign);
    m_card.frame->setVisible(card);
    m_totalLabel->setVisible(!card && !sign);
    // This caption is also read back for error texts by checkDiscount and gatherInput, so a
    // message names the field as the user sees it.
    m_discountLabel->setText(m == MethodCashVoucher ? QStringLiteral("其中赠卷金额") : QStringLiteral("优惠金额"));
    const bool change = MethodGivesChange(MethodList::Checkout, m);
    m_receivedLabel->setVisible(change);
    m_receivedEdit->setVisible(change);
    m_changeLabel->setVisible(change);
    m_changeEdit->setVisible(change);
    m_card.amountLabel->setText(m == MethodStoredCard ? QStringLiteral("余额") : QStringLiteral("收到"));
    // One edit has two uses: with a stored-value card it shows the balance and must not be typed
    // over, with a plain card it takes the amount received, from which updateCardChange works out
    // the change.
    m_card.amount->setReadOnly(m == MethodStoredCard);
    m_card.changeLabel->setVisible(m == MethodPlainCard);
    m_card.change->setVisible(m == MethodPlainCard);
}

void CheckoutDialog::methodChosen()
{
    const int m = method();
    if (m < 0)
        return;
    // A rate previewed for the former method must not stay on the lines.
    ResetWorkLineRates();
    // The rates have just been taken off the lines, so a card looked up earlier no longer counts
    // as applied; lookUpCard has to succeed again before gatherInput accepts it.
    m_cardApplied = false;
    if (m_manualDiscountCheck->isChecked()) {
        m_manualDiscountCheck->setChecked(false);
        m_manualTotalLabel->clear();
        m_manualRateEdit->hide();
        m_manualRateHintLabel->hide();
    }
    m_discountEdit->setText(QStringLiteral("0"));
    if (MethodIsCard(m))
        m_card.change->setText(QStringLiteral("0"));
    showMethodFields(m);
    if (m == MethodSignBill) {
        m_company.company->clear();
        // The visible text is number, blank, name and goes to the commit as companyText; the bare
        // number is kept as item data for looking the company up.
        for (const SignBillCompany& c : SignBillCompanies())
            m_company.company->addItem(c.companyNo + QLatin1Char(' ') + c.companyName, c.companyNo);
        // Adding the first item to an empty combo box selects it. Without this line a company
        // would appear chosen although nobody picked it and its rate was not applied.
        m_company.company->setCurrentIndex(-1);
        m_company.due->clear();
    }
    if (MethodIsCard(m) && !m_card.cardNo->text().isEmpty())
        lookUpCard(); // the card kept in the panel gets its rate again
    else
        m_card.due->clear();
}

QWidget* CheckoutDialog::fieldOf(CheckoutField field) const
{
    switch (field) {
    case CheckoutField::DiscountAmount:
        return m_discountEdit;
    case CheckoutField::ManualRate:
        return m_manualRateEdit;
    case CheckoutField::None:
        break;
    }
    return nullptr;
}

// The label is the store for the discounted total: "打折后金额:255" gives 255. An empty label, or a
// rest that is no amount, gives 0.
Money CheckoutDialog::manualTotal() const
{
    QString t = m_manualTotalLabel->text();
    if (t.isEmpty())
        t = QStringLiteral("000000000000");
    const QString rest = t.startsWith(kManualTotalPrefix) ? t.mid(kManualTotalPrefix.size()).trimmed() : t.trimmed();
    return Money::parse(rest).value_or(Money());
}

// Previews received − due + discount: 300 received on a total of 280 with 10 off gives 30.
// Unreadable input just empties the change, as this runs on each keystroke. The commit works out
// the final figure, which settle then puts in the field.
void CheckoutDialog::updateChange()
{
    if (m_receivedEdit->text().isEmpty()) {
        m_changeEdit->clear();
        return;
    }
    if (m_discountEdit->text().isEmpty())
        m_discountEdit->setText(QStringLiteral("0"));
    if (m_totalEdit->text().isEmpty())
        m_totalEdit->setText(QStringLiteral("0"));
    const auto got = amountOf(m_receivedEdit);
    const auto total = shownAmountOf(m_totalEdit);
    const auto discount = amountOf(m_discountEdit);
    if (!got || !total || !discount) {
        m_changeEdit->clear(); // reported when the field is left
        return;
    }
    Money due = *total;
    // The total field keeps the undiscounted sum, so with a manual rate entered the amount due
    // comes from the manual total label instead.
    if (m_manualDiscountCheck->isChecked() && !m_manualRateEdit->text().isEmpty())
        due = manualTotal();
    m_changeEdit->setText((*got - due + *discount).toShortText());
}

void CheckoutDialog::checkReceived()
{
    if (m_discountEdit->text().isEmpty())
        m_discountEdit->setText(QStringLiteral("0"));
    if (m_totalEdit->text().isEmpty())
        m_totalEdit->setText(QStringLiteral("0"));
    if (!m_receivedEdit->text().isEmpty() && !amountOf(m_receivedEdit))
        InfoBox(notAnAmount(QStringLiteral("收到")));
}

void CheckoutDialog::checkDiscount()
{
    if (!amountOf(m_discountEdit))
        InfoBox(notAnAmount(m_discountLabel->text()));
}

void CheckoutDialog::invoiceToggled()
{
    m_invoiceAmountEdit->setVisible(m_invoiceCheck->isChecked());
    m_invoiceUnitLabel->setVisible(m_invoiceCheck->isChecked());
}

// Ticking passes through the password prompt, the password check and the method check, and a
// failure at any of them unticks the box again. Unticking by the user clears the preview and takes
// the rate off the lines.
void CheckoutDialog::manualDiscountToggled()
{
    if (!m_manualDiscountCheck->isChecked()) {
        m_manualTotalLabel->clear();
        m_manualRateEdit->hide();
        m_manualRateHintLabel->hide();
        ResetWorkLineRates();
        return;
    }
    QString typed;
    {
        DiscountPasswordDialog box(this);
        RunModal(&box);
        typed = box.password();
    } // the password does not outlive this check
    if (typed.isEmpty()) {
        m_manualDiscountCheck->setChecked(false);
        return;
    }
    if (!CheckManualDiscountPassword(typed)) {
        InfoBox(QStringLiteral("密码不对！"));
        m_manualDiscountCheck->setChecked(false);
        return;
    }
    m_manualRateEdit->show();
    m_manualRateHintLabel->show();
    if (!MethodAllowsManualRate(method())) {
        InfoBox(QStringLiteral("此种结算方式不支持手动折扣"));
        m_manualDiscountCheck->setChecked(false);
        m_manualRateEdit->hide();
        m_manualRateHintLabel->hide();
        return;
    }
    // Setting a text the edit already holds emits no textChanged, so for "10" the handler has to
    // be called directly. With any other text, such as the initial "0", setText triggers it.
    if (m_manualRateEdit->text() == QStringLiteral("10"))
        manualRateChanged();
    else
        m_manualRateEdit->setText(QStringLiteral("10"));
}

// Runs on each change of the text, so typing 7.5 previews 7 on the way. Each pass resets the lines
// before applying the new rate, so that it replaces the preceding preview.
void CheckoutDialog::manualRateChanged()
{
    if (!m_manualDiscountCheck->isChecked())
        return;
    ResetWorkLineRates();
    const QString t = m_manualRateEdit->text().trimmed();
    double rate = 0;
    // An empty, zero or unreadable entry counts as not finished: the total is cleared without a
    // message. Other numbers that IsValidRate refuses bring up a box.
    if (t.isEmpty() || t == QStringLiteral("0") || !ParseNumber(t, &rate) || rate == 0) {
        m_manualTotalLabel->clear();
        return;
    }
    if (!IsValidRate(rate)) {
        m_manualTotalLabel->clear();
        InfoBox(InvalidRateText());
        return;
    }
    // Replaces the previous rate's total while the lines are being changed, so manualTotal cannot
    // return an outdated amount in between.
    m_manualTotalLabel->setText(QStringLiteral("0"));
    ApplyRateToWorkLines(rate, RateScope::ManualRate);
    m_manualTotalLabel->setText(kManualTotalPrefix + WorkLinesDiscountedTotal().toShortText());
}

// Finds the card, checks it against the method and previews its rate on the lines. Rate, amount
// due and m_cardApplied are cleared first, so each early return below leaves the card unapplied.
// It is called on leaving the number field, on a change of method and from gatherInput.
void CheckoutDialog::lookUpCard()
{
    const int m = method();
    if (!MethodIsCard(m))
        return;
    const QString typed = m_card.cardNo->text();
    if (typed.isEmpty())
        return;
    ResetWorkLineRates();
    m_cardApplied = false;
    m_card.due->clear();
    MemberCard card;
    if (!FindMemberCard(typed, &card)) {
        InfoBox(QStringLiteral("不存在此会员卡号！"));
        m_card.cardNo->clear();
        return;
    }
    m_card.holder->setText(card.holder);
    // The user may have typed a telephone number; the field is overwritten with the real card
    // number, which gatherInput later hands to the commit.
    m_card.cardNo->setText(card.cardNo);
    // This fires updateCardChange at once, which does nothing because the amount due is still
    // empty. Hence the explicit call at the end, after the due is set.
    m_card.amount->setText(card.balance.toShortText());
    if (m == MethodStoredCard && card.kind != CardKind::StoredValue) {
        InfoBox(QStringLiteral("此卡不是储值卡！"));
        return;
    }
    if (m == MethodPlainCard && card.kind != CardKind::WithoutStoredValue) {
        InfoBox(QStringLiteral("此卡不是非储值卡！"));
        return;
    }
    if (!card.typeFound) {
        InfoBox(QStringLiteral("卡类型不存在！"));
        return;
    }
    if (!IsValidRate(card.rate)) {
        InfoBox(InvalidRateText());
        return;
    }
    ApplyRateToWorkLines(card.rate, RateScope::AllLines);
    m_card.due->setText(WorkLinesDiscountedTotal().toShortText());
    m_cardApplied = true;
    updateCardChange();
}

// Plain cards only: 100 received with 85 due gives 15. It returns early while either field is
// empty, and an unreadable amount leaves the former change standing.
void CheckoutDialog::updateCardChange()
{
    if (method() != MethodPlainCard || m_card.amount->text().isEmpty() || m_card.due->text().isEmpty())
        return;
    const auto got = amountOf(m_card.amount);
    const auto due = shownAmountOf(m_card.due);
    if (got && due)
        m_card.change->setText((*got - *due).toShortText());
}

// Takes the former company's rate off before anything else, so a failed lookup or a refused rate
// leaves the lines without a preview and the amount due empty.
void CheckoutDialog::companyChosen()
{
    ResetWorkLineRates();
    SignBillCompany company;
    if (m_company.company->currentIndex() < 0
        || !FindSignBillCompany(m_company.company->currentData().toString(), &company)) {
        InfoBox(QStringLiteral("请先选择签单单位"));
        m_company.due->clear();
        return;
    }
    if (!IsValidRate(company.discount)) {
        InfoBox(InvalidRateText());
        m_company.due->clear();
        return;
    }
    ApplyRateToWorkLines(company.discount, RateScope::AllLines);
    m_company.due->setText(WorkLinesDiscountedTotal().toShortText());
}

// Fills the input for the commit, or returns false. On false, *problem holds the text to show, or
// is empty when the user has already been told; confirm relies on this to avoid a second or blank
// box.
bool CheckoutDialog::gatherInput(CheckoutInput* in, QString* problem)
{
    problem->clear();
    const int m = method();
    *in = CheckoutInput {};
    in->method = m;
    if (m < 0)
        return true; // the commit refuses it with its own text
    in->methodText = m_methodCombo->currentText();
    struct Field {
        QLineEdit* edit;
        QString caption;
        Money* out;
        std::optional<Money> (*read)(const QLineEdit*);
    };
    // Used here as the upper limit for the discount or voucher. It is not passed on, as the commit
    // takes the bill's total from the work lines.
    Money total;
    const QList<Field> fields {
        {m_totalEdit, QStringLiteral("金额合计"), &total, shownAmountOf},
        {m_discountEdit, m_discountLabel->text(), &in->discount, amountOf},
        {m_depositEdit, QStringLiteral("已收押金"), &in->deposit, amountOf},
        {m_receivedEdit, QStringLiteral("收到"), &in->received, amountOf},
    };
    // Fields are read in table order and the first unreadable one ends the check. Each has its own
    // reader, because the total may exceed the range allowed for typed amounts.
    for (const Field& f : fields) {
        const auto a = f.read(f.edit);
        if (!a) {
            *problem = notAnAmount(f.caption);
            return false;
        }
        *f.out = *a;
    }
    // An empty field and a typed 0 both read as amount 0; this flag keeps them apart, so that
    // change is worked out only when something was entered.
    in->hasReceived = !m_receivedEdit->text().trimmed().isEmpty();
    in->invoice = m_invoiceCheck->isChecked();
    if (in->invoice) {
        const auto a = amountOf(m_invoiceAmountEdit);
        if (!a) {
            *problem = notAnAmount(QStringLiteral("发票金额"));
            return false;
        }
        in->invoiceAmount = *a;
    }

    Money due = total;
    in->manualDiscount = m_manualDiscountCheck->isChecked();
    if (in->manualDiscount) {
        double rate = 0;
        if (!ParseNumber(m_manualRateEdit->text().trimmed(), &rate)) {
            *problem = QStringLiteral("打折数据格式不对！");
            m_manualRateEdit->setFocus();
            return false;
        }
        if (!IsValidRate(rate)) {
            *problem = InvalidRateText();
            return false;
        }
        in->manualRate = rate;
        // Discount limits apply to the amount after the manual rate: with a total of 300 reduced
        // to 240, the check below uses 240.
        due = manualTotal();
    }
    if (m == MethodSignBill) {
        SignBillCompany company;
        if (m_company.company->currentIndex() < 0
            || !FindSignBillCompany(m_company.company->currentData().toString(), &company)) {
            *problem = QStringLiteral("签单单位不能为空！");
            return false;
        }
        if (!IsValidRate(company.discount)) {
            *problem = InvalidRateText();
            return false;
        }
        in->companyText = m_company.company->currentText();
    }
    if (MethodIsCard(m)) {
        if (!m_cardApplied) {
            // Leaving an unknown number empties the field, so an empty field too is a card that does not exist.
            MemberCard card;
            if (!FindMemberCard(m_card.cardNo->text(), &card)) {
                *problem = QStringLiteral("卡号不存在,不能消费！");
                return false;
            }
            lookUpCard(); // shows why the card cannot pay
            // lookUpCard has shown its own message by now, so *problem stays empty. If the lookup
            // succeeds this time, the checkout simply goes on.
            if (!m_cardApplied)
                return false;
        }
        // Must be read after the lookup above, which may have replaced the typed text by the card
        // number.
        in->cardNo = m_card.cardNo->text();
        in->cardPassword = m_card.password->text();
        in->holderName = m_card.holder->text();
    }
    if (MethodHasDiscountAmount(m)) {
        *problem = DiscountAmountProblem(in->discount, due);
        // An empty text from DiscountAmountProblem means the amount is acceptable. The voucher
        // part is tested here instead, both ends included: with 100 due, 0 and 100 pass and 100.01
        // is refused.
        if (!problem->isEmpty())
            return false;
    } else if (m == MethodCashVoucher && (in->discount < Money() || in->discount > due)) {
        *problem = QStringLiteral("赠卷金额必须在0和应收金额之间！");
        return false;
    }
    in->roomNo = m_roomNoEdit->text();
    in->roomName = m_roomNameEdit->text();
    return true;
}

// A refusal at either step leaves the dialog open with its input. m_settled is set before closing
// so that a later reject would not reset the work lines, which the commit has already dealt with.
void CheckoutDialog::confirm()
{
    CheckoutInput input;
    QString problem;
    if (!gatherInput(&input, &problem)) {
        if (!problem.isEmpty())
            InfoBox(problem);
        return;
    }
    if (!settle(input))
        return;
    m_settled = true;
    m_startTimer->stop();
    accept();
}

// Commits first and prints afterwards from the copy of the bill in the result. Returns false just
// for a refused or failed commit.
bool CheckoutDialog::settle(const CheckoutInput& input)
{
    const CheckoutResult r = CommitCheckout(input);
    if (!r.ok) {
        if (r.uncheckManual) {
            m_manualDiscountCheck->setChecked(false);
            m_manualTotalLabel->clear();
            m_manualRateEdit->hide();
            m_manualRateHintLabel->hide();
        }
        if (!r.message.isEmpty())
            InfoBox(r.message);
        // Comes after the message box so that the focus goes to the field once the box is closed;
        // fieldOf gives null when the commit named no field.
        if (QWidget* field = fieldOf(r.focus))
            field->setFocus();
        return false;
    }
    if (r.bill.hasReceived)
        m_changeEdit->setText(r.change.toShortText());
    const QString printError = PrintCheckoutReceipt(r.bill);
    m_discountEdit->setText(QStringLiteral("0"));
    if (method() == MethodPlainCard)
        m_card.change->clear();
    // The bill is already committed here, so a printing error is a warning and the method still
    // returns true; returning false would keep the dialog open on settled rooms.
    if (!printError.isEmpty())
        WarningBox(printError);
    return true;
}

void CheckoutDialog::back()
{
    reject();
}

// Leaving without settling takes the previewed rates off the work lines, which would otherwise
// stay there. "返回" comes through here, and so does a window close, since QDialog::closeEvent calls
// reject while the dialog is visible.
void CheckoutDialog::reject()
{
    m_startTimer->stop();
    if (!m_settled)
        ResetWorkLineRates();
    QDialog::reject();
}

void CheckoutDialog::closeEvent(QCloseEvent* e)
{
    m_startTimer->stop();
    QDialog::closeEvent(e);
}

void CheckoutDialog::keyPressEvent(QKeyEvent* e)
{
    // It closes only through "返回" or a settled "确定".
    if (e->key() == Qt::Key_Escape) {
        e->ignore();
        return;
    }
    QDialog::keyPressEvent(e);
}
