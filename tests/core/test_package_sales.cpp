// Package sales kept per opening.
#include <QTest>

#include "core/db.h"
#include "core/package_sales.h"
#include "ledger/commission.h"
#include "support/fixture.h"

// Records sales under the number of their opening, then reads and removes them by lists of such
// numbers. The steps build on one another: the removal inside an uncommitted transaction must
// leave the sale in place, or the later counts would fail.
class TestPackageSales : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void salesStayWithTheirOpening()
    {
        TestFixture fx;
        RecordPackageSale({0, "XH1", "A01", "欢唱套餐", 2, 30, 50});
        RecordPackageSale({0, "XH2", "B01", "啤酒套餐", 1, 10, 20});
        const auto a = PackageSalesOf({"XH1"});
        QCOMPARE(a.size(), 1);
        QCOMPARE(a[0].name, QStringLiteral("欢唱套餐"));
        QCOMPARE(a[0].count, 2);
        QCOMPARE(a[0].commission, 30.0);
        QCOMPARE(PackageSalesOf({"XH1", "XH2"}).size(), 2);
        {
            Transaction t;
            RemovePackageSales({"XH1"});
            // Not committed: the sale stays.
        }
        QCOMPARE(PackageSalesOf({"XH1"}).size(), 1);
        // The same call outside a transaction takes effect at once, and the sale of XH2 must
        // survive it.
        RemovePackageSales({"XH1"});
        QVERIFY(PackageSalesOf({"XH1"}).isEmpty());
        QCOMPARE(PackageSalesOf({"XH2"}).size(), 1);
    }
};

KARVEX_TEST(TestPackageSales)
#include "test_package_sales.moc"
