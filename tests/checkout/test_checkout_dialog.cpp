// The checkout dialog: methods and their amounts, card, company and manual rates, the discount amount.
#include <QTest>

#include "checkout/card_payment.h"
#include "checkout/checkout_dialog.h"
#include "checkout/checkout_rates.h"
#include "core/db.h"
#include "core/globals.h"
#include "platform/password/password.h"
#include "test_cashier_seed.h"

#include <memory>

namespace {

// 啤酒 takes part in discounts, 果盘 does not, the room fee is no catalogue item, 赠品 has no quantity.
void workLines(TestFixture& fx)
{
    // The amounts 60 + 38 + 150 + 20 add up to the 268.00 that the tests pass to openDialog. The
    // two must be changed together.
    seed::item(fx, "啤酒", true);
    seed::item(fx, "果盘", false);
    seed::item(fx, "赠品", true);
    seed::workLine(fx, 1, "啤酒", 6, 60);
    seed::workLine(fx, 2, "果盘", 1, 38);
    seed::workLine(fx, 3, "包厢费用", 2, 150);
    seed::workLine(fx, 4, "赠品", 0, 20);
}

void cards(TestFixture& fx)
{
    // 坏卡 has rate 0, so its cards are found but cannot be priced. The type named on card X001 is
    // left out of this table on purpose, to test a card whose type is missing.
    fx.exec("insert into fyklxb(klx,zk,jfl,sfymm,sfczk) values('金卡',8,1,1,1),('普通卡',9,1,0,0),('坏卡',0,1,0,1)");
    // Balances are stored in ten-thousandths of a yuan: 5000000 is the 500 that the dialog shows
    // for K001.
    fx.exec("insert into fkb(khkh,khmc,tell,ye,klx,kbz) values"
            "('K001','张三','13800000001',5000000,'金卡','是'),"
            "('P001','李四','13900000002',0,'普通卡','否'),"
            "('X001','王五','13700000003',1000000,'已删除的类型','是'),"
            "('K002','赵六','13600000004',1000000,'金卡','是'),"
            "('Z001','钱七','13500000005',1000000,'坏卡','是')");
    // Only K002 is flagged as lost. P001 has no row here at all, which must count as not lost.
    fx.exec("insert into gsb(khkh,sfzh,gsflag) values('K001','张三','N'),('K002','赵六','Y')");
}

// The dialog is prepared but not shown, so tests need not wait for its timer. The total must be a
// valid amount because the parse result is used unchecked, while an unreadable deposit becomes
// zero.
std::unique_ptr<CheckoutDialog> openDialog(const QString& total, const QString& deposit)
{
    auto d = std::make_unique<CheckoutDialog>(
        CheckoutStart {{}, {}, *Money::parse(total), Money::parse(deposit).value_or(Money())});
    // An empty deposit text empties the field as well, which is a different state from a deposit
    // of 0: the received amount then starts without a figure.
    if (deposit.isEmpty())
        Control<QLineEdit>(d.get(), "Edit16")->clear(); // "已收押金" may be emptied
    d->prepareOnShow();
    d->chooseFirstMethod();
    return d;
}

// Sets the index and then calls the dialog's reaction itself, so the panels and prices are up to
// date when this returns.
void choose(CheckoutDialog* d, int method)
{
    Control<QComboBox>(d, "ComboBox1")->setCurrentIndex(method);
    d->methodChosen();
}

// "zkd/zkhje" of every work line in key order.
QString rates(TestFixture& fx)
{
    // Reads the work table rather than the widgets, because the dialog writes its rates there and
    // the settlement uses those rows. 啤酒 at rate 8 reads as "8/48".
    Query q("select zkd,zkhje from ftjzmxlsb order by iid");
    q.exec();
    QStringList out;
    while (q.next())
        out << QStringLiteral("%1/%2").arg(q.dbl("zkd")).arg(q.money("zkhje").toShortText());
    Q_UNUSED(fx);
    return out.join(' ');
}

// Rate 10 means full price and 8 means 80 percent. Tests compare with this text to prove that a
// discount has been completely undone.
const QString kFullPrice = QStringLiteral("10/60 10/38 10/150 10/20");

// Answers the password prompt with a text.
void typePassword(TestFixture& fx, const QString& text, bool* asked = nullptr)
{
    // The text is copied into the handler, but the flag is only pointed to, so the caller's
    // variable must live until the prompt has been answered.
    fx.prompts.onDialog([text, asked](QDialog* dlg) {
        auto* box = qobject_cast<DiscountPasswordDialog*>(dlg);
        // The flag becomes true only when the dialog that opened really is the password prompt.
        if (asked)
            *asked = box != nullptr;
        box->prepareOnShow();
        Control<QLineEdit>(box, "Edit1")->setText(text);
        QTest::mouseClick(Control<QPushButton>(box, "BitBtn1"), Qt::LeftButton);
        return box->result();
    });
}

} // namespace

class TestCheckoutDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstTickStartsWithCashAndTheDeposit()
    {
        TestFixture fx;
        CheckoutDialog d({{}, {}, Money::fromDouble(280), Money::fromDouble(300)});
        d.show();
        // Here the real timer path is tested, so the check polls for up to 3 seconds. The deposit
        // counts as received: 300 - 280 = 20 change.
        QTRY_COMPARE_WITH_TIMEOUT(Control<QLineEdit>(&d, "Edit2")->text(), QStringLiteral("20"), 3000);
        // The timer must stop after its first tick, or it would go on resetting the method and
        // amounts under the cashier's hands.
        QVERIFY(!Control<QTimer>(&d, "Timer1")->isActive());
        QCOMPARE(Control<QComboBox>(&d, "ComboBox1")->currentText(), QStringLiteral("现金结帐"));
        QCOMPARE(Control<QLineEdit>(&d, "Edit1")->text(), QStringLiteral("300"));
        QCOMPARE(Control<QLineEdit>(&d, "Edit7")->text(), QStringLiteral("0"));

        auto none = openDialog("280.00", "0");
        QCOMPARE(Control<QLineEdit>(none.get(), "Edit1")->text(), QStringLiteral("0"));
        // Money still owed appears as negative change, not as zero.
        QCOMPARE(Control<QLineEdit>(none.get(), "Edit2")->text(), QStringLiteral("-280"));
    }

    void methodsShowTheirFields_data()
    {
        QTest::addColumn<int>("method");
        // Each expected text has five places joined by bars, and "-" stands for a hidden part. The
        // test builds the same text from the widgets, so one comparison covers the whole layout.
        QTest::addColumn<QString>("shown"); // basic|company|card|received-and-change|card change
        QTest::addColumn<QString>("label6");
        QTest::addColumn<QString>("cardLabel");
        const QString basicChange = "basic|-|-|change|-";
        const QString basicOnly = "basic|-|-|-|-";
        QTest::newRow("0 现金结帐") << 0 << basicChange << "优惠金额"
                                    << "收到";
        QTest::newRow("1 微信") << 1 << basicChange << "优惠金额"
                                << "收到";
        QTest::newRow("2 银联卡结帐") << 2 << basicOnly << "优惠金额"
                                      << "收到";
        QTest::newRow("3 转入客房帐单") << 3 << basicOnly << "优惠金额"
                                        << "收到";
        QTest::newRow("4 招待") << 4 << basicOnly << "优惠金额"
                                << "收到";
        QTest::newRow("5 信用卡") << 5 << basicOnly << "优惠金额"
                                  << "收到";
        QTest::newRow("6 支票") << 6 << basicOnly << "优惠金额"
                                << "收到";
        QTest::newRow("7 储值卡结帐") << 7 << "-|-|card|-|-"
                                      << "优惠金额"
                                      << "余额";
        QTest::newRow("8 支付宝") << 8 << basicChange << "优惠金额"
                                  << "收到";
        QTest::newRow("9 赠卷") << 9 << basicOnly << "优惠金额"
                                << "收到";
        QTest::newRow("10 现金+赠卷") << 10 << basicChange << "其中赠卷金额"
                                      << "收到";
        QTest::newRow("11 签单") << 11 << "-|company|-|-|-"
                                 << "优惠金额"
                                 << "收到";
        QTest::newRow("12 非储值卡结帐") << 12 << "-|-|card|-|cardchange"
                                         << "优惠金额"
                                         << "收到";
    }
    void methodsShowTheirFields()
    {
        QFETCH(int, method);
        QFETCH(QString, shown);
        QFETCH(QString, label6);
        QFETCH(QString, cardLabel);
        TestFixture fx;
        auto d = openDialog("268.00", "0");
        // A discount is entered before the method changes, so that the check for 0 further down
        // proves the reset.
        Control<QLineEdit>(d.get(), "Edit7")->setText("5");
        choose(d.get(), method);
        // isHidden is used because the dialog is never shown: isVisible would be false for every
        // widget, whatever the method.
        const QString got = QStringList {Control<QWidget>(d.get(), "basic")->isHidden() ? "-" : "basic",
            Control<QFrame>(d.get(), "pqd")->isHidden() ? "-" : "company",
            Control<QFrame>(d.get(), "fy")->isHidden() ? "-" : "card",
            Control<QLineEdit>(d.get(), "Edit1")->isHidden() ? "-" : "change",
            Control<QLineEdit>(d.get(), "edit14")->isHidden() ? "-" : "cardchange"}
                                .join('|');
        QCOMPARE(got, shown);
        QCOMPARE(Control<QLabel>(d.get(), "Label6")->text(), label6);
        QCOMPARE(Control<QLabel>(d.get(), "Label11")->text(), cardLabel);
        // With a stored-value card this field shows the balance and must not be edited. With a
        // plain card the same field takes the money received.
        QCOMPARE(Control<QLineEdit>(d.get(), "Edit11")->isReadOnly(), method == 7);
        QCOMPARE(Control<QLineEdit>(d.get(), "Edit7")->text(), QStringLiteral("0"));
        QCOMPARE(
            Control<QComboBox>(d.get(), "ComboBox1")->currentText(), MethodCaptions(MethodList::Checkout).at(method));
    }

    // The change is received minus (total minus discount). For the WeChat row that is 300 - (268 -
    // 8) = 40, and for the short cash row 200.5 - 268 = -67.5.
    void changeForTypedAmounts_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("change");
        QTest::newRow("cash exact") << 0 << "0"
                                    << "268"
                                    << "0";
        QTest::newRow("cash over") << 0 << "0"
                                   << "300"
                                   << "32";
        QTest::newRow("cash with discount") << 0 << "18"
                                            << "250"
                                            << "0";
        QTest::newRow("cash short") << 0 << "0"
                                    << "200.5"
                                    << "-67.5";
        QTest::newRow("wechat") << 1 << "8"
                                << "300"
                                << "40";
        QTest::newRow("alipay cents") << 8 << "0"
                                      << "268.05"
                                      << "0.05";
        // The voucher part is entered in the discount field, so 200 in cash plus a voucher of 100
        // against 268 leaves 32.
        QTest::newRow("cash and voucher") << 10 << "100"
                                          << "200"
                                          << "32";
        // An empty or unreadable amount must give an empty change field, never a figure left from
        // earlier input.
        QTest::newRow("empty received") << 0 << "0"
                                        << ""
                                        << "";
        QTest::newRow("no amount") << 0 << "0"
                                   << "1.2.3"
                                   << "";
    }
    void changeForTypedAmounts()
    {
        QFETCH(int, method);
        QFETCH(QString, discount);
        QFETCH(QString, received);
        QFETCH(QString, change);
        TestFixture fx;
        auto d = openDialog("268.00", "");
        choose(d.get(), method);
        Control<QLineEdit>(d.get(), "Edit7")->setText(discount);
        Control<QLineEdit>(d.get(), "Edit1")->setText(received);
        QCOMPARE(Control<QLineEdit>(d.get(), "Edit2")->text(), change);
    }

    void receivedThatIsNoAmountIsNamedWhenLeft()
    {
        TestFixture fx;
        auto d = openDialog("268.00", "");
        Control<QLineEdit>(d.get(), "Edit1")->setText("1.2.3");
        // Called directly in place of the field losing focus, since the dialog is not shown and
        // has no focus to lose.
        d->checkReceived();
        QCOMPARE(fx.prompts.last(), QStringLiteral("“收到”输入的不是有效的金额！"));
    }

    void cardFoundByPhoneDiscountsOnlyItsItems()
    {
        TestFixture fx;
        workLines(fx);
        cards(fx);
        auto d = openDialog("268.00", "");
        choose(d.get(), MethodStoredCard);
        Control<QLineEdit>(d.get(), "Edit8")->setText("13800000001");
        d->lookUpCard();
        QVERIFY(fx.prompts.entries.isEmpty());
        // The lookup accepts a phone number and replaces it with the card number, so later steps
        // work with the card itself.
        QCOMPARE(Control<QLineEdit>(d.get(), "Edit8")->text(), QStringLiteral("K001"));
        QCOMPARE(Control<QLineEdit>(d.get(), "Edit10")->text(), QStringLiteral("张三"));
        QCOMPARE(Control<QLineEdit>(d.get(), "Edit11")->text(), QStringLiteral("500"));
        MemberCard found;
        QVERIFY(FindMemberCard("K001", &found) && found.needsPassword);
        // The card rate reaches the discountable 赠品 although its quantity is 0, unlike the manual
        // rate. The sum is 48 + 38 + 150 + 16 = 252.
        QCOMPARE(rates(fx), QStringLiteral("8/48 10/38 10/150 8/16"));
        QCOMPARE(Control<QLineEdit>(d.get(), "Edit12")->text(), QStringLiteral("252"));

        // Back to cash: full price on every line.
        choose(d.get(), MethodCash);
        QCOMPARE(rates(fx), kFullPrice);
        QCOMPARE(Control<QLineEdit>(d.get(), "Edit7")->text(), QStringLiteral("0"));

        // The plain card's panel: its change follows the received amount.
        choose(d.get(), MethodPlainCard);
        // Changing the method looks up the number still in the panel, so the refusal appears
        // before anything new is typed.
        QCOMPARE(fx.prompts.last(), QStringLiteral("此卡不是非储值卡！")); // K001 kept in the panel
        Control<QLineEdit>(d.get(), "Edit8")->setText("P001");
        d->lookUpCard();
        QVERIFY(FindMemberCard("P001", &found) && !found.needsPassword);
        QCOMPARE(rates(fx), QStringLiteral("9/54 10/38 10/150 9/18"));
        // At rate 9 the sum is 54 + 38 + 150 + 18 = 260, so 300 received gives a change of 40.
        QCOMPARE(Control<QLineEdit>(d.get(), "Edit12")->text(), QStringLiteral("260"));
        Control<QLineEdit>(d.get(), "Edit11")->setText("300");
        QCOMPARE(Control<QLineEdit>(d.get(), "edit14")->text(), QStringLiteral("40"));
    }

    void cardLookupRefusals_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // A number that matches no card is cleared from the field. A card that is found but
        // refused stays there, shown by its card number even if a phone number was typed.
        QTest::addColumn<QString>("cardField");
        QTest::newRow("not found") << 7 << "999"
                                   << "不存在此会员卡号！"
                                   << "";
        QTest::newRow("plain card for stored value") << 7 << "P001"
                                                     << "此卡不是储值卡！"
                                                     << "P001";
        QTest::newRow("stored-value card as plain") << 12 << "13800000001"
                                                    << "此卡不是非储值卡！"
                                                    << "K001";
        QTest::newRow("type missing") << 7 << "X001"
                                      << "卡类型不存在！"
                                      << "X001";
        QTest::newRow("type rate 0") << 7 << "Z001" << InvalidRateText() << "Z001";
    }
    void cardLookupRefusals()
    {
        QFETCH(int, method);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, cardField);
        TestFixture fx;
        workLines(fx);
        cards(fx);
        auto d = openDialog("268.00", "");
        choose(d.get(), method);
        Control<QLineEdit>(d.get(), "Edit8")->setText(typed);
        d->lookUpCard();
        QCOMPARE(fx.prompts.last(), message);
        QCOMPARE(Control<QLineEdit>(d.get(), "Edit8")->text(), cardField);
        // A refused card must leave no trace in the prices, and the amount to pay stays empty.
        QCOMPARE(rates(fx), kFullPrice);
        QVERIFY(Control<QLineEdit>(d.get(), "Edit12")->text().isEmpty());
        if (typed == "X001") {
            MemberCard card;
            // The card is filled in even though the check fails. When its type is missing, the
            // password is required rather than waived.
            CheckCardForCheckout(method, typed, QString(), &card);
            QVERIFY(card.needsPassword);
        }
        // "确定" does not go on with a card that cannot pay.
        CheckoutInput in;
        QString problem;
        QVERIFY(!d->gatherInput(&in, &problem));
    }

    void lostCardIsFoundAndLeftToTheCommit()
    {
        TestFixture fx;
        cards(fx);
        MemberCard card;
        QVERIFY(FindMemberCard("13600000004", &card));
        QCOMPARE(card.cardNo, QStringLiteral("K002"));
        // The lookup reports the loss only through this flag and still succeeds, so the caller has
        // to check the flag before taking payment.
        QVERIFY(card.lost);
        QVERIFY(FindMemberCard("K001", &card));
        QVERIFY(!card.lost);
        QVERIFY(FindMemberCard("P001", &card)); // no loss row: not lost
        QVERIFY(!card.lost);
        // Empty input must not match a card, whatever empty fields the table may hold.
        QVERIFY(!FindMemberCard("", &card));
    }

    void companyRateAndItsReset()
    {
        TestFixture fx;
        workLines(fx);
        fx.exec("insert into qddwb(dwbh,dwmc,zkd) values('D01','甲公司',8),('D02','乙公司',0)");
        auto d = openDialog("268.00", "");
        choose(d.get(), MethodSignBill);
        QCOMPARE(Control<QComboBox>(d.get(), "ComboBox2")->count(), 2);
        QCOMPARE(Control<QComboBox>(d.get(), "ComboBox2")->itemText(0), QStringLiteral("D01 甲公司"));
        QCOMPARE(Control<QComboBox>(d.get(), "ComboBox2")->itemData(0).toString(), QStringLiteral("D01"));
        // No company is preselected, so the cashier has to pick one. Without a choice the dialog
        // asks for it instead of applying a rate.
        QCOMPARE(Control<QComboBox>(d.get(), "ComboBox2")->currentIndex(), -1);
        d->companyChosen();
        QCOMPARE(fx.prompts.last(), QStringLiteral("请先选择签单单位"));
        Control<QComboBox>(d.get(), "ComboBox2")->setCurrentIndex(0);
        d->companyChosen();
        QCOMPARE(rates(fx), QStringLiteral("8/48 10/38 10/150 8/16"));
        QCOMPARE(Control<QLineEdit>(d.get(), "Edit13")->text(), QStringLiteral("252"));
        CheckoutInput in;
        QString problem;
        QVERIFY(d->gatherInput(&in, &problem));
        QCOMPARE(in.companyText, QStringLiteral("D01 甲公司"));

        // The first company's rate of 8 is still on the lines at this point. Refusing the second
        // must also take that rate off, or the bill would keep a discount nobody is entitled to.
        Control<QComboBox>(d.get(), "ComboBox2")->setCurrentIndex(1); // a rate of 0 is refused
        d->companyChosen();
        QCOMPARE(fx.prompts.last(), InvalidRateText());
        QCOMPARE(rates(fx), kFullPrice);
        QVERIFY(!d->gatherInput(&in, &problem));
        QCOMPARE(problem, InvalidRateText());

        Control<QComboBox>(d.get(), "ComboBox2")->setCurrentIndex(0);
        d->companyChosen();
        // Set so that the switch to cash has both a company rate and a discount amount to clear.
        Control<QLineEdit>(d.get(), "Edit7")->setText("3");
        choose(d.get(), MethodCash);
        QCOMPARE(rates(fx), kFullPrice);
        QCOMPARE(Control<QLineEdit>(d.get(), "Edit7")->text(), QStringLiteral("0"));
    }

    void leavingWithReturnRestoresFullPrice()
    {
        TestFixture fx;
        workLines(fx);
        cards(fx);
        auto d = openDialog("268.00", "");
        choose(d.get(), MethodStoredCard);
        Control<QLineEdit>(d.get(), "Edit8")->setText("K001");
        d->lookUpCard();
        QVERIFY(rates(fx) != kFullPrice);
        // The rates were already written to the work table when the card was looked up, so leaving
        // has to write the full prices back. Closing the window alone would leave them discounted.
        QTest::mouseClick(Control<QPushButton>(d.get(), "spSkinButton1"), Qt::LeftButton);
        QCOMPARE(d->result(), int(QDialog::Rejected));
        QCOMPARE(rates(fx), kFullPrice);
        // The unit prices are checked too, since the helper compares only rates and line amounts.
        QCOMPARE(fx.scalar("select count(*) from ftjzmxlsb where zkdj<>yfhdj").toInt(), 0);
    }

    void manualRate()
    {
        TestFixture fx;
        workLines(fx);
        auto d = openDialog("268.00", "");
        bool asked = false;
        // The handler must be in place before the box is clicked, because the prompt opens inside
        // that click.
        typePassword(fx, "517", &asked);
        Control<QCheckBox>(d.get(), "cb2")->click();
        QVERIFY(asked);
        QVERIFY(Control<QCheckBox>(d.get(), "cb2")->isChecked());
        QVERIFY(!Control<QLineEdit>(d.get(), "Edit15")->isHidden());
        QCOMPARE(Control<QLineEdit>(d.get(), "Edit15")->text(), QStringLiteral("10"));
        QCOMPARE(Control<QLabel>(d.get(), "LTS")->text(), QStringLiteral("打折后金额:268"));

        // Quantity 0 keeps its (full) rate; non-discountable lines with a quantity go to full price.
        Control<QLineEdit>(d.get(), "Edit15")->setText("8");
        // Only 啤酒 changes: 48 + 38 + 150 + 20 = 256. 赠品 is discountable, but the manual rate
        // passes over lines with quantity 0.
        QCOMPARE(rates(fx), QStringLiteral("8/48 10/38 10/150 10/20"));
        QCOMPARE(Control<QLabel>(d.get(), "LTS")->text(), QStringLiteral("打折后金额:256"));
        Control<QLineEdit>(d.get(), "Edit1")->setText("300");
        // The change follows the discounted total: 300 - 256 = 44.
        QCOMPARE(Control<QLineEdit>(d.get(), "Edit2")->text(), QStringLiteral("44"));

        // A rate above 10 would raise the price. It is refused at once, and the lines return to
        // full price instead of keeping the earlier rate of 8.
        Control<QLineEdit>(d.get(), "Edit15")->setText("12");
        QCOMPARE(fx.prompts.last(), InvalidRateText());
        QVERIFY(Control<QLabel>(d.get(), "LTS")->text().isEmpty());
        QCOMPARE(rates(fx), kFullPrice);
        CheckoutInput in;
        QString problem;
        QVERIFY(!d->gatherInput(&in, &problem));
        QCOMPARE(problem, InvalidRateText());
        // The field can hold text that is no number, so gatherInput has to parse it again and has
        // its own message for this case.
        Control<QLineEdit>(d.get(), "Edit15")->setText("8..5"); // the key filter lets dots through
        QVERIFY(!d->gatherInput(&in, &problem));
        QCOMPARE(problem, QStringLiteral("打折数据格式不对！"));

        Control<QLineEdit>(d.get(), "Edit15")->setText("7.5");
        // Rates may have a decimal part: 60 at 7.5 gives 45.
        QCOMPARE(rates(fx), QStringLiteral("7.5/45 10/38 10/150 10/20"));
        QVERIFY(d->gatherInput(&in, &problem));
        QVERIFY(in.manualDiscount);
        QCOMPARE(in.manualRate, 7.5);

        // Unchecking needs no password and puts back the full prices.
        Control<QCheckBox>(d.get(), "cb2")->click(); // unchecked
        QVERIFY(Control<QLabel>(d.get(), "LTS")->text().isEmpty());
        QVERIFY(Control<QLineEdit>(d.get(), "Edit15")->isHidden());
        QCOMPARE(rates(fx), kFullPrice);
    }

    void manualRatePasswordAndMethod_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password") << 0 << "123"
                                        << "密码不对！";
        QTest::newRow("prompt left empty") << 0 << ""
                                           << "";
        // The password is asked before the method is examined, so even a method without manual
        // discount shows the prompt first and its refusal only after the right password.
        QTest::newRow("voucher asks then refuses") << 9 << "517"
                                                   << "此种结算方式不支持手动折扣";
        QTest::newRow("cash and voucher") << 10 << "517"
                                          << "此种结算方式不支持手动折扣";
        QTest::newRow("sign bill") << 11 << "517"
                                   << "此种结算方式不支持手动折扣";
        QTest::newRow("stored-value card") << 7 << "517"
                                           << "此种结算方式不支持手动折扣";
    }
    void manualRatePasswordAndMethod()
    {
        QFETCH(int, method);
        QFETCH(QString, password);
        QFETCH(QString, message);
        TestFixture fx;
        workLines(fx);
        auto d = openDialog("268.00", "");
        choose(d.get(), method);
        bool asked = false;
        // An empty password in the data stands for cancelling the prompt, not for confirming an
        // empty field.
        if (password.isEmpty())
            fx.prompts.onDialog([&](QDialog* dlg) {
                asked = true;
                QTest::mouseClick(Control<QPushButton>(dlg, "BitBtn2"), Qt::LeftButton);
                return dlg->result();
            });
        else
            typePassword(fx, password, &asked);
        Control<QCheckBox>(d.get(), "cb2")->click();
        QVERIFY(asked);
        QVERIFY(!Control<QCheckBox>(d.get(), "cb2")->isChecked());
        QVERIFY(Control<QLineEdit>(d.get(), "Edit15")->isHidden());
        // After a cancel, the prompt itself must be the only entry recorded, meaning that no
        // message follows it.
        if (message.isEmpty())
            QCOMPARE(fx.prompts.entries.size(), 1); // only the prompt itself
        else
            QCOMPARE(fx.prompts.last(), message);
        QCOMPARE(rates(fx), kFullPrice);
    }

    void changedPasswordIsAskedFromItsHash()
    {
        TestFixture fx;
        // The stored value is a hash, so the check has to hash the typed text as well. Once it is
        // replaced, the former password and an empty one must both fail.
        fx.exec("update test3 set ygbh=:ygbh", {{"ygbh", HashPassword("2468")}});
        QVERIFY(CheckManualDiscountPassword("2468"));
        QVERIFY(!CheckManualDiscountPassword("517"));
        QVERIFY(!CheckManualDiscountPassword(""));
    }

    void passwordPrompt()
    {
        TestFixture fx;
        DiscountPasswordDialog box;
        // The title must not give the password away.
        QVERIFY(!box.windowTitle().contains("517"));
        box.prepareOnShow();
        QVERIFY(box.password().isEmpty());
        QTest::mouseClick(Control<QPushButton>(&box, "BitBtn1"), Qt::LeftButton);
        QCOMPARE(fx.prompts.last(), QStringLiteral("密码不能为空！"));
        // A result of 0 means the prompt was neither accepted nor rejected: it stays open for
        // another try.
        QCOMPARE(box.result(), 0);
        QCOMPARE(Control<QLineEdit>(&box, "Edit1")->echoMode(), QLineEdit::Password);
        Control<QLineEdit>(&box, "Edit1")->setText("517");
        QTest::mouseClick(Control<QPushButton>(&box, "BitBtn1"), Qt::LeftButton);
        QCOMPARE(box.result(), int(QDialog::Accepted));
        QCOMPARE(box.password(), QStringLiteral("517"));
        // Cancelling also clears the text accepted just before, so a caller cannot read an old
        // password from a cancelled prompt.
        QTest::mouseClick(Control<QPushButton>(&box, "BitBtn2"), Qt::LeftButton);
        QVERIFY(box.password().isEmpty());
    }

    void rateKeysOnly()
    {
        TestFixture fx;
        auto d = openDialog("268.00", "");
        Control<QLineEdit>(d.get(), "Edit15")->clear();
        // Typed keys pass the filter, which drops everything but digits and the dot: "7a.-5x"
        // becomes 7.5. Text set from code goes round it, so the other tests can enter malformed
        // rates.
        QTest::keyClicks(Control<QLineEdit>(d.get(), "Edit15"), "7a.-5x");
        QCOMPARE(Control<QLineEdit>(d.get(), "Edit15")->text(), QStringLiteral("7.5"));
    }

    void discountAmountLimits_data()
    {
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("manualRate");
        QTest::addColumn<QString>("problem");
        QTest::newRow("none") << "0"
                              << ""
                              << "";
        QTest::newRow("within the limit") << "50"
                                          << ""
                                          << "";
        // The operator's limit is 500000 ten-thousandths, or 50 yuan. The dialog accepts 50.01 all
        // the same.
        QTest::newRow("above the operator's own limit") << "50.01"
                                                        << ""
                                                        << ""; // yfjejx is not for the checkout
        QTest::newRow("negative") << "-1"
                                  << ""
                                  << "优惠金额不能小于0！";
        QTest::newRow("over the total") << "268.01"
                                        << ""
                                        << "优惠金额不能大于应收金额！";
        // The limit is the total after the manual rate: 250 is below 268 but above the 214 that
        // remains at rate 1.
        QTest::newRow("over the discounted total") << "250"
                                                   << "1"
                                                   << "优惠金额不能大于应收金额！";
        QTest::newRow("not an amount") << "1.2.3"
                                       << ""
                                       << "“优惠金额”输入的不是有效的金额！";
    }
    void discountAmountLimits()
    {
        QFETCH(QString, discount);
        QFETCH(QString, manualRate);
        QFETCH(QString, problem);
        TestFixture fx;
        fx.loginAs("007", "小李");
        fx.exec("insert into userk(dm,loginuser,userid,yfjejx) values('007','小李','007',500000)");
        workLines(fx);
        auto d = openDialog("268.00", "");
        if (!manualRate.isEmpty()) {
            typePassword(fx, "517");
            Control<QCheckBox>(d.get(), "cb2")->click();
            Control<QLineEdit>(d.get(), "Edit15")->setText(manualRate); // 啤酒 at 1: 6 + 38 + 150 + 20 = 214
        }
        Control<QLineEdit>(d.get(), "Edit7")->setText(discount);
        CheckoutInput in;
        QString got;
        // The return value and the message must agree: gatherInput succeeds exactly when it leaves
        // the problem text empty.
        QCOMPARE(d->gatherInput(&in, &got), problem.isEmpty());
        QCOMPARE(got, problem);
        if (problem.isEmpty()) {
            QCOMPARE(in.discount, *Money::parse(discount));
            QCOMPARE(in.methodText, QStringLiteral("现金结帐"));
        }
    }

    // "确定" with a missing company or an unknown card: the commit's own text, once.
    void confirmRefusalsSpeakOnce_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("message");
        QTest::newRow("sign bill, no company") << int(MethodSignBill) << ""
                                               << "签单单位不能为空！";
        QTest::newRow("unknown stored-value card") << int(MethodStoredCard) << "999"
                                                   << "卡号不存在,不能消费！";
        QTest::newRow("unknown plain card") << int(MethodPlainCard) << "999"
                                            << "卡号不存在,不能消费！";
    }
    void confirmRefusalsSpeakOnce()
    {
        QFETCH(int, method);
        QFETCH(QString, card);
        QFETCH(QString, message);
        TestFixture fx;
        workLines(fx);
        cards(fx);
        fx.exec("insert into qddwb(dwbh,dwmc,zkd) values('D01','甲公司',8)");
        // An occupied room that is also chosen for checkout gives the commit a bill to work on, so
        // that the company or the card is the only thing left to refuse.
        fx.exec("insert into ftb(fjh,fjmc,fjzt) values('A01','A01','占用')");
        fx.exec("insert into zbjzfjb(fjh,fjmc) values('A01','A01')");
        auto d = openDialog("268.00", "");
        choose(d.get(), method);
        // The number is set without a lookup, so the dialog has not complained yet and the unknown
        // card is met only on confirming.
        Control<QLineEdit>(d.get(), "Edit8")->setText(card);
        QTest::mouseClick(Control<QPushButton>(d.get(), "spSkinButton5"), Qt::LeftButton);
        // The whole list of texts is compared, so a second message, or the same one shown twice,
        // would fail.
        QCOMPARE(fx.prompts.texts(), QStringList {message});
        QCOMPARE(d->result(), 0);
        QCOMPARE(fx.count("ftxhhzb"), 0);
    }

    // An unknown number typed and left: the dialog's text on leaving, the field emptied, then the commit's
    // text at "确定"; a field never filled is the same unknown card.
    void unknownCardLeftThenConfirmed_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("messages");
        // The order matters: the dialog speaks when the field is left, then the commit when the
        // button's click is carried out.
        const QStringList both {"不存在此会员卡号！", "卡号不存在,不能消费！"};
        QTest::newRow("stored-value") << int(MethodStoredCard) << "999" << both;
        QTest::newRow("plain") << int(MethodPlainCard) << "13900000000" << both;
        // Leaving an empty field starts no complaint, so only the commit speaks.
        QTest::newRow("nothing typed") << int(MethodStoredCard) << "" << QStringList {"卡号不存在,不能消费！"};
    }
    void unknownCardLeftThenConfirmed()
    {
        QFETCH(int, method);
        QFETCH(QString, typed);
        QFETCH(QStringList, messages);
        TestFixture fx;
        workLines(fx);
        cards(fx);
        fx.exec("insert into ftb(fjh,fjmc,fjzt) values('A01','A01','占用')");
        fx.exec("insert into zbjzfjb(fjh,fjmc) values('A01','A01')");
        auto d = openDialog("268.00", "");
        d->show();
        d->activateWindow();
        // Focus changes reach the field only in an active window, so this test has to show the
        // dialog and wait, unlike those that call the lookup themselves.
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        choose(d.get(), method);
        Control<QLineEdit>(d.get(), "Edit8")->setFocus();
        QTest::keyClicks(Control<QLineEdit>(d.get(), "Edit8"), typed);
        QTest::mouseClick(
            Control<QPushButton>(d.get(), "spSkinButton5"), Qt::LeftButton); // the press takes the focus off the field
        QCOMPARE(fx.prompts.texts(), messages);
        QVERIFY(Control<QLineEdit>(d.get(), "Edit8")->text().isEmpty());
        QCOMPARE(d->result(), 0);
        QCOMPARE(fx.count("ftxhhzb"), 0);
        QCOMPARE(rates(fx), kFullPrice);
    }

    void refusedBeforeTheCommitKeepsTheDialog()
    {
        TestFixture fx;
        workLines(fx);
        fx.exec("insert into ftb(fjh,fjmc,fjzt) values('A01','A01','占用')");
        fx.exec("insert into zbjzfjb(fjh,fjmc) values('A01','A01')");
        auto d = openDialog("268.00", "");
        Control<QLineEdit>(d.get(), "Edit7")->setText("268.01");
        QTest::mouseClick(Control<QPushButton>(d.get(), "spSkinButton5"), Qt::LeftButton);
        QCOMPARE(fx.prompts.last(), QStringLiteral("优惠金额不能大于应收金额！"));
        QCOMPARE(d->result(), 0);
        // All four work lines must survive the refusal, so the cashier can correct the discount
        // and confirm again.
        QCOMPARE(fx.count("ftjzmxlsb"), 4);
        QCOMPARE(fx.count("ftxhhzb"), 0);
    }
};

KARVEX_TEST(TestCheckoutDialog)
#include "test_checkout_dialog.moc"
