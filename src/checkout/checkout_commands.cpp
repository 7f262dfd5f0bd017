// The main-window commands that open this folder's screens.
#include "checkout/checkout_commands.h"

#include "checkout/cashier_screen.h"
#include "checkout/sign_bills.h"
#include "checkout/sign_companies.h"
#include "platform/widgets/task_windows.h"

void RegisterCheckoutCommands()
{
    RegisterCommand(QStringLiteral("s_qdbj"), [] {
        CloseOtherForms();
        OpenTaskWindow(Formqdbj);
    });
    RegisterCommand(QStringLiteral("s_qtcy"), [] {
        CloseOtherForms();
        OpenTaskWindow(Formsygl);
    });
    RegisterCommand(QStringLiteral("s_qddwsz"), [] {
        CloseAllChildForms();
        OpenTaskWindow(Formqddw);
    });
}
