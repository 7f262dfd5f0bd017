// The operator log query.
#include "admin/operator_log.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "core/dates.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"

// Shows the login log rows of yhczrz for a range of days. The constructor builds two date fields,
// the buttons and a read-only grid over one DisplayModel; it loads no rows itself. query() checks
// both dates, hands the model a new statement and then sizes the columns and tests the row count,
// so these steps must follow the statement.
QPointer<OperatorLogWindow> operatorLogWindow;

OperatorLogWindow::OperatorLogWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormrzcx"));
    setWindowTitle(QStringLiteral("操作员日志查询"));
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    m_fromField = new DateField(this, QStringLiteral(">>>"));
    m_fromField->setObjectName(QStringLiteral("Edit1"));
    m_fromField->edit()->setObjectName(QStringLiteral("Edit1"));
    m_toField = new DateField(this, QStringLiteral(">>>"));
    m_toField->setObjectName(QStringLiteral("Edit2"));
    m_toField->edit()->setObjectName(QStringLiteral("Edit2"));
    m_queryButton = MakeButton(this, "BitBtn1", QStringLiteral("查询"));
    m_closeButton = MakeButton(this, "BitBtn2", QStringLiteral("返回"));
    top->addWidget(new QLabel(QStringLiteral("日期从"), this));
    top->addWidget(m_fromField);
    top->addWidget(new QLabel(QStringLiteral("到"), this));
    top->addWidget(m_toField);
    top->addWidget(m_queryButton);
    top->addWidget(m_closeButton);
    top->addStretch(1);
    v->addLayout(top);
    m_model = new DisplayModel(this);
    m_grid = MakeReadOnlyGrid(this, "DBGrid1", m_model);
    v->addWidget(m_grid, 1);

    // Both ends start at today, so pressing the query button at once lists the current day.
    m_fromField->setDate(Clock::today());
    m_toField->setDate(Clock::today());
    connect(m_queryButton, &QPushButton::clicked, this, &OperatorLogWindow::query);
    connect(m_closeButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
}

void OperatorLogWindow::query()
{
    if (m_fromField->text().trimmed().isEmpty() || m_toField->text().trimmed().isEmpty()) {
        InfoBox(QStringLiteral("日期不能为空！"));
        return;
    }
    const QDate from = m_fromField->date();
    const QDate to = m_toField->date();
    // Empty fields were already refused with their own message, so this catches text that is no
    // date. The message names one field: if both are bad, the first.
    if (!from.isValid() || !to.isValid()) {
        InfoBox((from.isValid() ? QStringLiteral("到") : QStringLiteral("日期从"))
            + QStringLiteral("：日期格式不对，应为yyyy-mm-dd！"));
        return;
    }
    // Both ends belong to the range: equal dates give that single day. A start later than the end
    // matches no row and ends in the "no data" message below.
    m_model->setStatement(
        QStringLiteral("select yhmc, sbsj, drq from yhczrz where drq>= :from and drq<= :to order by yhid"),
        {{QStringLiteral("from"), dates::toDb(from)}, {QStringLiteral("to"), dates::toDb(to)}}, {QStringLiteral("yhid")});
    m_model->setHeaders({QStringLiteral("操作员"), QStringLiteral("上、下班时间"), QStringLiteral("日期")});
    m_grid->resizeColumnsToContents();
    if (m_model->rowCount() == 0)
        InfoBox(QStringLiteral("没有查询到您需要的数据！"));
}
