// The main-window commands that open this folder's screens.
#include "staff/staff_commands.h"

#include "platform/widgets/task_windows.h"
#include "staff/staff_register_window.h"
#include "staff/temp_waiter_window.h"
#include "staff/waiter_pay_window.h"

void RegisterStaffCommands()
{
    RegisterCommand(QStringLiteral("s_fwydj"), [] {
        CloseOtherForms();
        OpenTaskWindow(staffRegisterWindow);
    });
    RegisterCommand(QStringLiteral("N7"), [] {
        CloseOtherForms();
        OpenTaskWindow(tempWaiterWindow);
    });
    RegisterCommand(QStringLiteral("N8"), [] {
        CloseOtherForms();
        OpenTaskWindow(waiterPayWindow);
    });
}
