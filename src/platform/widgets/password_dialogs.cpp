// The password entry dialogs.
#include "platform/widgets/password_dialogs.h"

#include <QAction>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"

namespace {

QLineEdit* passwordEdit(QWidget* parent, const char* name, int maxLength, bool numeric)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(maxLength);
    if (numeric)
        NumericKeyFilter::install(e);
    return e;
}

} // namespace

// Builds the fields the shape asks for and chains them by Enter: old, new, confirmation, then the
// checks in confirm(). Without askOld there is no old field, and showEvent() and confirm() test
// m_oldEdit for that.
PasswordEntryDialog::PasswordEntryDialog(QWidget* parent, const Shape& shape) : QDialog(parent)
{
    setObjectName(QLatin1String(shape.objectName));
    setWindowTitle(QStringLiteral("密码录入框"));
    auto* v = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    if (shape.askOld) {
        m_oldEdit = passwordEdit(this, "Edit1", shape.maxLength, true);
        form->addRow(QStringLiteral("请输入你的旧密码:"), m_oldEdit);
        connect(m_oldEdit, &QLineEdit::returnPressed, this, &PasswordEntryDialog::oldEntered);
    }
    m_newEdit = passwordEdit(this, "Edit2", shape.maxLength, true);
    // The confirmation may be left without the numeric filter. A letter typed there is still
    // caught, as it cannot match the numeric new password.
    m_confirmEdit = passwordEdit(this, "Edit3", shape.maxLength, shape.numericConfirmation);
    form->addRow(QStringLiteral("请输入你的新密码:"), m_newEdit);
    form->addRow(QStringLiteral("请确认你的新密码:"), m_confirmEdit);
    v->addLayout(form);
    if (!shape.hint.isEmpty()) {
        m_hintLabel = new QLabel(shape.hint, this);
        m_hintLabel->setObjectName(QStringLiteral("Label4"));
        v->addWidget(m_hintLabel);
    }
    m_okButton = new QPushButton(QStringLiteral("确定"), this);
    m_okButton->setObjectName(QStringLiteral("BitBtn1"));
    // Otherwise Enter in a field would also press 确定 and run the checks while later fields are
    // still empty.
    m_okButton->setAutoDefault(false);
    v->addWidget(m_okButton);
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    if (!shape.status.isEmpty())
        m_statusBar->showMessage(shape.status);
    v->addWidget(m_statusBar);

    // "退出" with Esc, as the dialogs' pop-up menu offers it.
    auto* exitAction = new QAction(QStringLiteral("退出"), this);
    exitAction->setObjectName(QStringLiteral("N1"));
    exitAction->setShortcut(QKeySequence(Qt::Key_Escape));
    // Adding the action to the dialog makes its shortcut work and also puts it in the pop-up menu,
    // which ActionsContextMenu builds from the widget's actions.
    addAction(exitAction);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(exitAction, &QAction::triggered, this, &PasswordEntryDialog::quit);

    connect(m_newEdit, &QLineEdit::returnPressed, this, &PasswordEntryDialog::newEntered);
    connect(m_confirmEdit, &QLineEdit::returnPressed, this, &PasswordEntryDialog::confirmEntered);
    connect(m_okButton, &QPushButton::clicked, this, &PasswordEntryDialog::confirm);
}

// Puts the cursor in the first field each time the dialog is shown.
void PasswordEntryDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    (m_oldEdit ? m_oldEdit : m_newEdit)->setFocus();
}

// Enter on an empty field leaves the focus where it is, without a message.
void PasswordEntryDialog::oldEntered()
{
    if (!m_oldEdit->text().isEmpty())
        m_newEdit->setFocus();
}

void PasswordEntryDialog::newEntered()
{
    if (!m_newEdit->text().isEmpty())
        m_confirmEdit->setFocus();
}

void PasswordEntryDialog::confirmEntered()
{
    confirm();
}

// The first failing check shows its box and takes the focus to its field.
void PasswordEntryDialog::confirm()
{
    // Leaves the dialog open and the typed text in place, so only the field at fault needs
    // correcting.
    auto refuse = [](const QString& text, QLineEdit* field) {
        InfoBox(text);
        field->setFocus();
    };
    if (m_oldEdit && m_oldEdit->text().isEmpty())
        return refuse(QStringLiteral("请重输新密码！"), m_oldEdit);
    if (m_newEdit->text().isEmpty())
        return refuse(QStringLiteral("请输入新确认密码！"), m_newEdit);
    if (m_confirmEdit->text().isEmpty())
        return refuse(QStringLiteral("请重输确认密码！"), m_confirmEdit);
    // Comes after the tests for empty fields, since two empty fields would compare as equal. Here
    // "1234" against "1243" is refused and the focus goes to the confirmation.
    if (m_newEdit->text() != m_confirmEdit->text())
        return refuse(QStringLiteral("新密码与确认密码不相符,请重输！"), m_confirmEdit);
    // The results are stored only once all checks have passed, and before accept() ends the
    // dialog, so its caller finds them ready. The old password is empty when it was not asked for.
    m_oldPassword = m_oldEdit ? m_oldEdit->text() : QString();
    m_password = m_confirmEdit->text();
    accept();
}

// Leaves without storing any password, whatever has been typed.
void PasswordEntryDialog::quit()
{
    reject();
}

// Both flags are off: there is no old password field, and the confirmation takes any key while the
// new password takes numeric keys only.
NewPasswordDialog::NewPasswordDialog(QWidget* parent)
    : PasswordEntryDialog(parent, {"mmlr99_fm", 6, false, false, {}, QStringLiteral("密码长度不能大于7位")})
{
}

// Both flags are on: the old password is asked for and has the focus first, and all three fields
// take numeric keys only.
ChangePasswordDialog::ChangePasswordDialog(QWidget* parent)
    : PasswordEntryDialog(parent, {"mmlr1_fm", 7, true, true, QStringLiteral("提示：密码为数字,且最长不超过7位！"), {}})
{
}
