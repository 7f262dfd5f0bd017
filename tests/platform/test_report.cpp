// Banded reports: groups, sums, masks, print events, page breaks, PDF output and preview.
#include <QAction>
#include <QCoreApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTest>

#include "core/money.h"
#include "platform/report/report.h"
#include "support/fixture.h"
#include "support/pdf_text.h"
#include "support/spooler.h"

namespace {

// Builds banded reports in memory and checks them mostly as lines of text, and also as PDF text,
// in the preview dialog and through the output hook. The helpers lay out a statement with a page
// header, detail lines, a subtotal for each category and a grand total, and supply four rows for
// it. Layout comes first, then rows and run-time captions, then the output. Tests that need only
// one feature lay out a smaller report of their own.
QVariantMap line(const QString& category, const QString& name, const char* price, double qty, const char* amount)
{
    // The amounts must be valid numbers, as the parse result is used unchecked. The last key is
    // written ZKHJE while the report asks for zkhje, so the sums come out only if names match
    // whatever their case.
    return {{"dl", category}, {"xmmc", name}, {"yfhdj", QVariant::fromValue(*Money::parse(QString::fromLatin1(price)))},
        {"sl", qty}, {"ZKHJE", QVariant::fromValue(*Money::parse(QString::fromLatin1(amount)))}};
}

// A small statement of its own: company, title, lines by category with subtotals and a total.
void buildStatement(BandedReport& r)
{
    r.setPage(QPageSize::A4);
    r.setMargins(5, 10, 1);
    auto& h = r.pageHeader();
    // The name is the handle for setting or reading a label's text later; labels without one keep
    // the text given here.
    h.label(QStringLiteral("公司名称"), 0, 0, 60).name("qgsmc").size(12).center();
    h.label(QStringLiteral("预打印结算单"), 0, 7, 60).size(12).center();
    h.label(QStringLiteral("  台号："), 0, 14).name("caption");
    // This label is empty until a test fills it. It has the same height as the caption before it,
    // so both end up in one line of text.
    h.label(QString(), 15, 14).name("qrfjh");
    h.line(0, 20, 59);
    h.label(QStringLiteral("项目名称"), 0, 21);
    h.label(QStringLiteral("金额"), 45, 21, 15).right();
    auto& g = r.addGroup("dl");
    // The text is altered only as it is printed. A name of more than five characters gets a break
    // after the fifth, so 水果拼盘大份豪华 prints as 水果拼盘大 with 份豪华 on the next line.
    r.detail().field("xmmc", 0, 0, 25).size(8).onPrint([](QString& t) {
        if (t.size() > 5)
            t.insert(5, QLatin1Char('\r'));
    });
    r.detail().field("yfhdj", 25, 0, 10).mask("0.00").right();
    // Quantity and amount have no mask and print in their shortest form, 998 and -5.5, while the
    // price beside them always shows two decimals.
    r.detail().field("sl", 35, 0, 8).right();
    r.detail().field("zkhje", 45, 0, 15).right();
    g.footer().field("dl", 0, 0, 20).right();
    g.footer().label(QStringLiteral("小计栏："), 22, 0).bold();
    // In the group footer a sum covers that group's rows only: 60 + 11 = 71.00 for 吧台 and 998 -
    // 5.5 = 992.50 for 收银台.
    g.footer().sum("zkhje", 45, 0, 15).mask("0.00").right().bold();
    r.summary().label(QStringLiteral("总计栏："), 22, 0).bold();
    // The same field summed in the summary covers all rows: 71 + 992.5 gives 1,063.50 with this
    // mask.
    r.summary().sum("zkhje", 45, 0, 15).mask("#,##0.00").right().bold();
    r.summary().line(0, 6, 57);
    r.summary().label(QString(), 0, 7).name("qrbz");
}

ReportRows twoCategories()
{
    // Rows of one category stand together, so each category gets a single subtotal. The last row
    // is a return with a negative quantity and amount, which lowers both its subtotal and the
    // total.
    return {line(QStringLiteral("吧台"), QStringLiteral("青岛啤酒"), "10", 6, "60"),
        line(QStringLiteral("吧台"), QStringLiteral("可乐"), "5.5", 2, "11"),
        line(QStringLiteral("收银台"), QStringLiteral("水果拼盘大份豪华"), "998", 1, "998"),
        line(QStringLiteral("收银台"), QStringLiteral("退回可乐"), "5.5", -1, "-5.5")};
}

// The captions qrfjh and qrbz are left empty for the test to fill.
void fillStatement(BandedReport& r)
{
    buildStatement(r);
    r.setRows(twoCategories());
    r.setText("qgsmc", QStringLiteral("星光KTV"));
}

} // namespace

class TestReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void masks_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        // Wraps the amount as Money, so the mask is applied to an exact decimal and not to a
        // double.
        const auto money = [](const char* t) { return QVariant::fromValue(*Money::parse(QString::fromLatin1(t))); };
        QTest::newRow("money two decimals") << money("12.5") << "0.00"
                                            << "12.50";
        // The tie goes to the even digit, 2.68. As a double, 2.675 lies slightly below the tie and
        // would come out as 2.67.
        QTest::newRow("money half even") << money("2.675") << "0.00"
                                         << "2.68";
        // Without a mask the trailing zero goes, so 12.50 prints as 12.5.
        QTest::newRow("money shortest") << money("12.50") << ""
                                        << "12.5";
        QTest::newRow("thousands") << money("1234567.891") << "#,##0.00"
                                   << "1,234,567.89";
        QTest::newRow("negative thousands") << money("-1234.5") << "#,##0.00"
                                            << "-1,234.50";
        QTest::newRow("whole") << QVariant(3.0) << "0"
                               << "3";
        QTest::newRow("double shortest") << QVariant(2.0) << ""
                                         << "2";
        // A # after the point is filled only when there is a digit for it, so 2.5 does not become
        // 2.50.
        QTest::newRow("optional decimals") << QVariant(2.5) << "0.##"
                                           << "2.5";
        // Text that reads as a number is formatted like one; the next row shows that other text
        // passes through unchanged.
        QTest::newRow("numeric text") << QVariant(QStringLiteral("7")) << "0.00"
                                      << "7.00";
        QTest::newRow("plain text kept") << QVariant(QStringLiteral("吧台")) << "0.00"
                                         << "吧台";
        // A null prints as nothing, so it can be told from a real zero, which would print as 0.00.
        QTest::newRow("null") << QVariant() << "0.00"
                              << "";
    }
    void masks()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QCOMPARE(FormatWithMask(value, mask), text);
    }

    void groupsSubtotalsAndTotal()
    {
        TestFixture fx;
        BandedReport r(QStringLiteral("预打印结算单"));
        fillStatement(r);
        r.setText("qrfjh", QStringLiteral("A01"));
        r.setText("qrbz", QStringLiteral("幸福路8号"));
        const QStringList lines = r.textLines();
        // Items of the same height come out as one line with spaces between them, and the wrapped
        // rest of a long name follows its row as a line of its own.
        const QStringList expected = {
            QStringLiteral("星光KTV"),
            QStringLiteral("预打印结算单"),
            QStringLiteral("台号： A01"),
            QStringLiteral("项目名称 金额"),
            QStringLiteral("青岛啤酒 10.00 6 60"),
            QStringLiteral("可乐 5.50 2 11"),
            QStringLiteral("吧台 小计栏： 71.00"),
            QStringLiteral("水果拼盘大 998.00 1 998"),
            QStringLiteral("份豪华"),
            QStringLiteral("退回可乐 5.50 -1 -5.5"),
            QStringLiteral("收银台 小计栏： 992.50"),
            QStringLiteral("总计栏： 1,063.50"),
            QStringLiteral("幸福路8号"),
        };
        QStringList trimmed;
        // The caption 台号 starts with two spaces, so lines are trimmed before they are compared.
        for (const QString& l : lines)
            trimmed << l.trimmed();
        QCOMPARE(trimmed, expected);
        QCOMPARE(r.pageCount(), 1);
        // Run-time captions keep their text until set again.
        QCOMPARE(r.text("qrfjh"), QStringLiteral("A01"));
        // A misspelt item name throws instead of being ignored.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, r.item("nosuch"));
    }

    void emptyRowsStillPrint()
    {
        TestFixture fx;
        // No rows are set. The page header and the summary are printed all the same, with a sum of
        // 0.00, but no group was ever opened and so no subtotal appears.
        BandedReport r;
        buildStatement(r);
        r.setText("qgsmc", QStringLiteral("星光KTV"));
        const QStringList lines = r.textLines();
        QVERIFY(lines.first().contains(QStringLiteral("星光KTV")));
        QVERIFY(lines.join('|').contains(QStringLiteral("总计栏： 0.00")));
        QVERIFY(!lines.join('|').contains(QStringLiteral("小计栏")));
    }

    void longReportBreaksPagesWithHeaderAndPageNumber()
    {
        TestFixture fx;
        BandedReport r;
        r.setPage(QPageSize::A5);
        r.pageHeader().label(QStringLiteral("餐台预定报表"), 0, 0);
        r.detail().field("n", 0, 0);
        r.pageFooter().label(QStringLiteral("当前页数："), 0, 0);
        r.pageFooter().pageNumber(20, 0);
        ReportRows rows;
        for (int i = 1; i <= 120; ++i)
            rows.append({{"n", QStringLiteral("row %1").arg(i)}});
        r.setRows(rows);
        const int pages = r.pageCount();
        // The number of pages depends on font metrics, so only a break is demanded here; the
        // checks below use the count that came out.
        QVERIFY(pages >= 2);
        const QStringList lines = r.textLines();
        // The header appears once on each page.
        QCOMPARE(lines.count(QStringLiteral("餐台预定报表")), pages);
        // The page number starts at 1, so the last footer shows the page count.
        QVERIFY(lines.contains(QStringLiteral("当前页数： %1").arg(pages)));
        // The pattern is anchored at both ends and matches row lines only. Finding 120 of them
        // means the page breaks did not change the number of rows.
        QCOMPARE(lines.filter(QRegularExpression("^row \\d+$")).size(), 120);
        // The last row comes after the first page's footer, so the text really runs on past the
        // break.
        QVERIFY(lines.indexOf(QStringLiteral("row 120")) > lines.indexOf(QStringLiteral("当前页数： 1")));
    }

    void loadsRowsWithMoneyColumns()
    {
        TestFixture fx;
        fx.exec("create table t_report (iid integer primary key, dl varchar(20), zkhje currency, sl double)");
        // Amounts are stored in ten-thousandths: 125000 is 12.5 and 5 is 0.0005.
        fx.exec("insert into t_report (dl, zkhje, sl) values ('吧台', 125000, 2), ('吧台', 5, 1.5)");
        // The last argument names further columns to be read as money. The product needs it,
        // because an SQL expression has no declared column type, while zkhje is read as Money
        // without being listed.
        const ReportRows rows
            = LoadReportRows("select dl, zkhje, sl, zkhje * 2 as expr1000 from t_report where dl = :dl order by iid",
                {{"dl", QStringLiteral("吧台")}}, {"expr1000"});
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].value("zkhje").value<Money>().raw(), qint64(125000));
        // The second row holds 5, doubled to 10 in ten-thousandths.
        QCOMPARE(rows[1].value("expr1000").value<Money>().raw(), qint64(10));
        BandedReport r;
        // Four decimals show the whole stored value: 125000 + 5 = 125005 prints as 12.5005. The
        // quantities add up to 2 + 1.5 = 3.5, and with no detail band this is the only line.
        r.summary().sum("zkhje", 0, 0).mask("0.0000");
        r.summary().sum("sl", 30, 0);
        r.setRows(rows);
        QCOMPARE(r.textLines(), QStringList {QStringLiteral("12.5005 3.5")});
    }

    void rendersPdfWithItsText()
    {
        TestFixture fx;
        BandedReport r(QStringLiteral("预打印结算单"));
        fillStatement(r);
        r.setLeftMargin(20);
        const QString pdf = fx.folder() + "statement.pdf";
        QVERIFY(r.renderToPdf(pdf));
        // A folder that does not exist has to give false, not a crash or a silent success.
        QVERIFY(!r.renderToPdf(fx.folder() + "no/such/folder/x.pdf"));
        // Reading the text back needs an outside program. The two checks on writing have already
        // run when the rest is skipped.
        const auto text = PdfText(pdf);
        if (!text)
            QSKIP("pdftotext is not installed");
        // Each text is looked for by itself, since the order and spacing of text taken from a PDF
        // may differ from the page.
        for (const char* want :
            {"星光KTV", "预打印结算单", "青岛啤酒", "吧台", "小计栏：", "71.00", "992.50", "总计栏：", "1,063.50"})
            QVERIFY2(text->contains(QString::fromUtf8(want)), want);
    }

    void leftMarginFromSetting_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("mm");
        QTest::newRow("whole number") << "20" << 20;
        // The fraction is cut off and not rounded, so 12.7 gives 12 and not 13.
        QTest::newRow("decimal: its whole part") << "12.7" << 12;
        QTest::newRow("negative") << "-5" << 0;
        QTest::newRow("not a number") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void leftMarginFromSetting()
    {
        QFETCH(QString, setting);
        QFETCH(int, mm);
        QCOMPARE(ReportLeftMargin(setting), mm);
        BandedReport r;
        r.setLeftMargin(ReportLeftMargin(setting));
        QCOMPARE(r.leftMargin(), double(mm));
        // The report itself also raises a negative margin to 0, whatever the caller passes.
        r.setLeftMargin(-3);
        QCOMPARE(r.leftMargin(), 0.0);
    }

    // Text wider than its cell wraps inside it, whatever its alignment; a cell reaching past the
    // band ends at the band's edge.
    void cellsKeepTheirTextInside_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("centred");
        QTest::addColumn<int>("minLines");
        // At 12 points a full-width character takes about 4.2 mm, so the 34 characters need
        // roughly 144 mm, or four lines in a 40 mm cell. The minimum is set lower to allow for
        // other fonts.
        QTest::newRow("centred company name") << 0.0 << 40.0 << true << 3;
        QTest::newRow("note in a narrow column") << 100.0 << 20.0 << false << 5;
        QTest::newRow("cell wider than the band") << 150.0 << 200.0 << false << 3; // 40 mm left of 190
    }
    void cellsKeepTheirTextInside()
    {
        QFETCH(double, x);
        QFETCH(double, width);
        QFETCH(bool, centred);
        QFETCH(int, minLines);
        TestFixture fx;
        const QString text = QStringLiteral("金碧辉煌国际娱乐会所有限公司第一分店欢迎您再次光临本店，少辣不要香菜");
        BandedReport r;
        r.setPage(QPageSize::A4);
        r.setLeftMargin(10);
        auto& cell = r.detail().field("kwsm", x, 0, width).size(12);
        if (centred)
            cell.center();
        r.setRows({{{"kwsm", text}}});
        const QStringList lines = r.textLines();
        QVERIFY2(lines.size() >= minLines, qPrintable(lines.join('\n')));
        // Joined without any separator, the lines must give back the exact text, so wrapping may
        // neither lose nor add a character.
        QCOMPARE(lines.join(QString()), text);
    }

    void previewRunsModallyAndHookCatchesOutput()
    {
        TestFixture fx;
        BandedReport r(QStringLiteral("厨部报表"));
        r.detail().field("xmmc", 0, 0);
        r.setRows({{{"xmmc", QStringLiteral("炒饭")}}});
        QString title;
        // Starts at a mode other than the expected one, so the check below passes only if the
        // value was read from a real preview.
        QPrintPreviewWidget::ZoomMode zoom = QPrintPreviewWidget::CustomZoom;
        // The handler is called with the dialog while preview() is still running, so the title and
        // the zoom are read there. Its return value stands for how the dialog was closed.
        fx.prompts.onDialog([&](QDialog* d) {
            if (qobject_cast<QPrintPreviewDialog*>(d)) {
                title = d->windowTitle();
                zoom = d->findChild<QPrintPreviewWidget*>()->zoomMode();
            }
            return QDialog::Rejected;
        });
        r.preview();
        QCOMPARE(title, QStringLiteral("厨部报表"));
        QCOMPARE(zoom, QPrintPreviewWidget::FitToWidth); // readable, not a whole page in the window

        QList<ReportOutput> seen;
        QStringList printed;
        // Returning true tells the report that the hook has taken the output, so print() succeeds
        // without a printer.
        SetReportHook([&](BandedReport& rep, ReportOutput o) {
            seen << o;
            printed = rep.textLines();
            return true;
        });
        QVERIFY(r.print());
        r.preview();
        // The hook is not tied to this report and holds references to local variables, so it is
        // removed before they go out of scope.
        SetReportHook({});
        QCOMPARE(seen, (QList<ReportOutput> {ReportOutput::Print, ReportOutput::Preview}));
        QCOMPARE(printed, QStringList {QStringLiteral("炒饭")});
    }

    // The preview's 打印 is the direct print: taken, it closes the preview, which reports it printed;
    // not taken, the message is the direct print's and the preview stays open.
    void previewPrintsThroughTheDirectPath()
    {
        TestFixture fx;
        BandedReport r(QStringLiteral("厨部报表"));
        r.detail().field("xmmc", 0, 0);
        r.setRows({{{"xmmc", QStringLiteral("炒饭")}}});
        // Both flags start at the value that fails the checks, so a handler that never ran or an
        // action that was not found cannot pass unnoticed.
        struct Seen {
            bool closed = false;
            bool pageSetupShown = true;
        } seen;
        const auto pressPrint = [&seen](QDialog* d) {
            // The action is found by its caption, put through Qt's own translation so that it
            // matches in whatever language is active.
            for (QAction* a : d->findChildren<QAction*>())
                if (a->text() == QCoreApplication::translate("QPrintPreviewDialog", "Page setup"))
                    seen.pageSetupShown = a->isVisible();
            Control<QAction>(d, "printAction")->trigger();
            // trigger() runs the print before it returns, so the dialog's result already tells
            // whether the job was taken.
            seen.closed = d->result() == QDialog::Accepted;
            // Handing back the dialog's own result leaves the outcome to the print and not to this
            // handler.
            return d->result();
        };

        QList<ReportOutput> outputs;
        SetReportHook([&](BandedReport&, ReportOutput o) {
            outputs << o;
            return o == ReportOutput::Print; // the preview is real, the job taken
        });
        fx.prompts.onDialog(pressPrint);
        QVERIFY(r.preview());
        SetReportHook({});
        // The preview was offered to the hook first and declined, then the button inside it asked
        // for a print. That order shows the button goes through the report's own printing.
        QCOMPARE(outputs, (QList<ReportOutput> {ReportOutput::Preview, ReportOutput::Print}));
        QVERIFY(seen.closed);
        QVERIFY(!seen.pageSetupShown);
        QVERIFY(fx.prompts.texts().isEmpty());

        // The hook is gone by now, so this time the print really looks for a printer and has to
        // fail.
        const NoSpooler none;
        fx.prompts.onDialog(pressPrint);
        QVERIFY(!r.preview());
        // The flag was true after the first preview, so false here shows that the handler ran
        // again and found the dialog still open.
        QVERIFY(!seen.closed);
        // One message only: the failed print is reported once, and the preview adds nothing of its
        // own.
        QCOMPARE(fx.prompts.texts(), QStringList {QStringLiteral("没有可用的打印机，无法打印。")});
        QCOMPARE(fx.prompts.entries.last().kind, PromptResponder::Error);
        // Closed without printing: nothing printed.
        fx.prompts.onDialog([](QDialog*) { return int(QDialog::Rejected); });
        QVERIFY(!r.preview());
    }
};

KARVEX_TEST(TestReport)
#include "test_report.moc"
