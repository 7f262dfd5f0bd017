// Room bookings: one booking a slot, the board marking a booked room, cancelling, and the two screens.
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/data_module.h"
#include "core/db.h"
#include "core/notifier.h"
#include "frontdesk/booking_screens.h"
#include "frontdesk/bookings.h"
#include "frontdesk/frontdesk_commands.h"
#include "frontdesk/room_board.h"
#include "frontdesk/room_ops.h"
#include "platform/report/report.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/task_windows.h"
#include "support/fixture.h"

namespace {

// A01 and A02 free, A03 occupied; the clock at 21:05 on 2026-12-20, inside the evening period.
void SeedRooms(TestFixture& fx)
{
    // The name of this user is what bookings store as their operator in czy.
    fx.loginAs("001", "前台甲");
    fx.exec("insert into ftb(fjh,fjmc,fjzt) values('A01','A01 大包','空闲'),('A02','A02 小包','空闲'),('A03','A03 "
            "豪华','占用')");
}

// Fills only the fields that decide the slot; guests, contact and remark keep their defaults
// unless a test sets them.
BookingInput Booking(const QString& room, const QString& period, const QString& date, const QString& time = "20:30")
{
    BookingInput in;
    in.roomText = room;
    in.period = period;
    in.date = date;
    in.time = time;
    return in;
}

QString State(const QString& roomNo)
{
    return StateOfRoom(roomNo);
}

// Looks up by room and day without the period, so it suits only tests with a single booking for
// that room on that day.
qint64 BookingId(const QString& roomNo, const QString& day)
{
    return Scalar("select iid from ftydb where fjh=:fjh and drq=:drq", {{"fjh", roomNo}, {"drq", day}}).toLongLong();
}

} // namespace

// BookRoom checks the typed text and stores a booking, but leaves the room's state alone. The
// state changes in a separate pass, run directly by RunBookingPass or by the open board when
// roomStatesChanged is emitted, and CancelBooking sets it back where no other booking holds the
// room. Tests that open windows set a task area first, then close the window and clear the area
// before the local QMdiArea goes away.
class TestBookings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bookingChecksAndStores_data()
    {
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("guests");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("message");
        // Each refused row spoils a single field and keeps the others valid, so the expected
        // message can come only from the check of that field.
        QTest::newRow("no room") << ""
                                 << ""
                                 << "晚上"
                                 << "2026-12-20"
                                 << "20:30"
                                 << "请选择包厢号！";
        // The period is asked for as 名称, which is the wording the user sees.
        QTest::newRow("no period") << "A01 大包"
                                   << ""
                                   << ""
                                   << "2026-12-20"
                                   << "20:30"
                                   << "请选择名称！";
        QTest::newRow("guests") << "A01 大包"
                                << "四"
                                << "晚上"
                                << "2026-12-20"
                                << "20:30"
                                << "“人数”应为整数：四";
        QTest::newRow("date") << "A01 大包"
                              << ""
                              << "晚上"
                              << "2026-13-40"
                              << "20:30"
                              << "“登记时间”不是有效的日期：2026-13-40";
        QTest::newRow("time") << "A01 大包"
                              << ""
                              << "晚上"
                              << "2026-12-20"
                              << "25:30"
                              << "“登记时间”不是有效的时间：25:30";
        QTest::newRow("booked") << "A01 大包"
                                << ""
                                << "晚上"
                                << "2026-12-20"
                                << "19:00"
                                << "预订成功！";
    }
    void bookingChecksAndStores()
    {
        QFETCH(QString, room);
        QFETCH(QString, guests);
        QFETCH(QString, period);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QString, message);
        TestFixture fx;
        SeedRooms(fx);
        BookingInput in = Booking(room, period, date, time);
        in.guests = guests;
        in.contact = "13900000000";
        in.remark = "生日";
        const BookingOutcome o = BookRoom(in);
        QCOMPARE(o.message, message);
        // A refused booking must leave no row behind.
        QCOMPARE(fx.count("ftydb"), o.ok ? 1 : 0);
        if (!o.ok)
            return;
        Query q("select * from ftydb");
        q.exec();
        q.first();
        // The room text is split: its first part becomes the number, while the full text is kept
        // as the name. An empty guest count is stored as 0, and 19:00 gains its seconds both in sj
        // and in the combined ydsj.
        QCOMPARE(QStringList({q.str("fjh"), q.str("fjmc"), q.str("rs"), q.str("ydsj"), q.str("drq"), q.str("sj"),
                     q.str("dh"), q.str("bz"), q.str("cs"), q.str("czy")}),
            QStringList({"A01", "A01 大包", "0", "2026-12-20 19:00:00", "2026-12-20", "19:00:00", "13900000000", "生日",
                "晚上", "前台甲"}));
    }

    // One booking per room, period and date; the same room another period or day is free to book.
    void slotIsBookedOnce()
    {
        TestFixture fx;
        SeedRooms(fx);
        QVERIFY(BookRoom(Booking("A01 大包", "晚上", "2026-12-21")).ok);
        // The time differs but the period does not, and the period decides: 22:00 clashes with the
        // evening booking at 20:30.
        const BookingOutcome again = BookRoom(Booking("A01 大包", "晚上", "2026-12-21", "22:00"));
        QCOMPARE(again.message, QString("些时间段有人预订了此包厢！"));
        QVERIFY(BookRoom(Booking("A01 大包", "下午", "2026-12-21", "14:00")).ok);
        QVERIFY(BookRoom(Booking("A01 大包", "晚上", "2026-12-22")).ok);
        QVERIFY(BookRoom(Booking("A02 小包", "晚上", "2026-12-21")).ok);
        // Four bookings succeeded; the refused one added nothing.
        QCOMPARE(fx.count("ftydb"), 4);
    }

    // Today's evening booking marks the free room on the board; cancelling next week's leaves it booked,
    // cancelling today's frees it, and an occupied room stays occupied.
    void boardMarksAndCancelFrees()
    {
        TestFixture fx;
        SeedRooms(fx);
        QMdiArea area;
        SetTaskArea(&area);
        // The board has to be open before the signal below, as it is what reacts to it.
        RoomBoardWindow* board = OpenTaskWindow(roomBoardWindow);
        QVERIFY(BookRoom(Booking("A01 大包", "晚上", "2026-12-20")).ok);
        QVERIFY(BookRoom(Booking("A01 大包", "晚上", "2026-12-27")).ok);
        QVERIFY(BookRoom(Booking("A03 豪华", "晚上", "2026-12-20")).ok);
        // Booking alone does not touch the state, not even for today's evening.
        QCOMPARE(State("A01"), QString("空闲"));
        Q_EMIT notifier().roomStatesChanged(); // as a closing screen does
        QCOMPARE(State("A01"), QString("预订"));
        // The occupied room also has a booking for tonight, but guests in the room take precedence
        // over the mark.
        QCOMPARE(State("A03"), QString("占用"));

        QCOMPARE(CancelBooking(BookingId("A01", "2026-12-27")), QString());
        // The cancelled booking was for the 27th, so tonight's still holds the room.
        QCOMPARE(State("A01"), QString("预订"));
        QCOMPARE(CancelBooking(BookingId("A03", "2026-12-20")), QString());
        // Cancelling must free only a room marked as booked, never one in use.
        QCOMPARE(State("A03"), QString("占用"));
        QCOMPARE(CancelBooking(BookingId("A01", "2026-12-20")), QString());
        QCOMPARE(State("A01"), QString("空闲"));
        QCOMPARE(fx.count("ftydb"), 0);
        // No booking has this id, and the caller gets a message, not an empty string.
        QCOMPARE(CancelBooking(4711), QString("取消失败！"));
        // The window goes first, while its area is still set; the area pointer is cleared
        // afterwards because the area is a local object.
        CloseTaskWindow(board);
        SetTaskArea(nullptr);
    }

    // Another booking of today that holds the room now keeps it booked.
    void otherTodaysBookingKeepsTheRoom()
    {
        TestFixture fx;
        SeedRooms(fx);
        // The two bookings differ in period, so both are accepted for the same day.
        QVERIFY(BookRoom(Booking("A01 大包", "晚上", "2026-12-20", "21:00")).ok);
        QVERIFY(BookRoom(Booking("A01 大包", "下午", "2026-12-20", "14:00")).ok);
        // Runs the marking pass directly, with no board open.
        RunBookingPass();
        QCOMPARE(State("A01"), QString("预订"));
        QVERIFY(RoomHeldByTodaysBooking("A01", 0));
        // Cancels the afternoon booking. The evening one is still there, so the room must not
        // become free.
        QCOMPARE(CancelBooking(Scalar("select iid from ftydb where cs='下午'").toLongLong()), QString());
        QCOMPARE(State("A01"), QString("预订"));
    }

    // The booking window keeps its size: its frame offers no maximise and cannot be stretched.
    void bookingWindowHasAFixedFrame()
    {
        TestFixture fx;
        SeedRooms(fx);
        QMdiArea area;
        SetTaskArea(&area);
        // The command has to be registered before CommandFor can find it by name.
        RegisterFrontdeskCommands();
        CommandFor(QStringLiteral("s_ftyd"))();
        QVERIFY(roomBookingWindow);
        // The task area wraps the window in a sub-window, and the buttons and size limits belong
        // to that frame, not to the window itself.
        auto* frame = qobject_cast<QMdiSubWindow*>(roomBookingWindow->parentWidget());
        QVERIFY(frame);
        QVERIFY(!frame->isMaximized());
        QVERIFY(!(frame->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(frame->windowFlags() & Qt::WindowCloseButtonHint);
        // Equal minimum and maximum sizes are what keep the frame from being stretched.
        QCOMPARE(frame->minimumSize(), frame->maximumSize());
        CloseTaskWindow(roomBookingWindow);
        // The global pointer is null again right after closing.
        QVERIFY(!roomBookingWindow);
        SetTaskArea(nullptr);
    }

    // The two screens as an operator uses them.
    void screensBookQueryCancelAndPrint()
    {
        TestFixture fx;
        SeedRooms(fx);
        QMdiArea area;
        SetTaskArea(&area);
        RoomBookingWindow* w = OpenTaskWindow(roomBookingWindow, false);
        QCOMPARE(w->windowTitle(), QString("餐台预定"));
        // Date and time are preset from the fixture's clock.
        QCOMPARE(Control<QLineEdit>(w, "Edit2")->text(), QString("2026-12-20"));
        QCOMPARE(Control<QLineEdit>(w, "esj")->text(), QString("21:05"));
        QCOMPARE(Control<QComboBox>(w, "cb1")->count(), 3);
        auto* book = w->findChild<QPushButton*>("spSkinButton5");
        // Index 1 is A02, as the stored row shows further down. The period is still empty, so the
        // first click is refused.
        Control<QComboBox>(w, "cb1")->setCurrentIndex(1);
        book->click();
        QCOMPARE(fx.prompts.last(), QString("请选择名称！"));
        Control<QComboBox>(w, "cb2")->setCurrentIndex(1);
        // A refused field takes the focus, a date in its box rather than in the field around it.
        const QList<QPair<QLineEdit*, QString>> refusedBoxes = {{Control<QLineEdit>(w, "Edit1"), "四"},
            {Control<QLineEdit>(w, "Edit2"), "2026-13-40"}, {Control<QLineEdit>(w, "esj"), "25:30"}};
        // Each good value is put back before the next round, so a single box is wrong at any click
        // and the focus can be tied to it.
        for (const auto& [box, bad] : refusedBoxes) {
            const QString good = box->text();
            box->setText(bad);
            book->click();
            // focusWidget reports the child that last received the focus even if the window is not
            // active, so the check works without a real desktop.
            QCOMPARE(w->focusWidget(), box);
            box->setText(good);
        }
        QCOMPARE(fx.count("ftydb"), 0);
        Control<QLineEdit>(w, "Edit1")->setText("6");
        Control<QLineEdit>(w, "Edit3")->setText("王先生");
        book->click();
        QCOMPARE(fx.prompts.last(), QString("预订成功！"));
        // After a booking the form is cleared for the next one, but the date stays.
        QCOMPARE(Control<QComboBox>(w, "cb1")->currentIndex(), -1);
        QVERIFY(Control<QLineEdit>(w, "Edit1")->text().isEmpty());
        QCOMPARE(Control<QLineEdit>(w, "Edit2")->text(), QString("2026-12-20"));
        // The row is joined into one string to compare room, guests, period and contact at once;
        // the contact box takes any text, here a name.
        QCOMPARE(
            fx.scalar("select fjh||'/'||rs||'/'||cs||'/'||dh from ftydb").toString(), QString("A02/6/晚上/王先生"));
        CloseTaskWindow(w);

        BookingQueryWindow* q = OpenTaskWindow(bookingQueryWindow);
        QCOMPARE(q->windowTitle(), QString("预定查询"));
        auto* queryButton = q->findChild<QPushButton*>("spSkinButton2");
        // The query needs a date; an empty one is refused before anything is searched.
        Control<QLineEdit>(q, "Edit1")->setText("");
        queryButton->click();
        QCOMPARE(fx.prompts.last(), QString("日期不能为空！"));
        Control<QLineEdit>(q, "Edit1")->setText("2026-12-20");
        // The room box is editable, so it can hold a room that is not in its list; the query then
        // finds nothing and says so.
        Control<QComboBox>(q, "cb1")->setEditText("B99 不存在");
        queryButton->click();
        QCOMPARE(fx.prompts.last(), QString("没有查询您需要的数据！"));
        Control<QComboBox>(q, "cb1")->setEditText("A02 小包");
        queryButton->click();
        QCOMPARE(Control<QTableView>(q, "DBGrid1")->model()->rowCount(), 1);

        QStringList printed;
        SetReportHook([&printed](BandedReport& r, ReportOutput) {
            printed = r.textLines();
            return true;
        });
        q->findChild<QPushButton*>("spSkinButton1")->click();
        // Cleared at once, as the hook refers to the local list.
        SetReportHook({});
        // 21:05:00 is the form's preset time, which was left unchanged when booking.
        QVERIFY2(printed.join('\n').contains("A02 A02 小包 2026-12-20 21:05:00 晚上 王先生"),
            qPrintable(printed.join('\n')));

        // Answers the confirmation with no, so the booking must still be there after the click.
        fx.prompts.answer(false);
        q->findChild<QPushButton*>("spSkinButton3")->click();
        QCOMPARE(fx.prompts.last(), QString("您确定要取消餐台号为：A02餐次为：晚上 的房间预定吗？"));
        QCOMPARE(fx.count("ftydb"), 1);
        // The signal is emitted directly, which needs no mouse position over a visible cell. A
        // double click on a row cancels too, and this time the booking is gone.
        emit Control<QTableView>(q, "DBGrid1")->doubleClicked(Control<QTableView>(q, "DBGrid1")->model()->index(0, 1));
        QCOMPARE(fx.count("ftydb"), 0);
        CloseTaskWindow(q);
        SetTaskArea(nullptr);
    }
};

// The include below is needed because a Q_OBJECT class declared in a .cpp file has its generated
// code compiled as part of that file.
KARVEX_TEST(TestBookings)
#include "test_bookings.moc"
