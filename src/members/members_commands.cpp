// The main-window commands that open this folder's screens.
#include "members/members_commands.h"

#include "core/task_windows.h"
#include "members/card_query_commands.h"

void RegisterMembersCommands()
{
    RegisterMemberQueryCommands();
}
