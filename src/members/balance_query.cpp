// The balance query: cards by number, holder and issue date, sorted by choice, with totals.
#include "members/balance_query.h"

#include <QGridLayout>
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

// Lists the cards of `fkb` that match number, holder and issue date, shows their totals and prints
// them. query() builds the list and the totals from the same conditions and keeps the list's
// statement and parameters, which print() runs again for the report. An empty result clears that
// statement, which also turns printing off. The SMS controls come from the base class, which is
// given a way to look up a card's phone. The pointer below becomes null by itself when the window
// is destroyed.
QPointer<BalanceQueryWindow> balanceQueryWindow;

namespace {
// Every column of fkb but the password, in the table's order.
const char* const kBalanceColumns[] = {"khkh", "khmc", "sfzh", "addr", "tell", "bkrq", "dbkrq", "cvalue", "ye", "jsr",
    "csrq", "kzk", "fd", "kbz", "bzsm", "klx", "ygxm", "ygtcje", "kdhzjf"};
} // namespace

std::unique_ptr<BandedReport> BalanceQueryReport()
{
    auto r = std::make_unique<BandedReport>(QStringLiteral("余额查询报表"));
    r->pageHeader().label(QStringLiteral("余额查询报表"), 65, 0, 60).size(14).center();
    const QStringList heads = {QStringLiteral("卡号"), QStringLiteral("客户名称"), QStringLiteral("联系电话"),
        QStringLiteral("总充值金额"), QStringLiteral("余额"), QStringLiteral("充值日期")};
    const QStringList fields = {"khkh", "khmc", "tell", "cvalue", "ye", "bkrq"};
    // Positions and widths run parallel to `heads` and `fields`; a new column needs an entry in
    // all four.
    const double x[] = {0, 30, 60, 92, 120, 147};
    const double w[] = {29, 29, 31, 27, 24, 43};
    for (int i = 0; i < heads.size(); ++i) {
        ReportItem& head = r->pageHeader().label(heads[i], x[i], 10, w[i]);
        ReportItem& f = r->detail().field(fields[i], x[i], 0, w[i]);
        // Columns 3 and 4 are the amounts `cvalue` and `ye`; their headings are moved right as
        // well to stand above the figures.
        if (i == 3 || i == 4) {
            f.mask(QStringLiteral("0.00")).right();
            head.right();
        }
    }
    r->pageHeader().line(0, 15, 190);
    r->summary().label(QStringLiteral("充值合计:"), 60, 2, 31);
    // Uses the position and width of the `cvalue` column, so the total lines up under its figures.
    r->summary().sum(QStringLiteral("cvalue"), 92, 2, 27).mask(QStringLiteral("0.00")).right();
    r->summary().label(QStringLiteral("打印日期"), 120, 2, 24);
    // Left blank here and filled by print(), which finds it by this name.
    r->summary().label(QString(), 145, 2, 45).name(QStringLiteral("printedOn"));
    return r;
}

namespace {
// The balance query sends to the phone the card has now, not the one the list read.
QString phoneNow(DisplayModel* model, int row)
{
    // Asks the database on every call, by the card number in the row; a null phone becomes an
    // empty string.
    const QVariant phone = Scalar(QStringLiteral("select tell from fkb where khkh= :khkh "),
        {{QStringLiteral("khkh"), model->rawValue(row, "khkh")}});
    return phone.isNull() ? QString() : phone.toString();
}
} // namespace

BalanceQueryWindow::BalanceQueryWindow(QWidget* parent)
    : MemberSmsQueryWindow("TFormyecx", QStringLiteral("余额查询"), parent)
{
    auto* v = new QVBoxLayout(this);
    auto* criteria = new QGroupBox(QStringLiteral("查询条件"), this);
    auto* g = new QGridLayout(criteria);
    m_cardEdit = MakeEdit(criteria, "Edit1");
    m_nameEdit = MakeEdit(criteria, "Edit2");
    m_fromField = MakeDateField(criteria, "Edit3");
    m_toField = MakeDateField(criteria, "Edit4");
    g->addWidget(MakeLabel(criteria, QStringLiteral("卡号")), 0, 0);
    g->addWidget(m_cardEdit, 0, 1);
    g->addWidget(MakeLabel(criteria, QStringLiteral("客户名称")), 0, 2);
    g->addWidget(m_nameEdit, 0, 3);
    g->addWidget(MakeLabel(criteria, QStringLiteral("日期从")), 1, 0);
    g->addWidget(m_fromField, 1, 1);
    g->addWidget(MakeLabel(criteria, QStringLiteral("到")), 1, 2);
    g->addWidget(m_toField, 1, 3);
    auto* order = new QGroupBox(QStringLiteral("排序"), criteria);
    auto* o = new QHBoxLayout(order);
    m_byCard = new QRadioButton(QStringLiteral("卡号"), order);
    m_byCash = new QRadioButton(QStringLiteral("总充值"), order);
    m_byBalance = new QRadioButton(QStringLiteral("余额"), order);
    m_byIssueDate = new QRadioButton(QStringLiteral("办卡日期"), order);
    // Radio buttons with the same parent exclude each other, so sharing `order` is what keeps the
    // choice to one.
    for (QRadioButton* b : {m_byCard, m_byCash, m_byBalance, m_byIssueDate})
        o->addWidget(b);
    m_byCard->setChecked(true);
    g->addWidget(order, 0, 4, 2, 1);
    m_queryButton = MakeButton(criteria, "queryButton", QStringLiteral("查询"));
    m_printButton = MakeButton(criteria, "printButton", QStringLiteral("打印"));
    // This call and the next come before the layout lines that place the close button, the SMS
    // buttons and the progress display.
    makeCloseButton(criteria);
    makeSmsControls(criteria, "BitBtn3");
    g->addWidget(m_queryButton, 0, 5);
    g->addWidget(m_printButton, 0, 6);
    g->addWidget(m_closeButton, 0, 7);
    g->addWidget(m_smsOneButton, 1, 5);
    g->addWidget(m_smsManyButton, 1, 6);
    g->addWidget(m_progress, 1, 7);
    v->addWidget(criteria);
    addResult(v, {QStringLiteral("充值合计"), QStringLiteral("余额合计")});
    // The model is read when a phone is asked for, not when this is set.
    m_phoneOf = [this](int r) { return phoneNow(m_model, r); };

    // Enter walks through the four fields and runs the query from the last one. setFocus has two
    // overloads, and `qOverload<>` picks the one without arguments.
    connect(m_cardEdit, &QLineEdit::returnPressed, m_nameEdit, qOverload<>(&QWidget::setFocus));
    connect(m_nameEdit, &QLineEdit::returnPressed, m_fromField->edit(), qOverload<>(&QWidget::setFocus));
    connect(m_fromField->edit(), &QLineEdit::returnPressed, m_toField->edit(), qOverload<>(&QWidget::setFocus));
    connect(m_toField->edit(), &QLineEdit::returnPressed, this, [this] { Guarded([this] { query(); }); });
    connect(m_fromField, &DateField::datePicked, m_toField->edit(), qOverload<>(&QWidget::setFocus));
    onClick(m_queryButton, [this] { query(); });
    onClick(m_printButton, [this] { print(); });
}

void BalanceQueryWindow::query()
{
    QDate from, to;
    // Nothing has been changed so far, so a date that is refused leaves the previous list, totals
    // and printable statement in place.
    if (!OptionalFieldDate(m_fromField, QStringLiteral("日期从"), &from)
        || !OptionalFieldDate(m_toField, QStringLiteral("到"), &to))
        return;
    // Both statements passed in end with the same `khkh like :khkh` condition and get the
    // remaining ones here. This keeps the totals on the same cards as the list; a new criterion
    // belongs here and not in one of the statements.
    auto conditions = [&](const QString& statement) {
        return CardHolderConditions(
            statement, m_cardEdit->text(), m_nameEdit->text(), QStringLiteral("dbkrq"), from, to);
    };
    QStringList columns;
    for (const char* c : kBalanceColumns)
        columns << QString::fromLatin1(c);
    QueryConditions list
        = conditions(QStringLiteral("select ") + columns.join(',') + QStringLiteral(" from fkb where khkh like :khkh"));
    // Amounts sort from the largest down, card number and date upwards. The text comes from these
    // fixed choices and never from typed input, which matters because it is joined into the SQL.
    QString order = QStringLiteral("khkh");
    if (m_byCash->isChecked())
        order = QStringLiteral("cvalue desc");
    else if (m_byBalance->isChecked())
        order = QStringLiteral("ye desc");
    else if (m_byIssueDate->isChecked())
        order = QStringLiteral("bkrq");
    // Has to follow the conditions, as `order by` ends the statement. The totals need no order.
    list.append(QStringLiteral(" order by ") + order);
    m_sql = list.sql();
    m_params = list.params();
    m_queried = true;
    m_model->setStatement(m_sql, m_params, {order, QStringLiteral("rowid")});
    m_grid->resizeColumnsToContents();
    ShowFirstRow(m_grid);
    // The statement was stored before the result was known, so it is taken back here: with `m_sql`
    // empty, print() returns at once. Old totals are zeroed so that they do not stand beside an
    // empty list.
    if (m_model->rowCount() == 0) {
        m_totals->setAllZero();
        m_model->clear();
        m_sql.clear();
        m_queried = false;
        InfoBox(QStringLiteral("没有您需要查询的数据1"));
        m_cardEdit->setFocus();
        return;
    }
    // Reached only when the list has rows. A sum without grouping yields a single row, so the
    // result of first() is not checked.
    const QueryConditions sums = conditions(
        QStringLiteral("select sum(cvalue) as expr1000,sum(ye) as expr1001 from fkb where khkh like :khkh"));
    Query q(sums.sql());
    for (auto it = sums.params().begin(); it != sums.params().end(); ++it)
        q.bindVariant(it.key(), it.value());
    q.first();
    m_totals->setValue(0, MoneySumText(q.value(QStringLiteral("expr1000"))));
    m_totals->setValue(1, MoneySumText(q.value(QStringLiteral("expr1001"))));
}

void BalanceQueryWindow::print()
{
    // `m_sql` is empty before the first query and after one that found nothing.
    if (m_sql.isEmpty() || m_model->rowCount() == 0)
        return;
    auto report = BalanceQueryReport();
    report->setText(QStringLiteral("printedOn"), dates::toDb(Clock::today()));
    // Runs the stored statement again: fields edited since the query do not affect the report, but
    // cards changed since then show their new values.
    report->setRows(LoadReportRows(m_sql, m_params));
    report->preview(this);
}
