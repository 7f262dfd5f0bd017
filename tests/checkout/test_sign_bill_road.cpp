// A sign bill from the checkout to its payment the next day, as the cashier does it.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "checkout/checkout_commit.h"
#include "checkout/sign_bills.h"
#include "checkout_commit_seed.h"
#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "platform/report/report.h"
#include "platform/widgets/task_windows.h"
#include "support/fixture.h"

// Commits a checkout of two rooms on a company's account, moves the clock to the next day and pays
// that bill in cash through the sign-bill window. The bill number returned by the commit ties the
// stages together: header and lines are read by it before and after the payment. The sums taken
// before the payment are the yardstick, so paying must restamp method, date and flag without
// changing an amount. The company row has to exist before the commit, and the dialog and report
// hooks before the pay button is clicked.
class TestSignBillRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void twoRoomsSignedAtRateNineArePaidInCashTheNextDay()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedTwoRoomBill();
        fx.exec("insert into qddwb(dwbh,dwmc,zkd) values('D01','华宇公司',9)");
        ChooseRooms({"A01", "B02"});
        CheckoutInput in = RoomInput(MethodSignBill);
        in.companyText = "D01 华宇公司";
        const CheckoutResult signedBill = CommitCheckout(in);
        QVERIFY2(signedBill.ok, qPrintable(signedBill.message));
        const QString bill = signedBill.billNumber;
        const Money owed
            = Money::fromVariant(fx.scalar("select zkhje from ftxhhzb where reallsh=:reallsh", {{"reallsh", bill}}));
        // Header total and line sum are kept apart because the payment touches both tables; each
        // is later compared with its own earlier value.
        const Money lines = Money::fromVariant(
            fx.scalar("select sum(zkhje) from ftxhmxb where reallsh=:reallsh", {{"reallsh", bill}}));
        QVERIFY(owed < Money::fromYuan(230)); // the company rate applied

        // The next day: the company's open sign bills, and the payment in cash.
        Clock::setFixed(QDateTime(QDate(2026, 12, 21), QTime(10, 0, 0)));
        fx.loginAs("001", "收银员", "001");
        OpenTaskWindow(signBillsWindow);
        // Qt emits no index change when entry 0 is already current, so companyChosen() is called
        // directly afterwards.
        Control<QComboBox>(signBillsWindow, "ComboBox1")->setCurrentIndex(0);
        signBillsWindow->companyChosen();
        QCOMPARE(ShownModel<DisplayModel>(signBillsWindow, "DBGrid1")->rowCount(), 1);
        QCOMPARE(ShownModel<DisplayModel>(signBillsWindow, "DBGrid1")->rawValue(0, "reallsh").toString(), bill);
        fx.prompts.onDialog([&](QDialog* d) {
            auto* dlg = qobject_cast<SignBillPaymentDialog*>(d);
            dlg->show();
            // qWait keeps the event loop running; a plain sleep would hold back the dialog's timer
            // until after the click.
            QTest::qWait(700); // the timer chooses "现金结帐"
            QTest::mouseClick(Control<QPushButton>(dlg, "spSkinButton5"), Qt::LeftButton);
            return dlg->result();
        });
        SetReportHook([](BandedReport&, ReportOutput) { return true; });
        QTest::mouseClick(signBillsWindow->findChild<QPushButton*>("btnPay"), Qt::LeftButton);
        // The hook is set through a free function, not through fx, so it is cleared by hand.
        SetReportHook({});

        Query h("select * from ftxhhzb where reallsh=:reallsh");
        h.bind("reallsh", bill);
        QVERIFY(h.first());
        QCOMPARE(h.str("jzfs"), QStringLiteral("现金结帐"));
        QCOMPARE(h.str("djrq"), QStringLiteral("2026-12-21"));
        QCOMPARE(h.str("sfybz"), QStringLiteral("是"));
        QCOMPARE(h.str("khkh"), QStringLiteral("D01"));
        QCOMPARE(h.money("zkhje"), owed);
        QCOMPARE(h.money("xjjer"), owed);
        QCOMPARE(h.money("yhkjer"), Money());
        QCOMPARE(h.money("qdjer"), Money());
        // The payment rewrites the existing header; a second row added for it would make this 2.
        QCOMPARE(fx.count("ftxhhzb"), 1);
        // Both counts must agree, so a single line left with its old remark, method or date fails
        // the test.
        QCOMPARE(fx.count("ftxhmxb",
                     "reallsh=:reallsh and bz='签单转F--> 现金结帐' and jzfs='现金结帐' and djrq='2026-12-21'",
                     {{"reallsh", bill}}),
            fx.count("ftxhmxb", "reallsh=:reallsh", {{"reallsh", bill}}));
        QCOMPARE(
            Money::fromVariant(fx.scalar("select sum(zkhje) from ftxhmxb where reallsh=:reallsh", {{"reallsh", bill}})),
            lines);
        // What the day's reports select: the day's cash takings and the paid sign bills' lines.
        QCOMPARE(Money::fromVariant(fx.scalar("select sum(xjjer) from ftxhhzb where djrq='2026-12-21'")), owed);
        QVERIFY(fx.count("ftxhmxb", "bz like '签单转%' and djrq='2026-12-21'") > 0);
        QCOMPARE(fx.count("ftqdbj"), 0);
        // The paid bill has left the grid without the company being chosen again.
        QCOMPARE(ShownModel<DisplayModel>(signBillsWindow, "DBGrid1")->rowCount(), 0);
    }
};

KARVEX_TEST(TestSignBillRoad)
#include "test_sign_bill_road.moc"
