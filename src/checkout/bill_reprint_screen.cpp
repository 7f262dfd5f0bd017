// The reprint window "帐单补打印".
#include "checkout/bill_reprint_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "checkout/settled_bill_receipts.h"
#include "core/data_module.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/settings.h"
#include "platform/report/report.h"
#include "platform/widgets/date_entry.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/grid_wheel.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"

QPointer<BillReprintWindow> billReprintWindow;

BillReprintWindow::BillReprintWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormzdbdy"));
    setWindowTitle(QStringLiteral("帐单补打印"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_billEdit = MakeEdit(this, "Edit1");
    m_fromDate = MakeDateField(this, "Edit2", "BitBtn1");
    m_toDate = MakeDateField(this, "Edit3", "BitBtn2");
    QPushButton* queryButton = MakeButton(this, "spSkinButton3", QStringLiteral("查询"));
    QPushButton* printButton = MakeButton(this, "spSkinButton1", QStringLiteral("补打印"));
    QPushButton* backButton = MakeButton(this, "spSkinButton2", QStringLiteral("返回"));
    auto* top = new QHBoxLayout();
    top->addWidget(MakeLabel(this, QStringLiteral("结帐单号")));
    top->addWidget(m_billEdit);
    top->addWidget(MakeLabel(this, QStringLiteral("消费日期从")));
    top->addWidget(m_fromDate);
    top->addWidget(MakeLabel(this, QStringLiteral("到")));
    top->addWidget(m_toDate);
    for (QPushButton* b : {queryButton, printButton, backButton})
        top->addWidget(b);
    top->addStretch();
    m_model = new DisplayModel(this);
    m_grid = MakeReadOnlyGrid(this, "DBGrid1", m_model);
    GridWheelRows::install(m_grid);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(m_grid, 1);

    connect(queryButton, &QPushButton::clicked, this, [this] { Guarded([this] { query(); }); });
    connect(printButton, &QPushButton::clicked, this, [this] { Guarded([this] { reprint(); }); });
    connect(backButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
    connect(m_fromDate, &DateField::datePicked, m_toDate->edit(), qOverload<>(&QWidget::setFocus));

    move(ChildFormLeft, ChildFormTop);
    m_fromDate->setDate(Clock::today());
    m_toDate->setDate(Clock::today());
}

void BillReprintWindow::query()
{
    const auto from = ReadDateBox(m_fromDate->text(), QStringLiteral("消费日期从"));
    const auto to = ReadDateBox(m_toDate->text(), QStringLiteral("到"));
    if (!from || !to)
        return;
    QString sql
        = QStringLiteral("select fjh,djsj,jzsj,zkhje,btje,cbje,qtje,rs,fpje,zdlsh,jzfs,zjje,sgsryhje,sgdh,reallsh "
                         "from ftxhhzb where reallsh like :reallsh ");
    QVariantMap params {{QStringLiteral("reallsh"), m_billEdit->text() + QLatin1Char('%')}};
    if (from->isValid()) {
        sql += QStringLiteral(" and djrq>= :djrq0");
        params.insert(QStringLiteral("djrq0"), dates::toDb(*from));
    }
    if (to->isValid()) {
        sql += QStringLiteral(" and djrq<= :djrq1");
        params.insert(QStringLiteral("djrq1"), dates::toDb(*to));
    }
    m_model->setStatement(sql + QStringLiteral(" order by iid"), params);
    m_model->setHeaders({QStringLiteral("台号"), QStringLiteral("开始时间"), QStringLiteral("结帐时间"),
        QStringLiteral("总金额"), QStringLiteral("吧台金额"), QStringLiteral("厨部金额"), QStringLiteral("其它金额"),
        QStringLiteral("人数"), QStringLiteral("发票金额"), QStringLiteral("结帐单号"), QStringLiteral("结帐方式"),
        QStringLiteral("赠卷金额"), QStringLiteral("其它优惠金额"), QStringLiteral("手工单号")});
    m_grid->setColumnHidden(14, true);
    m_grid->resizeColumnsToContents();
    if (m_model->rowCount() == 0) {
        InfoBox(QStringLiteral("没有找到您需要的数据！"));
        return;
    }
    m_grid->selectRow(0);
}

void BillReprintWindow::reprint()
{
    if (m_model->rowCount() == 0)
        return;
    const int row = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : 0;
    BandedReport& r = FillBillReprint(m_model->rawValue(row, QStringLiteral("reallsh")).toString());
    r.setLeftMargin(AppSettings().strleft.toInt());
    r.preview(this);
}
