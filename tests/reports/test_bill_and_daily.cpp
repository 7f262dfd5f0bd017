// The per-bill query with its line viewer, the daily business query and the income by category, over a seeded month.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>

#include "core/db.h"
#include "platform/report/report.h"
#include "report_screens.h"
#include "report_seed.h"
#include "reports/bill_query.h"
#include "reports/daily_business.h"
#include "reports/report_forms.h"
#include "support/fixture.h"
#include "support/pdf_text.h"

namespace {

// Renders the form to a PDF in a temporary directory and reads the text back before that directory
// is removed on return. A failed rendering gives an empty string, while a PDF from which no text
// can be read falls back to the report's own text lines.
QString pdfOf(BandedReport& r)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.pdf"));
    if (!r.renderToPdf(path))
        return {};
    return PdfText(path).value_or(r.textLines().join('\n'));
}

// The print form of the screen's preview button, as its PDF's text.
QString printedPdf(QWidget* w)
{
    // Stays empty when the click prints nothing, so the callers' contains() checks then fail.
    // PrintedLines hands the form to the callback, which must read it there, hence the capture by
    // reference.
    QString printed;
    PrintedLines(w, "spSkinButton1", [&](BandedReport& r) { printed = pdfOf(r); });
    return printed;
}

} // namespace
// Each slot builds its own fixture and windows, so no slot depends on another's rows or prompts.
// The query tests seed the month first, open a window, fill its date boxes and click, then compare
// the grid, the status panels and the printed text with MonthSeedTotals or with fixed numbers.
class TestBillAndDaily : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void billListCoversBothEndDaysAndSums()
    {
        TestFixture f;
        SeedMonth();
        const MonthTotals t = MonthSeedTotals();
        // The users go in before the window is built, because the cashier combo is searched for 李四
        // further down.
        f.exec("insert into userk(dm,loginuser) values('01','张三'),('02','李四')");
        BillQueryWindow w;
        QCOMPARE(Control<QComboBox>(&w, "ComboBox1")->itemText(0), QStringLiteral("所有员工"));
        QCOMPARE(Control<QLineEdit>(&w, "Edit1")->text(), QStringLiteral("2026-11-20"));
        RunQuery(&w, "2026-12-01", "2026-12-31");
        // Seven bills are settled inside the month, on the 1st, 5th, 10th, 12th, 15th, 18th and
        // 19th. The seed's bills just outside it must not be counted.
        QCOMPARE(GridRows(&w), 7);
        // The sums are read from the odd panels 1 to 9. This order belongs to this window; the
        // daily business window places its sums differently.
        QCOMPARE(Panel(&w, 1), t.total.toShortText());
        QCOMPARE(Panel(&w, 3), t.paid.toShortText());
        QCOMPARE(Panel(&w, 5), t.bar.toShortText());
        QCOMPARE(Panel(&w, 7), t.kitchen.toShortText());
        QCOMPARE(Panel(&w, 9), t.other.toShortText());
        QVERIFY(Control<QTableView>(&w, "DBGrid1")->isColumnHidden(13));

        // One cashier: only that name's bills.
        Control<QComboBox>(&w, "ComboBox1")
            ->setCurrentIndex(Control<QComboBox>(&w, "ComboBox1")->findText(QStringLiteral("李四")));
        ClickButton(&w, "spSkinButton2");
        // The expected count is asked of the header table itself, with both end days included, so
        // it follows the seed if bills are added.
        QCOMPARE(GridRows(&w), f.count("ftxhhzb", "jzr='李四' and djrq between '2026-12-01' and '2026-12-31'"));
    }

    // The two rows give different messages: an empty date is refused as such, while a reversed
    // range is answered like a search that found nothing.
    void billListRefusals_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "2026-12-31"
                               << "日期不能为空！";
        QTest::newRow("start after end") << "2026-12-31"
                                         << "2026-12-01"
                                         << "没有您需要查询的数据！";
    }
    void billListRefusals()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        TestFixture f;
        SeedMonth();
        BillQueryWindow w;
        RunQuery(&w, from, to);
        QCOMPARE(f.prompts.last(), message);
        QCOMPARE(GridRows(&w), 0);
        // After a refusal the sum panel is blank, not "0".
        QCOMPARE(Panel(&w, 1), QString());
        // Nothing to print or export.
        bool previewed = false;
        // The callback returns the value of the assignment, so it records the call and answers
        // true in one expression.
        SetReportHook([&](BandedReport&, ReportOutput) { return previewed = true; });
        ClickButton(&w, "spSkinButton1");
        // Removed before the check below, because a failing QVERIFY leaves the function at once
        // and the hook would keep a reference to a local that no longer exists.
        SetReportHook({});
        QVERIFY(!previewed);
    }

    void linesViewerAndPrintForms()
    {
        TestFixture f;
        SeedMonth();
        BillQueryWindow w;
        // The same day at both ends must still find the bill settled in that day's last second.
        RunQuery(&w, "2026-12-05", "2026-12-05");
        QCOMPARE(GridRows(&w), 1);
        int viewerRows = -1;
        QString caption;
        // Set before the click, since the viewer runs as a dialog and has to be read and closed
        // while the click is still being handled. The -1 above tells a viewer that never opened
        // from one without rows.
        f.prompts.onDialog([&](QDialog* d) {
            caption = d->windowTitle();
            viewerRows = Control<QTableView>(d, "DBGrid1")->model()->rowCount();
            return int(QDialog::Rejected);
        });
        ClickButton(&w, "spSkinButton3");
        QCOMPARE(caption, QStringLiteral("消费明细查询"));
        QCOMPARE(viewerRows, 2);

        // A bill whose lines are gone opens no viewer.
        f.exec("delete from ftxhmxb where reallsh='B02'");
        // The list is not queried again, so the bill still stands in the grid and the click has a
        // bill to look up; just its lines are missing.
        ClickButton(&w, "spSkinButton3");
        QCOMPARE(f.prompts.last(), QStringLiteral("没有找到您需要的数据！"));

        // The list prints in landscape with its totals.
        RunQuery(&w, "2026-12-01", "2026-12-31");
        const QString printed = printedPdf(&w);
        QVERIFY(printed.contains(QStringLiteral("结帐汇总表")));
        QVERIFY(printed.contains(QStringLiteral("合计栏：")));
        QVERIFY2(printed.contains(MonthSeedTotals().total.format(2)), qPrintable(printed));
    }

    void dailyBusinessDayRunsToTheLastSecond()
    {
        TestFixture f;
        SeedMonth();
        DailyBusinessWindow w;
        // The default times span the whole day. B01 lies exactly on the lower bound and B02
        // exactly on the upper one, so a strict comparison at either end would lose a bill below.
        QCOMPARE(Control<QTimeEdit>(&w, "dt1")->time(), QTime(0, 0, 0));
        QCOMPARE(Control<QTimeEdit>(&w, "dt2")->time(), QTime(23, 59, 59));
        // B01 is settled at 00:00:00 of the 1st, B02 at 23:59:59 of the 5th.
        RunQuery(&w, "2026-12-01", "2026-12-01");
        QCOMPARE(GridRows(&w), 1);
        RunQuery(&w, "2026-12-05", "2026-12-05");
        QCOMPARE(GridRows(&w), 1);

        const MonthTotals t = MonthSeedTotals();
        RunQuery(&w, "2026-12-01", "2026-12-31");
        QCOMPARE(GridRows(&w), 7);
        QCOMPARE(Panel(&w, 1), t.total.toShortText());
        QCOMPARE(Panel(&w, 3), t.bar.toShortText());
        QCOMPARE(Panel(&w, 5), t.kitchen.toShortText());
        QCOMPARE(Panel(&w, 7), t.other.toShortText());
        // Guests stand between the category sums and the paid sum, which is in panel 13 here and
        // in panel 3 of the bill list.
        QCOMPARE(Panel(&w, 9), QString::number(t.guests));
        QCOMPARE(Panel(&w, 13), t.paid.toShortText());

        const QString printed = printedPdf(&w);
        QVERIFY(printed.contains(QStringLiteral("营业报表")));
        QVERIFY(printed.contains(t.paid.format(2)) || printed.contains(t.total.format(2)));

        // A later time on the first day leaves the midnight bill out.
        Control<QTimeEdit>(&w, "dt1")->setTime(QTime(0, 0, 1));
        RunQuery(&w, "2026-12-01", "2026-12-01");
        QCOMPARE(f.prompts.last(), QStringLiteral("没有您需要查询的数据！"));
        // With nothing found this window blanks the panel, whereas the category income below shows
        // "0".
        QCOMPARE(Panel(&w, 1), QString());
    }

    void incomeByCategory()
    {
        TestFixture f;
        SeedMonth();
        CategoryIncomeWindow w;
        RunQuery(&w, "2026-12-01", "2026-12-31");
        // 酒水, 小吃 and the lines without a subcategory.
        QCOMPARE(GridRows(&w), 3);
        // The three groups add up to the paid sum: 477.00 for 酒水 (beer 97.00, whisky 380.00),
        // 114.00 for 小吃 and 150.00 without a subcategory.
        QCOMPARE(Panel(&w, 1), MonthSeedTotals().paid.toShortText());
        auto* grid = Control<QTableView>(&w, "DBGrid1");
        // The group without a subcategory comes first under an empty name: service fee 50.00 plus
        // room fee 100.00 makes 150.00.
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QString());
        QCOMPARE(grid->model()->index(0, 1).data().toString(), QStringLiteral("150.00"));

        const QString printed = printedPdf(&w);
        QVERIFY(printed.contains(QStringLiteral("分类收入报表")));
        QVERIFY(printed.contains(MonthSeedTotals().paid.format(2)));

        RunQuery(&w, "2025-01-01", "2025-01-31");
        QCOMPARE(f.prompts.last(), QStringLiteral("没有找到您需要的数据！"));
        QCOMPARE(Panel(&w, 1), QStringLiteral("0"));
    }

    // Passes made-up rows straight to the print form, so no seed and no query are needed. Three
    // rows more than one half page holds must spill into the right half. Each row is one yuan, so
    // the total equals the number of rows.
    void twoColumnFormFillsLeftThenRight()
    {
        TestFixture f;
        ReportRows rows;
        for (int i = 0; i < kRowsPerHalfPage + 3; ++i)
            rows.append({{"xl", QStringLiteral("类%1").arg(i)}, {"expr1001", QVariant::fromValue(Money::fromYuan(1))}});
        auto r = CategoryIncomeWindow::printForm(rows, QVariant::fromValue(Money::fromYuan(kRowsPerHalfPage + 3)));
        // A second page here would mean the extra rows went below the left column instead of
        // beside it.
        QCOMPARE(r->pageCount(), 1);
        const QStringList lines = r->textLines();
        // The first printed line carries row 0 on the left and row kRowsPerHalfPage on the right.
        const QString first = lines.value(lines.indexOf(QRegularExpression(QStringLiteral("^类0 .*"))));
        // If no line starts with 类0 and a blank, indexOf gives -1 and value() an empty string, so
        // this check fails and shows the printed lines instead of reading out of range.
        QVERIFY2(first.contains(QStringLiteral("类%1").arg(kRowsPerHalfPage)), qPrintable(lines.join('\n')));
    }
};

KARVEX_TEST(TestBillAndDaily)
#include "test_bill_and_daily.moc"
