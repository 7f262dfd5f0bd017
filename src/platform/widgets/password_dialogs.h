// "密码录入框": the dialogs that ask for a new password twice, or for the old one and a new one.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

// Asks for a new password and its confirmation; on 确定 sets EnteredPassword and ConfirmedPassword.
class NewPasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit NewPasswordDialog(QWidget* parent = nullptr);
    QLineEdit* m_newEdit;
    QLineEdit* m_confirmEdit;
    QPushButton* m_okButton;
    QStatusBar* m_statusBar;

public Q_SLOTS:
    void newEntered();
    void confirmEntered();
    void confirm();
    void quit();

protected:
    void showEvent(QShowEvent* e) override;
};

// Asks for the old password and a new one twice; on 确定 sets EnteredPassword (old) and
// ConfirmedPassword (new). Whether the old one is right is for the caller to decide.
class ChangePasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit ChangePasswordDialog(QWidget* parent = nullptr);
    QLineEdit* m_oldEdit;
    QLineEdit* m_newEdit;
    QLineEdit* m_confirmEdit;
    QLabel* m_hintLabel;
    QPushButton* m_okButton;
    QStatusBar* m_statusBar;

public Q_SLOTS:
    void oldEntered();
    void newEntered();
    void confirmEntered();
    void confirm();
    void quit();

protected:
    void showEvent(QShowEvent* e) override;
};
