// The pre-checkout statement and the kitchen ticket, as they would print.
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "core/db.h"
#include "frontdesk/consumption_prints.h"
#include "platform/report/report.h"
#include "support/fixture.h"

namespace {
// Room A01 is occupied on bill XH1 with four lines: 3 beers and 1 returned beer under 吧台, 2 juices
// and 1 fruit plate under 收银台. Money is stored as whole numbers with 10000 to the yuan, so 100000
// prints as 10.00. The fruit plate alone starts with dyf='是', which the kitchen ticket test relies
// on.
void seedRoom(TestFixture& fx)
{
    fx.exec("update dycsb set gsmc='星光KTV', dz='人民路1号'");
    fx.exec("insert into ftb(fjh, fjmc, fjzt, zdlsh) values('A01', 'A01 豪华', '占用', 'XH1')");
    const char* lines[][6] = {
        {"啤酒", "啤酒", "吧台", "3", "100000", "否"},
        {"啤酒", "啤酒(退单)", "吧台", "-1", "100000", "否"},
        {"鲜榨西瓜汁大杯加冰块", "鲜榨西瓜汁大杯加冰块", "收银台", "2", "150000", "否"},
        {"果盘", "果盘", "收银台", "1", "300000", "是"},
    };
    // The amount is quantity times unit price, so the returned beer gets -1 * 100000 = -100000.
    // xsje and zkhje take the same value, which means no line carries a discount and the expected
    // totals can be worked out by hand.
    for (const auto& l : lines)
        fx.exec("insert into ftxhmxlsb(fjh, fjmc, zdlsh, reallsh, djsj, xmmc, xmmcbz, dl, sl, yfhdj, xsje, zkhje, dw, "
                "dyf, kwsm) "
                "values('A01', 'A01 豪华', 'XH1', 'XH1', '2026-12-20 20:00:00', :xmmc, :xmmcbz, :dl, :sl, :yfhdj, "
                ":xsje, :xsje, '份', "
                ":dyf, '少冰')",
            {{"xmmc", l[0]}, {"xmmcbz", l[1]}, {"dl", l[2]}, {"sl", QString(l[3]).toDouble()},
                {"yfhdj", QString(l[4]).toLongLong()},
                {"xsje", qint64(QString(l[3]).toDouble() * QString(l[4]).toLongLong())}, {"dyf", l[5]}});
}

// Takes the place of the printer while it is in scope. The hook is global and its lambda holds
// this object's address, so keep the object alive across the print calls and don't copy it: a
// copy's destructor would remove the hook too. lines holds the latest report, while calls counts
// them all.
struct Capture {
    QStringList lines;
    int calls = 0;
    Capture()
    {
        SetReportHook([this](BandedReport& r, ReportOutput) {
            lines = r.textLines();
            ++calls;
            // Optional aid for looking at the layout: with the variable set, each captured report
            // is also written as a PDF named after its title. Reports with the same title share
            // one file name.
            const QString dir = qEnvironmentVariable("KARVEX_PDF_DIR");
            if (!dir.isEmpty())
                r.renderToPdf(dir + "/" + r.title() + ".pdf");
            return true;
        });
    }
    ~Capture() { SetReportHook({}); }
    QString all() const { return lines.join('\n'); }
};
} // namespace

// Every test builds its own TestFixture and seeds what it needs. Because the Q_OBJECT class lives
// in a .cpp file, the .moc include at the end has to stay.
class TestConsumptionPrints : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void statementGroupsByCategoryWithSubtotals()
    {
        TestFixture fx;
        seedRoom(fx);
        Capture cap;
        // The query sorts by dl so that the lines of one category arrive together, as the
        // subtotals need.
        QVERIFY(
            PrintStatement("select * from ftxhmxlsb where fjh= :fjh order by dl", {{"fjh", "A01"}}, "结帐前预打印"));
        const QString all = cap.all();
        QVERIFY2(all.contains("星光KTV"), qPrintable(all));
        QVERIFY(all.contains("预打印结算单"));
        QVERIFY(all.contains("台号： A01 豪华"));
        QVERIFY(all.contains("2026-12-20 20:00:00"));
        QVERIFY(all.contains("结帐前预打印"));
        // The return prints as a line of its own under its xmmcbz name, with a negative amount; it
        // is not merged into the sale of 3.
        QVERIFY(all.contains("啤酒(退单) 10.00 -1 -10.00"));
        QVERIFY(all.contains("小计栏： 20.00")); // 吧台: 30 - 10
        QVERIFY(all.contains("小计栏： 60.00")); // 收银台: 30 + 30
        QVERIFY(all.contains("总计栏： 80.00"));
        QVERIFY(all.contains("人民路1号"));
        // 吧台 prints before 收银台.
        QVERIFY(all.indexOf("小计栏： 20.00") < all.indexOf("小计栏： 60.00"));
    }

    void statementOfARoomWithoutLinesIsNotPrinted()
    {
        TestFixture fx;
        Capture cap;
        // B09 was never seeded, so the query yields no rows. The function answers false without
        // reaching the report hook and without a prompt.
        QVERIFY(
            !PrintStatement("select * from ftxhmxlsb where fjh= :fjh order by dl", {{"fjh", "B09"}}, "结帐前预打印"));
        QCOMPARE(cap.calls, 0);
        QVERIFY(fx.prompts.texts().isEmpty()); // the screen says why
    }

    void kitchenTicketPrintsUnprintedKitchenLinesAndMarksThem()
    {
        TestFixture fx;
        seedRoom(fx);
        Capture cap;
        QVERIFY(PrintRoomKitchenTicket("A01"));
        const QString all = cap.all();
        QVERIFY2(all.contains("厨部报表"), qPrintable(all));
        QVERIFY(all.contains("餐台号: A01"));
        // Just the first seven characters of the ten-character name are checked, so the test does
        // not depend on how a long name is fitted into its column.
        QVERIFY(all.contains("鲜榨西瓜汁大杯"));
        QVERIFY(all.contains("少冰"));
        QVERIFY(!all.contains("果盘")); // printed before
        QVERIFY(!all.contains("啤酒")); // not a kitchen category
        // The seeded lines were ordered at 20:00:00, so this time is not taken from them.
        QVERIFY(all.contains("2026-12-20 21:05:09"));
        // The beers are marked as well, although they were kept off the ticket: no line of the
        // room stays at 否.
        QCOMPARE(fx.count("ftxhmxlsb", "dyf='否'"), 0);
        // Nothing left for the kitchen: no ticket.
        QVERIFY(!PrintRoomKitchenTicket("A01"));
        QVERIFY(fx.prompts.texts().isEmpty()); // the screen says why
        QCOMPARE(cap.calls, 1);
        // One line: only a kitchen line, printed before or not.
        const qint64 beer = fx.scalar("select min(iid) from ftxhmxlsb").toLongLong();
        QVERIFY(!PrintLineKitchenTicket(beer));
        const qint64 fruit = fx.scalar("select iid from ftxhmxlsb where xmmc='果盘'").toLongLong();
        // The fruit plate has dyf='是' and still prints, since printing a single line ignores the
        // flag; the category is what ruled out the beer above.
        QVERIFY(PrintLineKitchenTicket(fruit));
        QCOMPARE(cap.calls, 2);
        QVERIFY(cap.all().contains("果盘"));
    }

    void voucherOfTheTickedLines()
    {
        TestFixture fx;
        seedRoom(fx);
        // ftxhmxlsb2 is shared between windows, with ckbs telling their rows apart. This foreign
        // row must survive the print.
        fx.exec("insert into ftxhmxlsb2(fjh, xmmc, sl, ckbs) values('B01', '别人的', 1, 'other-window')");
        Capture cap;
        QVERIFY(!PrintSelectedLinesVoucher("A01"));
        QVERIFY(fx.prompts.texts().isEmpty()); // the screen says why
        // sf=1 is the tick. Before this no line has it and the voucher is refused; afterwards the
        // fruit plate alone makes up the total of 30.00.
        fx.exec("update ftxhmxlsb set sf=1 where xmmc='果盘'");
        QVERIFY(PrintSelectedLinesVoucher("A01"));
        QVERIFY(cap.all().contains("消费凭证"));
        QVERIFY(cap.all().contains("总计栏： 30.00"));
        QCOMPARE(fx.count("ftxhmxlsb2"), 1); // only the other window's batch stays
    }

    void statementRendersToPdf()
    {
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (pdftotext.isEmpty())
            QSKIP("pdftotext is not installed");
        TestFixture fx;
        seedRoom(fx);
        QString pdf;
        SetReportHook([&](BandedReport& r, ReportOutput) {
            pdf = fx.folder() + "statement.pdf";
            return r.renderToPdf(pdf);
        });
        QVERIFY(
            PrintStatement("select * from ftxhmxlsb where fjh= :fjh order by dl", {{"fjh", "A01"}}, "结帐前预打印"));
        SetReportHook({});
        QProcess p;
        // The final "-" sends the extracted text to standard output, and -layout keeps the columns
        // in place.
        p.start(pdftotext, {"-layout", pdf, "-"});
        QVERIFY(p.waitForFinished(20000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(text.contains("预打印结算单"), qPrintable(text));
        QVERIFY(text.contains("80.00"));
        // Three characters are enough here, as a long name may be broken across lines in the
        // extracted text.
        QVERIFY(text.contains("鲜榨西"));
    }
};

KARVEX_TEST(TestConsumptionPrints)
#include "test_consumption_prints.moc"
