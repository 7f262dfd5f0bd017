// The main-window commands that open this folder's screens.
#include "wine/wine_commands.h"

#include "platform/widgets/task_windows.h"

void RegisterWineCommands()
{
}
