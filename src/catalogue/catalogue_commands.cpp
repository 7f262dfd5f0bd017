// The main-window commands that open this folder's screens.
#include "catalogue/catalogue_commands.h"

#include "core/task_windows.h"

void RegisterCatalogueCommands()
{
}
