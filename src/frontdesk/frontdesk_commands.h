// The main-window commands that open this folder's screens.
#pragma once

void RegisterFrontdeskCommands();
