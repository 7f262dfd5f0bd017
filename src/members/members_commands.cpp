// The main-window commands that open this folder's screens.
#include "members/members_commands.h"

#include "members/card_commands.h"
#include "members/card_loss_commands.h"
#include "members/card_query_commands.h"

Q_LOGGING_CATEGORY(lcMembers, "karvex.members")

void RegisterMembersCommands()
{
    RegisterCardCommands();
    RegisterCardLossCommands();
    RegisterMemberQueryCommands();
}
