// The commission rebuild and its two pages.
#include "reports/commission.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/money.h"
#include "ledger/commission.h"
#include "platform/widgets/date_entry.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"
#include "platform/xls/grid_export.h"

// Rebuilds the salesmen's commission for a range of checkout dates and shows it on two pages, one
// with the detail rows and one with totals by salesman. rebuild() stores fresh rows through
// RebuildCommission and reads them back from ygtcb; summarise() only reads what earlier rebuilds
// stored, so a rebuild for its range has to come first. Both select by this source word, which
// keeps rows of other sources out of lists and sums.
const QString kRebuiltCommissionSource = CommissionSourceWord(CommissionSource::Report);
QPointer<CommissionWindow> commissionWindow;

namespace {

// Shown as item 0 of both salesman boxes. The code tests the index and not this text, so the item
// must stay first.
const QString kAll = QStringLiteral("所有");

} // namespace

// Wraps the rebuild in a transaction of its own, so a direct caller needs none; commit() is
// reached only if the rebuild did not throw. When called from rebuild(), it runs inside the
// transaction already open there. An empty salesman stands for all of them. Returns the count
// reported by RebuildReportCommission.
int RebuildCommission(
    const QDate& from, const QDate& to, const QString& salesman, const std::function<void(int, int)>& progress)
{
    Transaction t(QStringLiteral("业务员提成"));
    const int stored = RebuildReportCommission(from, to, salesman, progress);
    t.commit();
    return stored;
}

CommissionWindow::CommissionWindow(QWidget* parent)
    : ReportWindow("TFormygtc", QStringLiteral("业务员提成查询"), parent)
{
    // The base window's single criteria panel is not used, since each page brings its own.
    criteriaPanel()->hide();
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    body()->addWidget(m_pages, 1);

    // Creates one tab with its criteria box. The box is returned, while its row and the page's
    // layout come back through the reference parameters, for the caller to add controls, grid and
    // status bar.
    auto page = [this](const QString& caption, const char* name, QHBoxLayout*& row, QVBoxLayout*& v) {
        auto* w = new QWidget(m_pages);
        w->setObjectName(QString::fromLatin1(name));
        v = new QVBoxLayout(w);
        auto* panel = new QGroupBox(QStringLiteral("查询条件"), w);
        row = new QHBoxLayout(panel);
        v->addWidget(panel);
        m_pages->addTab(w, caption);
        return panel;
    };
    auto dateBox
        = [](QGroupBox* panel, QHBoxLayout* row, const QString& caption, const char* edit, const char* button) {
              row->addWidget(MakeLabel(panel, caption));
              DateField* f = MakeDateField(panel, edit, button);
              row->addWidget(f);
              return f;
          };
    auto combo = [](QGroupBox* panel, QHBoxLayout* row, const char* name) {
        row->addWidget(MakeLabel(panel, QStringLiteral("业务员")));
        auto* c = new QComboBox(panel);
        c->setObjectName(QString::fromLatin1(name));
        row->addWidget(c);
        return c;
    };

    // Reused for both pages: the second page() call overwrites them, so everything belonging to
    // the first page has to be added before it.
    QHBoxLayout* row = nullptr;
    QVBoxLayout* v = nullptr;
    QGroupBox* detail = page(QStringLiteral("业务员提成明细查询"), "TabSheet1", row, v);
    m_from = dateBox(detail, row, QStringLiteral("结帐日期从"), "Edit1", "BitBtn1");
    m_to = dateBox(detail, row, QStringLiteral("到"), "Edit2", "BitBtn2");
    focusAfterPick(m_from, m_to->edit());
    m_salesman = combo(detail, row, "ComboBox1");
    QPushButton* rebuildButton = MakeButton(detail, "spSkinButton2", QStringLiteral("明细查询"));
    QPushButton* exportLines = MakeButton(detail, "spSkinButton1", QStringLiteral("导出Excel"));
    QPushButton* back1 = MakeButton(detail, "spSkinButton4", QStringLiteral("返回"));
    for (QPushButton* b : {rebuildButton, exportLines, back1})
        row->addWidget(b);
    m_progress = new QProgressBar(detail);
    m_progress->setObjectName(QStringLiteral("pg1"));
    m_progress->setValue(0);
    row->addWidget(m_progress);
    m_lines = new DisplayModel(this);
    m_linesGrid = addGrid("DBGrid1", m_lines, v);
    // With two status bars in the window, each is kept in a member and passed to setSum and
    // clearSums, so that a page changes only its own figures.
    m_linesBar = addStatusBar({QStringLiteral("数量合计"), QStringLiteral("总提成金额合计")}, "sb1", v);

    QGroupBox* summary = page(QStringLiteral("业务员提成汇总"), "TabSheet2", row, v);
    m_summaryFrom = dateBox(summary, row, QStringLiteral("结帐日期从"), "Edit3", "BitBtn3");
    m_summaryTo = dateBox(summary, row, QStringLiteral("到"), "Edit4", "BitBtn4");
    focusAfterPick(m_summaryFrom, m_summaryTo->edit());
    m_summarySalesman = combo(summary, row, "ComboBox2");
    focusAfterPick(m_summaryTo, m_summarySalesman);
    QPushButton* summaryButton = MakeButton(summary, "spSkinButton3", QStringLiteral("提成统计"));
    QPushButton* exportSummary = MakeButton(summary, "spSkinButton5", QStringLiteral("导出Excel"));
    QPushButton* back2 = MakeButton(summary, "spSkinButton6", QStringLiteral("返回"));
    for (QPushButton* b : {summaryButton, exportSummary, back2})
        row->addWidget(b);
    row->addWidget(MakeLabel(summary, QStringLiteral("提示：请先进行提成明细查询，然后再提成统计")));
    m_summary = new DisplayModel(this);
    m_summaryGrid = addGrid("DBGrid2", m_summary, v);
    m_summaryBar = addStatusBar({QStringLiteral("总提成金额合计")}, "sb2", v);

    connect(rebuildButton, &QPushButton::clicked, this, [this] { Guarded([this] { rebuild(); }); });
    connect(summaryButton, &QPushButton::clicked, this, [this] { Guarded([this] { summarise(); }); });
    connect(exportLines, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            if (m_lines->rowCount() > 0)
                ExportDBGridToXls(m_linesGrid);
        });
    });
    connect(exportSummary, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            if (m_summary->rowCount() > 0)
                ExportDBGridToXls(m_summaryGrid);
        });
    });
    for (QPushButton* b : {back1, back2})
        connect(b, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });

    // Both boxes get the same list, ordered by bmmc and not by the name shown.
    for (QComboBox* c : {m_salesman, m_summarySalesman}) {
        c->addItem(kAll);
        Query q(QStringLiteral("select ygxm from fwydjb order by bmmc collate gbk"));
        q.exec();
        while (q.next())
            c->addItem(q.str(QStringLiteral("ygxm")));
        c->setCurrentIndex(0);
    }
    // Both pages start with the same range, from 30 days ago up to today, so a summary right after
    // a default rebuild finds its rows.
    m_from->setDate(Clock::today().addDays(-30));
    m_summaryFrom->setDate(Clock::today().addDays(-30));
    m_to->setDate(Clock::today());
    m_summaryTo->setDate(Clock::today());
}

// Stores the commission anew, then shows the stored rows and their sums. Every click therefore
// writes to the database, although the button reads as a query.
void CommissionWindow::rebuild()
{
    const auto range = ReadDateRange(m_from, m_to, QStringLiteral("结帐日期不能为空！"));
    if (!range)
        return;
    // Empty means all salesmen, both for the rebuild and for the filter below, so the rows shown
    // are those of the salesmen just rebuilt.
    const QString salesman = m_salesman->currentIndex() > 0 ? m_salesman->currentText() : QString();
    // Held open across the rebuild and both reads, so that the sums and the list are taken from
    // the rows just written, before the commit.
    Transaction t(QStringLiteral("业务员提成"));
    // Painted at most ten times a second, the first time when the rebuild has run that long: a repaint of the bar
    // takes about half as long as a day's whole rebuild, and a shorter run would only flash it.
    QElapsedTimer sinceShown;
    sinceShown.start();
    RebuildCommission(range->from, range->to, salesman, [this, &sinceShown](int done, int total) {
        m_progress->setMaximum(total);
        m_progress->setValue(done);
        if (sinceShown.elapsed() >= 100) {
            // Draws at once; a queued update would wait for the event loop, which this click
            // handler is holding up. With calls 40 ms apart, the bar is painted at 120 ms, and the
            // timer then starts again from zero.
            m_progress->repaint();
            sinceShown.restart();
        }
    });
    m_progress->setValue(0);
    QVariantMap params {{QStringLiteral("from"), range->from}, {QStringLiteral("to"), range->to},
        {QStringLiteral("tcly"), kRebuiltCommissionSource}};
    // Used for both the sums and the list. Both dates are included, and the salesman clause is
    // added together with its parameter.
    QString where = QStringLiteral(" where rq>= :from and rq<= :to and tcly= :tcly");
    if (!salesman.isEmpty()) {
        where += QStringLiteral(" and ygxm= :ygxm");
        params.insert(QStringLiteral("ygxm"), salesman);
    }
    const ReportRows sums
        = LoadReportRows(QStringLiteral("select sum(sl) as expr1001,sum(ztcje) as expr1002 from ygtcb") + where, params,
            {QStringLiteral("expr1002")});
    m_lines->setStatement(QStringLiteral("select ygxm,fjh,xmmc,sl,xhje,dwtcje,ztcje,rq,xmmcbz from ygtcb") + where
            + QStringLiteral(" order by ygxm collate gbk"),
        params, {QStringLiteral("ygxm collate gbk"), QStringLiteral("rowid")});
    // Committed before the row count is tested, so the message box below never keeps the
    // transaction open. A rebuild that yields no rows is committed as well.
    t.commit();
    m_lines->setHeaders({QStringLiteral("业务员"), QStringLiteral("房间号"), QStringLiteral("项目名称"),
        QStringLiteral("销售数量"), QStringLiteral("消费金额"), QStringLiteral("提成百分比%"),
        QStringLiteral("提成金额"), QStringLiteral("结帐日期"), QStringLiteral("备注")});
    if (m_lines->rowCount() == 0) {
        clearSums(m_linesBar);
        InfoBox(QStringLiteral("没有查询到您需要的数据！"));
        m_lines->clear();
        return;
    }
    // Position 1 follows the quantity caption and position 3 the amount caption.
    setSum(1, SumText(sums.value(0).value(QStringLiteral("expr1001")), false), m_linesBar);
    setSum(3, SumText(sums.value(0).value(QStringLiteral("expr1002")), true), m_linesBar);
}

// Totals stored commission without computing any. It first loads the detail rows of its own range,
// for all salesmen, into m_lines, the model behind the first page's grid, and uses their count to
// tell whether there is anything to total.
void CommissionWindow::summarise()
{
    const auto range = ReadDateRange(m_summaryFrom, m_summaryTo);
    if (!range)
        return;
    QVariantMap params {{QStringLiteral("from"), range->from}, {QStringLiteral("to"), range->to},
        {QStringLiteral("tcly"), kRebuiltCommissionSource}};
    const QString where = QStringLiteral(" where rq>= :from and rq<= :to and tcly= :tcly");
    m_lines->setStatement(QStringLiteral("select ygxm,fjh,xmmc,sl,xhje,dwtcje,ztcje,rq,xmmcbz from ygtcb") + where
            + QStringLiteral(" order by ygxm collate gbk"),
        params, {QStringLiteral("ygxm collate gbk"), QStringLiteral("rowid")});
    // No rows means no commission is stored for this range, so the user is sent to the detail
    // query and the previous summary stays.
    if (m_lines->rowCount() == 0) {
        InfoBox(QStringLiteral("请先进行业务员提成明细查询后，再来统计！"));
        return;
    }
    // The salesman narrows only the totals; the check above looked at everyone. A salesman without
    // rows in the range therefore gets an empty summary and not the message.
    QString filter = where;
    if (m_summarySalesman->currentIndex() > 0) {
        filter += QStringLiteral(" and ygxm = :ygxm ");
        params.insert(QStringLiteral("ygxm"), m_summarySalesman->currentText());
    }
    // Takes the same filter as the grouped list, so the status bar covers exactly the rows listed:
    // salesmen with 120.50 and 79.50 give 200.00.
    const QVariant total = Scalar(QStringLiteral("select sum(ztcje) as expr1001 from ygtcb") + filter, params);
    m_summary->setStatement(QStringLiteral("select ygxm,sum(ztcje) as ztcje from ygtcb") + filter
            + QStringLiteral(" group by ygxm order by ygxm collate gbk"),
        params, {QStringLiteral("ygxm collate gbk"), QStringLiteral("ygxm")});
    m_summary->setHeaders({QStringLiteral("业务员"), QStringLiteral("提成金额")});
    setSum(1, SumText(total, true), m_summaryBar);
}
