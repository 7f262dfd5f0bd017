// A settled bill reopened and settled again: each package back in the room that sold it, the card that paid
// followed through its reissues and never to a number issued again, and only the new method on the bill.
#include <QTest>

#include "checkout/bill_reopening.h"
#include "checkout/checkout_commit.h"
#include "checkout_commit_seed.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/package_sales.h"
#include "ledger/commission.h"
#include "frontdesk/room_moves.h"
#include "members/card_issue.h"
#include "members/card_loss.h"
#include "members/card_refund.h"
#include "members/card_reissue.h"
#include "support/fixture.h"
#include "support/table_snapshot.h"

namespace {

Money Yuan(double v)
{
    return Money::fromDouble(v);
}

// Two rooms: A01 beer 6, fruit, room fee and a beer returned; B02 beer 3 (folded into A01's at checkout) and
// its own room fee; the package 欢唱套餐 sold to `packageRoom`; a free room C03.
void SeedBill(const QString& packageRoom)
{
    SeedVenue();
    SeedLines({{"A01", "啤酒", 6, 10}, {"A01", "果盘", 1, 30}, {"A01", "包厢费", 1, 100},
        {"A01", "啤酒", -2, 10, "啤酒(退单)", "太多"}, {"B02", "啤酒", 3, 10}, {"B02", "包厢费", 1, 80}});
    const QString opening = Scalar("select zdlsh from ftb where fjh=:fjh", {{"fjh", packageRoom}}).toString();
    RecordPackageSale({0, opening, packageRoom, "欢唱套餐", 1, 30, 50});
    Exec("insert into ftb(xh,fjh,fjmc,fjzt) values(3,'C03','小包C03','空闲')");
}

// The cashier logged in, the bill's rooms as SeedBill leaves them, the stock mode, and the cards: C001 with
// stored value, C009 without, both issued long before the bill.
void OpenVenue(TestFixture& fx, const QString& packageRoom, bool stockOnCheckout = false)
{
    fx.loginAs("001", "收银员", "001");
    StockOnCheckout = stockOnCheckout;
    SeedBill(packageRoom);
    SeedCard("C001", "金卡", 9, 10, false, true, Yuan(1000));
    SeedCard("C009", "银卡", 9.5, 10, false, false, Yuan(0));
    Exec("update fkb set bkrq='2026-12-01 10:00:00'");
}

CheckoutResult Settle(int method, const QString& card, const QStringList& rooms = {"A01", "B02"})
{
    ChooseRooms(rooms);
    CheckoutInput in = RoomInput(method);
    in.roomNo = rooms.first();
    in.roomName = Scalar("select fjmc from ftb where fjh=:fjh", {{"fjh", rooms.first()}}).toString();
    in.cardNo = card;
    in.discount = Yuan(5);
    return CommitCheckout(in);
}

// Every row a settlement leaves, without the line keys the reopening hands out anew (and the salted password
// hashes of the seeded cards), with the bill's number as "<bill>", and the rooms' states. Left out: the
// bill-number register (a number drawn stays drawn) and the returns log, which has tests of its own.
QStringList SettledRows(const QString& bill)
{
    QString out = TableRowsText({"ftxhmxb", "ftxhhzb", "ygtcb", "x_xhckb", "cpkcb", "fkb", "xhpzhhz", "xfjfhzb", "tdlsbr",
                                    "tcxsb", "ftxhmxlsb", "ftjzmxlsb", "zbjzfjb"},
        {"iid", "mm"});
    Query q("select fjh,fjzt,sc,yjjez from ftb order by fjh");
    q.exec();
    while (q.next())
        out += QStringList {q.str("fjh"), q.str("fjzt"), q.str("sc"), q.str("yjjez")}.join('|') + '\n';
    return out.replace(bill, "<bill>").split('\n');
}

// Each card's balance and points; the card `to` with `charged` added and `points` taken off.
QString Cards(Money charged = {}, double points = 0, const QString& to = {})
{
    QStringList out;
    Query q("select khkh, ye, kdhzjf from fkb order by khkh");
    q.exec();
    while (q.next()) {
        const bool mine = q.str("khkh") == to;
        out << q.str("khkh") + '=' + (q.money("ye") + (mine ? charged : Money())).format() + '/'
                + QString::number(q.dbl("kdhzjf") - (mine ? points : 0));
    }
    return out.join(' ');
}

// The cards as they should be after the bill's card got its payment and points back: `credited` is the card
// that holds them now (empty: none).
QString CardsCredited(const QString& bill, const QString& credited)
{
    return Cards(Money::fromVariant(Scalar("select yhhje from xhpzhhz where xhpzh=:xhpzh", {{"xhpzh", bill}})),
        Scalar("select bcjf from xfjfhzb where reallsh=:reallsh", {{"reallsh", bill}}).toDouble(), credited);
}

// Reopens a bill that C001 paid: refused with every table unchanged when no card is to be `credited`, else
// done with only that card given the payment and points back.
void ReopenCardBill(const QString& bill, const QString& credited)
{
    const QString cards = CardsCredited(bill, credited);
    const QString before = SnapshotTables();
    const ReopenResult r = ReopenSettledBill(bill);
    if (credited.isEmpty()) {
        QCOMPARE(r.message, QString("此结帐单的会员卡：C001 已不存在，不能置成未结帐状态！"));
        QCOMPARE(SnapshotTables(), before);
    } else {
        QCOMPARE(r.message, QString("转换成功！"));
        QCOMPARE(Cards(), cards);
    }
}

} // namespace

class TestBillResettlement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Settled, reopened and settled again: row for row the bill that the second settlement alone would have made.
    void resettledBillIsTheBillSettledOnce_data()
    {
        QTest::addColumn<int>("firstMethod");
        QTest::addColumn<QString>("firstCard");
        QTest::addColumn<int>("secondMethod");
        QTest::addColumn<QString>("secondCard");
        QTest::newRow("stored-value card, then cash") << int(MethodStoredCard) << "C001" << int(MethodCash) << "";
        QTest::newRow("card without stored value, then cash")
            << int(MethodPlainCard) << "C009" << int(MethodCash) << "";
        QTest::newRow("cash, then stored-value card") << int(MethodCash) << "" << int(MethodStoredCard) << "C001";
        QTest::newRow("one card, then another") << int(MethodStoredCard) << "C001" << int(MethodPlainCard) << "C009";
    }
    void resettledBillIsTheBillSettledOnce()
    {
        QFETCH(int, firstMethod);
        QFETCH(QString, firstCard);
        QFETCH(int, secondMethod);
        QFETCH(QString, secondCard);
        QStringList once;
        {
            TestFixture fx;
            OpenVenue(fx, "B02", true);
            const CheckoutResult c = Settle(secondMethod, secondCard);
            QVERIFY2(c.ok, qPrintable(c.message));
            once = SettledRows(c.billNumber);
        }
        TestFixture fx;
        OpenVenue(fx, "B02", true);
        const CheckoutResult first = Settle(firstMethod, firstCard);
        QVERIFY2(first.ok, qPrintable(first.message));
        QCOMPARE(ReopenSettledBill(first.billNumber).message, QString("转换成功！"));
        QCOMPARE(fx.count("ftxhmxlsb", "coalesce(khkh,'')<>''"), 0);

        const CheckoutResult again = Settle(secondMethod, secondCard);
        QVERIFY2(again.ok, qPrintable(again.message));
        QCOMPARE(SettledRows(again.billNumber), once);
        // What the per-bill query shows as the bill's card: the second settlement's, or none.
        QCOMPARE(Scalar("select group_concat(distinct coalesce(khkh,'')) from ftxhmxb").toString(), secondCard);
        QCOMPARE(Scalar("select coalesce(khkh,'') from ftxhhzb").toString(), secondCard);
    }

    // The package's commission row names its room; reopened, the sale is back with that room's opening, so
    // the rooms settled apart each book their own commission.
    void packageGoesBackToItsRoom_data()
    {
        QTest::addColumn<QString>("soldIn");
        QTest::addColumn<QString>("movedTo");
        QTest::addColumn<QString>("sale");
        QTest::addColumn<QString>("commission");
        QTest::newRow("first room") << "A01"
                                    << ""
                                    << "KT001|A01|欢唱套餐|1|30|50"
                                    << "KT001|A01|欢唱套餐";
        QTest::newRow("second room") << "B02"
                                     << ""
                                     << "KT002|B02|欢唱套餐|1|30|50"
                                     << "KT001||果盘;KT002|B02|欢唱套餐";
        QTest::newRow("second room, party moved") << "B02"
                                                  << "C03"
                                                  << "KT002|C03|欢唱套餐|1|30|50"
                                                  << "KT001||果盘;KT002|C03|欢唱套餐";
    }
    void packageGoesBackToItsRoom()
    {
        QFETCH(QString, soldIn);
        QFETCH(QString, movedTo);
        QFETCH(QString, sale);
        QFETCH(QString, commission);
        TestFixture fx;
        OpenVenue(fx, soldIn);
        QStringList rooms {"A01", "B02"};
        if (!movedTo.isEmpty()) {
            QVERIFY(ChangeRoom("B02", movedTo).ok);
            rooms.last() = movedTo;
        }
        const CheckoutResult c = Settle(MethodStoredCard, "C001", rooms);
        QVERIFY2(c.ok, qPrintable(c.message));
        const QString room = sale.section('|', 1, 1);
        QCOMPARE(Scalar("select fjh from ygtcb where xmmc='欢唱套餐'").toString(), room);

        QCOMPARE(ReopenSettledBill(c.billNumber).message, QString("转换成功！"));
        Query s("select zdlsh,fjh,tcmc,tcsl,tcje,tcxmje from tcxsb");
        QVERIFY(s.first());
        QCOMPARE(
            QStringList({s.str("zdlsh"), s.str("fjh"), s.str("tcmc"), s.str("tcsl"), s.str("tcje"), s.str("tcxmje")})
                .join('|'),
            sale);
        QCOMPARE(fx.count("tcxsb"), 1);

        for (const QString& r : rooms) {
            const CheckoutResult apart = Settle(MethodCash, "", {r});
            QVERIFY2(apart.ok, qPrintable(apart.message));
        }
        QStringList booked;
        Query g("select zdlsh, coalesce(fjh,'') as fjh, xmmc from ygtcb order by rowid");
        g.exec();
        while (g.next())
            booked << QStringList {g.str("zdlsh"), g.str("fjh"), g.str("xmmc")}.join('|');
        QCOMPARE(booked.join(';'), commission);
        QCOMPARE(fx.count("tcxsb"), 0);
    }

    // The card that paid, after its number changed hands: followed through its reissues, never to a card
    // issued later under a number it once had; refused, with every table unchanged, when it is gone.
    void reopeningNeverReachesAReusedNumber_data()
    {
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<QString>("credited");
        const QString reissue = "update fkb set khkh='C002' where khkh='C001'";
        const QString refund = "delete from fkb where khkh='C001'";
        const QString issueAgain = "insert into fkb(khkh,khmc,ye,kbz,klx,kdhzjf,bkrq) "
                                   "values('%1','李四',500000,'是','金卡',7,'%2')";
        QTest::newRow("issued that day, before the bill")
            << QStringList {"update fkb set bkrq='2026-12-20 21:00:00' where khkh='C001'"} << "C001";
        QTest::newRow("reissued") << QStringList {reissue,
            "insert into gzkgs(ybh,xbh,hkrq,bkrq) values('C001','C002','2026-12-21 10:00:00',"
            "'2026-12-01 10:00:00')"}
                                  << "C002";
        QTest::newRow("reissued, old number issued again") << QStringList {reissue,
            "insert into gzkgs(ybh,xbh,hkrq,bkrq) values('C001','C002','2026-12-21 10:00:00',"
            "'2026-12-01 10:00:00')",
            issueAgain.arg("C001", "2026-12-22 10:00:00")} << "C002";
        QTest::newRow("refunded, number issued again")
            << QStringList {refund, issueAgain.arg("C001", "2026-12-21 10:00:00")} << "";
        QTest::newRow("refunded, issued again, that card reissued") << QStringList {refund,
            issueAgain.arg("C001", "2026-12-21 10:00:00"), reissue,
            "insert into gzkgs(ybh,xbh,hkrq,bkrq) values('C001','C002','2026-12-22 10:00:00',"
            "'2026-12-21 10:00:00')"} << "";
        QTest::newRow("reissued, refunded, new number issued again") << QStringList {reissue,
            "insert into gzkgs(ybh,xbh,hkrq,bkrq) values('C001','C002','2026-12-21 10:00:00',"
            "'2026-12-01 10:00:00')",
            "delete from fkb where khkh='C002'", issueAgain.arg("C002", "2026-12-22 10:00:00")}
                                                                     << "";
    }
    void reopeningNeverReachesAReusedNumber()
    {
        QFETCH(QStringList, history);
        QFETCH(QString, credited);
        TestFixture fx;
        OpenVenue(fx, "A01");
        const CheckoutResult c = Settle(MethodStoredCard, "C001");
        QVERIFY2(c.ok, qPrintable(c.message));
        for (const QString& sql : history)
            fx.exec(sql);
        ReopenCardBill(c.billNumber, credited);
    }

    // The same through the card screens' own operations: the number 8001 changes hands a day after the bill.
    void reusedNumberThroughTheCardOperations_data()
    {
        QTest::addColumn<bool>("reissued");
        QTest::addColumn<QString>("credited");
        QTest::newRow("refunded") << false << "";
        QTest::newRow("reported lost and reissued") << true << "C002";
    }
    void reusedNumberThroughTheCardOperations()
    {
        QFETCH(bool, reissued);
        QFETCH(QString, credited);
        TestFixture fx;
        OpenVenue(fx, "A01");
        const CheckoutResult c = Settle(MethodStoredCard, "C001");
        QVERIFY2(c.ok, qPrintable(c.message));

        Clock::setFixed(QDateTime(QDate(2026, 12, 21), QTime(10, 0)));
        if (reissued) {
            QCOMPARE(ReportCardLost("C001"), QString());
            QCOMPARE(ReissueCard({"C001", "C002", "1"}), QString());
        } else {
            QCOMPARE(RefundCard("C001", {}).refusal, QString());
        }
        Clock::setFixed(QDateTime(QDate(2026, 12, 22), QTime(10, 0)));
        CardForm other;
        other.type = "金卡";
        other.cardNo = "C001";
        other.holder = "李四";
        other.cash = "50";
        other.spendable = "50";
        other.date = "2026-12-22 10:00:00";
        QCOMPARE(IssueCard(other, {}).refusal, QString());

        ReopenCardBill(c.billNumber, credited);
        if (!credited.isEmpty())
            QCOMPARE(Money::fromVariant(Scalar("select ye from fkb where khkh='C002'")), Yuan(1000));
    }
};

KARVEX_TEST(TestBillResettlement)
#include "test_bill_resettlement.moc"
