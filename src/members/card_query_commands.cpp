// The commands of the member queries, SMS, points exchange and earned points screens.
#include "members/card_query_commands.h"

#include "members/balance_query.h"
#include "members/card_movements_query.h"
#include "members/card_query.h"
#include "members/earned_points.h"
#include "members/points_exchange.h"
#include "platform/widgets/task_windows.h"

// Binds ten command names to lambdas, each of which opens one task window through its global
// pointer. Registration opens nothing: a lambda runs when its command is issued, and because the
// pointers are globals it captures nothing and sees the pointer's value at that moment.
void RegisterMemberQueryCommands()
{
    RegisterCommand(QStringLiteral("s_fkcx"), [] { OpenTaskWindow(cardQueryWindow); });
    RegisterCommand(QStringLiteral("s_czcx"), [] { OpenTaskWindow(rechargeQueryWindow); });
    RegisterCommand(QStringLiteral("s_tkcx"), [] { OpenTaskWindow(refundQueryWindow); });
    RegisterCommand(QStringLiteral("s_gscx"), [] { OpenTaskWindow(lossQueryWindow); });
    RegisterCommand(QStringLiteral("s_fybkcx"), [] { OpenTaskWindow(reissueQueryWindow); });
    RegisterCommand(QStringLiteral("s_fyyecx"), [] { OpenTaskWindow(balanceQueryWindow); });
    RegisterCommand(QStringLiteral("s_fysrcx"), [] { OpenTaskWindow(birthdayQueryWindow); });
    // This name opens the exchange window itself, while the longer one below opens the query over
    // exchanges, so the two strings must stay distinct.
    RegisterCommand(QStringLiteral("s_jfdh"), [] { OpenTaskWindow(pointsExchangeWindow); });
    RegisterCommand(QStringLiteral("s_jfdhcx"), [] { OpenTaskWindow(pointsExchangeQueryWindow); });
    RegisterCommand(QStringLiteral("s_xfjfsc"), [] { OpenTaskWindow(earnedPointsWindow); });
}
