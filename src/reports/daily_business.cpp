// The daily business query and the income by category.
#include "reports/daily_business.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QTimeEdit>

#include "core/data_module.h"
#include "core/dates.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"
#include "platform/xls/grid_export.h"
#include "reports/report_forms.h"

// Two report windows that work the same way. The constructor builds the criteria row, grid, status
// bar and buttons. query() turns the criteria into bound parameters, hands the model a statement
// and writes the sums into the status bar, while preview() and exportGrid() work from what the
// last query left in the model and grid. The daily window lists the rows of ftxhhzb between two
// moments of jzsj; the category window groups ftxhrhzb by xl between two days.
QPointer<DailyBusinessWindow> dailyBusinessWindow;
QPointer<CategoryIncomeWindow> categoryIncomeWindow;

namespace {

// The format shows seconds because query() takes the upper time as a whole second; with minutes
// alone, 23:59:59 could be neither seen nor edited.
QTimeEdit* makeTimeBox(QWidget* parent, const char* name, const QTime& t)
{
    auto* box = new QTimeEdit(t, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setDisplayFormat(QStringLiteral("H:mm:ss"));
    return box;
}

} // namespace

DailyBusinessWindow::DailyBusinessWindow(QWidget* parent)
    : ReportWindow("TFormmrcx", QStringLiteral("日营业查询"), parent)
{
    QHBoxLayout* row = criteriaRow();
    m_from = addDateBox(row, QStringLiteral("时间从"), "Edit1", "BitBtn1");
    m_fromTime = makeTimeBox(criteriaPanel(), "dt1", QTime(0, 0, 0));
    row->addWidget(m_fromTime);
    m_to = addDateBox(row, QStringLiteral("到"), "Edit2", "BitBtn2");
    m_toTime = makeTimeBox(criteriaPanel(), "dt2", QTime(23, 59, 59));
    row->addWidget(m_toTime);
    focusAfterPick(m_from, m_to->edit());
    QPushButton* queryButton = addButton(row, "spSkinButton2", QStringLiteral("查询"));
    QPushButton* previewButton = addButton(row, "spSkinButton1", QStringLiteral("打印预览"));
    QPushButton* exportButton = addButton(row, "spSkinButton3", QStringLiteral("导出Excel"));
    QPushButton* backButton = addButton(row, "spSkinButton4", QStringLiteral("返回"));
    row->addStretch();
    m_model = new DisplayModel(this);
    m_grid = addGrid("DBGrid1", m_model);
    // Captions and sums alternate in the bar, so the sum of caption n goes to panel 2n-1: the
    // first to panel 1, the seventh to panel 13. A caption added in the middle shifts the panel
    // numbers in query().
    addStatusBar({QStringLiteral("销售合计"), QStringLiteral("吧台合计"), QStringLiteral("收银台合计"),
        QStringLiteral("其它合计"), QStringLiteral("人数合计"), QStringLiteral("发票合计"),
        QStringLiteral("折后合计")});
    connect(queryButton, &QPushButton::clicked, this, [this] { Guarded([this] { query(); }); });
    connect(previewButton, &QPushButton::clicked, this, [this] { Guarded([this] { preview(); }); });
    connect(exportButton, &QPushButton::clicked, this, [this] { Guarded([this] { exportGrid(); }); });
    connect(backButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
    // With the times preset to 0:00:00 and 23:59:59, both dates at today make the first query
    // cover the whole current day.
    m_from->setDate(Clock::today());
    m_to->setDate(Clock::today());
}

// Lists the bills of the period and sums them with the same condition and parameters, so the
// status bar speaks of the bills in the grid. When the dates can't be read it returns at once and
// leaves the former result standing.
void DailyBusinessWindow::query()
{
    const auto range = ReadDateRange(m_from, m_to);
    if (!range)
        return;
    // The upper bound covers the whole second it names.
    const QVariantMap params {{QStringLiteral("from"), QDateTime(range->from, m_fromTime->time())},
        {QStringLiteral("before"), QDateTime(range->to, m_toTime->time()).addSecs(1)}};
    // Half-open range: an end of 23:59:59 becomes "before 0:00:00 of the next day", since addSecs
    // carries into the date. A bill stamped within that last second still counts, and one at
    // midnight exactly does not.
    const QString where = QStringLiteral(" where jzsj>= :from and jzsj< :before ");
    const ReportRows sums = LoadReportRows(
        QStringLiteral(
            "select sum(xsje) as expr1001,sum(zkhje) as expr1011 ,sum(btje) as expr1002,sum(cbje) as expr1003,"
            "sum(qtje) as expr1004,sum(rs) as expr1005,sum(fpje) as expr1006 from ftxhhzb")
            + where,
        params);
    // The list after the parameters repeats the order by terms and has to change along with them;
    // iid orders the bills of one day.
    m_model->setStatement(
        QStringLiteral("select djrq,fjh,fjmc,xsje,zkhje,btje,cbje,qtje,rs,fpje,zjje,xjjer,yhkjer,qdjer,"
                       "sgsryhje,jzsj from ftxhhzb")
            + where + QStringLiteral("order by djrq, +iid"),
        params, {QStringLiteral("djrq"), QStringLiteral("+iid")});
    // The captions follow the select list by position, sixteen of each, so a column added to one
    // needs its caption at the same place in the other.
    m_model->setHeaders({QStringLiteral("日期"), QStringLiteral("房间号"), QStringLiteral("名称"),
        QStringLiteral("销售金额"), QStringLiteral("折扣后金额"), QStringLiteral("吧台金额"),
        QStringLiteral("收银台金额"), QStringLiteral("其它金额"), QStringLiteral("人数"), QStringLiteral("发票金额"),
        QStringLiteral("赠卷金额"), QStringLiteral("现金收取金额"), QStringLiteral("银行卡收取金额"),
        QStringLiteral("签单金额"), QStringLiteral("其它优惠"), QStringLiteral("结帐时间")});
    // With no bill the sums of the former query are cleared too, and the return keeps selectRow()
    // away from an empty grid.
    if (m_model->rowCount() == 0) {
        clearSums();
        InfoBox(QStringLiteral("没有您需要查询的数据！"));
        m_model->clear();
        return;
    }
    // sum() without group by gives one row even over no bills, so the first row holds all seven
    // sums.
    const QVariantMap s = sums.value(0);
    const QList<std::pair<int, const char*>> panels {{1, "expr1001"}, {3, "expr1002"}, {5, "expr1003"}, {7, "expr1004"},
        {9, "expr1005"}, {11, "expr1006"}, {13, "expr1011"}};
    // Panel 9 counts people, so its text is made without the money flag that the other six panels
    // get.
    for (const auto& [panel, field] : panels)
        setSum(panel, SumText(s.value(QLatin1String(field)), panel != 9));
    m_grid->selectRow(0);
}

// Needs nothing but the rows and so is static. Each column finds its value by field name, which
// must match a column of the select in query(); the room, the amount after discount and the
// settling time are listed in the grid but not printed.
std::unique_ptr<BandedReport> DailyBusinessWindow::printForm(const ReportRows& rows)
{
    const QString money = QStringLiteral("0.00");
    return MakeListReport(QStringLiteral("营业报表"),
        {{QStringLiteral("日期"), QStringLiteral("djrq"), 20, {}},
            {QStringLiteral("销售金额"), QStringLiteral("xsje"), 16, money, true},
            {QStringLiteral("吧台金额"), QStringLiteral("btje"), 16, money, true},
            {QStringLiteral("收银台金额"), QStringLiteral("cbje"), 16, money, true},
            {QStringLiteral("其它金额"), QStringLiteral("qtje"), 15, money, true},
            {QStringLiteral("人数"), QStringLiteral("rs"), 9, QStringLiteral("0"), true},
            {QStringLiteral("发票金额"), QStringLiteral("fpje"), 15, money, true},
            {QStringLiteral("赠卷金额"), QStringLiteral("zjje"), 15, money, true},
            {QStringLiteral("其它优惠"), QStringLiteral("sgsryhje"), 15, money, true},
            {QStringLiteral("现金收取金额"), QStringLiteral("xjjer"), 18, money, true},
            {QStringLiteral("银行卡收取金额"), QStringLiteral("yhkjer"), 18, money, true},
            {QStringLiteral("签单金额"), QStringLiteral("qdjer"), 16, money, true}},
        rows);
}

// Prints the rows the model holds, without a new query: criteria changed since then show up in
// print after the next query().
void DailyBusinessWindow::preview()
{
    if (m_model->rowCount() > 0)
        printForm(RowsOfModel(*m_model))->preview(this);
}

void DailyBusinessWindow::exportGrid()
{
    if (m_model->rowCount() > 0)
        ExportDBGridToXls(m_grid);
}

CategoryIncomeWindow::CategoryIncomeWindow(QWidget* parent)
    : ReportWindow("TFormflsrcx", QStringLiteral("分类收入查询"), parent)
{
    QHBoxLayout* row = criteriaRow();
    std::tie(m_from, m_to) = addDateRange(row, QStringLiteral("日期从"));
    QPushButton* queryButton = addButton(row, "spSkinButton2", QStringLiteral("查询"));
    QPushButton* previewButton = addButton(row, "spSkinButton1", QStringLiteral("打印预览"));
    QPushButton* exportButton = addButton(row, "spSkinButton3", QStringLiteral("导出Excel"));
    QPushButton* backButton = addButton(row, "spSkinButton4", QStringLiteral("返回"));
    row->addStretch();
    m_model = new DisplayModel(this);
    // The sum has only an alias for a name, so the model is told that it is money; preview() names
    // the same column to RowsOfModel.
    m_model->addMoneyColumns({QStringLiteral("expr1001")});
    m_grid = addGrid("DBGrid1", m_model);
    addStatusBar({QStringLiteral("销售金额合计")});
    connect(queryButton, &QPushButton::clicked, this, [this] { Guarded([this] { query(); }); });
    connect(previewButton, &QPushButton::clicked, this, [this] { Guarded([this] { preview(); }); });
    connect(exportButton, &QPushButton::clicked, this, [this] { Guarded([this] { exportGrid(); }); });
    connect(backButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
    // Both ends are counted, so the preset range is 31 days: on 31 March it runs from 1 March to
    // 31 March.
    m_from->setDate(Clock::today().addDays(-30));
    m_to->setDate(Clock::today());
}

// Reads the grand total and the sums per category with the same two day bounds, both inclusive, so
// the categories add up to the total. The total stays in m_total for preview().
void CategoryIncomeWindow::query()
{
    const auto range = ReadDateRange(m_from, m_to);
    if (!range)
        return;
    const QVariantMap params {{QStringLiteral("from"), range->from}, {QStringLiteral("to"), range->to}};
    // The day sums hold the lines' amounts by category: a year reads a few rows a day, not every line.
    m_total = Scalar(
        QStringLiteral("select sum(zkhje) as expr1002 from ftxhrhzb where djrq>= :from  and djrq<= :to"), params);
    // Names are sorted by the gbk collation; the plain xl after it in the key list parts names
    // which that collation ranks as equal.
    m_model->setStatement(
        QStringLiteral("select xl,sum(zkhje) as expr1001 from ftxhrhzb where djrq>= :from  and djrq<= :to "
                       "group by xl order by xl collate gbk"),
        params, {QStringLiteral("xl collate gbk"), QStringLiteral("xl")});
    m_model->setHeaders({QStringLiteral("类别"), QStringLiteral("收入金额")});
    // This branch does not return: setSum() below still runs, with the null that sum() gives over
    // no rows.
    if (m_model->rowCount() == 0) {
        clearSums();
        InfoBox(QStringLiteral("没有找到您需要的数据！"));
        m_model->clear();
    }
    setSum(1, SumText(m_total, true));
}

// The total is handed in, not added up from the rows, and is tied to its column by the field name
// expr1001. Rows and total must therefore come from the same query.
std::unique_ptr<BandedReport> CategoryIncomeWindow::printForm(const ReportRows& rows, const QVariant& total)
{
    return MakeTwoColumnReport(QStringLiteral("分类收入报表"),
        {{QStringLiteral("类别"), QStringLiteral("xl"), 50, {}},
            {QStringLiteral("收入金额"), QStringLiteral("expr1001"), 36, QStringLiteral("0.00"), true}},
        rows, {{QStringLiteral("expr1001"), QVariant::fromValue(Money::fromVariant(total))}});
}

void CategoryIncomeWindow::preview()
{
    if (m_model->rowCount() > 0)
        printForm(RowsOfModel(*m_model, {QStringLiteral("expr1001")}), m_total)->preview(this);
}

void CategoryIncomeWindow::exportGrid()
{
    if (m_model->rowCount() > 0)
        ExportDBGridToXls(m_grid);
}
