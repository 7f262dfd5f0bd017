// Reprinting a settled bill and the debt list: which receipt, which amounts, each category once.
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "checkout/bill_reprint_screen.h"
#include "checkout/debt_list_screen.h"
#include "checkout/debt_payment_dialog.h"
#include "checkout/receipts.h"
#include "checkout/settled_bill_receipts.h"
#include "core/data_module.h"
#include "core/db.h"
#include "platform/report/report.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/task_windows.h"
#include "support/fixture.h"
#include "support/pdf_text.h"

namespace {

// Binds an amount in the raw form Money itself holds, so seeded columns store no plain double of
// yuan.
QVariant Yuan(double v)
{
    return QVariant::fromValue(Money::fromDouble(v).raw());
}

// Seeds one settled but unpaid bill: a header and three lines. The discount lowers zkhje (160 with
// 20 off gives 140), while the voucher goes to zjje and leaves zkhje alone. The day reaches the
// header only; the lines keep a fixed time on 2026-12-20.
void AddBill(const QString& billNo, const QString& method, double discount = 0, double voucher = 0,
    const QString& card = {}, const QString& day = "2026-12-20")
{
    Exec("insert into ftxhhzb(reallsh,zdlsh,fjh,fjmc,djrq,jzfs,khkh,xsje,zkhje,sgsryhje,zjje,sfybz) values"
         "(:reallsh,:reallsh,'A01','A01 大包',:djrq,:jzfs,:khkh,:xsje,:zkhje,:sgsryhje,:zjje,'否')",
        {{"reallsh", billNo}, {"djrq", day}, {"jzfs", method}, {"khkh", card}, {"xsje", Yuan(160)},
            {"zkhje", Yuan(160 - discount)}, {"sgsryhje", Yuan(discount)}, {"zjje", Yuan(voucher)}});
    // Lines in key order: bar, other, bar again, so that ordering by key alone would split the bar group.
    int key = Scalar("select coalesce(max(iid),0) from ftxhmxb").toInt();
    // The amounts must add up to the header's fixed xsje: 60 + 30 + 70 = 160. Keys continue from
    // the highest one in the table, so a second bill in the same database gets 4, 5 and 6 instead
    // of colliding with the first.
    for (const auto& [item, category, subcategory, amount] : {std::tuple {"啤酒", "吧台", "酒水", 60},
             std::tuple {"果盘", "其它", "小吃", 30}, std::tuple {"可乐", "吧台", "饮料", 70}})
        Exec("insert into ftxhmxb(iid,fjh,fjmc,zdlsh,reallsh,djsj,fwy,rs,jzr,sgdh,xmmc,xmmcbz,dl,xl,sl,yfhdj,zkhje) "
             "values"
             "(:iid,'A01','A01 大包','KT001',:reallsh,'2026-12-20 "
             "19:01:00','小王',4,'收银员','S01',:xmmc,:xmmc,:dl,:xl,1,:yfhdj,:yfhdj)",
            {{"iid", ++key}, {"reallsh", billNo}, {"xmmc", item}, {"dl", category}, {"xl", subcategory},
                {"yfhdj", Yuan(amount)}});
}

} // namespace

class TestSettledBillReceipts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the method and amounts to seed, which of the two receipt forms must be
    // filled, and the one caption with its amount. Both stay empty when there is neither discount
    // nor voucher.
    void reprintAmountsByMethod_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("voucher");
        QTest::addColumn<bool>("cardForm");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("extra");
        // Amounts in their shortest form, as the checkout's own receipt prints them.
        QTest::newRow("cash with discount") << "现金结帐" << 5.0 << 0.0 << false << "优惠金额："
                                            << "5";
        QTest::newRow("cash, discount with cents") << "现金结帐" << 20.5 << 0.0 << false << "优惠金额："
                                                   << "20.5";
        QTest::newRow("cash") << "现金结帐" << 0.0 << 0.0 << false << ""
                              << "";
        QTest::newRow("cash and voucher") << "现金+赠卷" << 0.0 << 50.0 << false << "其中赠卷金额"
                                          << "50";
        QTest::newRow("sign bill") << "签单" << 10.0 << 0.0 << false << "优惠金额："
                                   << "10";
        QTest::newRow("card without value") << "非储值卡结帐" << 0.0 << 0.0 << false << ""
                                            << "";
        // The one row that expects the card form; the amount due is 160 - 20 = 140.
        QTest::newRow("stored-value card") << "储值卡结帐" << 20.0 << 0.0 << true << "优惠金额："
                                           << "20";
    }
    void reprintAmountsByMethod()
    {
        QFETCH(QString, method);
        QFETCH(double, discount);
        QFETCH(double, voucher);
        QFETCH(bool, cardForm);
        QFETCH(QString, caption);
        QFETCH(QString, extra);
        TestFixture fx;
        // Card number 8001 is stored for each method, cash included, so the form must follow the
        // method and not the presence of a card.
        AddBill("XH1", method, discount, voucher, "8001");
        // Another bill of the same card, whose balances must not show.
        fx.exec("insert into xhpzhhz(xhpzh,khkh,yye,xye) values('XH0','8001',:yye0,:xye0),('XH1','8001',:yye,:xye)",
            {{"yye0", Yuan(900)}, {"xye0", Yuan(800)}, {"yye", Yuan(500.5)}, {"xye", Yuan(360)}});
        BandedReport& r = FillBillReprint("XH1");
        // Compares addresses: the returned reference is the card receipt's own report object
        // exactly when the card form was chosen.
        QCOMPARE(&r == &cardCheckoutReceipt().report(), cardForm);
        // With 20.5 off this is 139.5, printed without a trailing zero.
        QCOMPARE(r.text("qsdje"), Money::fromDouble(160 - discount).toShortText());
        QCOMPARE(r.text("QRLabel22"), caption);
        QCOMPARE(r.text("qyfje"), extra);
        QCOMPARE(r.text("qzl"), QString());
        QCOMPARE(r.text("qrfjh"), QString("A01 大包"));
        QCOMPARE(r.text("qzdlsh"), QString("XH1"));
        QCOMPARE(r.text("qrzt"), method);
        // The balance fields are checked on the card form only. They must come from the row of XH1
        // (500.5 and 360), not from XH0 (900 and 800).
        if (cardForm) {
            QCOMPARE(r.text("qfykh"), QString("8001"));
            QCOMPARE(r.text("qyye"), QString("500.5"));
            QCOMPARE(r.text("qxye"), QString("360"));
        }
    }

    // Lines by category, subcategory and key: each category once, with its subtotal.
    void reprintShowsEachCategoryOnce()
    {
        TestFixture fx;
        AddBill("XH1", "现金结帐");
        BandedReport& r = FillBillReprint("XH1");
        const QString lines = r.textLines().join('\n');
        // Two categories give two subtotals. Lines left in key order would open the bar group
        // twice and give three.
        QCOMPARE(lines.count("小计栏："), 2);
        // The bar subtotal joins the first and third seeded lines: 60 + 70 = 130.
        QVERIFY2(lines.count("吧台 小计栏：") == 1 && lines.contains("吧台 小计栏： 130"), qPrintable(lines));
        const QString pdf = fx.folder() + "reprint.pdf";
        QVERIFY(r.renderToPdf(pdf));
        const auto text = PdfText(pdf);
        // The checks on the report's own text have already run here, so without the tool only the
        // PDF part is skipped.
        if (!text)
            QSKIP("pdftotext is not installed");
        QCOMPARE(text->count("小计栏"), 2);
        // Fruit has the middle key, so finding it after cola shows that the printed lines are
        // grouped and not in key order.
        QVERIFY(text->indexOf("啤酒") < text->indexOf("可乐") && text->indexOf("可乐") < text->indexOf("果盘"));
    }

    void reprintWindowListsAndPreviews()
    {
        TestFixture fx;
        AddBill("XH2612200001", "现金结帐");
        AddBill("XH2612200002", "现金结帐");
        AddBill("XH2612190001", "现金结帐", 0, 0, {}, "2026-12-19");
        QMdiArea area;
        SetTaskArea(&area);
        BillReprintWindow* w = OpenTaskWindow(billReprintWindow);
        QCOMPARE(w->windowTitle(), QString("帐单补打印"));
        auto* queryButton = w->findChild<QPushButton*>("spSkinButton3");
        auto* printButton = w->findChild<QPushButton*>("spSkinButton1");
        printButton->click(); // nothing listed: nothing happens
        // A leading part of the number is enough: it matches the two bills of the 20th and not
        // XH2612190001.
        Control<QLineEdit>(w, "Edit1")->setText("XH261220");
        queryButton->click();
        QCOMPARE(Control<QTableView>(w, "DBGrid1")->model()->rowCount(), 2);
        // With both fields empty the list is unrestricted and takes in the bill of the 19th too.
        Control<QLineEdit>(w, "Edit1")->clear();
        Control<QLineEdit>(w, "Edit2")->setText("");
        queryButton->click();
        QCOMPARE(Control<QTableView>(w, "DBGrid1")->model()->rowCount(), 3);
        Control<QLineEdit>(w, "Edit1")->setText("XH9");
        queryButton->click();
        QCOMPARE(fx.prompts.last(), QString("没有找到您需要的数据！"));
        Control<QLineEdit>(w, "Edit1")->setText("XH2612200002");
        queryButton->click();
        QString previewed;
        // The number is recorded for a preview only, so output sent elsewhere would leave the
        // string empty and fail the check below. The hook holds a reference to a local variable
        // and has to be removed before that goes out of scope.
        SetReportHook([&previewed](BandedReport& r, ReportOutput o) {
            if (o == ReportOutput::Preview)
                previewed = r.text("qzdlsh");
            return true;
        });
        printButton->click();
        SetReportHook({});
        QCOMPARE(previewed, QString("XH2612200002"));
        CloseTaskWindow(w);
        // The area is a local object, so the global pointer to it is cleared before the test
        // returns.
        SetTaskArea(nullptr);
    }

    // The debt list: unpaid debt bills only; paying opens the debt settlement of the chosen bill.
    void debtListOpensTheSettlement()
    {
        TestFixture fx;
        AddBill("QK1", "欠款结帐", 10);
        AddBill("QK2", "欠款结帐");
        fx.exec("update ftxhhzb set sfybz='是' where reallsh='QK2'");
        // This cash bill also has sfybz '否', so the list must look at the method as well as the
        // paid flag. Of the three bills only QK1 qualifies.
        AddBill("XJ1", "现金结帐");
        QMdiArea area;
        SetTaskArea(&area);
        DebtListWindow* w = OpenTaskWindow(debtListWindow);
        QCOMPARE(w->windowTitle(), QString("欠款补交"));
        QCOMPARE(Control<QComboBox>(w, "ComboBox1")->count(), 1);
        QCOMPARE(Control<QComboBox>(w, "ComboBox1")->currentIndex(), -1);
        auto* payButton = w->findChild<QPushButton*>("spSkinButton4");
        payButton->click();
        QCOMPARE(fx.prompts.last(), QString("请先选择欠款流水号！"));

        Control<QComboBox>(w, "ComboBox1")->setCurrentIndex(0);
        // Qt emits activated only for a choice made by the user, so after setCurrentIndex the test
        // emits it itself.
        emit Control<QComboBox>(w, "ComboBox1")->activated(0);
        QCOMPARE(Control<QTableView>(w, "DBGrid1")->model()->rowCount(), 1);
        QStringList preview;
        SetReportHook([&preview](BandedReport& r, ReportOutput) {
            preview = QStringList {r.text("qrfjh"), r.text("qzdlsh"), r.text("qsdje"), r.text("QRLabel22"),
                r.text("qyfje"), r.text("QRLabel24"), r.text("qzl")};
            return true;
        });
        w->findChild<QPushButton*>("spSkinButton2")->click();
        SetReportHook({});
        // Unlike the reprint, this preview names the room by number, takes the number KT001 from
        // the lines and shows the total before the discount: 160, less 10, leaves 150.
        QCOMPARE(preview, (QStringList {"A01", "KT001", "160", "优惠金额：", "10", "优惠后总金额:", "150"}));

        QString settled;
        QWidget* owner = nullptr;
        // Records which bill and room the dialog was opened for and who owns it, then rejects it,
        // so no debt is settled here.
        fx.prompts.onDialog([&settled, &owner](QDialog* d) {
            if (auto* p = qobject_cast<DebtPaymentDialog*>(d)) {
                settled = p->bill() + "|" + Control<QLineEdit>(p, "Edit6")->text();
                owner = p->parentWidget();
            }
            return int(QDialog::Rejected);
        });
        payButton->click();
        QCOMPARE(settled, QString("QK1|A01"));
        QCOMPARE(owner, static_cast<QWidget*>(w));
        // The choice is reset even though the dialog was rejected. Zero columns, not just zero
        // rows, shows that the list has no query result left.
        QCOMPARE(Control<QComboBox>(w, "ComboBox1")->currentIndex(), -1);
        QCOMPARE(Control<QTableView>(w, "DBGrid1")->model()->columnCount(), 0);
        CloseTaskWindow(w);
        SetTaskArea(nullptr);
    }
};

KARVEX_TEST(TestSettledBillReceipts)
#include "test_settled_bill_receipts.moc"
