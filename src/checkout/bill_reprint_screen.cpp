// The reprint window "帐单补打印".
#include "checkout/bill_reprint_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "checkout/settled_bill_receipts.h"
#include "checkout/settled_bill_screens.h"
#include "core/data_module.h"
#include "core/dates.h"
#include "core/globals.h"
#include "platform/widgets/date_entry.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/guarded_clicks.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"

// Finds settled bills by the start of their number and a range of days, and previews the receipt
// of the selected one again. The query fills the grid from the bill headers, one row per header,
// and selects the first; the reprint takes the bill from the grid's current row, so it needs a
// query that found something.
QPointer<BillReprintWindow> billReprintWindow;

BillReprintWindow::BillReprintWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormzdbdy"));
    setWindowTitle(QStringLiteral("帐单补打印"));
    // Closing destroys the window and so empties the billReprintWindow pointer.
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
    AddDayRange(top, m_fromDate, m_toDate);
    for (QPushButton* b : {queryButton, printButton, backButton})
        top->addWidget(b);
    top->addStretch();
    const BillGrid bills = MakeBillGrid(this, {top});
    m_model = bills.model;
    m_grid = bills.grid;

    OnClickGuarded(queryButton, this, [this] { query(); });
    OnClickGuarded(printButton, this, [this] { reprint(); });
    connect(backButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });

    move(ChildFormLeft, ChildFormTop);
    // Opens on today alone; older bills need the dates changed, even when their full number is
    // typed.
    m_fromDate->setDate(Clock::today());
    m_toDate->setDate(Clock::today());
}

void BillReprintWindow::query()
{
    // The typed text is a prefix: 12 finds 120 and 1257 but not 312. An empty box gives a bare %,
    // which leaves the choice to the days.
    QVariantMap params {{QStringLiteral("reallsh"), m_billEdit->text() + QLatin1Char('%')}};
    // Adds its own values to params beside the number; without a result the old list stays.
    const auto days = DayRangeConditions(m_fromDate, m_toDate, &params);
    if (!days)
        return;
    // The order is relied on twice: the headers name columns 0 to 13, and reallsh must stay at 14,
    // where it is hidden. The visible "结帐单号" is zdlsh, while the search matches reallsh.
    QString sql
        = QStringLiteral("select fjh,djsj,jzsj,zkhje,btje,cbje,qtje,rs,fpje,zdlsh,jzfs,zjje,sgsryhje,sgdh,reallsh "
                         "from ftxhhzb where reallsh like :reallsh ");
    // The statement already has a where, so each day condition is simply added with "and", and an
    // empty list adds nothing.
    for (const QString& day : *days)
        sql += QStringLiteral(" and ") + day;
    m_model->setStatement(sql + QStringLiteral(" order by iid"), params, {QStringLiteral("iid")});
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
    // Gives reprint() a current row at once, so a search for one exact number can be printed
    // without touching the grid.
    m_grid->selectRow(0);
}

void BillReprintWindow::reprint()
{
    if (m_model->rowCount() == 0)
        return;
    PreviewSettledReceipt(FillBillReprint(CurrentBill(m_grid, m_model)), this);
}
