// The main-window commands of the bookings and of the room merge and change.
#include "frontdesk/room_desk_commands.h"

#include "frontdesk/booking_screens.h"
#include "frontdesk/room_move_screens.h"
#include "platform/widgets/task_windows.h"

// Binds four command names to the windows they open. Each handler closes other forms before
// opening its own: s_ftyd through CloseAllChildForms(), the remaining three through
// CloseOtherForms().
void RegisterRoomDeskCommands()
{
    RegisterCommand(QStringLiteral("s_ftyd"), [] {
        CloseAllChildForms();
        OpenRoomBookingWindow();
    });
    RegisterCommand(QStringLiteral("s_ydcx"), [] {
        CloseOtherForms();
        OpenTaskWindow(bookingQueryWindow);
    });
    RegisterCommand(QStringLiteral("s_hbct"), [] {
        CloseOtherForms();
        OpenTaskWindow(roomMergeWindow);
    });
    RegisterCommand(QStringLiteral("s_hct"), [] {
        CloseOtherForms();
        OpenTaskWindow(roomChangeWindow);
    });
}
