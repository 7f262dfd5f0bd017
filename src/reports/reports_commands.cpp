// The main-window commands that open this folder's screens.
#include "reports/reports_commands.h"

#include "platform/widgets/task_windows.h"

void RegisterReportsCommands()
{
}
