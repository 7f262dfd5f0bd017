// The room board as the front desk uses it: tiles, the notice, opening, consumption and cancelling.
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "core/db.h"
#include "core/globals.h"
#include "core/notifier.h"
#include "frontdesk/consumption_entry.h"
#include "frontdesk/frontdesk_commands.h"
#include "frontdesk/opening_dialog.h"
#include "frontdesk/room_board.h"
#include "frontdesk/room_ops.h"
#include "frontdesk_data.h"
#include "platform/widgets/sliding_notice.h"
#include "platform/widgets/task_windows.h"
#include "platform/widgets/thumbnail_view.h"

#include <array>
#include <memory>

// Drives a RoomBoardWindow over a fixture database and judges it from outside: by tile counts and
// captions, drawn pixels, prompts, the sliding notice and the rows left in the tables. Apart from
// the menu test, the tests start from Board, which seeds three rooms and presses refresh. Widgets
// are reached by object name. Questions and dialogs are answered by the fixture, so an answer or a
// dialog handler has to be set before the click that raises it. The buttons for opening,
// consumption and cancelling act on the tile selected beforehand.
class TestRoomBoard : public QObject {
    Q_OBJECT

    // Three rooms: A01 free with a 300 deposit, A02 booked, A03 occupied and timed.
    static std::unique_ptr<RoomBoardWindow> Board(TestFixture& fx)
    {
        // The insert order fixes the positions in the type filter: 所有 is 0 and these follow as 1,
        // 2 and 3. No room has the third type, so filtering by it must come out empty.
        fx.exec(QStringLiteral("insert into ftlxb (ftlx) values ('大包'),('小包'),('豪华包')"));
        // A01 is not timed and carries a fee of 88, so opening it must write a fee line. The 300
        // is the deposit that the opening dialog has to show.
        AddRoom(
            fx, {QStringLiteral("A01"), QStringLiteral("大包"), RoomStateWord(RoomState::Free), false, 88, 0, 0, 300});
        AddRoom(fx, {QStringLiteral("A02"), QStringLiteral("大包"), RoomStateWord(RoomState::Booked)});
        // The fixture's clock stands at 21:05:09. From the start at 18:49:00 that makes 2 hours 16
        // minutes, more than the 2 given here, so the timed amount is 100 + 50 = 150.
        AddRoom(
            fx, {QStringLiteral("A03"), QStringLiteral("小包"), RoomStateWord(RoomState::Occupied), true, 100, 2, 50});
        // The bill number is put into ftb alone. The next opening on this day still gets serial
        // 00001, so serials are not derived from the rooms.
        fx.exec(QStringLiteral("update ftb set djsj='2026-12-20 18:49:00',zdlsh='XH26122000100001' where fjh='A03'"));
        // One booking is for the fixture's day and one for a week later, so the tests can tell
        // removing today's booking from removing both.
        AddBooking(fx, QStringLiteral("A02"), QStringLiteral("2026-12-20"), QStringLiteral("20:00:00"));
        AddBooking(fx, QStringLiteral("A02"), QStringLiteral("2026-12-27"), QStringLiteral("20:00:00"));
        auto board = std::make_unique<RoomBoardWindow>();
        board->resize(900, 500);
        board->show();
        Control<QPushButton>(board.get(), "BitBtn1")->click();
        return board;
    }
    // Picks the dialogs out of the recorded prompts. An empty list proves that no dialog came up,
    // and a list of one that there was exactly one, which the last prompt alone could not show.
    static QStringList Dialogs(TestFixture& fx)
    {
        QStringList titles;
        for (const auto& e : fx.prompts.entries)
            if (e.title == QLatin1String("dialog"))
                titles << e.text;
        return titles;
    }
    // Changing the current tile is what sets off the notice. Selecting the tile that is already
    // current changes nothing, so a test that wants a fresh notice has to go to another tile
    // first.
    static void Select(RoomBoardWindow& board, int index)
    {
        Control<ThumbnailView>(&board, "tiles")->setCurrentRow(index); // as the arrow keys do
    }
    static void DoubleClick(RoomBoardWindow& board, int index)
    {
        Select(board, index);
        // Item views lay out lazily. Without this the rectangle read next could be empty or out of
        // date and the clicks would miss the tile.
        Control<ThumbnailView>(&board, "tiles")->doItemsLayout();
        const QRect r = Control<ThumbnailView>(&board, "tiles")
                            ->visualRect(Control<ThumbnailView>(&board, "tiles")->model()->index(index, 0));
        // The view takes a double click only on the index pressed just before, so a plain click
        // goes first. The clicks are sent to the viewport because visualRect is in viewport
        // coordinates.
        QTest::mouseClick(Control<ThumbnailView>(&board, "tiles")->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(Control<ThumbnailView>(&board, "tiles")->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Handles the opening dialog: checks what the board handed over, types the guests and opens.
    static void OpenWith(TestFixture& fx, const QString& caption, const QString& deposit, bool open = true)
    {
        // The handler runs later, when the board shows its dialog, so it captures by value: the
        // references passed to OpenWith may be gone by then.
        fx.prompts.onDialog([=](QDialog* d) {
            auto* dlg = qobject_cast<OpeningDialog*>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            // QCOMPARE leaves its function with a bare return, which a lambda returning int does
            // not allow. The inner void lambda takes that return; after a failed check the handler
            // still goes on and closes the dialog.
            [&] {
                QCOMPARE(Control<QLineEdit>(dlg, "Edit3")->text(), caption);
                QCOMPARE(Control<QLineEdit>(dlg, "Edit7")->text(), deposit);
                // The first 11 characters are XH261220001: the prefix, the day 261220 and the
                // operator's 001. With the serial 00001 this is the first number of the day.
                QCOMPARE(Control<QLineEdit>(dlg, "Edit2")->text(),
                    QStringLiteral("XH26122000100001").left(11) + QStringLiteral("00001"));
            }();
            if (!open) {
                Control<QPushButton>(dlg, "spSkinButton1")->click();
                return int(QDialog::Rejected);
            }
            QTest::keyClicks(Control<QLineEdit>(dlg, "Edit4"), QStringLiteral("3"));
            Control<QPushButton>(dlg, "spSkinButton5")->click();
            // The dialog's own result is passed on, so an opening that the dialog refuses does not
            // reach the board as accepted.
            return dlg->result();
        });
    }

private Q_SLOTS:
    // Runs before each test. The notice is reached through a static call and could outlive the
    // test that raised it, so one left over might satisfy a check for a current notice.
    void init() { SlidingNotice::closeAll(); }

    void tilesShowRoomsAndFilter()
    {
        TestFixture fx;
        fx.loginAs(QStringLiteral("c1"), QStringLiteral("张三"), QStringLiteral("001"));
        auto board = Board(fx);
        QCOMPARE(board->windowTitle(), QStringLiteral("开台管理"));
        QCOMPARE(Control<ThumbnailView>(board.get(), "tiles")->tileCount(), 3);
        // A caption is the room number, a blank and the type. The opening dialog and the cancel
        // question show the same text.
        QCOMPARE(Control<ThumbnailView>(board.get(), "tiles")->caption(0), QStringLiteral("A01 大包"));
        QCOMPARE(Control<ThumbnailView>(board.get(), "tiles")->caption(2), QStringLiteral("A03 小包"));
        QCOMPARE(Control<QComboBox>(board.get(), "cb1")->itemText(0), QStringLiteral("所有"));
        // Three seeded types plus 所有 make four entries.
        QCOMPARE(Control<QComboBox>(board.get(), "cb1")->count(), 4);
        QVERIFY(RoomPicture(RoomStateWord(RoomState::Free)).endsWith(QStringLiteral("pic/wr.bmp")));
        QVERIFY(RoomPicture(RoomStateWord(RoomState::Booked)).endsWith(QStringLiteral("pic/yd.bmp")));
        QVERIFY(RoomPicture(RoomStateWord(RoomState::Occupied)).endsWith(QStringLiteral("pic/yr.bmp")));

        Control<QComboBox>(board.get(), "cb1")->setCurrentIndex(2); // 小包
        // Choosing a type does not count as filtering here; the button applies it.
        Control<QPushButton>(board.get(), "spSkinButton1")->click();
        QCOMPARE(Control<ThumbnailView>(board.get(), "tiles")->tileCount(), 1);
        Control<QComboBox>(board.get(), "cb1")->setCurrentIndex(3); // a type without rooms
        Control<QPushButton>(board.get(), "spSkinButton1")->click();
        QCOMPARE(Control<ThumbnailView>(board.get(), "tiles")->tileCount(), 0);
        Control<QComboBox>(board.get(), "cb1")->setCurrentIndex(0);
        Control<QPushButton>(board.get(), "spSkinButton1")->click();
        QCOMPARE(Control<ThumbnailView>(board.get(), "tiles")->tileCount(), 3);

        // The number search is started by Return here and by its button below, and both ways must
        // filter alike.
        QTest::keyClicks(Control<QLineEdit>(board.get(), "Edit2"), QStringLiteral("A02"));
        QTest::keyClick(Control<QLineEdit>(board.get(), "Edit2"), Qt::Key_Return);
        QCOMPARE(Control<ThumbnailView>(board.get(), "tiles")->tileCount(), 1);
        QCOMPARE(Control<ThumbnailView>(board.get(), "tiles")->caption(0), QStringLiteral("A02 大包"));
        Control<QLineEdit>(board.get(), "Edit2")->setText(QStringLiteral("Z9"));
        Control<QPushButton>(board.get(), "spSkinButton3")->click();
        QCOMPARE(Control<ThumbnailView>(board.get(), "tiles")->tileCount(), 0);
        // An empty number matches no room. Unlike 所有 in the type filter, clearing this box does
        // not bring the whole board back.
        Control<QLineEdit>(board.get(), "Edit2")->clear();
        Control<QPushButton>(board.get(), "spSkinButton3")->click();
        QCOMPARE(Control<ThumbnailView>(board.get(), "tiles")->tileCount(), 0);
    }

    // Each tile's frame, picture and caption are drawn once and copied: a change of state, selection or tile
    // size must show, never a copy drawn for another.
    void tilePicturesFollowStateSelectionAndSize()
    {
        TestFixture fx;
        // The pictures have to be in place before the board draws its tiles. Each state gets its
        // own plain colour, so one pixel tells which picture was used.
        QDir().mkpath(fx.folder() + QStringLiteral("pic"));
        const QColor free(Qt::red), booked(Qt::blue), occupied(Qt::darkYellow);
        for (const auto& [file, colour] : {std::pair {"wr", free}, {"yd", booked}, {"yr", occupied}}) {
            QImage picture(96, 72, QImage::Format_RGB32);
            picture.fill(colour);
            QVERIFY(picture.save(fx.folder() + QStringLiteral("pic/%1.bmp").arg(QLatin1String(file))));
        }
        auto board = Board(fx);
        ThumbnailView* tiles = Control<ThumbnailView>(board.get(), "tiles");
        // the picture's middle, the frame's left and bottom edges of tile i, as the view shows them
        auto pixels = [tiles](int i) {
            // Layout comes before the grab, so that the picture taken and the rectangles asked for
            // belong to the same arrangement.
            tiles->doItemsLayout();
            const QImage shown = tiles->viewport()->grab().toImage();
            const QRect r = tiles->visualRect(tiles->model()->index(i, 0));
            // The 36 is half of the picture's 72 rows. The tile's own centre would lie lower than
            // the picture's middle, because the caption adds height below it.
            return std::array<QColor, 3> {shown.pixelColor(r.center().x(), r.top() + 2 + 5 + 36),
                shown.pixelColor(r.left() + 2, r.center().y()), shown.pixelColor(r.center().x(), r.bottom() - 2)};
        };
        // the frame's left edge beside the caption, which is drawn once over the framed picture and kept
        auto captionEdge = [tiles](int i) {
            tiles->doItemsLayout();
            const QRect r = tiles->visualRect(tiles->model()->index(i, 0));
            return tiles->viewport()->grab().toImage().pixelColor(r.left() + 2, r.bottom() - 10);
        };
        const QColor white(Qt::white), green(0, 255, 0);
        // Nothing is selected on a fresh board, so the three frames are white and only the
        // pictures differ.
        QCOMPARE(pixels(0), (std::array {free, white, white}));
        QCOMPARE(pixels(1), (std::array {booked, white, white}));
        QCOMPARE(pixels(2), (std::array {occupied, white, white}));

        // The row is changed behind the board's back, so the new state can show only after the
        // refresh.
        fx.exec(QStringLiteral("update ftb set fjzt='占用' where fjh='A01'"));
        Control<QPushButton>(board.get(), "BitBtn1")->click();
        QCOMPARE(pixels(0), (std::array {occupied, white, white}));
        QCOMPARE(captionEdge(0), white);
        Select(*board, 0);
        // Tiles 0 and 2 now have the same state and picture and differ only in selection. A copy
        // kept by state alone would show the same frame on both.
        QCOMPARE(pixels(0), (std::array {occupied, green, green}));
        QCOMPARE(pixels(2), (std::array {occupied, white, white}));
        QCOMPARE(captionEdge(0), green);
        Select(*board, 2);
        QCOMPARE(pixels(0), (std::array {occupied, white, white}));
        QCOMPARE(pixels(2), (std::array {occupied, green, green}));
        QCOMPARE(captionEdge(0), white);
        QCOMPARE(captionEdge(2), green);

        // a larger font makes taller tiles: the frame follows their new bottom
        const QRect before = tiles->visualRect(tiles->model()->index(1, 0));
        // Tile height depends on the font. A copy kept from the smaller size would have its bottom
        // edge in the wrong place, which the bottom pixel in the checks below catches.
        QFont font = tiles->font();
        font.setPointSize(font.pointSize() * 2);
        tiles->setFont(font);
        tiles->doItemsLayout();
        QVERIFY(tiles->visualRect(tiles->model()->index(1, 0)).height() > before.height());
        QCOMPARE(pixels(1), (std::array {booked, white, white}));
        QCOMPARE(pixels(2), (std::array {occupied, green, green}));
        QCOMPARE(captionEdge(2), green);
    }

    void menuCommandOpensOneBoard()
    {
        TestFixture fx;
        RegisterFrontdeskCommands();
        QVERIFY(HasCommand(QStringLiteral("s_ktgl")));
        CommandFor(QStringLiteral("s_ktgl"))();
        QVERIFY(roomBoardWindow);
        // Keeps the plain address, so that the second command can be shown to reuse the window and
        // not replace it.
        RoomBoardWindow* first = roomBoardWindow;
        CommandFor(QStringLiteral("s_ktgl"))();
        QCOMPARE(roomBoardWindow.data(), first);
        // A room made elsewhere shows once a screen says room states changed.
        QCOMPARE(Control<ThumbnailView>(roomBoardWindow, "tiles")->tileCount(), 0);
        // The room is added while the board is open, and no button is pressed: the signal alone
        // has to make the board read the rooms again.
        AddRoom(fx, {QStringLiteral("A01"), QStringLiteral("大包"), RoomStateWord(RoomState::Free)});
        Q_EMIT notifier().roomStatesChanged();
        QCOMPARE(Control<ThumbnailView>(roomBoardWindow, "tiles")->tileCount(), 1);
        // The window goes away through the event loop, so the check keeps processing events until
        // the guarded pointer has become null.
        CloseAllChildForms();
        QTRY_VERIFY(!roomBoardWindow);
    }

    void selectingShowsTheNotice()
    {
        TestFixture fx;
        auto board = Board(fx);
        Select(*board, 0);
        QCOMPARE(SelectedRoomIndex, 0);
        QVERIFY(SlidingNotice::current());
        QCOMPARE(SlidingNotice::current()->title(), QStringLiteral("餐台信息(空闲)"));
        QCOMPARE(SlidingNotice::current()->text(), QStringLiteral("当前餐台号：A01\r\n额定人数：6 人"));
        Select(*board, 2);
        QCOMPARE(SlidingNotice::current()->title(), QStringLiteral("餐台信息(占用)"));
        // The room has no consumption lines, so the total equals the timed amount of 150.
        QVERIFY(SlidingNotice::current()->text().contains(QStringLiteral("计时金额：150元")));
        QVERIFY(SlidingNotice::current()->text().contains(QStringLiteral("合计消费金额：150元")));
        // a refresh keeps the selection
        Control<QPushButton>(board.get(), "BitBtn1")->click();
        QCOMPARE(Control<ThumbnailView>(board.get(), "tiles")->currentRow(), 2);
        // A setting that is not a number makes the fee calculation fail. Tile 2 is already
        // current, so the selection leaves and comes back to have its notice built again.
        fx.settings().extraHourAfterMinutes = QStringLiteral("x");
        Select(*board, 1);
        Select(*board, 2);
        // On failure the notice of the previous tile must not stay up beside the wrong room; the
        // message naming the bad value takes its place.
        QVERIFY(!SlidingNotice::current());
        QVERIFY(fx.prompts.last().contains(QStringLiteral("x")));
    }

    void openingAFreeRoomByDoubleClick()
    {
        TestFixture fx;
        fx.loginAs(QStringLiteral("c1"), QStringLiteral("张三"), QStringLiteral("001"));
        auto board = Board(fx);
        OpenWith(fx, QStringLiteral("A01 大包"), QStringLiteral("300"));
        // The answer is queued before the double click, since the print question comes up while
        // that click is still being handled.
        fx.prompts.answer(false); // no deposit receipt
        DoubleClick(*board, 0);
        QCOMPARE(RoomField(fx, QStringLiteral("A01"), QStringLiteral("fjzt")), RoomStateWord(RoomState::Occupied));
        QCOMPARE(RoomField(fx, QStringLiteral("A01"), QStringLiteral("xhrs")), QStringLiteral("3"));
        QCOMPARE(RoomField(fx, QStringLiteral("A01"), QStringLiteral("zdlsh")), QStringLiteral("XH26122000100001"));
        QVERIFY(fx.prompts.saw(QStringLiteral("您确定是否需要打印！")));
        // A01 is not timed and its fee is not 0, so the opening adds exactly one fee line.
        QCOMPARE(fx.count(QStringLiteral("ftxhmxlsb"), QStringLiteral("fjh='A01' and xmmc='包厢费'")), 1);
        QCOMPARE(Control<ThumbnailView>(board.get(), "tiles")->tileCount(), 3); // refreshed
    }

    void openButtonRules()
    {
        TestFixture fx;
        auto board = Board(fx);
        // No tile has been selected yet, so the button has no room to act on.
        Control<QToolButton>(board.get(), "ToolButton1")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("请您先选择一个包厢！"));
        Select(*board, 2);
        Control<QToolButton>(board.get(), "ToolButton1")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("此包厢已占用！"));
    }

    void bookedRoomKeepsBookingsUnlessOpened()
    {
        TestFixture fx;
        auto board = Board(fx);
        Select(*board, 1);
        fx.prompts.answer(false);
        Control<QToolButton>(board.get(), "ToolButton1")->click();
        QVERIFY(fx.prompts.saw(
            QStringLiteral("此餐台被预订了，请您确定是否是预订的客人来开台,预定客人信息电话：13800000000  生日")));
        QVERIFY(Dialogs(fx).isEmpty()); // no dialog after No

        // Yes, then 返回: the room stays booked and keeps its bookings
        OpenWith(fx, QStringLiteral("A02 大包"), QStringLiteral("0"), false);
        // No answer is queued for the booking question, and the fixture then answers Yes. Leaving
        // the dialog must use up nothing: the next opening is again offered serial 00001.
        DoubleClick(*board, 1);
        QCOMPARE(RoomField(fx, QStringLiteral("A02"), QStringLiteral("fjzt")), RoomStateWord(RoomState::Booked));
        QCOMPARE(fx.count(QStringLiteral("ftydb")), 2);

        // Yes, then 开台 from the open button (deposit left empty): today's booking goes
        OpenWith(fx, QStringLiteral("A02 大包"), QString());
        // Answers are used in the order they are queued: Yes to the booking question, then No to
        // the print question.
        fx.prompts.answer(true);
        fx.prompts.answer(false);
        Control<QToolButton>(board.get(), "ToolButton1")->click();
        QCOMPARE(RoomField(fx, QStringLiteral("A02"), QStringLiteral("fjzt")), RoomStateWord(RoomState::Occupied));
        QCOMPARE(fx.count(QStringLiteral("ftydb")), 1);
        QCOMPARE(fx.scalar(QStringLiteral("select drq from ftydb")).toString(), QStringLiteral("2026-12-27"));
    }

    void consumptionOnlyForAnOpenRoom()
    {
        TestFixture fx;
        auto board = Board(fx);
        for (int i : {0, 1}) {
            Select(*board, i);
            // Both rounds expect the same text, so the first round's prompt has to go or it would
            // pass for the second's.
            fx.prompts.clear();
            Control<QToolButton>(board.get(), "ToolButton2")->click();
            QCOMPARE(fx.prompts.last(), QStringLiteral("请先开台！"));
        }
        Select(*board, 2);
        QString group;
        // The dialog's fields are read while it is still open. If another kind of dialog came up,
        // the string would stay empty and the comparison below would fail.
        fx.prompts.onDialog([&](QDialog* d) {
            auto* screen = qobject_cast<ConsumptionDialog*>(d);
            if (screen)
                group = Control<QGroupBox>(screen, "GroupBox2")->title() + QLatin1Char('|')
                    + Control<QLineEdit>(screen, "Edit3")->text();
            return int(QDialog::Rejected);
        });
        Control<QToolButton>(board.get(), "ToolButton2")->click();
        QCOMPARE(group, QStringLiteral("A03 小包->消费清单|A03"));
        // double click on an occupied room opens consumption entry too
        fx.prompts.clear();
        DoubleClick(*board, 2);
        QCOMPARE(Dialogs(fx), QStringList {QStringLiteral("录入消费数据")});
    }

    void cancellingAnOpening()
    {
        TestFixture fx;
        auto board = Board(fx);
        Control<QPushButton>(board.get(), "spSkinButton2")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("请您先选择一个台号！"));
        Select(*board, 2);
        // The board was opened before this login, so the operator is looked up at the click and
        // not when the window is made.
        fx.loginAs(QStringLiteral("cashier"), QStringLiteral("张三"));
        Control<QPushButton>(board.get(), "spSkinButton2")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("您不是admin操作员不能使用本功能！"));

        // The capital A matters: the login is compared with admin regardless of case.
        fx.loginAs(QStringLiteral("Admin"), QStringLiteral("管理员"));
        // A row in zbjzfjb marks the room as being settled at the cashier. That blocks the
        // cancelling even for the administrator, before any question is asked.
        fx.exec(QStringLiteral("insert into zbjzfjb (fjh) values ('A03')"));
        Control<QPushButton>(board.get(), "spSkinButton2")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("此台号准备结帐了不能取消！"));
        fx.exec(QStringLiteral("delete from zbjzfjb"));

        fx.prompts.answer(false);
        Control<QPushButton>(board.get(), "spSkinButton2")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("您确定要取消台号为：A03 小包的开台吗"));
        QCOMPARE(RoomField(fx, QStringLiteral("A03"), QStringLiteral("fjzt")), RoomStateWord(RoomState::Occupied));
        // With no answer queued the question counts as Yes, so this click really cancels.
        Control<QPushButton>(board.get(), "spSkinButton2")->click();
        QCOMPARE(RoomField(fx, QStringLiteral("A03"), QStringLiteral("fjzt")), RoomStateWord(RoomState::Free));

        Select(*board, 0);
        Control<QPushButton>(board.get(), "spSkinButton2")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("此台号是空闲状态，不用取消！"));
        // a booked room: today's booking goes, the room is free
        Select(*board, 1);
        Control<QPushButton>(board.get(), "spSkinButton2")->click();
        QCOMPARE(RoomField(fx, QStringLiteral("A02"), QStringLiteral("fjzt")), RoomStateWord(RoomState::Free));
        // One of the two bookings is left.
        QCOMPARE(fx.count(QStringLiteral("ftydb")), 1);
    }
};

KARVEX_TEST(TestRoomBoard)
#include "test_room_board.moc"
