// Shared dialogs.
#include "platform/widgets/dialogs.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/dates.h"
#include "core/routines.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/prompts.h"

// The calendar's selection is the dialog's only state: the buttons move it, selectionChanged runs
// showDate() to copy it into the labels, and GetDate() reads it back. The first date is set before
// that signal is connected, so the constructor has to call showDate() itself or the labels would
// start out empty.
DatePickerDialog::DatePickerDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("选择日期"));
    setObjectName(QStringLiteral("TBrDateForm"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* v = new QVBoxLayout(this);
    auto* labels = new QHBoxLayout();
    m_yearLabel = new QLabel(this);
    m_yearLabel->setObjectName(QStringLiteral("nf"));
    m_monthLabel = new QLabel(this);
    m_monthLabel->setObjectName(QStringLiteral("yf"));
    m_dayLabel = new QLabel(this);
    m_dayLabel->setObjectName(QStringLiteral("rq"));
    labels->addWidget(m_yearLabel);
    labels->addWidget(new QLabel(QStringLiteral("年"), this));
    labels->addWidget(m_monthLabel);
    labels->addWidget(new QLabel(QStringLiteral("月"), this));
    labels->addWidget(m_dayLabel);
    labels->addWidget(new QLabel(QStringLiteral("日"), this));
    labels->addStretch();
    v->addLayout(labels);
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("Calendar"));
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    m_calendar->setSelectedDate(Clock::today());
    v->addWidget(m_calendar);
    auto* buttons = new QHBoxLayout();
    auto make = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a dialog are auto-default, so the one with the focus would take over
        // Enter from the default button. With this off, 确定 stays the default.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    auto* prevMonth = make("PrevMonthBtn", QStringLiteral("上月&S"));
    auto* nextMonth = make("NextMonthBtn", QStringLiteral("下月&X"));
    auto* prevYear = make("prioryear", QStringLiteral("上年&P"));
    auto* nextYear = make("nextyear", QStringLiteral("下年&N"));
    auto* ok = make("OKBtn", QStringLiteral("确定&Y"));
    auto* cancel = make("cancelBtn", QStringLiteral("关闭&C "));
    ok->setDefault(true);
    v->addLayout(buttons);
    connect(prevMonth, &QPushButton::clicked, this, &DatePickerDialog::previousMonth);
    connect(nextMonth, &QPushButton::clicked, this, &DatePickerDialog::nextMonth);
    connect(prevYear, &QPushButton::clicked, this, &DatePickerDialog::previousYear);
    connect(nextYear, &QPushButton::clicked, this, &DatePickerDialog::nextYear);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, &DatePickerDialog::showDate);
    // A double click or Enter on a day picks it and closes the dialog as 确定 does.
    connect(m_calendar, &QCalendarWidget::activated, this, &QDialog::accept);
    showDate();
    m_calendar->setFocus();
}

QDate DatePickerDialog::GetDate() const
{
    return m_calendar->selectedDate();
}

// An invalid date is ignored, so the selection stays where it was, which is today's date in a new
// dialog.
void DatePickerDialog::setDate(const QDate& d)
{
    if (d.isValid())
        m_calendar->setSelectedDate(d);
}

void DatePickerDialog::showDate()
{
    const QDate d = m_calendar->selectedDate();
    m_yearLabel->setText(QString::number(d.year()));
    m_monthLabel->setText(QString::number(d.month()));
    m_dayLabel->setText(QString::number(d.day()));
    // Turns the calendar to the month of the selection, so a month or year step also changes the
    // visible page.
    m_calendar->setCurrentPage(d.year(), d.month());
}

void DatePickerDialog::previousMonth()
{
    // addMonths() falls back to the last day of a shorter month: 2024-03-31 goes to 2024-02-29,
    // and a further step gives 2024-01-29, not the 31st.
    m_calendar->setSelectedDate(GetDate().addMonths(-1));
}

void DatePickerDialog::nextMonth()
{
    m_calendar->setSelectedDate(GetDate().addMonths(1));
}

// Unlike the month steps, a year step keeps month and day as they are and refuses a date that does
// not exist. From 2024-02-29 a delta of 1 builds 2025-02-29, which is invalid, so the box names
// 2025-2-29 and the selection stays.
static void stepYear(QCalendarWidget* c, int delta)
{
    const QDate d = c->selectedDate();
    const QDate target(d.year() + delta, d.month(), d.day());
    if (!target.isValid()) {
        ErrorBox(QStringLiteral("无效的日期：%1-%2-%3").arg(d.year() + delta).arg(d.month()).arg(d.day()));
        return;
    }
    c->setSelectedDate(target);
}

void DatePickerDialog::previousYear()
{
    stepYear(m_calendar, -1);
}

void DatePickerDialog::nextYear()
{
    stepYear(m_calendar, 1);
}

// ---- date field ----

DateField::DateField(QWidget* parent, const QString& buttonText) : QWidget(parent)
{
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    m_edit = new QLineEdit(this);
    m_button = new QToolButton(this);
    m_button->setText(buttonText);
    // A click gives the button the focus, which the focus-out test in eventFilter() relies on; Tab
    // passes over it.
    m_button->setFocusPolicy(Qt::ClickFocus);
    m_button->hide();
    h->addWidget(m_edit);
    h->addWidget(m_button);
    m_edit->installEventFilter(this);
    m_button->installEventFilter(this);
    connect(m_button, &QToolButton::clicked, this, &DateField::pick);
}

// Surrounding blanks are dropped, then the text must match the whole pattern. An empty box, or one
// holding only "MM-dd", gives an invalid date.
QDate DateField::date() const
{
    return QDate::fromString(m_edit->text().trimmed(), QStringLiteral("yyyy-MM-dd"));
}

void DateField::setDate(const QDate& d)
{
    m_edit->setText(dates::toDb(d));
}

// Only watches the edit's focus to show or hide the button. The events are passed on, so the edit
// still handles them itself.
bool DateField::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_edit && e->type() == QEvent::FocusIn)
        m_button->show();
    if (o == m_edit && e->type() == QEvent::FocusOut) {
        // Qt has already moved the focus when FocusOut arrives, so focusWidget() is the widget
        // gaining it. Hiding the button while it is being pressed would lose the click that opens
        // the picker.
        if (QApplication::focusWidget() != m_button)
            m_button->hide();
    }
    return QWidget::eventFilter(o, e);
}

void DateField::pick()
{
    DatePickerDialog picker(this);
    // Text that is no full date leaves the picker on today.
    if (date().isValid())
        picker.setDate(date());
    // Closing the picker any other way leaves the text alone and emits nothing.
    if (RunModal(&picker) == QDialog::Accepted) {
        const QDate d = picker.GetDate();
        m_edit->setText(m_monthDay ? d.toString(QStringLiteral("MM-dd")) : dates::toDb(d));
        // Emitted after the text is set, so a slot that reads the field gets the new date.
        Q_EMIT datePicked();
    }
    m_button->hide();
}

// ---- wait box ----

WaitBoxDialog::WaitBoxDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("信息提示框"));
    setModal(false);
    auto* v = new QVBoxLayout(this);
    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("Label1"));
    m_textLabel->setMinimumWidth(280);
    m_textLabel->setAlignment(Qt::AlignCenter);
    v->addWidget(m_textLabel);
}

// The text is set in any case, but the box stays hidden when the platform is "offscreen" and a
// prompt responder is present; one of the two alone does not hide it.
void WaitBoxDialog::start(const QString& text)
{
    m_textLabel->setText(text);
    if (QApplication::platformName() != QLatin1String("offscreen") || !CurrentPromptResponder()) {
        show();
        // Paints at once instead of waiting for the event loop, which does not run while the
        // caller works.
        repaint();
    }
}

void WaitBoxDialog::stop()
{
    hide();
}

// Enter only hides the box and does not stop the work behind it; the next start() can show it
// again.
void WaitBoxDialog::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        hide();
    else
        QDialog::keyPressEvent(e);
}

// One box is created on the first call and kept for the rest of the program, so a QApplication
// must exist by then. Callers share it, and a later start() replaces the text of an earlier one.
WaitBoxDialog& WaitBox()
{
    static WaitBoxDialog* box = new WaitBoxDialog();
    return *box;
}

// ---- number dialog ----

NumberPasswordDialog::NumberPasswordDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("对话输入框"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("请输入密码"), this));
    m_passwordEdit = new QLineEdit(this);
    m_passwordEdit->setObjectName(QStringLiteral("Edit1"));
    m_passwordEdit->setMaxLength(7);
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    NumericKeyFilter::install(m_passwordEdit);
    v->addWidget(m_passwordEdit);
    v->addWidget(new QLabel(QStringLiteral("提示：密码为数字,且最长不超过7位！"), this));
    auto* h = new QHBoxLayout();
    m_okButton = new QPushButton(QStringLiteral("确定"), this);
    m_okButton->setObjectName(QStringLiteral("BitBtn1"));
    m_cancelButton = new QPushButton(QStringLiteral("取消"), this);
    m_cancelButton->setObjectName(QStringLiteral("BitBtn2"));
    h->addWidget(m_okButton);
    h->addWidget(m_cancelButton);
    v->addLayout(h);
    // With auto-default on, Enter in the edit would press 确定 even when nothing is typed. With it
    // off for both buttons, the returnPressed handler below decides.
    m_okButton->setAutoDefault(false);
    m_cancelButton->setAutoDefault(false);
    connect(m_okButton, &QPushButton::clicked, this, [this] {
        // result() looks at this flag and not at the dialog's return code. Esc or closing the
        // window leaves it false, which counts as cancelled.
        m_confirmed = true;
        accept();
    });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] {
        m_confirmed = false;
        reject();
    });
    // Enter confirms only when something is typed, while a click on 确定 also accepts an empty
    // field.
    connect(m_passwordEdit, &QLineEdit::returnPressed, this, [this] {
        if (!m_passwordEdit->text().isEmpty())
            m_okButton->click();
    });
}

// RunModal()'s return value is not needed, as result() tells the outcome. An empty string means
// confirmed with nothing typed; nullopt means cancelled.
std::optional<QString> AskNumberPassword(QWidget* parent)
{
    NumberPasswordDialog dlg(parent);
    RunModal(&dlg);
    return dlg.result();
}

// ---- about box ----

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("关于本软件"));
    auto* v = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Karvex"), this);
    QFont f = title->font();
    f.setPointSize(f.pointSize() * 2);
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    v->addWidget(title);
    auto* area = new QScrollArea(this);
    auto* credits = new QLabel(QStringLiteral("KTV 包厢收银与场所管理系统\n\n前台开台 · 消费录入 · 收银结帐\n会员卡 · "
                                              "存酒 · 库存 · 员工 · 报表\n\n感谢使用！"),
        area);
    credits->setAlignment(Qt::AlignCenter);
    area->setWidget(credits);
    // Lets the label take the width of the area; when its text is taller than the area, the scroll
    // bar gets a range to run through.
    area->setWidgetResizable(true);
    area->setMinimumSize(320, 160);
    v->addWidget(area);
    // The credits scroll up one pixel every 100 ms while the box is open.
    auto* timer = new QTimer(this);
    timer->setInterval(100);
    connect(timer, &QTimer::timeout, this, [area] {
        auto* bar = area->verticalScrollBar();
        // At the end the bar jumps back to the top: with a maximum of 40 it goes 39, 40, 0. When
        // the text fits, the maximum is 0 and nothing moves.
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + 1);
    });
    timer->start();
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    v->addWidget(ok);
}
