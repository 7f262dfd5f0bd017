// What the main window lends to the screens: the login prompt and the staff reminder's pause.
#pragma once

#include <functional>

// The main window installs its login dialog here; true when an operator logged in.
void SetLoginPrompt(std::function<bool()> prompt);
bool PromptLogin();

// Screens that must not be interrupted by the staff reminder pause it (nested pauses count).
void SetReminderPauseHandler(std::function<void(bool paused)> handler);
void PauseReminder();
void ResumeReminder();

class ReminderPause {
public:
    ReminderPause() { PauseReminder(); }
    ~ReminderPause() { ResumeReminder(); }
};
