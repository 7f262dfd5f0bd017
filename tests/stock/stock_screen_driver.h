// The stock screens driven as an operator drives them: a window opened by its command, a box typed
// into, a button clicked.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "platform/widgets/task_windows.h"
#include "support/fixture.h"

namespace stockscreens {

template <typename T> T* open(QPointer<T>& window, const char* command)
{
    CommandFor(QString::fromLatin1(command))();
    QApplication::processEvents();
    if (!window)
        qFatal("window of %s did not open", command);
    return window;
}

inline void click(QWidget* w, const char* name)
{
    Control<QPushButton>(w, name)->click();
}

inline void set(QWidget* w, const char* name, const QString& text)
{
    Control<QLineEdit>(w, name)->setText(text);
}

} // namespace stockscreens
