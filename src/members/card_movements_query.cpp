// The recharge, refund, loss and reissue lists.
#include "members/card_movements_query.h"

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
#include "members/card_help.h"
#include "platform/report/report.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/grid_wheel.h"
#include "platform/widgets/help_guide.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"

// Lists card history from four tables, one window for each, all built on CardHistoryWindow. The
// base constructor makes the criteria box, the shared buttons, the model and the grid; a subclass
// then adds its fields and calls finishLayout(), which creates the outer layout that a totals bar
// can join afterwards. A click on 查询 runs the subclass's query(), which passes a statement and its
// parameters to showResult() and handles an empty result itself. showResult() keeps both in m_sql
// and m_params, and the recharge print() reads its rows again from them.
QPointer<RechargeQueryWindow> rechargeQueryWindow;
QPointer<RefundQueryWindow> refundQueryWindow;
QPointer<LossQueryWindow> lossQueryWindow;
QPointer<ReissueQueryWindow> reissueQueryWindow;

std::unique_ptr<BandedReport> RechargeQueryReport()
{
    auto r = std::make_unique<BandedReport>(QStringLiteral("充值查询报表"));
    r->setPage(QPageSize::A4, QPageLayout::Landscape);
    r->pageHeader().label(QStringLiteral("充值查询报表"), 110, 0, 60).size(14).center();
    // heads, fields, x and w run in parallel: entry i of each describes column i, so a column is
    // added or moved in all four together.
    const QStringList heads = {QStringLiteral("凭证号"), QStringLiteral("卡号"), QStringLiteral("客户名称"),
        QStringLiteral("现收"), QStringLiteral("充值金额"), QStringLiteral("原余额"), QStringLiteral("现余额"),
        QStringLiteral("充值日期"), QStringLiteral("经手人")};
    const QStringList fields = {"czpzh", "khkh", "khmc", "xsje", "czje", "yye", "xye", "czrq", "jsr"};
    // Each column starts where the one before it ends plus a small gap: 凭证号 covers 0 to 33 and 卡号
    // starts at 34. The last one ends at 226 + 30 = 256, which is the length of the rule under the
    // heads.
    const double x[] = {0, 34, 62, 90, 114, 138, 162, 188, 226};
    const double w[] = {33, 27, 27, 23, 23, 23, 23, 37, 30};
    for (int i = 0; i < heads.size(); ++i) {
        ReportItem& head = r->pageHeader().label(heads[i], x[i], 10, w[i]);
        ReportItem& f = r->detail().field(fields[i], x[i], 0, w[i]);
        // Columns 3 to 6 are the amounts 现收, 充值金额, 原余额 and 现余额. This test goes by position, so it
        // has to move along when the columns are reordered.
        if (i >= 3 && i <= 6) {
            f.mask(QStringLiteral("0.00")).right();
            head.right();
        }
    }
    r->pageHeader().line(0, 15, 256);
    r->summary().label(QStringLiteral("充值合计:"), 62, 2, 27);
    // The total repeats the x of 90 and the width of 23 of the xsje column, so it stands right
    // under the figures it adds up.
    r->summary().sum(QStringLiteral("xsje"), 90, 2, 23).mask(QStringLiteral("0.00")).right();
    r->summary().label(QStringLiteral("打印日期"), 162, 2, 23);
    // Left empty here and named, because the time is known only when printing; print() fills it in
    // through the name printedAt.
    r->summary().label(QString(), 186, 2, 60).name(QStringLiteral("printedAt"));
    return r;
}

// ---- the common frame ----

CardHistoryWindow::CardHistoryWindow(const char* objectName, const QString& caption, int helpTopic, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    m_criteria = new QGroupBox(QStringLiteral("查询条件"), this);
    new QHBoxLayout(m_criteria);
    // The buttons are only created here. finishLayout() places them, so that they come after the
    // criteria fields, which the subclass has yet to add.
    m_queryButton = MakeButton(m_criteria, "queryButton", QStringLiteral("查询"));
    m_closeButton = MakeButton(m_criteria, "closeButton", QStringLiteral("返回"));
    m_helpButton = MakeButton(m_criteria, "helpButton", QStringLiteral("帮助&H"));
    m_model = new DisplayModel(this);
    m_grid = MakeReadOnlyGrid(this, "DBGrid1", m_model);
    // query() is pure virtual here, but it runs only on a click, when the subclass is complete,
    // and so reaches the subclass's version.
    connect(m_queryButton, &QPushButton::clicked, this, [this] { Guarded([this] { query(); }); });
    connect(m_closeButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
    // The topic is captured by value because the constructor's parameter is gone by the time of
    // the click.
    connect(m_helpButton, &QPushButton::clicked, this, [helpTopic] { OpenHelpGuide(helpTopic); });
}

void CardHistoryWindow::addCriterion(const QString& caption, QWidget* field)
{
    // The cast relies on the constructor having given m_criteria a QHBoxLayout. Fields appear from
    // left to right in the order of the calls.
    auto* h = static_cast<QHBoxLayout*>(m_criteria->layout());
    h->addWidget(new QLabel(caption, m_criteria));
    h->addWidget(field);
}

void CardHistoryWindow::finishLayout(const QList<QPushButton*>& extraButtons)
{
    auto* h = static_cast<QHBoxLayout*>(m_criteria->layout());
    h->addWidget(m_queryButton);
    for (QPushButton* b : extraButtons)
        h->addWidget(b);
    h->addWidget(m_closeButton);
    h->addWidget(m_helpButton);
    // Enter in the criteria leads to "查询"; Enter on a focused button presses it.
    for (QPushButton* b : m_criteria->findChildren<QPushButton*>())
        b->setAutoDefault(true);
    // The stretch goes in last and takes the spare width, which keeps fields and buttons together
    // on the left.
    h->addStretch(1);
    // From here on layout() returns this vertical layout. A subclass that adds a totals bar
    // through layout() must therefore call finishLayout() first.
    auto* v = new QVBoxLayout(this);
    v->addWidget(m_criteria);
    v->addWidget(m_grid, 1);
}

void CardHistoryWindow::showResult(const QString& sql, const QVariantMap& params, const QList<GridColumn>& columns)
{
    m_sql = sql;
    m_params = params;
    m_model->setStatement(sql, params);
    ArrangeColumns(m_grid, columns);
    ShowFirstRow(m_grid);
}

void CardHistoryWindow::clearResult()
{
    m_model->clear();
    // An empty m_sql marks that there is nothing to print. m_params may keep its old values, since
    // print() stops at the empty statement.
    m_sql.clear();
}

// ---- recharge vouchers ----

RechargeQueryWindow::RechargeQueryWindow(QWidget* parent)
    : CardHistoryWindow("TFormczcx", QStringLiteral("充值查询"), card_help::kRechargeQuery, parent)
{
    m_cardEdit = MakeEdit(criteria(), "Edit1");
    m_nameEdit = MakeEdit(criteria(), "Edit2");
    m_fromField = MakeDateField(criteria(), "Edit3");
    m_toField = MakeDateField(criteria(), "Edit4");
    m_branchEdit = MakeEdit(criteria(), "Edit5");
    addCriterion(QStringLiteral("卡号"), m_cardEdit);
    addCriterion(QStringLiteral("客户名称"), m_nameEdit);
    addCriterion(QStringLiteral("日期从"), m_fromField);
    addCriterion(QStringLiteral("到"), m_toField);
    addCriterion(QStringLiteral("分店"), m_branchEdit);
    m_printButton = MakeButton(criteria(), "printButton", QStringLiteral("查询预览"));
    finishLayout({m_printButton});
    m_totals = new TotalsBar(
        this, {QStringLiteral("发卡金额合计"), QStringLiteral("充值金额合计"), QStringLiteral("总金额合计")});
    GridWheelRows::install(m_grid);
    layout()->addWidget(m_totals);
    // Both dates start at today, so the first query covers the current day unless the operator
    // changes them.
    m_fromField->setDate(Clock::today());
    m_toField->setDate(Clock::today());

    connect(m_cardEdit, &QLineEdit::returnPressed, m_nameEdit, qOverload<>(&QWidget::setFocus));
    connect(m_nameEdit, &QLineEdit::returnPressed, m_fromField->edit(), qOverload<>(&QWidget::setFocus));
    connect(m_fromField->edit(), &QLineEdit::returnPressed, m_toField->edit(), qOverload<>(&QWidget::setFocus));
    connect(m_toField->edit(), &QLineEdit::returnPressed, m_queryButton, qOverload<>(&QWidget::setFocus));
    // Picking a date moves the focus on just as Enter in the field does.
    connect(m_fromField, &DateField::datePicked, m_toField->edit(), qOverload<>(&QWidget::setFocus));
    connect(m_toField, &DateField::datePicked, m_queryButton, qOverload<>(&QWidget::setFocus));
    connect(m_printButton, &QPushButton::clicked, this, [this] { Guarded([this] { print(); }); });
}

void RechargeQueryWindow::query()
{
    QDate from, to;
    // Both dates are read before anything is shown, so a refused date leaves the previous list and
    // totals in place.
    if (!OptionalFieldDate(m_fromField, QStringLiteral("日期从"), &from)
        || !OptionalFieldDate(m_toField, QStringLiteral("到"), &to))
        return;
    // Builds the same filter around any statement on czpzb. The list and both sums go through it,
    // so the totals always cover the vouchers that the criteria select.
    auto conditions = [&](const QString& statement) {
        QueryConditions q = CardHolderConditions(
            statement, m_cardEdit->text(), m_nameEdit->text(), QStringLiteral("dczrq"), from, to);
        // An empty branch adds no condition, and the vouchers of every branch are listed.
        if (!m_branchEdit->text().isEmpty())
            q.add(QStringLiteral("fd= :fd"), QStringLiteral("fd"), m_branchEdit->text());
        return q;
    };
    const QueryConditions list = conditions(QStringLiteral("select * from czpzb where khkh like :khkh"));
    showResult(list.sql(), list.params(),
        {{"czpzh", QStringLiteral("凭证号")}, {"khkh", QStringLiteral("客户号")}, {"khmc", QStringLiteral("客户名称")},
            {"xsje", QStringLiteral("现收")}, {"czje", QStringLiteral("可消费金额")}, {"yye", QStringLiteral("原余额")},
            {"xye", QStringLiteral("现余额")}, {"czrq", QStringLiteral("充值日期")}, {"jsr", QStringLiteral("经手人")},
            {"fd", QStringLiteral("分店")}});
    if (m_model->rowCount() == 0) {
        m_totals->setAllZero();
        // Clearing also empties m_sql, so print() does nothing until a query finds rows again.
        clearResult();
        InfoBox(QStringLiteral("没有您需要查询的数据1"));
        m_cardEdit->setFocus();
        return;
    }
    Money sums[2];
    // The order matches the captions of the totals bar: fkbz 是 fills 发卡金额合计 at index 0 and 否 fills
    // 充值金额合计 at index 1.
    const QString kinds[2] = {QStringLiteral("是"), QStringLiteral("否")};
    for (int i = 0; i < 2; ++i) {
        QueryConditions s = conditions(QStringLiteral("select sum(xsje) as expr1000 from czpzb where khkh like :khkh"));
        s.add(QStringLiteral("fkbz= :fkbz"), QStringLiteral("fkbz"), kinds[i]);
        // SQL's sum gives NULL, not 0, when no voucher of this kind matches, so the conversion has
        // to cope with that.
        sums[i] = Money::fromVariant(Scalar(s.sql(), s.params()));
        m_totals->setValue(i, sums[i].toShortText());
    }
    // The grand total is added up from the two kinds rather than queried: 300 for issued cards and
    // 200 for recharges show as 500.
    m_totals->setValue(2, (sums[0] + sums[1]).toShortText());
}

void RechargeQueryWindow::print()
{
    // m_sql is empty before the first query and after one without rows.
    if (m_sql.isEmpty() || m_model->rowCount() == 0)
        return;
    auto report = RechargeQueryReport();
    report->setText(QStringLiteral("printedAt"), dates::toDb(Clock::now()));
    // The rows come from the statement of the last query, so criteria edited since then do not
    // change the report.
    report->setRows(LoadReportRows(m_sql, m_params));
    report->preview(this);
}

// ---- refunds ----

RefundQueryWindow::RefundQueryWindow(QWidget* parent)
    : CardHistoryWindow("TFormtkcx", QStringLiteral("退卡查询"), card_help::kRefund, parent)
{
    m_cardEdit = MakeEdit(criteria(), "Edit1");
    addCriterion(QStringLiteral("卡号"), m_cardEdit);
    finishLayout();
    m_totals = new TotalsBar(this, {QStringLiteral("总记录数"), QStringLiteral("总金额")});
    layout()->addWidget(m_totals);
}

void RefundQueryWindow::query()
{
    const QString card = m_cardEdit->text();
    // An empty card field lists all refunds. Otherwise the number must match exactly; unlike in
    // the loss and reissue lists, a prefix finds nothing.
    const bool all = card.isEmpty();
    QVariantMap params;
    if (!all)
        params.insert(QStringLiteral("khkh"), card);
    showResult(all ? QStringLiteral("select * from tkb ") : QStringLiteral("select * from tkb where khkh=:khkh"), params,
        {{"khkh", QStringLiteral("客户卡号")}, {"khmc", QStringLiteral("名称")}, {"tkje", QStringLiteral("金额")},
            {"tkrq", QStringLiteral("日期")}, {"czy", QStringLiteral("操作员")}});
    if (m_model->rowCount() == 0) {
        m_totals->setAllZero();
        InfoBox(all ? QStringLiteral("没有您需要查询的数据") : QStringLiteral("没有您需查询的数据"));
        return;
    }
    m_totals->setValue(0, QString::number(m_model->rowCount()));
    m_totals->setValue(1,
        MoneySumText(Scalar(all ? QStringLiteral("select sum(tkje) as expr1000 from tkb")
                                : QStringLiteral("select sum(tkje) as expr1000 from tkb where khkh=:khkh"),
            params)));
}

// ---- lost cards ----

LossQueryWindow::LossQueryWindow(QWidget* parent)
    : CardHistoryWindow("TFormgscx", QStringLiteral("挂失查询"), card_help::kLossQuery, parent)
{
    m_cardEdit = MakeEdit(criteria(), "Edit1");
    addCriterion(QStringLiteral("卡号"), m_cardEdit);
    finishLayout();
    connect(m_cardEdit, &QLineEdit::returnPressed, m_queryButton, qOverload<>(&QWidget::setFocus));
}

void LossQueryWindow::query()
{
    // Only rows whose flag is Y are shown. The typed text is a prefix: 12 becomes 12% and finds
    // 1200 and 1234, and an empty field becomes % and leaves the number open.
    showResult(QStringLiteral("select * from gsb where khkh like :khkh and gsflag= :flag"),
        {{QStringLiteral("khkh"), m_cardEdit->text() + QStringLiteral("%")},
            {QStringLiteral("flag"), QStringLiteral("Y")}},
        {{"khkh", QStringLiteral("卡号")}, {"sfzh", QStringLiteral("姓名")}});
    if (m_model->rowCount() == 0) {
        clearResult();
        InfoBox(QStringLiteral("没有您需要查询的数据"));
        m_cardEdit->setFocus();
    }
}

// ---- reissues ----

ReissueQueryWindow::ReissueQueryWindow(QWidget* parent)
    : CardHistoryWindow("TFormbkcx", QStringLiteral("补卡查询"), card_help::kReissueQuery, parent)
{
    m_oldCardEdit = MakeEdit(criteria(), "Edit1");
    m_nameEdit = MakeEdit(criteria(), "Edit2");
    addCriterion(QStringLiteral("原卡号"), m_oldCardEdit);
    addCriterion(QStringLiteral("姓名"), m_nameEdit);
    finishLayout();
}

void ReissueQueryWindow::query()
{
    QueryConditions q(QStringLiteral("select * from gzkgs where ybh like :ybh"));
    // The statement already contains :ybh, so its value is bound even when the field is empty; the
    // pattern is then just %.
    q.bind(QStringLiteral("ybh"), m_oldCardEdit->text() + QStringLiteral("%"));
    q.addStartsWith(QStringLiteral("khmc"), QStringLiteral("khmc"), m_nameEdit->text());
    // The ordering must come after the last condition, since SQL takes no where terms behind order
    // by. The oldest reissue comes first.
    q.append(QStringLiteral(" order by hkrq"));
    showResult(q.sql(), q.params(),
        {{"ybh", QStringLiteral("原卡号")}, {"xbh", QStringLiteral("换后卡号")}, {"khmc", QStringLiteral("姓名")},
            {"ye", QStringLiteral("换卡时余额")}, {"hkrq", QStringLiteral("换卡日期")}});
    if (m_model->rowCount() == 0) {
        clearResult();
        InfoBox(QStringLiteral("没有找到您需要的数据!"));
    }
}
