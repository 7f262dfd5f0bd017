// The main-window commands that open this folder's screens.
#include "staff/staff_commands.h"

#include "platform/widgets/task_windows.h"

void RegisterStaffCommands()
{
}
