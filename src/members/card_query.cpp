// The card query: issued cards by number, issue date, operator, birthday and branch.
#include "members/card_query.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "core/dates.h"
#include "members/card_query_support.h"
#include "platform/report/report.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/form_builders.h"
#include "platform/widgets/prompts.h"
#include "platform/xls/grid_export.h"

// Searches the issued cards in fkb and shows, prints or exports them. readFilter() turns the
// fields into a CardQueryFilter, and CardQuerySql() turns that into a statement with bound values.
// query() gives the statement to the model and keeps it in m_sql and m_params for print().
// exportMembers() builds a statement of its own with other columns, but still wants a query that
// found rows first. The grid, the totals and the message controls come from the base class
// MemberSmsQueryWindow.
QPointer<CardQueryWindow> cardQueryWindow;

namespace {
const QString kNothingFound = QStringLiteral("没有您需要查询的数据!");
}

// The columns go into the statement as written, so they must come from the code; what the operator
// typed is passed only as parameters. Whatever params held before is replaced.
QString CardQuerySql(const QString& columns, const CardQueryFilter& filter, QVariantMap* params)
{
    QueryConditions q(QStringLiteral("select ") + columns + QStringLiteral(" from fkb where khkh like :khkh"));
    // The number is matched as a prefix: 88 becomes 88% and finds 8801. An empty field gives %,
    // which leaves the number open.
    q.bind(QStringLiteral("khkh"), filter.cardPrefix + QStringLiteral("%"));
    q.addDateRange(QStringLiteral("dbkrq"), filter.from, filter.to);
    // Operator, birthday and branch must match exactly, and each is left out of the statement when
    // its field is empty.
    if (!filter.issuedBy.isEmpty())
        q.add(QStringLiteral("jsr= :jsr"), QStringLiteral("jsr"), filter.issuedBy);
    if (!filter.birthday.isEmpty())
        q.add(QStringLiteral("csrq= :csrq"), QStringLiteral("csrq"), filter.birthday);
    if (!filter.branch.isEmpty())
        q.add(QStringLiteral("fd= :fd"), QStringLiteral("fd"), filter.branch);
    *params = q.params();
    return q.sql();
}

std::unique_ptr<BandedReport> CardIssueReport()
{
    auto r = std::make_unique<BandedReport>(QStringLiteral("发卡报表"));
    r->pageHeader().label(QStringLiteral("发卡报表"), 70, 0, 50).size(14).center();
    const QStringList heads = {QStringLiteral("卡号"), QStringLiteral("姓名"), QStringLiteral("操作员"),
        QStringLiteral("收现"), QStringLiteral("可消费金额"), QStringLiteral("办卡日期"), QStringLiteral("卡折扣")};
    const QStringList fields = {"khkh", "khmc", "jsr", "cvalue", "ye", "bkrq", "kzk"};
    // Positions and widths go with heads and fields by index. Each column ends just before the
    // next begins, as 0 + 29 lies before 30, and the last ends at 165 + 20 = 185, the length of
    // the rule below the heads.
    const double x[] = {0, 30, 55, 75, 97, 124, 165};
    const double w[] = {29, 24, 19, 21, 24, 40, 20};
    for (int i = 0; i < heads.size(); ++i) {
        ReportItem& head = r->pageHeader().label(heads[i], x[i], 10, w[i]);
        ReportItem& f = r->detail().field(fields[i], x[i], 0, w[i]);
        // The amounts are picked by field name, so their format stays right when columns are
        // moved.
        if (fields[i] == QLatin1String("cvalue") || fields[i] == QLatin1String("ye")) {
            f.mask(QStringLiteral("0.00")).right();
            head.right(); // amount heads stand over their right-aligned figures
        }
    }
    r->pageHeader().line(0, 15, 185);
    // The page number stands between two labels of dashes; the three parts, each 8 wide, follow
    // one another at 0, 8 and 16.
    r->summary().label(QStringLiteral("---"), 0, 2, 8);
    r->summary().pageNumber(8, 2, 8);
    r->summary().label(QStringLiteral("---"), 16, 2, 8);
    r->summary().label(QStringLiteral("合计:"), 55, 2, 19);
    // Uses the x of 75 and the width of 21 of the cvalue column, so the total stands under its
    // figures.
    r->summary().sum(QStringLiteral("cvalue"), 75, 2, 21).mask(QStringLiteral("0.00")).right();
    return r;
}

CardQueryWindow::CardQueryWindow(QWidget* parent)
    : MemberSmsQueryWindow("TFormfkcx", QStringLiteral("办理卡新查询"), parent)
{
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    auto* criteria = new QGroupBox(QStringLiteral("查询条件"), this);
    auto* g = new QGridLayout(criteria);
    m_cardEdit = MakeEdit(criteria, "Edit1");
    m_fromField = MakeDateField(criteria, "Edit2");
    m_toField = MakeDateField(criteria, "Edit3");
    m_operatorEdit = MakeEdit(criteria, "Edit4");
    m_birthdayEdit = MakeEdit(criteria, "Edit5");
    // Five characters is the full length of a birthday such as 12-11; birthdayLengthOk() expects
    // the same number.
    m_birthdayEdit->setMaxLength(5);
    m_branchEdit = MakeEdit(criteria, "Edit6");
    g->addWidget(MakeLabel(criteria, QStringLiteral("卡号")), 0, 0);
    g->addWidget(m_cardEdit, 0, 1);
    g->addWidget(MakeLabel(criteria, QStringLiteral("办卡日期>=")), 0, 2);
    g->addWidget(m_fromField, 0, 3);
    g->addWidget(MakeLabel(criteria, QStringLiteral("<=")), 0, 4);
    g->addWidget(m_toField, 0, 5);
    g->addWidget(MakeLabel(criteria, QStringLiteral("操作员")), 1, 0);
    g->addWidget(m_operatorEdit, 1, 1);
    g->addWidget(MakeLabel(criteria, QStringLiteral("生日(格式如:12-11)")), 1, 2);
    g->addWidget(m_birthdayEdit, 1, 3);
    g->addWidget(MakeLabel(criteria, QStringLiteral("分店")), 1, 4);
    g->addWidget(m_branchEdit, 1, 5);
    top->addWidget(criteria, 1);

    auto* buttons = new QGridLayout();
    m_queryButton = MakeButton(this, "queryButton", QStringLiteral("查询"));
    m_printButton = MakeButton(this, "printButton", QStringLiteral("打印"));
    m_exportButton = MakeButton(this, "exportButton", QStringLiteral("导出会员"));
    // These two calls create the close button, the message buttons and the progress display of the
    // base class, so they must come before the lines that place them in the grid.
    makeCloseButton(this);
    makeSmsControls(this, "BitBtn9");
    buttons->addWidget(m_queryButton, 0, 0);
    buttons->addWidget(m_printButton, 0, 1);
    buttons->addWidget(m_exportButton, 0, 2);
    buttons->addWidget(m_closeButton, 0, 3);
    buttons->addWidget(m_smsOneButton, 1, 0);
    buttons->addWidget(m_smsManyButton, 1, 1);
    buttons->addWidget(m_progress, 1, 2, 1, 2);
    top->addLayout(buttons);
    v->addLayout(top);
    addResult(v, {QStringLiteral("总发卡数")});

    // Needed for eventFilter() to see the birthday field lose the focus.
    m_birthdayEdit->installEventFilter(this);
    connect(m_cardEdit, &QLineEdit::returnPressed, m_fromField->edit(), qOverload<>(&QWidget::setFocus));
    connect(m_fromField->edit(), &QLineEdit::returnPressed, m_toField->edit(), qOverload<>(&QWidget::setFocus));
    connect(m_fromField, &DateField::datePicked, m_toField->edit(), qOverload<>(&QWidget::setFocus));
    onClick(m_queryButton, [this] { query(); });
    onClick(m_printButton, [this] { print(); });
    onClick(m_exportButton, [this] { exportMembers(); });
}

bool CardQueryWindow::birthdayLengthOk()
{
    const int n = int(m_birthdayEdit->text().size());
    // Empty means no condition on the birthday. Otherwise the text needs five characters, so 12-1
    // is refused and has to be typed as 12-01.
    if (n == 0 || n == 5)
        return true;
    InfoBox(QStringLiteral("生日输入格式不对,应输入像如下格式(12-11)长度为5位"));
    return false;
}

bool CardQueryWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The birthday field cannot be left while its text has the wrong length.
    // (Only when the operator moves on: not when another window, such as the message, activates.)
    if (watched == m_birthdayEdit && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The length is tested last because the test itself shows the message; for the two
        // excluded reasons it must not run at all. The focus goes back through a timer, after the
        // current change of focus has finished, since setting it in the middle of that change
        // could be undone.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !birthdayLengthOk())
            QTimer::singleShot(0, m_birthdayEdit, qOverload<>(&QWidget::setFocus));
    }
    // The event is passed on in any case, so the field still handles losing the focus as usual.
    return QWidget::eventFilter(watched, event);
}

bool CardQueryWindow::readFilter(CardQueryFilter* f)
{
    // Checked again here, because a query can start without the birthday field having lost the
    // focus in the ordinary way.
    if (!birthdayLengthOk()) {
        m_birthdayEdit->setFocus();
        return false;
    }
    f->cardPrefix = m_cardEdit->text();
    // On false the filter may be only partly filled, so callers must not use it.
    if (!OptionalFieldDate(m_fromField, QStringLiteral("办卡日期>="), &f->from)
        || !OptionalFieldDate(m_toField, QStringLiteral("<="), &f->to))
        return false;
    f->issuedBy = m_operatorEdit->text();
    f->birthday = m_birthdayEdit->text();
    f->branch = m_branchEdit->text();
    return true;
}

void CardQueryWindow::query()
{
    CardQueryFilter f;
    if (!readFilter(&f))
        return;
    QVariantMap params;
    const QString sql = CardQuerySql(QStringLiteral("*"), f, &params);
    // The statement is remembered only after the model has taken it, so print() works with one
    // that has been run.
    m_model->setStatement(sql, params);
    m_sql = sql;
    m_params = params;
    m_queried = true;
    ArrangeColumns(m_grid,
        {{"khkh", QStringLiteral("卡号")}, {"khmc", QStringLiteral("姓名")}, {"cvalue", QStringLiteral("存卡金额")},
            {"ye", QStringLiteral("可消费金额")}, {"csrq", QStringLiteral("生日")}, {"klx", QStringLiteral("会员类型")},
            {"jsr", QStringLiteral("操作员")}, {"bkrq", QStringLiteral("日期")}, {"tell", QStringLiteral("电话")},
            {"kzk", QStringLiteral("卡折扣")}, {"kbz", QStringLiteral("储值卡否")},
            {"ygxm", QStringLiteral("员工姓名")}, {"ygtcje", QStringLiteral("员工提成金额")},
            {"bzsm", QStringLiteral("备注")}});
    ShowFirstRow(m_grid);
    if (m_model->rowCount() == 0) {
        // The count of the previous query would otherwise stay beside an empty grid.
        m_totals->setAllZero();
        InfoBox(kNothingFound);
        return;
    }
    m_totals->setValue(0, QString::number(m_model->rowCount()));
}

void CardQueryWindow::print()
{
    // m_sql is kept even when nothing was found, so the row count has to be asked as well.
    if (!m_queried || m_model->rowCount() == 0)
        return;
    auto report = CardIssueReport();
    // The rows are read anew with the last query's statement, so fields edited since then have no
    // effect on the report.
    report->setRows(LoadReportRows(m_sql, m_params));
    report->preview(this);
}

void CardQueryWindow::exportMembers()
{
    // Unlike print(), the export goes by the criteria as they stand in the fields now.
    CardQueryFilter f;
    if (!readFilter(&f))
        return;
    if (!m_queried || m_model->rowCount() == 0) {
        InfoBox(kNothingFound);
        return;
    }
    QVariantMap params;
    // The aliases become the column names of the result, so they and the list of names passed to
    // StatementTextRows() have to be kept alike.
    const QString sql
        = CardQuerySql(QStringLiteral("khkh as 客户卡号,khmc as 客户姓名,cvalue as 总充值金额,ye as 卡中余额,"
                                      "csrq as 生日,bkrq as 办卡日期,tell as 电话,klx as 会员类型"),
            f, &params);
    const TextRows rows = StatementTextRows(sql, params,
        {QStringLiteral("客户卡号"), QStringLiteral("客户姓名"), QStringLiteral("总充值金额"),
            QStringLiteral("卡中余额"), QStringLiteral("生日"), QStringLiteral("办卡日期"), QStringLiteral("电话"),
            QStringLiteral("会员类型")},
        {2, 3});
    SaveRowsToXls(this, rows, QStringLiteral("会员表"));
}
