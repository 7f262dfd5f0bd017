// The main-window commands that open this folder's screens.
#include "catalogue/catalogue_commands.h"

#include "catalogue/room_list.h"
#include "catalogue/room_setup_grid.h"
#include "core/task_windows.h"

void OpenRoomSetupGrid()
{
    CloseOtherForms();
    OpenTaskWindow(Formftsz);
}

void OpenItemSetupGrid()
{
}

void RegisterCatalogueCommands()
{
    RegisterCommand(QStringLiteral("s_ctsz"), [] {
        CloseOtherForms();
        OpenTaskWindow(Formftszr);
    });
}
