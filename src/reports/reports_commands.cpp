// The main-window commands that open this folder's screens.
#include "reports/reports_commands.h"

#include "platform/widgets/task_windows.h"
#include "reports/bill_query.h"
#include "reports/commission.h"
#include "reports/daily_business.h"
#include "reports/item_sales.h"
#include "reports/member_consumption.h"
#include "reports/payment_statistics.h"
#include "reports/returns_query.h"
#include "reports/sales_chart.h"
#include "reports/sign_bill_query.h"

// Registers, under each command name, a small function that opens one report screen by passing the
// screen's global QPointer to OpenTaskWindow. No window is opened here: the functions run when
// their command is issued, so registration has to come first. The names are plain strings matched
// at run time; whoever renames one must change it wherever the command is issued as well, because
// the compiler does not notice a mismatch.
void RegisterReportsCommands()
{
    RegisterCommand(QStringLiteral("s_mbjzmxcx"), [] { OpenTaskWindow(billQueryWindow); });
    RegisterCommand(QStringLiteral("s_ryycx"), [] { OpenTaskWindow(dailyBusinessWindow); });
    RegisterCommand(QStringLiteral("s_flsrcx"), [] { OpenTaskWindow(categoryIncomeWindow); });
    RegisterCommand(QStringLiteral("s_jzfstj"), [] { OpenTaskWindow(paymentStatisticsWindow); });
    RegisterCommand(QStringLiteral("s_ygtc"), [] { OpenTaskWindow(commissionWindow); });
    RegisterCommand(QStringLiteral("s_sfxmfs"), [] { OpenTaskWindow(itemSalesWindow); });
    RegisterCommand(QStringLiteral("s_mxhzcx"), [] { OpenTaskWindow(roomItemSummaryWindow); });
    RegisterCommand(QStringLiteral("s_sptdcx"), [] { OpenTaskWindow(returnsQueryWindow); });
    RegisterCommand(QStringLiteral("s_gdcx"), [] { OpenTaskWindow(signBillQueryWindow); });
    RegisterCommand(QStringLiteral("s_xsfs"), [] { OpenTaskWindow(salesChartWindow); });
    RegisterCommand(QStringLiteral("s_fyxhcx"), [] { OpenTaskWindow(memberConsumptionWindow); });
}
