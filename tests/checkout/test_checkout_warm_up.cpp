// The idle warm-up of the checkout: it leaves every table as it was and leaves the commit's statements prepared.
#include <QTest>

#include "checkout/checkout_commit.h"
#include "checkout/checkout_warm_up.h"
#include "checkout_commit_seed.h"
#include "core/data_module.h"
#include "core/db.h"
#include "core/globals.h"
#include "support/fixture.h"
#include "support/table_snapshot.h"

class TestCheckoutWarmUp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // With nothing chosen, and with a checkout half-way (its work tables hold rows): nothing changes, and a
    // checkout after it settles as before.
    void leavesEveryTableAsItWas_data()
    {
        QTest::addColumn<bool>("roomsChosen");
        QTest::newRow("nothing chosen") << false;
        QTest::newRow("a checkout half-way") << true;
    }
    void leavesEveryTableAsItWas()
    {
        QFETCH(bool, roomsChosen);
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        StockOnCheckout = false;
        SeedTwoRoomBill();
        SeedCard("8001", "金卡", 8, 5, true, true, Money::fromYuan(500));
        if (roomsChosen)
            ChooseRooms({"A01"});
        const QString before = EveryTableText();
        const int cachedBefore = dataModule().connection.cachedStatements();
        WarmUpCheckout();
        QCOMPARE(EveryTableText(), before);
        QVERIFY(!StockOnCheckout);
        QCOMPARE(dataModule().connection.inTransaction(), false);
        if (!roomsChosen) {
            QVERIFY(dataModule().connection.cachedStatements() >= cachedBefore + 20);
            ChooseRooms({"A01"});
        }
        const CheckoutResult r = CommitCheckout(RoomInput(MethodCash));
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(fx.count("ftxhhzb"), 1);
    }
};

KARVEX_TEST(TestCheckoutWarmUp)
#include "test_checkout_warm_up.moc"
