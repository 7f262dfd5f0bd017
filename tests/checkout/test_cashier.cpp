// The cashier screen: choosing rooms and giving them back, the timed-fee line, the checkout dialog's boxes.
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "checkout/cashier.h"
#include "checkout/cashier_screen.h"
#include "checkout/checkout_dialog.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/notifier.h"
#include "core/session.h"
#include "core/settings.h"
#include "test_cashier_seed.h"

namespace {

// A timed room A01 opened 136 minutes ago (2 hours covered by 100, 50 a further hour: fee 150),
// a fixed-fee room B01 with its room-fee line, and a free room C01.
void twoRooms(TestFixture& fx)
{
    // With 136 minutes on the clock and 2 hours covered, A01 is 16 minutes over, which counts as
    // one further hour: 100 + 50 = 150. The last number is the deposit, 200 here and 100 for B01.
    seed::room(fx, {"A01", "小包A01", "占用", true, 100, 2, 50, 136, 200});
    seed::room(fx, {"B01", "中包B01", "占用", false, 0, 0, 0, 30, 100});
    seed::room(fx, {"C01", "大包C01", "空闲"});
    // The lines of the two rooms are booked alternately, so booking order and room order differ
    // and a test can tell them apart. A01 comes to 60 + 30 + 150 fee = 240, B01 to 300 + 38 = 338,
    // both together to 578. Several tests rely on these sums.
    seed::openLine(fx, "B01", "包厢费", 1, 300);
    seed::openLine(fx, "A01", "啤酒", 6, 10);
    seed::openLine(fx, "B01", "果盘", 1, 38);
    seed::openLine(fx, "A01", "小吃", 2, 15);
}

// The list a grid of the screen shows, the grid found by its given name.
DisplayModel* ListOf(const QWidget& screen, const char* grid)
{
    // The cast gives null when the grid has no model or one of another type. This helper cannot
    // fail a test by itself, so it ends the whole run rather than hand back a null pointer that
    // callers use unchecked.
    auto* model = qobject_cast<DisplayModel*>(Control<QTableView>(&screen, grid)->model());
    if (!model)
        qFatal("%s shows no list", grid);
    return model;
}

// Chooses or gives back a room as a double click would, without mouse coordinates, so it also
// works on a screen that was never shown.
void doubleClickRow(QTableView* grid, int row)
{
    // The row is made current first, so that a handler reading the grid's current row and one
    // reading the signal's index see the same room.
    grid->setCurrentIndex(grid->model()->index(row, 0));
    // The signal is emitted by name through the meta-object. Grid and screen live in the same
    // thread, so directly connected handlers have finished when this returns, and the tests can
    // look at the tables at once.
    QMetaObject::invokeMethod(grid, "doubleClicked", Q_ARG(QModelIndex, grid->model()->index(row, 0)));
}

} // namespace

// Each test function builds its own TestFixture before any screen. Locals are destroyed in reverse
// order, so the screen goes first, while the fixture's database and prompts still exist. Functions
// ending in _data supply the rows for the test of the same name, which then runs once per row.
class TestCashier : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void twoRoomsChosenTogether()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员");
        twoRooms(fx);
        CashierWindow screen;
        screen.prepareOnShow();
        QCOMPARE(ListOf(screen, "DBGrid1")->rowCount(), 2); // C01 is free
        // Building the list also fills dxjzfjb, the table of rooms waiting. Choosing a room moves
        // it from there to zbjzfjb and copies its lines into the work table ftjzmxlsb.
        QCOMPARE(fx.count("dxjzfjb", "fjmc='小包A01'"), 1);

        // The two rooms are chosen in different ways, B01 by typed number and A01 by double click,
        // because both ways have to lead to the same result.
        Control<QLineEdit>(&screen, "Edit1")->setText("B01");
        QTest::mouseClick(Control<QPushButton>(&screen, "spSkinButton5"), Qt::LeftButton);
        doubleClickRow(Control<QTableView>(&screen, "DBGrid1"), 0); // A01, the last room waiting
        QVERIFY(fx.prompts.entries.isEmpty());
        QCOMPARE(fx.count("zbjzfjb"), 2);
        QCOMPARE(fx.count("dxjzfjb"), 0);
        // The keys of zbjzfjb keep the order of choosing, so B01 comes first although A01 sorts
        // before it.
        QCOMPARE(fx.scalar("select fjh from zbjzfjb order by iid").toString(), QStringLiteral("B01"));

        // Both rooms' lines and one fee line for the timed room.
        QCOMPARE(fx.count("ftjzmxlsb"), 5);
        // B01 has a fixed fee, booked as the ordinary line 包厢费. Only the timed A01 gets a
        // calculated 包厢费用 line, which makes 2 + 2 copied lines and 1 fee line.
        QCOMPARE(fx.count("ftjzmxlsb", "xmmc='包厢费用'"), 1);
        const qint64 maxOpen = fx.scalar("select max(iid) from ftxhmxlsb").toLongLong();
        Query fee("select * from ftjzmxlsb where xmmc='包厢费用'");
        QVERIFY(fee.exec().first());
        QCOMPARE(fee.str("fjh"), QStringLiteral("A01"));
        QCOMPARE(fee.str("fjmc"), QStringLiteral("小包A01"));
        // The fee line has no open line behind it. Its key lies above every open line's key, so it
        // cannot clash with one of them and sorts last within its room.
        QVERIFY(fee.toInt64("iid") > maxOpen);
        QCOMPARE(fee.money("xsje"), Money::fromYuan(150));
        QCOMPARE(fee.money("zkhje"), Money::fromYuan(150));
        QCOMPARE(fee.money("yfhdj"), Money::fromYuan(50));
        // The quantity is the 2 covered hours and the unit price the rate for a further hour, so
        // quantity times price (100) does not give the amount of 150. Code that recalculates the
        // amount from these two would get it wrong.
        QCOMPARE(fee.dbl("sl"), 2.0);
        // A discount of 10 means full price, which is why the amounts before and after discount
        // are both 150.
        QCOMPARE(fee.dbl("zkd"), 10.0);
        QCOMPARE(fee.str("bz"), QStringLiteral("2小时16分"));
        QCOMPARE(fee.str("xhsj"), QStringLiteral("136"));
        // Bill numbers, head count and waiter come from the room's own row as seed::room wrote it,
        // while cashier and settler are the user logged in above.
        QCOMPARE(fee.str("zdlsh"), QStringLiteral("ZDA01"));
        QCOMPARE(fee.str("reallsh"), QStringLiteral("ZDA01"));
        QCOMPARE(fee.str("sgdh"), QStringLiteral("SGA01"));
        QCOMPARE(fee.toInt("rs"), 4);
        QCOMPARE(fee.str("czy"), QStringLiteral("收银员"));
        QCOMPARE(fee.str("jzr"), QStringLiteral("收银员"));
        QCOMPARE(fee.str("dw"), QStringLiteral("小时"));
        QCOMPARE(fee.str("pyjsm"), QStringLiteral("bxfy"));
        QCOMPARE(fee.str("dl"), QStringLiteral("其它"));
        QCOMPARE(fee.str("xl"), QStringLiteral("包厢费用"));
        QCOMPARE(fee.str("fwy"), QStringLiteral("小王"));
        // The fee line starts when the room was opened and ends at the moment of choosing. The
        // exact comparison needs Clock to give the same time here as it did during the choice.
        QCOMPARE(fee.dateTime("djsj"), Clock::now().addSecs(-136 * 60));
        QCOMPARE(fee.dateTime("jzsj"), Clock::now());

        // xh runs 1..5 by room number, then key.
        Query order("select fjh,xh from ftjzmxlsb order by fjh,iid");
        order.exec();
        int expected = 0;
        QStringList rooms;
        while (order.next()) {
            // The numbering runs on across rooms: A01 has 1 to 3 with its fee last, B01 has 4 and
            // 5, although B01 was chosen first.
            QCOMPARE(order.toInt("xh"), ++expected);
            rooms << order.str("fjh");
        }
        QCOMPARE(rooms, (QStringList {"A01", "A01", "A01", "B01", "B01"}));
        QCOMPARE(Control<QLabel>(&screen, "lhj")->text(),
            QStringLiteral("合计金额：") + Money::fromYuan(60 + 30 + 150 + 300 + 38).toShortText());
    }

    void choiceIsCheckedAgainInsideItsTransaction_data()
    {
        QTest::addColumn<QString>("sabotage");
        // The room is no longer occupied, yet its row still stands in the list on screen. Here
        // zbjzfjb is empty before the attempt and has to stay empty.
        QTest::newRow("settled elsewhere") << "update ftb set fjzt='空闲' where fjh='A01'";
        // The room is already among the chosen ones, so the count is 1 before the attempt and must
        // not become 2.
        QTest::newRow("chosen elsewhere") << "insert into zbjzfjb(fjh,fjmc) values('A01','小包A01')";
    }
    void choiceIsCheckedAgainInsideItsTransaction()
    {
        QFETCH(QString, sabotage);
        TestFixture fx;
        twoRooms(fx);
        CashierWindow screen;
        screen.prepareOnShow();
        fx.exec(sabotage); // another window acts after the list was built
        // Counted after the other window's change, because the two data rows start from different
        // numbers.
        const int chosenBefore = fx.count("zbjzfjb");
        doubleClickRow(Control<QTableView>(&screen, "DBGrid1"), 0);
        QCOMPARE(fx.prompts.last(), CashierFailureText());
        QCOMPARE(fx.count("zbjzfjb"), chosenBefore);
        // No copied lines may remain from the failed attempt, or the next checkout would bill a
        // room that is not chosen.
        QCOMPARE(fx.count("ftjzmxlsb"), 0);
    }

    void givingBackRemovesExactlyThatRoom()
    {
        TestFixture fx;
        twoRooms(fx);
        // The rooms are chosen before a screen exists. The screen then finds them in the tables,
        // since the choice is kept in the database and not in the window.
        QVERIFY(ChooseRoomForCheckout("A01", "小包A01"));
        QVERIFY(ChooseRoomForCheckout("B01", "中包B01"));
        CashierWindow screen;
        screen.prepareOnShow();
        QCOMPARE(ListOf(screen, "DBGrid2")->rowCount(), 2);
        doubleClickRow(Control<QTableView>(&screen, "DBGrid2"), 0); // A01, chosen first
        QCOMPARE(fx.count("ftjzmxlsb", "fjh='A01'"), 0);
        QCOMPARE(fx.count("ftjzmxlsb", "fjh='B01'"), 2);
        // B01 keeps the numbers 4 and 5 it got while A01 was there. Giving a room back leaves the
        // remaining lines as they are and does not number them again from 1.
        QCOMPARE(fx.scalar("select group_concat(xh) from (select xh from ftjzmxlsb order by iid)").toString(),
            QStringLiteral("4,5"));
        QCOMPARE(fx.count("zbjzfjb"), 1);
        // The room returns to the waiting list with its name as well as its number, so it can be
        // chosen again from the grid.
        QCOMPARE(fx.count("dxjzfjb", "fjh='A01' and fjmc='小包A01'"), 1);
        QCOMPARE(fx.count("ftxhmxlsb"), 4); // the open lines themselves are untouched
        QCOMPARE(Control<QLabel>(&screen, "lhj")->text(), QStringLiteral("合计金额：338"));

        // Chosen again: a fresh copy and a fresh fee.
        QVERIFY(ChooseRoomForCheckout("A01", "小包A01"));
        // Two copied lines and one fee line. More than 3 would mean that something of the first
        // choice was left behind.
        QCOMPARE(fx.count("ftjzmxlsb", "fjh='A01'"), 3);
    }

    void chosenRoomsStayAfterTheScreenCloses()
    {
        TestFixture fx;
        twoRooms(fx);
        // The spy is set up before the screen exists, so it counts signals from the whole life of
        // the screen. The single one expected also shows that choosing a room does not send one of
        // its own.
        QSignalSpy boardTold(&notifier(), &Notifier::roomStatesChanged);
        {
            CashierWindow screen;
            screen.prepareOnShow();
            doubleClickRow(Control<QTableView>(&screen, "DBGrid1"), 0);
        }
        QCOMPARE(boardTold.count(), 1); // the room board refreshes when the screen closes
        // A second screen must show these lines as they are, without copying them or adding the
        // fee again, so the number is taken before it opens.
        const int lines = fx.count("ftjzmxlsb");
        CashierWindow again;
        again.prepareOnShow();
        QCOMPARE(ListOf(again, "DBGrid2")->rowCount(), 1);
        QCOMPARE(ListOf(again, "DBGrid1")->rowCount(), 1);
        // A chosen room is left out when the waiting list is rebuilt, although it is still
        // occupied. Otherwise it could be chosen twice.
        QVERIFY(ListOf(again, "DBGrid1")->rowOf("fjh", "A01") < 0);
        QCOMPARE(fx.count("ftjzmxlsb"), lines);
        QCOMPARE(ListOf(again, "DBGrid3")->rowCount(), lines);
    }

    void feeLineOnlyWhenDue_data()
    {
        QTest::addColumn<bool>("timed");
        QTest::addColumn<double>("base");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("reopened");
        QTest::addColumn<int>("feeLines");
        QTest::newRow("fixed-fee room") << false << 100.0 << 200 << false << 0;
        // With a base of 0 and 60 of 120 covered minutes used, the fee comes to nothing, and no
        // line of 0 is written.
        QTest::newRow("base 0 within covered hours") << true << 0.0 << 60 << false << 0;
        // At 200 minutes the room is 80 past its covered 2 hours, so the hourly rate alone makes a
        // fee even without a base.
        QTest::newRow("base 0 past covered hours") << true << 0.0 << 200 << false << 1;
        // The bill already carries a 包厢费用 line among its open lines. That line is copied like the
        // others and no second one is calculated.
        QTest::newRow("reopened bill with its fee line") << true << 100.0 << 200 << true << 1;
    }
    void feeLineOnlyWhenDue()
    {
        QFETCH(bool, timed);
        QFETCH(double, base);
        QFETCH(int, minutes);
        QFETCH(bool, reopened);
        QFETCH(int, feeLines);
        TestFixture fx;
        seed::room(fx, {"A01", "A01", "占用", timed, base, 2, 50, minutes});
        seed::openLine(fx, "A01", "啤酒", 1, 10);
        if (reopened)
            seed::openLine(fx, "A01", "包厢费用", 1, 80);
        QVERIFY(ChooseRoomForCheckout("A01", "A01"));
        QCOMPARE(fx.count("ftjzmxlsb", "xmmc='包厢费用'"), feeLines);
        // The amount of 80 lies below the base of 100, so it can only be the booked line and not a
        // newly calculated fee.
        if (reopened)
            QCOMPARE(seed::money(fx, "select xsje from ftjzmxlsb where xmmc='包厢费用'"), Money::fromYuan(80));
    }

    void toleranceThatIsNoNumberFailsTheChoice()
    {
        TestFixture fx;
        seed::room(fx, {"A01", "A01", "占用", true, 100, 2, 50, 200});
        seed::openLine(fx, "A01", "啤酒", 1, 10);
        // The tolerance matters only once the covered hours are used up, hence the 200 minutes
        // against 2 hours. An unreadable value must stop the choice rather than count as 0 and
        // charge some fee.
        AppSettings().extraHourAfterMinutes = "abc";
        CashierWindow screen;
        screen.prepareOnShow();
        doubleClickRow(Control<QTableView>(&screen, "DBGrid1"), 0);
        QCOMPARE(fx.prompts.last(), CashierFailureText());
        // The choice fails as a whole: the room is not marked as chosen, its beer line is not
        // copied, and it stays on the waiting list.
        QCOMPARE(fx.count("zbjzfjb"), 0);
        QCOMPARE(fx.count("ftjzmxlsb"), 0);
        QCOMPARE(fx.count("dxjzfjb"), 1);
    }

    void choosingByNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "请输入餐台号！";
        QTest::newRow("free room") << "C01"
                                   << "没有找到此餐台的消费记录！";
        // This row depends on B01 being chosen before the screen opens. A room already chosen gets
        // the same answer as a free or unknown one.
        QTest::newRow("already chosen") << "B01"
                                        << "没有找到此餐台的消费记录！";
        QTest::newRow("unknown") << "Z99"
                                 << "没有找到此餐台的消费记录！";
    }
    void choosingByNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TestFixture fx;
        twoRooms(fx);
        QVERIFY(ChooseRoomForCheckout("B01", "中包B01"));
        CashierWindow screen;
        screen.prepareOnShow();
        Control<QLineEdit>(&screen, "Edit1")->setText(typed);
        // Return in the number box does the same as the button next to it, which another test
        // uses.
        QTest::keyClick(Control<QLineEdit>(&screen, "Edit1"), Qt::Key_Return);
        QCOMPARE(fx.prompts.last(), message);
        QCOMPARE(fx.count("zbjzfjb"), 1);
    }

    void checkoutHandsTheBoxesAndPausesTheReminder()
    {
        TestFixture fx;
        twoRooms(fx);
        int pauses = 0;
        bool pausedDuring = false;
        // The handler notes the latest state and counts only the pauses, not the resumptions, so
        // two checkouts give 2.
        SetReminderPauseHandler([&](bool paused) {
            pauses += paused ? 1 : 0;
            pausedDuring = paused;
        });
        AppSettings().staffReminderOn = true;
        CashierWindow screen;
        screen.prepareOnShow();
        // B01 is in row 1 only while A01 is still waiting. Choosing it first leaves A01 in row 0
        // for the next line.
        doubleClickRow(Control<QTableView>(&screen, "DBGrid1"), 1); // B01 first
        doubleClickRow(Control<QTableView>(&screen, "DBGrid1"), 0);
        QString seen;
        fx.prompts.onDialog([&](QDialog* d) {
            auto* q = qobject_cast<CheckoutDialog*>(d);
            // Any other dialog is turned away and leaves the text empty, so the comparison below
            // fails instead of the cast result being used as null.
            if (!q)
                return int(QDialog::Rejected);
            // The values are joined into one text inside the handler, because the dialog's boxes
            // and the paused state can only be read while the dialog is open.
            seen = QStringList {Control<QLineEdit>(q, "Edit4")->text(), Control<QLineEdit>(q, "Edit6")->text(),
                Control<QLineEdit>(q, "Edit5")->text(), Control<QLineEdit>(q, "Edit16")->text(),
                Control<QLineEdit>(q, "Edit1")->text(), Control<QLineEdit>(q, "Edit2")->text(),
                AppSettings().staffReminderOn ? "1" : "0", pausedDuring ? "paused" : "running"}
                       .join('|');
            return int(QDialog::Rejected);
        });
        screen.show();
        screen.activateWindow();
        // Qt matches shortcuts only in the active window, so the screen must really be active
        // before F7 is pressed in the line grid.
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QTest::keyClick(Control<QTableView>(&screen, "DBGrid3"), Qt::Key_F7);
        QTest::mouseClick(
            Control<QPushButton>(&screen, "spSkinButton2"), Qt::LeftButton); // no dialog handler left: rejected
        // Name and number are those of B01, the room chosen first, while 578 and the deposit of
        // 300 (200 + 100) cover both rooms. The received and change boxes start empty, and the
        // reminder is off as long as the dialog is open.
        QCOMPARE(seen, QStringLiteral("中包B01|B01|578|300|||0|paused"));
        // The reminder setting gets its earlier value back even though both checkouts were
        // rejected.
        QCOMPARE(AppSettings().staffReminderOn, true);
        QVERIFY(!pausedDuring);
        QCOMPARE(pauses, 2);
        // The handler holds references to local variables of this function, so it must not outlive
        // them.
        SetReminderPauseHandler({});
    }

    void settledThroughTheDialog()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员");
        AppSettings().printBillAtCheckout = false;
        AppSettings().staffReminderOn = true;
        twoRooms(fx);
        CashierWindow screen;
        screen.prepareOnShow();
        doubleClickRow(Control<QTableView>(&screen, "DBGrid1"), 0);
        // Row 0 again: with A01 gone from the list, B01 has moved up into its place.
        doubleClickRow(Control<QTableView>(&screen, "DBGrid1"), 0);
        QString change;
        fx.prompts.onDialog([&](QDialog* d) {
            auto* q = static_cast<CheckoutDialog*>(d);
            // The handler stands in for the cashier at the open dialog, so it runs the preparation
            // itself before it uses the boxes.
            q->prepareOnShow();
            q->chooseFirstMethod();
            Control<QLineEdit>(q, "Edit1")->setText("600");
            QTest::mouseClick(Control<QPushButton>(q, "spSkinButton5"), Qt::LeftButton);
            change = Control<QLineEdit>(q, "Edit2")->text();
            return q->result();
        });
        QTest::mouseClick(Control<QPushButton>(&screen, "spSkinButton2"), Qt::LeftButton);
        // The deposits of 200 and 100 do not enter into this box: 600 - 578 = 22.
        QCOMPARE(change, QStringLiteral("22")); // 600 received, 578 due
        QCOMPARE(fx.count("ftjzmxlsb"), 0);
        QCOMPARE(fx.count("zbjzfjb"), 0);
        QCOMPARE(fx.count("ftb", "fjzt='占用'"), 0);
        // Both rooms are settled as one bill, so there is a single head row and it carries the
        // whole 578.
        QCOMPARE(fx.count("ftxhhzb", "jzfs='现金结帐'"), 1);
        QCOMPARE(seed::money(fx, "select xsje from ftxhhzb"), Money::fromYuan(578));
        QCOMPARE(ListOf(screen, "DBGrid2")->rowCount(), 0);
        QCOMPARE(ListOf(screen, "DBGrid3")->rowCount(), 0);
        QCOMPARE(AppSettings().staffReminderOn, true);
    }

    // Lines of 99 999 999.99 and 0.01: a total beyond every typed amount still settles, and the
    // change shown follows it.
    void billBeyondTheTypedRangeIsSettled_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("change");
        // An empty box means that no amount was entered, so the change stays empty too and does
        // not show the full total as missing.
        QTest::newRow("cash, nothing received") << int(MethodCash) << ""
                                                << "";
        // The received amount is one cent below the total, 99999999.99 - 100000000 = -0.01, and
        // the bill settles all the same.
        QTest::newRow("cash, received short") << int(MethodCash) << "99999999.99"
                                              << "-0.01";
        // The card's balance is 0, so after paying it would stand at the whole total below zero.
        // For this method the figure appears in edit14 and not in Edit2.
        QTest::newRow("plain card") << int(MethodPlainCard) << ""
                                    << "-100000000";
    }
    void billBeyondTheTypedRangeIsSettled()
    {
        QFETCH(int, method);
        QFETCH(QString, received);
        QFETCH(QString, change);
        TestFixture fx;
        fx.loginAs("001", "收银员");
        AppSettings().printBillAtCheckout = false;
        // The room is not timed, so no fee line is added and the total is exactly that of the two
        // lines.
        seed::room(fx, {"A01", "小包A01"});
        seed::openLine(fx, "A01", "啤酒", 1, 99999999.99);
        seed::openLine(fx, "A01", "小吃", 1, 0.01);
        fx.exec("insert into fyklxb(klx,zk,jfl,sfymm,sfczk) values('普通卡',10,1,0,0)");
        fx.exec("insert into fkb(khkh,khmc,tell,ye,klx,kbz) values('P001','李四','13900000002',0,'普通卡','否')");
        CashierWindow screen;
        screen.prepareOnShow();
        doubleClickRow(Control<QTableView>(&screen, "DBGrid1"), 0);
        QString total;
        QString shownChange;
        fx.prompts.onDialog([&](QDialog* d) {
            auto* q = static_cast<CheckoutDialog*>(d);
            q->prepareOnShow();
            q->chooseFirstMethod();
            Control<QComboBox>(q, "ComboBox1")->setCurrentIndex(method);
            // Setting the index from code does not emit the activated signal, which Qt keeps for a
            // choice made by the user, so the step is called directly.
            q->methodChosen();
            if (method == MethodPlainCard) {
                Control<QLineEdit>(q, "Edit8")->setText("P001");
                q->lookUpCard();
            }
            Control<QLineEdit>(q, "Edit1")->setText(received);
            // Total and change are read before the settling button is pressed, since they are what
            // the cashier sees when deciding.
            total = Control<QLineEdit>(q, "Edit5")->text();
            shownChange = (method == MethodPlainCard ? Control<QLineEdit>(q, "edit14") : Control<QLineEdit>(q, "Edit2"))
                              ->text();
            QTest::mouseClick(Control<QPushButton>(q, "spSkinButton5"), Qt::LeftButton);
            return q->result();
        });
        QTest::mouseClick(Control<QPushButton>(&screen, "spSkinButton2"), Qt::LeftButton);
        // A refusal or warning would have left a text here. On failure the texts are printed,
        // which tells why the bill was not settled.
        QVERIFY2(fx.prompts.texts().isEmpty(), qPrintable(fx.prompts.texts().join(QLatin1Char('\n'))));
        QCOMPARE(total, QStringLiteral("100000000"));
        QCOMPARE(shownChange, change);
        QCOMPARE(fx.count("ftxhhzb"), 1);
        QCOMPARE(seed::money(fx, "select xsje from ftxhhzb"), Money::fromYuan(100000000));
        QCOMPARE(fx.count("ftjzmxlsb"), 0);
    }

    void checkoutWithoutLinesDoesNothing()
    {
        TestFixture fx;
        AppSettings().staffReminderOn = true;
        CashierWindow screen;
        screen.prepareOnShow();
        // The fixture has no rooms, so there is nothing to settle. The flag tells a dialog that
        // never opened from one that was opened and rejected.
        bool opened = false;
        fx.prompts.onDialog([&](QDialog*) {
            opened = true;
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(Control<QPushButton>(&screen, "spSkinButton2"), Qt::LeftButton);
        QVERIFY(!opened);
        QCOMPARE(AppSettings().staffReminderOn, true);
        QCOMPARE(Control<QLabel>(&screen, "lhj")->text(), QStringLiteral("合计金额：0"));
    }

    void wheelMovesTheFocusedGridByOneRow()
    {
        TestFixture fx;
        twoRooms(fx);
        CashierWindow screen;
        screen.show();
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        // Nothing here calls prepareOnShow, so this also checks that showing the window fills the
        // lists.
        QCOMPARE(ListOf(screen, "DBGrid1")->rowCount(), 2);
        auto wheel = [&](int delta) {
            // The event goes straight to the viewport, the part of a Qt item view that receives
            // mouse and wheel events. A delta of 120 is one notch of a common wheel.
            const QPoint at = Control<QTableView>(&screen, "DBGrid1")->viewport()->rect().center();
            QWheelEvent e(at, Control<QTableView>(&screen, "DBGrid1")->viewport()->mapToGlobal(at), QPoint(),
                QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(Control<QTableView>(&screen, "DBGrid1")->viewport(), &e);
        };
        Control<QTableView>(&screen, "DBGrid1")->setFocus();
        Control<QTableView>(&screen, "DBGrid1")->setCurrentIndex(ListOf(screen, "DBGrid1")->index(0, 0));
        wheel(-120); // toward the user
        QCOMPARE(Control<QTableView>(&screen, "DBGrid1")->currentIndex().row(), 1);
        wheel(-120); // no row below
        QCOMPARE(Control<QTableView>(&screen, "DBGrid1")->currentIndex().row(), 1);
        wheel(120);
        QCOMPARE(Control<QTableView>(&screen, "DBGrid1")->currentIndex().row(), 0);
        Control<QLineEdit>(&screen, "Edit1")->setFocus();
        wheel(-120); // not focused: nothing moves
        QCOMPARE(Control<QTableView>(&screen, "DBGrid1")->currentIndex().row(), 0);
    }

    // The lines show in the order they were booked; once a room is chosen, room by room.
    void linesInTheirOrder()
    {
        TestFixture fx;
        twoRooms(fx);
        // These lines belong to A01 but were not copied from an open line, so they are there
        // before any room is chosen.
        for (qint64 iid : {30, 10, 20}) // stored out of order
            seed::workLine(fx, iid, QStringLiteral("行%1").arg(iid), 1, 5);
        CashierWindow screen;
        screen.prepareOnShow();
        auto column = [&screen](const char* name) {
            QStringList values;
            DisplayModel* lines = ListOf(screen, "DBGrid3");
            for (int row = 0; row < lines->rowCount(); ++row)
                values << lines->rawValue(row, QString::fromLatin1(name)).toString();
            return values;
        };
        // No room has been chosen yet, so the booking key alone decides the order.
        QCOMPARE(column("iid"), (QStringList {"10", "20", "30"}));
        doubleClickRow(Control<QTableView>(&screen, "DBGrid1"), 1); // B01
        doubleClickRow(Control<QTableView>(&screen, "DBGrid1"), 0); // A01
        // A01 has its 3 lines from above, 2 copied ones and the fee, B01 has 2 copied ones: 6 + 2
        // = 8. A01 stands first although B01 was chosen first.
        QCOMPARE(column("fjh"), (QStringList {"A01", "A01", "A01", "A01", "A01", "A01", "B01", "B01"}));
        const QStringList iids = column("iid");
        // Only the six A01 lines are compared, since the keys may start lower again with the next
        // room. They are compared as numbers because as text "10" would come before "2".
        QVERIFY(std::is_sorted(iids.begin(), iids.begin() + 6,
            [](const QString& a, const QString& b) { return a.toLongLong() < b.toLongLong(); }));
    }

    // Returns, give-aways and lines of no amount show in red, the others in the list's ink.
    void lineColours()
    {
        TestFixture fx;
        seed::workLine(fx, 1, "啤酒", 2, 20);
        seed::workLine(fx, 2, "啤酒", -1, -10);
        // This line is a give-away by its name and has no amount either, so it meets two of the
        // conditions at once.
        seed::workLine(fx, 3, "果盘(赠送)", 1, 0);
        CashierWindow screen;
        screen.prepareOnShow();
        DisplayModel* lines = ListOf(screen, "DBGrid3");
        QCOMPARE(lines->rowCount(), 3);
        const QList<QColor> expected {QColor(96, 89, 74), QColor(Qt::red), QColor(Qt::red)};
        for (int row = 0; row < 3; ++row)
            for (int column : {0, 2, 5})
                QCOMPARE(lines->index(row, column).data(Qt::ForegroundRole).value<QColor>(), expected[row]);
    }

    void quantityColumnTitle_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("title");
        QTest::newRow("minutes") << "分钟"
                                 << "数量/分钟";
        QTest::newRow("hours") << "小时"
                               << "数量/小时";
    }
    void quantityColumnTitle()
    {
        QFETCH(QString, unit);
        QFETCH(QString, title);
        TestFixture fx;
        // The unit is set before the screen is built, so the title is right whether it is made on
        // construction or on showing.
        AppSettings().roomFeeUnit = unit;
        CashierWindow screen;
        screen.prepareOnShow();
        QCOMPARE(ListOf(screen, "DBGrid3")->headerData(3, Qt::Horizontal).toString(), title);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its moc output
// has to be included after it.
KARVEX_TEST(TestCashier)
#include "test_cashier.moc"
