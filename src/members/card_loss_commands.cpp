// The main-window commands of the card loss, loss cancel, reissue, password and refund screens.
#include "members/card_loss_commands.h"

#include "members/card_loss_screen.h"
#include "members/card_password_screen.h"
#include "members/card_refund_screen.h"
#include "members/card_reissue_screen.h"
#include "platform/widgets/task_windows.h"

// Binds five command names, one for each card service screen, to lambdas that hand the screen's
// window variable to OpenTaskWindow. The open child forms are closed before that, since closing
// them afterwards could take the new window with them.
void RegisterCardLossCommands()
{
    RegisterCommand(QStringLiteral("s_fygs"), [] {
        CloseAllChildForms();
        OpenTaskWindow(cardLossWindow);
    });
    RegisterCommand(QStringLiteral("s_fygsqx"), [] {
        CloseAllChildForms();
        OpenTaskWindow(cardLossCancelWindow);
    });
    RegisterCommand(QStringLiteral("s_fygsbb"), [] {
        CloseAllChildForms();
        OpenTaskWindow(cardReissueWindow);
    });
    RegisterCommand(QStringLiteral("s_mmxg"), [] {
        CloseAllChildForms();
        OpenTaskWindow(dgdwfm);
    });
    RegisterCommand(QStringLiteral("s_tkgl"), [] {
        CloseAllChildForms();
        OpenTaskWindow(dgdwfmtk);
    });
}
