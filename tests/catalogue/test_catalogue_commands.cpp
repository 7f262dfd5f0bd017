// The catalogue's menu commands and the two set-up grids of the navigation bar.
#include <QTest>

#include "catalogue/catalogue_commands.h"
#include "frontdesk/room_board.h"
#include "platform/widgets/task_windows.h"
#include "support/fixture.h"

// Opens the catalogue's windows through their menu commands and through the two set-up grid
// functions, then looks them up by name among the task windows. Both tests open the room board
// first, because part of the check is whether it survives the next window.
class TestCatalogueCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commandsOpenTheirWindows_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("boardStays");
        QTest::newRow("包厢设置") << "s_ctsz"
                                  << "TFormftszr" << true;
        QTest::newRow("收费项目设置") << "s_sfxmsz"
                                      << "TFormsfxmr" << true;
        QTest::newRow("收费项目价格批量调整") << "s_sfxmtz"
                                              << "TFormsfxmdjxg" << true;
        // The one row that expects the room board to be gone once the command has run.
        QTest::newRow("套餐设置") << "s_tcsz"
                                  << "TFormtcsz" << false;
        QTest::newRow("收费项目查询") << "s_sfxmcx"
                                      << "TFormxmcx" << true;
    }

    void commandsOpenTheirWindows()
    {
        QFETCH(QString, command);
        QFETCH(QString, window);
        QFETCH(bool, boardStays);
        TestFixture fx;
        OpenTaskWindow(roomBoardWindow);
        QVERIFY(HasCommand(command));
        CommandFor(command)();
        // The temporary from toLatin1() lives until the end of this statement, so its pointer must
        // not be kept for later.
        QWidget* w = FindTaskWindow(window.toLatin1().constData());
        QVERIFY(w);
        QCOMPARE(bool(FindTaskWindow("TFormftgl")), boardStays);
        // Again: the open window is replaced by a fresh one.
        CommandFor(command)();
        // Lets events posted by the replacement run before the window is looked up again.
        QApplication::processEvents();
        QWidget* again = FindTaskWindow(window.toLatin1().constData());
        QVERIFY(again);
    }

    void setupGridsOpenWithTheBoardStaying()
    {
        TestFixture fx;
        OpenTaskWindow(roomBoardWindow);
        OpenRoomSetupGrid();
        QVERIFY(FindTaskWindow("TFormftsz"));
        OpenItemSetupGrid();
        QVERIFY(FindTaskWindow("TFormsfxm"));
        // The second grid takes the first one's place, while the board remains.
        QVERIFY(!FindTaskWindow("TFormftsz"));
        QVERIFY(FindTaskWindow("TFormftgl"));
    }
};

KARVEX_TEST(TestCatalogueCommands)
#include "test_catalogue_commands.moc"
