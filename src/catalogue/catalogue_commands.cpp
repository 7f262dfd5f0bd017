// The main-window commands that open this folder's screens.
#include "catalogue/catalogue_commands.h"

#include "catalogue/item_list.h"
#include "catalogue/item_operations.h"
#include "catalogue/item_query.h"
#include "catalogue/item_setup_grid.h"
#include "catalogue/packages.h"
#include "catalogue/price_adjustment.h"
#include "catalogue/room_list.h"
#include "catalogue/room_setup_grid.h"
#include "core/data_module.h"
#include "core/task_windows.h"

void OpenRoomSetupGrid()
{
    CloseOtherForms();
    OpenTaskWindow(roomSetupGridWindow);
}

void OpenItemSetupGrid()
{
    CloseOtherForms();
    OpenTaskWindow(itemSetupGridWindow);
}

void RegisterCatalogueCommands()
{
    dataModule().tsfxm.setRule(CheckNewGridItem);
    RegisterCommand(QStringLiteral("s_ctsz"), [] {
        CloseOtherForms();
        OpenTaskWindow(roomListWindow);
    });
    RegisterCommand(QStringLiteral("s_sfxmsz"), [] {
        CloseOtherForms();
        OpenTaskWindow(itemListWindow);
    });
    RegisterCommand(QStringLiteral("s_sfxmtz"), [] {
        CloseOtherForms();
        OpenTaskWindow(priceAdjustmentWindow);
    });
    RegisterCommand(QStringLiteral("s_tcsz"), [] {
        CloseAllChildForms();
        OpenTaskWindow(packagesWindow);
    });
    RegisterCommand(QStringLiteral("s_sfxmcx"), [] {
        CloseOtherForms();
        OpenTaskWindow(itemQueryWindow);
    });
}
