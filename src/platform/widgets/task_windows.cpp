// Task-window registry and the commands the main window dispatches.
#include "platform/widgets/task_windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {
QPointer<QMdiArea> g_area;

QHash<QString, CommandHandler>& commands()
{
    static QHash<QString, CommandHandler> c;
    return c;
}

// The frame of a task window: when it closes, the window's program-wide reference empties at once;
// Qt deletes frame and window after the current event. A window that closes itself (its own
// "返回" button) takes its frame with it, so no empty frame stays behind.
class TaskFrame : public QMdiSubWindow {
public:
    std::function<void()> onClosed;

    void watch(QWidget* window) { window->installEventFilter(this); }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        QMdiSubWindow::closeEvent(e);
        if (e->isAccepted())
            finish();
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == widget() && e->type() == QEvent::Close && !property("closed").toBool()) {
            // Let the window handle its close first; the frame follows once it was accepted.
            QPointer<TaskFrame> self(this);
            QMetaObject::invokeMethod(
                this,
                [self] {
                    if (self && !self->property("closed").toBool() && (!self->widget() || !self->widget()->isVisible()))
                        self->close();
                },
                Qt::QueuedConnection);
        }
        return QMdiSubWindow::eventFilter(watched, e);
    }

private:
    void finish()
    {
        setProperty("closed", true);
        if (onClosed) {
            auto f = std::move(onClosed);
            onClosed = nullptr;
            f();
        }
    }
};

QMdiArea* area()
{
    if (!g_area) {
        // Without a main window (tests) task windows live in an area of their own.
        static QPointer<QMdiArea> standalone;
        if (!standalone) {
            standalone = new QMdiArea();
            standalone->resize(1280, 800);
            standalone->show();
        }
        return standalone;
    }
    return g_area;
}
} // namespace

void SetTaskArea(QMdiArea* area)
{
    g_area = area;
}

QMdiArea* TaskArea()
{
    return area();
}

QMdiSubWindow* ShowTaskWindow(QWidget* window, bool maximized, std::function<void()> onClosed)
{
    auto* frame = new TaskFrame();
    frame->setWidget(window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setWindowTitle(window->windowTitle());
    frame->onClosed = std::move(onClosed);
    frame->watch(window);
    area()->addSubWindow(frame);
    if (maximized)
        frame->showMaximized();
    else
        frame->show();
    return frame;
}

void CloseTaskWindow(QWidget* window)
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        frame->close();
    else
        window->close();
}

static QList<QWidget*> taskWindows()
{
    QList<QWidget*> list;
    for (QMdiSubWindow* s : area()->subWindowList())
        if (s->widget() && !static_cast<TaskFrame*>(s)->property("closed").toBool())
            list << s->widget();
    return list;
}

QWidget* FindTaskWindow(const char* objectName)
{
    for (QWidget* w : taskWindows())
        if (w->objectName() == QLatin1String(objectName))
            return w;
    return nullptr;
}

static void closeTaskWindows(const char* spared)
{
    for (QWidget* w : taskWindows()) {
        if (spared && w->objectName() == QLatin1String(spared))
            continue;
        if (QWidget* frame = w->parentWidget())
            frame->close();
    }
}

void CloseAllChildForms()
{
    closeTaskWindows(nullptr);
}

void CloseOtherForms()
{
    closeTaskWindows("TFormftgl");
}

void RegisterCommand(const QString& componentName, CommandHandler handler)
{
    commands().insert(componentName, std::move(handler));
}

CommandHandler CommandFor(const QString& componentName)
{
    return commands().value(componentName);
}

bool HasCommand(const QString& componentName)
{
    return commands().contains(componentName);
}
