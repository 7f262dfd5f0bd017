// Rooms chosen together at the cashier must add up within what Money holds: the room that would take
// the work lines beyond is refused with the total named in Chinese, and every table stays as it was.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "checkout/cashier.h"
#include "checkout/cashier_screen.h"
#include "core/db.h"
#include "support/table_snapshot.h"
#include "test_cashier_seed.h"

class TestCashierTotals : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roomsBeyondMoneyTogetherAreRefused()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员");
        // 46 lines at the edges in each room (99 999 at 99 999 999.99): each room alone fits Money and
        // both together do, 47 in the second do not.
        seed::room(fx, {"A01", "小包A01"});
        seed::room(fx, {"B01", "中包B01"});
        for (int i = 0; i < 46; ++i)
            for (const char* room : {"A01", "B01"})
                seed::openLine(fx, room, "洋酒", 99999, 99999999.99);
        CashierWindow screen;
        screen.prepareOnShow();
        Control<QLineEdit>(&screen, "Edit1")->setText("A01");
        QTest::mouseClick(Control<QPushButton>(&screen, "spSkinButton5"), Qt::LeftButton);
        QVERIFY(fx.prompts.entries.isEmpty());
        seed::openLine(fx, "B01", "洋酒", 99999, 99999999.99);
        const QString before = EveryTableText();
        Control<QLineEdit>(&screen, "Edit1")->setText("B01");
        QTest::mouseClick(Control<QPushButton>(&screen, "spSkinButton5"), Qt::LeftButton);
        QCOMPARE(fx.prompts.texts(), QStringList {QStringLiteral("“合计金额”超出了金额的范围！")});
        QCOMPARE(EveryTableText(), before);
        // Without its last line B01 joins A01.
        fx.exec("delete from ftxhmxlsb where iid=(select max(iid) from ftxhmxlsb)");
        QVERIFY(ChooseRoomForCheckout("B01", "中包B01"));
        QCOMPARE(fx.count("ftjzmxlsb"), 92);
    }
};

KARVEX_TEST(TestCashierTotals)
#include "test_cashier_totals.moc"
