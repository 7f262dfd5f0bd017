// The main-window commands that open this folder's screens.
#include "checkout/checkout_commands.h"

#include "checkout/cashier_screen.h"
#include "checkout/settled_bill_commands.h"
#include "checkout/sign_bills.h"
#include "checkout/sign_companies.h"
#include "platform/widgets/task_windows.h"

// Ties command codes to the windows they open. Two commands close other forms first, while the
// company one closes all child forms; the settled-bill commands are added by their own function.
// The logging category serves the checkout code.
Q_LOGGING_CATEGORY(lcCheckout, "karvex.checkout")

void RegisterCheckoutCommands()
{
    RegisterCommand(QStringLiteral("s_qdbj"), [] {
        CloseOtherForms();
        OpenTaskWindow(signBillsWindow);
    });
    RegisterCommand(QStringLiteral("s_qtcy"), [] {
        CloseOtherForms();
        OpenTaskWindow(cashierWindow);
    });
    RegisterCommand(QStringLiteral("s_qddwsz"), [] {
        CloseAllChildForms();
        OpenTaskWindow(signCompaniesWindow);
    });
    RegisterSettledBillCommands();
}
