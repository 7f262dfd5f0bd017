// The main-window commands that open this folder's screens.
#include "staff/staff_commands.h"

#include "core/task_windows.h"

void RegisterStaffCommands()
{
}
