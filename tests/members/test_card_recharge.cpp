// Card recharge: lookup and picker, the guarded balance update, the vouchers, the daily report, the refusals.
#include <QCheckBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/globals.h"
#include "members/card_recharge.h"
#include "members/card_records.h"
#include "members/recharge_window.h"
#include "members_seed.h"
#include "platform/widgets/task_windows.h"
#include "support/spooler.h"

namespace {

// The three cards cover the cases a recharge tells apart: 1001 can be recharged, 1002 is a
// stored-value card marked as lost, and 2001 is a plain card.
void seed(TestFixture& fx)
{
    fx.loginAs("001", "收银员");
    // Differs from the 01 stored with the cards, so the test can see that a recharge writes the
    // current branch into fd.
    fx.settings().branchCode = "F2";
    AddCardType(fx, "金卡", true, true);
    AddCardType(fx, "银卡", false, false);
    // Amounts are stored in ten-thousandths: ye 5000000 is a balance of 500 and cvalue 10000000 is
    // 1000. kbz 是 marks the cards that the lookup offers.
    fx.exec("insert into fkb(khkh,khmc,tell,cvalue,ye,kbz,klx,fd) values"
            "('1001','王五','139',10000000,5000000,'是','金卡','01'),"
            "('1002','赵六','138',0,0,'是','金卡','01'),"
            "('2001','钱七','137',0,0,'否','银卡','01')");
    // gsflag Y marks 1002 as lost; the other two are not.
    fx.exec("insert into gsb(khkh,sfzh,gsflag) values('1001','王五','N'),('1002','赵六','Y'),('2001','钱七','N')");
}

// Builds what the form would hand over. shown is the balance the operator saw, which RechargeCard
// compares with the stored one. Name and phone stay those of 1001 even when another card is
// passed.
RechargeRequest request(const QString& shown, const QString& cash, const QString& credit, const QString& card = "1001")
{
    return {card, "王五", "139", shown, cash, credit};
}

// Sets the global rechargeWindow before the window is shown, as a task window. The tests that open
// one close it through CloseTaskWindow at their end.
RechargeWindow* openWindow()
{
    auto* w = new RechargeWindow;
    rechargeWindow = w;
    ShowTaskWindow(w);
    return w;
}

} // namespace

// Lets the test data table hold a RechargeRequest as a column type and QFETCH read it back.
Q_DECLARE_METATYPE(RechargeRequest)

class TestCardRecharge : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rechargeThroughTheForm()
    {
        TestFixture fx;
        seed(fx);
        RechargeWindow* w = openWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("卡充值"));
        // "10" matches two stored-value cards: the picker offers them, the second is taken.
        QTest::keyClicks(Control<QLineEdit>(w, "Edit6"), "10");
        int offered = 0;
        // Handles the picker when it opens, so it must be set before the Enter key that brings the
        // picker up. Its return value stands for the result of the dialog.
        fx.prompts.onDialog([&](QDialog* d) {
            auto* p = static_cast<CardPickerDialog*>(d);
            offered = Control<QTableView>(p, "DBGrid1")->model()->rowCount();
            Control<QTableView>(p, "DBGrid1")->selectRow(0);
            Control<QPushButton>(p, "BitBtn1")->click();
            return p->result();
        });
        QTest::keyClick(Control<QLineEdit>(w, "Edit6"), Qt::Key_Return);
        // The lost card 1002 is among the two: the lookup does not leave out lost cards, they are
        // refused only when the recharge is made.
        QCOMPARE(offered, 2);
        QCOMPARE(Control<QLineEdit>(w, "Edit1")->text(), QStringLiteral("王五"));
        // 5000000 in ye shows as 500 and 10000000 in cvalue as 1000.
        QCOMPARE(Control<QLineEdit>(w, "Edit4")->text(), QStringLiteral("500"));
        QCOMPARE(Control<QLineEdit>(w, "Edit3")->text(), QStringLiteral("1000"));
        // Pay 1000, credit 1200.
        QTest::keyClicks(Control<QLineEdit>(w, "Edit7"), "1000");
        QTest::keyClick(Control<QLineEdit>(w, "Edit7"), Qt::Key_Return);
        // Enter in the cash field copies the cash into the credit, which suits the usual case
        // where both are equal.
        QCOMPARE(Control<QLineEdit>(w, "Edit5")->text(), QStringLiteral("1000"));
        // The credit typed replaces the copied cash; Enter leads to "充值", and Enter there recharges.
        QTest::keyClicks(Control<QLineEdit>(w, "Edit5"), "1200");
        QCOMPARE(Control<QLineEdit>(w, "Edit5")->text(), QStringLiteral("1200"));
        QTest::keyClick(Control<QLineEdit>(w, "Edit5"), Qt::Key_Return);
        QCOMPARE(w->focusWidget(), Control<QPushButton>(w, "spSkinButton3"));
        Control<QCheckBox>(w, "CheckBox1")->setChecked(true);
        // Must exist before the recharge, because the voucher is printed in the course of it.
        ReportCatcher reports;
        QTest::keyClick(Control<QPushButton>(w, "spSkinButton3"), Qt::Key_Return);
        // The balance grows by the credit and not by the cash: 500 + 1200 = 1700.
        QCOMPARE(fx.prompts.last(),
            QStringLiteral("卡原余额为:500\n\r\n\r本次充值:1000\n\r\n\r本次可消费金额:1200\n\r\n\r"
                           "现余额:1700\n\r\n\r     充值成功!"));
        // ye rises by the credit, 5000000 + 12000000 = 17000000, while cvalue rises by the cash,
        // 10000000 + 10000000 = 20000000. The branch changes from 01 to F2.
        QCOMPARE(fx.scalar("select ye || '/' || cvalue || '/' || fd from fkb where khkh='1001'").toString(),
            QStringLiteral("17000000/20000000/F2"));
        // The voucher keeps the old and new balance, then the credit in czje and the cash in xsje.
        // sfzh takes 139, the card's tell value. The number holds the day as 261220 and ends in a
        // four-digit serial, 0001 for the first.
        QCOMPARE(fx.scalar("select czpzh || '/' || khkh || '/' || sfzh || '/' || yye || '/' || xye || '/' || czje || "
                           "'/' || xsje "
                           "|| '/' || fkbz || '/' || jsr || '/' || dczrq from czpzb")
                     .toString(),
            QStringLiteral("CZ2612200010001/1001/139/5000000/17000000/12000000/10000000/否/收银员/2026-12-20"));
        QCOMPARE(reports.outputs, QList<ReportOutput> {ReportOutput::Print});
        // The voucher spells the new balance in words: 壹仟柒佰元整 is 1700.
        QVERIFY2(reports.texts.first().contains("充值凭证表") && reports.texts.first().contains("CZ2612200010001")
                && reports.texts.first().contains("壹仟柒佰元整") && reports.texts.first().contains("500"),
            qPrintable(reports.texts.first()));
        QVERIFY(Control<QLineEdit>(w, "Edit6")->text().isEmpty() && Control<QLineEdit>(w, "Edit4")->text().isEmpty());
        QCOMPARE(w->focusWidget(), Control<QLineEdit>(w, "Edit6")); // ready for the next card

        // Nothing found: plain cards are never offered.
        Control<QLineEdit>(w, "Edit6")->setText("20");
        w->lookUpCard();
        QCOMPARE(fx.prompts.last(), QStringLiteral("没有您需要查询的数据(或者您输入的卡号不是储值卡)！"));
        CloseTaskWindow(w);
    }

    void editingTheNumberDropsTheLookedUpCard()
    {
        TestFixture fx;
        seed(fx);
        RechargeWindow* w = openWindow();
        Control<QLineEdit>(w, "Edit6")->setText("1001");
        w->lookUpCard();
        // Removing one digit leaves 100, which is no longer the card that was looked up, so its
        // balance must go from the form as well.
        QTest::keyClick(Control<QLineEdit>(w, "Edit6"), Qt::Key_Backspace);
        QVERIFY(Control<QLineEdit>(w, "Edit4")->text().isEmpty());
        // Both amounts are valid, so the missing lookup is the only thing left to refuse.
        Control<QLineEdit>(w, "Edit7")->setText("100");
        Control<QLineEdit>(w, "Edit5")->setText("100");
        const QString before = CardTablesSnapshot();
        Control<QPushButton>(w, "spSkinButton3")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("请先进行查询！"));
        QCOMPARE(CardTablesSnapshot(), before);
        CloseTaskWindow(w);
    }

    void refusals_data()
    {
        QTest::addColumn<RechargeRequest>("request");
        QTest::addColumn<QString>("message");
        QTest::newRow("not looked up") << request("", "100", "100", "") << "请先进行查询！";
        // The shown balance of 0 matches the stored one, so the loss flag alone causes the
        // refusal.
        QTest::newRow("lost") << request("0", "100", "100", "1002") << "此卡已挂失!";
        // An empty credit has a message of its own, while an empty cash field below shares the one
        // for invalid cash.
        QTest::newRow("credit empty") << request("500", "100", "") << "本次充值金额不能为空!";
        QTest::newRow("credit 0") << request("500", "100", "0") << "可消费金额必须是大于0的数字！";
        QTest::newRow("credit 0.00") << request("500", "100", "0.00") << "可消费金额必须是大于0的数字！";
        QTest::newRow("credit negative") << request("500", "100", "-5") << "可消费金额必须是大于0的数字！";
        QTest::newRow("credit no number") << request("500", "100", "1..2") << "可消费金额必须是大于0的数字！";
        // The limits differ: cash may be 0 by its message, but the credit must be above 0.
        QTest::newRow("cash empty") << request("500", "", "100") << "收现金额必须是不小于0的数字！";
        QTest::newRow("cash negative") << request("500", "-1", "100") << "收现金额必须是不小于0的数字！";
        QTest::newRow("cash no number") << request("500", "abc", "100") << "收现金额必须是不小于0的数字！";
        QTest::newRow("shown balance no number") << request("x", "100", "100") << "请先进行查询！";
        // The stored balance is 500. A difference in either direction is refused, even one of 0.01
        // as in the next row, because the operator decided on a balance that no longer holds.
        QTest::newRow("stale balance, shown higher") << request("550", "100", "100") << StaleBalanceText();
        QTest::newRow("stale balance, shown lower") << request("499.99", "100", "100") << StaleBalanceText();
        // Card 2001 exists in fkb but is no stored-value card, so it gets the same answer as a
        // number that does not exist.
        QTest::newRow("plain card") << request("0", "100", "100", "2001") << "会员不存在!";
        QTest::newRow("no such card") << request("0", "100", "100", "9999") << "会员不存在!";
    }
    void refusals()
    {
        QFETCH(RechargeRequest, request);
        QFETCH(QString, message);
        TestFixture fx;
        seed(fx);
        const QString before = CardTablesSnapshot();
        // Calls the function without a window, so these checks hold for every caller and not just
        // for the form. request is the fetched row here and hides the helper of that name.
        QCOMPARE(RechargeCard(request).refusal, message);
        QCOMPARE(CardTablesSnapshot(), before);
    }

    void serialsPast9999AreRefused()
    {
        TestFixture fx;
        seed(fx);
        // Puts the last used serial of the day at 9998, so one more number, 9999, is left.
        fx.exec("insert into czpzb(czpzh,dczrq) values('CZ2612200019998','2026-12-20')");
        QCOMPARE(RechargeCard(request("500", "1", "1")).voucherNo, QStringLiteral("CZ2612200019999"));
        const QString before = CardTablesSnapshot();
        // The first recharge credited 1, so the balance passed must be 501. With 500 the call
        // would be refused as stale and never show that the numbers are used up.
        QCOMPARE(RechargeCard(request("501", "1", "1")).refusal, RechargeVouchersUsedUpText());
        QCOMPARE(CardTablesSnapshot(), before);
    }

    void reprintAndDailyReport()
    {
        TestFixture fx;
        seed(fx);
        const RechargeResult r = RechargeCard(request("500", "1000", "1200"));
        QVERIFY2(r.refusal.isEmpty(), qPrintable(r.refusal));
        // A voucher of the day before with cash of 3000. If the daily report took it in, its total
        // would be 4000.00 instead of 1000.00.
        fx.exec("insert into czpzb(czpzh,khkh,khmc,jsr,yye,xye,czje,xsje,fd,dczrq,fkbz) values"
                "('CZ2612190010001','1002','赵六','收银员',0,0,0,30000000,'01','2026-12-19','是')");
        RechargeWindow* w = openWindow();
        ReportCatcher reports;
        fx.prompts.onDialog([](QDialog* d) {
            // Typed without the leading CZ, the number still finds its voucher.
            static_cast<QInputDialog*>(d)->setTextValue("2612200010001");
            return int(QDialog::Accepted);
        });
        Control<QAction>(w, "N1")->trigger();
        fx.prompts.onDialog([](QDialog* d) {
            static_cast<QInputDialog*>(d)->setTextValue("cz2612200019999");
            return int(QDialog::Accepted);
        });
        Control<QAction>(w, "N1")->trigger(); // no such voucher: nothing
        // One title after two attempts: the unknown number opened no report.
        QCOMPARE(reports.titles, QStringList {"Selvane充值凭证表"});
        QVERIFY(reports.texts.first().startsWith("Selvane充值凭证表"));
        // A reprint opens as a preview, while the recharge itself sends the voucher to the
        // printer.
        QCOMPARE(reports.outputs, QList<ReportOutput> {ReportOutput::Preview});
        // The reprint shows the credited amount.
        QVERIFY2(reports.texts.first().contains("1200") && reports.texts.first().contains("2026-12-20 21:05:09"),
            qPrintable(reports.texts.first()));

        Control<QPushButton>(w, "spSkinButton1")->click();
        QCOMPARE(reports.titles.last(), QStringLiteral("充值日报表"));
        const QString report = reports.texts.last();
        // The daily total adds up the cash, 1000.00, and not the credit of 1200.
        QVERIFY2(report.contains("CZ2612200010001") && !report.contains("CZ2612190010001")
                && report.contains("合计: 1000.00") && report.contains("收银员"),
            qPrintable(report));
        // No voucher carries this day, so the second click must bring up no report and the titles
        // stay at two: the reprint and the first daily report.
        BusinessDate = QDate(2026, 12, 18);
        Control<QPushButton>(w, "spSkinButton1")->click();
        QCOMPARE(reports.titles.size(), 2);
        CloseTaskWindow(w);
    }

    // A voucher that does not print leaves the recharge done, and its message follows "充值成功!".
    void printFailureFollowsTheSuccess_data()
    {
        QTest::addColumn<bool>("spooler");
        QTest::addColumn<QString>("failure");
        QTest::newRow("queue refuses")
            << true << QStringLiteral("打印失败：打印机“%1”现在不接受打印任务。").arg(QLatin1String(kRejectingQueue));
        QTest::newRow("no spooler") << false << QStringLiteral("没有可用的打印机，无法打印。");
    }
    void printFailureFollowsTheSuccess()
    {
        QFETCH(bool, spooler);
        QFETCH(QString, failure);
        // Only the row with the refusing queue needs the test spooler; the other one works without
        // any.
        if (spooler)
            REQUIRE_TEST_SPOOLER();
        // Kept for the whole test, so the printer state it sets still applies when the recharge
        // prints.
        const CaseSpooler printer(spooler ? "refusing" : "none");
        TestFixture fx;
        seed(fx);
        RechargeWindow* w = openWindow();
        Control<QLineEdit>(w, "Edit6")->setText("1001");
        w->lookUpCard();
        Control<QLineEdit>(w, "Edit7")->setText("100");
        Control<QLineEdit>(w, "Edit5")->setText("120");
        Control<QCheckBox>(w, "CheckBox1")->setChecked(true);
        Control<QPushButton>(w, "spSkinButton3")->click();
        // The list fixes the order as well: the success with 500 + 120 = 620 comes first and the
        // printer's failure after it.
        QCOMPARE(fx.prompts.texts(),
            QStringList({QStringLiteral("卡原余额为:500\n\r\n\r本次充值:100\n\r\n\r本次可消费金额:120\n\r\n\r"
                                        "现余额:620\n\r\n\r     充值成功!"),
                failure}));
        QCOMPARE(fx.prompts.entries.last().kind, PromptResponder::Error);
        // 5000000 + 1200000 = 6200000, with one voucher row: the failed print undid neither the
        // balance nor the voucher.
        QCOMPARE(fx.scalar("select ye from fkb where khkh='1001'").toLongLong(), 6200000);
        QCOMPARE(fx.count("czpzb"), 1);
        CloseTaskWindow(w);
    }
};

KARVEX_TEST(TestCardRecharge)
#include "test_card_recharge.moc"
