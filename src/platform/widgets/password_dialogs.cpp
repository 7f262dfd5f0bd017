// The password entry dialogs.
#include "platform/widgets/password_dialogs.h"

#include <QAction>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/routines.h"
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

// "退出" with Esc, as the dialogs' pop-up menu offers it.
void addExitAction(QDialog* d, const std::function<void()>& onExit)
{
    auto* exitAction = new QAction(QStringLiteral("退出"), d);
    exitAction->setObjectName(QStringLiteral("N1"));
    exitAction->setShortcut(QKeySequence(Qt::Key_Escape));
    d->addAction(exitAction);
    d->setContextMenuPolicy(Qt::ActionsContextMenu);
    QObject::connect(exitAction, &QAction::triggered, d, onExit);
}

// The checks shared by both dialogs; false (with the box shown and the field focused) on the first failure.
bool checkNewPair(QLineEdit* fresh, QLineEdit* confirm)
{
    if (fresh->text().isEmpty()) {
        InfoBox(QStringLiteral("请输入新确认密码！"));
        fresh->setFocus();
        return false;
    }
    if (confirm->text().isEmpty()) {
        InfoBox(QStringLiteral("请重输确认密码！"));
        confirm->setFocus();
        return false;
    }
    if (fresh->text() != confirm->text()) {
        InfoBox(QStringLiteral("新密码与确认密码不相符,请重输！"));
        confirm->setFocus();
        return false;
    }
    return true;
}

QPushButton* okButton(QWidget* parent)
{
    auto* b = new QPushButton(QStringLiteral("确定"), parent);
    b->setObjectName(QStringLiteral("BitBtn1"));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// ---- NewPasswordDialog ----

NewPasswordDialog::NewPasswordDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("mmlr99_fm"));
    setWindowTitle(QStringLiteral("密码录入框"));
    auto* v = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    m_newEdit = passwordEdit(this, "Edit2", 6, true);
    m_confirmEdit = passwordEdit(this, "Edit3", 6, false);
    form->addRow(QStringLiteral("请输入你的新密码:"), m_newEdit);
    form->addRow(QStringLiteral("请确认你的新密码:"), m_confirmEdit);
    v->addLayout(form);
    m_okButton = okButton(this);
    v->addWidget(m_okButton);
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    m_statusBar->showMessage(QStringLiteral("密码长度不能大于7位"));
    v->addWidget(m_statusBar);
    addExitAction(this, [this] { quit(); });
    connect(m_newEdit, &QLineEdit::returnPressed, this, &NewPasswordDialog::newEntered);
    connect(m_confirmEdit, &QLineEdit::returnPressed, this, &NewPasswordDialog::confirmEntered);
    connect(m_okButton, &QPushButton::clicked, this, &NewPasswordDialog::confirm);
}

void NewPasswordDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    m_newEdit->setFocus();
}

void NewPasswordDialog::newEntered()
{
    if (!m_newEdit->text().isEmpty())
        m_confirmEdit->setFocus();
}

void NewPasswordDialog::confirmEntered()
{
    confirm();
}

void NewPasswordDialog::confirm()
{
    if (!checkNewPair(m_newEdit, m_confirmEdit))
        return;
    EnteredPassword = m_newEdit->text();
    ConfirmedPassword = m_confirmEdit->text();
    accept();
}

void NewPasswordDialog::quit()
{
    reject();
}

// ---- ChangePasswordDialog ----

ChangePasswordDialog::ChangePasswordDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("mmlr1_fm"));
    setWindowTitle(QStringLiteral("密码录入框"));
    auto* v = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    m_oldEdit = passwordEdit(this, "Edit1", 7, true);
    m_newEdit = passwordEdit(this, "Edit2", 7, true);
    m_confirmEdit = passwordEdit(this, "Edit3", 7, true);
    form->addRow(QStringLiteral("请输入你的旧密码:"), m_oldEdit);
    form->addRow(QStringLiteral("请输入你的新密码:"), m_newEdit);
    form->addRow(QStringLiteral("请确认你的新密码:"), m_confirmEdit);
    v->addLayout(form);
    m_hintLabel = new QLabel(QStringLiteral("提示：密码为数字,且最长不超过7位！"), this);
    m_hintLabel->setObjectName(QStringLiteral("Label4"));
    v->addWidget(m_hintLabel);
    m_okButton = okButton(this);
    v->addWidget(m_okButton);
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    v->addWidget(m_statusBar);
    addExitAction(this, [this] { quit(); });
    connect(m_oldEdit, &QLineEdit::returnPressed, this, &ChangePasswordDialog::oldEntered);
    connect(m_newEdit, &QLineEdit::returnPressed, this, &ChangePasswordDialog::newEntered);
    connect(m_confirmEdit, &QLineEdit::returnPressed, this, &ChangePasswordDialog::confirmEntered);
    connect(m_okButton, &QPushButton::clicked, this, &ChangePasswordDialog::confirm);
}

void ChangePasswordDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    m_oldEdit->setFocus();
}

void ChangePasswordDialog::oldEntered()
{
    if (!m_oldEdit->text().isEmpty())
        m_newEdit->setFocus();
}

void ChangePasswordDialog::newEntered()
{
    if (!m_newEdit->text().isEmpty())
        m_confirmEdit->setFocus();
}

void ChangePasswordDialog::confirmEntered()
{
    confirm();
}

void ChangePasswordDialog::confirm()
{
    if (m_oldEdit->text().isEmpty()) {
        InfoBox(QStringLiteral("请重输新密码！"));
        m_oldEdit->setFocus();
        return;
    }
    if (!checkNewPair(m_newEdit, m_confirmEdit))
        return;
    EnteredPassword = m_oldEdit->text();
    ConfirmedPassword = m_confirmEdit->text();
    accept();
}

void ChangePasswordDialog::quit()
{
    reject();
}
