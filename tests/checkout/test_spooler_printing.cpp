// Printing through a real print spooler with a PDF queue: what the spooler wrote, and a refused job.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <cups/cups.h>

#include "checkout/checkout_commit.h"
#include "checkout/receipts.h"
#include "checkout_commit_seed.h"
#include "core/db.h"
#include "core/settings.h"
#include "frontdesk/consumption_prints.h"
#include "support/fixture.h"
#include "support/pdf_text.h"

namespace {

const char* kQueue = "PDF";
const char* kRejecting = "KarvexRejecting";

bool queueExists(const char* name)
{
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    const bool found = cupsGetDest(name, nullptr, n, dests) != nullptr;
    cupsFreeDests(n, dests);
    return found;
}

bool run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The page count pdfinfo gives for a PDF file; 0 when it cannot read it.
int PdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return 0;
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = pages.match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The PDF files that cups-pdf wrote since `since`, waiting until there are `count` of them.
QStringList spooledFiles(const QDateTime& since, int count)
{
    const QDir out(QDir::homePath() + "/PDF");
    QStringList files;
    for (int tries = 0; tries < 300; ++tries) {
        files.clear();
        for (const QFileInfo& f : out.entryInfoList({"*.pdf"}, QDir::Files, QDir::Time))
            if (f.lastModified() >= since.addSecs(-1) && f.size() > 0)
                files << f.filePath();
        if (files.size() >= count)
            break;
        QTest::qWait(100);
    }
    return files;
}

// How many jobs of the PDF queue, created since `since`, the spooler has finished, waiting for `count`.
int completedJobsSince(const QDateTime& since, int count)
{
    int done = 0;
    for (int tries = 0; tries < 300 && done < count; ++tries) {
        cups_job_t* jobs = nullptr;
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kQueue, 0, CUPS_WHICHJOBS_ALL);
        done = 0;
        for (int i = 0; i < n; ++i)
            if (jobs[i].creation_time >= since.toSecsSinceEpoch() - 1 && jobs[i].state == IPP_JSTATE_COMPLETED)
                ++done;
        cupsFreeJobs(n, jobs);
        if (done < count)
            QTest::qWait(100);
    }
    return done;
}

// The text of the document that goes to the spooler (the spooler's own PDF queue re-renders the
// fonts, so its output is checked for pages only).
QString submittedText(BandedReport& r, const QString& folder)
{
    const QString path = folder + "/" + QString::number(QRandomGenerator::global()->generate()) + ".pdf";
    if (!r.renderToPdf(path))
        return {};
    return PdfText(path).value_or(QString());
}

// Prints what the screens would preview, straight to the spooler; the failure texts it gave.
struct PreviewsPrinted {
    QString folder;
    QStringList failures;
    QStringList texts;
    explicit PreviewsPrinted(const QString& f) : folder(f)
    {
        SetReportHook([this](BandedReport& r, ReportOutput o) {
            if (o == ReportOutput::Print)
                return false; // the real spooler
            failures << r.tryPrint();
            texts << submittedText(r, folder);
            return true;
        });
    }
    ~PreviewsPrinted() { SetReportHook({}); }
};

} // namespace

class TestSpoolerPrinting : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        const bool ci = qEnvironmentVariable("CI") == "true";
        if (!queueExists(kQueue)) {
            if (ci)
                QFAIL("no print spooler with a queue PDF: ./test starts one (scripts/start-test-cups.sh)");
            QSKIP("no print spooler with a queue PDF is reachable: start one with "
                  "eval \"$(scripts/start-test-cups.sh /tmp/cups)\"");
        }
        if (!queueExists(kRejecting)) {
            QVERIFY(run("lpadmin",
                {"-p", kRejecting, "-E", "-v", "cups-pdf:/", "-P", "/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd"}));
        }
        QVERIFY(run("cupsreject", {kRejecting}));
    }

    // Both receipts, the statement and the kitchen ticket go through the PDF queue.
    void everyFormReachesThePdfQueue()
    {
        qputenv("PRINTER", kQueue);
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedTwoRoomBill();
        SeedCard("8001", "金卡", 8, 5, false, true, Money::fromDouble(500));
        fx.exec("update dycsb set gsmc='星光KTV', dz='人民路1号'");
        AppSettings().ss_dy = "是";
        AppSettings().strleft = "20";
        const QDateTime since = QDateTime::currentDateTime();

        ChooseRooms({"A01"});
        const CheckoutResult cash = CommitCheckout(RoomInput(MethodCash));
        QVERIFY(cash.ok);
        QCOMPARE(PrintCheckoutReceipt(cash.bill), QString());
        const QString receipt = submittedText(checkoutReceipt().report(), fx.folder());
        QVERIFY2(receipt.contains("星光KTV") && receipt.contains("现金结帐") && receipt.contains("总计栏")
                && receipt.contains("170"),
            qPrintable(receipt));

        ChooseRooms({"B02"});
        CheckoutInput card = RoomInput(MethodStoredCard);
        card.cardNo = "8001";
        const CheckoutResult stored = CommitCheckout(card);
        QVERIFY(stored.ok);
        QCOMPARE(PrintCheckoutReceipt(stored.bill), QString());
        const QString cardReceipt = submittedText(cardCheckoutReceipt().report(), fx.folder());
        QVERIFY2(cardReceipt.contains("会员卡号") && cardReceipt.contains("原余额") && cardReceipt.contains("500"),
            qPrintable(cardReceipt));

        // The statement and the ticket of an open room, with a taste note longer than its cell.
        fx.exec("insert into ftb(fjh, fjmc, fjzt, zdlsh) values('K9', 'K9 小包', '占用', 'XH9')");
        fx.exec(
            "insert into ftxhmxlsb(fjh, fjmc, zdlsh, reallsh, djsj, xmmc, xmmcbz, dl, sl, yfhdj, xsje, zkhje, "
            "dw, dyf, kwsm) values('K9', 'K9 小包', 'XH9', 'XH9', '2026-12-20 20:00:00', '红烧鱼', '红烧鱼', '收银台', "
            "2, 380000, 760000, 760000, '份', '否', '少辣，不要香菜，葱姜蒜分开装，鱼要现杀的，尽快上菜，谢谢师傅')");
        PreviewsPrinted printed(fx.folder());
        QVERIFY(PrintStatement("select * from ftxhmxlsb where fjh= :fjh order by dl", {{"fjh", "K9"}}, "结帐前预打印"));
        QVERIFY(PrintRoomKitchenTicket("K9"));
        QCOMPARE(printed.failures, QStringList({QString(), QString()}));
        QVERIFY2(printed.texts[0].contains("预打印结算单") && printed.texts[0].contains("红烧鱼")
                && printed.texts[0].contains("76.00"),
            qPrintable(printed.texts[0]));
        QVERIFY2(printed.texts[1].contains("厨部报表") && printed.texts[1].contains("红烧鱼")
                && QString(printed.texts[1])
                       .remove(QRegularExpression("\\s"))
                       .contains("鱼要现杀的，尽快上菜，谢谢师傅"),
            qPrintable(printed.texts[1]));

        // The queue finished the four jobs and wrote one-page PDFs: one per title at least (the two
        // receipts share a title, which the spooler writes as one file or as two).
        QCOMPARE(completedJobsSince(since, 4), 4);
        const QStringList files = spooledFiles(since, 3);
        QVERIFY2(files.size() >= 3, qPrintable(files.join(QLatin1Char(','))));
        // The spooler's own fonts carry no text layer for Chinese, so the page count is what is read here.
        for (const QString& f : files)
            QTRY_COMPARE_WITH_TIMEOUT(PdfPages(f), 1, 10000);
        qunsetenv("PRINTER");
    }

    // A queue that refuses jobs: the failure is said, the bill stands, the reprint is named.
    void refusedJobIsReported()
    {
        qputenv("PRINTER", kRejecting);
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedTwoRoomBill();
        AppSettings().ss_dy = "是";
        ChooseRooms({"A01"});
        const CheckoutResult r = CommitCheckout(RoomInput(MethodCash));
        QVERIFY(r.ok);
        const QString failure = PrintCheckoutReceipt(r.bill);
        QVERIFY2(failure.contains("帐单补打印") && failure.contains("不接受打印任务") && failure.contains(kRejecting),
            qPrintable(failure));
        QCOMPARE(fx.count("ftxhhzb"), 1);

        BandedReport& ticket = checkoutReceipt().report();
        QVERIFY(!ticket.print());
        QCOMPARE(fx.prompts.texts().size(), 1);
        QVERIFY(fx.prompts.texts().first().startsWith("打印失败："));
        qunsetenv("PRINTER");
    }
};

KARVEX_TEST(TestSpoolerPrinting)
#include "test_spooler_printing.moc"
