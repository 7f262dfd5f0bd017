// The payment-method table: each dialog's list keeps its entries in their places, and the rules read from it.
#include <QTest>

#include "ledger/payment_methods.h"
#include "support/fixture.h"

// Checks the payment-method table through its lookups, without a database. The data-driven test
// takes one dialog's list with its captions and walks it by position, from position to method and
// back again. The other tests run over the enum range or the whole table and gather the captions
// that meet a rule, so a method that is missing, extra or out of order makes a comparison fail.
// The tests share no state and can run in any order.
Q_DECLARE_METATYPE(MethodList)

class TestPaymentMethods : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsKeepTheirEntries_data()
    {
        QTest::addColumn<MethodList>("list");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("checkout") << MethodList::Checkout
                                  << QStringList {"现金结帐", "微信", "银联卡结帐", "转入客房帐单", "招待", "信用卡",
                                         "支票", "储值卡结帐", "支付宝", "赠卷", "现金+赠卷", "签单", "非储值卡结帐"};
        // The same entries as the checkout up to index 11, without the last one, so position 12 is
        // a method at the checkout and nothing here.
        QTest::newRow("sign bill") << MethodList::SignBillPayment
                                   << QStringList {"现金结帐", "微信", "银联卡结帐", "转入客房帐单", "招待", "信用卡",
                                          "支票", "储值卡结帐", "支付宝", "赠卷", "现金+赠卷", "签单"};
        // Two places differ from the checkout, index 1 (欠款结帐 for 微信) and index 8 ("." for 支付宝).
        // The rest keep their index, so 银联卡结帐 is 2 in each of the three lists.
        QTest::newRow("debt") << MethodList::DebtPayment
                              << QStringList {"现金结帐", "欠款结帐", "银联卡结帐", "转入客房帐单", "招待", "信用卡",
                                     "支票", "储值卡结帐", ".", "赠卷", "现金+赠卷", "签单", "非储值卡结帐"};
    }
    void listsKeepTheirEntries()
    {
        QFETCH(MethodList, list);
        QFETCH(QStringList, captions);
        QCOMPARE(MethodCaptions(list), captions);
        for (int i = 0; i < captions.size(); ++i) {
            // Goes both ways: the position must give the method with this caption, and that method
            // must give the same position back.
            const PaymentMethod m = MethodAt(list, i);
            QCOMPARE(MethodInfo(m).caption, captions.at(i));
            QCOMPARE(PositionOf(list, m), i);
        }
        // Positions just outside either end give MethodNone. Qt's combo boxes report -1 when
        // nothing is selected.
        QCOMPARE(MethodAt(list, -1), MethodNone);
        QCOMPARE(MethodAt(list, captions.size()), MethodNone);
    }

    // The checkout's rules by method, as the bill paths and the dialog's fields take them.
    void checkoutRules()
    {
        QStringList manual, discount, card;
        // Walks the enum by number, so the expected lists below also fix the order of the values
        // from MethodCash to MethodPlainCard.
        for (int m = MethodCash; m <= MethodPlainCard; ++m) {
            if (MethodAllowsManualRate(m))
                manual << MethodInfo(m).caption;
            if (MethodHasDiscountAmount(m))
                discount << MethodInfo(m).caption;
            if (MethodIsCard(m))
                card << MethodInfo(m).caption;
        }
        QCOMPARE(manual,
            (QStringList {"现金结帐", "微信", "银联卡结帐", "转入客房帐单", "招待", "信用卡", "支票", "支付宝"}));
        // Differs from the manual-rate list by 赠卷 alone: a voucher has a discount amount but takes
        // no rate typed by hand.
        QCOMPARE(discount,
            (QStringList {
                "现金结帐", "微信", "银联卡结帐", "转入客房帐单", "招待", "信用卡", "支票", "支付宝", "赠卷"}));
        QCOMPARE(card, (QStringList {"储值卡结帐", "非储值卡结帐"}));
        QCOMPARE(PathOfMethod(MethodSignBill), CheckoutPath::SignBill);
        QCOMPARE(PathOfMethod(MethodCashVoucher), CheckoutPath::CashVoucher);
        QCOMPARE(PathOfMethod(MethodStoredCard), CheckoutPath::StoredCard);
        QCOMPARE(PathOfMethod(MethodPlainCard), CheckoutPath::PlainCard);
        QCOMPARE(PathOfMethod(MethodVoucher), CheckoutPath::Common);
        QVERIFY(!MethodAllowsManualRate(MethodNone) && !MethodIsCard(MethodNone));
    }

    // Change and the header column come from the table, so a new method cannot land in the cash column unseen.
    void changeAndHeaderColumn()
    {
        QStringList change, laterChange, cash, bank, signBill, none;
        for (const PaymentMethodInfo& m : PaymentMethods()) {
            if (MethodGivesChange(MethodList::Checkout, m.method))
                change << m.caption;
            if (MethodGivesChange(MethodList::SignBillPayment, m.method))
                laterChange << m.caption;
            // Compared for the whole table, including methods that the sign-bill list does not
            // offer, such as 非储值卡结帐.
            QCOMPARE(MethodGivesChange(MethodList::DebtPayment, m.method),
                MethodGivesChange(MethodList::SignBillPayment, m.method));
            // The conditional picks one of four lists and the caption is appended to it. The
            // parentheses are needed because << binds tighter than ?:.
            const HeaderColumn c = HeaderColumnOf(m.method);
            (c == HeaderColumn::Cash              ? cash
                    : c == HeaderColumn::BankCard ? bank
                    : c == HeaderColumn::SignBill ? signBill
                                                  : none)
                << m.caption;
        }
        QCOMPARE(change, (QStringList {"现金结帐", "微信", "支付宝", "现金+赠卷"}));
        // 微信 and 支付宝 give change at the checkout but not in a later payment.
        QCOMPARE(laterChange, (QStringList {"现金结帐", "现金+赠卷"}));
        QCOMPARE(cash,
            (QStringList {"现金结帐", "微信", "转入客房帐单", "招待", "信用卡", "支票", "支付宝", "赠卷", "欠款结帐"}));
        QCOMPARE(bank, QStringList {"银联卡结帐"});
        QCOMPARE(signBill, QStringList {"签单"});
        // 现金+赠卷 gives change and still fills no header column, so the two rules cannot be derived
        // from each other.
        QCOMPARE(none, (QStringList {"储值卡结帐", "现金+赠卷", "非储值卡结帐", "."}));
        QCOMPARE(HeaderColumnOf(MethodNone), HeaderColumn::None);
    }

    // A settled bill's jzfs names its method; any other text names none.
    void storedCaptionLookup()
    {
        // Holds only while captions are unique: two methods with one caption could not both be
        // found by it.
        for (const PaymentMethodInfo& m : PaymentMethods())
            QCOMPARE(MethodOfCaption(m.caption), m.method);
        QCOMPARE(MethodOfCaption(QString()), MethodNone);
        // 现金 begins two captions, 现金结帐 and 现金+赠卷, but a partial match names no method. The next
        // check shows that a trailing space is not trimmed either.
        QCOMPARE(MethodOfCaption(QStringLiteral("现金")), MethodNone);
        QCOMPARE(MethodOfCaption(QStringLiteral("签单 ")), MethodNone);
    }
};

KARVEX_TEST(TestPaymentMethods)
#include "test_payment_methods.moc"
