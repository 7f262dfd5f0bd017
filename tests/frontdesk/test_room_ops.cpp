// Bookings, opening a room, the open-room edit and cancelling an opening, without the screens.
#include <QLineEdit>
#include <QTest>

#include "core/db.h"
#include "core/globals.h"
#include "core/routines.h"
#include "core/timed_fee.h"
#include "frontdesk/consumption_lines.h"
#include "frontdesk/opening_dialog.h"
#include "frontdesk/room_ops.h"
#include "frontdesk_data.h"

// Exercises the front desk operations directly on fixture tables: marking booked rooms, opening,
// editing, cancelling and building the notice text. Refusals arrive as FrontdeskRefusal with the
// text for the operator, and database failures as DbError. In both cases the tests then look at
// the tables to see that nothing was half written. Expected times and bill numbers depend on the
// fixture's clock, which stands at 2026-12-20 21:05:09 unless a test sets its own.
class TestRoomOps : public QObject {
    Q_OBJECT

    static OpeningInput Opening(const QString& room, const QString& guests = QStringLiteral("4"),
        const QString& deposit = QStringLiteral("200"))
    {
        // The bill number is left out; a test that checks numbering sets it itself.
        OpeningInput in;
        in.room = room;
        in.guests = guests;
        in.ticket = QStringLiteral("S-17");
        in.salesman = QStringLiteral("小王");
        in.deposit = deposit;
        return in;
    }

private Q_SLOTS:
    void splitText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("no separator") << "A01" << QStringList {"A01"};
        QTest::newRow("number and type") << "A01 大包" << QStringList {"A01", "大包"};
        // Pieces between separators are kept even when empty, so two blanks give three pieces, and
        // a blank at the end gives an empty last one.
        QTest::newRow("two in a row") << "A01  大包" << QStringList {"A01", "", "大包"};
        QTest::newRow("trailing") << "A01 " << QStringList {"A01", ""};
    }
    void splitText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, pieces);
        QCOMPARE(SplitText(text, QLatin1Char(' ')), pieces);
        // Leading blanks are skipped before the number is cut off. A plain split of such a text
        // would give an empty first piece.
        QCOMPARE(RoomNumberOf(QStringLiteral("  ") + text), pieces.first());
    }

    void bookingPass_data()
    {
        // periods as seeded: 下午 12:00-18:00, 晚上 18:00-23:59
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("arrival");
        QTest::addColumn<QString>("afternoon"); // kssj-jssj, "" = no row
        QTest::addColumn<bool>("booked");
        // 21:05:09 and 20:00 both lie within 18:00-23:59, so the room is marked.
        QTest::newRow("evening booking in the evening") << "21:05:09"
                                                        << "2026-12-20"
                                                        << "20:00:00"
                                                        << "12:00-18:00" << true;
        // The arrival at 14:00 belongs to the afternoon while it is now evening, so the two
        // periods differ.
        QTest::newRow("afternoon booking in the evening") << "21:05:09"
                                                          << "2026-12-20"
                                                          << "14:00:00"
                                                          << "12:00-18:00" << false;
        QTest::newRow("evening booking outside both") << "09:00:00"
                                                      << "2026-12-20"
                                                      << "20:00:00"
                                                      << "12:00-18:00" << false;
        QTest::newRow("another day") << "21:05:09"
                                     << "2026-12-21"
                                     << "20:00:00"
                                     << "12:00-18:00" << false;
        // It is 13:00, in the afternoon period, but that period ends just before 18:00. The
        // arrival counts for the evening and the room stays free.
        QTest::newRow("arrival at jssj is outside") << "13:00:00"
                                                    << "2026-12-20"
                                                    << "18:00:00"
                                                    << "12:00-18:00" << false;
        QTest::newRow("now at kssj is inside") << "12:00:00"
                                               << "2026-12-20"
                                               << "15:00:00"
                                               << "12:00-18:00" << true;
        // 23:30 and 01:00 would both fit 22:00-02:00 if periods could run past midnight. A period
        // whose end is earlier than its start holds no time at all, and the evening does not
        // contain 01:00.
        QTest::newRow("window across midnight") << "23:30:00"
                                                << "2026-12-20"
                                                << "01:00:00"
                                                << "22:00-02:00" << false;
        // A missing period row is no error; the other one still applies.
        QTest::newRow("no afternoon row, evening works") << "21:05:09"
                                                         << "2026-12-20"
                                                         << "20:00:00"
                                                         << "" << true;
        // With the afternoon stretched to 20:00, 19:00 lies in both periods. The afternoon is
        // decisive and the current time is outside it, so the room stays free although the evening
        // would hold both times.
        QTest::newRow("overlap judged by afternoon") << "21:05:09"
                                                     << "2026-12-20"
                                                     << "19:00:00"
                                                     << "12:00-20:00" << false;
        // Only the time part of a stored arrival counts; the date in front of it is ignored.
        QTest::newRow("arrival stored with a date") << "21:05:09"
                                                    << "2026-12-20"
                                                    << "1899-12-30 20:00:00"
                                                    << "12:00-18:00" << true;
        QTest::newRow("booking day stored with a time") << "21:05:09"
                                                        << "2026-12-20 00:00:00"
                                                        << "20:00:00"
                                                        << "12:00-18:00" << true;
    }
    void bookingPass()
    {
        QFETCH(QString, now);
        QFETCH(QString, day);
        QFETCH(QString, arrival);
        QFETCH(QString, afternoon);
        QFETCH(bool, booked);
        // The clock is set through the fixture, because the pass compares bookings with the
        // current time.
        TestFixture fx(QDateTime(QDate(2026, 12, 20), QTime::fromString(now, QStringLiteral("HH:mm:ss"))));
        // An empty text removes the afternoon row; otherwise it is cut at the dash, so 12:00-18:00
        // gives kssj 12:00 and jssj 18:00.
        if (afternoon.isEmpty())
            fx.exec(QStringLiteral("delete from ccb where cc='下午'"));
        else
            fx.exec(QStringLiteral("update ccb set kssj=:kssj,jssj=:jssj where cc='下午'"),
                {{QStringLiteral("kssj"), afternoon.section('-', 0, 0)},
                    {QStringLiteral("jssj"), afternoon.section('-', 1, 1)}});
        AddRoom(fx, {QStringLiteral("A01")});
        // An occupied room with the same booking runs through each row, to show that the pass
        // marks free rooms only.
        AddRoom(fx, {QStringLiteral("A02"), QStringLiteral("大包"), QStringLiteral("占用")});
        AddBooking(fx, QStringLiteral("A01"), day, arrival);
        AddBooking(fx, QStringLiteral("A02"), day, arrival);
        RunBookingPass();
        QCOMPARE(RoomField(fx, QStringLiteral("A01"), QStringLiteral("fjzt")),
            booked ? RoomStateWord(RoomState::Booked) : RoomStateWord(RoomState::Free));
        QCOMPARE(RoomField(fx, QStringLiteral("A02"), QStringLiteral("fjzt")),
            RoomStateWord(RoomState::Occupied)); // never changed
        // The pass changes room states and leaves the bookings themselves in place.
        QCOMPARE(fx.count(QStringLiteral("ftydb")), 2);
    }

    void openingIssuesBillNumbersAndOccupies()
    {
        TestFixture fx;
        fx.loginAs(QStringLiteral("cashier"), QStringLiteral("张三"), QStringLiteral("007"));
        AddRoom(fx, {QStringLiteral("A01"), QStringLiteral("大包"), RoomStateWord(RoomState::Free), false, 88});
        AddRoom(
            fx, {QStringLiteral("A02"), QStringLiteral("大包"), RoomStateWord(RoomState::Booked), true, 100, 2, 50});
        OpeningInput first = Opening(QStringLiteral("A01"));
        // Asking for the next number does not reserve it. It is taken only by OpenRoom, which
        // returns the number really used.
        first.billNumber = NextBillSerial();
        // XH, the day 261220, the operator's 007 from the login above, and the serial 00001.
        QCOMPARE(first.billNumber, QStringLiteral("XH26122000700001"));
        QCOMPARE(OpenRoom(first).billNumber, first.billNumber);
        OpeningInput second = Opening(QStringLiteral("A02"), QString(), QString());
        second.billNumber = first.billNumber; // shown before the first opening: taken meanwhile
        // A number already used is replaced by the next free one and not refused, so callers have
        // to go by the returned number and not by the one they showed.
        QCOMPARE(OpenRoom(second).billNumber, QStringLiteral("XH26122000700002"));
        // Each opening leaves one row in zdlshb.
        QCOMPARE(fx.count(QStringLiteral("zdlshb")), 2);

        QCOMPARE(RoomField(fx, QStringLiteral("A01"), QStringLiteral("fjzt")), RoomStateWord(RoomState::Occupied));
        QCOMPARE(RoomField(fx, QStringLiteral("A01"), QStringLiteral("xhrs")), QStringLiteral("4"));
        QCOMPARE(RoomField(fx, QStringLiteral("A01"), QStringLiteral("sgdh")), QStringLiteral("S-17"));
        QCOMPARE(RoomField(fx, QStringLiteral("A01"), QStringLiteral("fwy")), QStringLiteral("小王"));
        QCOMPARE(RoomField(fx, QStringLiteral("A01"), QStringLiteral("djsj")), QStringLiteral("2026-12-20 21:05:09"));
        QCOMPARE(RoomField(fx, QStringLiteral("A01"), QStringLiteral("rq")), QStringLiteral("2026-12-20"));
        QCOMPARE(
            RoomField(fx, QStringLiteral("A01"), QStringLiteral("yjjez")).toLongLong(), Money::fromYuan(200).raw());
        // Empty guests and an empty deposit are accepted and stored as 0, unlike text that is not
        // a number.
        QCOMPARE(RoomField(fx, QStringLiteral("A02"), QStringLiteral("xhrs")), QStringLiteral("0"));
        QCOMPARE(RoomField(fx, QStringLiteral("A02"), QStringLiteral("yjjez")), QStringLiteral("0"));

        // the fixed room fee line; none for the timed room
        QCOMPARE(fx.count(QStringLiteral("ftxhmxlsb"), QStringLiteral("fjh='A02'")), 0);
        Query q(QStringLiteral("select * from ftxhmxlsb where fjh='A01'"));
        QVERIFY(q.exec().first());
        QCOMPARE(q.toInt(QStringLiteral("xh")), 1);
        QCOMPARE(q.str(QStringLiteral("xmmc")), QStringLiteral("包厢费"));
        QCOMPARE(q.str(QStringLiteral("xmmcbz")), QStringLiteral("包厢费"));
        QCOMPARE(q.str(QStringLiteral("pyjsm")), QStringLiteral("bxf"));
        QCOMPARE(q.str(QStringLiteral("dl")), QStringLiteral("收银台"));
        QCOMPARE(q.str(QStringLiteral("dw")), QStringLiteral("间"));
        QCOMPARE(q.str(QStringLiteral("zdlsh")), first.billNumber);
        QCOMPARE(q.str(QStringLiteral("reallsh")), first.billNumber);
        // The line records the operator's name, not the login.
        QCOMPARE(q.str(QStringLiteral("czy")), QStringLiteral("张三"));
        QCOMPARE(q.toInt(QStringLiteral("rs")), 4);
        // Both amounts are the full 88 of the room.
        QCOMPARE(q.money(QStringLiteral("xsje")), Money::fromYuan(88));
        QCOMPARE(q.money(QStringLiteral("zkhje")), Money::fromYuan(88));
        QCOMPARE(q.dbl(QStringLiteral("zkd")), 10.0);
        QCOMPARE(q.str(QStringLiteral("dyf")), QStringLiteral("否"));
    }

    void roomFeeLine_data()
    {
        QTest::addColumn<double>("fee");
        QTest::addColumn<bool>("alreadyHasOne");
        QTest::addColumn<int>("feeLines");
        // The test is for a fee other than 0, not above 0: 0 gives no line, while -20 gives one.
        QTest::newRow("fee 0 gives none") << 0.0 << false << 0;
        QTest::newRow("negative fee counts") << -20.0 << false << 1;
        // A fee line already in the room keeps the opening from adding another, so the room is not
        // charged twice.
        QTest::newRow("no second fee line") << 88.0 << true << 1;
    }
    void roomFeeLine()
    {
        QFETCH(double, fee);
        QFETCH(bool, alreadyHasOne);
        QFETCH(int, feeLines);
        TestFixture fx;
        AddRoom(fx, {QStringLiteral("A01"), QStringLiteral("大包"), RoomStateWord(RoomState::Free), false, fee});
        if (alreadyHasOne)
            fx.exec(QStringLiteral("insert into ftxhmxlsb (fjh,xmmc,xh) values ('A01','包厢费',1)"));
        OpenRoom(Opening(QStringLiteral("A01")));
        QCOMPARE(fx.count(QStringLiteral("ftxhmxlsb"), QStringLiteral("fjh='A01' and xmmc='包厢费'")), feeLines);
        // The sign has to survive: -20 is stored as a negative raw amount.
        if (fee < 0)
            QCOMPARE(
                fx.scalar(QStringLiteral("select xsje from ftxhmxlsb")).toLongLong(), Money::fromDouble(fee).raw());
    }

    void openingRefusalsChangeNothing_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("guests");
        QTest::addColumn<QString>("deposit");
        QTest::addColumn<QString>("message");
        // Guests have to be a whole number, so 2.5 is refused just as a word is. The deposit may
        // have decimals but has to be one number, which 1.2.3 is not.
        QTest::newRow("guests not an integer") << RoomStateWord(RoomState::Free) << "2.5"
                                               << "0"
                                               << "消费人数格式不对，应为整数！";
        QTest::newRow("guests text") << RoomStateWord(RoomState::Free) << "四"
                                     << "0"
                                     << "消费人数格式不对，应为整数！";
        QTest::newRow("deposit not a number") << RoomStateWord(RoomState::Free) << "2"
                                              << "1.2.3"
                                              << "押金或预收包厢费格式不对，应为数字！";
        QTest::newRow("room occupied") << RoomStateWord(RoomState::Occupied) << "2"
                                       << "0"
                                       << "此包厢已占用！";
    }
    void openingRefusalsChangeNothing()
    {
        QFETCH(QString, state);
        QFETCH(QString, guests);
        QFETCH(QString, deposit);
        QFETCH(QString, message);
        TestFixture fx;
        AddRoom(fx, {QStringLiteral("A01"), QStringLiteral("大包"), state, false, 88});
        // The exception is caught by hand because its text is compared as well; a check that
        // something was thrown would not show which rule refused.
        try {
            OpenRoom(Opening(QStringLiteral("A01"), guests, deposit));
            QFAIL("opened");
        } catch (const FrontdeskRefusal& e) {
            QCOMPARE(e.text(), message);
        }
        // No bill number is used up by a refusal, so the serials keep no gap.
        QCOMPARE(fx.count(QStringLiteral("zdlshb")), 0);
        QCOMPARE(fx.count(QStringLiteral("ftxhmxlsb")), 0);
        QCOMPARE(RoomField(fx, QStringLiteral("A01"), QStringLiteral("fjzt")), state);
        QCOMPARE(RoomField(fx, QStringLiteral("A01"), QStringLiteral("zdlsh")), QString());
    }

    void openingFailureRollsBack()
    {
        TestFixture fx;
        AddRoom(fx, {QStringLiteral("A01"), QStringLiteral("大包"), RoomStateWord(RoomState::Free), false, 88});
        // The trigger makes the fee line fail in the middle of an opening. The room's fee of 88 is
        // needed for this: with a fee of 0 no line would be written and the trigger would not
        // fire.
        fx.exec(QStringLiteral(
            "create trigger no_lines before insert on ftxhmxlsb begin select raise(abort,'disk full'); end"));
        QVERIFY_THROWS_EXCEPTION(DbError, OpenRoom(Opening(QStringLiteral("A01"))));
        // The bill number and the room's state are undone along with the failed line, so number,
        // room and line belong to one transaction.
        QCOMPARE(fx.count(QStringLiteral("zdlshb")), 0);
        QCOMPARE(RoomField(fx, QStringLiteral("A01"), QStringLiteral("fjzt")), RoomStateWord(RoomState::Free));
    }

    void openRoomEditKeepsStateAndMovesSalesman()
    {
        TestFixture fx;
        AddRoom(fx, {QStringLiteral("A01"), QStringLiteral("大包"), RoomStateWord(RoomState::Occupied)});
        AddRoom(fx, {QStringLiteral("A02"), QStringLiteral("大包"), RoomStateWord(RoomState::Booked)});
        // The third line belongs to another room and has to keep its salesman.
        fx.exec(QStringLiteral("insert into ftxhmxlsb (fjh,xmmc,fwy) values "
                               "('A01','可乐','老李'),('A01','雪碧','老李'),('A03','啤酒','老李')"));
        UpdateOpenRoom(
            {QStringLiteral("A01"), QStringLiteral("6"), QStringLiteral("T9"), QStringLiteral("小王"), QString()});
        // A new salesman is carried over to the lines the room already has: two for A01, and none
        // of A03's.
        QCOMPARE(fx.count(QStringLiteral("ftxhmxlsb"), QStringLiteral("fwy='小王'")), 2);
        QCOMPARE(RoomField(fx, QStringLiteral("A01"), QStringLiteral("xhrs")), QStringLiteral("6"));
        QCOMPARE(RoomField(fx, QStringLiteral("A01"), QStringLiteral("sgdh")), QStringLiteral("T9"));
        UpdateOpenRoom({QStringLiteral("A02"), QString(), QString(), QStringLiteral("小王"), QStringLiteral("50")});
        // The edit does not occupy the room; a booked one stays booked.
        QCOMPARE(RoomField(fx, QStringLiteral("A02"), QStringLiteral("fjzt")), RoomStateWord(RoomState::Booked));
        QVERIFY_THROWS_EXCEPTION(FrontdeskRefusal,
            UpdateOpenRoom({QStringLiteral("A01"), QStringLiteral("x"), QString(), QStringLiteral("老张"), QString()}));
        // The guest count is checked before anything is written, so the salesman given in the same
        // call has not reached the lines.
        QCOMPARE(fx.count(QStringLiteral("ftxhmxlsb"), QStringLiteral("fwy='老张'")), 0);
    }

    // "信息修改" shows each text whole: the bill number from its first letter to its last.
    void openRoomEditShowsWholeTexts()
    {
        TestFixture fx;
        AddRoom(
            fx, {QStringLiteral("A01"), QStringLiteral("豪华大包厢（带卫生间）"), RoomStateWord(RoomState::Occupied)});
        fx.exec(QStringLiteral("update ftb set zdlsh='XH26122000100001', sgdh='SG2026122000001' where fjh='A01'"));
        OpenRoomEditDialog d;
        d.loadRoom(QStringLiteral("A01"));
        d.show();
        // The boxes have their final width only once the window is laid out and shown.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        for (QLineEdit* e :
            {Control<QLineEdit>(&d, "Edit2"), Control<QLineEdit>(&d, "Edit1"), Control<QLineEdit>(&d, "Edit3")}) {
            e->end(false); // a box too narrow scrolls its first letters out of view here
            // With the cursor at the end of the text, its position is at least the text's width if
            // the text fits. A text 120 wide in a box 80 wide is scrolled, and its cursor stays
            // within the 80, so the check fails.
            QVERIFY2(e->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x()
                    >= e->fontMetrics().horizontalAdvance(e->text()),
                qPrintable(e->text()));
        }
    }

    void cancelOpening()
    {
        TestFixture fx;
        AddRoom(fx, {QStringLiteral("A01"), QStringLiteral("大包"), RoomStateWord(RoomState::Occupied)});
        fx.exec(QStringLiteral("update ftb set zdlsh='XH26122000100001',xhrs=5 where fjh='A01'"));
        // One line for the cancelled room and one for another, which has to stay.
        fx.exec(QStringLiteral("insert into ftxhmxlsb (fjh,xmmc) values ('A01','可乐'),('A02','可乐')"));
        fx.exec(QStringLiteral("insert into dxjzfjb (fjh) values ('A01')"));
        AddBooking(fx, QStringLiteral("A01"), QStringLiteral("2026-12-20"), QStringLiteral("20:00:00"));
        AddBooking(fx, QStringLiteral("A01"), QStringLiteral("2026-12-24"), QStringLiteral("20:00:00"));
        CancelOpening(QStringLiteral("A01"));
        QCOMPARE(RoomField(fx, QStringLiteral("A01"), QStringLiteral("fjzt")), RoomStateWord(RoomState::Free));
        // Cancelling frees the room but leaves the bill number in its row, so a number in zdlsh
        // does not mean that the room is open; fjzt decides.
        QCOMPARE(RoomField(fx, QStringLiteral("A01"), QStringLiteral("zdlsh")), QStringLiteral("XH26122000100001"));
        QCOMPARE(fx.count(QStringLiteral("ftxhmxlsb")), 1);
        // The room's row in dxjzfjb goes as well.
        QCOMPARE(fx.count(QStringLiteral("dxjzfjb")), 0);
        QCOMPARE(fx.count(QStringLiteral("ftydb")), 1); // a later booking stays
        QCOMPARE(fx.scalar(QStringLiteral("select drq from ftydb")).toString(), QStringLiteral("2026-12-24"));
        try {
            // The first call has freed the room, so a second one is refused and not passed over
            // silently.
            CancelOpening(QStringLiteral("A01"));
            QFAIL("cancelled a free room");
        } catch (const FrontdeskRefusal& e) {
            QCOMPARE(e.text(), QStringLiteral("此台号是空闲状态，不用取消！"));
        }
    }

    void cancelOpeningIsOneTransaction()
    {
        TestFixture fx;
        AddRoom(fx, {QStringLiteral("A01"), QStringLiteral("大包"), RoomStateWord(RoomState::Occupied)});
        fx.exec(QStringLiteral("insert into ftxhmxlsb (fjh,xmmc) values ('A01','可乐')"));
        // Updating the room fails here, so cancelling cannot finish. The consumption line has to
        // be there afterwards, whichever of the two steps came first.
        fx.exec(QStringLiteral("create trigger stuck before update on ftb begin select raise(abort,'locked'); end"));
        QVERIFY_THROWS_EXCEPTION(DbError, CancelOpening(QStringLiteral("A01")));
        QCOMPARE(fx.count(QStringLiteral("ftxhmxlsb")), 1);
        // The trigger has to go before the next part, or it could be the cause of the failure in
        // place of the cashier's row.
        fx.exec(QStringLiteral("drop trigger stuck"));
        fx.exec(QStringLiteral("insert into zbjzfjb (fjh) values ('A01')"));
        try {
            CancelOpening(QStringLiteral("A01"));
            QFAIL("cancelled a room at the cashier");
        } catch (const FrontdeskRefusal& e) {
            QCOMPARE(e.text(), QStringLiteral("此台号准备结帐了不能取消！"));
        }
        QCOMPARE(fx.count(QStringLiteral("ftxhmxlsb")), 1);
    }

    void noticeOfAnOccupiedTimedRoom()
    {
        TestFixture fx;
        AddRoom(
            fx, {QStringLiteral("A01"), QStringLiteral("大包"), RoomStateWord(RoomState::Occupied), true, 100, 2, 50});
        // The start is 2 hours, 16 minutes and 9 seconds before the fixture's clock. The deposit
        // is bound in raw form, as the column stores it.
        fx.exec(
            QStringLiteral(
                "update ftb set djsj='2026-12-20 18:49:00',xhrs=4,sgdh='S1',zdlsh='XH1',yjjez=:yjjez where fjh='A01'"),
            {{QStringLiteral("yjjez"), Raw(200)}});
        fx.exec(QStringLiteral("insert into ftxhmxlsb (fjh,xmmc,xsje,zkhje) values ('A01','可乐',:xsje,:xsje)"),
            {{QStringLiteral("xsje"), Raw(12.5)}});
        const RoomNotice n = BuildRoomNotice(QStringLiteral("A01"));
        QCOMPARE(n.title, QStringLiteral("餐台信息(占用)"));
        QCOMPARE(n.height, 260);
        QCOMPARE(n.seconds, 10);
        // The notice joins its lines with CR LF, and the checks below go by position, so a line
        // added in the middle shifts the later ones.
        const QStringList lines = n.text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 10);
        QCOMPARE(lines[1], QStringLiteral("开台时间：2026-12-20 18:49:00"));
        QCOMPARE(lines[5], QStringLiteral("押金金额:200"));
        // 2 x 60 + 16 = 136; the 9 seconds left over are dropped.
        QCOMPARE(lines[6], QStringLiteral("消费时长(分钟)：136(2小时16分)"));
        // 100 for the room's 2 hours and 50 for the time beyond them.
        QCOMPARE(lines[7], QStringLiteral("计时金额：150元"));
        QCOMPARE(lines[8], QStringLiteral("当前商品消费：12.5元"));
        // 150 + 12.5 = 162.5. The deposit of 200 is shown on its own line and is not deducted.
        QCOMPARE(lines[9], QStringLiteral("合计消费金额：162.5元"));

        // With sfjf at 0 the room is not timed, so the same stay costs 0 by time.
        fx.exec(QStringLiteral("update ftb set sfjf=0"));
        QCOMPARE(BuildRoomNotice(QStringLiteral("A01")).text.split(QStringLiteral("\r\n"))[7],
            QStringLiteral("计时金额：0元"));
        // The room is still untimed at this point, yet the bad value throws: the setting is read
        // whether or not the room is charged by time.
        fx.settings().extraHourAfterMinutes = QStringLiteral("abc");
        QVERIFY_THROWS_EXCEPTION(TimedFeeError, BuildRoomNotice(QStringLiteral("A01")));
    }
};

KARVEX_TEST(TestRoomOps)
#include "test_room_ops.moc"
