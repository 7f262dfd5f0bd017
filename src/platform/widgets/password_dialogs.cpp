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
    auto* n1 = new QAction(QStringLiteral("退出"), d);
    n1->setObjectName(QStringLiteral("N1"));
    n1->setShortcut(QKeySequence(Qt::Key_Escape));
    d->addAction(n1);
    d->setContextMenuPolicy(Qt::ActionsContextMenu);
    QObject::connect(n1, &QAction::triggered, d, onExit);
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
    Edit2 = passwordEdit(this, "Edit2", 6, true);
    Edit3 = passwordEdit(this, "Edit3", 6, false);
    form->addRow(QStringLiteral("请输入你的新密码:"), Edit2);
    form->addRow(QStringLiteral("请确认你的新密码:"), Edit3);
    v->addLayout(form);
    BitBtn1 = okButton(this);
    v->addWidget(BitBtn1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->showMessage(QStringLiteral("密码长度不能大于7位"));
    v->addWidget(StatusBar1);
    addExitAction(this, [this] { N1Click(); });
    connect(Edit2, &QLineEdit::returnPressed, this, &NewPasswordDialog::Edit2KeyPress);
    connect(Edit3, &QLineEdit::returnPressed, this, &NewPasswordDialog::Edit3KeyPress);
    connect(BitBtn1, &QPushButton::clicked, this, &NewPasswordDialog::BitBtn1Click);
}

void NewPasswordDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

void NewPasswordDialog::FormShow()
{
    Edit2->setFocus();
}

void NewPasswordDialog::Edit2KeyPress()
{
    if (!Edit2->text().isEmpty())
        Edit3->setFocus();
}

void NewPasswordDialog::Edit3KeyPress()
{
    BitBtn1Click();
}

void NewPasswordDialog::BitBtn1Click()
{
    if (!checkNewPair(Edit2, Edit3))
        return;
    EnteredPassword = Edit2->text();
    ConfirmedPassword = Edit3->text();
    accept();
}

void NewPasswordDialog::N1Click()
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
    Edit1 = passwordEdit(this, "Edit1", 7, true);
    Edit2 = passwordEdit(this, "Edit2", 7, true);
    Edit3 = passwordEdit(this, "Edit3", 7, true);
    form->addRow(QStringLiteral("请输入你的旧密码:"), Edit1);
    form->addRow(QStringLiteral("请输入你的新密码:"), Edit2);
    form->addRow(QStringLiteral("请确认你的新密码:"), Edit3);
    v->addLayout(form);
    Label4 = new QLabel(QStringLiteral("提示：密码为数字,且最长不超过7位！"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    v->addWidget(Label4);
    BitBtn1 = okButton(this);
    v->addWidget(BitBtn1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    v->addWidget(StatusBar1);
    addExitAction(this, [this] { N1Click(); });
    connect(Edit1, &QLineEdit::returnPressed, this, &ChangePasswordDialog::Edit1KeyPress);
    connect(Edit2, &QLineEdit::returnPressed, this, &ChangePasswordDialog::Edit2KeyPress);
    connect(Edit3, &QLineEdit::returnPressed, this, &ChangePasswordDialog::Edit3KeyPress);
    connect(BitBtn1, &QPushButton::clicked, this, &ChangePasswordDialog::BitBtn1Click);
}

void ChangePasswordDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Edit1->setFocus();
}

void ChangePasswordDialog::Edit1KeyPress()
{
    if (!Edit1->text().isEmpty())
        Edit2->setFocus();
}

void ChangePasswordDialog::Edit2KeyPress()
{
    if (!Edit2->text().isEmpty())
        Edit3->setFocus();
}

void ChangePasswordDialog::Edit3KeyPress()
{
    BitBtn1Click();
}

void ChangePasswordDialog::BitBtn1Click()
{
    if (Edit1->text().isEmpty()) {
        InfoBox(QStringLiteral("请重输新密码！"));
        Edit1->setFocus();
        return;
    }
    if (!checkNewPair(Edit2, Edit3))
        return;
    EnteredPassword = Edit1->text();
    ConfirmedPassword = Edit3->text();
    accept();
}

void ChangePasswordDialog::N1Click()
{
    reject();
}
