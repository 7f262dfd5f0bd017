// The main-window commands of the screens around settled bills: reopening, reprint, debt list.
#include "checkout/settled_bill_commands.h"

#include "checkout/bill_reopening_screen.h"
#include "checkout/bill_reprint_screen.h"
#include "checkout/debt_list_screen.h"
#include "platform/widgets/task_windows.h"

void RegisterSettledBillCommands()
{
    RegisterCommand(QStringLiteral("s_yjzbwjz"), [] {
        CloseOtherForms();
        OpenTaskWindow(billReopeningWindow);
    });
    RegisterCommand(QStringLiteral("s_zdbdy"), [] {
        CloseOtherForms();
        OpenTaskWindow(billReprintWindow);
    });
    RegisterCommand(QStringLiteral("s_qkbj"), [] {
        CloseOtherForms();
        OpenTaskWindow(debtListWindow);
    });
}
