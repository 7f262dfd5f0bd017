// The main-window commands of the bookings and of the room merge and change.
#pragma once

void RegisterRoomDeskCommands();
