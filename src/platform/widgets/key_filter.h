// A key filter for edits that accept only some characters (digits, letters, a sign).
#pragma once

#include <QObject>

#include <functional>

class QApplication;
class QLineEdit;

class CharKeyFilter : public QObject {
public:
    using Allowed = std::function<bool(QChar)>;
    // Keys whose text the test refuses are dropped, with a beep when asked; Backspace, Esc,
    // Enter, Tab and keys without text always pass. Pasted, dropped and input-method text that
    // holds a refused character is refused whole (a validator on the edit, wrapping any it had).
    static void install(QLineEdit* edit, Allowed allowed, bool beep = true);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CharKeyFilter(QObject* parent, Allowed allowed, bool beep);
    Allowed m_allowed;
    bool m_beep;
};

// Amount and quantity fields: the keys NumericKeyAllowed lets through, with a beep for the rest.
struct NumericKeyFilter {
    static void install(QLineEdit* edit);
};

// Enter (or Return) on a focused push or tool button presses it, in every window, as a cashier
// expects; Enter in an edit box is left to the screen. A held key presses once.
void InstallEnterPressesFocusedButton(QApplication* app);
