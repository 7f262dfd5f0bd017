// The main-window commands that open this folder's screens.
#include "frontdesk/frontdesk_commands.h"

#include "core/task_windows.h"

void RegisterFrontdeskCommands()
{
}
