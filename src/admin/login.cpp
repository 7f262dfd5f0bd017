// The login box: checks the operator's code and password, fills the login state, applies the rights.
#include "admin/login.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/settings.h"
#include "platform/password/password.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"

// Builds the login box, checks the typed code and password against the userk table and, on
// success, publishes who is logged in. logIn() runs the whole path: format tests, lookup and hash
// check, a log row, then the global login state, the menu rights and the loggedIn signal. Rights
// are read from yhqxb by operator code and matched to menu entries by object name. The login state
// lives in globals, so CurLoginCode has to be set before ApplyRights() reads it.
int LoginTried = 0;
int FailedLogins = 0;

namespace {
// The password admin is delivered with.
QString factoryPassword()
{
    // Both the hint label and the check in prepare() take the value from here, so the hint shows
    // what was tested. Without settings the built-in value serves.
    return HasAppSettings() ? AppSettings().adminPassword : QStringLiteral("8888");
}
} // namespace

bool IsAdminCode(const QString& code)
{
    // " Admin " matches, "admin1" does not. The operator and rights screens use the same test for
    // their admin guards.
    return code.trimmed().compare(QLatin1String("admin"), Qt::CaseInsensitive) == 0;
}

bool IsNumericPassword(const QString& text)
{
    // At least one digit and nothing else: "007" passes, while an empty text, "12a" and "-1" fail.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

QStringList RightsOf(const QString& loginCode)
{
    QStringList rights;
    // In yhqxb the column loginuser holds the operator's code (userk.dm); in userk the column of
    // the same name holds the person's name.
    Query q(QStringLiteral("select * from yhqxb where loginuser= :loginuser order by iid"));
    q.bind(QStringLiteral("loginuser"), loginCode);
    q.exec();
    while (q.next())
        rights << q.str(QStringLiteral("funcename"));
    return rights;
}

void ApplyRightsToMenu(QMenuBar* menu, const QStringList& rights)
{
    if (!menu || rights.isEmpty())
        return;
    const QList<QAction*> tops = menu->actions();
    // With six top menus this visits indexes 0 to 4; with one or none it visits nothing.
    for (int i = 0; i + 1 < tops.size(); ++i) { // the last top menu (help) is never touched
        QMenu* sub = tops.at(i)->menu();
        if (!sub)
            continue;
        // Names are compared with their letter case. A top menu has its own right, separate from
        // those of its commands.
        if (rights.contains(sub->objectName()))
            tops.at(i)->setEnabled(true);
        for (QAction* a : sub->actions()) {
            if (a->isSeparator())
                continue;
            // A hidden action reads as disabled whatever it was set to, so the right is kept beside it.
            const bool granted = rights.contains(a->objectName());
            a->setEnabled(granted);
            a->setProperty("granted", granted);
        }
    }
}

LoginDialog::LoginDialog(QMenuBar* menu, QWidget* parent) : QDialog(parent), m_menu(menu)
{
    setObjectName(QStringLiteral("Tloginfm"));
    setWindowTitle(QStringLiteral("用户登录"));
    // Leaves the title bar without a close button, so the box is left through its own buttons or
    // Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    FailedLogins = 0;
    // Escape calls reject() without passing through quit(), so the state must already say "not
    // logged in".
    LoginOk = 0;

    auto* v = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    m_codeEdit = MakeEdit(this, "Edit1");
    m_codeEdit->setMaxLength(7);
    m_passwordEdit = MakeEdit(this, "Edit2");
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    grid->addWidget(new QLabel(QStringLiteral("用户代码："), this), 0, 0);
    grid->addWidget(m_codeEdit, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("口    令:"), this), 1, 0);
    grid->addWidget(m_passwordEdit, 1, 1);
    v->addLayout(grid);
    m_factoryHint = MakeLabel(this, QStringLiteral("初始用户代码：admin  口令：%1").arg(factoryPassword()), "lts");
    m_factoryHint->setStyleSheet(QStringLiteral("color: #b00000;"));
    v->addWidget(m_factoryHint);
    auto* h = new QHBoxLayout();
    m_loginButton = MakeButton(this, "BitBtn1", QStringLiteral("登录"));
    m_exitButton = MakeButton(this, "BitBtn2", QStringLiteral("退出"));
    for (QPushButton* b : {m_loginButton, m_exitButton}) {
        b->setAutoDefault(false); // Enter belongs to the edits
        h->addWidget(b);
    }
    v->addLayout(h);
    setMinimumWidth(320);

    connect(m_codeEdit, &QLineEdit::returnPressed, this, &LoginDialog::codeEntered);
    connect(m_passwordEdit, &QLineEdit::returnPressed, this, &LoginDialog::passwordEntered);
    connect(m_loginButton, &QPushButton::clicked, this, &LoginDialog::logIn);
    connect(m_exitButton, &QPushButton::clicked, this, &LoginDialog::quit);
    // Runs last because it fills the edits and shows or hides the hint created above.
    prepare();
}

void LoginDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The focus set by prepare() in the constructor comes before the box is visible; this sets it
    // at each showing.
    m_codeEdit->setFocus();
}

// Resets the box for a new try. The hint stays visible only while admin's stored hash still
// matches the factory password; a missing admin row or a database error hides it.
void LoginDialog::prepare()
{
    bool factoryPasswordKept = false;
    try {
        Query q(QStringLiteral("select * from userk where dm= :dm"));
        q.bind(QStringLiteral("dm"), QStringLiteral("admin"));
        q.exec();
        if (q.next()) {
            factoryPasswordKept = VerifyPassword(q.str(QStringLiteral("pd")), factoryPassword());
        }
    } catch (const DbError&) {
        // Without the hint the login still works.
    }
    m_factoryHint->setVisible(factoryPasswordKept);
    LoginTried = 0;
    m_codeEdit->setText(HasAppSettings() ? AppSettings().lastLoginCode : QString());
    m_codeEdit->setFocus();
}

void LoginDialog::codeEntered()
{
    if (!m_codeEdit->text().isEmpty())
        m_passwordEdit->setFocus();
}

void LoginDialog::passwordEntered()
{
    if (!m_codeEdit->text().isEmpty() && !m_passwordEdit->text().isEmpty())
        m_loginButton->click();
}

void LoginDialog::logIn()
{
    if (m_passwordEdit->text().isEmpty() || m_codeEdit->text().isEmpty()) {
        InfoBox(QStringLiteral("请输和用户名和密码"));
        m_codeEdit->setFocus();
        return;
    }
    if (!IsNumericPassword(m_passwordEdit->text())) {
        InfoBox(QStringLiteral("密码必须为数字值！"));
        m_passwordEdit->setFocus();
        return;
    }
    // Cleared before the database is touched, so each early return below leaves nobody logged in.
    // Tries refused by the two format tests above don't reach LoginTried.
    LoginOk = 0;
    LoginTried = 1;
    WaitBox().stop();

    const QString code = m_codeEdit->text();
    QString storedCode, operatorName, passwordHash, userId;
    bool found = false;
    bool ok = false;
    try {
        Query q(QStringLiteral("select * from userk where dm= :dm"));
        q.bind(QStringLiteral("dm"), code);
        q.exec();
        if (q.next()) {
            found = true;
            storedCode = q.str(QStringLiteral("dm"));
            operatorName = q.str(QStringLiteral("loginuser"));
            passwordHash = q.str(QStringLiteral("pd"));
            userId = q.str(QStringLiteral("userid"));
        }
        // An unknown code stops at found, so VerifyPassword() is not called with an empty hash.
        ok = found && VerifyPassword(passwordHash, m_passwordEdit->text());
        if (ok) {
            // The log row and the discount password seed are written before any login state is set,
            // so a database error leaves the box open and nobody logged in.
            Transaction t;
            EnsureDiscountPassword();
            // One text goes into both time columns; drq holds the day, which the operator log
            // filters on.
            const QString text = QStringLiteral("登录时间：") + dates::timeText(Clock::now().time());
            Query log(QStringLiteral("insert into yhczrz(yhmc,sbsj,xbsj,drq) values(:yhmc,:sbsj,:xbsj,:drq)"));
            log.bind(QStringLiteral("yhmc"), operatorName);
            log.bind(QStringLiteral("sbsj"), text);
            log.bind(QStringLiteral("xbsj"), text);
            log.bind(QStringLiteral("drq"), Clock::today());
            log.exec();
            t.commit();
        }
    } catch (...) {
        // Returning here skips the failure count, so a database error doesn't use up one of the
        // operator's tries.
        ErrorBox(ExceptionText(std::current_exception()));
        return;
    }

    // Stands before the result test, so the code is remembered after a wrong password too;
    // prepare() puts it into the box next time.
    if (HasAppSettings()) {
        AppSettings().lastLoginCode = code;
        Guarded([] { AppSettings().SaveSettings(); });
    }

    if (!ok) {
        InfoBox(found ? QStringLiteral("口令错误!,请核对后重新输入！") : QStringLiteral("用户或密码输入不对！"));
        ++FailedLogins;
        // Failures 1 and 2 leave the box open for another try; the third makes the counter 3 and
        // closes it as rejected.
        if (FailedLogins > 2) {
            LoginOk = 0;
            reject();
            return;
        }
        m_passwordEdit->clear();
        m_passwordEdit->setFocus();
        return;
    }

    CurOperatorName = operatorName;
    CurLoginUser = operatorName;
    // Takes the code as stored rather than as typed, because ApplyRights() looks up the rights
    // rows by it.
    CurLoginCode = storedCode;
    CurUserId = userId;
    ApplyRights();
    LoginOk = 1;
    LoggedIn = true;
    // Sent after the globals and rights are set, so a directly connected slot already sees the
    // finished login state.
    Q_EMIT loggedIn(CurLoginUser, dates::toDb(Clock::today()));
    accept();
}

void LoginDialog::quit()
{
    LoginOk = 0;
    reject();
}

void LoginDialog::ApplyRights()
{
    ApplyRightsToMenu(m_menu, RightsOf(CurLoginCode));
}
