// Every dated statement the report screens run finds its rows through an index on the history tables.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include "core/data_module.h"
#include "core/db.h"
#include "report_seed.h"
#include "reports/bill_query.h"
#include "reports/commission.h"
#include "reports/daily_business.h"
#include "reports/item_sales.h"
#include "reports/member_consumption.h"
#include "reports/payment_statistics.h"
#include "reports/returns_query.h"
#include "reports/sales_chart.h"
#include "reports/sign_bill_query.h"
#include "support/fixture.h"

#include <sqlite3.h>

namespace {

// Shared with the trace callback, which is a plain function for SQLite and cannot capture a local
// list.
QStringList g_statements;

// Stores each statement with its bound values written in, because the test later looks for dates
// in the text and explains the statement without binding anything. SQLite allocates the expanded
// text and the caller must release it with sqlite3_free; a null result is skipped.
int traceStatement(unsigned, void*, void* stmt, void*)
{
    if (char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt))) {
        g_statements << QString::fromUtf8(sql);
        sqlite3_free(sql);
    }
    return 0;
}

// Fills both date boxes and clicks, with December as the default range. The box names are
// parameters because the commission summary has its own pair.
void run(QWidget* w, const char* button, const QString& from = QStringLiteral("2026-12-01"),
    const QString& to = QStringLiteral("2026-12-31"), const char* fromBox = "Edit1", const char* toBox = "Edit2")
{
    Control<QLineEdit>(w, fromBox)->setText(from);
    Control<QLineEdit>(w, toBox)->setText(to);
    QTest::mouseClick(Control<QPushButton>(w, button), Qt::LeftButton);
}

} // namespace

// Works in two phases: the report windows are driven while a trace collects their SQL, then each
// dated statement is explained and its plan steps are matched against the permitted indexes. A new
// report screen has to be added to the first phase to be covered.
class TestReportPlans : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void datedStatementsUseAnIndex()
    {
        TestFixture f;
        SeedMonth();
        // Gives the rebuild a commission item and a salesman, so that it has rows to write and the
        // summary after it has rows to read.
        f.exec("insert into sfxmb(xmmc,sftc) values('啤酒','是')");
        f.exec("insert into fwydjb(ygxm,tcbfb) values('小王',5)");
        sqlite3* db = dataModule().connection.handle();
        // Switched on after the seeding, so that the seed's own dated statements are not recorded.
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, traceStatement, nullptr);
        {
            BillQueryWindow w;
            run(&w, "spSkinButton2");
            DailyBusinessWindow d;
            run(&d, "spSkinButton2");
            CategoryIncomeWindow c;
            run(&c, "spSkinButton2");
            PaymentStatisticsWindow p;
            run(&p, "spSkinButton2");
            CommissionWindow m;
            run(&m, "spSkinButton2");
            // Must follow the detail query, which writes the rows this summary reads.
            run(&m, "spSkinButton3", QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"), "Edit3", "Edit4");
            ItemSalesWindow i;
            run(&i, "spSkinButton2");
            RoomItemSummaryWindow r;
            run(&r, "spSkinButton2");
            ReturnsQueryWindow t;
            run(&t, "spSkinButton2");
            // Give-aways are the second mode of this window and are traced as well as the returns.
            Control<QComboBox>(&t, "ComboBox1")->setCurrentIndex(1);
            run(&t, "spSkinButton2");
            SignBillQueryWindow s;
            run(&s, "spSkinButton4");
            Control<QRadioButton>(&s, "rb2")->setChecked(true);
            run(&s, "spSkinButton4");
            MemberConsumptionWindow v;
            run(&v, "spSkinButton2");
            SalesChartWindow chart;
            run(&chart, "BitBtn3");
            Control<QRadioButton>(&chart, "RadioButton2")->setChecked(true);
            run(&chart, "BitBtn3");
        }
        // The trace has to end before the loop below. The EXPLAIN queries would otherwise be
        // appended to g_statements while it is being walked, which can invalidate the loop's
        // iterators.
        sqlite3_trace_v2(db, 0, nullptr, nullptr);

        // Recognises a dated statement by a quoted literal that begins with a date, such as
        // '2026-12-01, or by the nyf comparison. Statements with neither are left out.
        const QRegularExpression dated(QStringLiteral("'\\d{4}-\\d\\d-\\d\\d|nyf>= '"));
        const QRegularExpression history(
            QStringLiteral("^(SCAN|SEARCH) (ftxhhzb|ftxhmxb|ftxhrhzb|tdlsbr|x_xhckb|xhpzhhz|ygtcb|h|m)\\b"));
        // The day is found by a date index, never by a scan or another index; but a card's rows may be
        // found by the card, and the commission report's own rows (the last rebuild only) by their mark.
        const QRegularExpression byDate(
            QStringLiteral("USING (COVERING )?INDEX idx_\\w+_(djrq|jzsj|drq|rq|djsj|nyf|khkh|tcly)\\b"));
        int checked = 0;
        for (const QString& sql : std::as_const(g_statements)) {
            if (!sql.contains(dated) || sql.startsWith(QLatin1String("EXPLAIN")))
                continue;
            Query plan(QStringLiteral("explain query plan ") + sql);
            plan.exec();
            while (plan.next()) {
                const QString step = plan.str(QStringLiteral("detail"));
                // A plan can have several steps, for example one per joined table. Steps on tables
                // outside the pattern may scan freely.
                if (step.contains(history))
                    QVERIFY2(step.contains(byDate), qPrintable(step + QStringLiteral("\n  in: ") + sql));
            }
            ++checked;
        }
        // Guards against an empty pass: if the windows refused their queries or the date pattern
        // stopped matching, no plan would be examined and the loop would succeed without proving
        // anything.
        QVERIFY(checked >= 20);
    }
};

KARVEX_TEST(TestReportPlans)
#include "test_report_plans.moc"
