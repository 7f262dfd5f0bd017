// "口令修改": a card's password changed by its holder, or reset by the administrator.
#include "members/card_password_screen.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "core/globals.h"
#include "core/settings.h"
#include "members/card_loss_layout.h"
#include "members/card_password.h"
#include "members/card_password_check.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"

// Lets a holder change a card's password and an administrator reset it. Enter leads from the card
// number through the old, new and repeated password, and at the last field it starts change(), as
// the 确定 button does. The window checks only what it can see in its fields; ChangeCardPassword()
// and ResetCardPassword() decide on the rest and return a refusal text, which is shown as it is.
// After a successful change the window closes, while after a reset it stays open.
QPointer<CardPasswordWindow> dgdwfm;

CardPasswordWindow::CardPasswordWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tdgdwfm"));
    setWindowTitle(QStringLiteral("口令修改"));
    // Closing destroys the window, and a QPointer to it then becomes null by itself.
    setAttribute(Qt::WA_DeleteOnClose);

    m_cardEdit = MakeCardNumberEdit(this, "Edit4");
    m_oldEdit = MakeEdit(this, "Edit1");
    m_newEdit = MakeEdit(this, "Edit2");
    m_confirmEdit = MakeEdit(this, "Edit3");
    // Zero digits are allowed so that a field can be emptied while editing. The lower limit of one
    // digit is enforced by change() and CheckNewCardPassword().
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,7}")), this);
    for (QLineEdit* e : {m_oldEdit, m_newEdit, m_confirmEdit}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(7);
    }
    // Only the two fields for the new password are held to digits; the old password is limited in
    // length alone.
    m_newEdit->setValidator(digits);
    m_confirmEdit->setValidator(digits);
    m_confirmButton = MakeButton(this, "spSkinButton1", QStringLiteral("确定"));
    m_resetButton = MakeButton(this, "spSkinButton3", QStringLiteral("重置密码"));
    m_backButton = MakeButton(this, "spSkinButton2", QStringLiteral("返回"));
    m_helpButton = MakeButton(this, "BitBtn9", QStringLiteral("帮助&H"));

    auto* form = new QFormLayout;
    form->addRow(MakeLabel(this, QStringLiteral("卡号")), m_cardEdit);
    form->addRow(MakeLabel(this, QStringLiteral("原始口令")), m_oldEdit);
    form->addRow(MakeLabel(this, QStringLiteral("修改口令")), m_newEdit);
    form->addRow(MakeLabel(this, QStringLiteral("确认口令")), m_confirmEdit);
    LayOutCardScreen(this, form, {m_confirmButton, m_resetButton, m_backButton, m_helpButton}, m_backButton,
        m_helpButton, card_help::kPassword, {},
        {MakeLabel(this, QStringLiteral("提示：密码为数字,且最长不超过7位！"))});

    connect(m_cardEdit, &QLineEdit::returnPressed, m_oldEdit, qOverload<>(&QWidget::setFocus));
    connect(m_oldEdit, &QLineEdit::returnPressed, this, &CardPasswordWindow::oldPasswordEntered);
    connect(m_newEdit, &QLineEdit::returnPressed, this, &CardPasswordWindow::newPasswordEntered);
    connect(m_confirmEdit, &QLineEdit::returnPressed, this, &CardPasswordWindow::confirmationEntered);
    connect(m_confirmButton, &QPushButton::clicked, this, &CardPasswordWindow::change);
    connect(m_resetButton, &QPushButton::clicked, this, &CardPasswordWindow::reset);
}

void CardPasswordWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Each time the window is shown, typing starts at the card number.
    m_cardEdit->setFocus();
}

void CardPasswordWindow::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        CloseTaskWindow(this);
        return;
    }
    // Other keys go on to QWidget, which ignores those it does not use, so that they can still
    // reach a parent.
    QWidget::keyPressEvent(e);
}

void CardPasswordWindow::oldPasswordEntered()
{
    // After the message the focus stays where it was, and the operator can type at once.
    if (m_oldEdit->text().isEmpty()) {
        InfoBox(QStringLiteral("原始密码不能为空!"));
        return;
    }
    m_newEdit->setFocus();
}

void CardPasswordWindow::newPasswordEntered()
{
    if (m_newEdit->text().isEmpty()) {
        InfoBox(QStringLiteral("修改密码不能为空!"));
        return;
    }
    m_confirmEdit->setFocus();
}

void CardPasswordWindow::confirmationEntered()
{
    if (m_confirmEdit->text().isEmpty()) {
        InfoBox(QStringLiteral("确认密码不能为空!"));
        return;
    }
    if (m_confirmEdit->text() != m_newEdit->text()) {
        InfoBox(QStringLiteral("确认口令与修改口令不相同!"));
        return;
    }
    // change() repeats these checks because the button calls it directly, without passing through
    // here.
    change();
}

void CardPasswordWindow::change()
{
    // Listed in the order of the fields on the screen: the first empty one is reported and gets
    // the focus, and the others wait for the next try.
    const struct {
        QLineEdit* edit;
        const char* text;
    } required[] = {
        {m_oldEdit, "原始密码框不能为空!"}, {m_newEdit, "修改密码框不能为空!"}, {m_confirmEdit, "确认密码框不能为空!"}};
    for (const auto& r : required) {
        if (r.edit->text().isEmpty()) {
            InfoBox(QString::fromUtf8(r.text));
            r.edit->setFocus();
            return;
        }
    }
    if (m_confirmEdit->text() != m_newEdit->text()) {
        InfoBox(QStringLiteral("确认口令与修改口令不相同!"));
        return;
    }
    Guarded([this] {
        // The card number goes in as typed, since ChangeCardPassword() puts it through
        // CardNumber() itself. The repeated password serves as the new one, as both were just
        // found equal.
        const QString refused = ChangeCardPassword(m_cardEdit->text(), m_oldEdit->text(), m_confirmEdit->text());
        if (!refused.isEmpty()) {
            InfoBox(refused);
            return;
        }
        InfoBox(QStringLiteral("你的个人密码已经成功修改!"));
        // This stays the last step because the window is destroyed with its closing.
        CloseTaskWindow(this);
    });
}

void CardPasswordWindow::reset()
{
    // ResetCardPassword() checks this again; asking here spares other operators the question about
    // the card.
    if (!IsAdminLogin()) {
        InfoBox(NotAdminText());
        return;
    }
    const QString cardNo = CardNumber(m_cardEdit->text());
    if (cardNo.isEmpty()) {
        InfoBox(QStringLiteral("卡号不能为空!"));
        m_cardEdit->setFocus();
        return;
    }
    Guarded([this, cardNo] {
        // This first read supplies the holder's name for the question. ResetCardPassword() reads
        // the card again in its own transaction, so a card removed while the question was open is
        // still refused.
        const auto card = ReadCard(cardNo);
        if (!card) {
            InfoBox(UnknownMemberText());
            return;
        }
        // Anything but yes ends here, before the stored password is touched.
        if (!AskYesNo(QStringLiteral("您确定要重填卡号:") + card->cardNo + QStringLiteral("姓名:") + card->holder))
            return;
        if (const QString refused = ResetCardPassword(card->cardNo); !refused.isEmpty()) {
            InfoBox(refused);
            return;
        }
        // The administrator who reset it tells the holder the new password.
        InfoBox(QStringLiteral("重置成功，现在密码为：") + AppSettings().cardResetPassword);
    });
}
