// Room merge and room change: lines, deposit and guests moved, stale choices refused, and the two windows.
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/data_module.h"
#include "core/db.h"
#include "core/package_sales.h"
#include "ledger/commission.h"
#include "frontdesk/room_move_screens.h"
#include "frontdesk/room_moves.h"
#include "platform/widgets/task_windows.h"
#include "support/fixture.h"
#include "support/table_snapshot.h"

namespace {

// Checks moving a party between rooms, first through MergeRooms and ChangeRoom directly and then
// through their two windows. SeedRooms sets up two occupied rooms and a free one; a test moves
// between them and compares Room and Lines, which turn rows into strings joined with bars.
// Refusals are checked with Snapshot, taken before and after, so that a half-done move shows as a
// difference. Amounts are bound in Money's raw form, as the tables store them.
QVariant Yuan(double v)
{
    return QVariant::fromValue(Money::fromDouble(v).raw());
}

// A01 (4 guests, deposit 100, 3 lines, a package) and B02 (2 guests, deposit 50, 2 lines) occupied; C03 free.
void SeedRooms(TestFixture& fx, bool targetLines = true)
{
    // The rooms differ in guests, deposit, opening number, start time and planned duration, so a
    // value taken from the wrong room shows up in the result.
    fx.exec("insert into ftb(fjh,fjmc,fjzt,zdlsh,sgdh,fwy,xhrs,rq,djsj,sc,yjjez) values"
            "('A01','A01 大包','占用','KT001','S01','小王',4,'2026-12-20','2026-12-20 19:00:00',2,:depositA01),"
            "('B02','B02 中包','占用','KT002','S02','小李',2,'2026-12-20','2026-12-20 20:00:00',1,:depositB02),"
            "('C03','C03 小包','空闲','','','',0,'2026-12-19','2026-12-19 18:00:00',3,0)",
        {{"depositA01", Yuan(100)}, {"depositB02", Yuan(50)}});
    // Writes one consumption line of quantity 1. The opening number goes into zdlsh and reallsh
    // alike, and the amount into xsje and zkhje alike, so a move that updates only one of the two
    // numbers is noticed.
    auto line = [&fx](const char* room, const char* name, const char* openingNo, const char* handNo, const char* waiter,
                    int guests, const char* item, double amount) {
        fx.exec("insert into ftxhmxlsb(xh,fjh,fjmc,zdlsh,reallsh,sgdh,fwy,rs,xmmc,xmmcbz,sl,xsje,zkhje) values"
                "(1,:fjh,:fjmc,:zdlsh,:zdlsh,:sgdh,:fwy,:rs,:xmmc,:xmmc,1,:xsje,:xsje)",
            {{"fjh", room}, {"fjmc", name}, {"zdlsh", openingNo}, {"sgdh", handNo}, {"fwy", waiter}, {"rs", guests},
                {"xmmc", item}, {"xsje", Yuan(amount)}});
    };
    // The three lines of A01 add up to 60 + 30 + 100 = 190, the total that the merge window has to
    // show.
    line("A01", "A01 大包", "KT001", "S01", "小王", 4, "啤酒", 60);
    line("A01", "A01 大包", "KT001", "S01", "小王", 4, "果盘", 30);
    line("A01", "A01 大包", "KT001", "S01", "小王", 4, "包厢费", 100);
    // Without lines in the target, a merge has to take the target's number, waiter and guests from
    // its room row, because there is no line to copy them from.
    if (targetLines) {
        line("B02", "B02 中包", "KT002", "S02", "小李", 2, "啤酒", 30);
        line("B02", "B02 中包", "KT002", "S02", "小李", 2, "果盘", 30);
    }
    // The package is recorded under A01's opening number and has to follow the party in a merge.
    RecordPackageSale({0, "KT001", "A01", "欢唱套餐", 1, 30, 50});
}

// Covers the three tables that a move writes to. Take it after the test's own changes, or those
// would count as differences.
QString Snapshot()
{
    return TableRowsText({"ftb", "ftxhmxlsb", "tcxsb"});
}

QString Room(const QString& roomNo)
{
    Query q("select * from ftb where fjh=:fjh");
    // Nine fields in a fixed order, the deposit formatted with two decimals. Expected strings have
    // to keep that order, with nothing between the bars for an empty field.
    q.bind("fjh", roomNo).exec();
    q.first();
    return QStringList {q.str("fjzt"), q.str("zdlsh"), q.str("sgdh"), q.str("fwy"), q.str("xhrs"), q.str("rq"),
        q.str("djsj"), q.str("sc"), q.money("yjjez").format()}
        .join('|');
}

// Distinct line columns of a room: "fjh|fjmc|zdlsh|reallsh|sgdh|fwy|rs", one entry per distinct value set.
QStringList Lines(const QString& roomNo)
{
    // Because of the distinct, a single entry in the result proves that the room's lines agree in
    // these seven columns. The number of lines has to be checked apart.
    Query q("select distinct fjh,fjmc,zdlsh,reallsh,sgdh,fwy,rs from ftxhmxlsb where fjh=:fjh");
    q.bind("fjh", roomNo).exec();
    QStringList out;
    while (q.next())
        out << QStringList {q.str("fjh"), q.str("fjmc"), q.str("zdlsh"), q.str("reallsh"), q.str("sgdh"), q.str("fwy"),
            q.str("rs")}
                   .join('|');
    return out;
}

} // namespace

class TestRoomMoves : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mergeMovesLinesGuestsDepositAndPackages_data()
    {
        QTest::addColumn<bool>("targetLines");
        QTest::newRow("target with lines") << true;
        QTest::newRow("target without lines") << false;
    }
    void mergeMovesLinesGuestsDepositAndPackages()
    {
        QFETCH(bool, targetLines);
        TestFixture fx;
        SeedRooms(fx, targetLines);
        const RoomMoveResult r = MergeRooms("A01", "B02");
        QVERIFY2(r.ok, qPrintable(r.message));
        // The source's 3 lines join the target's 2, or stand alone.
        QCOMPARE(fx.count("ftxhmxlsb", "fjh='B02'"), targetLines ? 5 : 3);
        // The moved lines take over the target's numbers and waiter, and the lines that were
        // already there get the new guest count as well: 4 + 2 = 6.
        QCOMPARE(Lines("B02"), QStringList {"B02|B02 中包|KT002|KT002|S02|小李|6"});
        // Guests and deposit are added up, 4 + 2 and 100 + 50; opening number, waiter, start time
        // and duration stay the target's.
        QCOMPARE(Room("B02"), QString("占用|KT002|S02|小李|6|2026-12-20|2026-12-20 20:00:00|1|150.00"));
        // The freed room loses its numbers, waiter, guests and deposit. Its date, start time and
        // planned duration are left as they were.
        QCOMPARE(Room("A01"), QString("空闲||||0|2026-12-20|2026-12-20 19:00:00|2|0.00"));
        // Number and room are joined into one text, so both have to have changed on the package
        // row.
        QCOMPARE(fx.scalar("select zdlsh||fjh from tcxsb").toString(), QString("KT002B02"));
    }

    void changeMovesTheParty()
    {
        TestFixture fx;
        SeedRooms(fx);
        const RoomMoveResult r = ChangeRoom("A01", "C03");
        QVERIFY2(r.ok, qPrintable(r.message));
        QVERIFY(r.movedLines);
        // Unlike a merge, a change keeps the party's own opening number, waiter and guest count;
        // only the room's number and name are replaced.
        QCOMPARE(Lines("C03"), QStringList {"C03|C03 小包|KT001|KT001|S01|小王|4"});
        QCOMPARE(fx.count("ftxhmxlsb", "fjh='C03'"), 3);
        // The planned duration stays with the room.
        QCOMPARE(Room("C03"), QString("占用|KT001|S01|小王|4|2026-12-20|2026-12-20 19:00:00|3|100.00"));
        QCOMPARE(Room("A01"), QString("空闲||||0|2026-12-20|2026-12-20 19:00:00|2|0.00"));

        // A party that has consumed nothing can move too. The result then reports that no lines
        // went along, and the target here is the room freed just above.
        fx.exec("delete from ftxhmxlsb where fjh='B02'");
        const RoomMoveResult empty = ChangeRoom("B02", "A01");
        QVERIFY(empty.ok);
        QVERIFY(!empty.movedLines);
        QCOMPARE(Room("A01"), QString("占用|KT002|S02|小李|2|2026-12-20|2026-12-20 20:00:00|2|50.00"));
    }

    void staleOrPreparedRoomsAreRefused_data()
    {
        QTest::addColumn<bool>("merge");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        // SQL run after seeding, standing for what another desk did in the meantime. An empty text
        // means the rooms as seeded are already the reason for refusal.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        const QString failed = "数据操作失败，请核对一下数据，再进行操作！";
        const QString prepared = "此餐台已准备结帐了，不能修改消费数据！";
        QTest::newRow("merge target freed") << true << "A01"
                                            << "B02"
                                            << "update ftb set fjzt='空闲' where fjh='B02'" << failed;
        QTest::newRow("merge source freed") << true << "A01"
                                            << "B02"
                                            << "update ftb set fjzt='空闲' where fjh='A01'" << failed;
        QTest::newRow("merge into free room") << true << "A01"
                                              << "C03"
                                              << "" << failed;
        QTest::newRow("merge same room") << true << "A01"
                                         << "A01"
                                         << ""
                                         << "两个餐台号相同不能合并！";
        QTest::newRow("merge source at cashier") << true << "A01"
                                                 << "B02"
                                                 << "insert into zbjzfjb(fjh) values('A01')" << prepared;
        // Either room being at the cashier stops a merge, so source and target have a row each.
        QTest::newRow("merge target at cashier") << true << "A01"
                                                 << "B02"
                                                 << "insert into zbjzfjb(fjh) values('B02')" << prepared;
        QTest::newRow("change target taken") << false << "A01"
                                             << "C03"
                                             << "update ftb set fjzt='占用' where fjh='C03'"
                                             << "换餐台失败！";
        // A booked room is refused like an occupied one: the target of a change has to be free.
        QTest::newRow("change target booked") << false << "A01"
                                              << "C03"
                                              << "update ftb set fjzt='预订' where fjh='C03'"
                                              << "换餐台失败！";
        // B02 is occupied. With no lines to move, the refusal carries a different text from the
        // cases above.
        QTest::newRow("change without lines") << false << "A01"
                                              << "B02"
                                              << "delete from ftxhmxlsb where fjh='A01'"
                                              << "换台失败！";
        QTest::newRow("change at cashier") << false << "A01"
                                           << "C03"
                                           << "insert into zbjzfjb(fjh) values('A01')" << prepared;
    }
    void staleOrPreparedRoomsAreRefused()
    {
        QFETCH(bool, merge);
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QString, change);
        QFETCH(QString, message);
        TestFixture fx;
        SeedRooms(fx);
        if (!change.isEmpty())
            fx.exec(change);
        // Taken after the change, so that only what the refused move itself wrote could make a
        // difference.
        const QString before = Snapshot();
        const RoomMoveResult r = merge ? MergeRooms(source, target) : ChangeRoom(source, target);
        QVERIFY(!r.ok);
        QCOMPARE(r.message, message);
        QCOMPARE(Snapshot(), before);
    }

    void mergeWindow()
    {
        TestFixture fx;
        SeedRooms(fx);
        QMdiArea area;
        // The window opens inside the task area set here. The area is a local object, so the
        // window is closed and the area unset at the end, before it is destroyed.
        SetTaskArea(&area);
        RoomMergeWindow* w = OpenTaskWindow(roomMergeWindow);
        QCOMPARE(w->windowTitle(), QString("合并餐台"));
        // Only the two occupied rooms are offered, on both sides.
        QCOMPARE(Control<QComboBox>(w, "ComboBox1")->count(), 2);
        QCOMPARE(Control<QComboBox>(w, "ComboBox2")->count(), 2);
        Control<QPushButton>(w, "spSkinButton1")->click(); // nothing chosen: nothing happens
        QVERIFY(fx.prompts.entries.isEmpty());
        Control<QComboBox>(w, "ComboBox1")->setCurrentIndex(0);
        // A combo box emits activated for a user's choice and not for setCurrentIndex, so the
        // signal is sent by hand; the window fills its grid and total on it.
        emit Control<QComboBox>(w, "ComboBox1")->activated(0);
        QCOMPARE(Control<QLabel>(w, "lhj")->text(), QString("190.00"));
        QCOMPARE(Control<QTableView>(w, "DBGrid1")->model()->rowCount(), 3);
        // Both lists hold the same rooms in the same order, so index 0 here is A01 again.
        Control<QComboBox>(w, "ComboBox2")->setCurrentIndex(0);
        emit Control<QComboBox>(w, "ComboBox2")->activated(0);
        Control<QPushButton>(w, "spSkinButton1")->click();
        QCOMPARE(fx.prompts.last(), QString("两个餐台号相同不能合并！"));
        Control<QComboBox>(w, "ComboBox2")->setCurrentIndex(1);
        emit Control<QComboBox>(w, "ComboBox2")->activated(1);
        fx.prompts.answer(false);
        Control<QPushButton>(w, "spSkinButton1")->click();
        QCOMPARE(fx.prompts.last(), QString("您确定要合并包厢吗？"));
        QCOMPARE(fx.count("ftxhmxlsb", "fjh='A01'"), 3);
        // Nothing is queued this time, so the question is answered Yes and the merge goes through.
        Control<QPushButton>(w, "spSkinButton1")->click();
        QCOMPARE(fx.prompts.last(), QString("合并包厢成功！"));
        QCOMPARE(fx.count("ftxhmxlsb", "fjh='B02'"), 5);
        // After a merge the window is back in its starting state, so a second click cannot repeat
        // the move with the old choices.
        QCOMPARE(Control<QComboBox>(w, "ComboBox1")->currentIndex(), -1);
        QVERIFY(Control<QLabel>(w, "lhj")->text().isEmpty());
        QCOMPARE(Control<QTableView>(w, "DBGrid1")->model()->columnCount(), 0);
        CloseTaskWindow(w);
        SetTaskArea(nullptr);
    }

    // The target taken after the lists were shown: refused, nothing moves; a change without lines keeps the choices.
    void changeWindow()
    {
        TestFixture fx;
        SeedRooms(fx);
        // A second free room, still available once C03 has been taken.
        fx.exec("insert into ftb(fjh,fjmc,fjzt) values('D04','D04 小包','空闲')");
        QMdiArea area;
        SetTaskArea(&area);
        RoomChangeWindow* w = OpenTaskWindow(roomChangeWindow);
        QCOMPARE(w->windowTitle(), QString("换包厢"));
        QCOMPARE(Control<QComboBox>(w, "ComboBox2")->count(), 2);
        // The lists are filled by now, so the window goes on offering C03 although it is occupied.
        // The refusal therefore has to come from the data and not from the list.
        fx.exec("update ftb set fjzt='占用' where fjh='C03'");
        Control<QComboBox>(w, "ComboBox1")->setCurrentIndex(0);
        emit Control<QComboBox>(w, "ComboBox1")->activated(0);
        Control<QComboBox>(w, "ComboBox2")->setCurrentIndex(0);
        emit Control<QComboBox>(w, "ComboBox2")->activated(0);
        const QString before = Snapshot();
        Control<QPushButton>(w, "spSkinButton1")->click();
        QCOMPARE(fx.prompts.last(), QString("换餐台失败！"));
        QCOMPARE(Snapshot(), before);

        fx.exec("delete from ftxhmxlsb where fjh='A01'");
        // Index 1 is still D04: the refused change did not reload the list, or D04 would have
        // moved up to index 0.
        Control<QComboBox>(w, "ComboBox2")->setCurrentIndex(1);
        emit Control<QComboBox>(w, "ComboBox2")->activated(1);
        Control<QPushButton>(w, "spSkinButton1")->click();
        QCOMPARE(fx.prompts.last(), QString("换台成功！"));
        // The first 8 characters are the state, the bar and the five of KT001.
        QCOMPARE(Room("D04").left(8), QString("占用|KT001"));
        QCOMPARE(Control<QComboBox>(w, "ComboBox1")->currentIndex(), 0);
        CloseTaskWindow(w);
        SetTaskArea(nullptr);
    }
};

KARVEX_TEST(TestRoomMoves)
#include "test_room_moves.moc"
