// The staff reminder's list: the main window runs the rebuild every two minutes, the staff folder
// supplies it (it refills x_tsb from today's shifts).
#pragma once

#include <functional>

void SetShiftReminderBuilder(std::function<void()> rebuild);
// Refills x_tsb; does nothing while no builder is installed. Throws what the builder throws.
void RebuildShiftReminderList();
