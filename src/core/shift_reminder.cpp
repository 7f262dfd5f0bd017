// The staff reminder's rebuild hook.
#include "core/shift_reminder.h"

namespace {
std::function<void()> g_rebuild;
} // namespace

void SetShiftReminderBuilder(std::function<void()> rebuild)
{
    g_rebuild = std::move(rebuild);
}

void RebuildShiftReminderList()
{
    if (g_rebuild)
        g_rebuild();
}
