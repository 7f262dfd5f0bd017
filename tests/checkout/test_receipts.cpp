// The receipts printed after a checkout or a later payment: fields by method, groups and totals, the printing switch.
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTest>

#include "checkout/checkout_commit.h"
#include "checkout/receipts.h"
#include "checkout/sign_bill_payment.h"
#include "checkout_commit_seed.h"
#include "core/db.h"
#include "core/globals.h"
#include "support/fixture.h"
#include "support/pdf_text.h"

namespace {

Money Yuan(double v)
{
    return Money::fromDouble(v);
}

// Settles A01 (and B02 when asked) and catches what the receipt would print.
struct Printed {
    // Stays false, with lines empty, when the report hook is not called; printingOff relies on
    // this.
    bool printed = false;
    // Holds the message of a refused checkout or of a failed print, so empty means that both steps
    // went through.
    QString error;
    QStringList lines;
    QString joined() const { return lines.join('\n'); }
};

// Commits the checkout and prints its receipt, with a hook that copies the report's text lines in
// place of paper output. The hook refers to the local p, so both return paths clear it; left
// installed, it would write to a dead object at the next report.
Printed SettleAndPrint(CheckoutInput in)
{
    Printed p;
    SetReportHook([&p](BandedReport& r, ReportOutput o) {
        p.printed = o == ReportOutput::Print;
        p.lines = r.textLines();
        return true;
    });
    const CheckoutResult res = CommitCheckout(in);
    if (!res.ok) {
        SetReportHook({});
        p.error = res.message;
        return p;
    }
    p.error = PrintCheckoutReceipt(res.bill);
    SetReportHook({});
    return p;
}

} // namespace

class TestReceipts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // "expected" texts must appear whole, "absent" ones not even as part of a line. The amounts
    // follow from A01's 170 and the rate and discount of the row.
    void fieldsByMethod_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<double>("discount");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");
        // A01: beer 4 (40), fruit 1 (30), room fee 1 (100): T 170.
        QTest::newRow("cash, no discount") << int(MethodCash) << false << 0.0
                                           << QStringList {"结帐状态： 现金结帐", "消费总金额 170", "结帐单号： KT001",
                                                  "开始时间： 2026-12-20 19:01:00"}
                                           << QStringList {"优惠金额：", "优惠后总金额:"};
        // The rate of 8 means 80% and bears on beer and fruit but not on the room fee: 70 × 0.8 +
        // 100 = 156. The discount of 5 then leaves 151.
        QTest::newRow("cash, manual 8, discount 5")
            << int(MethodCash) << true << 5.0 << QStringList {"消费总金额 156", "优惠金额： 5", "优惠后总金额: 151"}
            << QStringList {};
        // The 50 here is the part paid by voucher, not a reduction, so the final total stays at
        // 170.
        QTest::newRow("cash and voucher")
            << int(MethodCashVoucher) << false << 50.0
            << QStringList {"消费总金额 170", "其中赠卷金额 50", "优惠后总金额: 170"} << QStringList {};
        // The company's rate of 9.5 gives 70 × 0.95 + 100 = 166.5, and 6.5 off makes 160.
        QTest::newRow("sign bill") << int(MethodSignBill) << false << 6.5
                                   << QStringList {"结帐状态： 签单    D01 华美公司", "折扣后总金额 166.5",
                                          "优惠金额： 6.5", "优惠后总金额: 160"}
                                   << QStringList {};
        // The card's rate of 8 gives 156, less 4 is 152, and the balance falls from 500 to 348.
        // The total prints with two decimals here, unlike in the cash rows.
        QTest::newRow("stored-value card")
            << int(MethodStoredCard) << false << 4.0
            << QStringList {"会员卡号： 8001卡类型:金卡折扣:8", "原余额： 500", "现余额： 348", "折扣后总金额： 152",
                   "优惠金额： 4", "消费总金额： 156.00", "优惠后总金额: 152"}
            << QStringList {};
        // The rate of 9 gives 70 × 0.9 + 100 = 163. A card without stored value must show no
        // balance captions at all.
        QTest::newRow("plain card") << int(MethodPlainCard) << false << 0.0
                                    << QStringList {"会员卡号： 9001卡类型:银卡折扣:9", "折扣后总金额： 163",
                                           "消费总金额： 163.00"}
                                    << QStringList {"原余额：", "现余额：", "优惠金额："};
    }
    void fieldsByMethod()
    {
        QFETCH(int, method);
        QFETCH(bool, manual);
        QFETCH(double, discount);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedTwoRoomBill();
        // Both cards and the company exist in each row, so that the rows differ just in the input
        // passed to the checkout.
        SeedCard("8001", "金卡", 8, 0, false, true, Yuan(500));
        SeedCard("9001", "银卡", 9, 0, false, false, Yuan(0));
        fx.exec("insert into qddwb(dwbh,dwmc,zkd) values('D01','华美公司',9.5)");
        // B02 is seeded as well but not chosen; its lines would otherwise raise the 170 that the
        // expected amounts start from.
        ChooseRooms({"A01"});
        CheckoutInput in = RoomInput(method);
        in.manualDiscount = manual;
        // Set even when manualDiscount is false. The first row's undiscounted 170 shows that the
        // rate has no effect without the flag.
        in.manualRate = 8;
        in.discount = Yuan(discount);
        in.companyText = "D01 华美公司";
        in.cardNo = method == MethodPlainCard ? "9001" : "8001";
        const Printed p = SettleAndPrint(in);
        QVERIFY2(p.error.isEmpty(), qPrintable(p.error));
        QVERIFY(p.printed);
        const QString text = p.joined();
        // From here to the hand-written number come the fields that must print whatever the
        // payment method.
        QVERIFY2(text.contains("星光KTV") && text.contains("人民路1号"), qPrintable(text));
        QVERIFY(text.contains("台号： 大包A01"));
        QVERIFY(text.contains("服务员： 小王"));
        QVERIFY(text.contains("人数： 5"));
        QVERIFY(text.contains("结帐人： 收银员"));
        QVERIFY(text.contains("手工单号： S01"));
        // Each text whole: an amount in its shortest form ("170", not "170.00") where the layout gives no mask.
        for (const QString& e : expected)
            QVERIFY2(text.contains(QRegularExpression(QRegularExpression::escape(e) + "(\\s|$)")),
                qPrintable(e + "\n---\n" + text));
        // A plain substring search, so a caption left behind without a value fails too.
        for (const QString& a : absent)
            QVERIFY2(!text.contains(a), qPrintable(a + "\n---\n" + text));
    }

    // A sign bill or debt paid later: amounts 500 less 20 unless told, room fee 500 on one line.
    void laterPaymentFieldsByPath_data()
    {
        QTest::addColumn<bool>("signBill");
        QTest::addColumn<QString>("method");
        QTest::addColumn<double>("discount");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");
        // A sign bill labels its amount "折扣后总金额", while the debt rows paid in cash and voucher use
        // "消费总金额"; the absent lists keep the two from mixing. Here 500 less 20 gives 480.
        QTest::newRow("sign bill, cash with discount")
            << true << "现金结帐" << 20.0
            << QStringList {"结帐状态： 现金结帐", "折扣后总金额 500", "优惠金额： 20", "优惠后总金额: 480"}
            << QStringList {"消费总金额"};
        // With no voucher part a sign bill still prints the voucher caption with 0, whereas the
        // debt row with the same input leaves the caption out.
        QTest::newRow("sign bill, cash and voucher without voucher part")
            << true << "现金+赠卷" << 0.0 << QStringList {"折扣后总金额 500", "其中赠卷金额: 0"}
            << QStringList {"优惠金额：", "优惠后总金额:"};
        // As at checkout, the voucher's 100 is a share of the payment, so 500 remains the final
        // total.
        QTest::newRow("debt, cash and voucher")
            << false << "现金+赠卷" << 100.0 << QStringList {"消费总金额 500", "其中赠卷金额 100", "优惠后总金额: 500"}
            << QStringList {"折扣后总金额"};
        QTest::newRow("debt, cash and voucher without voucher part")
            << false << "现金+赠卷" << 0.0 << QStringList {"消费总金额 500"}
            << QStringList {"其中赠卷金额", "优惠后总金额:"};
        // 500 less 10 makes 490 due, which takes the card from 500 to 10.
        QTest::newRow("debt, stored-value card")
            << false << "储值卡结帐" << 10.0
            << QStringList {"会员卡号： K001卡类型:金卡折扣:8", "原余额： 500", "现余额： 10", "折扣后总金额： 490",
                   "优惠金额： 10", "消费总金额： 500.00", "优惠后总金额: 490"}
            << QStringList {};
        QTest::newRow("debt, plain card")
            << false << "非储值卡结帐" << 0.0 << QStringList {"会员卡号： K001卡类型:金卡折扣:8", "折扣后总金额： 500"}
            << QStringList {"原余额：", "现余额：", "优惠金额："};
    }
    void laterPaymentFieldsByPath()
    {
        QFETCH(bool, signBill);
        QFETCH(QString, method);
        QFETCH(double, discount);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        // No payment is committed: the receipt data is built by hand and goes straight to
        // FillLaterPaymentReceipt, so this covers the layout and not the amounts' calculation.
        TestFixture fx;
        SeedVenue();
        LaterPaymentReceipt r;
        r.signBill = signBill;
        // Both card methods contain "卡" and the cash methods do not.
        r.memberCard = method.contains("卡");
        r.room = "A01豪华包";
        r.billNumber = "XH001";
        r.openedAt = QDateTime(QDate(2026, 12, 19), QTime(19, 30));
        r.method = method;
        r.waiter = "小王";
        r.guests = 4;
        r.cashier = "收银员";
        r.handNumber = "S01";
        r.voucher = method == "现金+赠卷";
        r.discount = Yuan(discount);
        // For a card the discount is already taken off the amount due (500 − 10 = 490); for the
        // other methods due stays at 500.
        r.due = r.memberCard ? Yuan(500 - discount) : Yuan(500);
        // Must follow due. Voucher and card payments cover the whole amount due, the voucher being
        // part of it; plain cash pays due less the discount, 500 − 20 = 480.
        r.paid = r.voucher || r.memberCard ? r.due : r.due - r.discount;
        r.cardNo = "K001";
        r.cardType = "金卡";
        r.cardRate = 8;
        // Compared whole on purpose: "非储值卡结帐" contains "储值卡" too, so a contains() test would give
        // the plain card balances as well.
        if (method == "储值卡结帐") {
            r.balanceBefore = Yuan(500);
            r.balanceAfter = Yuan(10);
        }
        // Price and amount are passed as raw Money values, not as yuan numbers.
        r.lines = {{{"dl", "收银台"}, {"xmmcbz", "包厢费"}, {"sl", 1}, {"yfhdj", QVariant::fromValue(Yuan(500).raw())},
            {"zkhje", QVariant::fromValue(Yuan(500).raw())}}};
        const QString text = FillLaterPaymentReceipt(r).textLines().join('\n');
        QVERIFY2(text.contains("星光KTV") && text.contains("人民路1号"), qPrintable(text));
        for (const QString& e : {"台号： A01豪华包", "结帐单号： XH001", "服务员： 小王",
                 "开始时间： 2026-12-19 19:30:00", "人数： 4", "结帐人： 收银员", "手工单号： S01", "包厢费"})
            QVERIFY2(text.contains(e), qPrintable(e + "\n---\n" + text));
        // The text must be followed by white space or the end, so "消费总金额 500" does not pass on a
        // line reading "消费总金额 500.00".
        for (const QString& e : expected)
            QVERIFY2(text.contains(QRegularExpression(QRegularExpression::escape(e) + "(\\s|$)")),
                qPrintable(e + "\n---\n" + text));
        for (const QString& a : absent)
            QVERIFY2(!text.contains(a), qPrintable(a + "\n---\n" + text));
    }

    // Two categories of one bill: a group each with its subtotal, one grand total; the long name wrapped.
    void groupsAndTotals()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedVenue();
        // Puts the fruit platter in a category other than the beer's, which is what makes a second
        // group.
        Exec("insert into sfxmb(xmmc,dl,dw,Sfcyyf) values('精品水果大拼盘','其它','份',1)");
        // The two beer lines are split by the platter on purpose: they must still come out as one
        // line of 2 + 1 = 3 at 10, that is 30.
        SeedLines({{"A01", "啤酒", 2, 10}, {"A01", "精品水果大拼盘", 1, 58}, {"A01", "啤酒", 1, 10}});
        ChooseRooms({"A01"});
        const Printed p = SettleAndPrint(RoomInput(MethodCash));
        QVERIFY2(p.error.isEmpty(), qPrintable(p.error));
        const QStringList& l = p.lines;
        // The columns are name, price, quantity and amount. indexOf gives −1 when there is no
        // match, and the lines below are checked by their distance from this one.
        const int beer = l.indexOf(QRegularExpression("^啤酒 10 3 30$"));
        QVERIFY2(beer > 0, qPrintable(p.joined()));
        // value() yields an empty string past the end, so a receipt that is too short fails the
        // comparison instead of reading out of range.
        QCOMPARE(l.value(beer + 1), QString("吧台 小计栏： 30"));
        // The name column holds five of these characters; the remaining "拼盘" goes on a line of its
        // own, after the amounts and before the subtotal.
        QCOMPARE(l.value(beer + 2), QString("精品水果大 58 1 58"));
        QCOMPARE(l.value(beer + 3), QString("拼盘"));
        QCOMPARE(l.value(beer + 4), QString("其它 小计栏： 58"));
        // The sum of both groups, 30 + 58.
        QCOMPARE(l.value(beer + 5), QString("总计栏： 88"));
    }

    // Printing off: the bill is settled, nothing prints.
    void printingOff()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        // Has to be off before SettleAndPrint, which commits and prints in one go.
        fx.settings().printBillAtCheckout = false;
        SeedTwoRoomBill();
        ChooseRooms({"A01"});
        const Printed p = SettleAndPrint(RoomInput(MethodCash));
        // Skipped printing is not reported as an error, and the row counted below shows that the
        // bill was still written.
        QVERIFY(p.error.isEmpty());
        QVERIFY(!p.printed);
        QCOMPARE(fx.count("ftxhhzb"), 1);
    }

    // The stored-value captions come back after a receipt of a card without stored value.
    void storedAfterPlainShowsBalances()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedTwoRoomBill();
        // Both cards have the rate 10, which takes nothing off, so the balance check depends on
        // the room's total alone.
        SeedCard("8001", "金卡", 10, 0, false, true, Yuan(500));
        SeedCard("9001", "银卡", 10, 0, false, false, Yuan(0));
        ChooseRooms({"A01"});
        CheckoutInput plain = RoomInput(MethodPlainCard);
        plain.cardNo = "9001";
        // The order matters: the plain-card receipt, which hides the balance captions, must come
        // first for the second one to prove that they return.
        QVERIFY(!SettleAndPrint(plain).joined().contains("原余额："));
        // The second receipt needs another room because A01 is already settled. B02 comes to 60,
        // so the balance goes from 500 to 440.
        ChooseRooms({"B02"});
        CheckoutInput stored = RoomInput(MethodStoredCard);
        stored.roomNo = "B02";
        stored.roomName = "中包B02";
        stored.cardNo = "8001";
        const QString text = SettleAndPrint(stored).joined();
        QVERIFY2(text.contains("原余额： 500") && text.contains("现余额： 440"), qPrintable(text));
    }

    // A printer that fails: the bill stands, the error points to the reprint.
    void printFailureIsReported()
    {
        // No report hook is set here, so with a printer installed the receipt would really go to
        // paper and the failure would not occur.
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("a printer is installed");
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedTwoRoomBill();
        ChooseRooms({"A01"});
        // Calls the commit directly, because the hook in SettleAndPrint would catch the report
        // before it reached a printer.
        const CheckoutResult r = CommitCheckout(RoomInput(MethodCash));
        QVERIFY(r.ok);
        QVERIFY(PrintCheckoutReceipt(r.bill).contains("帐单补打印"));
        // The commit stands although printing failed, which is why the message can send the
        // operator to the reprint.
        QCOMPARE(fx.count("ftxhhzb"), 1);
    }

    // The receipt as it renders to paper.
    void rendersToPdf()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedTwoRoomBill();
        SeedCard("8001", "金卡", 8, 5, false, true, Yuan(500));
        ChooseRooms({"A01", "B02"});
        CheckoutInput in = RoomInput(MethodStoredCard);
        in.cardNo = "8001";
        in.discount = Yuan(4);
        const CheckoutResult r = CommitCheckout(in);
        QVERIFY(r.ok);
        const QString pdf = fx.folder() + "receipt.pdf";
        // Builds the report from the settled bill and renders it to a file in the fixture's
        // folder, without the print path or a hook.
        QVERIFY(FillCheckoutReceipt(r.bill).renderToPdf(pdf));
        // Lets a developer keep the PDF by naming a target path. QFile::copy does not overwrite,
        // so a file already there stays as it was.
        if (qEnvironmentVariableIsSet("KEEP_RECEIPT_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("KEEP_RECEIPT_PDF"));
        const auto text = PdfText(pdf);
        // Without the tool the text cannot be read back, so the test is skipped at this point; the
        // commit and the rendering have been checked by then.
        if (!text)
            QSKIP("pdftotext is not installed");
        QVERIFY2(text->contains("结算单") && text->contains("204.00"), qPrintable(*text));
    }
};

KARVEX_TEST(TestReceipts)
#include "test_receipts.moc"
