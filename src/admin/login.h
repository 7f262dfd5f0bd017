// "用户登录": the login box and the menu rights it applies.
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;

extern int LoginTried; // 1 once a try got past the password format test
extern int FailedLogins; // counted failures since the box was created

// True for the code of the built-in operator admin, in any letter case and with blanks around it.
bool IsAdminCode(const QString& code);

// True when the text is a password the login accepts: a whole number of decimal digits.
bool IsNumericPassword(const QString& text);

// Enables exactly the commands named by the rights under every top menu but the last (help);
// with no rights at all the menu stays as it is. Top menus are never disabled. Each command also
// gets the property "granted", which hidden commands need (Qt reports them as disabled).
void ApplyRightsToMenu(QMenuBar* menu, const QStringList& rights);
// The component names of the rights rows of an operator code.
QStringList RightsOf(const QString& loginCode);

class LoginDialog : public QDialog {
    Q_OBJECT
public:
    // The rights are applied to `menu` (may be null) at a successful login.
    explicit LoginDialog(QMenuBar* menu, QWidget* parent = nullptr);

    void ApplyRights();

Q_SIGNALS:
    // A login succeeded: the operator's name and the login date for the status bar.
    void loggedIn(const QString& operatorName, const QString& date);

public Q_SLOTS:
    void prepare();
    void codeEntered();
    void passwordEntered();
    void logIn();
    void quit();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLineEdit* m_codeEdit;
    QLineEdit* m_passwordEdit;
    QLabel* m_factoryHint;
    QPushButton* m_loginButton; // 登录
    QPushButton* m_exitButton; // 退出
    QMenuBar* m_menu;
};
