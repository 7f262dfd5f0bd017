// The main-window commands that open this folder's screens.
#include "admin/admin_commands.h"

#include "core/task_windows.h"

void RegisterAdminCommands()
{
}
