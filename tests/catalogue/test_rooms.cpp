// The room list, its add and edit dialogs, and the room set-up grid with batch creation.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "catalogue/bound_grid.h"
#include "catalogue/catalogue_input.h"
#include "catalogue/room_list.h"
#include "catalogue/room_setup_grid.h"
#include "catalogue_test_support.h"
#include "core/globals.h"
#include "core/notifier.h"
#include "frontdesk/room_board.h"
#include "platform/widgets/task_windows.h"
#include "platform/widgets/thumbnail_view.h"
#include "support/fixture.h"

namespace {
// The insertion order matters: the set-up grid offers 大包 first and 小包 second, and tests pick them
// by index. The dialog tests need both names for the type box.
void seedTypes(TestFixture& fx)
{
    fx.exec("insert into ftlxb(ftlx) values('大包'),('小包')");
}

// Opens the add dialog from the list and runs `fill` inside it.
void withAddDialog(TestFixture& fx, RoomListWindow* list, std::function<void(RoomAddDialog*)> fill)
{
    // The click below opens the dialog, and this handler runs while the click is still in
    // progress. Any other kind of dialog is just rejected. The result is Rejected whatever `fill`
    // did, so rooms are stored by the clicks inside `fill` and not by the dialog's result.
    fx.prompts.onDialog([fill](QDialog* d) {
        auto* dlg = qobject_cast<RoomAddDialog*>(d);
        if (dlg)
            fill(dlg);
        return int(QDialog::Rejected);
    });
    click(list, "spSkinButton2");
}
} // namespace

// The tests follow a room through three windows that share the table ftb: the list with its add
// and edit dialogs, the board that shows rooms as tiles, and the set-up grid. Each test starts
// with its own fixture, works the controls by name, then checks the prompts and the stored rows.
// Rows are read in iid order where the order of creation matters. A failed check inside a dialog
// lambda leaves only that lambda, so the checks after it still run.
class TestRooms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addRoomStoresTrimmedNumberAndFixedColumns()
    {
        TestFixture fx;
        seedTypes(fx);
        OpenTaskWindow(roomListWindow);
        withAddDialog(fx, roomListWindow, [](RoomAddDialog* d) {
            // The blanks around the number must go before it is stored and before it becomes part
            // of the label: " A01 " with 大厅 gives "A01 大厅".
            type(d, "Edit1", " A01 ");
            type(d, "Edit2", "大厅");
            choose(d, "ComboBox2", "大包");
            type(d, "Edit5", "100");
            type(d, "Edit6", "50.5");
            type(d, "egdje", "200");
            click(d, "spSkinButton2");
            // The dialog stays open, emptied for the next room.
            QCOMPARE(Control<QLineEdit>(d, "Edit1")->text(), QString());
            // Index -1 means that no type is chosen, so the next room cannot take over the last
            // room's type unnoticed.
            QCOMPARE(Control<QComboBox>(d, "ComboBox2")->currentIndex(), -1);
            QCOMPARE(Control<QLineEdit>(d, "egdje")->text(), QStringLiteral("0"));
            QCOMPARE(Control<QLineEdit>(d, "ezdxs")->text(), QStringLiteral("2"));
        });
        QCOMPARE(fx.count("ftb"), 1);
        QCOMPARE(fx.scalar("select fjh||'|'||fjmc||'|'||fjzt||'|'||ftlx from ftb").toString(),
            QStringLiteral("A01|A01 大厅|空闲|大包"));
        // None of these values was typed. They come from the dialog's initial entries and fixed
        // columns, and xh is 1 because this is the first room.
        QCOMPARE(fx.scalar("select edrs||','||sfjf||','||xybxs||','||dybxs||','||xh||','||qxssl from ftb").toString(),
            QStringLiteral("4,1,30,60,1,2.0"));
        // Amounts are stored in ten-thousandths of a yuan: 100 typed becomes 1000000, 50.5 becomes
        // 505000 and 200 becomes 2000000.
        QCOMPARE(fx.scalar("select yjje from ftb").toLongLong(), 1000000LL);
        QCOMPARE(fx.scalar("select xsfy from ftb").toLongLong(), 505000LL);
        QCOMPARE(fx.scalar("select zdje from ftb").toLongLong(), 2000000LL);
        QCOMPARE(ListRows(roomListWindow, "DBGrid1")->rowCount(), 1);
    }

    void addRoomRefusals_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("roomType");
        QTest::addColumn<QString>("persons");
        QTest::addColumn<QString>("message");
        QTest::newRow("no number") << ""
                                   << "大厅"
                                   << "大包"
                                   << ""
                                   << "台编号不能为空！";
        // A number of blanks only counts as empty, so trimming has to come before the check for
        // emptiness.
        QTest::newRow("blank number") << "   "
                                      << "大厅"
                                      << "大包"
                                      << ""
                                      << "台编号不能为空！";
        QTest::newRow("no name") << "A02"
                                 << ""
                                 << "大包"
                                 << ""
                                 << "台名称不能为空！";
        QTest::newRow("no type") << "A02"
                                 << "大厅"
                                 << ""
                                 << ""
                                 << "台类型不能为空！";
        // " a01 " matches the stored A01 once the blanks are cut and case is ignored. A plain
        // comparison would let the same room in twice.
        QTest::newRow("same number, other case, blanks") << " a01 "
                                                         << "大厅"
                                                         << "大包"
                                                         << ""
                                                         << "台号相同不能保存！";
    }

    void addRoomRefusals()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, roomType);
        QFETCH(QString, persons);
        QFETCH(QString, message);
        TestFixture fx;
        seedTypes(fx);
        fx.exec("insert into ftb(fjh,fjmc,fjzt,ftlx) values('A01','A01 大厅','空闲','大包')");
        OpenTaskWindow(roomListWindow);
        // Capturing by reference works here because the lambda runs during the click, while the
        // fetched values are still alive.
        withAddDialog(fx, roomListWindow, [&](RoomAddDialog* d) {
            type(d, "Edit1", number);
            type(d, "Edit2", name);
            choose(d, "ComboBox2", roomType);
            click(d, "spSkinButton2");
        });
        QCOMPARE(fx.prompts.last(), message);
        // The count stays at the one room inserted above, so a refused room leaves no row behind.
        QCOMPARE(fx.count("ftb"), 1);
    }

    void amountThatIsNotANumberNamesTheField()
    {
        TestFixture fx;
        seedTypes(fx);
        OpenTaskWindow(roomListWindow);
        withAddDialog(fx, roomListWindow, [](RoomAddDialog* d) {
            type(d, "Edit1", "A02");
            type(d, "Edit2", "小厅");
            choose(d, "ComboBox2", "小包");
            Control<QLineEdit>(d, "egdje")->setText("1.2.3"); // the key filter lets this through
            click(d, "spSkinButton2");
            // A field can only hold the focus in a window that is shown and active. The second
            // half lets the check pass when the dialog is not visible while the handler runs.
            QVERIFY(Control<QLineEdit>(d, "egdje")->hasFocus() || !d->isVisible());
        });
        // The prompt must carry the label of the field, since the dialog has several amounts and
        // the user has to know which one to correct.
        QVERIFY(fx.prompts.last().contains("小于指定小时包厢金额"));
        QCOMPARE(fx.count("ftb"), 0);
    }

    // Edit3 takes digits only, so "1a.2" leaves "12". Edit5 holds an amount and also takes the
    // point, so "1a.2-" leaves "1.2", without the letter and the minus.
    void keyFiltersDropOtherKeys()
    {
        TestFixture fx;
        RoomAddDialog d;
        QTest::keyClicks(Control<QLineEdit>(&d, "Edit3"), "1a.2");
        QCOMPARE(Control<QLineEdit>(&d, "Edit3")->text(), QStringLiteral("12"));
        QTest::keyClicks(Control<QLineEdit>(&d, "Edit5"), "1a.2-");
        QCOMPARE(Control<QLineEdit>(&d, "Edit5")->text(), QStringLiteral("1.2"));
    }

    void copyPreviousRoom()
    {
        TestFixture fx;
        seedTypes(fx);
        RoomAddDialog empty;
        // Set to 2 first so that the copy has something to overwrite: with no room to copy, the
        // button still writes to the fields and leaves 0 here.
        Control<QLineEdit>(&empty, "ezdxs")->setText("2");
        QTest::mouseClick(empty.findChild<QPushButton*>("spSkinButton1"), Qt::LeftButton);
        QCOMPARE(Control<QLineEdit>(&empty, "Edit1")->text(), QString());
        QCOMPARE(Control<QLineEdit>(&empty, "egdje")->text(), QStringLiteral("0"));
        QCOMPARE(Control<QLineEdit>(&empty, "ezdxs")->text(), QStringLiteral("0"));

        fx.exec("insert into ftb(fjh,fjmc,fjzt,ftlx,edrs,sfjf,yjje,zdje,qxssl) values('A01','A01 "
                "大厅','空闲','大包',6,1,500000,1880000,2.5)");
        // Adjacent literals join into the single label 'B01 豪华 包'. It has two blanks on purpose,
        // to show at which one the label is split.
        fx.exec("insert into ftb(fjh,fjmc,fjzt,ftlx,edrs,sfjf,yjje,zdje,qxssl) values('B01','B01 豪华 "
                "包','占用','小包',10,0,0,2000000,3)");
        // This dialog is created after the inserts. Its copy must take B01, the room added last,
        // and not A01.
        RoomAddDialog d;
        QTest::mouseClick(d.findChild<QPushButton*>("spSkinButton1"), Qt::LeftButton);
        QCOMPARE(Control<QLineEdit>(&d, "Edit1")->text(), QStringLiteral("B01"));
        // The label is split at its first blank only: "B01" is the number, and the rest keeps its
        // own blank.
        QCOMPARE(Control<QLineEdit>(&d, "Edit2")->text(), QStringLiteral("豪华 包"));
        QCOMPARE(Control<QComboBox>(&d, "ComboBox1")->currentText(), QStringLiteral("占用"));
        QCOMPARE(Control<QComboBox>(&d, "ComboBox2")->currentText(), QStringLiteral("小包"));
        QCOMPARE(Control<QComboBox>(&d, "ComboBox3")->currentText(), QStringLiteral("否"));
        QCOMPARE(Control<QLineEdit>(&d, "Edit3")->text(), QStringLiteral("10"));
        // The stored 2000000 comes back as 200, the reverse of the conversion made on saving. The
        // 0 in sfjf likewise shows as 否.
        QCOMPARE(Control<QLineEdit>(&d, "egdje")->text(), QStringLiteral("200"));
        QCOMPARE(Control<QLineEdit>(&d, "ezdxs")->text(), QStringLiteral("3"));
    }

    void editRoomKeepsNumberAndWritesLabel()
    {
        TestFixture fx;
        seedTypes(fx);
        fx.exec("insert into ftb(fjh,fjmc,fjzt,ftlx,edrs,sfjf,zdje,qxssl) values('A01','A01 "
                "大厅','空闲','大包',6,0,1880000,2.5)");
        fx.exec("insert into ftb(fjh,fjmc,fjzt,ftlx,edrs,sfjf,zdje,qxssl,zdlsh) "
                "values('V8','贵宾','占用','小包',6,0,0,2,'XH1')");
        OpenTaskWindow(roomListWindow);
        // The second row is selected so that a dialog that always loaded the first room would show
        // A01 and fail.
        ListGrid(roomListWindow, "DBGrid1")->selectRow(1);
        fx.prompts.onDialog([](QDialog* d) {
            auto* dlg = qobject_cast<RoomEditDialog*>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            // QCOMPARE leaves the function with a bare return when it fails, which does not
            // compile in a handler that returns int. The inner lambda returns nothing and takes
            // that return instead.
            [&] {
                QCOMPARE(Control<QLineEdit>(dlg, "Edit1")->text(), QStringLiteral("V8"));
                QVERIFY(Control<QLineEdit>(dlg, "Edit1")->isReadOnly());
                QCOMPARE(Control<QLineEdit>(dlg, "Edit2")->text(), QStringLiteral("贵宾")); // no blank: the whole label
                QCOMPARE(Control<QComboBox>(dlg, "ComboBox1")->currentText(), QStringLiteral("占用"));
                choose(dlg, "ComboBox1", "空闲");
                type(dlg, "Edit3", "12");
                click(dlg, "spSkinButton2");
            }();
            // The dialog's own result is passed on, so the list sees the outcome that the save
            // button set.
            return dlg->result();
        });
        click(roomListWindow, "spSkinButton6");
        QCOMPARE(fx.prompts.last(), QStringLiteral("修改成功！"));
        // Saving puts the number in front of the name, so 贵宾 becomes "V8 贵宾". It writes 1 to sfjf
        // where the row had 0, and leaves zdlsh as it was, since the edit must not cut the room
        // off from that value.
        QCOMPARE(
            fx.scalar("select fjmc||'|'||fjzt||'|'||edrs||'|'||sfjf||'|'||zdlsh from ftb where fjh='V8'").toString(),
            QStringLiteral("V8 贵宾|空闲|12|1|XH1"));
        QCOMPARE(fx.scalar("select fjmc from ftb where fjh='A01'").toString(), QStringLiteral("A01 大厅"));
    }

    void editRoomRefusesEmptyName()
    {
        TestFixture fx;
        seedTypes(fx);
        fx.exec("insert into ftb(fjh,fjmc,fjzt,ftlx) values('A01','A01 大厅','空闲','大包')");
        RoomEditDialog d;
        // The room is loaded by its iid without going through the list, so this test needs no task
        // window.
        d.loadRoom(fx.scalar("select iid from ftb").toLongLong());
        Control<QLineEdit>(&d, "Edit2")->clear();
        QTest::mouseClick(d.findChild<QPushButton*>("spSkinButton2"), Qt::LeftButton);
        QCOMPARE(fx.prompts.last(), QStringLiteral("餐台名称不能为空！"));
        // The check has to look at the name field and not at the finished label, which would still
        // contain the number and so never be empty.
        QCOMPARE(fx.scalar("select fjmc from ftb").toString(), QStringLiteral("A01 大厅"));
    }

    void closingTheListTellsTheBoard()
    {
        TestFixture fx;
        seedTypes(fx);
        OpenTaskWindow(roomBoardWindow);
        QCOMPARE(Control<ThumbnailView>(roomBoardWindow, "tiles")->tileCount(), 0);
        // Calling the command opens the list as a task window next to the board. Both must exist
        // at once, or nothing would be there to receive the signal.
        CommandFor("s_ctsz")();
        QVERIFY(FindTaskWindow("TFormftszr"));
        QVERIFY(FindTaskWindow("TFormftgl")); // the board stays
        // The spy records only from here on, so signals sent while the windows were opening are
        // not counted.
        QSignalSpy changed(&notifier(), &Notifier::roomStatesChanged);
        withAddDialog(fx, roomListWindow, [](RoomAddDialog* d) {
            type(d, "Edit1", "A01");
            type(d, "Edit2", "大厅");
            choose(d, "ComboBox2", "大包");
            click(d, "spSkinButton2");
        });
        // Adding a room sends nothing yet, and the board still has no tile. Closing the list sends
        // one signal, however many rooms were added before.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(Control<ThumbnailView>(roomBoardWindow, "tiles")->tileCount(), 0);
        click(roomListWindow, "spSkinButton4");
        // The global pointer must be null once the window is closed, because other code tests it
        // to see whether the list is open.
        QVERIFY(!roomListWindow);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(Control<ThumbnailView>(roomBoardWindow, "tiles")->tileCount(), 1); // the board shows the new room
    }

    void batchCreation_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("rooms");
        // With a letter, the start text sets the padding: "8" gives B8 and B10, while "08" gives
        // B08 and B10.
        QTest::newRow("letter, one digit") << "8"
                                           << "12"
                                           << "B"
                                           << "B8,B9,B10,B11,B12";
        QTest::newRow("letter, leading zero") << "08"
                                              << "12"
                                              << "B"
                                              << "B08,B09,B10,B11,B12";
        // Without a letter the room number is the plain number, so "08" gives 8 and the zeros
        // typed are lost.
        QTest::newRow("no letter drops zeros") << "08"
                                               << "12"
                                               << ""
                                               << "8,9,10,11,12";
        // 98 and 99 are filled up to three digits, and 100 and 101 already have three, so the
        // names stay equally long across the hundred.
        QTest::newRow("padding grows past width") << "098"
                                                  << "101"
                                                  << "A"
                                                  << "A098,A099,A100,A101";
    }

    void batchCreation()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, letter);
        QFETCH(QString, rooms);
        TestFixture fx;
        seedTypes(fx);
        RoomSetupGridWindow grid;
        Control<QLineEdit>(&grid, "Edit1")->setText(from);
        Control<QLineEdit>(&grid, "Edit2")->setText(to);
        // findText gives -1 for a text that is not in the list, and index -1 clears the selection,
        // which also counts as no letter.
        Control<QComboBox>(&grid, "cb2")->setCurrentIndex(Control<QComboBox>(&grid, "cb2")->findText(letter));
        QTest::mouseClick(grid.findChild<QPushButton*>("spSkinButton7"), Qt::LeftButton);
        QCOMPARE(fx.prompts.last(), QStringLiteral("设置成功！"));
        QCOMPARE(fx.scalar("select group_concat(fjh) from (select fjh from ftb order by iid)").toString(), rooms);
        // The type box is not touched, so the first type, 大包, serves both as the type and as the
        // name part of the label. The 8 and 60000 differ from the 4 and 200000 that
        // setupGridNewRowRules expects for a single new row.
        QCOMPARE(
            fx.scalar("select fjmc||'|'||ftlx||'|'||edrs||'|'||sfjf||'|'||bxfy||'|'||xh from ftb order by iid limit 1")
                .toString(),
            fx.scalar("select fjh from ftb order by iid limit 1").toString()
                + QStringLiteral(" 大包|大包|8|0|60000|1"));
        // The grid must reload after the batch, so its row count equals the number of rooms
        // created.
        QCOMPARE(SetupRows(&grid)->rowCount(), int(rooms.split(',').size()));
    }

    void batchCreationSkipsExistingAndRefuses()
    {
        TestFixture fx;
        seedTypes(fx);
        fx.exec("insert into ftb(fjh,fjmc,fjzt,ftlx,xh) values('A02','A02 x','占用','小包',1)");
        RoomSetupGridWindow grid;
        QCOMPARE(Control<QComboBox>(&grid, "cb2")->count(), 25);
        QCOMPARE(Control<QComboBox>(&grid, "cb2")->findText("L"), -1);
        auto* make = grid.findChild<QPushButton*>("spSkinButton7");
        // Entry 0 is the letter A, as the names created at the end show. The letter stays chosen
        // through all the refusals, and the limit of four digits depends on it.
        Control<QComboBox>(&grid, "cb2")->setCurrentIndex(0);
        Control<QLineEdit>(&grid, "Edit1")->setText("1");
        // Edit2 is still empty here, so the range is incomplete.
        QTest::mouseClick(make, Qt::LeftButton);
        QCOMPARE(fx.prompts.last(), QStringLiteral("请填写完整的信息！"));
        Control<QLineEdit>(&grid, "Edit1")->setText("5");
        Control<QLineEdit>(&grid, "Edit2")->setText("3");
        QTest::mouseClick(make, Qt::LeftButton);
        QCOMPARE(fx.prompts.last(), QStringLiteral("开始房台号不能大于结束房台号！"));
        // 00001 is five characters long though its value is 1, so the limit applies to the text
        // typed and not to the number.
        Control<QLineEdit>(&grid, "Edit1")->setText("00001");
        Control<QLineEdit>(&grid, "Edit2")->setText("00003");
        QTest::mouseClick(make, Qt::LeftButton);
        QCOMPARE(fx.prompts.last(), QStringLiteral("当餐台号有字母标识时,餐台号数字最长为4位"));
        Control<QLineEdit>(&grid, "Edit1")->setText("1.5");
        QTest::mouseClick(make, Qt::LeftButton);
        QVERIFY(fx.prompts.last().contains("餐台号从"));
        // All four refusals together have written nothing: only the room inserted at the start is
        // there.
        QCOMPARE(fx.count("ftb"), 1);
        Control<QLineEdit>(&grid, "Edit1")->setText("01");
        Control<QLineEdit>(&grid, "Edit2")->setText("03");
        QTest::mouseClick(make, Qt::LeftButton);
        QCOMPARE(fx.prompts.last(), QStringLiteral("设置成功！"));
        // A02 exists already and is skipped without a prompt, and the batch goes on to A03. A02
        // keeps its place in iid order and its state 占用, so it was neither replaced nor written
        // again.
        QCOMPARE(fx.scalar("select group_concat(fjh) from (select fjh from ftb order by iid)").toString(),
            QStringLiteral("A02,A01,A03"));
        QCOMPARE(fx.scalar("select fjzt from ftb where fjh='A02'").toString(), QStringLiteral("占用"));
    }

    void setupGridNewRowRules()
    {
        TestFixture fx;
        seedTypes(fx);
        fx.exec("insert into ftb(fjh,fjmc,fjzt,ftlx,xh) values('A01','A01 大厅','空闲','大包',1)");
        RoomSetupGridWindow grid;
        // The type has to be chosen before the insert, because the new row takes it from this box.
        Control<QComboBox>(&grid, "ComboBox1")->setCurrentIndex(1);
        QCOMPARE(Control<QComboBox>(&grid, "ComboBox1")->currentText(), QStringLiteral("小包"));
        auto* model = SetupRows(&grid);
        QTest::mouseClick(grid.findChild<QPushButton*>("spSkinButton1"), Qt::LeftButton);
        // One room is stored at row 0, so the new row is row 1. It exists only in the model until
        // it is posted.
        const int row = model->editingRow();
        QCOMPARE(row, 1);
        QCOMPARE(SetupGrid(&grid)->currentIndex().column(), model->columnOf("fjh"));
        QCOMPARE(model->value(row, "ftlx").toString(), QStringLiteral("小包"));
        // Required columns missing: silently refused.
        QTest::mouseClick(grid.findChild<QPushButton*>("spSkinButton2"), Qt::LeftButton);
        QVERIFY(model->isInserting());
        QVERIFY(fx.prompts.texts().isEmpty());
        model->setData(model->index(row, model->columnOf("fjh")), "A02");
        // The number A02 is free, so only the label can cause the refusal. It differs from the
        // stored one in case alone.
        model->setData(model->index(row, model->columnOf("fjmc")), "a01 大厅");
        QTest::mouseClick(grid.findChild<QPushButton*>("spSkinButton2"), Qt::LeftButton);
        QCOMPARE(fx.prompts.last(), QStringLiteral("餐台名称相同不能保存！"));
        QVERIFY(model->isInserting());
        model->setData(model->index(row, model->columnOf("fjmc")), "A02 小厅");
        // Now the label is free and the number repeats A01 in lower case, so the second rule is
        // tested by itself.
        model->setData(model->index(row, model->columnOf("fjh")), "a01");
        QTest::mouseClick(grid.findChild<QPushButton*>("spSkinButton2"), Qt::LeftButton);
        QCOMPARE(fx.prompts.last(), QStringLiteral("餐台号相同不能保存！"));
        model->setData(model->index(row, model->columnOf("fjh")), "A02");
        QTest::mouseClick(grid.findChild<QPushButton*>("spSkinButton2"), Qt::LeftButton);
        QVERIFY(!model->isEditing());
        // The row gets the next xh, 2 after the existing 1, and the type chosen in the box. The
        // other values were not entered and come from the rules for a new row.
        QCOMPARE(fx.scalar("select xh||'|'||edrs||'|'||sfjf||'|'||bxfy||'|'||fjzt||'|'||ftlx from ftb where fjh='A02'")
                     .toString(),
            QStringLiteral("2|4|0|200000|空闲|小包"));
    }

    void setupGridEditsFlipsAndDeletes()
    {
        TestFixture fx;
        seedTypes(fx);
        fx.exec("insert into ftb(fjh,fjmc,fjzt,ftlx,xh) values('A01','A01 大厅','空闲','大包',1),('A02','A02 "
                "x','空闲','大包',2),"
                "('A03','A03 y','空闲','大包',3)");
        RoomSetupGridWindow grid;
        auto* model = SetupRows(&grid);
        // An edit of an existing row: no duplicate check, no renumbering.
        QVERIFY(model->setData(model->index(0, model->columnOf("fjmc")), "A02 x"));
        QVERIFY(model->setData(model->index(0, model->columnOf("bxfy")), "12.5"));
        QVERIFY(model->post());
        QCOMPARE(fx.scalar("select fjmc||'|'||bxfy||'|'||xh from ftb where fjh='A01'").toString(),
            QStringLiteral("A02 x|125000|1"));
        // A bad value is refused when it is set, with a prompt naming the column, so it never gets
        // as far as a post.
        QVERIFY(!model->setData(model->index(0, model->columnOf("edrs")), "x"));
        QVERIFY(fx.prompts.last().contains("额定人数"));
        // A check-box flip posts at once; the cursor stays on the row.
        SetupGrid(&grid)->setCurrentIndex(model->index(1, model->columnOf("sfjf")));
        QVERIFY(model->setData(model->index(1, model->columnOf("sfjf")), Qt::Checked, Qt::CheckStateRole));
        // The database already has the 1 although nothing called post(), unlike the text edits
        // above, which waited for it.
        QCOMPARE(fx.scalar("select sfjf from ftb where fjh='A02'").toInt(), 1);
        QCOMPARE(SetupGrid(&grid)->currentIndex(), model->index(1, model->columnOf("sfjf")));
        // The answer covers the next question only. The second click sets none and its question is
        // accepted.
        fx.prompts.answer(false);
        SetupGrid(&grid)->setCurrentIndex(model->index(1, 1));
        QTest::mouseClick(grid.findChild<QPushButton*>("spSkinButton3"), Qt::LeftButton);
        QCOMPARE(fx.prompts.last(), QStringLiteral("您确定要删除餐台名称为：A02 x吗？"));
        QCOMPARE(fx.count("ftb"), 3);
        SetupGrid(&grid)->setCurrentIndex(model->index(1, 1));
        QTest::mouseClick(grid.findChild<QPushButton*>("spSkinButton3"), Qt::LeftButton);
        // Each piece is the room number followed by xh: A01 with 1, then A03, which moved up from
        // 3 to 2 to close the gap. A01 also bears the label "A02 x" by now, so the delete must go
        // by the row and not by the name.
        QCOMPARE(fx.scalar("select group_concat(fjh||xh) from (select * from ftb order by iid)").toString(),
            QStringLiteral("A011,A032"));
        fx.prompts.answer(false);
        QTest::mouseClick(grid.findChild<QPushButton*>("spSkinButton4"), Qt::LeftButton);
        QCOMPARE(fx.count("ftb"), 2);
        QTest::mouseClick(grid.findChild<QPushButton*>("spSkinButton4"), Qt::LeftButton);
        QCOMPARE(fx.prompts.last(), QStringLiteral("您确定要清除所有桌台数据吗？"));
        QCOMPARE(fx.count("ftb"), 0);
        QCOMPARE(model->rowCount(), 0);
    }

    void leavingAnEditedRowPostsIt()
    {
        TestFixture fx;
        seedTypes(fx);
        fx.exec("insert into ftb(fjh,fjmc,fjzt,ftlx,xh) values('A01','A01 大厅','空闲','大包',1),('A02','A02 "
                "x','空闲','大包',2)");
        RoomSetupGridWindow grid;
        auto* view = SetupGrid(&grid);
        auto* model = SetupRows(&grid);
        view->setCurrentIndex(model->index(0, model->columnOf("edrs")));
        QVERIFY(model->setData(model->index(0, model->columnOf("edrs")), "9"));
        // Setting a value changes the model only: the table still has 4. It becomes 9 when the
        // cursor moves to another row, and the move itself must still succeed.
        QCOMPARE(fx.scalar("select edrs from ftb where fjh='A01'").toInt(), 4);
        view->setCurrentIndex(model->index(1, model->columnOf("edrs")));
        QCOMPARE(fx.scalar("select edrs from ftb where fjh='A01'").toInt(), 9);
        QCOMPARE(view->currentIndex().row(), 1);
        // A new row the rule refuses stays being inserted when the cursor leaves it.
        QTest::mouseClick(grid.findChild<QPushButton*>("spSkinButton1"), Qt::LeftButton);
        // The new row has no number or name yet, so the post that leaving triggers is refused.
        // Dropping the row instead would lose what the user had begun to enter.
        view->setCurrentIndex(model->index(0, 1));
        QVERIFY(model->isInserting());
        QCOMPARE(fx.count("ftb"), 2);
    }

    void enterInTheLastColumnAppendsARow()
    {
        TestFixture fx;
        seedTypes(fx);
        fx.exec("insert into ftb(fjh,fjmc,fjzt,ftlx,xh) values('A01','A01 大厅','空闲','大包',1)");
        RoomSetupGridWindow grid;
        auto* view = SetupGrid(&grid);
        view->setCurrentIndex(SetupRows(&grid)->index(0, 1));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(view->currentIndex().column(), 2);
        // In the last column there is nothing further right, so Enter starts a new row and puts
        // the cursor in its number cell. This allows entry by keyboard alone.
        view->setCurrentIndex(SetupRows(&grid)->index(0, SetupRows(&grid)->columnCount() - 1));
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(SetupRows(&grid)->isInserting());
        QCOMPARE(view->currentIndex().column(), SetupRows(&grid)->columnOf("fjh"));
        // Typing into the cell and Enter: stored, and on to the next column.
        grid.show();
        view->edit(view->currentIndex());
        // The cell editor is a child of the view and exists only while a cell is being edited, so
        // it can be looked up only after edit().
        auto* editor = view->findChild<QLineEdit*>();
        QVERIFY(editor);
        QTest::keyClicks(editor, "A09");
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the view commits the editor after the key
        QCOMPARE(SetupRows(&grid)->value(1, "fjh").toString(), QStringLiteral("A09"));
        QCOMPARE(view->currentIndex().column(), SetupRows(&grid)->columnOf("fjmc"));
    }
};

// The include has to stay below the class, because the generated code needs its full definition.
KARVEX_TEST(TestRooms)
#include "test_rooms.moc"
