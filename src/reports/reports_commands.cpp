// The main-window commands that open this folder's screens.
#include "reports/reports_commands.h"

#include "core/task_windows.h"

void RegisterReportsCommands()
{
}
