// "退卡操作": a member card taken back, its balance paid out.
#include "members/card_refund_screen.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "members/card_loss_layout.h"
#include "members/card_refund.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"

// Collects a card number and password, passes them to RefundCard and reports a failure, a refusal
// or the amount to pay out. Enter in the card field moves to the password, and Enter there reaches
// refund() through passwordEntered(), while the confirm button calls refund() directly. The card
// checks and database work belong to RefundCard; the window handles messages and focus. It is
// deleted on closing, after which a QPointer to it reads null.
QPointer<CardRefundWindow> dgdwfmtk;

CardRefundWindow::CardRefundWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tdgdwfmtk"));
    setWindowTitle(QStringLiteral("退卡操作"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_cardEdit = MakeCardNumberEdit(this, "Edit2");
    m_passwordEdit = MakeEdit(this, "Edit1");
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_confirmButton = MakeButton(this, "spSkinButton2", QStringLiteral("确定"));
    m_backButton = MakeButton(this, "spSkinButton1", QStringLiteral("返回"));
    m_helpButton = MakeButton(this, "BitBtn9", QStringLiteral("帮助&H"));

    auto* form = new QFormLayout;
    form->addRow(MakeLabel(this, QStringLiteral("卡号")), m_cardEdit);
    form->addRow(MakeLabel(this, QStringLiteral("原始口令")), m_passwordEdit);
    LayOutCardScreen(
        this, form, {m_confirmButton, m_backButton, m_helpButton}, m_backButton, m_helpButton, card_help::kRefund);

    // setFocus also has an overload taking a focus reason, so the version without arguments must
    // be picked explicitly.
    connect(m_cardEdit, &QLineEdit::returnPressed, m_passwordEdit, qOverload<>(&QWidget::setFocus));
    connect(m_passwordEdit, &QLineEdit::returnPressed, this, &CardRefundWindow::passwordEntered);
    connect(m_confirmButton, &QPushButton::clicked, this, &CardRefundWindow::refund);
}

void CardRefundWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    m_cardEdit->setFocus();
}

void CardRefundWindow::keyPressEvent(QKeyEvent* e)
{
    // Escape is consumed here and does not reach the base class.
    if (e->key() == Qt::Key_Escape) {
        CloseTaskWindow(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

void CardRefundWindow::passwordEntered()
{
    if (m_passwordEdit->text() == QString(16, QLatin1Char('7'))) {
        InfoBox(QStringLiteral("原始密码不能为空!"));
        return;
    }
    // An empty password is passed on as well, since RefundCard demands one only where the card
    // needs it.
    refund();
}

void CardRefundWindow::refund()
{
    CardRefund result;
    QString failure;
    {
        // The inner block ends the WaitScope before any message box opens.
        WaitBox().setWindowTitle(QStringLiteral("电脑正在读卡..."));
        WaitScope wait(QStringLiteral("电脑正在读您的卡,请稍等..."));
        // Everything is caught and kept as text, because an exception must not escape from a slot
        // into Qt's event loop.
        try {
            result = RefundCard(m_cardEdit->text(), m_passwordEdit->text());
        } catch (...) {
            failure = ExceptionText(std::current_exception());
        }
    }
    // Must be tested before the refusal: after an exception the result is still
    // default-constructed, and its empty refusal would read as a completed refund.
    if (!failure.isEmpty()) {
        ErrorBox(failure);
        return;
    }
    if (!result.refusal.isEmpty()) {
        InfoBox(result.refusal);
        // Both fields keep their text after a refusal, so the operator can correct the entry and
        // try again.
        if (result.wrongPassword)
            m_passwordEdit->setFocus();
        return;
    }
    // Cleared only after success, so a second press cannot submit the same card again.
    m_cardEdit->clear();
    m_passwordEdit->clear();
    m_passwordEdit->setFocus();
    InfoBox(QStringLiteral("退卡完成!应退金额为：") + result.amount.toShortText());
}
