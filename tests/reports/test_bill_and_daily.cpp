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
#include "report_seed.h"
#include "reports/bill_query.h"
#include "reports/daily_business.h"
#include "reports/report_forms.h"
#include "support/fixture.h"
#include "support/pdf_text.h"

namespace {

void setDates(QWidget* w, const QString& from, const QString& to)
{
    Control<QLineEdit>(w, "Edit1")->setText(from);
    Control<QLineEdit>(w, "Edit2")->setText(to);
}

QString panel(QWidget* w, int n)
{
    return Control<QLabel>(Control<QStatusBar>(w, "StatusBar1"), QStringLiteral("panel%1").arg(n).toLatin1())->text();
}

int gridRows(QWidget* w)
{
    return Control<QTableView>(w, "DBGrid1")->model()->rowCount();
}

QString pdfOf(BandedReport& r)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.pdf"));
    if (!r.renderToPdf(path))
        return {};
    return PdfText(path).value_or(r.textLines().join('\n'));
}

} // namespace

class TestBillAndDaily : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void billListCoversBothEndDaysAndSums()
    {
        TestFixture f;
        SeedMonth();
        const MonthTotals t = MonthSeedTotals();
        f.exec("insert into userk(dm,loginuser) values('01','张三'),('02','李四')");
        BillQueryWindow w;
        QCOMPARE(Control<QComboBox>(&w, "ComboBox1")->itemText(0), QStringLiteral("所有员工"));
        QCOMPARE(Control<QLineEdit>(&w, "Edit1")->text(), QStringLiteral("2026-11-20"));
        setDates(&w, "2026-12-01", "2026-12-31");
        QTest::mouseClick(Control<QPushButton>(&w, "spSkinButton2"), Qt::LeftButton);
        QCOMPARE(gridRows(&w), 7);
        QCOMPARE(panel(&w, 1), t.xsje.toShortText());
        QCOMPARE(panel(&w, 3), t.zkhje.toShortText());
        QCOMPARE(panel(&w, 5), t.bt.toShortText());
        QCOMPARE(panel(&w, 7), t.cb.toShortText());
        QCOMPARE(panel(&w, 9), t.qt.toShortText());
        QVERIFY(Control<QTableView>(&w, "DBGrid1")->isColumnHidden(13));

        // One cashier: only that name's bills.
        Control<QComboBox>(&w, "ComboBox1")->setCurrentIndex(Control<QComboBox>(&w, "ComboBox1")->findText(QStringLiteral("李四")));
        QTest::mouseClick(Control<QPushButton>(&w, "spSkinButton2"), Qt::LeftButton);
        QCOMPARE(gridRows(&w), f.count("ftxhhzb", "jzr='李四' and djrq between '2026-12-01' and '2026-12-31'"));
    }

    void billListRefusals_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "2026-12-31" << "日期不能为空！";
        QTest::newRow("start after end") << "2026-12-31" << "2026-12-01" << "没有您需要查询的数据！";
    }
    void billListRefusals()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        TestFixture f;
        SeedMonth();
        BillQueryWindow w;
        setDates(&w, from, to);
        QTest::mouseClick(Control<QPushButton>(&w, "spSkinButton2"), Qt::LeftButton);
        QCOMPARE(f.prompts.last(), message);
        QCOMPARE(gridRows(&w), 0);
        QCOMPARE(panel(&w, 1), QString());
        // Nothing to print or export.
        bool previewed = false;
        SetReportHook([&](BandedReport&, ReportOutput) { return previewed = true; });
        QTest::mouseClick(Control<QPushButton>(&w, "spSkinButton1"), Qt::LeftButton);
        SetReportHook({});
        QVERIFY(!previewed);
    }

    void linesViewerAndPrintForms()
    {
        TestFixture f;
        SeedMonth();
        BillQueryWindow w;
        setDates(&w, "2026-12-05", "2026-12-05");
        QTest::mouseClick(Control<QPushButton>(&w, "spSkinButton2"), Qt::LeftButton);
        QCOMPARE(gridRows(&w), 1);
        int viewerRows = -1;
        QString caption;
        f.prompts.onDialog([&](QDialog* d) {
            caption = d->windowTitle();
            viewerRows = Control<QTableView>(d, "DBGrid1")->model()->rowCount();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(Control<QPushButton>(&w, "spSkinButton3"), Qt::LeftButton);
        QCOMPARE(caption, QStringLiteral("消费明细查询"));
        QCOMPARE(viewerRows, 2);

        // A bill whose lines are gone opens no viewer.
        f.exec("delete from ftxhmxb where reallsh='B02'");
        QTest::mouseClick(Control<QPushButton>(&w, "spSkinButton3"), Qt::LeftButton);
        QCOMPARE(f.prompts.last(), QStringLiteral("没有找到您需要的数据！"));

        // The list prints in landscape with its totals.
        setDates(&w, "2026-12-01", "2026-12-31");
        QTest::mouseClick(Control<QPushButton>(&w, "spSkinButton2"), Qt::LeftButton);
        QString printed;
        SetReportHook([&](BandedReport& r, ReportOutput) {
            printed = pdfOf(r);
            return true;
        });
        QTest::mouseClick(Control<QPushButton>(&w, "spSkinButton1"), Qt::LeftButton);
        SetReportHook({});
        QVERIFY(printed.contains(QStringLiteral("结帐汇总表")));
        QVERIFY(printed.contains(QStringLiteral("合计栏：")));
        QVERIFY2(printed.contains(MonthSeedTotals().xsje.format(2)), qPrintable(printed));
    }

    void dailyBusinessDayRunsToTheLastSecond()
    {
        TestFixture f;
        SeedMonth();
        DailyBusinessWindow w;
        QCOMPARE(Control<QTimeEdit>(&w, "dt1")->time(), QTime(0, 0, 0));
        QCOMPARE(Control<QTimeEdit>(&w, "dt2")->time(), QTime(23, 59, 59));
        // B01 is settled at 00:00:00 of the 1st, B02 at 23:59:59 of the 5th.
        setDates(&w, "2026-12-01", "2026-12-01");
        QTest::mouseClick(Control<QPushButton>(&w, "spSkinButton2"), Qt::LeftButton);
        QCOMPARE(gridRows(&w), 1);
        setDates(&w, "2026-12-05", "2026-12-05");
        QTest::mouseClick(Control<QPushButton>(&w, "spSkinButton2"), Qt::LeftButton);
        QCOMPARE(gridRows(&w), 1);

        const MonthTotals t = MonthSeedTotals();
        setDates(&w, "2026-12-01", "2026-12-31");
        QTest::mouseClick(Control<QPushButton>(&w, "spSkinButton2"), Qt::LeftButton);
        QCOMPARE(gridRows(&w), 7);
        QCOMPARE(panel(&w, 1), t.xsje.toShortText());
        QCOMPARE(panel(&w, 3), t.bt.toShortText());
        QCOMPARE(panel(&w, 5), t.cb.toShortText());
        QCOMPARE(panel(&w, 7), t.qt.toShortText());
        QCOMPARE(panel(&w, 9), QString::number(t.guests));
        QCOMPARE(panel(&w, 13), t.zkhje.toShortText());

        QString printed;
        SetReportHook([&](BandedReport& r, ReportOutput) {
            printed = pdfOf(r);
            return true;
        });
        QTest::mouseClick(Control<QPushButton>(&w, "spSkinButton1"), Qt::LeftButton);
        SetReportHook({});
        QVERIFY(printed.contains(QStringLiteral("营业报表")));
        QVERIFY(printed.contains(t.zkhje.format(2)) || printed.contains(t.xsje.format(2)));

        // A later time on the first day leaves the midnight bill out.
        Control<QTimeEdit>(&w, "dt1")->setTime(QTime(0, 0, 1));
        setDates(&w, "2026-12-01", "2026-12-01");
        QTest::mouseClick(Control<QPushButton>(&w, "spSkinButton2"), Qt::LeftButton);
        QCOMPARE(f.prompts.last(), QStringLiteral("没有您需要查询的数据！"));
        QCOMPARE(panel(&w, 1), QString());
    }

    void incomeByCategory()
    {
        TestFixture f;
        SeedMonth();
        CategoryIncomeWindow w;
        setDates(&w, "2026-12-01", "2026-12-31");
        QTest::mouseClick(Control<QPushButton>(&w, "spSkinButton2"), Qt::LeftButton);
        // 酒水, 小吃 and the lines without a subcategory.
        QCOMPARE(gridRows(&w), 3);
        QCOMPARE(panel(&w, 1), MonthSeedTotals().zkhje.toShortText());
        auto* grid = Control<QTableView>(&w, "DBGrid1");
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QString());
        QCOMPARE(grid->model()->index(0, 1).data().toString(), QStringLiteral("150.00"));

        QString printed;
        SetReportHook([&](BandedReport& r, ReportOutput) {
            printed = pdfOf(r);
            return true;
        });
        QTest::mouseClick(Control<QPushButton>(&w, "spSkinButton1"), Qt::LeftButton);
        SetReportHook({});
        QVERIFY(printed.contains(QStringLiteral("分类收入报表")));
        QVERIFY(printed.contains(MonthSeedTotals().zkhje.format(2)));

        setDates(&w, "2025-01-01", "2025-01-31");
        QTest::mouseClick(Control<QPushButton>(&w, "spSkinButton2"), Qt::LeftButton);
        QCOMPARE(f.prompts.last(), QStringLiteral("没有找到您需要的数据！"));
        QCOMPARE(panel(&w, 1), QStringLiteral("0"));
    }

    void twoColumnFormFillsLeftThenRight()
    {
        TestFixture f;
        ReportRows rows;
        for (int i = 0; i < kRowsPerHalfPage + 3; ++i)
            rows.append({{"xl", QStringLiteral("类%1").arg(i)}, {"expr1001", QVariant::fromValue(Money::fromYuan(1))}});
        auto r = CategoryIncomeWindow::printForm(rows, QVariant::fromValue(Money::fromYuan(kRowsPerHalfPage + 3)));
        QCOMPARE(r->pageCount(), 1);
        const QStringList lines = r->textLines();
        // The first printed line carries row 0 on the left and row kRowsPerHalfPage on the right.
        const QString first = lines.value(lines.indexOf(QRegularExpression(QStringLiteral("^类0 .*"))));
        QVERIFY2(first.contains(QStringLiteral("类%1").arg(kRowsPerHalfPage)), qPrintable(lines.join('\n')));
    }
};

KARVEX_TEST(TestBillAndDaily)
#include "test_bill_and_daily.moc"
