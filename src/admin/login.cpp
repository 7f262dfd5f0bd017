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
#include "platform/widgets/prompts.h"

int LoginTried = 0;
int FailedLogins = 0;

bool IsNumericPassword(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

QStringList RightsOf(const QString& loginCode)
{
    QStringList rights;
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
    for (int i = 0; i + 1 < tops.size(); ++i) {  // the last top menu (help) is never touched
        QMenu* sub = tops.at(i)->menu();
        if (!sub)
            continue;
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
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    FailedLogins = 0;
    LoginOk = 0;

    auto* v = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(7);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setEchoMode(QLineEdit::Password);
    grid->addWidget(new QLabel(QStringLiteral("用户代码："), this), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("口    令:"), this), 1, 0);
    grid->addWidget(Edit2, 1, 1);
    v->addLayout(grid);
    const QString factory = HasAppSettings() ? AppSettings().adminPassword : QStringLiteral("8888");
    lts = new QLabel(QStringLiteral("初始用户代码：admin  口令：%1").arg(factory), this);
    lts->setObjectName(QStringLiteral("lts"));
    lts->setStyleSheet(QStringLiteral("color: #b00000;"));
    v->addWidget(lts);
    auto* h = new QHBoxLayout();
    btnLogin = new QPushButton(QStringLiteral("登录"), this);
    btnLogin->setObjectName(QStringLiteral("BitBtn1"));
    btnExit = new QPushButton(QStringLiteral("退出"), this);
    btnExit->setObjectName(QStringLiteral("BitBtn2"));
    for (QPushButton* b : {btnLogin, btnExit}) {
        b->setAutoDefault(false);
        h->addWidget(b);
    }
    v->addLayout(h);
    setMinimumWidth(320);

    connect(Edit1, &QLineEdit::returnPressed, this, &LoginDialog::Edit1KeyPress);
    connect(Edit2, &QLineEdit::returnPressed, this, &LoginDialog::Edit2KeyPress);
    connect(btnLogin, &QPushButton::clicked, this, &LoginDialog::LoginClick);
    connect(btnExit, &QPushButton::clicked, this, &LoginDialog::ExitClick);
    FormShow();
}

void LoginDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Edit1->setFocus();
}

void LoginDialog::FormShow()
{
    bool factoryPassword = false;
    try {
        Query q(QStringLiteral("select * from userk where dm= :dm"));
        q.bind(QStringLiteral("dm"), QStringLiteral("admin"));
        q.exec();
        if (q.next()) {
            const QString factory = HasAppSettings() ? AppSettings().adminPassword : QStringLiteral("8888");
            factoryPassword = VerifyPassword(q.str(QStringLiteral("pd")), factory);
        }
    } catch (const DbError&) {
        // Without the hint the login still works.
    }
    lts->setVisible(factoryPassword);
    LoginTried = 0;
    Edit1->setText(HasAppSettings() ? AppSettings().strjczy : QString());
    Edit1->setFocus();
}

void LoginDialog::Edit1KeyPress()
{
    if (!Edit1->text().isEmpty())
        Edit2->setFocus();
}

void LoginDialog::Edit2KeyPress()
{
    if (!Edit1->text().isEmpty() && !Edit2->text().isEmpty())
        btnLogin->click();
}

void LoginDialog::LoginClick()
{
    if (Edit2->text().isEmpty() || Edit1->text().isEmpty()) {
        InfoBox(QStringLiteral("请输和用户名和密码"));
        Edit1->setFocus();
        return;
    }
    if (!IsNumericPassword(Edit2->text())) {
        InfoBox(QStringLiteral("密码必须为数字值！"));
        Edit2->setFocus();
        return;
    }
    LoginOk = 0;
    LoginTried = 1;
    WaitBox().stop();

    const QString code = Edit1->text();
    QString dm, name, pd, userId;
    bool found = false;
    bool ok = false;
    try {
        Query q(QStringLiteral("select * from userk where dm= :dm"));
        q.bind(QStringLiteral("dm"), code);
        q.exec();
        if (q.next()) {
            found = true;
            dm = q.str(QStringLiteral("dm"));
            name = q.str(QStringLiteral("loginuser"));
            pd = q.str(QStringLiteral("pd"));
            userId = q.str(QStringLiteral("userid"));
        }
        ok = found && VerifyPassword(pd, Edit2->text());
        if (ok) {
            // The log row and the discount password seed are written before any login state is set,
            // so a database error leaves the box open and nobody logged in.
            Transaction t;
            EnsureDiscountPassword();
            const QString text = QStringLiteral("登录时间：") + dates::timeText(Clock::now().time());
            Query log(QStringLiteral("insert into yhczrz(yhmc,sbsj,xbsj,drq) values(:yhmc,:sbsj,:xbsj,:drq)"));
            log.bind(QStringLiteral("yhmc"), name);
            log.bind(QStringLiteral("sbsj"), text);
            log.bind(QStringLiteral("xbsj"), text);
            log.bind(QStringLiteral("drq"), Clock::today());
            log.exec();
            t.commit();
        }
    } catch (...) {
        ErrorBox(ExceptionText(std::current_exception()));
        return;
    }

    if (HasAppSettings()) {
        AppSettings().strjczy = code;
        Guarded([] { AppSettings().SaveSettings(); });
    }

    if (!ok) {
        InfoBox(found ? QStringLiteral("口令错误!,请核对后重新输入！") : QStringLiteral("用户或密码输入不对！"));
        ++FailedLogins;
        if (FailedLogins > 2) {
            LoginOk = 0;
            reject();
            return;
        }
        Edit2->clear();
        Edit2->setFocus();
        return;
    }

    CurOperatorName = name;
    CurLoginUser = name;
    CurLoginPassword = pd;
    CurLoginCode = dm;
    CurUserId = userId;
    ApplyRights();
    LoginOk = 1;
    LoggedIn = true;
    Q_EMIT loggedIn(CurLoginUser, dates::toDb(Clock::today()));
    accept();
}

void LoginDialog::ExitClick()
{
    LoginOk = 0;
    reject();
}

void LoginDialog::ApplyRights()
{
    ApplyRightsToMenu(m_menu, RightsOf(CurLoginCode));
}
