// Payment-method statistics: the work table rebuilt set-based and read in the same transaction.
#include "reports/payment_statistics.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "ledger/payment_methods.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/prompts.h"
#include "platform/widgets/task_windows.h"
#include "reports/report_forms.h"

// Counts sales by payment method over a range of days. RebuildPaymentStatistics refills the work
// table x_jstjb from the bills and lines and returns the grand totals; the window's query() calls
// it and reads the table back in one transaction, and printForm() adds up its own totals from the
// rows shown.
QPointer<PaymentStatisticsWindow> paymentStatisticsWindow;

namespace {

// Sign bills are counted apart under their method's caption.
QString SignBillCaption()
{
    // The rebuild selects sign bills by this caption and also stores their row under it, which is
    // how the amount is found again afterwards.
    return MethodInfo(MethodSignBill).caption;
}

// Written to x_jstjb as a row name and compared again in printForm(), which would count the
// repayments twice if the two texts differed.
const QString kRepayments = QStringLiteral("其中签单回款");

} // namespace

// Takes the grand totals straight from the bills, whatever their method, then writes the rows in
// three steps: one per ordinary method, one for sign bills, one for repayments. The last comes
// from the lines in ftxhmxb, as the repayment mark stands in their remark.
PaymentTotals RebuildPaymentStatistics(const QDate& from, const QDate& to)
{
    Transaction t(QStringLiteral("结算方式统计"));
    const QVariantMap range {{QStringLiteral("from"), from}, {QStringLiteral("to"), to}};
    Query grand(QStringLiteral(
        "select sum(xsje) as expr1001,sum(zkhje) as expr1002  from ftxhhzb where djrq>= :from and djrq<= :to "));
    grand.bind(QStringLiteral("from"), from).bind(QStringLiteral("to"), to);
    grand.first();
    PaymentTotals totals {grand.money(QStringLiteral("expr1001")), grand.money(QStringLiteral("expr1002")), {}};
    // The whole table goes, so it describes one range at a time, the latest one rebuilt.
    Exec(QStringLiteral("delete from x_jstjb "));
    // One row per method group, or one row under a fixed name (0 and 0 over no rows).
    auto store = [&range](const QString& name, const QString& table, const QString& condition, const QString& value) {
        // A fresh copy for each call, so that the name and value of one row don't reach the next.
        QVariantMap params = range;
        params.insert(QStringLiteral("value"), value);
        // Without a name the statement has no :jsfs placeholder, as the row name is then the
        // bill's own jzfs; the parameter is bound only where it occurs.
        if (!name.isEmpty())
            params.insert(QStringLiteral("jsfs"), name);
        // The condition stands last in the statement, so the first call can append its group by
        // there. Table and condition are fixed texts from the calls below; the compared value is
        // bound.
        Exec(QStringLiteral("insert into x_jstjb(jsfs,expr1001,expr1002) select %1,coalesce(sum(xsje),0),"
                            "coalesce(sum(zkhje),0) from %2 where djrq>= :from and djrq<= :to and %3")
                 .arg(name.isEmpty() ? QStringLiteral("jzfs") : QStringLiteral(":jsfs"), table, condition),
            params);
    };
    store({}, QStringLiteral("ftxhhzb"), QStringLiteral("jzfs<> :value group by jzfs"), SignBillCaption());
    // "|| ''": the method and the remark are not searched through their own indexes, which hold
    // every sign bill and repayment ever written; the day is found by its date.
    store(SignBillCaption(), QStringLiteral("ftxhhzb"), QStringLiteral("jzfs || '' = :value"), SignBillCaption());
    store(kRepayments, QStringLiteral("ftxhmxb"), QStringLiteral("bz || '' like :value"), QStringLiteral("签单转%"));
    // Read back from the row just stored. That row exists even without sign bills, with 0. Two
    // sign bills of 300 and 200 after discount give 500 here.
    totals.signOutstanding = Money::fromVariant(Scalar(QStringLiteral("select expr1002 from x_jstjb where jsfs= :jsfs"),
        {{QStringLiteral("jsfs"), SignBillCaption()}}));
    t.commit();
    return totals;
}

PaymentStatisticsWindow::PaymentStatisticsWindow(QWidget* parent)
    : ReportWindow("TFormjsfstj", QStringLiteral("结算方式统计"), parent)
{
    QHBoxLayout* row = criteriaRow();
    std::tie(m_from, m_to) = addDateRange(row, QStringLiteral("日期从"));
    QPushButton* queryButton = addButton(row, "spSkinButton2", QStringLiteral("查询"));
    QPushButton* previewButton = addButton(row, "spSkinButton1", QStringLiteral("打印预览"));
    QPushButton* backButton = addButton(row, "spSkinButton4", QStringLiteral("返回"));
    row->addStretch();
    m_model = new DisplayModel(this);
    m_model->addMoneyColumns({QStringLiteral("expr1001"), QStringLiteral("expr1002")});
    m_grid = addGrid("DBGrid1", m_model);
    addStatusBar({QStringLiteral("销售金额合计"), QStringLiteral("打折后金额合计"), QStringLiteral("签单还应收款：")});
    connect(queryButton, &QPushButton::clicked, this, [this] { Guarded([this] { query(); }); });
    connect(previewButton, &QPushButton::clicked, this, [this] { Guarded([this] { preview(); }); });
    connect(backButton, &QPushButton::clicked, this, [this] { CloseTaskWindow(this); });
    m_from->setDate(Clock::today().addDays(-30));
    m_to->setDate(Clock::today());
}

// Takes the sums from the returned totals and not from the grid, whose repayment row repeats
// amounts already in other rows. There is no branch for an empty result, since the rebuild stores
// the sign-bill and repayment rows for any range.
void PaymentStatisticsWindow::query()
{
    const auto range = ReadDateRange(m_from, m_to);
    if (!range)
        return;
    // Another screen rebuilding at the same time waits for this one: the rows read are the rows written.
    Transaction t(QStringLiteral("结算方式统计"));
    const PaymentTotals totals = RebuildPaymentStatistics(range->from, range->to);
    // Has to stand before the commit: afterwards another rebuild could replace the rows with those
    // of its own range.
    m_model->setStatement(QStringLiteral("select jsfs,expr1001,expr1002 from x_jstjb order by jsfs collate gbk"));
    t.commit();
    m_model->setHeaders({QStringLiteral("结算方式"), QStringLiteral("销售金额"), QStringLiteral("打折后金额")});
    setSum(1, totals.sales.toShortText());
    setSum(3, totals.afterDiscount.toShortText());
    setSum(5, totals.signOutstanding.toShortText());
}

std::unique_ptr<BandedReport> PaymentStatisticsWindow::printForm(const ReportRows& rows)
{
    // The repayments are part of their methods' rows already: the total leaves them out.
    Money sales, afterDiscount;
    // With cash 800, sign bills 200 and repayments 100 the printed total is 1000, not 1100, though
    // all three rows are printed.
    for (const QVariantMap& r : rows) {
        if (r.value(QStringLiteral("jsfs")).toString() == kRepayments)
            continue;
        // The cells have to hold Money already, which is why preview() names both columns to
        // RowsOfModel.
        sales += r.value(QStringLiteral("expr1001")).value<Money>();
        afterDiscount += r.value(QStringLiteral("expr1002")).value<Money>();
    }
    const QString money = QStringLiteral("0.00");
    return MakeTwoColumnReport(QStringLiteral("结算方式统计报表"),
        {{QStringLiteral("结算方式"), QStringLiteral("jsfs"), 32, {}},
            {QStringLiteral("销售金额"), QStringLiteral("expr1001"), 27, money, true},
            {QStringLiteral("打折后金额"), QStringLiteral("expr1002"), 27, money, true}},
        rows,
        {{QStringLiteral("expr1001"), QVariant::fromValue(sales)},
            {QStringLiteral("expr1002"), QVariant::fromValue(afterDiscount)}});
}

void PaymentStatisticsWindow::preview()
{
    if (m_model->rowCount() > 0)
        printForm(RowsOfModel(*m_model, {QStringLiteral("expr1001"), QStringLiteral("expr1002")}))->preview(this);
}
