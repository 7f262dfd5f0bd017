// The main-window commands of the screens around settled bills: reopening, reprint, debt list.
#include "checkout/settled_bill_commands.h"

#include "checkout/bill_reopening_screen.h"
#include "core/task_windows.h"

void RegisterSettledBillCommands()
{
    RegisterCommand(QStringLiteral("s_yjzbwjz"), [] {
        CloseOtherForms();
        OpenTaskWindow(Formyjzbwjz);
    });
}
