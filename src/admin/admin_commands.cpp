// The main-window commands that open this folder's screens.
#include "admin/admin_commands.h"

#include "admin/backup_restore.h"
#include "admin/data_initialisation.h"
#include "admin/operator_log.h"
#include "admin/operators.h"
#include "admin/rights_management.h"
#include "admin/settings_screen.h"
#include "platform/widgets/task_windows.h"

void RegisterAdminCommands()
{
    RegisterCommand(QStringLiteral("s_qtcs"), [] { CloseAllChildForms(); OpenTaskWindow(Formqtcs); });
    RegisterCommand(QStringLiteral("s_sjbf"), [] { CloseAllChildForms(); OpenTaskWindow(Formxtbf); });
    RegisterCommand(QStringLiteral("s_csh"), [] { CloseAllChildForms(); OpenTaskWindow(Formcsh); });
    RegisterCommand(QStringLiteral("s_czygl"), [] { OpenTaskWindow(userfm); });
    RegisterCommand(QStringLiteral("s_sqgl"), [] { OpenTaskWindow(yhsqglfm); });
    RegisterCommand(QStringLiteral("s_czrz"), [] { OpenTaskWindow(Formrzcx); });
}
