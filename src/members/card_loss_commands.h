// The main-window commands of the card loss, loss cancel, reissue, password and refund screens.
#pragma once

void RegisterCardLossCommands();
