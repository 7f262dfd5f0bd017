// The main-window commands that open this folder's screens.
#include "stock/stock_commands.h"

#include "platform/widgets/task_windows.h"
#include "stock/stock_entry_window.h"
#include "stock/stocktaking_window.h"

void RegisterStockCommands()
{
    RegisterCommand(QStringLiteral("s_cprk"), [] {
        CloseOtherForms();
        OpenTaskWindow(stockInWindow);
    });
    RegisterCommand(QStringLiteral("s_cpck"), [] {
        CloseOtherForms();
        OpenTaskWindow(stockOutWindow);
    });
    RegisterCommand(QStringLiteral("s_cppd"), [] {
        CloseOtherForms();
        OpenTaskWindow(stocktakingWindow);
    });
    RegisterCommand(QStringLiteral("s_pdcx"), [] {
        CloseOtherForms();
        OpenTaskWindow(stocktakingQueryWindow);
    });
}
