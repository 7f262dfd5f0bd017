// The member consumption query.
#include "reports/member_consumption.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"
#include "reports/bill_query.h"
#include "reports/report_forms.h"

// Lists the member-card vouchers of xhpzhhz for a range of days and, if wanted, one card. query()
// fills the model and the two sums; showLines() and preview() start from the rows it left there,
// the first opening the bill lines of the selected voucher and the second printing the whole list.
QPointer<MemberConsumptionWindow> memberConsumptionWindow;

MemberConsumptionWindow::MemberConsumptionWindow(QWidget* parent)
    : ReportWindow("TFormfyxhcx", QStringLiteral("会员消费查询"), parent)
{
    QHBoxLayout* row = criteriaRow();
    std::tie(m_from, m_to) = addDateRange(row, QStringLiteral("日期从"));
    row->addWidget(MakeLabel(criteriaPanel(), QStringLiteral("卡号")));
    m_card = MakeEdit(criteriaPanel(), "Edit3");
    row->addWidget(m_card);
    focusAfterPick(m_to, m_card);
    QPushButton* queryButton = addButton(row, "spSkinButton2", QStringLiteral("查询"));
    QPushButton* linesButton = addButton(row, "spSkinButton3", QStringLiteral("消费明细"));
    QPushButton* previewButton = addButton(row, "spSkinButton1", QStringLiteral("打印预览"));
    QPushButton* backButton = addButton(row, "spSkinButton4", QStringLiteral("返回"));
    row->addStretch();
    m_model = new DisplayModel(this);
    m_grid = addGrid("DBGrid1", m_model);
    addStatusBar({QStringLiteral("消费金额合计："), QStringLiteral("折扣后金额合计：")});
    connect(queryButton, &QPushButton::clicked, this, [this] { Guarded([this] { query(); }); });
    connect(linesButton, &QPushButton::clicked, this, [this] { Guarded([this] { showLines(); }); });
    connect(previewButton, &QPushButton::clicked, this, [this] { Guarded([this] { preview(); }); });
    connect(backButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
    m_from->setDate(Clock::today());
    m_to->setDate(Clock::today());
}

// Reads the list first and the sums after it, with the same condition and parameters. Unreadable
// dates leave the former result as it is.
void MemberConsumptionWindow::query()
{
    const auto range = ReadDateRange(m_from, m_to);
    if (!range)
        return;
    QVariantMap params {{QStringLiteral("from"), range->from}, {QStringLiteral("to"), range->to}};
    // The text has no "where" of its own, because the list statement puts its exists test in front
    // of it.
    QString where = QStringLiteral(" drq>= :from and drq<= :to ");
    // The card number must match in full, unlike a search by beginning; an empty box takes in
    // every card.
    if (!m_card->text().isEmpty()) {
        where += QStringLiteral(" and khkh= :khkh");
        params.insert(QStringLiteral("khkh"), m_card->text());
    }
    // The exists test is not tied to the voucher: as long as fkb has no row at all, the list is
    // empty. rowid in the key list keeps vouchers with the same xhpzh in a fixed order.
    m_model->setStatement(
        QStringLiteral("select xhpzh,khkh,khmc,xhje,kzk,yhhje,xye,yye,kbz,drq,jsr from xhpzhhz  where  "
                       "exists( select * from fkb) and ")
            + where + QStringLiteral(" order by xhpzh"),
        params, {QStringLiteral("xhpzh"), QStringLiteral("rowid")});
    m_model->setHeaders({QStringLiteral("自动流水号"), QStringLiteral("会员卡号"), QStringLiteral("会员名称"),
        QStringLiteral("消费金额"), QStringLiteral("打几折"), QStringLiteral("折扣后金额"),
        QStringLiteral("会员现余额"), QStringLiteral("会员原余额"), QStringLiteral("是否储值卡"),
        QStringLiteral("消费日期"), QStringLiteral("操作员")});
    // Returning here also keeps list and sums in step. The sum statement lacks the exists test on
    // fkb, so with fkb empty it could show amounts above an empty grid.
    if (m_model->rowCount() == 0) {
        m_model->clear();
        clearSums();
        InfoBox(QStringLiteral("没有查询到您需要的数据！"));
        return;
    }
    // Reached only with at least one voucher listed, and sums the same vouchers.
    const ReportRows sums = LoadReportRows(
        QStringLiteral("select sum(xhje) as expr1001 ,sum(yhhje) as expr1002 from xhpzhhz where ") + where, params);
    setSum(1, SumText(sums.value(0).value(QStringLiteral("expr1001")), true));
    setSum(3, SumText(sums.value(0).value(QStringLiteral("expr1002")), true));
    m_grid->selectRow(0);
}

void MemberConsumptionWindow::showLines()
{
    if (m_model->rowCount() == 0)
        return;
    // Without a current cell the first row is taken, which exists because the empty model has been
    // ruled out above.
    const int row = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : 0;
    // The voucher number doubles as the key of the bill. It is read by column name, so the order
    // of the grid columns doesn't matter.
    ShowBillLines(this, m_model->rawValue(row, QStringLiteral("xhpzh")).toString());
}

// Landscape, because the eleven columns add up to a width of 234, against 189 for the twelve
// columns of the daily business report.
std::unique_ptr<BandedReport> MemberConsumptionWindow::printForm(const ReportRows& rows)
{
    const QString money = QStringLiteral("0.00");
    return MakeListReport(QStringLiteral("会员消息汇总表"),
        {{QStringLiteral("自动流水号"), QStringLiteral("xhpzh"), 26, {}},
            {QStringLiteral("会员卡号"), QStringLiteral("khkh"), 24, {}},
            {QStringLiteral("会员名称"), QStringLiteral("khmc"), 24, {}},
            {QStringLiteral("消费金额"), QStringLiteral("xhje"), 22, money, true},
            {QStringLiteral("打几折"), QStringLiteral("kzk"), 14, QStringLiteral("0.##")},
            {QStringLiteral("折扣后金额"), QStringLiteral("yhhje"), 22, money, true},
            {QStringLiteral("现余额"), QStringLiteral("xye"), 22, money},
            {QStringLiteral("原余额"), QStringLiteral("yye"), 22, money},
            {QStringLiteral("是否储值卡"), QStringLiteral("kbz"), 18, {}},
            {QStringLiteral("消费日期"), QStringLiteral("drq"), 22, {}},
            {QStringLiteral("操作员"), QStringLiteral("jsr"), 18, {}}},
        rows, QPageLayout::Landscape);
}

// Prints the rows of the last query(), whatever the criteria boxes say by now, and does nothing
// while the list is empty.
void MemberConsumptionWindow::preview()
{
    if (m_model->rowCount() > 0)
        printForm(RowsOfModel(*m_model))->preview(this);
}
