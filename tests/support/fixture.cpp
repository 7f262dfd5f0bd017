// Test fixtures.
#include "support/fixture.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QWidget>

#include "app/startup.h"
#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "platform/widgets/task_windows.h"

bool PromptRecorder::prompt(Kind kind, const QString& title, const QString& text)
{
    entries.push_back({kind, title, text});
    // Only a question uses up a queued answer; other kinds leave the queue as it is.
    if (kind != Question)
        return true;
    if (answers.empty())
        return true;
    const bool a = answers.front();
    answers.pop_front();
    return a;
}

int PromptRecorder::modal(QDialog* dialog)
{
    entries.push_back({Info, QStringLiteral("dialog"), dialog->windowTitle()});
    if (dialogs.empty())
        return QDialog::Rejected;
    // The handler leaves the queue before it runs, so a dialog opened from inside it gets the next
    // handler.
    auto f = std::move(dialogs.front());
    dialogs.pop_front();
    const int r = f(dialog);
    // The dialog is not executed here, so its result is set by hand to match the returned value.
    dialog->setResult(r);
    return r;
}

QStringList PromptRecorder::texts() const
{
    QStringList l;
    // Skips the entries modal() adds, so last() and saw() look at prompt texts and not at window
    // titles.
    for (const Entry& e : entries)
        if (e.title != QLatin1String("dialog"))
            l << e.text;
    return l;
}

QString PromptRecorder::last() const
{
    const QStringList t = texts();
    return t.isEmpty() ? QString() : t.back();
}

bool PromptRecorder::saw(const QString& text) const
{
    return texts().contains(text);
}

TestFixture::TestFixture(const QDateTime& now)
{
    RegisterAllCommands();
    ResetGlobals();
    Clock::setFixed(now);
    m_dir = std::make_unique<QTemporaryDir>();
    SetProgramFolder(m_dir->path());
    m_settings = std::make_unique<ProgramSettings>(IniPathFor(m_dir->path()));
    // Only a plain pointer is handed over; m_settings keeps ownership, so the destructor withdraws
    // the pointer before it frees the object.
    SetAppSettings(m_settings.get());
    SetPromptResponder(&prompts);
    dataModule().OpenDatabase(dbPath());
}

TestFixture::~TestFixture()
{
    CloseAllChildForms();
    QApplication::processEvents();
    // processEvents() does not reliably carry out deleteLater(), so pending deletions are forced
    // here, while the database and settings still exist for the windows' destructors.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dataModule().CloseDatabase();
    SetPromptResponder(nullptr);
    SetAppSettings(nullptr);
    m_settings.reset();
    SetProgramFolder(QString());
    Clock::reset();
}

QString TestFixture::folder() const
{
    return ProgramFolder();
}

QString TestFixture::dbPath() const
{
    return DatabasePath();
}

int TestFixture::exec(const QString& sql, const QVariantMap& params)
{
    return Exec(sql, params);
}

QVariant TestFixture::scalar(const QString& sql, const QVariantMap& params)
{
    return Scalar(sql, params);
}

int TestFixture::count(const QString& table, const QString& where, const QVariantMap& params)
{
    // The table name and condition go into the SQL as written; only the values in params travel
    // separately.
    QString sql = QStringLiteral("select count(*) from %1").arg(table);
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where;
    return Scalar(sql, params).toInt();
}

void TestFixture::loginAs(const QString& code, const QString& name, const QString& userId)
{
    // Sets the globals directly, without checking a password or looking up the operator. One name
    // serves as both login user and operator.
    CurLoginCode = code;
    CurLoginUser = name;
    CurOperatorName = name;
    CurUserId = userId;
    LoggedIn = true;
    LoginOk = 1;
    // Follows the clock the constructor fixed, so the default fixture gives 20 December 2026.
    BusinessDate = Clock::today();
}
