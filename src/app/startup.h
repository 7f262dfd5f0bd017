// The program's entry: settings, main window, data module, message loop.
#pragma once

#include <QApplication>
#include <QLoggingCategory>

class QTranslator;

Q_DECLARE_LOGGING_CATEGORY(lcApp)

// The application object: an exception that leaves an event handler is shown, not fatal.
class KarvexApplication : public QApplication {
public:
    KarvexApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Registers every folder's commands and seeds; the entry and the tests call it once.
void RegisterAllCommands();

// Loads Qt's own Chinese texts (the buttons of message boxes, the print and file dialogs) from Qt's
// translations folder; null when they are not installed.
QTranslator* InstallQtTranslations();

int RunProgram(int argc, char** argv);
