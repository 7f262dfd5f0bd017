// Buttons whose handler runs guarded: a failure shows in an error box instead of leaving the event loop.
#pragma once

#include <functional>

class QAbstractButton;
class QObject;

// Runs handler through Guarded() on every click while context lives.
void OnClickGuarded(QAbstractButton* button, QObject* context, std::function<void()> handler);
