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
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QPushButton* BitBtn1;
    QStatusBar* StatusBar1;

public Q_SLOTS:
    void FormShow();
    void Edit2KeyPress();
    void Edit3KeyPress();
    void BitBtn1Click();
    void N1Click();

protected:
    void showEvent(QShowEvent* e) override;
};

// Asks for the old password and a new one twice; on 确定 sets EnteredPassword (old) and
// ConfirmedPassword (new). Whether the old one is right is for the caller to decide.
class ChangePasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit ChangePasswordDialog(QWidget* parent = nullptr);
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLabel* Label4;
    QPushButton* BitBtn1;
    QStatusBar* StatusBar1;

public Q_SLOTS:
    void Edit1KeyPress();
    void Edit2KeyPress();
    void Edit3KeyPress();
    void BitBtn1Click();
    void N1Click();

protected:
    void showEvent(QShowEvent* e) override;
};
