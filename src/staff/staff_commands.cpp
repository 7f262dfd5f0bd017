// The main-window commands that open this folder's screens, and the shift reminder's list.
#include "staff/staff_commands.h"

#include "core/shift_reminder.h"
#include "platform/widgets/task_windows.h"
#include "staff/expense_window.h"
#include "staff/shift_reminder_list.h"
#include "staff/staff_register_window.h"
#include "staff/temp_waiter_window.h"
#include "staff/waiter_pay_window.h"

// Ties four main-window command names to the screens they open, each closing the other forms
// before opening its own window through that window's global pointer.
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
    RegisterCommand(QStringLiteral("N222"), [] {
        CloseOtherForms();
        OpenTaskWindow(expenseWindow);
    });
    // Hands over the function itself; the list is not built here but when the reminder calls it.
    SetShiftReminderBuilder(RefillShiftReminderList);
}
