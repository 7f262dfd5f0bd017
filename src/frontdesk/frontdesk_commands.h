// The main-window commands that open this folder's screens.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcFrontdesk)

void RegisterFrontdeskCommands();
