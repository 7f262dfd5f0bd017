// Runs the test classes of one executable, or those of one file (--file test_name).
#include <QApplication>
#include <QFileInfo>
#include <QTest>

#include "platform/widgets/key_filter.h"
#include "platform/widgets/program_locale.h"
#include "platform/xls/xls_reader.h"
#include "support/fixture.h"

#include <vector>

namespace {
struct Registered {
    QString file;
    std::function<QObject*()> make;
};
// A static inside the function exists from its first use, so registrars that run before main can
// add to it whatever order the source files are initialised in.
std::vector<Registered>& registry()
{
    static std::vector<Registered> r;
    return r;
}
} // namespace

TestRegistrar::TestRegistrar(const char* file, std::function<QObject*()> make)
{
    // The key is the bare file name: tests/wine/test_deposit_entry.cpp is chosen with --file
    // test_deposit_entry.
    registry().push_back({QFileInfo(QString::fromUtf8(file)).completeBaseName(), std::move(make)});
}

int main(int argc, char** argv)
{
    // QApplication reads this variable when constructed, so it is set first; a platform chosen by
    // the caller stays.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Screens under test take Enter, and speak the locale, as the program's own application does.
    InstallEnterPressesFocusedButton(&app);
    SetXlsReaderProgram(QStringLiteral(KARVEX_XLS_READER));
    UseProgramLocale();
    QStringList args = app.arguments();
    QString only;
    const int at = args.indexOf(QStringLiteral("--file"));
    if (at >= 0 && at + 1 < args.size()) {
        only = args.at(at + 1);
        // QTest would reject the unknown option, so the pair is taken out. The value goes first,
        // which keeps `at` valid for the option.
        args.removeAt(at + 1);
        args.removeAt(at);
    }
    int failures = 0;
    int ran = 0;
    for (const Registered& r : registry()) {
        if (!only.isEmpty() && r.file != only)
            continue;
        QObject* test = r.make();
        failures += QTest::qExec(test, args);
        delete test;
        ++ran;
    }
    // A misspelt file name must not pass as a run without failures.
    if (ran == 0) {
        qWarning("no test class for %s", qPrintable(only));
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
