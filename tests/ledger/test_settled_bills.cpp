// The same lines settled by each payment path: the checkout, the sign-bill payment and the debt payment give the
// header each must give, through the one rule for taking part in discounts and the one header writer.
#include <QTest>

#include "checkout/checkout_commit.h"
#include "checkout/checkout_rates.h"
#include "checkout/debt_payment.h"
#include "checkout/sign_bill_payment.h"
#include "checkout/test_sign_bill_seed.h"
#include "core/db.h"
#include "ledger/payment_methods.h"
#include "ledger/settled_bills.h"
#include "support/fixture.h"

namespace {

const QString kBill = QStringLiteral("XH26121900100007");
const QString kOpened = QStringLiteral("A0126121900101");
const QDate kSettledOn(2026, 12, 19);

enum class Path { Checkout, SignBillPayment, DebtPayment };

// Beer (吧台) takes part in discounts. The fruit (其它) has two item rows: the first by iid does not take part,
// a later one does; the first decides, so a rate never reaches the fruit and a join by name cannot count it twice.
void seedItems(TestFixture& fx)
{
    fx.exec("insert into sfxmb(iid, xmmc, dl, xl, dw, Sfcyyf, sfcyjf) values(1, '啤酒', '吧台', '酒水', '瓶', 1, 0)");
    fx.exec("insert into sfxmb(iid, xmmc, dl, xl, dw, Sfcyyf, sfcyjf) values(2, '果盘', '其它', '小吃', '份', 0, 0)");
    fx.exec("insert into sfxmb(iid, xmmc, dl, xl, dw, Sfcyyf, sfcyjf) values(3, '果盘', '其它', '小吃', '份', 1, 0)");
    fx.exec("insert into qddwb(dwbh, dwmc, zkd) values('D01', '星河公司', 8)");
    fx.exec("insert into fyklxb(klx, zk, jfl, sfymm, sfczk) values('金卡', 8, 0, 0, 0)");
    fx.exec("insert into fkb(khkh, khmc, klx, kbz, ye, mm, kdhzjf) values('K002', '李会员', '金卡', '否', 0, '', 0)");
}

// The lines: beer 10 × 10 and fruit 1 × 50, as settled lines of bill kBill paid by `method`.
void seedSettledBill(TestFixture& fx, const QString& method, const QVariant& paidMark)
{
    seed::line(fx, kBill, kOpened, method, kSettledOn, {11, "啤酒", "吧台", 10, 100, 10, 100});
    seed::line(fx, kBill, kOpened, method, kSettledOn, {12, "果盘", "其它", 1, 50, 10, 50});
    seed::header(fx, kBill, kOpened, method, kSettledOn, QString(), paidMark);
}

// The same lines as the checkout's work lines of room A01.
void seedWorkLines(TestFixture& fx)
{
    fx.exec("insert into ftb(fjh, fjmc, fjzt, fwy, zdlsh) values('A01', 'A01豪华包', '占用', '小李', :zdlsh)",
        {{"zdlsh", kOpened}});
    fx.exec("insert into zbjzfjb(fjh, fjmc) values('A01', 'A01豪华包')");
    const QString line
        = "insert into ftjzmxlsb(iid, fjh, fjmc, zdlsh, reallsh, rs, djsj, djrq, czy, xmmc, xmmcbz, "
          "sl, yfhdj, xsje, zkd, zkhje, zkdj, fwy, dl, xl, hbbz, mxlx) "
          "values(:iid, 'A01', 'A01豪华包', :zdlsh, :zdlsh, 4, '2026-12-20 19:30:00', '2026-12-20', '王开台', "
          ":xmmc, :xmmc, :sl, :yfhdj, :xsje, 10, :xsje, :yfhdj, '小李', :dl, '类', 'N', 'X')";
    fx.exec(line,
        {{"iid", 11}, {"zdlsh", kOpened}, {"xmmc", "啤酒"}, {"sl", 10}, {"yfhdj", seed::yuan(10)},
            {"xsje", seed::yuan(100)}, {"dl", "吧台"}});
    fx.exec(line,
        {{"iid", 12}, {"zdlsh", kOpened}, {"xmmc", "果盘"}, {"sl", 1}, {"yfhdj", seed::yuan(50)},
            {"xsje", seed::yuan(50)}, {"dl", "其它"}});
}

// Settles the lines by a path with a method; returns the refusal or failure text, empty when settled.
QString Settle(TestFixture& fx, Path path, PaymentMethod method)
{
    switch (path) {
    case Path::Checkout: {
        seedWorkLines(fx);
        CheckoutInput in;
        in.method = PositionOf(MethodList::Checkout, method);
        in.roomNo = QStringLiteral("A01");
        in.roomName = QStringLiteral("A01豪华包");
        in.companyText = QStringLiteral("D01 星河公司");
        in.cardNo = QStringLiteral("K002");
        in.holderName = QStringLiteral("李会员");
        return CommitCheckout(in).message;
    }
    case Path::SignBillPayment: {
        seedSettledBill(fx, MethodInfo(MethodSignBill).caption, QVariant());
        SignBillPayment p;
        p.billNumber = kBill;
        p.methodIndex = PositionOf(MethodList::SignBillPayment, method);
        p.roomNo = QStringLiteral("A01");
        p.roomName = QStringLiteral("A01豪华包");
        return PaySignBill(p).message;
    }
    case Path::DebtPayment: {
        seedSettledBill(fx, MethodInfo(MethodDebt).caption, QStringLiteral("否"));
        DebtPayment p;
        p.billNumber = kBill;
        p.methodIndex = PositionOf(MethodList::DebtPayment, method);
        p.roomNo = QStringLiteral("A01");
        p.roomName = QStringLiteral("A01豪华包");
        p.cardNo = QStringLiteral("K002");
        p.holderName = QStringLiteral("李会员");
        return PayDebt(p).message;
    }
    }
    return {};
}

QString MoneyOrEmpty(const Query& q, const char* column)
{
    return q.isNull(QString::fromLatin1(column)) ? QStringLiteral("-") : q.money(QString::fromLatin1(column)).format(2);
}

} // namespace

Q_DECLARE_METATYPE(Path)
Q_DECLARE_METATYPE(PaymentMethod)

class TestSettledBills : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Header: rate, settled amount, bar, other, then the cash, bank and sign-bill columns ("-" when empty);
    // the lines' amounts; the paid mark.
    void eachPathSettlesTheSameLines_data()
    {
        QTest::addColumn<Path>("path");
        QTest::addColumn<PaymentMethod>("method");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("paidMark");
        // The checkout: the bill at full price, or at the company's or card's rate on the beer only.
        QTest::newRow("checkout cash") << Path::Checkout << MethodCash << "10|150.00|100.00|50.00|150.00|0.00|0.00"
                                       << "100.00|50.00"
                                       << "";
        QTest::newRow("checkout bank card")
            << Path::Checkout << MethodBankCard << "10|150.00|100.00|50.00|0.00|150.00|0.00"
            << "100.00|50.00"
            << "";
        QTest::newRow("checkout wechat") << Path::Checkout << MethodWechat << "10|150.00|100.00|50.00|150.00|0.00|0.00"
                                         << "100.00|50.00"
                                         << "";
        QTest::newRow("checkout sign bill")
            << Path::Checkout << MethodSignBill << "10|130.00|80.00|50.00|0.00|0.00|130.00"
            << "80.00|50.00"
            << "";
        QTest::newRow("checkout plain card") << Path::Checkout << MethodPlainCard << "8|130.00|80.00|50.00|-|-|-"
                                             << "80.00|50.00"
                                             << "";
        QTest::newRow("checkout cash and voucher")
            << Path::Checkout << MethodCashVoucher << "10|150.00|100.00|50.00|-|-|-"
            << "100.00|50.00"
            << "";
        // The later payments keep the lines' amounts, but for a card, which puts its rate on them again.
        QTest::newRow("sign bill by cash")
            << Path::SignBillPayment << MethodCash << "10|150.00|100.00|50.00|150.00|0.00|0.00"
            << "100.00|50.00"
            << "是";
        QTest::newRow("sign bill by bank card")
            << Path::SignBillPayment << MethodBankCard << "10|150.00|100.00|50.00|0.00|150.00|0.00"
            << "100.00|50.00"
            << "是";
        QTest::newRow("sign bill by cash and voucher")
            << Path::SignBillPayment << MethodCashVoucher << "10|150.00|100.00|50.00|-|-|-"
            << "100.00|50.00"
            << "是";
        QTest::newRow("debt by cash") << Path::DebtPayment << MethodCash << "10|150.00|100.00|50.00|150.00|0.00|0.00"
                                      << "100.00|50.00"
                                      << "是";
        QTest::newRow("debt by bank card")
            << Path::DebtPayment << MethodBankCard << "10|150.00|100.00|50.00|0.00|150.00|0.00"
            << "100.00|50.00"
            << "是";
        QTest::newRow("debt by plain card") << Path::DebtPayment << MethodPlainCard << "8|130.00|80.00|50.00|-|-|-"
                                            << "80.00|50.00"
                                            << "是";
    }
    void eachPathSettlesTheSameLines()
    {
        QFETCH(Path, path);
        QFETCH(PaymentMethod, method);
        TestFixture fx;
        seed::loginCashier(fx, 0);
        seedItems(fx);
        const QString refusal = Settle(fx, path, method);
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));

        QCOMPARE(fx.count("ftxhhzb"), 1);
        Query h("select * from ftxhhzb");
        QVERIFY(h.first());
        QCOMPARE(h.str("jzfs"), MethodInfo(method).caption);
        const QString header = QStringList {QString::number(h.dbl("zkd")), h.money("zkhje").format(2),
            h.money("btje").format(2), h.money("qtje").format(2), MoneyOrEmpty(h, "xjjer"), MoneyOrEmpty(h, "yhkjer"),
            MoneyOrEmpty(h, "qdjer")}
                                   .join('|');
        QTEST(header, "header");
        QTEST(h.str("sfybz"), "paidMark");
        QStringList lines;
        Query l("select zkhje from ftxhmxb order by iid");
        l.exec();
        while (l.next())
            lines << l.money("zkhje").format(2);
        QTEST(lines.join('|'), "lines");
    }

    // The previews of the checkout dialog and of the debt payment take part in discounts by the same rule.
    void previewsTakeTheSameRule()
    {
        TestFixture fx;
        seedItems(fx);
        seedWorkLines(fx);
        ApplyRateToWorkLines(8, RateScope::AllLines);
        QCOMPARE(WorkLinesDiscountedTotal().format(2), QStringLiteral("130.00"));
        seedSettledBill(fx, MethodInfo(MethodDebt).caption, QStringLiteral("否"));
        QCOMPARE(BillAmountAtRate(kBill, 8).format(2), QStringLiteral("130.00"));
    }

    // A header written and read back keeps every field; a replacement leaves one header.
    void headerRoundTrip()
    {
        TestFixture fx;
        BillHeader h;
        h.billNumber = kBill;
        h.roomNo = QStringLiteral("A01");
        h.roomName = QStringLiteral("A01豪华包");
        h.openingNumber = kOpened;
        h.guests = 4;
        h.openedAt = QDateTime(kSettledOn, QTime(19, 30));
        h.businessDay = kSettledOn;
        h.total = Money::fromYuan(150);
        h.rate = 8;
        h.settled = Money::fromYuan(130);
        h.method = MethodInfo(MethodBankCard).caption;
        h.settledAt = QDateTime(kSettledOn, QTime(23, 40));
        {
            Transaction t;
            InsertBillHeader(h);
            t.commit();
        }
        auto read = ReadBillHeader(kBill);
        QVERIFY(read);
        QCOMPARE(read->openedAt, h.openedAt);
        QCOMPARE(read->businessDay, h.businessDay);
        QCOMPARE(read->settled, h.settled);
        QCOMPARE(read->rate, 8.0);
        QVERIFY(!read->deposit);
        QVERIFY(read->paidMark.isEmpty());
        QCOMPARE(fx.scalar("select nyf from ftxhhzb").toString(), QStringLiteral("202612"));
        QCOMPARE(Money::fromVariant(fx.scalar("select yhkjer from ftxhhzb")), h.settled);

        h.method = MethodInfo(MethodCash).caption;
        h.deposit = Money::fromYuan(30);
        h.paidMark = QStringLiteral("是");
        {
            Transaction t;
            ReplaceBillHeader(h);
            t.commit();
        }
        QCOMPARE(fx.count("ftxhhzb"), 1);
        read = ReadBillHeader(kBill);
        QCOMPARE(read->method, h.method);
        QCOMPARE(read->deposit, h.deposit);
        QCOMPARE(read->paidMark, h.paidMark);
        QCOMPARE(Money::fromVariant(fx.scalar("select xjjer from ftxhhzb")), h.settled);
        QCOMPARE(fx.count("ftxhhzb", "yhkjer=0 and qdjer=0"), 1);
    }
};

KARVEX_TEST(TestSettledBills)
#include "test_settled_bills.moc"
