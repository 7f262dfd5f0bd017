// The report tests' month of settled bills.
#include "report_seed.h"

#include "core/dates.h"
#include "core/db.h"

namespace {

// Writes a fixed set of settled bills into the database and works out the sums that belong to
// them. SeedMonth sends the bills of December 2026, and two just outside that month, through
// WriteSettledBill, which stores the lines, any returns, a bill header and, for payment by
// stored-value card, a card entry. MonthSeedTotals adds up the same lists in memory without asking
// the database, so reports can be compared with figures they did not produce. Both functions split
// the paid amounts by category, and a change to that split has to be made in both.
QList<SeedBill> monthBills()
{
    // The entries below are positional. A bill gives number, room, settlement time, method,
    // cashier, lines, card and guests; a line gives item, category, subcategory, quantity, price,
    // paid, mark, remark, waiter and unit. An empty {} holds the place of a skipped field.
    const QString bar = QStringLiteral("吧台"), desk = QStringLiteral("收银台"), other = QStringLiteral("其它");
    const QString drinks = QStringLiteral("酒水"), snacks = QStringLiteral("小吃");
    // The year is fixed at 2026. B01 falls on the very first second of December, so a range that
    // leaves out its lower bound loses it.
    auto at = [](int m, int d, int h, int mi, int s) { return QDateTime(QDate(2026, m, d), QTime(h, mi, s)); };
    return {
        {"B01", "101", at(12, 1, 0, 0, 0), QStringLiteral("现金"), QStringLiteral("张三"),
            {{QStringLiteral("啤酒"), bar, drinks, 2, 10, 20}}},
        {"B02", "102", at(12, 5, 23, 59, 59), QStringLiteral("银行卡"), QStringLiteral("李四"),
            {{QStringLiteral("果盘"), desk, snacks, 1, 38, 38},
                {QStringLiteral("啤酒"), bar, drinks, -1, 10, -10, QStringLiteral("(退单)"),
                    QStringLiteral("客人不要")}},
            {}, 3},
        {"B03", "201", at(12, 10, 20, 0, 0), QStringLiteral("签单"), QStringLiteral("张三"),
            {{QStringLiteral("洋酒"), bar, drinks, 1, 200, 180}}, QStringLiteral("D01"), 4},
        {"B04", "202", at(12, 12, 15, 30, 0), QStringLiteral("现金"), QStringLiteral("李四"),
            {{QStringLiteral("洋酒"), bar, drinks, 1, 200, 200, {}, QStringLiteral("签单转F--> 现金")},
                {QStringLiteral("服务费"), other, {}, 1, 50, 50, {}, QStringLiteral("签单转F--> 现金"),
                    QStringLiteral("小李")}},
            QStringLiteral("D01")},
        {"B05", "101", at(12, 15, 22, 0, 0), QStringLiteral("储值卡结帐"), QStringLiteral("张三"),
            {{QStringLiteral("啤酒"), bar, drinks, 3, 10, 27}}, QStringLiteral("K001")},
        {"B06", "102", at(12, 18, 21, 0, 0), QStringLiteral("现金"), QStringLiteral("张三"),
            {{QStringLiteral("果盘"), desk, snacks, 2, 38, 76},
                {QStringLiteral("果盘"), desk, snacks, 1, 38, 0, QStringLiteral("(赠送)"), QStringLiteral("老客户")}}},
        // Reopened and settled again: only the second settlement is left.
        {"B07", "201", at(12, 19, 23, 0, 0), QStringLiteral("银行卡"), QStringLiteral("李四"),
            {{QStringLiteral("啤酒"), bar, drinks, 6, 10, 60},
                {QStringLiteral("包厢费"), other, {}, 1, 100, 100, {}, {}, QStringLiteral("小李"),
                    QStringLiteral("次")}}},
    };
}

// One bill a second before December begins and one at the first instant of January. A query for
// the month that picks up either has a bound wrong by as little as one second.
QList<SeedBill> outsideBills()
{
    return {
        {"B00", "101", QDateTime(QDate(2026, 11, 30), QTime(23, 59, 59)), QStringLiteral("现金"),
            QStringLiteral("张三"),
            {{QStringLiteral("啤酒"), QStringLiteral("吧台"), QStringLiteral("酒水"), 1, 10, 10}}},
        {"B99", "101", QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0)), QStringLiteral("现金"), QStringLiteral("张三"),
            {{QStringLiteral("啤酒"), QStringLiteral("吧台"), QStringLiteral("酒水"), 1, 10, 10}}},
    };
}

} // namespace

// Only inserts and never looks for an existing bill, so a bill number should be written once. The
// lines go first because the header needs the sums collected from them.
void WriteSettledBill(const SeedBill& b)
{
    // billTotal sums quantity times price and billPaid what was really paid. The other three
    // divide the paid sum, so together they equal billPaid: for B04, bar 200 and other 50 make
    // 250. The 收银台 category goes to kitchen, and whatever is neither that nor 吧台 goes to other.
    Money billTotal, billPaid, bar, kitchen, other;
    const QDate day = b.settled.date();
    // Numbers the lines within one bill, starting from 1, while iid runs on across the whole
    // table.
    int n = 0;
    for (const SeedLine& l : b.lines) {
        // Comes out negative for a return: in B02, -1 times 10 is -10, which lowers the bill from
        // 38 to 28. A gift keeps its full amount here but has 0 as paid.
        const Money amount = Money::fromDouble(l.quantity * l.price);
        const Money paid = Money::fromDouble(l.paid);
        billTotal += amount;
        billPaid += paid;
        (l.category == QStringLiteral("吧台") ? bar : l.category == QStringLiteral("收银台") ? kitchen : other) += paid;
        // Registration is one hour before settlement, while djrq takes the settlement day. For B01
        // they differ: djsj is 30 November 23:00 and djrq is 1 December.
        const QDateTime registered = b.settled.addSecs(-3600);
        Query(
            QStringLiteral(
                "insert into "
                "ftxhmxb(iid,xh,fjh,fjmc,zdlsh,reallsh,rs,djsj,djrq,czy,xmmc,xmmcbz,mxlx,sl,dw,yfhdj,xsje,zkd,zkhje,"
                "fwy,dl,xl,bz,khkh,jzfs,jzsj,jzr) values((select coalesce(max(iid),0)+1 from "
                "ftxhmxb),:xh,:fjh,:fjmc,:billNo,:billNo,"
                ":rs,:djsj,:djrq,:czy,:xmmc,:xmmcbz,:mxlx,:sl,:dw,:yfhdj,:xsje,10,:zkhje,:fwy,:dl,:xl,:bz,:khkh,:jzfs,:"
                "jzsj,:jzr)"))
            .bind("xh", ++n)
            .bind("fjh", b.room)
            .bind("fjmc", b.room + QStringLiteral(" 包厢"))
            .bind("billNo", b.billNo)
            .bind("rs", b.guests)
            .bind("djsj", registered)
            .bind("djrq", day)
            .bind("czy", b.cashier)
            .bind("xmmc", l.item)
            .bind("xmmcbz", l.item + l.mark)
            .bind("mxlx",
                l.mark == QStringLiteral("(退单)")       ? "R"
                    : l.mark == QStringLiteral("(赠送)") ? "Z"
                                                         : "X")
            .bind("sl", l.quantity)
            .bind("dw", l.unit)
            .bind("yfhdj", Money::fromDouble(l.price))
            .bind("xsje", amount)
            .bind("zkhje", paid)
            .bind("fwy", l.waiter)
            .bind("dl", l.category)
            .bind("xl", l.subcategory)
            .bind("bz", l.remark)
            .bind("khkh", b.card)
            .bind("jzfs", b.method)
            .bind("jzsj", b.settled)
            .bind("jzr", b.cashier)
            .exec();
        // A return is also entered in tdlsbr, with the signs turned round: the line of -1 at 10 is
        // stored there as quantity 1 and amount 10.
        if (l.mark == QStringLiteral("(退单)"))
            Query(QStringLiteral("insert into tdlsbr(fjh,xmmc,yfhdj,sl,je,sgdh,reallsh,bz,djsj) "
                                 "values(:fjh,:xmmc,:yfhdj,:sl,:je,'',:billNo,:bz,:djsj)"))
                .bind("fjh", b.room)
                .bind("xmmc", l.item + l.mark)
                .bind("yfhdj", Money::fromDouble(l.price))
                .bind("sl", -l.quantity)
                .bind("je", Money::fromDouble(-l.quantity * l.price))
                .bind("billNo", b.billNo)
                .bind("bz", l.remark)
                .bind("djsj", registered.date())
                .exec();
    }
    // At most one of the three flags is true, and the whole paid sum goes into that method's
    // column. Payment by stored-value card sets none, so B05 has zero in all three.
    const bool cash = b.method == QStringLiteral("现金"), bank = b.method == QStringLiteral("银行卡");
    const bool sign = b.method == QStringLiteral("签单");
    // fpje is simply one yuan per guest, which makes it easy to predict: 3 for B02. nyf is the
    // settlement month as text, such as 202612, and B04 alone gets 是 in sfybz.
    Query(QStringLiteral(
              "insert into "
              "ftxhhzb(reallsh,zdlsh,fjh,fjmc,djrq,djsj,jzsj,jzr,jzfs,khkh,xsje,zkhje,btje,cbje,qtje,sgsryhje,zjje,"
              "fpje,lsxje,xjjer,yhkjer,qdjer,yjjez,rs,nyf,sfybz) "
              "values(:billNo,:billNo,:fjh,:fjmc,:djrq,:djsj,:jzsj,:jzr,:jzfs,:khkh,"
              ":xsje,:zkhje,:btje,:cbje,:qtje,0,0,:fpje,0,:xjjer,:yhkjer,:qdjer,0,:rs,:nyf,:sfybz)"))
        .bind("billNo", b.billNo)
        .bind("fjh", b.room)
        .bind("fjmc", b.room + QStringLiteral(" 包厢"))
        .bind("djrq", day)
        .bind("djsj", b.settled.addSecs(-3600))
        .bind("jzsj", b.settled)
        .bind("jzr", b.cashier)
        .bind("jzfs", b.method)
        .bind("khkh", b.card)
        .bind("xsje", billTotal)
        .bind("zkhje", billPaid)
        .bind("btje", bar)
        .bind("cbje", kitchen)
        .bind("qtje", other)
        .bind("fpje", Money::fromYuan(b.guests))
        .bind("xjjer", cash ? billPaid : Money())
        .bind("yhkjer", bank ? billPaid : Money())
        .bind("qdjer", sign ? billPaid : Money())
        .bind("rs", b.guests)
        .bind("nyf", day.toString(QStringLiteral("yyyyMM")))
        .bind("sfybz", b.billNo == QLatin1String("B04") ? QStringLiteral("是") : QStringLiteral("否"))
        .exec();
    // The balance before payment is fixed at 500 and the one after it follows from the paid sum,
    // not the full one: B05 pays 27 of 30, which leaves 473.
    if (b.method == QStringLiteral("储值卡结帐"))
        Query(QStringLiteral("insert into xhpzhhz(xhpzh,khkh,khmc,xhje,kzk,yhhje,yye,xye,kbz,drq,rq,jsr,xhzt) "
                             "values(:billNo,:khkh,'王五',:xhje,9,:yhhje,500,:xye,'是',:drq,:rq,:jsr,'正常消费')"))
            .bind("billNo", b.billNo)
            .bind("khkh", b.card)
            .bind("xhje", billTotal)
            .bind("yhhje", billPaid)
            .bind("xye", Money::fromYuan(500) - billPaid)
            .bind("drq", day)
            .bind("rq", b.settled)
            .bind("jsr", b.cashier)
            .exec();
}

void SeedMonth()
{
    for (const SeedBill& b : monthBills())
        WriteSettledBill(b);
    for (const SeedBill& b : outsideBills())
        WriteSettledBill(b);
    // The bills refer to these two rows by their card field: B03 and B04 carry D01, B05 carries
    // K001.
    Exec(QStringLiteral("insert into qddwb(dwbh,dwmc,zkd) values('D01','甲公司',10)"));
    Exec(QStringLiteral("insert into fkb(khkh,khmc) values('K001','王五')"));
}

// For December alone this gives total 802 and paid 741, made up of bar 477, kitchen 114 and other
// 150. The outside bills add 10 each to total, paid and bar, giving 822, 761 and 497.
MonthTotals MonthSeedTotals(bool withOutside)
{
    // The braces start the sums at zero, which the additions below rely on.
    MonthTotals t {};
    QList<SeedBill> bills = monthBills();
    if (withOutside)
        bills += outsideBills();
    for (const SeedBill& b : bills) {
        t.guests += b.guests;
        for (const SeedLine& l : b.lines) {
            // Total and paid part where a line was discounted or given away: B06 adds 114 to the
            // total but only 76 to paid.
            const Money paid = Money::fromDouble(l.paid);
            t.total += Money::fromDouble(l.quantity * l.price);
            t.paid += paid;
            (l.category == QStringLiteral("吧台")            ? t.bar
                    : l.category == QStringLiteral("收银台") ? t.kitchen
                                                             : t.other)
                += paid;
        }
    }
    return t;
}
