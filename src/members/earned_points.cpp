// The earned points query and its export.
#include "members/earned_points.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "members/card_query_support.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"
#include "platform/xls/grid_export.h"

// Runs a joined query over points rows and cards for the grid, and the same conditions again for a
// spreadsheet. query() and exportRows() both read the fields through readDates() and build their
// statement with earnedPoints(), so the two list statements differ only in their column lists. The
// export reads the database afresh, not the grid, and therefore follows the fields as they stand
// at the click, even when they changed since the last query.
QPointer<EarnedPointsWindow> earnedPointsWindow;

namespace {
const QString kNothingFound = QStringLiteral("没有找到您需要的数据！");

// The columns go into the SQL text as they are, so pass fixed column lists only; the dates and the
// card number are bound. Both dates are inclusive, and the join drops points whose card has no row
// in fkb.
QueryConditions earnedPoints(const QString& columns, const QDate& from, const QDate& to, const QString& card)
{
    QueryConditions q(QStringLiteral("select ") + columns
        + QStringLiteral(" from xfjfhzb,fkb where xfjfhzb.khkh=fkb.khkh and rq>= :from and rq<= :to"));
    q.bind(QStringLiteral("from"), dates::toDb(from));
    q.bind(QStringLiteral("to"), dates::toDb(to));
    if (!card.isEmpty())
        q.add(QStringLiteral("xfjfhzb.khkh= :khkh "), QStringLiteral("khkh"), card);
    // Must stay after the optional card condition, since SQL takes no where conditions behind
    // order by.
    q.append(QStringLiteral(" order by reallsh "));
    return q;
}
} // namespace

EarnedPointsWindow::EarnedPointsWindow(QWidget* parent)
    : MemberQueryWindow("TFormjfsc", QStringLiteral("消费积分生成查询"), parent)
{
    auto* v = new QVBoxLayout(this);
    auto* criteria = new QGroupBox(QStringLiteral("查询条件"), this);
    auto* h = new QHBoxLayout(criteria);
    const DatesAndCard fields = MakeDatesAndCard(criteria);
    m_fromField = fields.from;
    m_toField = fields.to;
    m_cardEdit = fields.card;
    m_queryButton = MakeButton(criteria, "queryButton", QStringLiteral("查询"));
    m_exportButton = MakeButton(criteria, "exportButton", QStringLiteral("导出Excel"));
    // Sets m_closeButton, which the loop below adds to the row, so it has to run before it.
    makeCloseButton(criteria);
    AddDatesAndCard(h, fields);
    for (QWidget* b : {m_queryButton, m_exportButton, m_closeButton})
        h->addWidget(b);
    h->addStretch(1);
    v->addWidget(criteria);
    addGrid(v, false);
    addTotals(v, {QStringLiteral("积分合计")});

    onClick(m_queryButton, [this] { query(); });
    onClick(m_exportButton, [this] { exportRows(); });
    m_fromField->edit()->setFocus();
}

bool EarnedPointsWindow::readDates(QDate* from, QDate* to)
{
    if (m_fromField->text().isEmpty() || m_toField->text().isEmpty()) {
        InfoBox(QStringLiteral("日期不能为空！"));
        return false;
    }
    // A bad first date ends the check here: the second is not read and *to stays unset.
    return FieldDate(m_fromField, QStringLiteral("日期从"), from) && FieldDate(m_toField, QStringLiteral("到"), to);
}

void EarnedPointsWindow::query()
{
    QDate from, to;
    if (!readDates(&from, &to))
        return;
    // khkh exists in both tables, so it needs its table name here or the SQL is ambiguous.
    const QueryConditions list
        = earnedPoints(QStringLiteral("xfjfhzb.khkh,khmc,reallsh,bcjf,rq,xfjfhzb.czy"), from, to, m_cardEdit->text());
    m_model->setStatement(list.sql(), list.params(), {QStringLiteral("reallsh"), QStringLiteral("xfjfhzb.rowid"), QStringLiteral("fkb.rowid")});
    ArrangeColumns(m_grid,
        {{"reallsh", QStringLiteral("结帐单号")}, {"khkh", QStringLiteral("会员卡号")},
            {"khmc", QStringLiteral("名称")}, {"bcjf", QStringLiteral("本次积分")}, {"rq", QStringLiteral("日期")},
            {"czy", QStringLiteral("操作员")}});
    ShowFirstRow(m_grid);
    if (m_model->rowCount() == 0) {
        // Without this the sum of the previous query would stay under an empty list.
        m_totals->setAllZero();
        InfoBox(kNothingFound);
        return;
    }
    // Over the points table alone: a refunded card's points count although the list cannot show them.
    QueryConditions sum(QStringLiteral("select sum(bcjf) as expr1001 from  xfjfhzb where  rq>= :from and rq<= :to"));
    sum.bind(QStringLiteral("from"), dates::toDb(from));
    sum.bind(QStringLiteral("to"), dates::toDb(to));
    if (!m_cardEdit->text().isEmpty())
        sum.add(QStringLiteral("khkh= :khkh "), QStringLiteral("khkh"), m_cardEdit->text());
    m_totals->setValue(0, NumberSumText(Scalar(sum.sql(), sum.params())));
}

void EarnedPointsWindow::exportRows()
{
    QDate from, to;
    if (!readDates(&from, &to))
        return;
    const QueryConditions list
        = earnedPoints(QStringLiteral("xfjfhzb.khkh as 会员卡号,khmc as 名称,reallsh as 结帐单号,bcjf as 本次积分,"
                                      "rq as 日期,xfjfhzb.czy as 操作员 "),
            from, to, m_cardEdit->text());
    const TextRows rows = StatementTextRows(list.sql(), list.params(),
        {QStringLiteral("会员卡号"), QStringLiteral("名称"), QStringLiteral("结帐单号"), QStringLiteral("本次积分"),
            QStringLiteral("日期"), QStringLiteral("操作员")});
    // The first row holds the headings, so one row means no data; with data the totals are left as
    // the last query set them.
    if (rows.size() == 1) {
        m_totals->setAllZero();
        InfoBox(kNothingFound);
        return;
    }
    SaveRowsToXls(this, rows, QStringLiteral("消费积分生成明细"));
}
