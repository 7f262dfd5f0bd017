// "清除提示": the date range of a clearing.
#include "staff/date_range_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/dates.h"
#include "platform/widgets/date_entry.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"

// Asks for a start and an end date and returns them as a range, or nothing if the user cancels or
// a date cannot be used. AskClearingRange() is the way in: it runs the dialog, then parses the two
// texts itself. The dialog checks nothing on its own; OK merely accepts.
DateRangeDialog::DateRangeDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormqcts"));
    setWindowTitle(QStringLiteral("清除提示"));
    m_fromDate = MakeDateField(this, "Edit1", "BitBtn1");
    m_toDate = MakeDateField(this, "Edit2", "BitBtn2");
    m_okButton = MakeButton(this, "okButton", QStringLiteral("确定"));
    m_cancelButton = MakeButton(this, "cancelButton", QStringLiteral("取消"));
    // The preset runs from 360 to 180 days ago, so the latest 180 days stay outside unless the
    // user changes it.
    m_fromDate->setDate(Clock::today().addDays(-360));
    m_toDate->setDate(Clock::today().addDays(-180));
    auto* g = new QGridLayout;
    g->addWidget(MakeLabel(this, QStringLiteral("日期从")), 0, 0);
    g->addWidget(m_fromDate, 0, 1);
    g->addWidget(MakeLabel(this, QStringLiteral("到")), 1, 0);
    g->addWidget(m_toDate, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(buttons);
    // Picking the first date moves the focus on to the second.
    connect(m_fromDate, &DateField::datePicked, m_toDate->edit(), [this] { m_toDate->edit()->setFocus(); });
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QString DateRangeDialog::fromText() const
{
    return m_fromDate->text();
}

QString DateRangeDialog::toText() const
{
    return m_toDate->text();
}

std::optional<DateRange> AskClearingRange(QWidget* parent)
{
    // The dialog lives on the stack and outlasts its modal run, so its fields can still be read
    // after it closes.
    DateRangeDialog d(parent);
    if (RunModal(&d) != QDialog::Accepted)
        return std::nullopt;
    // Two failures are told apart: no value ends the function here, while a value holding an
    // invalid date goes on to the message below.
    const std::optional<QDate> from = ReadDateBox(d.fromText(), QStringLiteral("日期从"));
    if (!from)
        return std::nullopt;
    const std::optional<QDate> to = ReadDateBox(d.toText(), QStringLiteral("到"));
    if (!to)
        return std::nullopt;
    if (!from->isValid() || !to->isValid()) {
        InfoBox(QStringLiteral("日期不能为空！"));
        return std::nullopt;
    }
    return DateRange {*from, *to};
}
