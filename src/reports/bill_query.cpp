// The per-bill query and its line viewer.
#include "reports/bill_query.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "core/dates.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"
#include "platform/xls/grid_export.h"
#include "reports/report_forms.h"

// Lists the settled bills of a date range, optionally of one cashier, and shows the lines of a
// chosen bill in a modal viewer. query() is the only step that fills the bill grid; viewing lines,
// printing and exporting then work on what the model holds and do nothing while it is empty. For a
// bill's lines, showLines() passes the bill number to ShowBillLines, which loads a second model
// and hands it to the viewer. Column names in the SQL texts are repeated in the print forms, so
// the two must change together.
QPointer<BillQueryWindow> billQueryWindow;
// Set by ShowBillLines for as long as a viewer exists; as a QPointer it turns null by itself when
// the viewer is deleted.
QPointer<BillLinesViewer> billLinesViewer;

namespace {

// The ten columns stand in the same order as the ten headers set in the BillLinesViewer
// constructor; a column added or moved here needs the same change there.
const QString kLinesSql = QStringLiteral(
    "select bz,xmmcbz,dw,zkd,sl,yfhdj,zkhje,khkh,jzsj,jzr from ftxhmxb where reallsh= :reallsh order by +iid");

} // namespace

// Expects a model that is already loaded; the constructor only adds headers and a grid to it.
BillLinesViewer::BillLinesViewer(QWidget* owner, DisplayModel* lines) : QDialog(owner), m_lines(lines)
{
    setObjectName(QStringLiteral("TFormxhmx"));
    setWindowTitle(QStringLiteral("消费明细查询"));
    QPushButton* previewButton = MakeButton(this, "spSkinButton4", QStringLiteral("打印预览"));
    QPushButton* backButton = MakeButton(this, "spSkinButton1", QStringLiteral("返回"));
    auto* top = new QHBoxLayout();
    top->addWidget(previewButton);
    top->addWidget(backButton);
    top->addStretch();
    // Makes the viewer the model's owner, so deleting the viewer frees the model as well.
    lines->setParent(this);
    lines->setHeaders({QStringLiteral("备注"), QStringLiteral("项目名称"), QStringLiteral("单位"),
        QStringLiteral("打几折"), QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("实收金额"),
        QStringLiteral("客户卡号/签单"), QStringLiteral("记帐时间"), QStringLiteral("操作员")});
    QTableView* grid = MakeReadOnlyGrid(this, "DBGrid1", lines);
    InstallGridWheel(grid);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(grid, 1);
    resize(900, 480);
    connect(previewButton, &QPushButton::clicked, this, [this] { Guarded([this] { preview(); }); });
    connect(backButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Prints the rows already in the model without querying again. The report is a temporary that is
// destroyed as soon as the preview call returns.
void BillLinesViewer::preview()
{
    if (m_lines->rowCount() == 0)
        return;
    printForm(RowsOfModel(*m_lines))->preview(this);
}

// Uses nothing but the rows passed in, so it can be called without a viewer. The second text of
// each column is a field name from kLinesSql; the field bz is shown in the grid but not printed.
std::unique_ptr<BandedReport> BillLinesViewer::printForm(const ReportRows& rows)
{
    const QString money = QStringLiteral("0.00");
    return MakeListReport(QStringLiteral("消费明细报表"),
        {{QStringLiteral("项目名称"), QStringLiteral("xmmcbz"), 40, {}},
            {QStringLiteral("单位"), QStringLiteral("dw"), 12, {}},
            {QStringLiteral("打几折"), QStringLiteral("zkd"), 14, QStringLiteral("0.##")},
            {QStringLiteral("数量"), QStringLiteral("sl"), 14, QStringLiteral("0.##")},
            {QStringLiteral("单价"), QStringLiteral("yfhdj"), 18, money},
            {QStringLiteral("实收金额"), QStringLiteral("zkhje"), 20, money},
            {QStringLiteral("记帐时间"), QStringLiteral("jzsj"), 34, {}},
            {QStringLiteral("会员卡号/签单"), QStringLiteral("khkh"), 24, {}},
            {QStringLiteral("操作员"), QStringLiteral("jzr"), 14, {}}},
        rows);
}

// Loads the lines before creating any window, so a bill without lines leads to a message and no
// empty viewer.
void ShowBillLines(QWidget* owner, const QString& billNo)
{
    auto* lines = new DisplayModel();
    lines->setStatement(kLinesSql, {{QStringLiteral("reallsh"), billNo}}, {QStringLiteral("+iid"), QStringLiteral("rowid")});
    if (lines->rowCount() == 0) {
        // The model has no parent yet at this point, so it must be deleted by hand.
        delete lines;
        InfoBox(QStringLiteral("没有找到您需要的数据！"));
        return;
    }
    auto* viewer = new BillLinesViewer(owner, lines);
    billLinesViewer = viewer;
    RunModal(viewer);
    // Also frees the model, which is now the viewer's child, and resets billLinesViewer to null.
    delete viewer;
}

// Builds the controls, connects them and fills in default criteria. No bills are loaded until the
// user starts query().
BillQueryWindow::BillQueryWindow(QWidget* parent)
    : ReportWindow("TFormjzmxcx", QStringLiteral("每笔结帐明细查询"), parent)
{
    QHBoxLayout* row = criteriaRow();
    std::tie(m_from, m_to) = addDateRange(row, QStringLiteral("结帐日期从"));
    row->addWidget(MakeLabel(criteriaPanel(), QStringLiteral("收银员")));
    m_cashier = new QComboBox(criteriaPanel());
    m_cashier->setObjectName(QStringLiteral("ComboBox1"));
    row->addWidget(m_cashier);
    QPushButton* queryButton = addButton(row, "spSkinButton2", QStringLiteral("查询"));
    QPushButton* previewButton = addButton(row, "spSkinButton1", QStringLiteral("打印预览"));
    QPushButton* linesButton = addButton(row, "spSkinButton3", QStringLiteral("查看明细"));
    QPushButton* backButton = addButton(row, "spSkinButton4", QStringLiteral("返回"));
    QPushButton* exportButton = addButton(row, "spSkinButton5", QStringLiteral("导出Excel"));
    row->addStretch();
    m_model = new DisplayModel(this);
    m_grid = addGrid("DBGrid1", m_model);
    m_grid->setToolTip(QStringLiteral("双击查看消费明细"));
    addStatusBar({QStringLiteral("消费金额合计"), QStringLiteral("打折后合计"), QStringLiteral("吧台金额合计"),
        QStringLiteral("收银台金额"), QStringLiteral("其它金额合计")});

    connect(queryButton, &QPushButton::clicked, this, [this] { Guarded([this] { query(); }); });
    connect(previewButton, &QPushButton::clicked, this, [this] { Guarded([this] { preview(); }); });
    connect(linesButton, &QPushButton::clicked, this, [this] { Guarded([this] { showLines(); }); });
    connect(m_grid, &QTableView::doubleClicked, this, [this] { Guarded([this] { showLines(); }); });
    connect(exportButton, &QPushButton::clicked, this, [this] { Guarded([this] { exportGrid(); }); });
    connect(backButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });

    // Must stay the first item: query() takes index 0 as no cashier filter and any higher index as
    // a login name to compare with jzr.
    m_cashier->addItem(QStringLiteral("所有员工"));
    Query q(QStringLiteral("select loginuser from userk order by dm"));
    q.exec();
    while (q.next())
        m_cashier->addItem(q.str(QStringLiteral("loginuser")));
    m_cashier->setCurrentIndex(0);
    // Both ends of the range are included by query(), so the default spans 31 dates: on 31 March
    // it starts on 1 March.
    m_from->setDate(Clock::today().addDays(-30));
    m_to->setDate(Clock::today());
}

void BillQueryWindow::query()
{
    // Without a valid range the previous result stays on screen.
    const auto range = ReadDateRange(m_from, m_to);
    if (!range)
        return;
    QVariantMap params {{QStringLiteral("from"), range->from}, {QStringLiteral("to"), range->to}};
    // Shared by the sums and the list, so both cover the same bills. The trailing blanks matter
    // because further clauses are appended directly: with a cashier chosen, the list ends in
    // "djrq<= :to and jzr= :jzr order by +iid".
    QString where = QStringLiteral(" where djrq>= :from and djrq<= :to ");
    if (m_cashier->currentIndex() > 0) {
        where += QStringLiteral("and jzr= :jzr ");
        // Bound only together with its clause, so the parameters match the placeholders in the
        // statement.
        params.insert(QStringLiteral("jzr"), m_cashier->currentText());
    }
    // The aliases expr1001 to expr1005 follow the order of the five status bar captions; the loop
    // at the end relies on this.
    const ReportRows sums = LoadReportRows(
        QStringLiteral(
            "select sum(xsje) as expr1001 ,sum(zkhje) as expr1002,sum(btje) as expr1003,sum(cbje) as expr1004,"
            "sum(qtje) as expr1005 from ftxhhzb")
            + where,
        params);
    m_model->setStatement(
        QStringLiteral("select fjh,djsj,xsje,zkhje,btje,cbje,qtje,jzfs,reallsh,khkh,rs,fpje,zjje,lsxje,"
                       "sgsryhje,sgdh,yjjez from ftxhhzb")
            + where + QStringLiteral("order by +iid"),
        params, {QStringLiteral("+iid")});
    m_model->setHeaders({QStringLiteral("台号"), QStringLiteral("开始时间"), QStringLiteral("消费金额"),
        QStringLiteral("打折后金额"), QStringLiteral("吧台金额"), QStringLiteral("收银台金额"),
        QStringLiteral("其它金额"), QStringLiteral("结帐方式"), QStringLiteral("结帐单号"),
        QStringLiteral("会员卡号/签单"), QStringLiteral("人数"), QStringLiteral("发票金额"), QStringLiteral("赠卷金额"),
        QStringLiteral("卡余额不足另收金额"), QStringLiteral("其它优惠"), QStringLiteral("手工单号"),
        QStringLiteral("预交包厢费或押金")});
    // Counted from zero this is lsxje. It is only hidden in the grid and remains in the model, so
    // inserting a column before it in the select means changing this index.
    m_grid->setColumnHidden(13, true);
    if (m_model->rowCount() == 0) {
        // Model and sums are emptied before the message appears, so no old figures stand behind
        // it.
        m_model->clear();
        clearSums();
        InfoBox(QStringLiteral("没有您需要查询的数据！"));
        return;
    }
    // Each value sits after its caption, hence the odd positions: i = 0 puts expr1001 at 1, and i
    // = 4 puts expr1005 at 9.
    for (int i = 0; i < 5; ++i)
        setSum(2 * i + 1, SumText(sums.value(0).value(QStringLiteral("expr100%1").arg(i + 1)), true));
    m_grid->selectRow(0);
}

// Serves both the button and a double click in the grid. Without a current cell it falls back to
// the first bill.
void BillQueryWindow::showLines()
{
    if (m_model->rowCount() == 0)
        return;
    const int row = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : 0;
    // Looks the bill number up by field name, so it does not depend on the order of the grid's
    // columns.
    ShowBillLines(this, m_model->rawValue(row, QStringLiteral("reallsh")).toString());
}

// Fourteen of the seventeen fields loaded by query() are printed; lsxje, sgdh and yjjez are left
// out. The widths add up to 264, against 190 for the line viewer's report, and the page is
// landscape.
std::unique_ptr<BandedReport> BillQueryWindow::printForm(const ReportRows& rows)
{
    const QString money = QStringLiteral("0.00");
    return MakeListReport(QStringLiteral("结帐汇总表"),
        {{QStringLiteral("台号"), QStringLiteral("fjh"), 14, {}},
            {QStringLiteral("结帐时间"), QStringLiteral("djsj"), 32, {}},
            {QStringLiteral("消费金额"), QStringLiteral("xsje"), 20, money, true},
            {QStringLiteral("打折后金额"), QStringLiteral("zkhje"), 20, money, true},
            {QStringLiteral("吧台金额"), QStringLiteral("btje"), 18, money, true},
            {QStringLiteral("收银台金额"), QStringLiteral("cbje"), 18, money, true},
            {QStringLiteral("其它金额"), QStringLiteral("qtje"), 18, money, true},
            {QStringLiteral("结帐方式"), QStringLiteral("jzfs"), 22, {}},
            {QStringLiteral("会员卡号/签单"), QStringLiteral("khkh"), 22, {}},
            {QStringLiteral("人数"), QStringLiteral("rs"), 10, QStringLiteral("0"), true},
            {QStringLiteral("发票金额"), QStringLiteral("fpje"), 16, money, true},
            {QStringLiteral("赠卷金额"), QStringLiteral("zjje"), 16, money, true},
            {QStringLiteral("其它优惠"), QStringLiteral("sgsryhje"), 16, money, true},
            {QStringLiteral("结帐单号"), QStringLiteral("reallsh"), 22, {}}},
        rows, QPageLayout::Landscape);
}

// Prints the result of the last query, even if the criteria have been changed since.
void BillQueryWindow::preview()
{
    if (m_model->rowCount() == 0)
        return;
    printForm(RowsOfModel(*m_model))->preview(this);
}

void BillQueryWindow::exportGrid()
{
    if (m_model->rowCount() > 0)
        ExportDBGridToXls(m_grid);
}
