// Each member screen's "帮助&H" opens the guide at that screen's own topic.
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "members/card_loss_screen.h"
#include "members/card_movements_query.h"
#include "members/card_password_screen.h"
#include "members/card_refund_screen.h"
#include "members/card_reissue_screen.h"
#include "members/card_window.h"
#include "members/points_exchange.h"
#include "members/recharge_window.h"
#include "platform/widgets/help_guide.h"
#include "support/fixture.h"

using MakeScreen = std::function<QWidget*()>;
// QTest keeps the values of a data row as metatypes, so the factory type has to be declared before
// it can be a column.
Q_DECLARE_METATYPE(MakeScreen)

class TestCardHelp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows hold factories and not finished widgets, because this function runs before the test
    // body has made its fixture and logged in. Each screen is built only when its row is run.
    void helpOpensTheScreensTopic_data()
    {
        QTest::addColumn<MakeScreen>("make");
        QTest::addColumn<QString>("topic");
        // The lambda is wrapped explicitly because QTest checks the type of each value against its
        // column, and a bare lambda has a type of its own.
        QTest::newRow("办理新卡") << MakeScreen([] { return new CardWindow; }) << "topic-27";
        QTest::newRow("卡充值") << MakeScreen([] { return new RechargeWindow; }) << "topic-28";
        QTest::newRow("卡挂失") << MakeScreen([] { return new CardLossWindow; }) << "topic-29";
        QTest::newRow("挂失取消") << MakeScreen([] { return new CardLossCancelWindow; }) << "topic-30";
        QTest::newRow("挂失补办") << MakeScreen([] { return new CardReissueWindow; }) << "topic-31";
        QTest::newRow("口令修改") << MakeScreen([] { return new CardPasswordWindow; }) << "topic-32";
        QTest::newRow("退卡操作") << MakeScreen([] { return new CardRefundWindow; }) << "topic-41";
        QTest::newRow("充值查询") << MakeScreen([] { return new RechargeQueryWindow; }) << "topic-33";
        QTest::newRow("退卡查询") << MakeScreen([] { return new RefundQueryWindow; }) << "topic-41";
        QTest::newRow("挂失查询") << MakeScreen([] { return new LossQueryWindow; }) << "topic-45";
        QTest::newRow("补卡查询") << MakeScreen([] { return new ReissueQueryWindow; }) << "topic-37";
        QTest::newRow("积分兑换") << MakeScreen([] { return new PointsExchangeWindow; }) << "topic-20";
    }
    void helpOpensTheScreensTopic()
    {
        QFETCH(MakeScreen, make);
        QFETCH(QString, topic);
        TestFixture fx;
        fx.loginAs("001", "收银员");
        // A stub page in the fixture's folder is enough. The topic is read from the fragment of
        // the opened address, so the page needs no such anchor.
        QVERIFY(QDir().mkpath(fx.folder() + "软件说明"));
        QFile guide(fx.folder() + "软件说明/index.html");
        QVERIFY(guide.open(QIODevice::WriteOnly));
        guide.write("<html></html>");
        guide.close();
        QList<QUrl> opened;
        // The opener records the address instead of starting a browser.
        SetDesktopOpener([&opened](const QUrl& u) {
            opened << u;
            return true;
        });
        // Declared after the fixture, the screen is destroyed before it, also when a check fails
        // and returns early.
        std::unique_ptr<QWidget> screen(make());
        QPushButton* help = nullptr;
        for (QPushButton* b : screen->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("帮助&H"))
                help = b;
        QVERIFY(help);
        help->click();
        // The opener refers to the local list, so it is taken out before the list goes away.
        SetDesktopOpener({});
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().fragment(), topic);
    }
};

KARVEX_TEST(TestCardHelp)
#include "test_card_help.moc"
