// The program's entry: settings, main window, data module, message loop.
#pragma once

#include <QApplication>

// The application object: an exception that leaves an event handler is shown, not fatal.
class KarvexApplication : public QApplication {
public:
    KarvexApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Registers every folder's commands and seeds; the entry and the tests call it once.
void RegisterAllCommands();

int RunProgram(int argc, char** argv);
