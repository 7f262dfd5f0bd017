// The sales trend screen: its query and the controls that act on the chart of the current mode.
#include "reports/sales_chart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "platform/widgets/date_entry.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"
#include "reports/report_window.h"
#include "reports/sales_chart_view.h"

// Draws sales totals per day or per month as a paged chart, with controls for style, depth,
// paging, zoom and saving as a bitmap. Two charts sit in a stack, one for each mode, and the day
// radio button alone decides which is current; the chart controls act on that one. A query reads
// the two dates, loads the grouped sums and hands labels and values to the current chart. The
// charts announce page changes by a signal, which refreshes the page text and the paging buttons.
QPointer<SalesChartWindow> salesChartWindow;

QList<SalesPoint> LoadSalesTrend(bool byMonth, const QDate& from, const QDate& to)
{
    // Both statements name their columns label and expr1001, so one loop reads either result. A
    // day or month without rows in ftxhhzb gives no point, not a point of zero.
    Query q(byMonth
            ? QStringLiteral("select nyf as label,sum(xsje) as expr1001 from ftxhhzb where nyf>= :from and nyf<= :to "
                             "group by nyf  order by nyf")
            : QStringLiteral(
                "select djrq as label,sum(xsje) as expr1001 from ftxhhzb where djrq>= :from and djrq<= :to "
                "group by djrq order by djrq"));
    // Months are compared as yyyyMM text and the day is dropped: a range from the 15th of one
    // month to the 2nd of the next covers both months whole.
    if (byMonth)
        q.bind(QStringLiteral("from"), from.toString(QStringLiteral("yyyyMM")))
            .bind(QStringLiteral("to"), to.toString(QStringLiteral("yyyyMM")));
    else
        q.bind(QStringLiteral("from"), from).bind(QStringLiteral("to"), to);
    q.exec();
    QList<SalesPoint> points;
    while (q.next())
        points.append({q.str(QStringLiteral("label")), q.money(QStringLiteral("expr1001"))});
    return points;
}

namespace {

// Hands the same pointer back with its own type, so a widget can be created, named and stored in
// one statement.
template <typename T> T* named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

SalesChartWindow::SalesChartWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Txs_cptsfm"));
    setWindowTitle(QStringLiteral("销售分析图示"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* criteria = new QGroupBox(QStringLiteral("查询条件"), this);
    auto* top = new QHBoxLayout(criteria);
    top->addWidget(MakeLabel(criteria, QStringLiteral("日期从")));
    m_from = MakeDateField(criteria, "Edit1", "BitBtn1");
    top->addWidget(m_from);
    top->addWidget(MakeLabel(criteria, QStringLiteral("到")));
    m_to = MakeDateField(criteria, "Edit2", "BitBtn2");
    top->addWidget(m_to);
    connect(m_from, &DateField::datePicked, m_to->edit(), [this] { m_to->edit()->setFocus(); });
    m_byDay = named(new QRadioButton(QStringLiteral("按日期"), criteria), "RadioButton1");
    // Shares its parent with m_byDay, which makes Qt treat the two as exclusive; listening to the
    // day button alone is therefore enough.
    auto* byMonthButton = named(new QRadioButton(QStringLiteral("按月份"), criteria), "RadioButton2");
    // Checked before toggled is connected, so chooseMode() does not run while the charts are still
    // missing.
    m_byDay->setChecked(true);
    top->addWidget(m_byDay);
    top->addWidget(byMonthButton);
    QPushButton* queryButton = MakeButton(criteria, "BitBtn3", QStringLiteral("查询统计"));
    QPushButton* backButton = MakeButton(criteria, "BitBtn4", QStringLiteral("返回"));
    top->addWidget(queryButton);
    top->addWidget(backButton);
    top->addStretch();

    // Two rows, so that the paging buttons stay on screen beside the main window's button bar.
    auto* tools = new QWidget(this);
    auto* toolRows = new QVBoxLayout(tools);
    toolRows->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    auto* buttonRow = new QHBoxLayout;
    toolRows->addLayout(row);
    toolRows->addLayout(buttonRow);
    row->addWidget(MakeLabel(tools, QStringLiteral("图形风格：")));
    m_style = named(new QComboBox(tools), "ComboBox1");
    m_style->addItems({QStringLiteral("棱柱图"), QStringLiteral("棱锥图"), QStringLiteral("反棱锥"),
        QStringLiteral("圆柱图"), QStringLiteral("圆饼图"), QStringLiteral("箭矢图"), QStringLiteral("渐变图")});
    row->addWidget(m_style);
    row->addWidget(MakeLabel(tools, QStringLiteral("平面")));
    m_depth = named(new QSlider(Qt::Horizontal, tools), "TrackBar1");
    m_depth->setRange(1, 100);
    m_depth->setValue(15);
    row->addWidget(m_depth);
    row->addWidget(MakeLabel(tools, QStringLiteral("立体")));
    m_threeD = named(new QCheckBox(QStringLiteral("立体"), tools), "CheckBox1");
    m_scaleLastPage = named(new QCheckBox(QStringLiteral("最后页自动处理"), tools), "CheckBox2");
    m_marks = named(new QCheckBox(QStringLiteral("标示1"), tools), "CheckBox3");
    // Ticked before the handlers are connected: the charts these would act on do not exist yet.
    for (QCheckBox* c : {m_threeD, m_scaleLastPage, m_marks}) {
        c->setChecked(true);
        row->addWidget(c);
    }
    // Qt groups radio buttons by parent, so a box of its own keeps this pair apart from the day
    // and month pair.
    auto* perPageBox = new QGroupBox(QStringLiteral("页面记录数"), tools);
    auto* perPageRow = new QHBoxLayout(perPageBox);
    m_perPage = named(new QSpinBox(perPageBox), "SpinEdit1");
    // The range has to include 0, the value that the button "全部" sets.
    m_perPage->setRange(0, 100000);
    m_allPoints = named(new QRadioButton(QStringLiteral("全部"), perPageBox), "RadioButton3");
    auto* somePoints = named(new QRadioButton(QStringLiteral("部分"), perPageBox), "RadioButton4");
    somePoints->setChecked(true);
    perPageRow->addWidget(m_perPage);
    perPageRow->addWidget(m_allPoints);
    perPageRow->addWidget(somePoints);
    row->addWidget(perPageBox);
    row->addStretch();
    buttonRow->addWidget(MakeLabel(tools, QStringLiteral("页面位置：")));
    m_pageText = MakeLabel(tools, QString(), "Label1");
    buttonRow->addWidget(m_pageText);
    QPushButton* zoomIn = MakeButton(tools, "BitBtn5", QStringLiteral("放 大"));
    QPushButton* zoomOut = MakeButton(tools, "BitBtn6", QStringLiteral("缩 小"));
    QPushButton* saveButton = MakeButton(tools, "BitBtn7", QStringLiteral("保存&S"));
    m_reset = MakeButton(tools, "BitBtn8", QStringLiteral("重 设"));
    m_first = MakeButton(tools, "BitBtn9", QStringLiteral("最前页"));
    m_last = MakeButton(tools, "BitBtn10", QStringLiteral("最尾页"));
    m_previous = MakeButton(tools, "BitBtn11", QStringLiteral("前一页"));
    m_next = MakeButton(tools, "BitBtn12", QStringLiteral("后一页"));
    for (QPushButton* b : {zoomIn, zoomOut, saveButton, m_reset, m_first, m_last, m_previous, m_next})
        buttonRow->addWidget(b);
    buttonRow->addStretch();
    // Nothing is zoomed yet. Either zoom button enables it; a reset or showPage() disables it
    // again.
    m_reset->setEnabled(false);

    m_charts = new QStackedWidget(this);
    m_day = named(new SalesChart(m_charts), "DBChart1");
    m_month = named(new SalesChart(m_charts), "DBChart2");
    m_charts->addWidget(m_day);
    m_charts->addWidget(m_month);
    m_day->setTitles(QStringLiteral("销售日统计"), QStringLiteral("日期："));
    m_month->setTitles(QStringLiteral("销售日统计"), QStringLiteral("日期："));
    m_month->chart()->setMargins(QMargins(14, 10, 210, 30));

    auto* v = new QVBoxLayout(this);
    v->addWidget(criteria);
    v->addWidget(tools);
    v->addWidget(m_charts, 1);

    connect(queryButton, &QPushButton::clicked, this, [this] { Guarded([this] { query(); }); });
    connect(backButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
    connect(m_byDay, &QRadioButton::toggled, this, [this] { chooseMode(); });
    // std::max turns the index -1 of an empty selection into the first style. The cast needs the
    // combo's items to stand in the order of SalesChart::Style.
    connect(m_style, &QComboBox::currentIndexChanged, this,
        [this](int i) { currentChart()->setStyle(static_cast<SalesChart::Style>(std::max(0, i))); });
    connect(m_threeD, &QCheckBox::toggled, this, [this](bool on) {
        currentChart()->setThreeD(on);
        m_depth->setEnabled(on);
    });
    connect(m_depth, &QSlider::valueChanged, this, [this](int d) { currentChart()->setDepth(d); });
    connect(m_marks, &QCheckBox::toggled, this, [this](bool on) { currentChart()->setMarksVisible(on); });
    connect(m_perPage, &QSpinBox::valueChanged, this, [this](int n) { currentChart()->setPointsPerPage(n); });
    // The 0 goes through the spin box, whose own handler passes it on to the chart; the box is
    // then hidden, as there is no number to enter.
    connect(m_allPoints, &QRadioButton::toggled, this, [this](bool all) {
        if (all)
            m_perPage->setValue(0);
        m_perPage->setVisible(!all);
    });
    connect(m_scaleLastPage, &QCheckBox::toggled, this, [this](bool on) { currentChart()->setScaleLastPage(on); });
    connect(m_first, &QPushButton::clicked, this, [this] { currentChart()->setPage(1); });
    // Pages count from 1, so the last one has the number pageCount().
    connect(m_last, &QPushButton::clicked, this, [this] { currentChart()->setPage(currentChart()->pageCount()); });
    connect(m_previous, &QPushButton::clicked, this, [this] { currentChart()->setPage(currentChart()->page() - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { currentChart()->setPage(currentChart()->page() + 1); });
    connect(zoomIn, &QPushButton::clicked, this, [this] {
        currentChart()->zoomIn();
        m_reset->setEnabled(true);
    });
    connect(zoomOut, &QPushButton::clicked, this, [this] {
        currentChart()->zoomOut();
        m_reset->setEnabled(true);
    });
    connect(m_reset, &QPushButton::clicked, this, [this] {
        currentChart()->resetZoom();
        m_reset->setEnabled(false);
    });
    connect(saveButton, &QPushButton::clicked, this, [this] { Guarded([this] { save(); }); });
    // A chart behind the front one may signal too; its page must not replace the one shown, hence
    // the comparison with the current chart.
    for (SalesChart* c : {m_day, m_month})
        connect(c, &SalesChart::pageChanged, this, [this, c] {
            if (c == currentChart())
                showPage();
        });

    // Set after the connections, so that the change reaches the current chart, the day chart at
    // this point, through the spin box's handler.
    m_perPage->setValue(6);
    showPage();
    move(ChildFormLeft, ChildFormTop);
    m_from->setDate(Clock::today());
    m_to->setDate(Clock::today());
}

bool SalesChartWindow::byMonth() const
{
    // The button is the only record of the mode, so there is no separate flag to keep in step with
    // it.
    return !m_byDay->isChecked();
}

SalesChart* SalesChartWindow::currentChart() const
{
    return byMonth() ? m_month : m_day;
}

void SalesChartWindow::chooseMode()
{
    // When the toggled signal arrives here the button already has its new state, so currentChart()
    // gives the chart to bring forward.
    m_charts->setCurrentWidget(currentChart());
    if (byMonth()) {
        setWindowTitle(QStringLiteral("销售月图示"));
        m_month->setTitles(QStringLiteral("销售月统计"), QStringLiteral("月份："));
    } else {
        setWindowTitle(QStringLiteral("日销售图示"));
        m_day->setTitles(QStringLiteral("销售日统计"), QStringLiteral("日期："));
    }
    // The controls show what the chart now in front has.
    m_style->setCurrentIndex(currentChart()->style());
    // A control that changes here fires its handler, which writes the value back to the current
    // chart. That is the chart it was read from, because the mode was switched before.
    m_threeD->setChecked(currentChart()->threeD());
    showPage();
}

void SalesChartWindow::showPage()
{
    SalesChart* c = currentChart();
    // Each refresh starts from the unzoomed view, so a page change ends a zoom and leaves the
    // reset button nothing to undo.
    c->resetZoom();
    m_reset->setEnabled(false);
    m_pageText->setText(QStringLiteral("%1/%2页").arg(c->page()).arg(c->pageCount()));
    // On page 1 of 3 only the next and last buttons are enabled, on page 2 all four, and with a
    // single page none.
    m_first->setEnabled(c->page() > 1);
    m_previous->setEnabled(c->page() > 1);
    m_next->setEnabled(c->page() < c->pageCount());
    m_last->setEnabled(c->page() < c->pageCount());
}

void SalesChartWindow::query()
{
    if (m_from->text().trimmed().isEmpty() || m_to->text().trimmed().isEmpty()) {
        InfoBox(QStringLiteral("日期不能为空！"));
        return;
    }
    const auto from = ReadDateBox(m_from->text().trimmed(), QStringLiteral("日期从"));
    // The second box is read only if the first gave a date, so a refusal at the first ends the
    // reading there.
    const auto to = from ? ReadDateBox(m_to->text().trimmed(), QStringLiteral("到")) : std::nullopt;
    if (!from || !to)
        return;
    const QList<SalesPoint> points = LoadSalesTrend(byMonth(), *from, *to);
    // Returns before the chart is touched, so the points of the previous query stay on it.
    if (points.isEmpty()) {
        InfoBox(QStringLiteral("没有找到您需要的数据！"));
        return;
    }
    // Needed even when the mode has not changed: until the first call the window still has the
    // constructor's caption. It also ends any zoom before the new points go in.
    chooseMode();
    QList<QString> labels;
    QList<double> values;
    for (const SalesPoint& p : points) {
        labels << p.label;
        // The amounts become doubles for drawing only; the sums were made by the database and read
        // as Money.
        values << p.sales.toDouble();
    }
    // The two lists run in parallel: entry i of the labels belongs to entry i of the values.
    currentChart()->setPoints(labels, values);
}

void SalesChartWindow::save()
{
    QFileDialog dialog(this, QStringLiteral("保存图象文件"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog's own overwrite question is switched off because the code below asks in its own
    // words; otherwise the user would be asked twice.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Bitmaps (*.bmp)"));
    // A name typed without an extension gets this one, so "ts" comes back as "ts.bmp" and the
    // existence test below sees the final name.
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    dialog.selectFile(QStringLiteral("ts.bmp"));
    if (RunModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().first();
    // Declining the replacement ends the save; the dialog is not opened again for another name.
    if (QFileInfo::exists(file) && !AskYesNo(QStringLiteral("%1 已经存在。\n要替换它吗？").arg(file)))
        return;
    // The chart at its own size.
    if (!currentChart()->grab().save(file, "BMP"))
        InfoBox(QStringLiteral("图象文件保存失败：%1").arg(file));
}
