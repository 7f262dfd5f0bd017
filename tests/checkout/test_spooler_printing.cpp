// Printing through a real print spooler with a PDF queue: what the spooler wrote, a refused job, no
// spooler at all, from the forms' previews as well as directly, and the paper each job carries.
#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include "checkout/checkout_commit.h"
#include "checkout/receipts.h"
#include "checkout/settled_bill_receipts.h"
#include "checkout/settled_bill_screens.h"
#include "checkout_commit_seed.h"
#include "core/db.h"
#include "core/settings.h"
#include "frontdesk/consumption_prints.h"
#include "frontdesk/deposit_receipt.h"
#include "members/card_movements_query.h"
#include "members/card_vouchers.h"
#include "reports/report_forms.h"
#include "support/fixture.h"
#include "support/pdf_text.h"
#include "support/spooler.h"

namespace {

// A PDF file as pdfinfo gives it: its pages and the size of its sheet in points.
struct PdfPage {
    int pages = 0;
    QSizeF points;
};
PdfPage PdfInfo(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return {};
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const auto field = [&](const char* pattern) {
        return QRegularExpression(QString::fromLatin1(pattern), QRegularExpression::MultilineOption).match(out);
    };
    const QRegularExpressionMatch size = field("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts");
    return {field("^Pages:\\s+(\\d+)").captured(1).toInt(),
        QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble())};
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

// Room K9, open, with one kitchen line not yet sent whose taste note is longer than its cell.
void SeedKitchenRoom(TestFixture& fx)
{
    fx.exec("insert into ftb(fjh, fjmc, fjzt, zdlsh) values('K9', 'K9 小包', '占用', 'XH9')");
    fx.exec("insert into ftxhmxlsb(fjh, fjmc, zdlsh, reallsh, djsj, xmmc, xmmcbz, dl, sl, yfhdj, xsje, zkhje, "
            "dw, dyf, kwsm) values('K9', 'K9 小包', 'XH9', 'XH9', '2026-12-20 20:00:00', '红烧鱼', '红烧鱼', '收银台', "
            "2, 380000, 760000, 760000, '份', '否', '少辣，不要香菜，葱姜蒜分开装，鱼要现杀的，尽快上菜，谢谢师傅')");
}

const QString kRefused = QStringLiteral("打印失败：打印机“%1”现在不接受打印任务。").arg(QLatin1String(kRejectingQueue));
const QString kNoPrinter = QStringLiteral("没有可用的打印机，无法打印。");

} // namespace

class TestSpoolerPrinting : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { REQUIRE_TEST_SPOOLER(); }

    // Both receipts, the statement and the kitchen ticket go through the PDF queue.
    void everyFormReachesThePdfQueue()
    {
        DefaultPrinter queue(kPdfQueue);
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedTwoRoomBill();
        SeedCard("8001", "金卡", 8, 5, false, true, Money::fromDouble(500));
        fx.exec("update dycsb set gsmc='星光KTV', dz='人民路1号'");
        AppSettings().printBillAtCheckout = true;
        AppSettings().printLeftMargin = "20";
        const QDateTime since = QDateTime::currentDateTime();
        const int lastJob = LastJobId();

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
        SeedKitchenRoom(fx);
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
        const QList<SpooledJob> jobs = CompletedJobsAfter(kPdfQueue, lastJob, 4);
        QCOMPARE(std::count_if(jobs.begin(), jobs.end(), [](const SpooledJob& j) { return j.completed; }), 4);
        const QStringList files = spooledFiles(since, 3);
        QVERIFY2(files.size() >= 3, qPrintable(files.join(QLatin1Char(','))));
        // The spooler's own fonts carry no text layer for Chinese, so the page count is what is read here.
        for (const QString& f : files)
            QTRY_COMPARE_WITH_TIMEOUT(PdfInfo(f).pages, 1, 10000);
    }

    // A queue that refuses jobs: the failure is said, the bill stands, the reprint is named.
    void refusedJobIsReported()
    {
        DefaultPrinter queue(kRejectingQueue);
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedTwoRoomBill();
        AppSettings().printBillAtCheckout = true;
        ChooseRooms({"A01"});
        const CheckoutResult r = CommitCheckout(RoomInput(MethodCash));
        QVERIFY(r.ok);
        const QString failure = PrintCheckoutReceipt(r.bill);
        QVERIFY2(
            failure.contains("帐单补打印") && failure.contains("不接受打印任务") && failure.contains(kRejectingQueue),
            qPrintable(failure));
        QCOMPARE(fx.count("ftxhhzb"), 1);

        BandedReport& ticket = checkoutReceipt().report();
        QVERIFY(!ticket.print());
        QCOMPARE(fx.prompts.texts().size(), 1);
        QVERIFY(fx.prompts.texts().first().startsWith("打印失败："));
    }

    // 打印 in a form's preview submits the job as a direct print does: the preview closes when the
    // queue took it; a refusing queue or no spooler is said, the preview stays open, no file is
    // written in the printer's stead, and the kitchen's lines stay due.
    void previewPrintsOrSaysWhyNot_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("spooler");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("media");
        const QList<std::pair<const char*, const char*>> forms = {{"statement", "iso_a4_210x297mm"},
            {"kitchen ticket", "iso_b5_176x250mm"}, {"reprint", "iso_a4_210x297mm"}, {"report", "iso_a4_210x297mm"}};
        for (const auto& [form, media] : forms) {
            QTest::addRow("%s, queue takes it", form) << form << "PDF" << QString() << media;
            QTest::addRow("%s, queue refuses", form) << form << "refusing" << kRefused << media;
            QTest::addRow("%s, no spooler", form) << form << "none" << kNoPrinter << media;
        }
    }
    void previewPrintsOrSaysWhyNot()
    {
        QFETCH(QString, form);
        QFETCH(QString, spooler);
        QFETCH(QString, failure);
        QFETCH(QString, media);
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedTwoRoomBill();
        SeedKitchenRoom(fx);
        QString billNumber;
        if (form == "reprint") {
            ChooseRooms({"A01"});
            const CheckoutResult settled = CommitCheckout(RoomInput(MethodCash));
            QVERIFY(settled.ok);
            billNumber = settled.bill.billNumber;
        }
        const CaseSpooler printer(spooler);
        const QDateTime since = QDateTime::currentDateTime();
        const int lastJob = spooler == "none" ? 0 : LastJobId();
        QString title;
        bool printActionFound = false;
        bool closed = false;
        fx.prompts.onDialog([&](QDialog* d) {
            title = d->windowTitle();
            if (auto* print = d->findChild<QAction*>("printAction")) {
                printActionFound = true;
                print->trigger();
            }
            closed = d->result() == QDialog::Accepted;
            return d->result();
        });
        if (form == "statement")
            QVERIFY(
                PrintStatement("select * from ftxhmxlsb where fjh= :fjh order by dl", {{"fjh", "K9"}}, "结帐前预打印"));
        else if (form == "kitchen ticket")
            QVERIFY(PrintRoomKitchenTicket("K9"));
        else if (form == "reprint")
            PreviewSettledReceipt(FillBillReprint(billNumber), nullptr);
        else
            MakeListReport("营业报表", {{"日期", "djrq", 20, {}}}, {{{"djrq", "2026-12-20"}}})->preview();
        QVERIFY(printActionFound);
        QCOMPARE(fx.prompts.texts(), failure.isEmpty() ? QStringList() : QStringList {failure});
        QCOMPARE(closed, failure.isEmpty());
        QCOMPARE(fx.count("ftxhmxlsb", "fjh='K9' and dyf='否'"), form == "kitchen ticket" && failure.isEmpty() ? 0 : 1);
        const QFileInfo stray(QDir::home().filePath(title + ".pdf"));
        QVERIFY2(!stray.exists() || stray.lastModified() < since.addSecs(-1), qPrintable(stray.filePath()));
        if (spooler == "PDF") {
            const QList<SpooledJob> jobs = CompletedJobsAfter(kPdfQueue, lastJob, 1);
            QCOMPARE(jobs.size(), 1);
            QCOMPARE(jobs.first().title, title);
            QVERIFY(jobs.first().completed);
            QCOMPARE(jobs.first().media, media);
        }
    }

    // A direct print asks the queue for its form's paper and orientation, and the queue prints on
    // that sheet (without them a B5 voucher came out scaled onto the queue's A4); a landscape form
    // comes out turned on its sheet.
    void directPrintCarriesItsPaper_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("media");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSizeF>("sheet");
        const QSizeF b5(498.9, 708.7), a4(595.3, 841.9);
        QTest::newRow("card voucher, B5") << "card voucher"
                                          << "iso_b5_176x250mm" << 3 << b5;
        QTest::newRow("deposit receipt, B5") << "deposit receipt"
                                             << "iso_b5_176x250mm" << 3 << b5;
        QTest::newRow("checkout receipt, A4") << "checkout receipt"
                                              << "iso_a4_210x297mm" << 3 << a4;
        QTest::newRow("recharge list, A4 landscape") << "recharge list"
                                                     << "iso_a4_210x297mm" << 4 << a4;
    }
    void directPrintCarriesItsPaper()
    {
        QFETCH(QString, form);
        QFETCH(QString, media);
        QFETCH(int, orientation);
        QFETCH(QSizeF, sheet);
        DefaultPrinter queue(kPdfQueue);
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        const QDateTime since = QDateTime::currentDateTime();
        const int lastJob = LastJobId();
        if (form == "card voucher") {
            QVERIFY(
                MakeCardVoucher({"8001", "王五", "26-12-20", "收银员", Money::fromDouble(500), Money::fromDouble(600)})
                    ->print());
        } else if (form == "deposit receipt") {
            PrintDepositReceipt({"星光KTV", "A01 大包", "2026-12-20 20:00:00", "100", "收银员"}, false);
        } else if (form == "checkout receipt") {
            SeedTwoRoomBill();
            AppSettings().printBillAtCheckout = true;
            ChooseRooms({"A01"});
            const CheckoutResult r = CommitCheckout(RoomInput(MethodCash));
            QVERIFY(r.ok);
            QCOMPARE(PrintCheckoutReceipt(r.bill), QString());
        } else {
            QVERIFY(RechargeQueryReport()->print());
        }
        QVERIFY(fx.prompts.texts().isEmpty());
        const QList<SpooledJob> jobs = CompletedJobsAfter(kPdfQueue, lastJob, 1);
        QCOMPARE(jobs.size(), 1);
        QVERIFY(jobs.first().completed);
        QCOMPARE(jobs.first().media, media);
        QCOMPARE(jobs.first().orientation, orientation);
        // The queue's output: the newest file it wrote, now that the job is done.
        const QStringList files = spooledFiles(since, 1);
        QVERIFY(!files.isEmpty());
        const QSizeF printed = PdfInfo(files.first()).points;
        QVERIFY2(qAbs(printed.width() - sheet.width()) < 2 && qAbs(printed.height() - sheet.height()) < 2,
            qPrintable(QStringLiteral("%1: %2 x %3 pt").arg(files.first()).arg(printed.width()).arg(printed.height())));
    }
};

KARVEX_TEST(TestSpoolerPrinting)
#include "test_spooler_printing.moc"
