// The main-window commands of the screens around settled bills: reopening, reprint, debt list.
#pragma once

void RegisterSettledBillCommands();
