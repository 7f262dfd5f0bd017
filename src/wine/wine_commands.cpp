// The main-window commands that open this folder's screens.
#include "wine/wine_commands.h"

#include "platform/widgets/task_windows.h"
#include "wine/deposit_entry.h"
#include "wine/deposit_search.h"
#include "wine/wine_registers.h"

// Ties five command names to lambdas that hand a global window pointer to OpenTaskWindow; they
// capture nothing, so each pointer is read when its command runs, not when it is registered.
void RegisterWineCommands()
{
    RegisterCommand(QStringLiteral("N13"), [] { OpenTaskWindow(wineCustomersWindow); });
    RegisterCommand(QStringLiteral("N14"), [] { OpenTaskWindow(wineCardNumbersWindow); });
    RegisterCommand(QStringLiteral("N15"), [] { OpenTaskWindow(depositEntryWindow); });
    RegisterCommand(QStringLiteral("N16"), [] { OpenTaskWindow(takeOutWindow); });
    RegisterCommand(QStringLiteral("N18"), [] { OpenTaskWindow(depositHistoryWindow); });
}
