// The main-window commands of the bookings and of the room merge and change.
#include "frontdesk/room_desk_commands.h"

#include "core/task_windows.h"
#include "frontdesk/booking_screens.h"

void RegisterRoomDeskCommands()
{
    RegisterCommand(QStringLiteral("s_ftyd"), [] {
        CloseAllChildForms();
        OpenTaskWindow(Formftyd, false);
    });
    RegisterCommand(QStringLiteral("s_ydcx"), [] {
        CloseOtherForms();
        OpenTaskWindow(Formftydcx);
    });
}
