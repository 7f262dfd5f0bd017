// 帮助 and F1 open the program's guide; the screens' "帮助&H" buttons open it at their topic.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "admin/data_initialisation.h"
#include "app/main_window.h"
#include "catalogue/item_setup_grid.h"
#include "catalogue/room_setup_grid.h"
#include "frontdesk/booking_screens.h"
#include "platform/widgets/help_guide.h"
#include "support/fixture.h"

namespace {
// Records what the desktop is asked to open, and answers as told.
struct Desktop {
    QList<QUrl> opened;
    bool works = true;
    Desktop()
    {
        SetDesktopOpener([this](const QUrl& u) {
            opened << u;
            return works;
        });
    }
    ~Desktop() { SetDesktopOpener({}); }
};

void installGuide(TestFixture& fx)
{
    QVERIFY(QDir().mkpath(fx.folder() + "软件说明"));
    QFile f(fx.folder() + "软件说明/index.html");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<html></html>");
}

QWidget* screen(const QString& name)
{
    if (name == "rooms")
        return new RoomSetupGridWindow;
    if (name == "items")
        return new ItemSetupGridWindow;
    if (name == "booking")
        return new RoomBookingWindow;
    return new DataInitialisationWindow;
}
} // namespace

class TestHelp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void helpItemOpensTheGuideOnF1()
    {
        TestFixture fx;
        installGuide(fx);
        Desktop desktop;
        std::unique_ptr<MainWindow> w(new MainWindow);
        w->show();
        QAction* help = w->menuItem("N9");
        QCOMPARE(help->shortcut(), QKeySequence(Qt::Key_F1));
        help->trigger();
        QCOMPARE(desktop.opened, QList<QUrl> {QUrl::fromLocalFile(fx.folder() + "软件说明/index.html")});
        QVERIFY(fx.prompts.texts().isEmpty());
    }

    void helpButtonsOpenTheirTopic_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("fragment");
        QTest::newRow("room set-up") << "rooms"
                                     << "spSkinButton5"
                                     << "topic-2";
        QTest::newRow("item set-up") << "items"
                                     << "spSkinButton6"
                                     << "topic-3";
        QTest::newRow("data initialisation") << "init"
                                             << "helpButton"
                                             << "topic-200";
        QTest::newRow("booking: no topic") << "booking"
                                           << "spSkinButton2"
                                           << "";
    }
    void helpButtonsOpenTheirTopic()
    {
        QFETCH(QString, screen);
        QFETCH(QString, button);
        QFETCH(QString, fragment);
        TestFixture fx;
        fx.loginAs("admin", "管理员");
        installGuide(fx);
        Desktop desktop;
        std::unique_ptr<QWidget> w(::screen(screen));
        QPushButton* b = Control<QPushButton>(w.get(), qPrintable(button));
        QCOMPARE(b->text(), QStringLiteral("帮助&H"));
        b->click();
        QCOMPARE(desktop.opened.size(), 1);
        QCOMPARE(desktop.opened.first().toLocalFile(), fx.folder() + "软件说明/index.html");
        QCOMPARE(desktop.opened.first().fragment(), fragment);
    }

    void aGuideThatCannotBeOpenedIsNamed_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("message");
        QTest::newRow("the desktop cannot open it") << true << "无法打开软件说明，请用浏览器打开：";
        QTest::newRow("missing") << false << "找不到软件说明：";
    }
    void aGuideThatCannotBeOpenedIsNamed()
    {
        QFETCH(bool, installed);
        QFETCH(QString, message);
        TestFixture fx;
        if (installed)
            installGuide(fx);
        Desktop desktop;
        desktop.works = false;
        OpenHelpGuide(help_topic::kRooms);
        QCOMPARE(
            fx.prompts.texts(), QStringList {message + QDir::toNativeSeparators(fx.folder() + "软件说明/index.html")});
    }

    void theShippedGuideHoldsEveryTopic()
    {
        const QString path = QFINDTESTDATA("../../resources/软件说明/index.html");
        QVERIFY2(!path.isEmpty(), "no guide in resources/软件说明");
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        for (int topic : {help_topic::kRooms, help_topic::kItems, help_topic::kDataInitialisation})
            QVERIFY2(html.contains(QStringLiteral("id=\"topic-%1\"").arg(topic)), qPrintable(QString::number(topic)));
    }
};

KARVEX_TEST(TestHelp)
#include "test_help.moc"
