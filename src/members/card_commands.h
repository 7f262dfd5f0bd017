// The main-window commands of the card-type, card-issue and recharge screens.
#pragma once

void RegisterCardCommands();
