// The commands of the member queries, SMS, points exchange and earned points screens.
#pragma once

void RegisterMemberQueryCommands();
