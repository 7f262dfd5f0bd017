// The main-window commands that open this folder's screens.
#include "frontdesk/frontdesk_commands.h"

#include "frontdesk/room_board.h"
#include "frontdesk/room_desk_commands.h"
#include "platform/widgets/task_windows.h"

// Registers the command that closes the other forms before it opens the room board, then adds the
// room desk's own commands.
Q_LOGGING_CATEGORY(lcFrontdesk, "karvex.frontdesk")

void RegisterFrontdeskCommands()
{
    RegisterCommand(QStringLiteral("s_ktgl"), [] {
        CloseOtherForms();
        OpenTaskWindow(roomBoardWindow);
    });
    RegisterRoomDeskCommands();
}
