// The main-window commands that open this folder's screens.
#include "checkout/checkout_commands.h"

#include "checkout/sign_bills.h"
#include "core/task_windows.h"

void RegisterCheckoutCommands()
{
    RegisterCommand(QStringLiteral("s_qdbj"), [] {
        CloseOtherForms();
        OpenTaskWindow(Formqdbj);
    });
}
