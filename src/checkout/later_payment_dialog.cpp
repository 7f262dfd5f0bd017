// The later-payment dialogs' shared fields and handlers.
#include "checkout/later_payment_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "checkout/receipts.h"
#include "core/globals.h"
#include "core/routines.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"

// Builds the fields the later-payment dialogs share and runs the payment in a fixed order, leaving
// the method's effects and the payment itself to the derived dialog. showBill fills in the bill,
// each show event calls prepareOnShow, and typing recalculates the change. confirm then calls pay,
// previews the receipt of a paid bill, lets the derived dialog clear its fields and accepts. The
// line edits are the working state: the change is calculated from their texts, not from stored
// amounts.
LaterPaymentDialog::LaterPaymentDialog(const char* objectName, MethodList list, QWidget* parent)
    : QDialog(parent), m_list(list)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    m_methodCombo = new QComboBox(this);
    m_methodCombo->setObjectName(QStringLiteral("ComboBox1"));
    m_methodCombo->addItems(MethodCaptions(list));
    // No method is chosen at first. The combo's activated signal comes from the user's choice
    // alone, so setting the index in code does not call methodChosen.
    m_methodCombo->setCurrentIndex(-1);
    m_totalEdit = MakeEdit(this, "Edit5", true);
    m_discountLabel = MakeLabel(this, QStringLiteral("优惠金额"), "Label6");
    m_discountEdit = MakeEdit(this, "Edit7");
    m_receivedLabel = MakeLabel(this, QStringLiteral("收到"), "Label2");
    m_receivedEdit = MakeEdit(this, "Edit1");
    m_changeLabel = MakeLabel(this, QStringLiteral("应找"), "Label3");
    m_changeEdit = MakeEdit(this, "Edit2", true);
    m_invoiceCheck = new QCheckBox(QStringLiteral("客户要发票开"), this);
    m_invoiceCheck->setObjectName(QStringLiteral("cb1"));
    m_invoiceAmountEdit = MakeEdit(this, "Edit3");
    m_invoiceUnitLabel = MakeLabel(this, QStringLiteral("元"), "Label4");
    m_roomNameEdit = MakeEdit(this, "Edit4");
    m_roomNoEdit = MakeEdit(this, "Edit6");
    m_confirmButton = MakeButton(this, "spSkinButton5", QStringLiteral("确定"));
    m_backButton = MakeButton(this, "spSkinButton1", QStringLiteral("返回"));
    // Push buttons in a dialog are auto-default; with that off, Enter in a field does not press
    // one of them.
    m_confirmButton->setAutoDefault(false);
    m_backButton->setAutoDefault(false);

    m_layout = new QGridLayout(this);
    m_layout->addWidget(MakeLabel(this, QStringLiteral("结帐方式")), 0, 0);
    m_layout->addWidget(m_methodCombo, 0, 1, 1, 2);
    m_layout->addWidget(MakeLabel(this, QStringLiteral("消费金额合计")), 1, 0);
    m_layout->addWidget(m_totalEdit, 1, 1, 1, 2);
    m_layout->addWidget(m_discountLabel, 2, 0);
    m_layout->addWidget(m_discountEdit, 2, 1, 1, 2);
    m_layout->addWidget(m_receivedLabel, 3, 0);
    m_layout->addWidget(m_receivedEdit, 3, 1, 1, 2);
    m_layout->addWidget(m_changeLabel, 4, 0);
    m_layout->addWidget(m_changeEdit, 4, 1, 1, 2);
    m_layout->addWidget(m_invoiceCheck, 5, 0);
    m_layout->addWidget(m_invoiceAmountEdit, 5, 1);
    m_layout->addWidget(m_invoiceUnitLabel, 5, 2);

    m_roomNameEdit->hide();
    m_roomNoEdit->hide();
    m_invoiceAmountEdit->hide();
    m_invoiceUnitLabel->hide();

    NumericKeyFilter::install(m_receivedEdit);
    NumericKeyFilter::install(m_discountEdit);
    m_receivedEdit->installEventFilter(this);
    connect(m_methodCombo, &QComboBox::activated, this, &LaterPaymentDialog::methodChosen);
    // textChanged also fires for setText, so a discount set in code recalculates the change too.
    // The total has no such connection.
    connect(m_receivedEdit, &QLineEdit::textChanged, this, &LaterPaymentDialog::updateChange);
    connect(m_discountEdit, &QLineEdit::textChanged, this, &LaterPaymentDialog::updateChange);
    connect(m_invoiceCheck, &QCheckBox::clicked, this, &LaterPaymentDialog::invoiceToggled);
    connect(m_confirmButton, &QPushButton::clicked, this, [this] { Guarded([this] { confirm(); }); });
    connect(m_backButton, &QPushButton::clicked, this, &LaterPaymentDialog::back);
}

// The change is cleared by hand because clearing the received amount does not do it: updateChange
// returns at once when that field is empty.
void LaterPaymentDialog::showBill(const QString& billNumber, const QString& roomNo, Money due)
{
    setBill(billNumber);
    m_roomNameEdit->setText(RoomNameOf(roomNo));
    m_totalEdit->setText(due.toShortText());
    m_roomNoEdit->setText(roomNo);
    m_receivedEdit->clear();
    m_changeEdit->clear();
}

// The combo was filled from the same list, so its index is also the position in m_list.
PaymentMethod LaterPaymentDialog::chosenMethod() const
{
    return MethodAt(m_list, m_methodCombo->currentIndex());
}

void LaterPaymentDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    prepareOnShow();
}

// Runs at each show, so a dialog used again starts with discount 0 and the discount row visible.
void LaterPaymentDialog::prepareOnShow()
{
    m_discountEdit->setText(QStringLiteral("0"));
    m_discountEdit->show();
    m_discountLabel->show();
}

// Changes visibility only: the texts stay, and updateChange still reads a hidden received amount.
void LaterPaymentDialog::showReceived(bool on)
{
    m_receivedLabel->setVisible(on);
    m_receivedEdit->setVisible(on);
    m_changeLabel->setVisible(on);
    m_changeEdit->setVisible(on);
}

void LaterPaymentDialog::updateChange()
{
    ShowChangeDue(m_receivedEdit, m_totalEdit, m_discountEdit, m_changeEdit);
}

// Runs on a click, not when the box is set in code; an amount already typed stays while hidden.
void LaterPaymentDialog::invoiceToggled()
{
    m_invoiceAmountEdit->setVisible(m_invoiceCheck->isChecked());
    m_invoiceUnitLabel->setVisible(m_invoiceCheck->isChecked());
}

bool LaterPaymentDialog::eventFilter(QObject* o, QEvent* e)
{
    // Leaving the field recalculates with the current total, whose own changes trigger nothing.
    // The event is passed on, so the edit still handles its loss of focus.
    if (o == m_receivedEdit && e->type() == QEvent::FocusOut)
        updateChange();
    return QDialog::eventFilter(o, e);
}

void LaterPaymentDialog::confirm()
{
    updateChange();
    const LaterPaymentOutcome out = pay();
    // An unpaid outcome leaves the dialog open with its entries, so the user can correct them and
    // confirm again.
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
    // Received and change keep their texts here; showBill empties them for the next bill.
    m_discountEdit->setText(QStringLiteral("0"));
    clearAfterPayment();
    accept();
}

void LaterPaymentDialog::back()
{
    reject();
}

// For example, received 100, total 88 and discount 8 give 100 − 88 + 8 = 20. A negative result is
// shown as it is.
void ShowChangeDue(QLineEdit* received, QLineEdit* total, QLineEdit* discount, QLineEdit* change)
{
    if (received->text().isEmpty())
        return;
    if (total->text().isEmpty())
        total->setText(QStringLiteral("0"));
    // Called from the discount's own textChanged, this setText re-enters updateChange once; the
    // inner call finds "0", not an empty text, so it goes no deeper.
    if (discount->text().isEmpty())
        discount->setText(QStringLiteral("0"));
    const auto r = ParseAmount(received->text());
    const auto t = Money::parseShown(total->text()); // the bill's, not typed: any amount
    const auto d = ParseAmount(discount->text());
    // Half-typed numbers leave the change as it was; the OK button names the field.
    if (r && t && d)
        change->setText((*r - *t + *d).toShortText());
}

void PreviewLaterPaymentReceipt(const LaterPaymentReceipt& receipt)
{
    BandedReport& r = FillLaterPaymentReceipt(receipt);
    // Replaces the left margin given when the form was built, at each preview.
    r.setLeftMargin(ReportLeftMargin());
    r.preview();
}
