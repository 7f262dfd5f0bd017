// The main-window commands that open this folder's screens.
#include "stock/stock_commands.h"

#include "platform/widgets/task_windows.h"

void RegisterStockCommands()
{
}
