// The points exchange query: exchanges of a date range, their total, print and reversal.
#include "members/points_exchange.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "members/card_query_support.h"
#include "platform/report/report.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"

// Lists the exchanges between two dates, for one card or all, in one state at a time, and prints
// or reverses what is listed. runList() builds the list and its total from the same conditions and
// keeps the list's statement and parameters in m_sql and m_params. Printing uses the kept
// statement, so it follows the last list and not fields edited since. An empty m_sql means there
// is no result, and print() and reverse() then do nothing.
QPointer<PointsExchangeQueryWindow> pointsExchangeQueryWindow;

// The four arrays run in parallel, so a new column needs an entry in each. A column ends before
// the next begins: the third starts at 60 and is 27 wide, ending at 87 before the fourth at 88.
// The last ends at 165 + 20 = 185, the length of the line under the heads.
std::unique_ptr<BandedReport> PointsExchangeReport()
{
    auto r = std::make_unique<BandedReport>(QStringLiteral("积分兑换明细表"));
    r->pageHeader().label(QStringLiteral("积分兑换明细表"), 65, 0, 60).size(14).center();
    const QStringList heads = {QStringLiteral("会员卡号"), QStringLiteral("会员名称"), QStringLiteral("本次兑换积分"),
        QStringLiteral("余积分"), QStringLiteral("日期"), QStringLiteral("操作员"), QStringLiteral("状态")};
    const QStringList fields = {"khkh", "khmc", "bcdhjf", "yjf", "rq", "czy", "bz"};
    const double x[] = {0, 30, 60, 88, 114, 140, 165};
    const double w[] = {29, 29, 27, 23, 25, 24, 20};
    for (int i = 0; i < heads.size(); ++i) {
        ReportItem& head = r->pageHeader().label(heads[i], x[i], 10, w[i]);
        ReportItem& f = r->detail().field(fields[i], x[i], 0, w[i]);
        // The two points columns, headings included, are aligned right; the indexes must be
        // changed when columns move.
        if (i == 2 || i == 3) {
            f.right();
            head.right();
        }
    }
    r->pageHeader().line(0, 15, 185);
    r->summary().label(QStringLiteral("合计栏："), 30, 2, 29);
    // Position and width repeat those of the bcdhjf column, so the sum stands under the figures it
    // adds.
    r->summary().sum(QStringLiteral("bcdhjf"), 60, 2, 27).right();
    r->summary().label(QStringLiteral("当前页数："), 112, 2, 27);
    r->summary().pageNumber(140, 2, 20);
    return r;
}

PointsExchangeQueryWindow::PointsExchangeQueryWindow(QWidget* parent)
    : MemberQueryWindow("TFormjfdhcx", QStringLiteral("积分兑换查询"), parent)
{
    auto* v = new QVBoxLayout(this);
    auto* criteria = new QGroupBox(QStringLiteral("查询条件"), this);
    auto* h = new QHBoxLayout(criteria);
    const DatesAndCard fields = MakeDatesAndCard(criteria, QStringLiteral(">>>"));
    m_fromField = fields.from;
    m_toField = fields.to;
    m_cardEdit = fields.card;
    m_normalRadio = new QRadioButton(QStringLiteral("正常"), criteria);
    m_reversedRadio = new QRadioButton(QStringLiteral("冲正"), criteria);
    // Radio buttons with the same parent exclude each other, so one of the two is checked from
    // here on and runList() can read "not normal" as reversed.
    m_normalRadio->setChecked(true);
    m_queryButton = MakeButton(criteria, "queryButton", QStringLiteral("查询"));
    m_printButton = MakeButton(criteria, "printButton", QStringLiteral("打印预览"));
    m_reverseButton = MakeButton(criteria, "reverseButton", QStringLiteral("兑换冲正"));
    makeCloseButton(criteria);
    AddDatesAndCard(h, fields);
    h->addWidget(m_normalRadio);
    h->addWidget(m_reversedRadio);
    for (QWidget* b : {m_queryButton, m_printButton, m_reverseButton, m_closeButton})
        h->addWidget(b);
    h->addStretch(1);
    v->addWidget(criteria);
    addGrid(v, false);
    addTotals(v, {QStringLiteral("兑换积分合计")});

    connect(m_fromField, &DateField::datePicked, m_toField->edit(), qOverload<>(&QWidget::setFocus));
    connect(m_toField, &DateField::datePicked, m_cardEdit, qOverload<>(&QWidget::setFocus));
    onClick(m_queryButton, [this] { query(); });
    onClick(m_printButton, [this] { print(); });
    onClick(m_reverseButton, [this] { reverse(); });
}

// Also returns false when a date is refused. It then leaves before touching the grid, the total or
// m_sql, so the previous result stays.
bool PointsExchangeQueryWindow::runList()
{
    QDate from, to;
    if (!FieldDate(m_fromField, QStringLiteral("日期从"), &from) || !FieldDate(m_toField, QStringLiteral("到"), &to))
        return false;
    // Adds the same dates, card and state to whichever statement it is given, so the total covers
    // exactly the listed rows. A new condition belongs here, not in one of the two statements.
    auto conditions = [&](const QString& statement) {
        QueryConditions q(statement);
        q.bind(QStringLiteral("from"), dates::toDb(from));
        q.bind(QStringLiteral("to"), dates::toDb(to));
        // The card number must match in full; an empty field leaves the condition out and lists
        // all cards.
        if (!m_cardEdit->text().isEmpty())
            q.add(QStringLiteral("khkh= :khkh"), QStringLiteral("khkh"), m_cardEdit->text());
        q.add(QStringLiteral("bz= :bz "), QStringLiteral("bz"),
            m_normalRadio->isChecked() ? QStringLiteral("正常") : QStringLiteral("冲正"));
        return q;
    };
    // Both ends are included, so the same date in both fields lists that one day.
    QueryConditions list = conditions(QStringLiteral("select * from jfdhmxb where rq>= :from and rq<= :to "));
    list.append(QStringLiteral(" order by iid"));
    m_sql = list.sql();
    m_params = list.params();
    // iid is not among the arranged columns, but reverse() reads it from the model to name the row
    // it reverses.
    m_model->setStatement(m_sql, m_params, {QStringLiteral("iid")});
    ArrangeColumns(m_grid,
        {{"khkh", QStringLiteral("卡号")}, {"khmc", QStringLiteral("姓名")}, {"bcdhjf", QStringLiteral("本次兑换积分")},
            {"yjf", QStringLiteral("余积分")}, {"bz", QStringLiteral("状态")}, {"sm", QStringLiteral("备注")},
            {"czy", QStringLiteral("操作员")}, {"rq", QStringLiteral("日期")}});
    ShowFirstRow(m_grid);
    // Emptying m_sql along with the model is what stops print() and reverse() after an empty
    // result.
    if (m_model->rowCount() == 0) {
        m_totals->setAllZero();
        m_model->clear();
        m_sql.clear();
        return false;
    }
    const QueryConditions sum
        = conditions(QStringLiteral("select sum(bcdhjf) as expr1001 from jfdhmxb where rq>= :from and rq<= :to "));
    m_totals->setValue(0, NumberSumText(Scalar(sum.sql(), sum.params())));
    return true;
}

// Missing and invalid dates are sorted out first, so a false from the last runList() can only mean
// that nothing was found.
void PointsExchangeQueryWindow::query()
{
    if (m_fromField->text().isEmpty() || m_toField->text().isEmpty()) {
        InfoBox(QStringLiteral("日期不能为空！"));
        return;
    }
    if (!m_fromField->date().isValid() || !m_toField->date().isValid()) {
        runList(); // names the field that is not a date
        return;
    }
    if (!runList())
        InfoBox(QStringLiteral("没有查询到您需要的数据！"));
}

void PointsExchangeQueryWindow::print()
{
    if (m_sql.isEmpty() || m_model->rowCount() == 0)
        return;
    auto report = PointsExchangeReport();
    // The rows are loaded anew with the kept statement, not taken from the grid.
    report->setRows(LoadReportRows(m_sql, m_params));
    report->preview(this);
}

void PointsExchangeQueryWindow::reverse()
{
    if (m_sql.isEmpty() || m_model->rowCount() == 0)
        return;
    const int row = CurrentRow(m_grid);
    // A row already reversed is left alone without a question, so its points are not given back
    // twice from here.
    if (m_model->rawValue(row, "bz").toString() == QStringLiteral("冲正"))
        return;
    const QString card = m_model->rawValue(row, "khkh").toString();
    if (!AskYesNo(QStringLiteral("您确定要冲正卡号为：") + card + QStringLiteral("选中的这条记录吗？")))
        return;
    QString message;
    // The exchange is named by its iid; the card number serves only the question, since one card
    // can have many exchanges.
    if (!ReversePointsExchange(m_model->rawValue(row, "iid").toLongLong(), &message)) {
        InfoBox(message);
        return;
    }
    // The reversed row changes state and so drops out of a list of normal ones. The result is
    // ignored on purpose: when that was the last row, the list just becomes empty without the
    // "nothing found" message.
    runList();
}
