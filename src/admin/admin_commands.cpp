// The main-window commands that open this folder's screens.
#include "admin/admin_commands.h"

#include "admin/backup_restore.h"
#include "admin/data_initialisation.h"
#include "admin/operator_log.h"
#include "admin/operators.h"
#include "admin/rights_management.h"
#include "admin/settings_screen.h"
#include "platform/widgets/task_windows.h"

// Ties command names to the administration screens: registering stores one lambda per name, and
// running it opens the screen through that screen's shared window pointer. The logging category
// defined here also serves the restore code.
Q_LOGGING_CATEGORY(lcAdmin, "karvex.admin")

void RegisterAdminCommands()
{
    // This command and the next two close the open child windows before opening their own; the
    // last three leave them open.
    RegisterCommand(QStringLiteral("s_qtcs"), [] {
        CloseAllChildForms();
        OpenTaskWindow(settingsWindow);
    });
    RegisterCommand(QStringLiteral("s_sjbf"), [] {
        CloseAllChildForms();
        OpenTaskWindow(backupRestoreWindow);
    });
    RegisterCommand(QStringLiteral("s_csh"), [] {
        CloseAllChildForms();
        OpenTaskWindow(dataInitialisationWindow);
    });
    RegisterCommand(QStringLiteral("s_czygl"), [] { OpenTaskWindow(operatorsWindow); });
    RegisterCommand(QStringLiteral("s_sqgl"), [] { OpenTaskWindow(rightsWindow); });
    RegisterCommand(QStringLiteral("s_czrz"), [] { OpenTaskWindow(operatorLogWindow); });
}
