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
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"

QPointer<OperatorLogWindow> Formrzcx;

OperatorLogWindow::OperatorLogWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormrzcx"));
    setWindowTitle(QStringLiteral("操作员日志查询"));
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    Edit1 = new DateField(this, QStringLiteral(">>>"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->edit()->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new DateField(this, QStringLiteral(">>>"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->edit()->setObjectName(QStringLiteral("Edit2"));
    BitBtn1 = new QPushButton(QStringLiteral("查询"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("返回"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    top->addWidget(new QLabel(QStringLiteral("日期从"), this));
    top->addWidget(Edit1);
    top->addWidget(new QLabel(QStringLiteral("到"), this));
    top->addWidget(Edit2);
    top->addWidget(BitBtn1);
    top->addWidget(BitBtn2);
    top->addStretch(1);
    v->addLayout(top);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_model = new DisplayModel(this);
    DBGrid1->setModel(m_model);
    v->addWidget(DBGrid1, 1);

    Edit1->setDate(Clock::today());
    Edit2->setDate(Clock::today());
    connect(BitBtn1, &QPushButton::clicked, this, &OperatorLogWindow::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
}

void OperatorLogWindow::BitBtn1Click()
{
    if (Edit1->text().trimmed().isEmpty() || Edit2->text().trimmed().isEmpty()) {
        InfoBox(QStringLiteral("日期不能为空！"));
        return;
    }
    const QDate from = Edit1->date();
    const QDate to = Edit2->date();
    if (!from.isValid() || !to.isValid()) {
        InfoBox((from.isValid() ? QStringLiteral("到") : QStringLiteral("日期从")) + QStringLiteral("：日期格式不对，应为yyyy-mm-dd！"));
        return;
    }
    m_model->setStatement(QStringLiteral("select yhmc, sbsj, drq from yhczrz where drq>= :d1 and drq<= :d2 order by yhid"),
                          {{QStringLiteral("d1"), dates::toDb(from)}, {QStringLiteral("d2"), dates::toDb(to)}});
    m_model->setHeaders({QStringLiteral("操作员"), QStringLiteral("上、下班时间"), QStringLiteral("日期")});
    DBGrid1->resizeColumnsToContents();
    if (m_model->rowCount() == 0)
        InfoBox(QStringLiteral("没有查询到您需要的数据！"));
}
