// A key filter for edits that accept only some characters.
#include "platform/widgets/key_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QValidator>

#include <algorithm>

#include "core/routines.h"

namespace {

// Any text reaching the edit by another road than a key: the same characters pass.
class AllowedCharsValidator : public QValidator {
public:
    AllowedCharsValidator(QObject* parent, CharKeyFilter::Allowed allowed, const QValidator* inner, bool beep)
        : QValidator(parent), m_allowed(std::move(allowed)), m_inner(inner), m_beep(beep)
    {
    }
    // The characters are tested first, and Invalid makes the edit refuse the whole change. Only
    // text that passes reaches the edit's earlier validator, which may still refuse it or call it
    // unfinished.
    State validate(QString& input, int& pos) const override
    {
        for (QChar c : input) {
            if (!m_allowed(c)) {
                if (m_beep)
                    QApplication::beep();
                return Invalid;
            }
        }
        return m_inner ? m_inner->validate(input, pos) : Acceptable;
    }
    void fixup(QString& input) const override
    {
        if (m_inner)
            m_inner->fixup(input);
    }

private:
    CharKeyFilter::Allowed m_allowed;
    // The earlier validator belongs to someone else. If it is deleted, this turns null and the
    // character test alone decides.
    QPointer<const QValidator> m_inner;
    bool m_beep;
};

} // namespace

CharKeyFilter::CharKeyFilter(QObject* parent, Allowed allowed, bool beep)
    : QObject(parent), m_allowed(std::move(allowed)), m_beep(beep)
{
}

void CharKeyFilter::install(QLineEdit* edit, Allowed allowed, bool beep)
{
    // The old validator is read before setValidator() replaces it. The test is copied here and
    // moved only on the next line, so the two lines cannot change places. The edit owns both new
    // objects.
    edit->setValidator(new AllowedCharsValidator(edit, allowed, edit->validator(), beep));
    edit->installEventFilter(new CharKeyFilter(edit, std::move(allowed), beep));
}

bool CharKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Shortcuts such as Ctrl+V pass here; what they paste is checked by the validator.
    if (text.isEmpty() || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // These keys can carry a control character as text, which the test might refuse, leaving the
    // user unable to delete or leave the field.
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
    if (std::all_of(text.begin(), text.end(), m_allowed))
        return false;
    if (m_beep)
        QApplication::beep();
    // Swallows the key, so it never gets to the validator and beeps only once.
    return true;
}

void NumericKeyFilter::install(QLineEdit* edit)
{
    CharKeyFilter::install(edit, NumericKeyAllowed);
}

namespace {
// Sits on the application, so it sees the events of all widgets and has to let through whatever is
// not a plain Enter on a button.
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
        // Enter on the number pad carries KeypadModifier and still counts; Ctrl+Enter or
        // Shift+Enter does not.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        // Check boxes and radio buttons keep their own keys.
        QAbstractButton* button = qobject_cast<QPushButton*>(watched);
        if (!button)
            button = qobject_cast<QToolButton*>(watched);
        if (!button || !button->isEnabled() || !button->isVisible())
            return false;
        // Repeats of a held key are swallowed without a click, so the button does not handle them
        // either.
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
