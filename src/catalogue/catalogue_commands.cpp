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
#include "platform/widgets/task_windows.h"

namespace {
// Opens the screen after closing the others; the room board stays unless closeBoard.
template <class Window> void openAlone(QPointer<Window>& window, bool closeBoard = false)
{
    // Only openAlone(packagesWindow, true) takes this branch; every other caller here keeps the
    // default false.
    if (closeBoard)
        CloseAllChildForms();
    else
        CloseOtherForms();
    // Closing comes first, so the new screen is not yet open when the others are closed.
    OpenTaskWindow(window);
}
} // namespace

void OpenRoomSetupGrid()
{
    openAlone(roomSetupGridWindow);
}

void OpenItemSetupGrid()
{
    openAlone(itemSetupGridWindow);
}

void RegisterCatalogueCommands()
{
    // The check is set on the data module's items rather than on one screen, and before any
    // command below can open a grid.
    dataModule().items.setRule(CheckNewGridItem);
    // These lambdas capture nothing and name the window pointer directly, so they stay valid after
    // this function returns.
    RegisterCommand(QStringLiteral("s_ctsz"), [] { openAlone(roomListWindow); });
    RegisterCommand(QStringLiteral("s_sfxmsz"), [] { openAlone(itemListWindow); });
    RegisterCommand(QStringLiteral("s_sfxmtz"), [] { openAlone(priceAdjustmentWindow); });
    RegisterCommand(QStringLiteral("s_tcsz"), [] { openAlone(packagesWindow, true); });
    RegisterCommand(QStringLiteral("s_sfxmcx"), [] { openAlone(itemQueryWindow); });
}
