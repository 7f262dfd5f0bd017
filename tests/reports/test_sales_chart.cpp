// The sales trend chart: its bars per day and per month, paging, every control's effect, the saved picture.
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "report_seed.h"
#include "reports/sales_chart.h"
#include "reports/sales_chart_view.h"
#include "support/fixture.h"

namespace {

// Pending layout and repaint events are handled before the grab; without that, a picture taken
// right after a control's change could still show the old state and fail the comparison in
// everyControlChangesThePicture.
QImage picture(SalesChart* c)
{
    QCoreApplication::processEvents();
    return c->grab().toImage();
}

// Sends a mouse event to the button with this object name instead of calling its slot, so a button
// that the window has disabled does not react.
void click(QWidget* w, const char* name)
{
    QTest::mouseClick(Control<QPushButton>(w, name), Qt::LeftButton);
}

} // namespace

// The slots share no data: each one builds its own TestFixture before it touches the database or
// opens a window, so they can run in any order.
class TestSalesChart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void barsPerDayAndPerMonth()
    {
        TestFixture f;
        SeedMonth();
        const QList<SalesPoint> days = LoadSalesTrend(false, QDate(2026, 12, 1), QDate(2026, 12, 31));
        // The range spans 31 days but yields 7 points, so a day without sales gets no bar. The
        // size is checked before first() and at(), because a failed QCOMPARE leaves the slot
        // before an index can run out of range.
        QCOMPARE(days.size(), 7);
        QCOMPARE(days.first().label, QStringLiteral("2026-12-01"));
        Money sum;
        for (const SalesPoint& p : days)
            sum += p.sales;
        // The daily bars must add up to the seed's own total, so a day that is dropped or counted
        // twice shows here even when the count of bars is right.
        QCOMPARE(sum, MonthSeedTotals().total);
        QCOMPARE(days.at(1).sales, Money::fromYuan(28)); // the 5th: 38 less a returned beer

        // From the 15th of one month to the 3rd of the next: the two whole months.
        const QList<SalesPoint> months = LoadSalesTrend(true, QDate(2026, 11, 15), QDate(2026, 12, 3));
        QCOMPARE(months.size(), 2);
        QCOMPARE(months.at(0).label, QStringLiteral("202611"));
        QCOMPARE(months.at(0).sales, Money::fromYuan(10));
        QCOMPARE(months.at(1).sales, MonthSeedTotals().total);
    }

    void screenPagesAndModes()
    {
        TestFixture f;
        SeedMonth();
        SalesChartWindow w;
        QCOMPARE(w.windowTitle(), QStringLiteral("销售分析图示"));
        QCOMPARE(Control<QSpinBox>(&w, "SpinEdit1")->value(), 6);
        Control<QLineEdit>(&w, "Edit1")->setText("2026-12-01");
        Control<QLineEdit>(&w, "Edit2")->setText("2026-12-31");
        click(&w, "BitBtn3");
        auto* pageText = Control<QLabel>(&w, "Label1");
        // 7 daily bars at 6 per page make 2 pages: six bars on the first and one on the second.
        QCOMPARE(pageText->text(), QStringLiteral("1/2页"));
        QCOMPARE(Control<SalesChart>(&w, "DBChart1")->shownLabels().size(), 6);
        QVERIFY(!Control<QPushButton>(&w, "BitBtn11")->isEnabled());
        click(&w, "BitBtn12");
        QCOMPARE(pageText->text(), QStringLiteral("2/2页"));
        // The single value left for page two is the seventh day's, 160. The forward button goes
        // dead here just as the backward one did on page one.
        QCOMPARE(Control<SalesChart>(&w, "DBChart1")->shownValues(), QList<double> {160});
        QVERIFY(!Control<QPushButton>(&w, "BitBtn12")->isEnabled());
        click(&w, "BitBtn9");
        QCOMPARE(pageText->text(), QStringLiteral("1/2页"));

        Control<QRadioButton>(&w, "RadioButton3")->setChecked(true);
        // This mode puts all the bars on a single page, so the page size is hidden and the paging
        // buttons have nowhere to go.
        QCOMPARE(pageText->text(), QStringLiteral("1/1页"));
        // isHidden() is used because this window is never shown: isVisible() would be false for
        // any of its controls, hidden or not.
        QVERIFY(Control<QSpinBox>(&w, "SpinEdit1")->isHidden());
        for (const char* b : {"BitBtn9", "BitBtn10", "BitBtn11", "BitBtn12"})
            QVERIFY(!Control<QPushButton>(&w, b)->isEnabled());

        // The month mode: an empty chart until queried, then one bar per month.
        Control<QRadioButton>(&w, "RadioButton2")->setChecked(true);
        // Month mode has its own chart, DBChart2, beside the daily DBChart1, so checks after the
        // switch must look there.
        QCOMPARE(w.windowTitle(), QStringLiteral("销售月图示"));
        QCOMPARE(Control<SalesChart>(&w, "DBChart2")->chart()->title(), QStringLiteral("销售月统计"));
        QVERIFY(Control<SalesChart>(&w, "DBChart2")->shownLabels().isEmpty());
        Control<QLineEdit>(&w, "Edit1")->setText("2026-11-15");
        Control<QLineEdit>(&w, "Edit2")->setText("2027-01-03");
        click(&w, "BitBtn3");
        // The range runs from mid-November to 3 January and crosses the year. Each month it
        // touches gets a bar, in calendar order.
        QCOMPARE(Control<SalesChart>(&w, "DBChart2")->shownLabels(), (QList<QString> {"202611", "202612", "202701"}));

        Control<QLineEdit>(&w, "Edit1")->setText("2020-01-01");
        Control<QLineEdit>(&w, "Edit2")->setText("2020-01-31");
        click(&w, "BitBtn3");
        QCOMPARE(f.prompts.last(), QStringLiteral("没有找到您需要的数据！"));
        // A query that finds nothing reports it and leaves the three earlier bars standing instead
        // of emptying the chart.
        QCOMPARE(Control<SalesChart>(&w, "DBChart2")->shownLabels().size(), 3);
        Control<QLineEdit>(&w, "Edit1")->clear();
        click(&w, "BitBtn3");
        QCOMPARE(f.prompts.last(), QStringLiteral("日期不能为空！"));
    }

    // The window sits beside the main window's button bar: on a 1024-pixel screen every control must be
    // inside it, the paging buttons included.
    void controlsFitBesideTheButtonBar()
    {
        TestFixture f;
        SalesChartWindow w;
        // The layout cannot shrink the window below this width. On a 1024-pixel screen, 870 leaves
        // 154 pixels for the button bar.
        QVERIFY2(w.minimumSizeHint().width() <= 870, qPrintable(QString::number(w.minimumSizeHint().width())));
    }

    void everyControlChangesThePicture()
    {
        TestFixture f;
        SeedMonth();
        SalesChartWindow w;
        // The size is set before the first picture is taken, so later differences come from the
        // controls and not from a resize.
        w.resize(1400, 800);
        w.show();
        Control<QLineEdit>(&w, "Edit1")->setText("2026-12-01");
        Control<QLineEdit>(&w, "Edit2")->setText("2026-12-31");
        click(&w, "BitBtn3");
        SalesChart* chart = Control<SalesChart>(&w, "DBChart1");
        QImage before = picture(chart);
        // Compares the chart with the picture of the previous call, then keeps the new one as the
        // next reference. It must be called once after every step; if a step is skipped, its
        // change is credited to the next control.
        auto changed = [&](const char* what) {
            const QImage now = picture(chart);
            const bool differs = now != before;
            before = now;
            if (!differs)
                qWarning("no visible change: %s", what);
            return differs;
        };
        auto* style = Control<QComboBox>(&w, "ComboBox1");
        // Starts at 1 because index 0 is the style already showing, and choosing it again would
        // change nothing.
        for (int i = 1; i < style->count(); ++i) {
            style->setCurrentIndex(i);
            QVERIFY2(changed(qPrintable(style->currentText())), qPrintable(style->currentText()));
        }
        style->setCurrentIndex(0);
        // The result is ignored on purpose: the call only renews the reference picture, so the
        // depth check does not count the return to the first style.
        changed("back to the rectangle");
        // Depth is tried while 3D is still on, because switching 3D off disables this slider.
        Control<QSlider>(&w, "TrackBar1")->setValue(60);
        QVERIFY(changed("depth"));
        Control<QCheckBox>(&w, "CheckBox1")->setChecked(false);
        QVERIFY(changed("3D off"));
        QVERIFY(!Control<QSlider>(&w, "TrackBar1")->isEnabled());
        Control<QCheckBox>(&w, "CheckBox3")->setChecked(false);
        QVERIFY(changed("marks"));
        // With 3 bars per page the 7 days fall into pages of 3, 3 and 1, which gives the next and
        // last page steps below different pages to show.
        Control<QSpinBox>(&w, "SpinEdit1")->setValue(3);
        QVERIFY(changed("points per page"));
        click(&w, "BitBtn12");
        QVERIFY(changed("next page"));
        click(&w, "BitBtn10");
        QVERIFY(changed("last page"));
        QCOMPARE(chart->shownLabels().size(), 1);
        // Toggled while the one-bar last page is showing, so this step has to stay after the jump
        // to that page.
        Control<QCheckBox>(&w, "CheckBox2")->setChecked(false);
        QVERIFY(changed("last page scaled"));
        click(&w, "BitBtn11");
        QVERIFY(changed("previous page"));
        click(&w, "BitBtn5");
        QVERIFY(changed("zoom in"));
        // Reset is available only while the chart is zoomed: enabled after zooming in, disabled
        // again once used.
        QVERIFY(Control<QPushButton>(&w, "BitBtn8")->isEnabled());
        click(&w, "BitBtn8");
        QVERIFY(changed("reset"));
        QVERIFY(!Control<QPushButton>(&w, "BitBtn8")->isEnabled());
        click(&w, "BitBtn6");
        QVERIFY(changed("zoom out"));

        // The saved bitmap is the chart at its own size.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("ts.bmp"));
        QString title;
        // The handler has to be in place before the click, since it answers the file dialog that
        // the click opens. The title is copied out and checked afterwards, because a QCOMPARE
        // cannot return from a lambda that yields an int.
        f.prompts.onDialog([&](QDialog* d) {
            title = d->windowTitle();
            static_cast<QFileDialog*>(d)->selectFile(file);
            return int(QDialog::Accepted);
        });
        click(&w, "BitBtn7");
        QCOMPARE(title, QStringLiteral("保存图象文件"));
        const QImage saved(file);
        // If nothing had been written, the image would load as null with an empty size and fail
        // here.
        QCOMPARE(saved.size(), chart->size());
        // QImage treats pictures of different pixel formats as unequal, so both sides are brought
        // to RGB32 before their pixels are compared.
        QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), picture(chart).convertToFormat(QImage::Format_RGB32));
    }
};

KARVEX_TEST(TestSalesChart)
#include "test_sales_chart.moc"
