// The main-window commands of the card-type, card-issue and recharge screens.
#include "members/card_commands.h"

#include "members/card_types.h"
#include "members/card_window.h"
#include "members/recharge_window.h"
#include "platform/widgets/task_windows.h"

// Binds three command names to lambdas that first close the open child forms and then open one
// window; the close has to come first, or it could take the window just opened with it.
void RegisterCardCommands()
{
    RegisterCommand(QStringLiteral("s_fylx"), [] {
        CloseAllChildForms();
        OpenTaskWindow(cardTypesWindow);
    });
    RegisterCommand(QStringLiteral("s_blxk"), [] {
        CloseAllChildForms();
        OpenTaskWindow(cardWindow);
    });
    RegisterCommand(QStringLiteral("s_fycz"), [] {
        CloseAllChildForms();
        OpenTaskWindow(rechargeWindow);
    });
}
