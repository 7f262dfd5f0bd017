// The frame of the member query screens.
#include "members/member_query_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "core/dates.h"
#include "members/card_query_support.h"
#include "members/member_sms.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/grid_wheel.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"

// Builds the shared parts of a query screen piece by piece: a derived constructor makes its
// layout, then calls the add and make helpers in the order the parts should appear. The helpers
// fill the protected pointers, which are unset until then. The SMS variant adds a MemberSmsSender
// that works on those same widgets.
MemberQueryWindow::MemberQueryWindow(const char* objectName, const QString& caption, QWidget* parent) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
}

void MemberQueryWindow::addGrid(QVBoxLayout* layout, bool wheelMovesRows)
{
    m_model = new DisplayModel(this);
    m_grid = MakeReadOnlyGrid(this, "DBGrid1", m_model);
    if (wheelMovesRows)
        GridWheelRows::install(m_grid);
    layout->addWidget(m_grid, 1);
}

void MemberQueryWindow::addTotals(QVBoxLayout* layout, const QStringList& captions)
{
    m_totals = new TotalsBar(this, captions);
    layout->addWidget(m_totals);
}

// The action is copied into the connection and may capture the window, since the connection ends
// with the window.
void MemberQueryWindow::onClick(QPushButton* button, const std::function<void()>& action)
{
    connect(button, &QPushButton::clicked, this, [action] { Guarded(action); });
}

void MemberQueryWindow::makeCloseButton(QWidget* parent)
{
    m_closeButton = MakeButton(parent, "closeButton", QStringLiteral("返回"));
    connect(m_closeButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
}

DatesAndCard MakeDatesAndCard(QWidget* criteria, const QString& buttonText)
{
    DatesAndCard f {MakeDateField(criteria, "Edit1", buttonText), MakeDateField(criteria, "Edit2", buttonText),
        MakeEdit(criteria, "Edit3")};
    f.from->setDate(Clock::today());
    f.to->setDate(Clock::today());
    return f;
}

// Labels are parented to the card field's own parent, so row should be the layout of that widget.
void AddDatesAndCard(QHBoxLayout* row, const DatesAndCard& fields)
{
    QWidget* criteria = fields.card->parentWidget();
    row->addWidget(MakeLabel(criteria, QStringLiteral("日期从")));
    row->addWidget(fields.from);
    row->addWidget(MakeLabel(criteria, QStringLiteral("到")));
    row->addWidget(fields.to);
    row->addWidget(MakeLabel(criteria, QStringLiteral("会员卡号")));
    row->addWidget(fields.card);
}

MemberSmsQueryWindow::MemberSmsQueryWindow(const char* objectName, const QString& caption, QWidget* parent)
    : MemberQueryWindow(objectName, caption, parent)
{
}

// Defined here because unique_ptr needs the complete MemberSmsSender to delete it, and the header
// only forward-declares it.
MemberSmsQueryWindow::~MemberSmsQueryWindow() = default;

void MemberSmsQueryWindow::makeSmsControls(QWidget* parent, const char* smsOneName)
{
    m_smsOneButton = MakeButton(parent, smsOneName, QStringLiteral("单个发短信"));
    m_smsManyButton = MakeButton(parent, "BitBtn10", QStringLiteral("批量发短信"));
    m_progress = MakeLabel(parent, QString(), "lts");
    onClick(m_smsOneButton, [this] { sendToOne(); });
    onClick(m_smsManyButton, [this] { sendToMany(); });
}

// Call makeSmsControls() first: the sender made at the end keeps m_progress, which is set there.
// The send slots use m_sms, so they must not run before this.
void MemberSmsQueryWindow::addResult(QVBoxLayout* layout, const QStringList& totals)
{
    addGrid(layout, true);
    m_failures = new SmsFailurePanel(this);
    layout->addWidget(m_failures);
    addTotals(layout, totals);
    m_sms = std::make_unique<MemberSmsSender>(this, m_failures, m_progress);
}

// While m_queried is false, 0 rows are passed and the sender returns without a message, even if
// the model still holds rows.
void MemberSmsQueryWindow::sendToOne()
{
    m_sms->sendToCurrentRow(m_grid, m_queried ? m_model->rowCount() : 0, m_phoneOf);
}

void MemberSmsQueryWindow::sendToMany()
{
    m_sms->sendToRows(m_grid, m_queried ? m_model->rowCount() : 0, m_phoneOf);
}
