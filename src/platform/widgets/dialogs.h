// Shared dialogs: the date picker and date field, the wait box, the number dialog.
#pragma once

#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QWidget>

#include <optional>

class QCalendarWidget;
class QLabel;
class QPushButton;
class QToolButton;

// "选择日期": the modal date picker behind every date field.
class DatePickerDialog : public QDialog {
    Q_OBJECT
public:
    explicit DatePickerDialog(QWidget* parent = nullptr);
    QDate GetDate() const;
    void setDate(const QDate& d);

public Q_SLOTS:
    void previousMonth();
    void nextMonth();
    void previousYear();
    void nextYear();

private:
    void showDate();
    QCalendarWidget* m_calendar;
    QLabel* m_yearLabel;
    QLabel* m_monthLabel;
    QLabel* m_dayLabel;
};

// A date edit with a button that shows while the edit has the focus and opens the picker.
class DateField : public QWidget {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr, const QString& buttonText = QStringLiteral("..."));
    QLineEdit* edit() const { return m_edit; }
    QToolButton* button() const { return m_button; }
    QString text() const { return m_edit->text(); }
    void setText(const QString& t) { m_edit->setText(t); }
    QDate date() const; // invalid when the text is not yyyy-MM-dd
    void setDate(const QDate& d);
    // "MM-dd" instead of "yyyy-MM-dd" (the birthday query).
    void setMonthDayOnly(bool on) { m_monthDay = on; }

Q_SIGNALS:
    void datePicked();

public Q_SLOTS:
    void pick();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLineEdit* m_edit;
    QToolButton* m_button;
    bool m_monthDay = false;
};

// "信息提示框": the wait box shown around long work.
class WaitBoxDialog : public QDialog {
    Q_OBJECT
public:
    explicit WaitBoxDialog(QWidget* parent = nullptr);
    // Shows the box with a text, not modal, painted at once.
    void start(const QString& text);
    void stop();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLabel* m_textLabel;
};
WaitBoxDialog& WaitBox();

// Shows the wait box for the life of the object, and always closes it.
class WaitScope {
public:
    explicit WaitScope(const QString& text) { WaitBox().start(text); }
    ~WaitScope() { WaitBox().stop(); }
};

// "对话输入框": numeric password prompt of the operator screen.
class NumberPasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit NumberPasswordDialog(QWidget* parent = nullptr);
    // The typed text when confirmed with 确定; nothing when cancelled.
    std::optional<QString> result() const
    {
        return m_confirmed ? std::optional<QString>(m_passwordEdit->text()) : std::nullopt;
    }

private:
    QLineEdit* m_passwordEdit;
    QPushButton* m_okButton; // 确定
    QPushButton* m_cancelButton; // 取消
    bool m_confirmed = false;
};
// Runs the number dialog; empty optional when it was cancelled.
std::optional<QString> AskNumberPassword(QWidget* parent = nullptr);

// "关于本软件"
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};
