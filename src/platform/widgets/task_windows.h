// Task windows: MDI children of the main window, found again by their given class name (objectName).
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QMdiArea;
class QMdiSubWindow;

// The main window's MDI area; task windows are shown in it (tests get an area of their own).
void SetTaskArea(QMdiArea* area);
QMdiArea* TaskArea();

// Shows a task window as an MDI child (maximized unless told otherwise); it is deleted after it
// closes, and onClosed runs as it closes.
QMdiSubWindow* ShowTaskWindow(QWidget* window, bool maximized = true, std::function<void()> onClosed = {});

// Closes a task window together with its MDI frame (closing only the window leaves an empty frame).
void CloseTaskWindow(QWidget* window);

// The open task window with this object name (its given class name), or null.
QWidget* FindTaskWindow(const char* objectName);

// Closes every task window; CloseOtherForms keeps the room board open.
void CloseAllChildForms();
void CloseOtherForms();

// Commands of the main window: the menu's component name → what opens its window.
using CommandHandler = std::function<void()>;
void RegisterCommand(const QString& componentName, CommandHandler handler);
CommandHandler CommandFor(const QString& componentName);
bool HasCommand(const QString& componentName);

// Opens a task window held by a program-wide reference: creates it only while the reference is empty.
template <typename T> T* OpenTaskWindow(QPointer<T>& ref, bool maximized = true)
{
    if (!ref) {
        ref = new T();
        ShowTaskWindow(ref, maximized, [&ref] { ref.clear(); });
    } else if (ref->parentWidget()) {
        ref->parentWidget()->raise();
        ref->setFocus();
    }
    return ref;
}
