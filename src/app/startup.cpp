// The program's entry.
#include "app/startup.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>

#include "admin/admin_commands.h"
#include "app/instance_lock.h"
#include "app/main_window.h"
#include "catalogue/catalogue_commands.h"
#include "checkout/checkout_commands.h"
#include "core/settings.h"
#include "frontdesk/frontdesk_commands.h"
#include "members/members_commands.h"
#include "platform/password/password.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/program_locale.h"
#include "platform/widgets/prompts.h"
#include "reports/reports_commands.h"
#include "staff/staff_commands.h"
#include "stock/stock_commands.h"
#include "wine/wine_commands.h"

#include <memory>

// Starts the program and ends it in reverse order. RunProgram creates the application object,
// takes the database lock, loads the settings, registers the commands, opens the main window and
// runs the event loop. The lock comes before the settings and is declared first, so it is still
// held when the settings are written at the end. Exceptions from event handlers stop in notify and
// do not pass through the event loop.
Q_LOGGING_CATEGORY(lcApp, "karvex.app")

KarvexApplication::KarvexApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    InstallEnterPressesFocusedButton(this);
}

bool KarvexApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        // Each event passes through here, so one try block covers the slots and handlers it sets
        // off. Returning true after an exception reports the event as handled, and the loop goes
        // on.
        return QApplication::notify(receiver, event);
    } catch (...) {
        ErrorBox(ExceptionText(std::current_exception()));
        return true;
    }
}

void RegisterAllCommands()
{
    static bool done = false;
    if (done)
        return;
    // Set before the registrations run, so a second or nested call returns at once and registers
    // nothing twice.
    done = true;
    InstallPasswordSeeds();
    RegisterAdminCommands();
    RegisterCatalogueCommands();
    RegisterFrontdeskCommands();
    RegisterCheckoutCommands();
    RegisterMembersCommands();
    RegisterWineCommands();
    RegisterStockCommands();
    RegisterStaffCommands();
    RegisterReportsCommands();
}

QTranslator* InstallQtTranslations()
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Owned by the application object, which must therefore exist before this call.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), folder)) {
        qCWarning(lcApp).noquote() << "Qt's Chinese texts not found in" << folder;
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

int RunProgram(int argc, char** argv)
{
    KarvexApplication app(argc, argv);
    InstallQtTranslations();
    UseProgramLocale();
    // The work tables are shared by design: a second instance on the same database is refused
    // before it reads or writes anything, its settings file included.
    const std::unique_ptr<QLockFile> instanceLock = LockDatabaseForThisInstance(DatabasePath());
    // Without the lock the run ends here with code 1, before the settings object exists.
    if (!instanceLock) {
        const QString text = SecondInstanceText(DatabasePath());
        qCritical("%s", qUtf8Printable(text));
        ErrorBox(text);
        return 1;
    }
    std::unique_ptr<ProgramSettings> settings = std::make_unique<ProgramSettings>(IniPathFor(ProgramFolder()));
    SetAppSettings(settings.get());
    // No display name: the platform would add it to every title, naming the program twice.
    QFont f = QApplication::font();
    // The previous family stays second, as the fallback when the first one is not installed.
    f.setFamilies({QStringLiteral("Noto Sans CJK SC"), f.family()});
    QApplication::setFont(f);
    RegisterAllCommands();

    int rc = 0;
    {
        auto* mainWindow = new MainWindow();
        // The window deletes itself on close, so the pointer must not be used after exec returns.
        mainWindow->setAttribute(Qt::WA_DeleteOnClose);
        // Without a window manager "maximized" alone would leave the default size.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            mainWindow->setGeometry(screen->availableGeometry());
        mainWindow->showMaximized();
        rc = app.exec();
        // A data error turns a normal exit into code 1; an exit code that is already non-zero is
        // kept.
        if (rc == 0 && ProgramHadDataError())
            rc = 1;
    }
    // The shared pointer is cleared before the object it points to is destroyed.
    SetAppSettings(nullptr);
    settings.reset(); // writes every setting one last time
    return rc;
}
