// Later payment of sign bills: the settlement transaction, its refusals and the list window.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "checkout/receipts.h"
#include "checkout/sign_bill_payment.h"
#include "checkout/sign_bills.h"
#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "platform/report/report.h"
#include "platform/widgets/task_windows.h"
#include "support/fixture.h"
#include "test_sign_bill_seed.h"

namespace {
// Shared by the seeds, the payment request and the checks, so each test works on this one bill.
const QString kBill = QStringLiteral("A0126121900101");
// One day before the 2026-12-20 on which the tests' payments are dated, so a bill seeded with the
// default counts as paid on a later day.
const QDate kSigned(2026, 12, 19);

// A bill of A01 signed by company D01 at rate 9: beer 100 → 90, fruit 50 (no rate), room fee 200 → 180.
void seedSignBill(TestFixture& fx, const QDate& signedOn = kSigned)
{
    seed::items(fx);
    fx.exec("insert into qddwb(dwbh, dwmc, zkd) values('D01', '华宇公司', 9)");
    // This company has no bills; the list window test uses it for the empty list.
    fx.exec("insert into qddwb(dwbh, dwmc, zkd) values('D02', '远东公司', 10)");
    // The three lines add up to 100 + 50 + 200 = 350 before the rate and 90 + 50 + 180 = 320 after
    // it. Most expected amounts in the tests below derive from these two totals and their
    // difference of 30.
    seed::line(fx, kBill, kBill, "签单", signedOn, {11, "啤酒", "吧台", 10, 100, 9, 90}, "D01");
    seed::line(fx, kBill, kBill, "签单", signedOn, {12, "果盘", "其它", 1, 50, 10, 50}, "D01");
    seed::line(fx, kBill, kBill, "签单", signedOn, {13, "包厢费", "收银台", 1, 200, 9, 180}, "D01");
    seed::header(fx, kBill, kBill, "签单", signedOn, "D01");
}

// A sign bill of one room-fee line of 500 without a rate.
void seedBillOf500(TestFixture& fx)
{
    seed::items(fx);
    fx.exec("insert into qddwb(dwbh, dwmc, zkd) values('D01', '华宇公司', 10)");
    // Rate 10 leaves the amount unchanged, so whatever differs from 500 in a test comes from the
    // method and the typed discount alone.
    seed::line(fx, kBill, kBill, "签单", kSigned, {11, "包厢费", "收银台", 1, 500, 10, 500}, "D01");
    seed::header(fx, kBill, kBill, "签单", kSigned, "D01");
}

// Builds the request that the dialog would otherwise assemble. The method is an index into the
// list of methods: 0 is cash, 1 WeChat, 2 bank card, 7 stored-value card, 10 cash with voucher and
// 11 another sign bill. The discount is passed as text because parsing it is part of what is
// tested; for method 10 the same text is the voucher part.
SignBillPayment payment(int method, const QString& discount = QStringLiteral("0"))
{
    SignBillPayment p;
    p.billNumber = kBill;
    p.methodIndex = method;
    p.roomNo = QStringLiteral("A01");
    p.roomName = QStringLiteral("A01豪华包");
    p.discountText = discount;
    p.companyNo = QStringLiteral("D01");
    return p;
}

// Covers the tables a payment works on: headers, lines and the work copy. Comparing the text
// before and after shows whether a refused or failed payment left a trace in them.
QString snapshot()
{
    return seed::snapshot({"ftxhhzb", "ftxhmxb", "ftqdbj"});
}
} // namespace

// Every test seeds its own database through a fresh fixture. Most call PaySignBill directly and
// read the tables back; the later ones drive the list window and the dialog, which lead to the
// same payment.
class TestSignBillPayment : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cashPaymentTheNextDayRewritesTheBill()
    {
        TestFixture fx;
        seed::loginCashier(fx, 100);
        seedSignBill(fx);
        const LaterPaymentOutcome out = PaySignBill(payment(0));
        QVERIFY2(out.paid(), qPrintable(out.message));

        // The payment replaces the header; a second one beside the signed header would count the
        // bill twice.
        QCOMPARE(fx.count("ftxhhzb"), 1);
        Query h("select * from ftxhhzb");
        QVERIFY(h.first());
        QCOMPARE(h.str("reallsh"), kBill);
        QCOMPARE(h.str("jzfs"), QStringLiteral("现金结帐"));
        QCOMPARE(h.str("sfybz"), QStringLiteral("是"));
        // The signing company stays on the header although the method is now cash, so the bill can
        // still be traced to it.
        QCOMPARE(h.str("khkh"), QStringLiteral("D01"));
        QCOMPARE(h.str("fjh"), QStringLiteral("A01"));
        QCOMPARE(h.str("fjmc"), QStringLiteral("A01豪华包"));
        // The header's dates move from the signing day, the 19th, to the day of payment.
        QCOMPARE(h.str("djrq"), QStringLiteral("2026-12-20"));
        QCOMPARE(h.str("djsj"), QStringLiteral("2026-12-20 21:05:09"));
        QCOMPARE(h.str("jzsj"), QStringLiteral("2026-12-20 21:05:09"));
        QCOMPARE(h.str("nyf"), QStringLiteral("202612"));
        QCOMPARE(h.str("zdlsh"), kBill);
        QCOMPARE(h.str("sgdh"), QStringLiteral("S77"));
        QCOMPARE(h.str("fwy"), QStringLiteral("小李"));
        QCOMPARE(h.str("jzr"), QStringLiteral("李收银"));
        QCOMPARE(h.toInt("rs"), 4);
        QCOMPARE(h.dbl("zkd"), 10.0);
        // The lines keep their amounts: totals and categories stay those of the signed bill.
        QCOMPARE(h.money("xsje").format(2), QStringLiteral("350.00"));
        QCOMPARE(h.money("zkhje").format(2), QStringLiteral("320.00"));
        // The category amounts are taken after the rate: bar 90, room fee 180 and other 50 add up
        // to the 320 above.
        QCOMPARE(h.money("btje").format(2), QStringLiteral("90.00"));
        QCOMPARE(h.money("cbje").format(2), QStringLiteral("180.00"));
        QCOMPARE(h.money("qtje").format(2), QStringLiteral("50.00"));
        // The whole 320 counts as cash, and the signed amount drops to zero, since the bill is no
        // longer owed.
        QCOMPARE(h.money("xjjer").format(2), QStringLiteral("320.00"));
        QCOMPARE(h.money("yhkjer").format(2), QStringLiteral("0.00"));
        QCOMPARE(h.money("qdjer").format(2), QStringLiteral("0.00"));
        // The reduction by rate, 350 - 320 = 30, is kept apart from Sgsryhje, which holds only a
        // discount typed at payment.
        QCOMPARE(h.money("yjjez").format(2), QStringLiteral("30.00"));
        QCOMPARE(h.money("Sgsryhje").format(2), QStringLiteral("0.00"));
        QCOMPARE(h.money("zjje").format(2), QStringLiteral("0.00"));
        QVERIFY(h.isNull("zhsxsje"));

        // All three lines must carry the new method, the payment date and the remark. The F in the
        // remark marks a payment on a later day than the signing.
        QCOMPARE(fx.count("ftxhmxb",
                     "reallsh=:reallsh and jzfs='现金结帐' and bz='签单转F--> 现金结帐' and djrq='2026-12-20'",
                     {{"reallsh", kBill}}),
            3);
        QCOMPARE(seed::moneyOf(fx, "select zkhje from ftxhmxb where iid=11").format(2), QStringLiteral("90.00"));
        QCOMPARE(fx.scalar("select zkd from ftxhmxb where iid=11").toDouble(), 9.0);
        QCOMPARE(fx.count("ftqdbj"), 0);
        // The reports' remark search finds the paid lines.
        QCOMPARE(fx.count("ftxhmxb", "bz like '签单转%'"), 3);
        // Nothing outside the bill is touched.
        QCOMPARE(fx.count("xhpzhhz") + fx.count("xfjfhzb") + fx.count("zdlshb"), 0);

        const LaterPaymentReceipt& r = out.receipt;
        QVERIFY(!r.memberCard);
        QCOMPARE(r.room, QStringLiteral("A01豪华包"));
        QCOMPARE(r.method, QStringLiteral("现金结帐"));
        QCOMPARE(r.billNumber, kBill);
        // The receipt shows the opening time of the signed bill, not the time of payment, although
        // the header has been given the latter.
        QCOMPARE(dates::toDb(r.openedAt), QStringLiteral("2026-12-19 19:30:00"));
        QCOMPARE(r.due.toShortText(), QStringLiteral("320"));
        BandedReport& form = FillLaterPaymentReceipt(r);
        // Without a discount both the caption and its amount stay blank instead of printing a
        // zero.
        QCOMPARE(form.text("qyfje"), QString());
        QCOMPARE(form.text("QRLabel22"), QString());
        QCOMPARE(r.lines.size(), 3);
        QCOMPARE(r.lines.at(0).value("dl").toString(), QStringLiteral("吧台"));
    }

    // Signed on the 20th and paid the same day, so the remark has S where a later payment has F.
    // The method's name in it follows index 1.
    void remarkTellsWhetherPaidOnTheSigningDay()
    {
        TestFixture fx;
        seed::loginCashier(fx, 100);
        seedSignBill(fx, QDate(2026, 12, 20));
        QVERIFY(PaySignBill(payment(1)).paid());
        QCOMPARE(fx.count("ftxhmxb", "bz='签单转S--> 微信'"), 3);
    }

    // The first three texts are the header's amounts, the next two say which payment column
    // receives the money, and the last three are what the receipt prints. All rows start from the
    // same bill of 500.
    void amountsByMethod_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("zkhje");
        QTest::addColumn<QString>("sgsryhje");
        QTest::addColumn<QString>("zjje");
        QTest::addColumn<QString>("xjjer"); // "" = not written
        QTest::addColumn<QString>("yhkjer");
        QTest::addColumn<QString>("label22");
        QTest::addColumn<QString>("label24");
        QTest::addColumn<QString>("qzl");
        // The discount reduces both the amount after discount and the cash received: 500 - 20 =
        // 480.
        QTest::newRow("cash with discount") << 0 << "20"
                                            << "480.00"
                                            << "20.00"
                                            << "0.00"
                                            << "480.00"
                                            << "0.00"
                                            << "优惠金额："
                                            << "优惠后总金额:"
                                            << "480";
        // The same 500 goes to yhkjer instead of xjjer; the other column is written as zero, not
        // left null.
        QTest::newRow("bank card") << 2 << "0"
                                   << "500.00"
                                   << "0.00"
                                   << "0.00"
                                   << "0.00"
                                   << "500.00"
                                   << ""
                                   << ""
                                   << "";
        // A voucher is a part of the payment and not a reduction: zkhje stays 500, 100 goes to
        // zjje, and neither the cash nor the card column is written.
        QTest::newRow("cash and voucher") << 10 << "100"
                                          << "500.00"
                                          << "0.00"
                                          << "100.00"
                                          << ""
                                          << ""
                                          << "其中赠卷金额"
                                          << "优惠后总金额:"
                                          << "500";
        // With no voucher part the voucher caption moves to QRLabel24, gains a colon and is
        // followed by 0, while QRLabel22 stays blank.
        QTest::newRow("voucher method, no voucher part") << 10 << "0"
                                                         << "500.00"
                                                         << "0.00"
                                                         << "0.00"
                                                         << ""
                                                         << ""
                                                         << ""
                                                         << "其中赠卷金额:"
                                                         << "0";
    }
    void amountsByMethod()
    {
        QFETCH(int, method);
        QFETCH(QString, discount);
        TestFixture fx;
        seed::loginCashier(fx, 100);
        seedBillOf500(fx);
        const LaterPaymentOutcome out = PaySignBill(payment(method, discount));
        QVERIFY2(out.paid(), qPrintable(out.message));
        Query h("select * from ftxhhzb");
        QVERIFY(h.first());
        // QTEST compares with the data column named in its second argument, so these names have to
        // match those declared in the data function.
        QTEST(h.money("zkhje").format(2), "zkhje");
        QTEST(h.money("Sgsryhje").format(2), "sgsryhje");
        QTEST(h.money("zjje").format(2), "zjje");
        // A null column is turned into an empty string, which keeps "not written" distinct from a
        // written 0.00.
        QTEST(h.isNull("xjjer") ? QString() : h.money("xjjer").format(2), "xjjer");
        QTEST(h.isNull("yhkjer") ? QString() : h.money("yhkjer").format(2), "yhkjer");
        QCOMPARE(h.money("xsje").format(2), QStringLiteral("500.00"));
        BandedReport& form = FillLaterPaymentReceipt(out.receipt);
        QTEST(form.text("QRLabel22"), "label22");
        QTEST(form.text("QRLabel24"), "label24");
        QTEST(form.text("qzl"), "qzl");
        // The amount due stays at the signed 500 even in the row with 20 off; the reduced total
        // appears only in qzl.
        QCOMPARE(out.receipt.due.toShortText(), QStringLiteral("500"));
        // The voucher receipt names the room by number, the others by name.
        QCOMPARE(out.receipt.room, method == 10 ? QStringLiteral("A01") : QStringLiteral("A01豪华包"));
    }

    // Each row breaks one rule and keeps the other inputs acceptable, so the message shows which
    // check refused the payment.
    void refusalsChangeNothing_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("invoice");
        QTest::addColumn<QString>("message");
        // -1 is the index of a combo box in which nothing is chosen.
        QTest::newRow("no method") << -1 << "0"
                                   << ""
                                   << "请先选择一种结帐方式";
        QTest::newRow("stored-value card") << 7 << "0"
                                           << ""
                                           << "不能选择这种结帐方式";
        QTest::newRow("sign bill again") << 11 << "0"
                                         << ""
                                         << "不能选择这种结帐方式";
        QTest::newRow("negative discount") << 0 << "-5"
                                           << ""
                                           << "优惠金额不能小于0！";
        // The bill comes to 320 after the rate, so one cent more is already too much. The limit is
        // not the 350 before the rate.
        QTest::newRow("discount above the bill") << 0 << "320.01"
                                                 << ""
                                                 << "优惠金额不能大于应收金额！";
        QTest::newRow("voucher above the bill") << 10 << "400"
                                                << ""
                                                << "其中赠卷金额不能大于应收金额！";
        // Made up only of characters that occur in numbers, yet not a number as a whole.
        QTest::newRow("discount not a number") << 0 << "1-2"
                                               << ""
                                               << "请输入正确的优惠金额！";
        QTest::newRow("invoice not a number") << 0 << "0"
                                              << "abc"
                                              << "请输入正确的发票金额！";
    }
    void refusalsChangeNothing()
    {
        QFETCH(int, method);
        QFETCH(QString, discount);
        QFETCH(QString, invoice);
        TestFixture fx;
        seed::loginCashier(fx, 100);
        seedSignBill(fx);
        const QString before = snapshot();
        SignBillPayment p = payment(method, discount);
        // An empty invoice text in the row means that no invoice is requested, so the amount is
        // checked only in the row that supplies one.
        p.invoice = !invoice.isEmpty();
        p.invoiceText = invoice;
        const LaterPaymentOutcome out = PaySignBill(p);
        // Refused means that a rule turned the payment down; a database error gives Failed, as the
        // trigger test below shows.
        QCOMPARE(out.status, LaterPaymentOutcome::Refused);
        QTEST(out.message, "message");
        QCOMPARE(snapshot(), before);
    }

    // The operator's limit yfjejx belongs to the authorised discount: a discount up to the bill passes.
    void discountNeedsNoOperatorLimit()
    {
        TestFixture fx;
        fx.loginAs("qian", "钱收银"); // no row in userk
        seedBillOf500(fx);
        // The bill is 500, so 120 is within its total, and that is the only bound the typed
        // discount has to keep.
        const LaterPaymentOutcome out = PaySignBill(payment(0, "120"));
        QVERIFY2(out.paid(), qPrintable(out.message));
    }

    void aPaidBillIsNotPaidTwice()
    {
        TestFixture fx;
        seed::loginCashier(fx, 100);
        seedSignBill(fx);
        QVERIFY(PaySignBill(payment(0)).paid());
        const QString before = snapshot();
        // Uses another method than the first payment, so a second one going through would show in
        // the snapshot as a bank card bill.
        const LaterPaymentOutcome again = PaySignBill(payment(2));
        QCOMPARE(again.status, LaterPaymentOutcome::Refused);
        QCOMPARE(snapshot(), before);
    }

    void failureInsideTheTransactionLeavesTheBillAsItWas()
    {
        TestFixture fx;
        seed::loginCashier(fx, 100);
        seedSignBill(fx);
        const QString before = snapshot();
        // The trigger aborts the insert of the new header, so the payment breaks off in the middle
        // of its work. Everything it has done by then, including removing the old header, must be
        // rolled back.
        fx.exec("create trigger fail_header before insert on ftxhhzb begin select raise(abort, 'disk full'); end");
        SignBillPayment p = payment(0, "10");
        p.invoice = true;
        p.invoiceText = "320";
        const LaterPaymentOutcome out = PaySignBill(p);
        QCOMPARE(out.status, LaterPaymentOutcome::Failed);
        QCOMPARE(out.message, QStringLiteral("数据操作失败，请核对一下数据，再进行操作！"));
        QCOMPARE(snapshot(), before);
        // A completed payment writes a remark on each line; finding none confirms that the lines
        // were not left half paid.
        QCOMPARE(fx.count("ftxhmxb", "bz is not null"), 0);
    }

    void invoiceAmountIsStored()
    {
        TestFixture fx;
        seed::loginCashier(fx, 100);
        seedSignBill(fx);
        SignBillPayment p = payment(0);
        p.invoice = true;
        // Less than the 320 due, so the check can tell the typed amount from the bill's total.
        p.invoiceText = "300";
        QVERIFY(PaySignBill(p).paid());
        QCOMPARE(seed::moneyOf(fx, "select fpje from ftxhhzb").format(2), QStringLiteral("300.00"));
    }

    // The list window: a company's sign bills, paid through the dialog the way the cashier does it.
    void listWindowPaysTheChosenBill()
    {
        TestFixture fx;
        seed::loginCashier(fx, 100);
        seedSignBill(fx);
        fx.exec("delete from ftb"); // the room has been deleted since
        // Stands for a row left in the work copy by an earlier run. The dialog callback below
        // checks that it is gone before the payment starts.
        fx.exec("insert into ftqdbj(iid, reallsh) values(99, 'LEFTOVER')");
        CommandFor("s_qdbj")(); // the menu item "签单补交"
        QVERIFY(signBillsWindow);
        // Both companies are offered, although only D01 has a bill, and none is chosen in advance.
        QCOMPARE(Control<QComboBox>(signBillsWindow, "ComboBox1")->count(), 2);
        QCOMPARE(Control<QComboBox>(signBillsWindow, "ComboBox1")->itemText(0), QStringLiteral("D01 华宇公司"));
        QCOMPARE(Control<QComboBox>(signBillsWindow, "ComboBox1")->currentIndex(), -1);

        auto* pay = signBillsWindow->findChild<QPushButton*>("btnPay");
        // Clicking with no company chosen has to end in the prompt and not open the dialog.
        QTest::mouseClick(pay, Qt::LeftButton);
        QCOMPARE(fx.prompts.last(), QStringLiteral("请选择挂帐单位！"));

        Control<QComboBox>(signBillsWindow, "ComboBox1")->setCurrentIndex(1);
        // The test calls the handler itself after each change of index. D02 comes first to show
        // that its list is empty and that the row seen next belongs to D01.
        signBillsWindow->companyChosen();
        QCOMPARE(ShownModel<DisplayModel>(signBillsWindow, "DBGrid1")->rowCount(), 0);
        Control<QComboBox>(signBillsWindow, "ComboBox1")->setCurrentIndex(0);
        signBillsWindow->companyChosen();
        QCOMPARE(ShownModel<DisplayModel>(signBillsWindow, "DBGrid1")->rowCount(), 1);
        QCOMPARE(ShownModel<DisplayModel>(signBillsWindow, "DBGrid1")->headerData(10, Qt::Horizontal).toString(),
            QStringLiteral("结帐单号"));
        QCOMPARE(ShownModel<DisplayModel>(signBillsWindow, "DBGrid1")->index(0, 4).data().toString(),
            QStringLiteral("320.00"));

        bool dialogSeen = false;
        QString companyNo;
        // Runs while the click on the pay button is still being handled. QCOMPARE cannot be used
        // here because it leaves with a plain return and this lambda has to return an int. A
        // failed condition therefore rejects the dialog, the bill stays unpaid, and the checks
        // after the click fail.
        fx.prompts.onDialog([&](QDialog* d) {
            auto* dlg = qobject_cast<SignBillPaymentDialog*>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            dialogSeen = true;
            companyNo = dlg->companyNo();
            // The work copy was emptied before the dialog opened.
            if (fx.count("ftqdbj") != 0)
                return int(QDialog::Rejected);
            dlg->show();
            if (Control<QLineEdit>(dlg, "Edit7")->text() != "0" || Control<QLineEdit>(dlg, "Edit4")->text() != ""
                || Control<QLineEdit>(dlg, "Edit6")->text() != "A01"
                || Control<QLineEdit>(dlg, "Edit5")->text() != "320")
                return int(QDialog::Rejected);
            // The 500 ms timer chooses cash.
            QTest::qWait(700);
            // The wait of 700 ms is longer than the timer, so cash must be chosen by now and the
            // field for the money received must be showing.
            if (Control<QComboBox>(dlg, "ComboBox1")->currentIndex() != 0
                || !Control<QLineEdit>(dlg, "Edit1")->isVisibleTo(dlg))
                return int(QDialog::Rejected);
            // The cashier receives 400 for a bill of 320, so Edit2 has to show 80 as change.
            QTest::keyClicks(Control<QLineEdit>(dlg, "Edit1"), "400");
            if (Control<QLineEdit>(dlg, "Edit2")->text() != "80")
                return int(QDialog::Rejected);
            QTest::mouseClick(Control<QPushButton>(dlg, "spSkinButton5"), Qt::LeftButton);
            // Passes on the result that the click on the button gave the dialog, so a refused
            // payment is not reported as accepted.
            return dlg->result();
        });
        // Must be set before the click: it answers the question, checked further down, whether
        // this bill is really to be paid.
        fx.prompts.answer(true);
        QStringList printed;
        bool previewed = false;
        double margin = 0;
        // The setting is text, while the report takes a number; the hook reads the margin back to
        // show that it was applied.
        fx.settings().printLeftMargin = "12";
        SetReportHook([&](BandedReport& r, ReportOutput o) {
            previewed = o == ReportOutput::Preview;
            printed = r.textLines();
            margin = r.leftMargin();
            return true;
        });
        // This one click runs the question, the dialog, the payment and the receipt in turn, so
        // the results can be checked as soon as it returns. The hook is then removed because it
        // refers to local variables.
        QTest::mouseClick(pay, Qt::LeftButton);
        SetReportHook({});
        QVERIFY(dialogSeen);
        QVERIFY(previewed);
        QCOMPARE(margin, 12.0);
        QVERIFY2(printed.contains(QStringLiteral("结帐状态： 现金结帐")), qPrintable(printed.join('\n')));
        QVERIFY(printed.contains(QStringLiteral("KTV欢迎您")));
        QVERIFY(printed.contains(QStringLiteral("  台号："))); // the room was deleted: no name
        QVERIFY2(printed.contains(QStringLiteral("折扣后总金额 320")), qPrintable(printed.join(QLatin1Char(10))));
        QVERIFY(fx.prompts.saw(QStringLiteral("您确定要补款流水号为") + kBill));
        QCOMPARE(companyNo, QStringLiteral("D01"));
        QCOMPARE(fx.scalar("select jzfs from ftxhhzb").toString(), QStringLiteral("现金结帐"));
        // With the room deleted the payment still goes through, and the header is given an empty
        // room name.
        QCOMPARE(fx.scalar("select fjmc from ftxhhzb").toString(), QString());
        QCOMPARE(fx.count("ftqdbj"), 0);
        // The list is empty until a company is chosen again, and the bill has left it.
        QCOMPARE(ShownModel<DisplayModel>(signBillsWindow, "DBGrid1")->rowCount(), 0);
        QCOMPARE(Control<QComboBox>(signBillsWindow, "ComboBox1")->currentIndex(), -1);
        Control<QComboBox>(signBillsWindow, "ComboBox1")->setCurrentIndex(0);
        // Choosing the company again runs the query afresh, which shows that the bill itself no
        // longer qualifies and not merely that the grid was cleared.
        signBillsWindow->companyChosen();
        QCOMPARE(ShownModel<DisplayModel>(signBillsWindow, "DBGrid1")->rowCount(), 0);
    }

    void dialogScreenFollowsTheMethod()
    {
        TestFixture fx;
        SignBillPaymentDialog dlg {QString()}; // no company chosen
        dlg.show();
        QCOMPARE(Control<QLineEdit>(&dlg, "Edit7")->text(), QStringLiteral("0"));
        // Index 10 renames the amount field for the voucher part and keeps Edit1 visible; index 3
        // below restores the caption and hides Edit1.
        Control<QComboBox>(&dlg, "ComboBox1")->setCurrentIndex(10);
        dlg.methodChosen();
        QCOMPARE(Control<QLabel>(&dlg, "Label6")->text(), QStringLiteral("其中赠卷金额"));
        QVERIFY(Control<QLineEdit>(&dlg, "Edit1")->isVisible());
        Control<QComboBox>(&dlg, "ComboBox1")->setCurrentIndex(3);
        dlg.methodChosen();
        QCOMPARE(Control<QLabel>(&dlg, "Label6")->text(), QStringLiteral("优惠金额"));
        QVERIFY(!Control<QLineEdit>(&dlg, "Edit1")->isVisible());
        // The stored-value card cannot pay a sign bill, so choosing it leaves the fields as index
        // 3 left them. The refusal comes only when the pay button is clicked, at the end of this
        // test.
        Control<QComboBox>(&dlg, "ComboBox1")->setCurrentIndex(7);
        dlg.methodChosen(); // changes nothing
        QVERIFY(!Control<QLineEdit>(&dlg, "Edit1")->isVisible());
        QVERIFY(!Control<QLineEdit>(&dlg, "Edit3")->isVisible());
        // Ticking the box reveals the invoice field whatever the method is.
        QTest::mouseClick(Control<QCheckBox>(&dlg, "cb1"), Qt::LeftButton);
        QVERIFY(Control<QLineEdit>(&dlg, "Edit3")->isVisible());
        QTest::mouseClick(Control<QPushButton>(&dlg, "spSkinButton5"), Qt::LeftButton);
        QCOMPARE(fx.prompts.last(), QStringLiteral("不能选择这种结帐方式"));
    }

    // The bill's total is shown, not typed: beyond the range of a typed amount the change still follows.
    void changeFollowsATotalBeyondTheTypedRange()
    {
        TestFixture fx;
        SignBillPaymentDialog dlg {QString()}; // no company chosen
        dlg.show();
        dlg.showBill("ZD1", "A01", Money::fromYuan(100000000));
        // Received less due is 99999999.99 - 100000000 = -0.01. The change is shown as negative
        // while too little has been received, and setting the text is enough to recalculate it.
        Control<QLineEdit>(&dlg, "Edit1")->setText("99999999.99");
        QCOMPARE(Control<QLineEdit>(&dlg, "Edit2")->text(), QStringLiteral("-0.01"));
    }
};

KARVEX_TEST(TestSignBillPayment)
#include "test_sign_bill_payment.moc"
