// The main-window commands that open this folder's screens.
#include "stock/stock_commands.h"

#include "platform/widgets/task_windows.h"
#include "stock/goods_sold_window.h"
#include "stock/stock_entry_window.h"
#include "stock/stock_history_window.h"
#include "stock/stock_query_window.h"
#include "stock/stocktaking_window.h"

// Ties each command name to the global pointer of the window it opens: RegisterStockCommands
// passes both to registerWindow, whose closure runs CloseOtherForms before OpenTaskWindow.
Q_LOGGING_CATEGORY(lcStock, "karvex.stock")

namespace {

template <typename T> void registerWindow(const char* command, QPointer<T>& window)
{
    // The pointer is captured by reference, so the closure works on the global itself when the
    // command runs; a captured copy would keep its value from registration.
    RegisterCommand(QString::fromLatin1(command), [&window] {
        CloseOtherForms();
        OpenTaskWindow(window);
    });
}

} // namespace

void RegisterStockCommands()
{
    registerWindow("s_cprk", stockInWindow);
    registerWindow("s_cpck", stockOutWindow);
    registerWindow("s_cppd", stocktakingWindow);
    registerWindow("s_pdcx", stocktakingQueryWindow);
    registerWindow("s_kccx", stockQueryWindow);
    registerWindow("s_cprkcx", stockInHistoryWindow);
    registerWindow("s_cpckcx", stockOutHistoryWindow);
    registerWindow("N6", goodsSoldWindow);
}
