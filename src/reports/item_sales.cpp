// The item sales analysis and the room-item summary.
#include "reports/item_sales.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "platform/widgets/date_entry.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"
#include "platform/xls/grid_export.h"
#include "reports/report_forms.h"

// Two sales reports with different ways to their rows. The item analysis goes through the work
// table sffxlsb: query() has RebuildItemSales refill it, then reads the ranking and the sums back
// inside the same transaction. The room-item summary writes nothing and groups ftxhrhzb directly,
// with criteria that may each be left empty.
QPointer<ItemSalesWindow> itemSalesWindow;
QPointer<RoomItemSummaryWindow> roomItemSummaryWindow;

// One condition and one set of parameters serve both the check on ftxhmxb and the insert from
// ftxhrhzb, so a new filter may use only columns that both tables have. The return value is the
// row count of the insert, or 0 when the check finds no line.
int RebuildItemSales(const QDate& from, const QDate& to, const QString& category, const QString& subcategory)
{
    // Deleting and refilling belong to one transaction; otherwise another reader could find the
    // table empty between the two steps.
    Transaction t(QStringLiteral("收费项目销售分析"));
    QVariantMap params {{QStringLiteral("from"), from}, {QStringLiteral("to"), to}};
    QString where = QStringLiteral(" where djrq>= :from and djrq<= :to");
    // An empty text means no filter. Category and subcategory are independent, and when both are
    // given a line has to match both.
    if (!category.isEmpty()) {
        where += QStringLiteral(" and dl= :dl");
        params.insert(QStringLiteral("dl"), category);
    }
    if (!subcategory.isEmpty()) {
        where += QStringLiteral(" and xl= :xl");
        params.insert(QStringLiteral("xl"), subcategory);
    }
    // No line: the table keeps the rows of the last analysis that found some.
    if (!Scalar(QStringLiteral("select exists(select 1 from ftxhmxb") + where + QStringLiteral(")"), params).toBool()) {
        // Nothing has been written at this point; the commit just ends the transaction before the
        // early return.
        t.commit();
        return 0;
    }
    // The table is emptied whole, whatever the filters, so it holds one analysis at a time.
    Exec(QStringLiteral("delete from sffxlsb"));
    // Summed from the day sums, which have the lines' item, category and amounts.
    const int items = Exec(QStringLiteral("insert into sffxlsb(xmmc,sl,xsje,zkhje) "
                                          "select xmmc,sum(sl),sum(xsje),sum(zkhje) from ftxhrhzb")
            + where + QStringLiteral(" group by xmmc "),
        params);
    // The insert has grouped by name alone: an item with quantity 2 on one day and 3 on the next
    // is stored as one row with sl 5.
    t.commit();
    return items;
}

namespace {

// Offers the distinct values of one sfxmb column but stays editable, so a value that is not in the
// list can be typed as well.
QComboBox* categoryBox(QWidget* parent, const char* name, const QString& column)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    // A column name can't be a bound parameter, so it is put into the text; the callers pass the
    // fixed names dl and xl.
    Query q(QStringLiteral("select distinct %1 from sfxmb").arg(column));
    q.exec();
    while (q.next())
        box->addItem(q.str(column));
    // A combo box selects the first item it receives. Without this reset the first query would be
    // limited to that category instead of covering all of them.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    return box;
}

} // namespace

ItemSalesWindow::ItemSalesWindow(QWidget* parent)
    : ReportWindow("TFormsffx", QStringLiteral("收费项目销售分析"), parent)
{
    QHBoxLayout* row = criteriaRow();
    std::tie(m_from, m_to) = addDateRange(row, QStringLiteral("日期从"));
    row->addWidget(MakeLabel(criteriaPanel(), QStringLiteral("大类")));
    m_category = categoryBox(criteriaPanel(), "ComboBox1", QStringLiteral("dl"));
    row->addWidget(m_category);
    focusAfterPick(m_to, m_category);
    row->addWidget(MakeLabel(criteriaPanel(), QStringLiteral("小类")));
    m_subcategory = categoryBox(criteriaPanel(), "ComboBox2", QStringLiteral("xl"));
    row->addWidget(m_subcategory);
    m_byQuantity = new QRadioButton(QStringLiteral("销售数量排序"), criteriaPanel());
    m_byQuantity->setObjectName(QStringLiteral("rb1"));
    // Radio buttons under one parent exclude each other, so query() needs to ask this one alone:
    // when it is not checked, the order is by sales.
    m_byQuantity->setChecked(true);
    auto* bySales = new QRadioButton(QStringLiteral("销售金额排序"), criteriaPanel());
    bySales->setObjectName(QStringLiteral("rb2"));
    row->addWidget(m_byQuantity);
    row->addWidget(bySales);
    QPushButton* queryButton = addButton(row, "spSkinButton2", QStringLiteral("查询"));
    QPushButton* previewButton = addButton(row, "spSkinButton1", QStringLiteral("打印预览"));
    QPushButton* back1 = addButton(row, "spSkinButton4", QStringLiteral("返回"));
    QPushButton* back2 = addButton(row, "spSkinButton3", QStringLiteral("返回"));
    row->addStretch();
    m_model = new DisplayModel(this);
    m_grid = addGrid("DBGrid1", m_model);
    addStatusBar({QStringLiteral("销售金额合计"), QStringLiteral("打折后金额合计")});
    connect(queryButton, &QPushButton::clicked, this, [this] { Guarded([this] { query(); }); });
    connect(previewButton, &QPushButton::clicked, this, [this] { Guarded([this] { preview(); }); });
    // Both return buttons do the same and close the window.
    for (QPushButton* b : {back1, back2})
        connect(b, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
    m_from->setDate(Clock::today().addDays(-30));
    m_to->setDate(Clock::today());
}

// Rebuilds the work table and reads it back under one outer transaction, which RebuildItemSales
// joins. Another rebuild of sffxlsb can't come between writing and reading.
void ItemSalesWindow::query()
{
    const auto range = ReadDateRange(m_from, m_to);
    if (!range)
        return;
    Transaction t(QStringLiteral("收费项目销售分析"));
    // The work table may still hold the rows of an earlier analysis here, so the method leaves
    // before reading it. The commit comes before the message, so the transaction is not held open
    // while the box is on the screen.
    if (RebuildItemSales(range->from, range->to, m_category->currentText(), m_subcategory->currentText()) == 0) {
        t.commit();
        InfoBox(QStringLiteral("没有查询到您需要的数据！"));
        m_model->clear();
        return;
    }
    // The radio button picks the order by and the key list together, and the two must agree. rowid
    // settles ties: two items that both sold 12 keep a fixed order.
    m_model->setStatement(QStringLiteral("select xmmc,sl,xsje,zkhje from sffxlsb ")
        + (m_byQuantity->isChecked() ? QStringLiteral(" order by sl desc ") : QStringLiteral(" order by xsje desc  ")),
        {}, m_byQuantity->isChecked() ? QStringList {QStringLiteral("sl desc"), QStringLiteral("rowid")} : QStringList {QStringLiteral("xsje desc"), QStringLiteral("rowid")});
    // Summed from the work table and not from the source, so the sums cover the rows of the
    // ranking exactly.
    const ReportRows sums
        = LoadReportRows(QStringLiteral("select sum(xsje) as expr1001,sum(zkhje) as expr1002 from sffxlsb "));
    t.commit();
    m_model->setHeaders({QStringLiteral("项目名称"), QStringLiteral("总消费数量"), QStringLiteral("总销售金额"),
        QStringLiteral("打折后总金额")});
    setSum(1, SumText(sums.value(0).value(QStringLiteral("expr1001")), true));
    setSum(3, SumText(sums.value(0).value(QStringLiteral("expr1002")), true));
}

// Quantities use the format 0.## because they may be fractions: 2.5 prints as 2.5, while amounts
// keep two decimals.
std::unique_ptr<BandedReport> ItemSalesWindow::printForm(const ReportRows& rows)
{
    const QString money = QStringLiteral("0.00");
    return MakeListReport(QStringLiteral("收费项目销售分析"),
        {{QStringLiteral("项目名称"), QStringLiteral("xmmc"), 60, {}},
            {QStringLiteral("总消费数量"), QStringLiteral("sl"), 30, QStringLiteral("0.##")},
            {QStringLiteral("总销售金额"), QStringLiteral("xsje"), 35, money},
            {QStringLiteral("打折后总金额"), QStringLiteral("zkhje"), 35, money}},
        rows);
}

void ItemSalesWindow::preview()
{
    if (m_model->rowCount() > 0)
        printForm(RowsOfModel(*m_model))->preview(this);
}

RoomItemSummaryWindow::RoomItemSummaryWindow(QWidget* parent)
    : ReportWindow("TFormmxhzcx", QStringLiteral("明细汇总查询"), parent)
{
    QHBoxLayout* row = criteriaRow();
    row->addWidget(MakeLabel(criteriaPanel(), QStringLiteral("包厢号")));
    m_room = MakeEdit(criteriaPanel(), "Edit3");
    row->addWidget(m_room);
    row->addWidget(MakeLabel(criteriaPanel(), QStringLiteral("项目名称")));
    m_item = MakeEdit(criteriaPanel(), "Edit4");
    row->addWidget(m_item);
    std::tie(m_from, m_to) = addDateRange(row, QStringLiteral("结帐日期从"));
    QPushButton* queryButton = addButton(row, "spSkinButton2", QStringLiteral("查询"));
    QPushButton* exportButton = addButton(row, "spSkinButton3", QStringLiteral("导出Excel"));
    QPushButton* backButton = addButton(row, "spSkinButton4", QStringLiteral("返回"));
    row->addWidget(MakeLabel(criteriaPanel(), QStringLiteral("提示：请先点击查询按钮！")));
    row->addStretch();
    m_model = new DisplayModel(this);
    m_model->addMoneyColumns({QStringLiteral("expr1002")});
    m_grid = addGrid("DBGrid1", m_model);
    addStatusBar({QStringLiteral("总数量"), QStringLiteral("总金额")});
    connect(queryButton, &QPushButton::clicked, this, [this] { Guarded([this] { query(); }); });
    connect(exportButton, &QPushButton::clicked, this, [this] { Guarded([this] { exportGrid(); }); });
    connect(backButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
    m_from->setDate(Clock::today());
    m_to->setDate(Clock::today());
}

// Builds the condition piece by piece, each piece with its own parameter, and uses it for both the
// groups and the totals. The key list given to the model names all four group columns, so no two
// groups share a key. An unreadable date ends the method before the grid or the sums are touched.
void RoomItemSummaryWindow::query()
{
    // The room matches by its beginning: 8 finds 8, 80 and 812. An empty box leaves just the %
    // sign, which matches any room number.
    QVariantMap params {{QStringLiteral("fjh"), m_room->text() + QStringLiteral("%")}};
    QString where = QStringLiteral(" where fjh like :fjh ");
    // The dates are read one by one and not through ReadDateRange, because either box may be empty
    // and then leaves that side of the range open.
    const QString fromText = m_from->text().trimmed(), toText = m_to->text().trimmed();
    if (!fromText.isEmpty()) {
        const auto d = ReadDateBox(fromText, QStringLiteral("结帐日期从"));
        if (!d)
            return;
        where += QStringLiteral(" and djrq>= :from ");
        params.insert(QStringLiteral("from"), *d);
    }
    if (!toText.isEmpty()) {
        const auto d = ReadDateBox(toText, QStringLiteral("到"));
        if (!d)
            return;
        where += QStringLiteral(" and djrq<= :to ");
        params.insert(QStringLiteral("to"), *d);
    }
    // The item matches anywhere in the name: 茶 finds both 红茶 and 茶点.
    if (!m_item->text().isEmpty()) {
        where += QStringLiteral(" and xmmc like :xmmc ");
        params.insert(QStringLiteral("xmmc"), QStringLiteral("%") + m_item->text() + QStringLiteral("%"));
    }
    // The day sums are kept by room, item and unit: the same groups and totals as the lines.
    m_model->setStatement(
        QStringLiteral("select fjh,fjmc,xmmc,dw,sum(sl) as expr1001,sum(zkhje) as expr1002 from ftxhrhzb ") + where
            + QStringLiteral(" group by fjh,fjmc,xmmc,dw  order by fjh,xmmc collate gbk"),
        params, {QStringLiteral("fjh"), QStringLiteral("xmmc collate gbk"), QStringLiteral("xmmc"), QStringLiteral("fjmc"), QStringLiteral("dw")});
    m_model->setHeaders({QStringLiteral("包厢号"), QStringLiteral("包厢名称"), QStringLiteral("项目名称"),
        QStringLiteral("单位"), QStringLiteral("数量"), QStringLiteral("金额")});
    // The same condition without the grouping. Over no rows it still returns one row, with null
    // sums, so an empty result needs no branch of its own.
    const ReportRows sums = LoadReportRows(
        QStringLiteral("select sum(sl) as expr1001,sum(zkhje) as expr1002 from ftxhrhzb ") + where, params);
    // The quantity is formatted without the money flag, the amount in the next panel with it.
    setSum(1, SumText(sums.value(0).value(QStringLiteral("expr1001")), false));
    setSum(3, SumText(sums.value(0).value(QStringLiteral("expr1002")), true));
}

void RoomItemSummaryWindow::exportGrid()
{
    if (m_model->rowCount() > 0)
        ExportDBGridToXls(m_grid);
}
