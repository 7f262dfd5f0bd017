// "密码录入框": the dialogs that ask for a new password twice, or for the old one and a new one.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

// What both dialogs share: the edits, 确定, the status bar, 退出 on Esc, and the checks.
// Once accepted it gives the old password (empty when none is asked) and the new one; both stay
// empty otherwise. Whether the old one is right is for the caller to decide.
class PasswordEntryDialog : public QDialog {
    Q_OBJECT
public:
    QString oldPassword() const { return m_oldPassword; }
    QString password() const { return m_password; }

public Q_SLOTS:
    void oldEntered();
    void newEntered();
    void confirmEntered();
    void confirm();
    void quit();

protected:
    struct Shape {
        const char* objectName;
        int maxLength;
        bool askOld;
        bool numericConfirmation;
        QString hint;
        QString status;
    };
    PasswordEntryDialog(QWidget* parent, const Shape& shape);
    void showEvent(QShowEvent* e) override;

private:
    QLineEdit* m_oldEdit = nullptr; // only when the old password is asked
    QLineEdit* m_newEdit;
    QLineEdit* m_confirmEdit;
    QLabel* m_hintLabel = nullptr; // only with a hint
    QPushButton* m_okButton;
    QStatusBar* m_statusBar;
    QString m_oldPassword;
    QString m_password;
};

// Asks for a new password and its confirmation.
class NewPasswordDialog : public PasswordEntryDialog {
    Q_OBJECT
public:
    explicit NewPasswordDialog(QWidget* parent = nullptr);
};

// Asks for the old password and a new one twice.
class ChangePasswordDialog : public PasswordEntryDialog {
    Q_OBJECT
public:
    explicit ChangePasswordDialog(QWidget* parent = nullptr);
};
