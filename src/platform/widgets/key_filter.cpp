// A key filter for edits that accept only some characters.
#include "platform/widgets/key_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "core/routines.h"

CharKeyFilter::CharKeyFilter(QObject* parent, Allowed allowed, bool beep)
    : QObject(parent), m_allowed(std::move(allowed)), m_beep(beep)
{
}

void CharKeyFilter::install(QLineEdit* edit, Allowed allowed, bool beep)
{
    edit->installEventFilter(new CharKeyFilter(edit, std::move(allowed), beep));
}

bool CharKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (text.isEmpty() || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        return false;
    default:
        break;
    }
    if (m_allowed(text.at(0)))
        return false;
    if (m_beep)
        QApplication::beep();
    return true;
}

void NumericKeyFilter::install(QLineEdit* edit)
{
    CharKeyFilter::install(edit, NumericKeyAllowed);
}

namespace {
class EnterPressesButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        // Check boxes and radio buttons keep their own keys.
        QAbstractButton* button = qobject_cast<QPushButton*>(watched);
        if (!button)
            button = qobject_cast<QToolButton*>(watched);
        if (!button || !button->isEnabled() || !button->isVisible())
            return false;
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
};
} // namespace

void InstallEnterPressesFocusedButton(QApplication* app)
{
    app->installEventFilter(new EnterPressesButton(app));
}
