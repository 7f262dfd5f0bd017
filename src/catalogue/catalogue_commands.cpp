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

void OpenRoomSetupGrid()
{
    CloseOtherForms();
    OpenTaskWindow(Formftsz);
}

void OpenItemSetupGrid()
{
    CloseOtherForms();
    OpenTaskWindow(Formsfxm);
}

void RegisterCatalogueCommands()
{
    dataModule().items.setRule(tsfxmBeforePost);
    RegisterCommand(QStringLiteral("s_ctsz"), [] {
        CloseOtherForms();
        OpenTaskWindow(Formftszr);
    });
    RegisterCommand(QStringLiteral("s_sfxmsz"), [] {
        CloseOtherForms();
        OpenTaskWindow(Formsfxmr);
    });
    RegisterCommand(QStringLiteral("s_sfxmtz"), [] {
        CloseOtherForms();
        OpenTaskWindow(Formsfxmdjxg);
    });
    RegisterCommand(QStringLiteral("s_tcsz"), [] {
        CloseAllChildForms();
        OpenTaskWindow(Formtcsz);
    });
    RegisterCommand(QStringLiteral("s_sfxmcx"), [] {
        CloseOtherForms();
        OpenTaskWindow(Formxmcx);
    });
}
