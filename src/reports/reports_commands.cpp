// The main-window commands that open this folder's screens.
#include "reports/reports_commands.h"

#include "platform/widgets/task_windows.h"
#include "reports/bill_query.h"
#include "reports/commission.h"
#include "reports/daily_business.h"
#include "reports/payment_statistics.h"

void RegisterReportsCommands()
{
    RegisterCommand(QStringLiteral("s_mbjzmxcx"), [] { OpenTaskWindow(billQueryWindow); });
    RegisterCommand(QStringLiteral("s_ryycx"), [] { OpenTaskWindow(dailyBusinessWindow); });
    RegisterCommand(QStringLiteral("s_flsrcx"), [] { OpenTaskWindow(categoryIncomeWindow); });
    RegisterCommand(QStringLiteral("s_jzfstj"), [] { OpenTaskWindow(paymentStatisticsWindow); });
    RegisterCommand(QStringLiteral("s_ygtc"), [] { OpenTaskWindow(commissionWindow); });
}
