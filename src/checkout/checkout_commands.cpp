// The main-window commands that open this folder's screens.
#include "checkout/checkout_commands.h"

#include "core/task_windows.h"

void RegisterCheckoutCommands()
{
}
