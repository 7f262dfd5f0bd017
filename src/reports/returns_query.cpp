// Returns and give-aways.
#include "reports/returns_query.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/line_columns.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"
#include "reports/report_forms.h"

// Lists returned or given-away goods for a range of dates and, if wanted, one room, with their
// sums and a print form. Both kinds are read with the same column list: returns straight from
// tdlsbr, give-aways from the work table tdlsb, which is refilled from ftxhmxb first. The type
// combo decides the table, the captions and the printed title. A query fills the grid and reads
// the sums in one transaction; the preview then takes its rows from the grid's model.
QPointer<ReturnsQueryWindow> returnsQueryWindow;

namespace {

const QString kReturns = QStringLiteral("退单查询 ");
// Also the key that giveAways() compares with the combo's text, so the item and the comparison
// must share this constant.
const QString kGiveAways = QStringLiteral("赠单查询");
// The order fixes the grid's column numbers: sl is 3 and bz is 7, which typeChanged() relies on,
// and the headers are listed in the same order.
const QString kColumns = QStringLiteral("fjh,xmmc,yfhdj,sl,je,sgdh,reallsh,bz,djsj");

// The date and room conditions of both queries.
QString conditions(const char* dateColumn, const QDate& from, const QDate& to, const QString& room, QVariantMap& params)
{
    params.insert(QStringLiteral("from"), from);
    params.insert(QStringLiteral("to"), to);
    QString where = QStringLiteral(" where %1>= :from and %1<= :to ").arg(QLatin1String(dateColumn));
    // An empty room adds neither condition nor parameter, so the query then covers all rooms.
    if (!room.isEmpty()) {
        where += QStringLiteral(" and fjh= :fjh");
        params.insert(QStringLiteral("fjh"), room);
    }
    return where;
}

} // namespace

bool RebuildGiveAways(const QDate& from, const QDate& to, const QString& room)
{
    Transaction t(QStringLiteral("赠单查询"));
    QVariantMap params;
    const QString where = conditions("djrq", from, to, room, params);
    // Tested without the give-away condition: a range with settled lines but no gift among them
    // still empties tdlsb and returns true.
    if (!Scalar(QStringLiteral("select exists(select 1 from ftxhmxb") + where + QStringLiteral(")"), params).toBool()) {
        t.commit();
        return false;
    }
    Exec(QStringLiteral("delete from tdlsb "));
    // Bound only now, because the existence test above has no such placeholder.
    params.insert(QStringLiteral("gift"), kLineGiveAway);
    // A give-away's value is its quantity at its unit price: the line's own amounts are 0.
    Exec(QStringLiteral("insert into tdlsb(fjh,xmmc,yfhdj,sl,je,sgdh,reallsh,bz,djsj) "
                        "select fjh,xmmcbz,yfhdj,sl,cast(round(yfhdj*sl) as integer),sgdh,reallsh,bz,djsj from ftxhmxb")
            + where + QStringLiteral(" and mxlx= :gift order by fjh, iid"),
        params);
    t.commit();
    return true;
}

ReturnsQueryWindow::ReturnsQueryWindow(QWidget* parent)
    : ReportWindow("TFormtdcx", QStringLiteral("商品退单赠单查询"), parent)
{
    QHBoxLayout* row = criteriaRow();
    std::tie(m_from, m_to) = addDateRange(row, QStringLiteral("日期从"));
    row->addWidget(MakeLabel(criteriaPanel(), QStringLiteral("查询类型")));
    m_type = new QComboBox(criteriaPanel());
    m_type->setObjectName(QStringLiteral("ComboBox1"));
    m_type->addItems({kReturns, kGiveAways});
    row->addWidget(m_type);
    focusAfterPick(m_to, m_type);
    row->addWidget(MakeLabel(criteriaPanel(), QStringLiteral("餐台号")));
    m_room = MakeEdit(criteriaPanel(), "Edit3");
    row->addWidget(m_room);
    QPushButton* queryButton = addButton(row, "spSkinButton2", QStringLiteral("查询"));
    QPushButton* previewButton = addButton(row, "spSkinButton1", QStringLiteral("打印预览"));
    QPushButton* backButton = addButton(row, "spSkinButton4", QStringLiteral("返回"));
    row->addStretch();
    criteriaPanel()->installEventFilter(this);
    m_model = new DisplayModel(this);
    m_grid = addGrid("DBGrid1", m_model);
    addStatusBar({QStringLiteral("数量合计"), QStringLiteral("金额合计")});
    connect(queryButton, &QPushButton::clicked, this, [this] { Guarded([this] { query(); }); });
    connect(previewButton, &QPushButton::clicked, this, [this] { Guarded([this] { preview(); }); });
    connect(backButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
    // Connected once the items are in and the model exists: adding the first item already changes
    // the index, and typeChanged() reads the model.
    connect(m_type, &QComboBox::currentIndexChanged, this, [this] { typeChanged(); });
    m_from->setDate(Clock::today());
    m_to->setDate(Clock::today());
}

bool ReturnsQueryWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Reached by a press on the panel itself or one that a child control leaves unhandled;
    // returning true stops further handling.
    if (watched == criteriaPanel() && event->type() == QEvent::MouseButtonPress) {
        CloseTaskWindow(this);
        return true;
    }
    return ReportWindow::eventFilter(watched, event);
}

bool ReturnsQueryWindow::giveAways() const
{
    return m_type->currentText() == kGiveAways;
}

void ReturnsQueryWindow::typeChanged()
{
    // Column 7 needs at least eight columns; with fewer there is no result whose captions could
    // change.
    if (m_model->columnCount() < 8)
        return;
    m_model->setHeaderData(3, Qt::Horizontal, giveAways() ? QStringLiteral("赠单数量") : QStringLiteral("退单数量"));
    m_model->setHeaderData(7, Qt::Horizontal, giveAways() ? QStringLiteral("赠单原因") : QStringLiteral("退单原因"));
}

void ReturnsQueryWindow::query()
{
    const auto range = ReadDateRange(m_from, m_to);
    if (!range)
        return;
    const QString room = m_room->text();
    const QString table = giveAways() ? QStringLiteral("tdlsb") : QStringLiteral("tdlsbr");
    QVariantMap params;
    // Stays empty for give-aways: tdlsb has just been refilled with the matching lines only, so
    // dates and room need no second test.
    QString where;
    // Spans the refill, the loading of the rows and the sums; RebuildGiveAways() joins it.
    Transaction t(QStringLiteral("退单赠单查询"));
    if (giveAways()) {
        if (!RebuildGiveAways(range->from, range->to, room)) {
            t.commit();
            clearSums();
            m_model->clear();
            InfoBox(QStringLiteral("没有您需要查询的数据！"));
            return;
        }
    } else {
        where = conditions("djsj", range->from, range->to, room, params);
    }
    m_model->setStatement(
        QStringLiteral("select %1 from %2").arg(kColumns, table) + where + QStringLiteral(" order by fjh"), params,
        {QStringLiteral("fjh"), QStringLiteral("rowid")});
    const ReportRows sums
        = LoadReportRows(QStringLiteral("select sum(sl) as expr1001,sum(je) as expr1002 from %1").arg(table) + where,
            params, {QStringLiteral("expr1002")});
    t.commit();
    m_model->setHeaders({QStringLiteral("台号"), QStringLiteral("项目名称"), QStringLiteral("单价"),
        QStringLiteral("退单数量"), QStringLiteral("金额"), QStringLiteral("手工单号"), QStringLiteral("结帐单号"),
        QStringLiteral("退单原因"), QStringLiteral("时间")});
    // setHeaders() has just written the wording for returns, so the give-away captions must be put
    // on after it.
    typeChanged();
    // Give-aways had their test in RebuildGiveAways(). With settled lines but no gifts the grid
    // stays empty and the sums show 0.
    if (!giveAways() && m_model->rowCount() == 0) {
        clearSums();
        m_model->clear();
        InfoBox(QStringLiteral("没有您需要查询的数据！"));
        return;
    }
    setSum(1, SumText(sums.value(0).value(QStringLiteral("expr1001")), false));
    setSum(3, SumText(sums.value(0).value(QStringLiteral("expr1002")), true));
}

std::unique_ptr<BandedReport> ReturnsQueryWindow::printForm(const ReportRows& rows, bool giveAways)
{
    const QString money = QStringLiteral("0.00");
    // The widths add up to 190 mm of the 210 of an A4 page, so a wider column has to be paid for
    // by another. reallsh is in the grid but has no printed column.
    return MakeListReport(giveAways ? QStringLiteral("赠单查询报表") : QStringLiteral("退单查询报表"),
        {{QStringLiteral("台号"), QStringLiteral("fjh"), 14, {}},
            {QStringLiteral("项目名称"), QStringLiteral("xmmc"), 40, {}},
            {QStringLiteral("单价"), QStringLiteral("yfhdj"), 18, money},
            {giveAways ? QStringLiteral("赠单数量") : QStringLiteral("退单数量"), QStringLiteral("sl"), 18,
                QStringLiteral("0.##"), true},
            {QStringLiteral("金额"), QStringLiteral("je"), 20, money, true},
            {QStringLiteral("手工单号"), QStringLiteral("sgdh"), 18, {}},
            {giveAways ? QStringLiteral("赠单原因") : QStringLiteral("退单原因"), QStringLiteral("bz"), 28, {}},
            {QStringLiteral("时间"), QStringLiteral("djsj"), 34, {}}},
        rows);
}

void ReturnsQueryWindow::preview()
{
    if (m_model->rowCount() > 0)
        printForm(RowsOfModel(*m_model), giveAways())->preview(this);
}
