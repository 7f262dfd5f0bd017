// The checkout commit: every row each path leaves, refusals and failures that leave nothing.
#include <QTest>

#include "checkout/checkout_commit.h"
#include "checkout_commit_seed.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/package_sales.h"
#include "ledger/commission.h"
#include "platform/password/password.h"
#include "support/fixture.h"
#include "support/password_checks.h"

namespace {

// Expected for the bills here that join two rooms. It reads as XH, the date 261220, user 001 and
// the count 00001; a bill for A01 alone is expected under its opening number KT001 instead.
const QString kN = QStringLiteral("XH26122000100001"); // first serial of the day for user 001

// Expected amounts are written in yuan and compared as Money, so a test states 56 where the table
// holds the scaled integer 560000.
Money Yuan(double v)
{
    return Money::fromDouble(v);
}
Money M(const QString& sql, const QVariantMap& p = {})
{
    return Money::fromVariant(Scalar(sql, p));
}

// One settled line by item name: "sl|xsje|zkhje|zkd|zkdj|reallsh|jzfs|fwy|djrq|khkh".
QString SettledLine(const QString& item)
{
    // Looks at the first matching row only and sets no order, so it suits items that end up as one
    // settled row. Tests that expect several rows of one item count them or select by price,
    // display name or kind.
    Query q("select * from ftxhmxb where xmmc=:xmmc");
    q.bind("xmmc", item).exec();
    // A line that was not settled yields a text no expectation contains, so the comparison fails
    // and shows "missing" instead of a row of blanks.
    if (!q.first())
        return "missing";
    // QString::number drops trailing zeros while Money prints two decimals, hence "7|70.00" and
    // "9.5|9.50" in the expectations. Without a card the last field is empty and the text ends in
    // a bar.
    return QStringList {QString::number(q.dbl("sl")), q.money("xsje").format(), q.money("zkhje").format(),
        QString::number(q.dbl("zkd")), q.money("zkdj").format(), q.str("reallsh"), q.str("jzfs"), q.str("fwy"),
        q.str("djrq"), q.str("khkh")}
        .join('|');
}

// Rows per table a checkout writes or empties, "table=n" joined by blanks.
QString RowCounts()
{
    QStringList out;
    // A table name cannot be a bound parameter, so it is joined into the SQL from this fixed list.
    // The list order is also the order of the expected texts: adding or moving a table means
    // changing each of them.
    for (const char* t : {"ftxhhzb", "ftxhmxb", "tdlsbr", "ygtcb", "x_xhckb", "xhpzhhz", "xfjfhzb", "zdlshb",
             "ftxhmxlsb", "ftjzmxlsb", "zbjzfjb"})
        out << QString("%1=%2").arg(t).arg(Scalar(QString("select count(*) from ") + t).toInt());
    return out.join(' ');
}

} // namespace

// Each test seeds its rooms, chooses some of them into the work tables, adjusts a CheckoutInput,
// calls CommitCheckout and reads the tables back. Choosing has to come after seeding, since it
// gathers the lines to settle. The usual bill is A01 with beer 6 − 2 at 10, fruit 30 and room fee
// 100, so 170, and B02 with beer 3 and fruit 1, so 60. Together they make 230, the T and S in the
// notes being the sums before and after the rate.
class TestCheckoutCommit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Cash, two rooms, manual rate 8, discount 10, invoice 50, stock on: every table by hand.
    void cashTwoRoomsManualRate()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        StockOnCheckout = true;
        SeedTwoRoomBill();
        // A01 comes first and gives the joined bill its identity: the header, the stock log and
        // the waiter on all settled lines are A01's, including for goods ordered in B02.
        ChooseRooms({"A01", "B02"});
        CheckoutInput in = RoomInput(MethodCash);
        in.manualDiscount = true;
        // Rates count in tenths of the price: 8 means paying 8/10, so beer 70 becomes 56, and 10
        // means no reduction.
        in.manualRate = 8;
        // Taken off once from the sum after the rate, not spread over the lines: 56 + 48 + 100 =
        // 204, less 10 gives 194.
        in.discount = Yuan(10);
        in.deposit = Yuan(100);
        in.invoice = true;
        in.invoiceAmount = Yuan(50);
        in.hasReceived = true;
        in.received = Yuan(300);

        const CheckoutResult r = CommitCheckout(in);
        // A refusal prints its own message as the failure text, and the test stops before it reads
        // rows that were not written.
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(r.billNumber, kN);
        QCOMPARE(r.change, Yuan(80)); // 300 − 230 + 10

        // Equal items folded (beer 6 − 2 + 3), the manual rate only on discountable items.
        QCOMPARE(fx.count("ftxhmxb"), 3);
        // The manual rate also lowers the unit price: 10 becomes 8.00, and 7 × 8.00 is again the
        // 56.00 settled.
        QCOMPARE(SettledLine("啤酒"), QString("7|70.00|56.00|8|8.00|" + kN + "|现金结帐|小王|2026-12-20|"));
        QCOMPARE(SettledLine("果盘"), QString("2|60.00|48.00|8|24.00|" + kN + "|现金结帐|小王|2026-12-20|"));
        // The room fee is not discountable, so it keeps rate 10 and its full price on a bill whose
        // header says 8.
        QCOMPARE(SettledLine("包厢费"), QString("1|100.00|100.00|10|100.00|" + kN + "|现金结帐|小王|2026-12-20|"));
        QCOMPARE(fx.scalar("select jzr from ftxhmxb where xmmc='果盘'").toString(), QString("收银员"));
        QCOMPARE(fx.scalar("select jzsj from ftxhmxb where xmmc='果盘'").toString(), QString("2026-12-20 21:05:09"));

        Query h("select * from ftxhhzb");
        h.exec();
        QVERIFY(h.first());
        QCOMPARE(h.str("reallsh"), kN);
        QCOMPARE(h.str("fjh"), QString("A01"));
        QCOMPARE(h.str("fjmc"), QString("大包A01"));
        QCOMPARE(h.str("zdlsh"), QString("KT001"));
        QCOMPARE(h.str("sgdh"), QString("S01"));
        QCOMPARE(h.toInt("rs"), 5);
        QCOMPARE(h.str("djsj"), QString("2026-12-20 19:01:00"));
        QCOMPARE(h.str("djrq"), QString("2026-12-20"));
        QCOMPARE(h.str("czy"), QString("前台甲"));
        QCOMPARE(h.money("yfhdj"), Yuan(10));
        QCOMPARE(h.money("xsje"), Yuan(230));
        QCOMPARE(h.dbl("zkd"), 8.0);
        QCOMPARE(h.money("zkhje"), Yuan(194)); // S 204 − 10
        QCOMPARE(h.str("fwy"), QString("小王"));
        // The three category parts are sums after the rate and before the discount: 56 + 100 + 48
        // = 204, which is 10 more than zkhje.
        QCOMPARE(h.money("btje"), Yuan(56));
        QCOMPARE(h.money("cbje"), Yuan(100));
        QCOMPARE(h.money("qtje"), Yuan(48));
        QCOMPARE(h.money("lsxje"), Money());
        QCOMPARE(h.money("zjje"), Money());
        QCOMPARE(h.money("Sgsryhje"), Yuan(10));
        // Checked for NULL on purpose: an unset column is a different outcome from the zero
        // amounts compared above.
        QVERIFY(h.isNull("zhsxsje"));
        QCOMPARE(h.money("fpje"), Yuan(50));
        QCOMPARE(h.str("jzfs"), QString("现金结帐"));
        QCOMPARE(h.str("jzsj"), QString("2026-12-20 21:05:09"));
        QCOMPARE(h.str("jzr"), QString("收银员"));
        QCOMPARE(h.str("nyf"), QString("202612"));
        QCOMPARE(h.money("xjjer"), Yuan(194)); // the amount actually settled
        // On this path the two unused payment columns hold 0. The cash and voucher path leaves all
        // three payment columns NULL, so the two must not be treated alike.
        QCOMPARE(h.money("yhkjer"), Money());
        QCOMPARE(h.money("qdjer"), Money());
        QCOMPARE(h.money("yjjez"), Yuan(100));
        QVERIFY(h.isNull("sfybz"));
        // Two rooms give a single header row.
        QVERIFY(!h.next());

        // Returns log, kept from before the merge.
        QCOMPARE(fx.count("tdlsbr"), 1);
        // The return was folded into the net beer quantity of the settled line, so this row is the
        // remaining trace of it. It can only be written from the lines as they stood before
        // folding.
        Query t("select * from tdlsbr");
        t.exec();
        t.first();
        QCOMPARE(t.str("fjh"), QString("A01"));
        QCOMPARE(t.str("xmmc"), QString("啤酒(退单)"));
        QCOMPARE(t.money("yfhdj"), Yuan(10));
        QCOMPARE(t.dbl("sl"), 2.0);
        // Quantity and amount are logged as positive numbers, although the line itself counted as
        // −2 in the bill.
        QCOMPARE(t.money("je"), Yuan(20));
        QCOMPARE(t.str("sgdh"), QString("S01"));
        // The log keeps the number of the opening the return was made in, not the new serial of
        // the joined bill.
        QCOMPARE(t.str("reallsh"), QString("KT001"));
        QCOMPARE(t.str("bz"), QString("太多"));
        QCOMPARE(t.str("djsj"), QString("2026-12-20"));

        // Commission of the fruit platter (2 per unit, net 2), credited to the first room's waiter.
        QCOMPARE(fx.count("ygtcb"), 1);
        // Fruit from both rooms makes one row: 2 units × 2 each = 4. The rate does not touch it,
        // as xmdj stays at the full price of 30.
        Query c("select * from ygtcb");
        c.exec();
        c.first();
        QCOMPARE(c.str("ygxm"), QString("小王"));
        QCOMPARE(c.str("xmmc"), QString("果盘"));
        QCOMPARE(c.dbl("sl"), 2.0);
        QCOMPARE(c.dbl("dwtcje"), 2.0);
        QCOMPARE(c.money("ztcje"), Yuan(4));
        QCOMPARE(c.str("rq"), QString("2026-12-20"));
        QCOMPARE(c.str("zdlsh"), kN);
        QCOMPARE(c.money("xmdj"), Yuan(30));

        // Stock: the beer's net 7 taken out and logged.
        QCOMPARE(fx.scalar("select kcsl from cpkcb where xmmc='啤酒'").toDouble(), 93.0);
        QCOMPARE(fx.count("x_xhckb"), 1);
        Query x("select * from x_xhckb");
        x.exec();
        x.first();
        QCOMPARE(x.str("xmmc"), QString("啤酒"));
        QCOMPARE(x.str("dw"), QString("瓶"));
        QCOMPARE(x.str("fjh"), QString("A01"));
        QCOMPARE(x.str("fjmc"), QString("大包A01"));
        QCOMPARE(x.dbl("sl"), 7.0);
        // The stock log carries the amount after the rate, 56, not the 70 at full price.
        QCOMPARE(x.dbl("je"), 56.0);
        QCOMPARE(x.str("drq"), QString("2026-12-20"));
        QCOMPARE(x.str("reallsh"), kN);

        // The new number is registered, the rooms are free and every work table is empty.
        QCOMPARE(fx.count("zdlshb", "zdlsh=:zdlsh", {{"zdlsh", kN}}), 1);
        // Both rooms have to be released, not just the one named in the header.
        QCOMPARE(fx.count("ftb", "fjzt='空闲' and sc=0 and yjjez=0"), 2);
        QCOMPARE(fx.count("ftxhmxlsb"), 0);
        QCOMPARE(fx.count("ftjzmxlsb"), 0);
        QCOMPARE(fx.count("zbjzfjb"), 0);
        // Counts cannot be negative, so a sum of 0 proves both tables empty: a cash bill writes no
        // card voucher and no points.
        QCOMPARE(fx.count("xhpzhhz") + fx.count("xfjfhzb"), 0);

        // The receipt copy: lines in category order (吧台, 其它, 收银台).
        QCOMPARE(r.bill.lines.size(), 3);
        // This is not code point order, which would put 其它 before 吧台. A change to how the lines
        // are sorted for the receipt shows up here.
        QCOMPARE(r.bill.lines[0].value("xmmc").toString(), QString("啤酒"));
        QCOMPARE(r.bill.lines[1].value("xmmc").toString(), QString("果盘"));
        QCOMPARE(r.bill.lines[2].value("xmmc").toString(), QString("包厢费"));
        QCOMPARE(r.bill.openedAt, QDateTime(QDate(2026, 12, 20), QTime(19, 1, 0)));
    }

    // Common path without the manual rate: a rate another method left in the lines is undone.
    void commonPathHeaderAmounts_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("cashColumn");
        QTest::addColumn<QString>("bankCardColumn");
        // Of the three methods only the bank card fills yhkjer; WeChat and voucher amounts are
        // booked in the cash column.
        QTest::newRow("bank card") << int(MethodBankCard) << "0.00"
                                   << "165.00";
        QTest::newRow("wechat") << int(MethodWechat) << "165.00"
                                << "0.00";
        QTest::newRow("voucher") << int(MethodVoucher) << "165.00"
                                 << "0.00";
    }
    void commonPathHeaderAmounts()
    {
        QFETCH(int, method);
        QFETCH(QString, cashColumn);
        QFETCH(QString, bankCardColumn);
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        // The switch is global and must be set before the commit. With stock on, the same single
        // room bill logs one stock row, as the row counts of the tests below show.
        StockOnCheckout = false;
        SeedTwoRoomBill();
        ChooseRooms({"A01"});
        // The update also hits the room fee, so the lines now add up to 32 + 24 + 80 = 136. If the
        // commit did not set them back, the header would show 131 instead of 165.
        fx.exec("update ftjzmxlsb set zkd=8, zkhje=round(xsje*8/10)"); // left by the dialog under another method
        CheckoutInput in = RoomInput(method);
        in.discount = Yuan(5);
        const CheckoutResult r = CommitCheckout(in);
        QVERIFY2(r.ok, qPrintable(r.message));
        // One room: the bill keeps its opening number, the serial is not registered.
        QCOMPARE(r.billNumber, QString("KT001"));
        QCOMPARE(fx.count("zdlshb"), 0);
        QCOMPARE(fx.count("ftxhmxb", "reallsh='KT001' and zkd=10 and zkhje=xsje"), 3);
        QCOMPARE(M("select zkhje from ftxhhzb"), Yuan(165)); // T 170 − 5
        QCOMPARE(fx.scalar("select zkd from ftxhhzb").toDouble(), 10.0);
        QCOMPARE(M("select xjjer from ftxhhzb").format(), cashColumn);
        QCOMPARE(M("select yhkjer from ftxhhzb").format(), bankCardColumn);
        // The category parts add up to the full 170: the discount of 5 lowers the header amount
        // and leaves the parts alone.
        QCOMPARE(M("select btje+cbje+qtje from ftxhhzb"), Yuan(170));
        // Stock off: nothing moves.
        QCOMPARE(fx.scalar("select kcsl from cpkcb").toDouble(), 100.0);
        QCOMPARE(fx.count("x_xhckb"), 0);
        // B02 was not chosen: its lines and state stay.
        QCOMPARE(fx.count("ftxhmxlsb", "fjh='B02'"), 2);
        QCOMPARE(fx.count("ftb", "fjh='B02' and fjzt='占用'"), 1);
    }

    // Sign bill: company rate on discountable lines and their unit prices; the header's sign-bill part.
    void signBill()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedTwoRoomBill();
        fx.exec("insert into qddwb(dwbh,dwmc,zkd) values('D01','华美公司',9.5)");
        ChooseRooms({"A01"});
        CheckoutInput in = RoomInput(MethodSignBill);
        // Code and name arrive as one text; the code D01 finds the company and is what the header
        // stores in khkh.
        in.companyText = "D01 华美公司";
        in.discount = Yuan(6.5);
        const CheckoutResult r = CommitCheckout(in);
        QVERIFY2(r.ok, qPrintable(r.message));
        // As with the manual rate, the unit price follows the rate: 10 at 9.5 gives 9.50, and 4 ×
        // 9.50 = 38.00.
        QCOMPARE(SettledLine("啤酒"), QString("4|40.00|38.00|9.5|9.50|KT001|签单|小王|2026-12-20|"));
        QCOMPARE(SettledLine("果盘"), QString("1|30.00|28.50|9.5|28.50|KT001|签单|小王|2026-12-20|"));
        QCOMPARE(SettledLine("包厢费"), QString("1|100.00|100.00|10|100.00|KT001|签单|小王|2026-12-20|"));
        Query h("select * from ftxhhzb");
        h.exec();
        h.first();
        // Here the header keeps 10 although lines were settled at 9.5. The manual rate and the
        // card rate, by contrast, are written into the header.
        QCOMPARE(h.dbl("zkd"), 10.0);
        QCOMPARE(h.money("zkhje"), Yuan(160)); // S 166.5 − 6.5
        // The whole settled amount goes to the sign-bill column, and the cash and bank card
        // columns stay at 0.
        QCOMPARE(h.money("qdjer"), Yuan(160));
        QCOMPARE(h.money("xjjer"), Money());
        QCOMPARE(h.money("yhkjer"), Money());
        QCOMPARE(h.str("khkh"), QString("D01"));
        QCOMPARE(h.money("Sgsryhje"), Yuan(6.5));
        QCOMPARE(h.money("btje"), Yuan(38));
        QCOMPARE(h.money("qtje"), Yuan(28.5));
        // B02 was not chosen: its two lines stay open.
        QCOMPARE(RowCounts(),
            QString("ftxhhzb=1 ftxhmxb=3 tdlsbr=1 ygtcb=1 x_xhckb=1 xhpzhhz=0 xfjfhzb=0 zdlshb=0 "
                    "ftxhmxlsb=2 ftjzmxlsb=0 zbjzfjb=0"));
    }

    // Cash and voucher: no rate at all, the header settles the total and records the voucher part.
    void cashAndVoucher()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedTwoRoomBill();
        ChooseRooms({"A01"});
        // Again a rate left behind in the work lines: all of them must return to rate 10 and full
        // amounts before the bill is written.
        fx.exec("update ftjzmxlsb set zkd=8, zkhje=round(xsje*8/10)");
        CheckoutInput in = RoomInput(MethodCashVoucher);
        // With this method the field means the part paid by voucher, not a reduction. It lands in
        // zjje, while zkhje stays at the full 170 and Sgsryhje at 0.
        in.discount = Yuan(50);
        const CheckoutResult r = CommitCheckout(in);
        QVERIFY2(r.ok, qPrintable(r.message));
        Query h("select * from ftxhhzb");
        h.exec();
        h.first();
        QCOMPARE(h.money("zkhje"), Yuan(170));
        QCOMPARE(h.money("zjje"), Yuan(50));
        QCOMPARE(h.money("Sgsryhje"), Money());
        QCOMPARE(h.money("btje"), Yuan(40));
        QCOMPARE(h.money("cbje"), Yuan(100));
        QCOMPARE(h.money("qtje"), Yuan(30));
        QVERIFY(h.isNull("xjjer"));
        QVERIFY(h.isNull("yhkjer"));
        QVERIFY(h.isNull("qdjer"));
        QCOMPARE(fx.count("ftxhmxb", "zkhje=xsje and zkd=10"), 3);
        QCOMPARE(RowCounts(),
            QString("ftxhhzb=1 ftxhmxb=3 tdlsbr=1 ygtcb=1 x_xhckb=1 xhpzhhz=0 xfjfhzb=0 zdlshb=0 "
                    "ftxhmxlsb=2 ftjzmxlsb=0 zbjzfjb=0"));
    }

    // Stored-value card, two rooms: card rate, points from the discounted amounts, balance and voucher.
    void storedValueCard()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        // The branch code is set before the commit because the card voucher copies it into fd.
        fx.settings().branchCode = "F1";
        BusinessDate = QDate(2026, 12, 20);
        StockOnCheckout = true;
        SeedTwoRoomBill();
        // After the number and type come the rate 8, points at 5 %, whether a password is needed,
        // whether the card stores value, and the balance. The password of a seeded card is 123.
        SeedCard("8001", "金卡", 8, 5, true, true, Yuan(500));
        ChooseRooms({"A01", "B02"});
        CheckoutInput in = RoomInput(MethodStoredCard);
        in.cardNo = "8001";
        in.cardPassword = "123";
        in.holderName = "张三";
        in.discount = Yuan(4);
        const CheckoutResult r = CommitCheckout(in);
        QVERIFY2(r.ok, qPrintable(r.message));
        // A card rate lowers the amount to 56.00 but leaves the unit price at 10.00, unlike the
        // manual and company rates. The card number fills the last field.
        QCOMPARE(SettledLine("啤酒"), QString("7|70.00|56.00|8|10.00|" + kN + "|储值卡结帐|小王|2026-12-20|8001"));
        QCOMPARE(
            SettledLine("包厢费"), QString("1|100.00|100.00|10|100.00|" + kN + "|储值卡结帐|小王|2026-12-20|8001"));
        Query h("select * from ftxhhzb");
        h.exec();
        h.first();
        QCOMPARE(h.dbl("zkd"), 8.0);
        QCOMPARE(h.money("zkhje"), Yuan(200)); // S 204 − 4
        QCOMPARE(h.str("khkh"), QString("8001"));
        QVERIFY(h.isNull("xjjer"));
        QVERIFY(h.isNull("qdjer"));
        // Balance and points: beer 56 and room fee 100 earn 5 %.
        QCOMPARE(M("select ye from fkb where khkh='8001'"), Yuan(300));
        // The fruit earns nothing, and the discount of 4 does not reduce the points: 5 % of 56 +
        // 100 = 156 is 7.8. QCOMPARE allows for rounding between doubles, so the product need not
        // match bit for bit.
        QCOMPARE(fx.scalar("select kdhzjf from fkb where khkh='8001'").toDouble(), 7.8);
        QCOMPARE(fx.count("xfjfhzb"), 1);
        Query p("select * from xfjfhzb");
        p.exec();
        p.first();
        QCOMPARE(p.str("reallsh"), kN);
        QCOMPARE(p.str("khkh"), QString("8001"));
        QCOMPARE(p.dbl("bcjf"), 7.8);
        QCOMPARE(p.str("rq"), QString("2026-12-20"));
        QCOMPARE(p.str("czy"), QString("收银员"));
        Query v("select * from xhpzhhz");
        v.exec();
        QVERIFY(v.first());
        QCOMPARE(v.str("xhpzh"), kN);
        QCOMPARE(v.str("khkh"), QString("8001"));
        QCOMPARE(v.str("khmc"), QString("张三"));
        // The voucher ties the amounts together: 230 before the rate, 200 settled, and the balance
        // going from 500 to 500 − 200 = 300.
        QCOMPARE(v.money("xhje"), Yuan(230));
        QCOMPARE(v.dbl("kzk"), 8.0);
        QCOMPARE(v.money("yhhje"), Yuan(200));
        QCOMPARE(v.money("yye"), Yuan(500));
        QCOMPARE(v.money("xye"), Yuan(300));
        QCOMPARE(v.money("yhje"), Money());
        QCOMPARE(v.str("jsr"), QString("收银员"));
        QCOMPARE(v.str("rq"), QString("2026-12-20 21:05:09"));
        QCOMPARE(v.str("drq"), QString("2026-12-20"));
        // Two blanks are expected, not an empty text, so trimming the value would change what is
        // stored.
        QCOMPARE(v.str("sfzh"), QString("  "));
        QCOMPARE(v.str("xhzt"), QString("正常消费"));
        // The voucher refers to the same hand-written number S01 that the header keeps in sgdh.
        QCOMPARE(v.str("djh"), QString("S01"));
        QCOMPARE(v.str("fd"), QString("F1"));
        QCOMPARE(v.str("kbz"), QString("是"));
        QVERIFY(!v.next());
        QCOMPARE(fx.count("ygtcb"), 1);
        QCOMPARE(fx.scalar("select kcsl from cpkcb").toDouble(), 93.0);
        QCOMPARE(RowCounts(),
            QString("ftxhhzb=1 ftxhmxb=3 tdlsbr=1 ygtcb=1 x_xhckb=1 xhpzhhz=1 xfjfhzb=1 zdlshb=1 "
                    "ftxhmxlsb=0 ftjzmxlsb=0 zbjzfjb=0"));
        // The receipt copy carries both balances, since after the commit the card's row holds only
        // the later one.
        QCOMPARE(r.bill.balanceBefore, Yuan(500));
        QCOMPARE(r.bill.balanceAfter, Yuan(300));
        QCOMPARE(r.bill.cardType, QString("金卡"));
        QCOMPARE(r.bill.cardRateText, QString("8"));
    }

    // Card without stored value, one room: discount, no points at jfl 0, balance untouched.
    void plainCard()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedTwoRoomBill();
        // The balance of 20 is far below the bill, which shows that a card without stored value is
        // not checked against it.
        SeedCard("9001", "银卡", 9, 0, false, false, Yuan(20));
        ChooseRooms({"A01"});
        CheckoutInput in = RoomInput(MethodPlainCard);
        in.cardNo = "9001";
        in.cardPassword = "wrong but not asked";
        const CheckoutResult r = CommitCheckout(in);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(M("select zkhje from ftxhhzb"), Yuan(163)); // 36 + 27 + 100
        // The payment did not come from the card, so the 20 must still be there.
        QCOMPARE(M("select ye from fkb"), Yuan(20));
        QCOMPARE(fx.scalar("select kdhzjf from fkb").toDouble(), 0.0);
        // At a points rate of 0 no row is written at all, not a row with 0 points.
        QCOMPARE(fx.count("xfjfhzb"), 0);
        // Both balances on the voucher are 0 although the card holds 20. All conditions sit in one
        // count, so a single wrong field gives 0 instead of 1. The amount is bound in its raw
        // scaled form, 1630000, as the column stores it.
        QCOMPARE(fx.count("xhpzhhz", "xhpzh='KT001' and yye=0 and xye=0 and kbz='否' and yhhje=:yhhje",
                     {{"yhhje", QVariant::fromValue(Yuan(163).raw())}}),
            1);
        QCOMPARE(fx.scalar("select zkd from ftxhhzb").toDouble(), 9.0);
        QCOMPARE(fx.scalar("select khkh from ftxhhzb").toString(), QString("9001"));
        QCOMPARE(fx.count("ftxhmxb", "khkh='9001' and jzfs='非储值卡结帐'"), 3);
        QCOMPARE(RowCounts(),
            QString("ftxhhzb=1 ftxhmxb=3 tdlsbr=1 ygtcb=1 x_xhckb=1 xhpzhhz=1 xfjfhzb=0 zdlshb=0 "
                    "ftxhmxlsb=2 ftjzmxlsb=0 zbjzfjb=0"));
    }

    // A stored-value balance exactly equal to the amount is accepted and ends at 0.
    void exactBalanceIsAccepted()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedTwoRoomBill();
        // Rate 10 leaves A01's 170 unreduced, so balance and amount meet exactly; a strict
        // comparison in the commit would refuse this bill.
        SeedCard("8001", "金卡", 10, 0, false, true, Yuan(170));
        ChooseRooms({"A01"});
        CheckoutInput in = RoomInput(MethodStoredCard);
        in.cardNo = "8001";
        QVERIFY(CommitCheckout(in).ok);
        QCOMPARE(M("select ye from fkb"), Money());
    }

    // Refusals: every table stays exactly as it was.
    void refusalsChangeNothing_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("message");
        // The other conditions are met: card 8001 exists, stores value and holds 500, so the
        // password 999 is the one reason to refuse.
        QTest::newRow("wrong password") << int(MethodStoredCard) << "8001"
                                        << "999" << false << ""
                                        << "卡号或密码不对！";
        QTest::newRow("unknown card") << int(MethodStoredCard) << "7777"
                                      << "" << false << ""
                                      << "卡号不存在,不能消费！";
        // Card 8002 holds 500 and needs no password, so the refusal can only come from its row in
        // gsb.
        QTest::newRow("lost card") << int(MethodStoredCard) << "8002"
                                   << "" << false << ""
                                   << "此卡已挂失，不能消费！";
        // Card 8003 holds 100 against a bill of 230 at rate 10.
        QTest::newRow("short balance") << int(MethodStoredCard) << "8003"
                                       << "" << false << ""
                                       << "会员余额不足,请先充值！";
        QTest::newRow("plain card as stored") << int(MethodStoredCard) << "9001"
                                              << "" << false << ""
                                              << "此卡不是储值卡！";
        QTest::newRow("stored card as plain") << int(MethodPlainCard) << "8003"
                                              << "" << false << ""
                                              << "此卡不是非储值卡！";
        // The one row with the manual rate ticked, and so the one where the result must also ask
        // for the tick to be removed.
        QTest::newRow("manual with voucher") << int(MethodVoucher) << ""
                                             << "" << true << ""
                                             << "此种结算方式不支持手动折扣";
        // No method has been picked yet; −1 is why the column is an int and not one of the method
        // constants.
        QTest::newRow("no method") << -1 << ""
                                   << "" << false << ""
                                   << "请先选择结帐方式！";
        QTest::newRow("no company") << int(MethodSignBill) << ""
                                    << "" << false << ""
                                    << "签单单位不能为空！";
        // No company is seeded in this test, so any code fails the lookup; the row above stops
        // earlier, at the empty text.
        QTest::newRow("unknown company") << int(MethodSignBill) << ""
                                         << "" << false << "X9 无名"
                                         << "签单单位不存在！";
    }
    void refusalsChangeNothing()
    {
        QFETCH(int, method);
        QFETCH(QString, card);
        QFETCH(QString, password);
        QFETCH(bool, manual);
        QFETCH(QString, company);
        QFETCH(QString, message);
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        StockOnCheckout = true;
        SeedTwoRoomBill();
        SeedCard("8001", "金卡", 8, 5, true, true, Yuan(500));
        SeedCard("8002", "普卡", 10, 5, false, true, Yuan(500));
        SeedCard("8003", "普卡", 10, 5, false, true, Yuan(100));
        SeedCard("9001", "银卡", 9, 0, false, false, Yuan(0));
        fx.exec("insert into gsb(khkh,gsflag) values('8002','Y')");
        // Gives opening KT001 a package sale, which a successful bill would book and delete, so a
        // refusal has something more to leave untouched.
        RecordPackageSale({0, "KT001", "A01", "欢唱套餐", 1, 30, 50});
        ChooseRooms({"A01", "B02"});
        // Taken after the rooms are chosen, because choosing fills the work tables itself and
        // would otherwise count as a change.
        const QString before = SnapshotTables();
        CheckoutInput in = RoomInput(method);
        in.cardNo = card;
        in.cardPassword = password;
        in.manualDiscount = manual;
        // A usable rate, so the voucher row is refused for its method and not for the size of the
        // rate.
        in.manualRate = 8;
        in.companyText = company;
        const CheckoutResult r = CommitCheckout(in);
        QVERIFY(!r.ok);
        QCOMPARE(r.message, message);
        QCOMPARE(r.uncheckManual, manual);
        QCOMPARE(SnapshotTables(), before);
    }

    // A card that needs its password: checked once per click with no transaction open; a hash changed
    // after the check (same password, new salt) refuses the bill with every table as it was.
    void cardPasswordCheckedBeforeTheTransaction_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("hashChanges");
        QTest::newRow("stored-value") << int(MethodStoredCard) << false;
        QTest::newRow("stored-value, hash changed") << int(MethodStoredCard) << true;
        QTest::newRow("plain") << int(MethodPlainCard) << false;
        QTest::newRow("plain, hash changed") << int(MethodPlainCard) << true;
    }
    void cardPasswordCheckedBeforeTheTransaction()
    {
        QFETCH(int, method);
        QFETCH(bool, hashChanges);
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedTwoRoomBill();
        const QString cardNo = method == MethodStoredCard ? "8001" : "9001";
        SeedCard("8001", "金卡", 8, 5, true, true, Yuan(500));
        SeedCard("9001", "银卡", 9, 0, true, false, Yuan(0));
        ChooseRooms({"A01", "B02"});
        QString before;
        // The callback runs with the password check and changes the stored hash between that check
        // and the write. The new hash is for the same password, so a second check of "123" would
        // pass; the refusal shows that the commit compares the stored hash with the one it
        // checked.
        PasswordChecks checks([&] {
            if (hashChanges)
                Exec("update fkb set mm=:mm where khkh=:khkh", {{"mm", HashPassword("123")}, {"khkh", cardNo}});
            // Taken after the hash update, so the test's own change is not mistaken for something
            // the commit left behind.
            before = SnapshotTables();
        });
        CheckoutInput in = RoomInput(method);
        in.cardNo = cardNo;
        in.cardPassword = "123";
        in.holderName = "张三";
        const CheckoutResult r = CommitCheckout(in);
        // One check on the successful path too: the commit must not repeat it once its transaction
        // is open.
        QCOMPARE(checks.count(), 1);
        QVERIFY(!checks.ranInTransaction());
        QCOMPARE(r.ok, !hashChanges);
        if (hashChanges) {
            QCOMPARE(r.message, QString("卡号或密码不对！"));
            QCOMPARE(SnapshotTables(), before);
        } else {
            QCOMPARE(fx.count("ftxhhzb", "khkh=:khkh", {{"khkh", cardNo}}), 1);
        }
    }

    // The total comes from the work table: none, or nothing above 0, refuses.
    void emptyWorkTableIsRefused()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedVenue();
        ChooseRooms({"A01"});
        CheckoutResult r = CommitCheckout(RoomInput(MethodCash));
        QCOMPARE(r.message, QString("客人还没有产生消费费用，不能结帐！"));
        // A line does exist now, but 0 × 10 is 0: the sum has to be above 0, not merely the table
        // filled.
        SeedLines({{"A01", "啤酒", 0, 10}});
        // The refused commit did not clear the first choice, so it is removed by hand before A01
        // is chosen again with its new line.
        Exec("delete from zbjzfjb");
        ChooseRooms({"A01"});
        r = CommitCheckout(RoomInput(MethodCash));
        QCOMPARE(r.message, QString("客人还没有产生消费费用，不能结帐！"));
        QCOMPARE(fx.count("ftxhhzb"), 0);
    }

    // A failure at any step inside the transaction leaves nothing half-written.
    void failureInsideLeavesNothing_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("message");
        const QString common = "消费失败，请核对一下数据后，再重新消费";
        // Each row names a statement of the commit that will fail. The method is picked so that
        // the statement is reached: the voucher table, for one, is written only for card bills.
        QTest::newRow("commission") << "before insert on ygtcb" << int(MethodCash) << common;
        QTest::newRow("stock-out log") << "before insert on x_xhckb" << int(MethodStoredCard) << common;
        QTest::newRow("voucher") << "before insert on xhpzhhz" << int(MethodStoredCard) << common;
        QTest::newRow("room freed") << "before update on ftb" << int(MethodCash) << common;
        // Clearing the chosen rooms fails with its own message, while the four steps above share
        // one. SQLite fires the trigger per deleted row, so rooms must have been chosen for it to
        // fail.
        QTest::newRow("last step") << "before delete on zbjzfjb" << int(MethodSignBill)
                                   << "数据操作失败，请核对一下数据，再进行操作！";
    }
    void failureInsideLeavesNothing()
    {
        QFETCH(QString, trigger);
        QFETCH(int, method);
        QFETCH(QString, message);
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        StockOnCheckout = true;
        SeedTwoRoomBill();
        SeedCard("8001", "金卡", 8, 5, false, true, Yuan(500));
        fx.exec("insert into qddwb(dwbh,dwmc,zkd) values('D01','华美公司',9)");
        ChooseRooms({"A01", "B02"});
        // Created after seeding and choosing, so the setup does not trip it. In SQLite,
        // raise(abort) undoes just the failing statement and leaves the transaction open with its
        // earlier changes, so the commit has to roll back itself for the snapshot to match.
        fx.exec("create trigger fail_here " + trigger + " begin select raise(abort, 'disk full'); end");
        const QString before = SnapshotTables();
        CheckoutInput in = RoomInput(method);
        // Card and company are both filled in for every row, so one body serves all methods and
        // each reads what it needs.
        in.cardNo = "8001";
        in.companyText = "D01 华美公司";
        const CheckoutResult r = CommitCheckout(in);
        QVERIFY(!r.ok);
        QCOMPARE(r.message, message);
        QCOMPARE(SnapshotTables(), before);
        // Once the fault is gone the same click settles the bill once.
        fx.exec("drop trigger fail_here");
        // The input is reused unchanged, which shows that a failed attempt leaves the chosen rooms
        // and work lines ready for another click.
        QVERIFY(CommitCheckout(in).ok);
        QCOMPARE(fx.count("ftxhhzb"), 1);
        // One row for the one return: a log row kept from the failed attempt would make it two.
        QCOMPARE(fx.count("tdlsbr"), 1);
    }

    // Short balance, then a recharge: the second attempt settles once with one points row.
    void retryAfterRecharge()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedTwoRoomBill();
        SeedCard("8001", "金卡", 10, 10, false, true, Yuan(100));
        ChooseRooms({"A01"});
        CheckoutInput in = RoomInput(MethodStoredCard);
        in.cardNo = "8001";
        QCOMPARE(CommitCheckout(in).message, QString("会员余额不足,请先充值！"));
        // The column holds scaled integers, so the 100 is bound as its raw value 1000000; adding a
        // plain 100 would raise the balance by a hundredth of a yuan.
        fx.exec("update fkb set ye=ye+:a", {{"a", QVariant::fromValue(Yuan(100).raw())}});
        QVERIFY(CommitCheckout(in).ok);
        QCOMPARE(fx.count("xfjfhzb"), 1);
        QCOMPARE(fx.scalar("select bcjf from xfjfhzb").toDouble(), 14.0); // 40 + 100 earn 10 %
        // 100 + 100 − 170 = 30: the refused first attempt took nothing from the card.
        QCOMPARE(M("select ye from fkb"), Yuan(30));
        QCOMPARE(fx.count("tdlsbr"), 1);
    }

    // A package sold to an opening is booked by that opening's bill only, instead of the line commission.
    void packageCommissionBelongsToItsOpening()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedTwoRoomBill();
        // Two packages at a commission of 15 each and a price of 88, sold to opening KT002. The
        // opening number decides which bill books them.
        RecordPackageSale({0, "KT002", "B02", "欢唱套餐", 2, 15, 88});
        ChooseRooms({"A01"});
        QVERIFY(CommitCheckout(RoomInput(MethodCash)).ok);
        // A01's bill: its own fruit commission, B02's package untouched.
        QCOMPARE(fx.count("ygtcb", "zdlsh='KT001' and xmmc='果盘'"), 1);
        // The sale must outlive A01's bill, or B02's waiter would lose the commission.
        QCOMPARE(fx.count("tcxsb"), 1);

        ChooseRooms({"B02"});
        CheckoutInput in = RoomInput(MethodCash);
        // The input made by RoomInput describes A01, so number and name are replaced to settle the
        // other room.
        in.roomNo = "B02";
        in.roomName = "中包B02";
        QVERIFY(CommitCheckout(in).ok);
        // One row although B02 also has a fruit line that would earn commission: the package takes
        // the place of the line commission.
        QCOMPARE(fx.count("ygtcb", "zdlsh='KT002'"), 1);
        Query c("select * from ygtcb where zdlsh='KT002'");
        c.exec();
        c.first();
        QCOMPARE(c.str("ygxm"), QString("小李"));
        QCOMPARE(c.str("xmmc"), QString("欢唱套餐"));
        QCOMPARE(c.dbl("sl"), 2.0);
        QCOMPARE(c.dbl("dwtcje"), 15.0);
        // 2 × 15 = 30, credited to B02's own waiter because this bill is B02's alone.
        QCOMPARE(c.money("ztcje"), Yuan(30));
        QCOMPARE(c.money("xmdj"), Yuan(88));
        // Booking uses up the sale, so a later bill cannot pay it again.
        QCOMPARE(fx.count("tcxsb"), 0);
    }

    // Equal items fold across rooms only at the same unit price, so quantity × price stays the amount.
    void equalItemsAtDifferentPrices()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedVenue();
        SeedLines({{"A01", "啤酒", 2, 10}, {"B02", "啤酒", 1, 12}, {"B02", "啤酒", 3, 10}, {"A01", "果盘", 1, 30}});
        ChooseRooms({"A01", "B02"});
        QVERIFY(CommitCheckout(RoomInput(MethodCash)).ok);
        // Beer at 10 folds to 2 + 3 = 5 and the one at 12 stays apart; a single row would hold 6
        // bottles for 62, which no unit price here explains.
        QCOMPARE(fx.count("ftxhmxb", "xmmc='啤酒'"), 2);
        // A fold across rooms keeps the room of the first line, here A01. The quantity is a real
        // number and prints as 5.0, the amount is a scaled integer: 500000 is 50 yuan.
        QCOMPARE(fx.scalar("select sl || '|' || xsje || '|' || fjh from ftxhmxb where xmmc='啤酒' and yfhdj=100000")
                     .toString(),
            QString("5.0|500000|A01"));
        QCOMPARE(fx.scalar("select sl || '|' || xsje || '|' || fjh from ftxhmxb where xmmc='啤酒' and yfhdj=120000")
                     .toString(),
            QString("1.0|120000|B02"));
        QCOMPARE(M("select xsje from ftxhhzb"), Yuan(92));
        QCOMPARE(fx.count("tdlsbr"), 0);
    }

    // Lines without an item name are no equal items: each is settled as it stands, none counted twice
    // (the fold used to add them all onto the first and keep the rest as well).
    void namelessLinesAreNotFolded()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedVenue();
        SeedLines({{"A01", "果盘", 1, 30}, {"A01", "果盘", 1, 30}, {"B02", "果盘", 2, 30}});
        // In SQL, NULL is not equal to NULL, so a fold that matches rows by comparing names cannot
        // pair these two lines or remove them as duplicates.
        fx.exec("update ftxhmxlsb set xmmc=null where fjh='A01'");
        ChooseRooms({"A01", "B02"});
        QVERIFY(CommitCheckout(RoomInput(MethodCash)).ok);
        QCOMPARE(fx.count("ftxhmxb", "xmmc is null"), 2);
        // group_concat promises no order here, which does no harm because both rows give the same
        // text.
        QCOMPARE(fx.scalar("select group_concat(sl || '|' || xsje, ' ') from ftxhmxb where xmmc is null").toString(),
            QString("1.0|300000 1.0|300000"));
        // 30 + 30 + 60 = 120; a line counted twice would raise this sum.
        QCOMPARE(M("select xsje from ftxhhzb"), Yuan(120));
    }

    // A give-away folds only with give-aways: the paid line keeps its amount, the gift stays at 0.
    void giveAwaysFoldApart()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedVenue();
        SeedLines({{"A01", "果盘", 1, 30}, {"A01", "果盘", 1, 30}, {"B02", "果盘", 2, 30}});
        // The gift keeps the same xmmc and unit price as the paid lines, so those two cannot tell
        // them apart; the kind Z has to.
        fx.exec("update ftxhmxlsb set xmmcbz='果盘(赠送)', mxlx='Z', xsje=0, zkhje=0 where iid = (select min(iid) from "
                "ftxhmxlsb)");
        ChooseRooms({"A01", "B02"});
        QVERIFY(CommitCheckout(RoomInput(MethodCash)).ok);
        QCOMPARE(fx.count("ftxhmxb", "xmmc='果盘'"), 2);
        QCOMPARE(
            fx.scalar("select sl || '|' || xsje from ftxhmxb where xmmcbz='果盘(赠送)'").toString(), QString("1.0|0"));
        // The paid lines still fold across rooms: 1 + 2 = 3 for 90 yuan, without the gift's unit.
        QCOMPARE(
            fx.scalar("select sl || '|' || xsje from ftxhmxb where xmmcbz='果盘'").toString(), QString("3.0|900000"));
    }

    // The kind a line was made with decides the returns log and the fold, not the display name the operator
    // may have edited: a return renamed "啤酒" is logged, a sale renamed "果盘(退单)" or "果盘(赠送)" is sold.
    void kindsDecideNotNames()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedVenue();
        // The last three values are the display name, the reason and the kind: T marks a return
        // and X a sale, whatever the name says.
        SeedLines({{"A01", "啤酒", 6, 10}, {"A01", "啤酒", -1, 10, "啤酒", "坏了", "T"},
            {"A01", "果盘", 1, 30, "果盘(退单)", "", "X"}, {"A01", "果盘", 1, 30, "果盘(赠送)", "", "X"}});
        ChooseRooms({"A01"});
        QVERIFY(CommitCheckout(RoomInput(MethodCash)).ok);
        QCOMPARE(fx.count("tdlsbr"), 1);
        // Logged as a positive 1 for 10 yuan with its reason, under the name the operator left on
        // the line.
        QCOMPARE(fx.scalar("select xmmc || '|' || sl || '|' || je || '|' || bz from tdlsbr").toString(),
            QString("啤酒|1.0|100000|坏了"));
        QCOMPARE(SettledLine("啤酒"), QString("5|50.00|50.00|10|10.00|KT001|现金结帐|小王|2026-12-20|"));
        // Both fruit lines are sales at the same price, so they fold into 2 for 60.00 despite
        // their different display names.
        QCOMPARE(SettledLine("果盘"), QString("2|60.00|60.00|10|30.00|KT001|现金结帐|小王|2026-12-20|"));
        // The inner query fixes the order before the kinds are joined. Four lines became two
        // sales: the return went into the beer row, 6 − 1 = 5, and left no T behind.
        QCOMPARE(fx.scalar("select group_concat(mxlx,'') from (select mxlx from ftxhmxb order by iid)").toString(),
            QString("XX"));
        QCOMPARE(M("select zkhje from ftxhhzb"), Yuan(110));
    }

    // Rates outside (0, 10] are refused for the manual rate and for a company.
    void unusableRatesAreRefused()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedTwoRoomBill();
        // A rate of 0 would make the discountable lines free, so the lower end of the range is
        // shut out; 12 below tests the upper end.
        fx.exec("insert into qddwb(dwbh,dwmc,zkd) values('D02','零折公司',0)");
        ChooseRooms({"A01"});
        const QString before = SnapshotTables();
        CheckoutInput in = RoomInput(MethodCash);
        in.manualDiscount = true;
        in.manualRate = 12;
        CheckoutResult r = CommitCheckout(in);
        QCOMPARE(r.message, QString("折扣必须大于0并且不能大于10！"));
        // Besides the message, the result names the input field at fault, so a caller can put the
        // cursor there.
        QCOMPARE(r.focus, CheckoutField::ManualRate);
        in = RoomInput(MethodSignBill);
        in.companyText = "D02 零折公司";
        QCOMPARE(CommitCheckout(in).message, QString("折扣必须大于0并且不能大于10！"));
        // One snapshot covers both refusals, as the first one must not have changed anything
        // either.
        QCOMPARE(SnapshotTables(), before);
    }

    // A discount larger than what is paid would credit the guest: refused.
    void discountAboveTheBillIsRefused()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedTwoRoomBill();
        // At rate 5 the discounted sum falls to 135, which puts the discount of 150 between the
        // two sums.
        SeedCard("8001", "金卡", 5, 0, false, true, Yuan(500));
        ChooseRooms({"A01"});
        const QString before = SnapshotTables();
        CheckoutInput in = RoomInput(MethodStoredCard);
        in.cardNo = "8001";
        in.discount = Yuan(150); // below T 170, above S 135 (beer 20 + fruit 15 + fee 100)
        const CheckoutResult r = CommitCheckout(in);
        // The limit is the sum after the rate: 135 − 150 would be −15 and would raise the card's
        // balance. Comparing with 170 would let it through.
        QCOMPARE(r.message, QString("优惠金额不能大于消费金额！"));
        QCOMPARE(r.focus, CheckoutField::DiscountAmount);
        QCOMPARE(SnapshotTables(), before);
    }
};

KARVEX_TEST(TestCheckoutCommit)
#include "test_checkout_commit.moc"
