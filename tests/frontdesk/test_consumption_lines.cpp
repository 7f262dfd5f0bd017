// Consumption lines: numbering per room, amounts, the checkout lock and what may be returned.
#include <QTest>

#include "core/db.h"
#include "frontdesk/consumption_lines.h"
#include "frontdesk/room_ops.h"
#include "frontdesk_data.h"

#include <cmath>
#include <functional>

// Tests the line functions without a screen. They refuse by throwing FrontdeskRefusal, whose text
// is the message for the user, so most tests check both that text and that the table stayed as it
// was.
class TestConsumptionLines : public QObject {
    Q_OBJECT

    static void OccupiedRoom(TestFixture& fx, const QString& room)
    {
        AddRoom(fx, {room, QStringLiteral("大包"), RoomStateWord(RoomState::Occupied)});
        // Gives the room the bill, guest and waiter data that a new line copies. Each room set up
        // here gets the same bill number, so numbering by bill instead of by room would show up in
        // the tests.
        fx.exec(QStringLiteral("update ftb set zdlsh='XH26122000100001',sgdh='S1',xhrs=3,fwy='小王' where fjh= :fjh"),
            {{QStringLiteral("fjh"), room}});
    }
    // The room's line numbers (xh) in iid order.
    static QString LineNumbers(TestFixture& fx, const QString& room)
    {
        // The inner query fixes the order before the numbers are joined, so a gap, a repeat or a
        // wrong order shows in the text: two good lines read 1,2.
        return fx
            .scalar(
                QStringLiteral("select group_concat(xh) from (select xh from ftxhmxlsb where fjh= :fjh order by iid)"),
                {{QStringLiteral("fjh"), room}})
            .toString();
    }

private Q_SLOTS:
    void addingNumbersPerRoomAndCopiesTheRoom()
    {
        TestFixture fx;
        // The name given here must come back as the operator, in czy.
        fx.loginAs(QStringLiteral("c1"), QStringLiteral("张三"));
        OccupiedRoom(fx, QStringLiteral("A01"));
        OccupiedRoom(fx, QStringLiteral("A02"));
        const qint64 cola = AddItem(fx, QStringLiteral("可乐"), QStringLiteral("KL"), 12.5);
        const qint64 iid = AddConsumptionLine(QStringLiteral("A01"), QStringLiteral("A01 大包"), cola, 2);
        AddConsumptionLine(QStringLiteral("A02"), QStringLiteral("A02 大包"), cola, 1);
        // The line for A02 was added in between, yet this one must become number 2 of A01.
        AddConsumptionLine(QStringLiteral("A01"), QStringLiteral("A01 大包"), cola, -1);
        QCOMPARE(LineNumbers(fx, QStringLiteral("A01")), QStringLiteral("1,2"));
        QCOMPARE(LineNumbers(fx, QStringLiteral("A02")), QStringLiteral("1"));
        Query q(QStringLiteral("select * from ftxhmxlsb where iid= :iid"));
        q.bind(QStringLiteral("iid"), iid);
        QVERIFY(q.exec().first());
        QCOMPARE(q.dbl(QStringLiteral("sl")), 2.0);
        QCOMPARE(q.money(QStringLiteral("yfhdj")), Money::fromDouble(12.5));
        // 2 at 12.5 make 25. The discounted amount and price equal the plain ones, and the
        // matching discount value is 10.
        QCOMPARE(q.money(QStringLiteral("xsje")), Money::fromYuan(25));
        QCOMPARE(q.money(QStringLiteral("zkhje")), Money::fromYuan(25));
        QCOMPARE(q.money(QStringLiteral("zkdj")), Money::fromDouble(12.5));
        QCOMPARE(q.dbl(QStringLiteral("zkd")), 10.0);
        QCOMPARE(q.str(QStringLiteral("dyf")), QStringLiteral("否"));
        QCOMPARE(q.str(QStringLiteral("fjmc")), QStringLiteral("A01 大包"));
        QCOMPARE(q.str(QStringLiteral("zdlsh")), QStringLiteral("XH26122000100001"));
        QCOMPARE(q.str(QStringLiteral("reallsh")), QStringLiteral("XH26122000100001"));
        QCOMPARE(q.str(QStringLiteral("pyjsm")), QStringLiteral("KL"));
        QCOMPARE(q.str(QStringLiteral("fwy")), QStringLiteral("小王"));
        QCOMPARE(q.str(QStringLiteral("czy")), QStringLiteral("张三"));
        QCOMPARE(q.toInt(QStringLiteral("rs")), 3);
        // A literal time down to the second can only match while the clock is fixed for the test.
        QCOMPARE(q.str(QStringLiteral("djsj")), QStringLiteral("2026-12-20 21:05:09"));
        // 25 less the 12.5 of the negative line. The 12.5 sold in A02 must not be counted.
        QCOMPARE(RoomTotal(QStringLiteral("A01")), Money::fromDouble(12.5));
    }

    // The first case alone would not tell this rule from plain rounding up at a half; the second
    // does, since 2.5 would then become 3.
    void amountsRoundHalfToEven()
    {
        QCOMPARE(LineAmount(0.5, Money::fromRaw(3)), Money::fromRaw(2)); // 1.5 → 2
        QCOMPARE(LineAmount(0.5, Money::fromRaw(5)), Money::fromRaw(2)); // 2.5 → 2
        // 33.33 has no exact binary form, but the product must still come out to the last raw
        // unit.
        QCOMPARE(LineAmount(3, Money::fromDouble(33.33)), Money::fromDouble(99.99));
    }

    // Three lines are numbered 1 to 3. Removing the middle one closes the gap, and removing the
    // first moves the last one down to 1.
    void deletingRenumbers()
    {
        TestFixture fx;
        OccupiedRoom(fx, QStringLiteral("A01"));
        const qint64 item = AddItem(fx, QStringLiteral("可乐"), QStringLiteral("KL"), 5);
        const qint64 a = AddConsumptionLine(QStringLiteral("A01"), QString(), item, 1);
        const qint64 b = AddConsumptionLine(QStringLiteral("A01"), QString(), item, 1);
        AddConsumptionLine(QStringLiteral("A01"), QString(), item, 1);
        DeleteConsumptionLine(b);
        QCOMPARE(LineNumbers(fx, QStringLiteral("A01")), QStringLiteral("1,2"));
        DeleteConsumptionLine(a);
        QCOMPARE(LineNumbers(fx, QStringLiteral("A01")), QStringLiteral("1"));
        // keys are never given out again
        QVERIFY(AddConsumptionLine(QStringLiteral("A01"), QString(), item, 1) > b);
    }

    void onlyAnOccupiedRoomTakesLines_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("free") << RoomStateWord(RoomState::Free);
        QTest::newRow("booked") << RoomStateWord(RoomState::Booked);
    }
    void onlyAnOccupiedRoomTakesLines()
    {
        QFETCH(QString, state);
        TestFixture fx;
        AddRoom(fx, {QStringLiteral("A01"), QStringLiteral("大包"), state});
        const qint64 item = AddItem(fx, QStringLiteral("可乐"), QStringLiteral("KL"), 5);
        // The refusal's text is compared, which a check of the exception type alone would not do.
        // Without an exception, QFAIL ends the test.
        try {
            AddConsumptionLine(QStringLiteral("A01"), QString(), item, 1);
            QFAIL("added");
        } catch (const FrontdeskRefusal& e) {
            QCOMPARE(e.text(), QStringLiteral("请先开台！"));
        }
        // The refusal must come before anything is written.
        QCOMPARE(fx.count(QStringLiteral("ftxhmxlsb")), 0);
    }

    void roomAtTheCashierRefusesEveryChange_data()
    {
        // The number is the position in the actions array of the test, so rows and array have to
        // stay in the same order.
        QTest::addColumn<int>("action");
        QTest::newRow("add") << 0;
        QTest::newRow("delete") << 1;
        QTest::newRow("quantity") << 2;
        QTest::newRow("price") << 3;
        QTest::newRow("return") << 4;
        QTest::newRow("give away") << 5;
    }
    void roomAtTheCashierRefusesEveryChange()
    {
        QFETCH(int, action);
        TestFixture fx;
        OccupiedRoom(fx, QStringLiteral("A01"));
        const qint64 item = AddItem(fx, QStringLiteral("可乐"), QStringLiteral("KL"), 5);
        // Added before the lock is set, because afterwards even this call would be refused.
        const qint64 line = AddConsumptionLine(QStringLiteral("A01"), QString(), item, 2);
        fx.exec(QStringLiteral("insert into zbjzfjb (fjh) values ('A01')"));
        // All six are built for each row but one is run. They capture by reference, which holds as
        // long as they are called inside this function.
        const std::function<void()> actions[] = {
            [&] { AddConsumptionLine(QStringLiteral("A01"), QString(), item, 1); },
            [&] { DeleteConsumptionLine(line); },
            [&] { ChangeLineQuantity(line, 3); },
            [&] { ChangeLinePrice(line, Money::fromYuan(9)); },
            [&] { RequireReturnable(line); },
            [&] { RequireGivable(line); },
        };
        try {
            actions[action]();
            QFAIL("changed");
        } catch (const FrontdeskRefusal& e) {
            QCOMPARE(e.text(), QStringLiteral("此餐台已准备结帐了，不能修改消费数据！"));
        }
        // 2 at 5 yuan are 100000 in raw units of a ten-thousandth of a yuan. A quantity of 3 would
        // have left 150000, a price of 9 yuan 180000.
        QCOMPARE(fx.count(QStringLiteral("ftxhmxlsb"), QStringLiteral("sl=2 and xsje=100000")), 1);
        QCOMPARE(fx.count(QStringLiteral("ftxhmxlsb")), 1);
    }

    void quantityAndPriceChanges()
    {
        TestFixture fx;
        OccupiedRoom(fx, QStringLiteral("A01"));
        const qint64 item = AddItem(fx, QStringLiteral("啤酒"), QStringLiteral("PJ"), 8);
        const qint64 line = AddConsumptionLine(QStringLiteral("A01"), QString(), item, 2);
        // Half a unit at 8 makes 4, in both the plain and the discounted amount.
        ChangeLineQuantity(line, 0.5);
        QCOMPARE(fx.scalar(QStringLiteral("select xsje from ftxhmxlsb")).toLongLong(), Money::fromYuan(4).raw());
        QCOMPARE(fx.scalar(QStringLiteral("select zkhje from ftxhmxlsb")).toLongLong(), Money::fromYuan(4).raw());
        ChangeLinePrice(line, Money::fromYuan(10));
        QCOMPARE(fx.scalar(QStringLiteral("select xsje from ftxhmxlsb")).toLongLong(), Money::fromYuan(5).raw());
        // The new price raises the amount to 0.5 times 10, but zkdj keeps the 8 from when the line
        // was added.
        QCOMPARE(fx.scalar(QStringLiteral("select zkdj from ftxhmxlsb")).toLongLong(), Money::fromYuan(8).raw());
        // Zero is refused as a quantity and as a price, and the line keeps its 0.5.
        QVERIFY_THROWS_EXCEPTION(FrontdeskRefusal, ChangeLineQuantity(line, 0));
        QVERIFY_THROWS_EXCEPTION(FrontdeskRefusal, ChangeLinePrice(line, Money()));
        QCOMPARE(fx.scalar(QStringLiteral("select sl from ftxhmxlsb")).toDouble(), 0.5);

        // a give-away stays free whatever its quantity or price
        fx.exec(QStringLiteral("update ftxhmxlsb set xmmcbz='啤酒(赠送)',mxlx='Z',xsje=0,zkhje=0"));
        // The quantity is stored as 6, but the amounts must stay at zero instead of becoming 6
        // times a price.
        ChangeLineQuantity(line, 6);
        ChangeLinePrice(line, Money::fromYuan(12));
        QCOMPARE(fx.scalar(QStringLiteral("select xsje+zkhje from ftxhmxlsb")).toLongLong(), qint64(0));
        QCOMPARE(fx.scalar(QStringLiteral("select sl from ftxhmxlsb")).toDouble(), 6.0);
    }

    // A quantity of 99999999999999 on a 10-yuan item once wrapped the amount round to a negative one.
    void numbersOutsideTheirRangeChangeNothing()
    {
        TestFixture fx;
        OccupiedRoom(fx, QStringLiteral("A01"));
        const qint64 item = AddItem(fx, QStringLiteral("啤酒"), QStringLiteral("PJ"), 10);
        const qint64 line = AddConsumptionLine(QStringLiteral("A01"), QString(), item, 2);
        // Returns the refusal's text, or an empty string when nothing was thrown, so an accepted
        // value fails the comparison with the expected message.
        const auto refusal = [](const std::function<void()>& f) {
            try {
                f();
            } catch (const FrontdeskRefusal& e) {
                return e.text();
            }
            return QString();
        };
        const QString quantity = QStringLiteral("“消费数量”应在-99999到99999之间！");
        QCOMPARE(
            refusal([&] { AddConsumptionLine(QStringLiteral("A01"), QString(), item, 99999999999999.0); }), quantity);
        // NaN is neither below the lower nor above the upper bound, so a check that merely looks
        // for values outside them would let it in.
        QCOMPARE(refusal([&] { AddConsumptionLine(QStringLiteral("A01"), QString(), item, std::nan("")); }), quantity);
        // The range is the same as for adding, but the message names the field of the dialog that
        // changes a line.
        QCOMPARE(
            refusal([&] { ChangeLineQuantity(line, -100000); }), QStringLiteral("“现数量”应在-99999到99999之间！"));
        QCOMPARE(refusal([&] { ChangeLinePrice(line, Money::fromYuan(100000000)); }),
            QStringLiteral("“现单价”应在-99999999.99到99999999.99之间！"));
        QCOMPARE(
            refusal([&] { ParseGuests(QStringLiteral("1000")); }), QStringLiteral("“消费人数”应为0到999之间的整数！"));
        // The thousands separators are read as part of the number: the answer is the range
        // message, not the one about the format.
        QCOMPARE(refusal([&] { ParseDeposit(QStringLiteral("100,000,000")); }),
            QStringLiteral("“押金或预收包厢费”应在-99999999.99到99999999.99之间！"));
        // Here it is the other way round: a text that number parsers commonly accept has to be
        // refused as no number.
        QCOMPARE(refusal([&] { ParseDeposit(QStringLiteral("inf")); }),
            QStringLiteral("押金或预收包厢费格式不对，应为数字！"));
        QCOMPARE(fx.count(QStringLiteral("ftxhmxlsb")), 1);
        // Still the original 2 at 10, after all the refused calls.
        QCOMPARE(RoomTotal(QStringLiteral("A01")), Money::fromYuan(20));
        // The edges themselves are usable.
        ChangeLineQuantity(line, 99999);
        QCOMPARE(RoomTotal(QStringLiteral("A01")), Money::fromYuan(999990));
    }

    // Follows one sale of 3 through a partial and a full return, then a give-away. What can be
    // returned is the quantity sold less what return lines of the same item and bill have taken
    // back.
    void whatMayBeReturned()
    {
        TestFixture fx;
        OccupiedRoom(fx, QStringLiteral("A01"));
        const qint64 item = AddItem(fx, QStringLiteral("可乐"), QStringLiteral("KL"), 20);
        const qint64 line = AddConsumptionLine(QStringLiteral("A01"), QString(), item, 3);
        QCOMPARE(ReturnableQuantity(line), 3.0);
        // one returned already
        fx.exec(QStringLiteral("insert into ftxhmxlsb (fjh,xmmc,xmmcbz,mxlx,sl,yfhdj,xsje,reallsh) "
                               "values ('A01','可乐','可乐(退单)','T',-1,:p,:m,'XH26122000100001')"),
            {{QStringLiteral("p"), Raw(20)}, {QStringLiteral("m"), Raw(-20)}});
        // The return was inserted by plain SQL, so its key is fetched as the highest one.
        const qint64 returned = fx.scalar(QStringLiteral("select max(iid) from ftxhmxlsb")).toLongLong();
        QCOMPARE(ReturnableQuantity(line), 2.0);
        // Passes by not throwing: 2 of the 3 are still there to be returned.
        RequireReturnable(line);
        // a return line itself is not returned again
        try {
            RequireReturnable(returned);
            QFAIL("returned a return");
        } catch (const FrontdeskRefusal& e) {
            QCOMPARE(e.text(), QStringLiteral("项目名称为：可乐已经退单了！"));
        }
        // Enlarges the existing return to the full 3, so that 3 less 3 leaves nothing.
        fx.exec(QStringLiteral("update ftxhmxlsb set sl=-3 where iid= :iid"), {{QStringLiteral("iid"), returned}});
        QCOMPARE(ReturnableQuantity(line), 0.0);
        QVERIFY_THROWS_EXCEPTION(FrontdeskRefusal, RequireReturnable(line));

        // a give-away is not returned at a price, and not given away twice
        const qint64 gift = AddConsumptionLine(QStringLiteral("A01"), QString(), item, 1);
        fx.exec(QStringLiteral("update ftxhmxlsb set xmmcbz='可乐(赠送)',mxlx='Z',xsje=0,zkhje=0 where iid= :iid"),
            {{QStringLiteral("iid"), gift}});
        // The gift has a quantity of 1 but offers none for return, since nothing was paid for it.
        QCOMPARE(ReturnableQuantity(gift), 0.0);
        try {
            RequireReturnable(gift);
            QFAIL("returned a give-away");
        } catch (const FrontdeskRefusal& e) {
            QCOMPARE(e.text(), QStringLiteral("项目名称为：可乐已经赠送了，不能退单！"));
        }
        // Giving away has its own checks, with a different text for each kind: a gift is already
        // given, a return already returned.
        try {
            RequireGivable(gift);
            QFAIL("gave away twice");
        } catch (const FrontdeskRefusal& e) {
            QCOMPARE(e.text(), QStringLiteral("项目名称为：可乐已经赠送了！"));
        }
        try {
            RequireGivable(returned);
            QFAIL("gave a return away");
        } catch (const FrontdeskRefusal& e) {
            QCOMPARE(e.text(), QStringLiteral("项目名称为：可乐已经退单了！"));
        }
    }

    void kitchenMarksReset()
    {
        TestFixture fx;
        fx.exec(QStringLiteral(
            "insert into ftxhmxlsb (fjh,xmmc,dyf) values ('A01','果盘','是'),('A01','可乐','是'),('A02','果盘','是')"));
        // Resets the lines of the named room whatever the item; the same item in A02 must keep its
        // mark.
        ResetKitchenMarks(QStringLiteral("A01"));
        QCOMPARE(fx.count(QStringLiteral("ftxhmxlsb"), QStringLiteral("dyf='否'")), 2);
        QCOMPARE(fx.count(QStringLiteral("ftxhmxlsb"), QStringLiteral("fjh='A02' and dyf='是'")), 1);
    }
};

KARVEX_TEST(TestConsumptionLines)
#include "test_consumption_lines.moc"
