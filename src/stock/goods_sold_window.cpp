// "商品消费出库查询": the goods that checkout took out of stock, line by line and per item.
#include "stock/goods_sold_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "platform/widgets/date_entry.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/grid_wheel.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"
#include "platform/xls/grid_export.h"
#include "stock/stock_screen_parts.h"

// Lists the goods in x_xhckb on two pages, one row per stock line and one row per item name with
// its sums. Both pages work alike: criteria() turns the date boxes and the name into a where
// clause with parameters, the page's DisplayModel runs its select with them, and showTotals() sums
// the same rows for the bar below the grid. The constructor only builds the pages and presets the
// dates; rows appear once a query button is pressed. This pointer turns null when the closed
// window is deleted.
QPointer<GoodsSoldWindow> goodsSoldWindow;

namespace {

// The name (contained) and date conditions of both tabs; false when a date box holds no date.
bool criteria(DateField* from, DateField* to, QLineEdit* name, QString* where, QVariantMap* params)
{
    // Two outcomes must be kept apart: an empty optional means the text is no date and ends the
    // query, while an optional holding an invalid QDate leaves this side of the range open.
    const std::optional<QDate> d0 = ReadDateBox(from->text(), QStringLiteral("日期从"));
    if (!d0)
        return false;
    const std::optional<QDate> d1 = ReadDateBox(to->text(), QStringLiteral("到"));
    if (!d1)
        return false;
    *where = QStringLiteral(" where xmmc like :xmmc ");
    // An empty name gives "%%", which matches every row whose xmmc isn't null. A "%" or "_" typed
    // by the user acts as a wildcard. The value is bound, so quotes in it need no escaping.
    params->insert(QStringLiteral("xmmc"), QLatin1Char('%') + name->text() + QLatin1Char('%'));
    // Condition and parameter are added together, because showTotals() binds every entry of the
    // map: one without the other would leave a placeholder unbound or bind a name the SQL doesn't
    // contain.
    if (d0->isValid()) {
        *where += QStringLiteral(" and drq>= :from ");
        params->insert(QStringLiteral("from"), dates::toDb(*d0));
    }
    if (d1->isValid()) {
        *where += QStringLiteral(" and drq<= :to ");
        params->insert(QStringLiteral("to"), dates::toDb(*d1));
    }
    return true;
}

// Expects the where clause and parameters exactly as criteria() made them, so that the bar covers
// the same rows as the grid.
void showTotals(TotalsBar& bar, const QString& where, const QVariantMap& params)
{
    Query q(QStringLiteral("select sum(sl) as expr1001,sum(je) as expr1002 from x_xhckb ") + where);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bindVariant(it.key(), it.value());
    q.exec();
    // A sum without "group by" yields exactly one row even when nothing matches, so there is no
    // test for an empty result; both sums are then NULL.
    q.first();
    // The positions 0 and 1 follow the order of the captions given to the TotalsBar in the
    // constructor: quantity, then amount.
    bar.setValue(0, q.dbl(QStringLiteral("expr1001")));
    bar.setValue(1, q.dbl(QStringLiteral("expr1002")));
}

} // namespace

GoodsSoldWindow::GoodsSoldWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormcpxhcx"));
    setWindowTitle(QStringLiteral("商品消费出库查询"));
    // Closing destroys the window, so its dates, name and results are gone when it is opened
    // again.
    setAttribute(Qt::WA_DeleteOnClose);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pg1"));
    const QStringList totals {QStringLiteral("总数量"), QStringLiteral("总金额")};

    auto* detailPage = new QWidget(m_pages);
    detailPage->setObjectName(QStringLiteral("TabSheet1"));
    m_detailFrom = MakeDateField(detailPage, "Edit2", "BitBtn1");
    m_detailTo = MakeDateField(detailPage, "Edit3", "BitBtn2");
    m_detailName = MakeEdit(detailPage, "Edit1");
    m_detailQueryButton = MakeButton(detailPage, "spSkinButton3", QStringLiteral("查询"));
    m_detailExportButton = MakeButton(detailPage, "spSkinButton6", QStringLiteral("导出Excel"));
    m_detailCloseButton = MakeButton(detailPage, "spSkinButton2", QStringLiteral("返回"));
    m_detail = new DisplayModel(this);
    // The seven captions stand in the order of the columns selected in queryDetail(); change the
    // two together.
    m_detail->setHeaders({QStringLiteral("商品名称"), QStringLiteral("单位"), QStringLiteral("台号"),
        QStringLiteral("台名称"), QStringLiteral("数量"), QStringLiteral("金额"), QStringLiteral("日期")});
    m_detailGrid = MakeReadOnlyGrid(detailPage, "DBGrid1", m_detail);
    m_detailGrid->verticalHeader()->hide();
    GridWheelRows::install(m_detailGrid);
    m_detailTotals = new TotalsBar(detailPage, totals, "sb1");
    // Shows zeros until the first query has run.
    m_detailTotals->setAllZero();
    auto* dv = new QVBoxLayout(detailPage);
    dv->addWidget(MakeLabel(detailPage, QStringLiteral("查询条件")));
    AddWidgetRow(dv,
        {MakeLabel(detailPage, QStringLiteral("日期从")), m_detailFrom, MakeLabel(detailPage, QStringLiteral("到")),
            m_detailTo, MakeLabel(detailPage, QStringLiteral("商品名称")), m_detailName, m_detailQueryButton,
            m_detailExportButton, m_detailCloseButton});
    dv->addWidget(m_detailGrid, 1);
    dv->addWidget(m_detailTotals);
    m_pages->addTab(detailPage, QStringLiteral("明细查询 "));

    auto* summaryPage = new QWidget(m_pages);
    summaryPage->setObjectName(QStringLiteral("TabSheet2"));
    m_summaryFrom = MakeDateField(summaryPage, "Edit4", "BitBtn3");
    m_summaryTo = MakeDateField(summaryPage, "Edit5", "BitBtn4");
    m_summaryName = MakeEdit(summaryPage, "Edit6");
    m_summaryQueryButton = MakeButton(summaryPage, "spSkinButton1", QStringLiteral("统计"));
    m_summaryExportButton = MakeButton(summaryPage, "spSkinButton5", QStringLiteral("导出Excel"));
    m_summaryCloseButton = MakeButton(summaryPage, "spSkinButton4", QStringLiteral("返回"));
    m_summary = new DisplayModel(this);
    // These match the three columns selected in querySummary(): name, summed quantity, summed
    // amount.
    m_summary->setHeaders({QStringLiteral("商品名称"), QStringLiteral("总数量"), QStringLiteral("总金额")});
    m_summaryGrid = MakeReadOnlyGrid(summaryPage, "DBGrid2", m_summary);
    m_summaryGrid->verticalHeader()->hide();
    GridWheelRows::install(m_summaryGrid);
    m_summaryTotals = new TotalsBar(summaryPage, totals, "sb2");
    m_summaryTotals->setAllZero();
    auto* sv = new QVBoxLayout(summaryPage);
    sv->addWidget(MakeLabel(summaryPage, QStringLiteral("查询条件")));
    AddWidgetRow(sv,
        {MakeLabel(summaryPage, QStringLiteral("日期从")), m_summaryFrom, MakeLabel(summaryPage, QStringLiteral("到")),
            m_summaryTo, MakeLabel(summaryPage, QStringLiteral("商品名称")), m_summaryName, m_summaryQueryButton,
            m_summaryExportButton, m_summaryCloseButton});
    sv->addWidget(m_summaryGrid, 1);
    sv->addWidget(m_summaryTotals);
    m_pages->addTab(summaryPage, QStringLiteral("汇总查询"));

    auto* v = new QVBoxLayout(this);
    v->addWidget(m_pages);

    // Read once, so both pages get the same range even around midnight. On 31 March it runs from 1
    // March to 31 March, which is 31 days as both ends are included.
    const QDate today = Clock::today();
    for (DateField* f : {m_detailFrom, m_summaryFrom})
        f->setDate(today.addDays(-30));
    for (DateField* f : {m_detailTo, m_summaryTo})
        f->setDate(today);
    // Picking a start date moves the focus on to the end date. setFocus is overloaded, and
    // qOverload<>() selects the version without arguments.
    connect(m_detailFrom, &DateField::datePicked, m_detailTo->edit(), qOverload<>(&QWidget::setFocus));
    connect(m_summaryFrom, &DateField::datePicked, m_summaryTo->edit(), qOverload<>(&QWidget::setFocus));
    // Database calls can throw, and Qt doesn't support exceptions leaving a slot, hence the
    // Guarded() around each query and export.
    connect(m_detailQueryButton, &QPushButton::clicked, this, [this] { Guarded([this] { queryDetail(); }); });
    connect(m_summaryQueryButton, &QPushButton::clicked, this, [this] { Guarded([this] { querySummary(); }); });
    connect(m_detailExportButton, &QPushButton::clicked, this, [this] {
        // With no rows, as before the first query, the button does nothing.
        if (m_detail->rowCount() > 0)
            Guarded([this] { GridToExcel(m_detailGrid); });
    });
    connect(m_summaryExportButton, &QPushButton::clicked, this, [this] {
        if (m_summary->rowCount() > 0)
            Guarded([this] { GridToExcel(m_summaryGrid); });
    });
    for (QPushButton* b : {m_detailCloseButton, m_summaryCloseButton})
        connect(b, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
}

// Nothing is deleted by hand: the pages, grids and models were all given a parent, and Qt deletes
// them with the window.
GoodsSoldWindow::~GoodsSoldWindow() = default;

void GoodsSoldWindow::queryDetail()
{
    QString where;
    QVariantMap params;
    // A refused date leaves the previous rows and totals on screen, since neither has been touched
    // yet.
    if (!criteria(m_detailFrom, m_detailTo, m_detailName, &where, &params))
        return;
    // x_xhckb.je holds yuan, while a column named je elsewhere holds a money count: the alias keeps the grid
    // from reading it as one.
    m_detail->setStatement(QStringLiteral("select xmmc,dw,fjh,fjmc,sl,je as xhckje,drq from x_xhckb") + where
            + QStringLiteral(" order by drq, reallsh"),
        params, {QStringLiteral("drq"), QStringLiteral("reallsh"), QStringLiteral("rowid")});
    // Runs after the grid's statement, so if that one throws, the bar keeps its old sums.
    showTotals(*m_detailTotals, where, params);
}

// Groups by name alone, so lines with the same xmmc merge even if their unit differs. Lines of tea
// 2 for 10, tea 3 for 15 and beer 1 for 8 give the rows tea 5 for 25 and beer 1 for 8, and the bar
// shows 6 and 33.
void GoodsSoldWindow::querySummary()
{
    QString where;
    QVariantMap params;
    if (!criteria(m_summaryFrom, m_summaryTo, m_summaryName, &where, &params))
        return;
    m_summary->setStatement(QStringLiteral("select xmmc,sum(sl) as expr1001,sum(je) as expr1002 from x_xhckb ") + where
            + QStringLiteral(" group by xmmc  order by xmmc "),
        params, {QStringLiteral("xmmc")});
    // The clause is passed without the grouping; with it, showTotals() would read only the first
    // item's sums.
    showTotals(*m_summaryTotals, where, params);
}
