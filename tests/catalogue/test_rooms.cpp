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
void seedTypes(TestFixture& fx)
{
    fx.exec("insert into ftlxb(ftlx) values('大包'),('小包')");
}

// Opens the add dialog from the list and runs `fill` inside it.
void withAddDialog(TestFixture& fx, RoomListWindow* list, std::function<void(RoomAddDialog*)> fill)
{
    fx.prompts.onDialog([fill](QDialog* d) {
        auto* dlg = qobject_cast<RoomAddDialog*>(d);
        if (dlg)
            fill(dlg);
        return int(QDialog::Rejected);
    });
    click(list, "spSkinButton2");
}
} // namespace

class TestRooms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addRoomStoresTrimmedNumberAndFixedColumns()
    {
        TestFixture fx;
        seedTypes(fx);
        OpenTaskWindow(roomListWindow);
        withAddDialog(fx, roomListWindow, [](RoomAddDialog* d) {
            type(d, "Edit1", " A01 ");
            type(d, "Edit2", "大厅");
            choose(d, "ComboBox2", "大包");
            type(d, "Edit5", "100");
            type(d, "Edit6", "50.5");
            type(d, "egdje", "200");
            click(d, "spSkinButton2");
            // The dialog stays open, emptied for the next room.
            QCOMPARE(d->m_roomNumberEdit->text(), QString());
            QCOMPARE(d->m_roomTypeBox->currentIndex(), -1);
            QCOMPARE(d->m_fixedFeeEdit->text(), QStringLiteral("0"));
            QCOMPARE(d->m_fixedHoursEdit->text(), QStringLiteral("2"));
        });
        QCOMPARE(fx.count("ftb"), 1);
        QCOMPARE(fx.scalar("select fjh||'|'||fjmc||'|'||fjzt||'|'||ftlx from ftb").toString(),
            QStringLiteral("A01|A01 大厅|空闲|大包"));
        QCOMPARE(fx.scalar("select edrs||','||sfjf||','||xybxs||','||dybxs||','||xh||','||qxssl from ftb").toString(),
            QStringLiteral("4,1,30,60,1,2.0"));
        QCOMPARE(fx.scalar("select yjje from ftb").toLongLong(), 1000000LL);
        QCOMPARE(fx.scalar("select xsfy from ftb").toLongLong(), 505000LL);
        QCOMPARE(fx.scalar("select zdje from ftb").toLongLong(), 2000000LL);
        QCOMPARE(roomListWindow->list()->rowCount(), 1);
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
        withAddDialog(fx, roomListWindow, [&](RoomAddDialog* d) {
            type(d, "Edit1", number);
            type(d, "Edit2", name);
            choose(d, "ComboBox2", roomType);
            click(d, "spSkinButton2");
        });
        QCOMPARE(fx.prompts.last(), message);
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
            d->m_fixedFeeEdit->setText("1.2.3"); // the key filter lets this through
            click(d, "spSkinButton2");
            QVERIFY(d->m_fixedFeeEdit->hasFocus() || !d->isVisible());
        });
        QVERIFY(fx.prompts.last().contains("小于指定小时包厢金额"));
        QCOMPARE(fx.count("ftb"), 0);
    }

    void keyFiltersDropOtherKeys()
    {
        TestFixture fx;
        RoomAddDialog d;
        QTest::keyClicks(d.m_ratedGuestsEdit, "1a.2");
        QCOMPARE(d.m_ratedGuestsEdit->text(), QStringLiteral("12"));
        QTest::keyClicks(d.m_depositEdit, "1a.2-");
        QCOMPARE(d.m_depositEdit->text(), QStringLiteral("1.2"));
    }

    void copyPreviousRoom()
    {
        TestFixture fx;
        seedTypes(fx);
        RoomAddDialog empty;
        empty.m_fixedHoursEdit->setText("2");
        QTest::mouseClick(empty.findChild<QPushButton*>("spSkinButton1"), Qt::LeftButton);
        QCOMPARE(empty.m_roomNumberEdit->text(), QString());
        QCOMPARE(empty.m_fixedFeeEdit->text(), QStringLiteral("0"));
        QCOMPARE(empty.m_fixedHoursEdit->text(), QStringLiteral("0"));

        fx.exec("insert into ftb(fjh,fjmc,fjzt,ftlx,edrs,sfjf,yjje,zdje,qxssl) values('A01','A01 "
                "大厅','空闲','大包',6,1,500000,1880000,2.5)");
        fx.exec("insert into ftb(fjh,fjmc,fjzt,ftlx,edrs,sfjf,yjje,zdje,qxssl) values('B01','B01 豪华 "
                "包','占用','小包',10,0,0,2000000,3)");
        RoomAddDialog d;
        QTest::mouseClick(d.findChild<QPushButton*>("spSkinButton1"), Qt::LeftButton);
        QCOMPARE(d.m_roomNumberEdit->text(), QStringLiteral("B01"));
        QCOMPARE(d.m_roomNameEdit->text(), QStringLiteral("豪华 包"));
        QCOMPARE(d.m_stateBox->currentText(), QStringLiteral("占用"));
        QCOMPARE(d.m_roomTypeBox->currentText(), QStringLiteral("小包"));
        QCOMPARE(d.m_timedFeeBox->currentText(), QStringLiteral("否"));
        QCOMPARE(d.m_ratedGuestsEdit->text(), QStringLiteral("10"));
        QCOMPARE(d.m_fixedFeeEdit->text(), QStringLiteral("200"));
        QCOMPARE(d.m_fixedHoursEdit->text(), QStringLiteral("3"));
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
        roomListWindow->grid()->selectRow(1);
        fx.prompts.onDialog([](QDialog* d) {
            auto* dlg = qobject_cast<RoomEditDialog*>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            [&] {
                QCOMPARE(dlg->m_roomNumberEdit->text(), QStringLiteral("V8"));
                QVERIFY(dlg->m_roomNumberEdit->isReadOnly());
                QCOMPARE(dlg->m_roomNameEdit->text(), QStringLiteral("贵宾")); // no blank: the whole label
                QCOMPARE(dlg->m_stateBox->currentText(), QStringLiteral("占用"));
                choose(dlg, "ComboBox1", "空闲");
                type(dlg, "Edit3", "12");
                click(dlg, "spSkinButton2");
            }();
            return dlg->result();
        });
        click(roomListWindow, "spSkinButton6");
        QCOMPARE(fx.prompts.last(), QStringLiteral("修改成功！"));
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
        d.loadRoom(fx.scalar("select iid from ftb").toLongLong());
        d.m_roomNameEdit->clear();
        QTest::mouseClick(d.findChild<QPushButton*>("spSkinButton2"), Qt::LeftButton);
        QCOMPARE(fx.prompts.last(), QStringLiteral("餐台名称不能为空！"));
        QCOMPARE(fx.scalar("select fjmc from ftb").toString(), QStringLiteral("A01 大厅"));
    }

    void closingTheListTellsTheBoard()
    {
        TestFixture fx;
        seedTypes(fx);
        OpenTaskWindow(roomBoardWindow);
        QCOMPARE(Control<ThumbnailView>(roomBoardWindow, "tiles")->tileCount(), 0);
        CommandFor("s_ctsz")();
        QVERIFY(FindTaskWindow("TFormftszr"));
        QVERIFY(FindTaskWindow("TFormftgl")); // the board stays
        QSignalSpy changed(&notifier(), &Notifier::roomStatesChanged);
        withAddDialog(fx, roomListWindow, [](RoomAddDialog* d) {
            type(d, "Edit1", "A01");
            type(d, "Edit2", "大厅");
            choose(d, "ComboBox2", "大包");
            click(d, "spSkinButton2");
        });
        QCOMPARE(changed.count(), 0);
        QCOMPARE(Control<ThumbnailView>(roomBoardWindow, "tiles")->tileCount(), 0);
        click(roomListWindow, "spSkinButton4");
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
        QTest::newRow("letter, one digit") << "8"
                                           << "12"
                                           << "B"
                                           << "B8,B9,B10,B11,B12";
        QTest::newRow("letter, leading zero") << "08"
                                              << "12"
                                              << "B"
                                              << "B08,B09,B10,B11,B12";
        QTest::newRow("no letter drops zeros") << "08"
                                               << "12"
                                               << ""
                                               << "8,9,10,11,12";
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
        grid.m_fromNumberEdit->setText(from);
        grid.m_toNumberEdit->setText(to);
        grid.m_letterBox->setCurrentIndex(grid.m_letterBox->findText(letter));
        QTest::mouseClick(grid.findChild<QPushButton*>("spSkinButton7"), Qt::LeftButton);
        QCOMPARE(fx.prompts.last(), QStringLiteral("设置成功！"));
        QCOMPARE(fx.scalar("select group_concat(fjh) from (select fjh from ftb order by iid)").toString(), rooms);
        QCOMPARE(
            fx.scalar("select fjmc||'|'||ftlx||'|'||edrs||'|'||sfjf||'|'||bxfy||'|'||xh from ftb order by iid limit 1")
                .toString(),
            fx.scalar("select fjh from ftb order by iid limit 1").toString()
                + QStringLiteral(" 大包|大包|8|0|60000|1"));
        QCOMPARE(grid.rooms()->rowCount(), int(rooms.split(',').size()));
    }

    void batchCreationSkipsExistingAndRefuses()
    {
        TestFixture fx;
        seedTypes(fx);
        fx.exec("insert into ftb(fjh,fjmc,fjzt,ftlx,xh) values('A02','A02 x','占用','小包',1)");
        RoomSetupGridWindow grid;
        QCOMPARE(grid.m_letterBox->count(), 25);
        QCOMPARE(grid.m_letterBox->findText("L"), -1);
        auto* make = grid.findChild<QPushButton*>("spSkinButton7");
        grid.m_letterBox->setCurrentIndex(0);
        grid.m_fromNumberEdit->setText("1");
        QTest::mouseClick(make, Qt::LeftButton);
        QCOMPARE(fx.prompts.last(), QStringLiteral("请填写完整的信息！"));
        grid.m_fromNumberEdit->setText("5");
        grid.m_toNumberEdit->setText("3");
        QTest::mouseClick(make, Qt::LeftButton);
        QCOMPARE(fx.prompts.last(), QStringLiteral("开始房台号不能大于结束房台号！"));
        grid.m_fromNumberEdit->setText("00001");
        grid.m_toNumberEdit->setText("00003");
        QTest::mouseClick(make, Qt::LeftButton);
        QCOMPARE(fx.prompts.last(), QStringLiteral("当餐台号有字母标识时,餐台号数字最长为4位"));
        grid.m_fromNumberEdit->setText("1.5");
        QTest::mouseClick(make, Qt::LeftButton);
        QVERIFY(fx.prompts.last().contains("餐台号从"));
        QCOMPARE(fx.count("ftb"), 1);
        grid.m_fromNumberEdit->setText("01");
        grid.m_toNumberEdit->setText("03");
        QTest::mouseClick(make, Qt::LeftButton);
        QCOMPARE(fx.prompts.last(), QStringLiteral("设置成功！"));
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
        grid.m_roomTypeBox->setCurrentIndex(1);
        QCOMPARE(LastRoomType, QStringLiteral("小包"));
        auto* model = grid.rooms();
        QTest::mouseClick(grid.findChild<QPushButton*>("spSkinButton1"), Qt::LeftButton);
        const int row = model->editingRow();
        QCOMPARE(row, 1);
        QCOMPARE(grid.grid()->currentIndex().column(), model->columnOf("fjh"));
        QCOMPARE(model->value(row, "ftlx").toString(), QStringLiteral("小包"));
        // Required columns missing: silently refused.
        QTest::mouseClick(grid.findChild<QPushButton*>("spSkinButton2"), Qt::LeftButton);
        QVERIFY(model->isInserting());
        QVERIFY(fx.prompts.texts().isEmpty());
        model->setData(model->index(row, model->columnOf("fjh")), "A02");
        model->setData(model->index(row, model->columnOf("fjmc")), "a01 大厅");
        QTest::mouseClick(grid.findChild<QPushButton*>("spSkinButton2"), Qt::LeftButton);
        QCOMPARE(fx.prompts.last(), QStringLiteral("餐台名称相同不能保存！"));
        QVERIFY(model->isInserting());
        model->setData(model->index(row, model->columnOf("fjmc")), "A02 小厅");
        model->setData(model->index(row, model->columnOf("fjh")), "a01");
        QTest::mouseClick(grid.findChild<QPushButton*>("spSkinButton2"), Qt::LeftButton);
        QCOMPARE(fx.prompts.last(), QStringLiteral("餐台号相同不能保存！"));
        model->setData(model->index(row, model->columnOf("fjh")), "A02");
        QTest::mouseClick(grid.findChild<QPushButton*>("spSkinButton2"), Qt::LeftButton);
        QVERIFY(!model->isEditing());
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
        auto* model = grid.rooms();
        // An edit of an existing row: no duplicate check, no renumbering.
        QVERIFY(model->setData(model->index(0, model->columnOf("fjmc")), "A02 x"));
        QVERIFY(model->setData(model->index(0, model->columnOf("bxfy")), "12.5"));
        QVERIFY(model->post());
        QCOMPARE(fx.scalar("select fjmc||'|'||bxfy||'|'||xh from ftb where fjh='A01'").toString(),
            QStringLiteral("A02 x|125000|1"));
        QVERIFY(!model->setData(model->index(0, model->columnOf("edrs")), "x"));
        QVERIFY(fx.prompts.last().contains("额定人数"));
        // A check-box flip posts at once; the cursor stays on the row.
        grid.grid()->setCurrentIndex(model->index(1, model->columnOf("sfjf")));
        QVERIFY(model->setData(model->index(1, model->columnOf("sfjf")), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(fx.scalar("select sfjf from ftb where fjh='A02'").toInt(), 1);
        QCOMPARE(grid.grid()->currentIndex(), model->index(1, model->columnOf("sfjf")));
        fx.prompts.answer(false);
        grid.grid()->setCurrentIndex(model->index(1, 1));
        QTest::mouseClick(grid.findChild<QPushButton*>("spSkinButton3"), Qt::LeftButton);
        QCOMPARE(fx.prompts.last(), QStringLiteral("您确定要删除餐台名称为：A02 x吗？"));
        QCOMPARE(fx.count("ftb"), 3);
        grid.grid()->setCurrentIndex(model->index(1, 1));
        QTest::mouseClick(grid.findChild<QPushButton*>("spSkinButton3"), Qt::LeftButton);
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
        auto* view = grid.grid();
        auto* model = grid.rooms();
        view->setCurrentIndex(model->index(0, model->columnOf("edrs")));
        QVERIFY(model->setData(model->index(0, model->columnOf("edrs")), "9"));
        QCOMPARE(fx.scalar("select edrs from ftb where fjh='A01'").toInt(), 4);
        view->setCurrentIndex(model->index(1, model->columnOf("edrs")));
        QCOMPARE(fx.scalar("select edrs from ftb where fjh='A01'").toInt(), 9);
        QCOMPARE(view->currentIndex().row(), 1);
        // A new row the rule refuses stays being inserted when the cursor leaves it.
        QTest::mouseClick(grid.findChild<QPushButton*>("spSkinButton1"), Qt::LeftButton);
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
        auto* view = grid.grid();
        view->setCurrentIndex(grid.rooms()->index(0, 1));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(view->currentIndex().column(), 2);
        view->setCurrentIndex(grid.rooms()->index(0, grid.rooms()->columnCount() - 1));
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(grid.rooms()->isInserting());
        QCOMPARE(view->currentIndex().column(), grid.rooms()->columnOf("fjh"));
        // Typing into the cell and Enter: stored, and on to the next column.
        grid.show();
        view->edit(view->currentIndex());
        auto* editor = view->findChild<QLineEdit*>();
        QVERIFY(editor);
        QTest::keyClicks(editor, "A09");
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the view commits the editor after the key
        QCOMPARE(grid.rooms()->value(1, "fjh").toString(), QStringLiteral("A09"));
        QCOMPARE(view->currentIndex().column(), grid.rooms()->columnOf("fjmc"));
    }
};

KARVEX_TEST(TestRooms)
#include "test_rooms.moc"
