// The deposit receipt: its text, its preview from the opening dialog and its print after opening.
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

#include "core/globals.h"
#include "frontdesk/deposit_receipt.h"
#include "frontdesk/opening_dialog.h"
#include "frontdesk/room_ops.h"
#include "frontdesk_data.h"
#include "platform/report/report.h"

// Reports are collected through the hook instead of being printed. Qt Test runs init() and
// cleanup() around each test function and each data row, so every run starts with an empty list.
class TestDepositReceipt : public QObject {
    Q_OBJECT

    struct Printed {
        // Tells a preview from a real print, the one difference between the two buttons' reports
        // that the text would not show.
        ReportOutput output;
        QStringList lines;
    };
    QList<Printed> m_printed;

private Q_SLOTS:
    void init()
    {
        m_printed.clear();
        SetReportHook([this](BandedReport& r, ReportOutput o) {
            m_printed.append({o, r.textLines()});
            return true;
        });
    }
    // Runs after a failed test too, so the hook, which points at this object, does not stay
    // installed between tests.
    void cleanup() { SetReportHook({}); }

    void previewShowsThePickedTimeAndDeposit()
    {
        TestFixture fx;
        fx.loginAs(QStringLiteral("c1"), QStringLiteral("张三"));
        fx.exec(QStringLiteral("update dycsb set gsmc='星光KTV'"));
        AddRoom(fx, {QStringLiteral("A01")});
        OpeningDialog dialog;
        Control<QLineEdit>(&dialog, "Edit3")->setText(QStringLiteral("A01 大包"));
        dialog.prepare();
        Control<QLineEdit>(&dialog, "Edit7")->setText(QStringLiteral("300"));
        // Date and time come from two separate editors and are joined on the receipt as 2026-12-21
        // 01:30:00. They are set after prepare(), like the deposit, so the receipt must read the
        // editors at the moment of the click.
        Control<QDateEdit>(&dialog, "dtrq")->setDate(QDate(2026, 12, 21));
        Control<QTimeEdit>(&dialog, "dtsj")->setTime(QTime(1, 30, 0));
        Control<QPushButton>(&dialog, "spSkinButton2")->click();
        QCOMPARE(m_printed.size(), 1);
        QCOMPARE(m_printed[0].output, ReportOutput::Preview);
        // The whole list is compared, which fixes the order and number of lines as well as their
        // text.
        QCOMPARE(m_printed[0].lines,
            (QStringList {QStringLiteral("星光KTV"), QStringLiteral("押金收款收据"), QStringLiteral("包厢:A01 大包"),
                QStringLiteral("开始时间:2026-12-21 01:30:00"), QStringLiteral("预交包厢费:300元"),
                QStringLiteral("操作员:张三"), QStringLiteral("欢迎光临")}));
        QCOMPARE(RoomField(fx, QStringLiteral("A01"), QStringLiteral("fjzt")),
            RoomStateWord(RoomState::Free)); // a preview opens nothing
    }

    void printedAfterOpeningOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("print");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void printedAfterOpeningOnlyWhenAsked()
    {
        QFETCH(bool, print);
        TestFixture fx;
        AddRoom(fx, {QStringLiteral("A01")});
        OpeningDialog dialog;
        Control<QLineEdit>(&dialog, "Edit3")->setText(QStringLiteral("A01 大包"));
        dialog.prepare();
        // The answer has to be in place before the click, because the question about printing is
        // asked while the click is being handled.
        fx.prompts.answer(print);
        Control<QPushButton>(&dialog, "spSkinButton5")->click();
        // The room is opened whichever answer is given; the answer decides only whether a receipt
        // follows.
        QCOMPARE(RoomField(fx, QStringLiteral("A01"), QStringLiteral("fjzt")), RoomStateWord(RoomState::Occupied));
        QCOMPARE(m_printed.size(), print ? 1 : 0);
        if (print) {
            QCOMPARE(m_printed[0].output, ReportOutput::Print);
            // Edit7 was left empty here, so the amount between the label and 元 is blank, not 0.
            QVERIFY(m_printed[0].lines.contains(QStringLiteral("预交包厢费:元")));
        }
    }

    void rendersToPdf()
    {
        TestFixture fx;
        BandedReport report;
        // Filled directly, without dialog or hook. The values are company, room, start time,
        // deposit and operator, in that order.
        FillDepositReceipt(report,
            {QStringLiteral("星光KTV"), QStringLiteral("A01 大包"), QStringLiteral("2026-12-20 21:05:09"),
                QStringLiteral("200"), QStringLiteral("张三")});
        const QString pdf = fx.folder() + QStringLiteral("receipt.pdf");
        QVERIFY(report.renderToPdf(pdf));
        // The size check rules out an empty or nearly empty file; the text itself is covered by
        // the preview test.
        QVERIFY(QFile(pdf).size() > 1000);
        QCOMPARE(report.pageCount(), 1);
    }
};

KARVEX_TEST(TestDepositReceipt)
#include "test_deposit_receipt.moc"
