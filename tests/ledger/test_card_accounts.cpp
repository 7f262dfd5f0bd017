// Member-card accounts: the one points rule over both line tables that settle card bills, and the guards.
#include <QTest>

#include "core/money.h"
#include "ledger/card_accounts.h"
#include "support/fixture.h"

namespace {

QVariant yuan(double v)
{
    return QVariant::fromValue(Money::fromDouble(v));
}

struct Line {
    const char* item;
    double amount; // zkhje
};

} // namespace

Q_DECLARE_METATYPE(Line)

namespace {

// Items: 啤酒 earns points; 果盘's first row by key earns them though a later row of the same name does not;
// 包厢费 earns none; 旧酒 is not an item at all.
void seedItems(TestFixture& fx)
{
    fx.exec("insert into sfxmb(iid, xmmc, sfcyjf) values(1, '啤酒', 1), (2, '果盘', 1), (5, '果盘', 0), "
            "(3, '包厢费', 0)");
}

void seedLines(TestFixture& fx, const QString& table, const QList<Line>& lines)
{
    int iid = 10;
    for (const Line& l : lines)
        fx.exec(QStringLiteral("insert into %1(iid, xmmc, zkhje) values(:iid, :xmmc, :zkhje)").arg(table),
            {{"iid", iid++}, {"xmmc", QString::fromUtf8(l.item)}, {"zkhje", yuan(l.amount)}});
}

void seedCard(TestFixture& fx, const QString& no, double balance)
{
    fx.exec("insert into fkb(khkh, khmc, klx, kbz, ye, kdhzjf) values(:khkh, '张会员', '金卡', '是', :ye, 0)",
        {{"khkh", no}, {"ye", yuan(balance)}});
}

} // namespace

class TestCardAccounts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void kindWords()
    {
        QCOMPARE(CardKindWord(CardKind::StoredValue), QStringLiteral("是"));
        QCOMPARE(CardKindWord(CardKind::WithoutStoredValue), QStringLiteral("否"));
        QCOMPARE(CardKindOfWord(QStringLiteral("是")), std::optional(CardKind::StoredValue));
        QCOMPARE(CardKindOfWord(QStringLiteral("否")), std::optional(CardKind::WithoutStoredValue));
        QVERIFY(!CardKindOfWord(QStringLiteral("Y")));
    }

    // The checkout settles the work lines (ftjzmxlsb), the debt payment its copy of the bill (ftqdbj): the
    // same lines earn the same points through the one rule.
    void pointsRule_data()
    {
        QTest::addColumn<QList<Line>>("lines");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("points");
        QTest::newRow("earning lines only") << QList<Line> {{"啤酒", 100}, {"包厢费", 500}, {"果盘", 50}} << 0.1
                                            << 15.0;
        QTest::newRow("first item row by key decides") << QList<Line> {{"果盘", 80}} << 0.5 << 40.0;
        QTest::newRow("not an item: none") << QList<Line> {{"旧酒", 30}, {"啤酒", 20}} << 0.1 << 2.0;
        QTest::newRow("no points rate") << QList<Line> {{"啤酒", 100}} << 0.0 << 0.0;
        QTest::newRow("cents kept") << QList<Line> {{"啤酒", 33.33}, {"啤酒", 0.01}} << 0.03 << 1.0002;
        QTest::newRow("no lines") << QList<Line> {} << 0.1 << 0.0;
    }
    void pointsRule()
    {
        QFETCH(QList<Line>, lines);
        QFETCH(double, rate);
        QFETCH(double, points);
        for (const QString& table : {QStringLiteral("ftjzmxlsb"), QStringLiteral("ftqdbj")}) {
            TestFixture fx;
            seedItems(fx);
            seedLines(fx, table, lines);
            QVERIFY2(qAbs(EarnedPoints(table, rate) - points) < 1e-9, qPrintable(table));
        }
    }

    // Booked points reach the card and its bill row; nothing is written for a bill that earned none.
    void pointsBookedOnlyWhenEarned()
    {
        TestFixture fx;
        seedCard(fx, "K1", 0);
        BookBillPoints("XH1", "K1", 0, QDate(2026, 12, 20), "赵收银");
        QCOMPARE(fx.count("xfjfhzb"), 0);
        BookBillPoints("XH2", "K1", 12.5, QDate(2026, 12, 20), "赵收银");
        QCOMPARE(fx.count("xfjfhzb", "reallsh='XH2' and khkh='K1' and bcjf=12.5 and rq='2026-12-20'"), 1);
        QCOMPARE(fx.scalar("select kdhzjf from fkb").toDouble(), 12.5);
    }

    // A charge never overdraws and reports the balance it started from; a credit needs the card.
    void chargeIsGuardedCreditNeedsTheCard()
    {
        TestFixture fx;
        seedCard(fx, "K1", 100);
        Money before;
        QVERIFY(!ChargeCard("K1", Money::fromDouble(100.01), &before));
        QCOMPARE(before, Money::fromDouble(100));
        QVERIFY(ChargeCard("K1", Money::fromDouble(100), &before));
        QVERIFY(!ChargeCard("K1", Money::fromDouble(0.01), &before));
        QCOMPARE(before, Money());
        QVERIFY(CreditCard("K1", Money::fromDouble(30)));
        QVERIFY(!CreditCard("K9", Money::fromDouble(30)));
        QCOMPARE(Money::fromVariant(fx.scalar("select ye from fkb")), Money::fromDouble(30));
    }
};

KARVEX_TEST(TestCardAccounts)
#include "test_card_accounts.moc"
