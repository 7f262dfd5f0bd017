// The main-window commands that open this folder's screens.
#include "wine/wine_commands.h"

#include "core/task_windows.h"
#include "wine/deposit_entry.h"

void RegisterWineCommands()
{
    RegisterCommand(QStringLiteral("N15"), [] { OpenTaskWindow(depositEntryWindow); });
}
