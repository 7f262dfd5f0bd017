// The main-window commands that open this folder's screens.
#pragma once

void RegisterCatalogueCommands();

// The two set-up grids that only the navigation bar opens (board stays).
void OpenRoomSetupGrid();
void OpenItemSetupGrid();
