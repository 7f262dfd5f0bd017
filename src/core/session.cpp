// The login prompt and reminder pause hooks.
#include "core/session.h"

namespace {
// Holds the two installed hooks and the number of open pauses; the handler hears only the first
// pause and the last resume.
std::function<bool()> g_login;
std::function<void(bool)> g_pause;
int g_pauses = 0;
} // namespace

void SetLoginPrompt(std::function<bool()> prompt)
{
    g_login = std::move(prompt);
}

bool PromptLogin()
{
    return g_login ? g_login() : true;
}

void SetReminderPauseHandler(std::function<void(bool)> handler)
{
    g_pause = std::move(handler);
}

void PauseReminder()
{
    if (g_pauses++ == 0 && g_pause)
        g_pause(true);
}

void ResumeReminder()
{
    // A resume without a pause leaves the count at 0.
    if (g_pauses > 0 && --g_pauses == 0 && g_pause)
        g_pause(false);
}
