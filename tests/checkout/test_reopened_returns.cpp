// Returns through reopening and settling again: each return is in the returns log once, after any number of cycles.
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "checkout/bill_reopening.h"
#include "checkout/checkout_commit.h"
#include "checkout_commit_seed.h"
#include "core/db.h"
#include "core/globals.h"
#include "reports/returns_query.h"
#include "support/fixture.h"

namespace {

// Every row of every table, without the keys a reopening draws anew and with the settlements' bill numbers as
// "<bill>". The issued bill numbers grow by one per merged settlement and are left out; so are the rooms' opening
// columns when `withRooms` is false (a reopening occupies the rooms with no guests and its first line's time).
QString Rows(const QStringList& bills, bool withRooms)
{
    QStringList tables;
    Query t("select name from sqlite_master where type='table' and name not in ('sqlite_sequence','zdlshb') "
            "order by name");
    t.exec();
    while (t.next())
        tables << t.str("name");
    if (!withRooms)
        tables.removeAll("ftb");
    QString out;
    for (const QString& table : tables) {
        QStringList cols;
        Query c("select name from pragma_table_info(:t) where name<>'iid' order by cid");
        c.bind("t", table).exec();
        while (c.next())
            cols << c.str("name");
        out += table + ":\n";
        Query q("select " + cols.join(',') + " from " + table + " order by rowid");
        q.exec();
        while (q.next()) {
            QStringList cells;
            for (const QString& col : cols)
                cells << q.value(col).toString();
            out += cells.join('|') + '\n';
        }
    }
    for (const QString& b : bills)
        out.replace(b, "<bill>");
    return out;
}

// The returns query for the day, as its grid shows it: room, item, price, quantity, amount.
QStringList ReturnsShown()
{
    ReturnsQueryWindow w;
    Control<QLineEdit>(&w, "Edit1")->setText("2026-12-20");
    Control<QLineEdit>(&w, "Edit2")->setText("2026-12-20");
    QTest::mouseClick(Control<QPushButton>(&w, "spSkinButton2"), Qt::LeftButton);
    QAbstractItemModel* m = Control<QTableView>(&w, "DBGrid1")->model();
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 5; ++c)
            cells << m->index(r, c).data().toString();
        out << cells.join('=');
    }
    return out;
}

QString SettleBothRooms()
{
    ChooseRooms({"A01", "B02"});
    const CheckoutResult r = CommitCheckout(RoomInput(MethodCash));
    if (!r.ok)
        QTest::qFail(qPrintable("checkout failed: " + r.message), __FILE__, __LINE__);
    return r.billNumber;
}

} // namespace

class TestReopenedReturns : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachReturnLoggedOnce_data()
    {
        QTest::addColumn<bool>("returnFirst");
        QTest::addColumn<int>("returnsBack");
        // The fold keeps the first line of an item by key: usually the sale, and the return is folded away.
        QTest::newRow("return folded into the sale") << false << 0;
        // A return older than every sale of its item left (its own sale deleted since) is the line the fold
        // keeps, so it comes back as a return when the bill is reopened.
        QTest::newRow("return kept by the fold") << true << 1;
    }
    // Beer sold in both rooms, one returned in the second; settled, reopened and settled again twice.
    void eachReturnLoggedOnce()
    {
        QFETCH(bool, returnFirst);
        QFETCH(int, returnsBack);
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        StockOnCheckout = true;
        SeedVenue();
        const SeedLine returned {"B02", "啤酒", -1, 10, "啤酒(退单)", "太多"};
        QList<SeedLine> lines {
            {"A01", "啤酒", 6, 10}, {"A01", "果盘", 1, 30}, {"B02", "啤酒", 3, 10}, returned, {"B02", "包厢费", 1, 80}};
        if (returnFirst)
            lines.move(3, 0);
        SeedLines(lines);
        const QStringList shown {"B02=啤酒(退单)=10.00=1=10.00"};

        QStringList bills {SettleBothRooms()};
        const QString first = Rows(bills, false);
        QCOMPARE(fx.count("tdlsbr"), 1);
        QCOMPARE(fx.count("tdlsbr", "fjh='B02' and xmmc='啤酒(退单)' and sl=1 and reallsh='KT002' and bz='太多'"), 1);
        QCOMPARE(ReturnsShown(), shown);
        QCOMPARE(Scalar("select kcsl from cpkcb where xmmc='啤酒'").toDouble(), 92.0);

        QString settledAgain;
        for (int cycle = 2; cycle <= 3; ++cycle) {
            const ReopenResult r = ReopenSettledBill(bills.last());
            QCOMPARE(r.message, QString("转换成功！"));
            QCOMPARE(fx.count("tdlsbr"), 1); // kept by the reopening
            QCOMPARE(fx.count("ftxhmxlsb", "mxlx='R'"), returnsBack);
            QCOMPARE(fx.count("ftxhmxlsb", "mxlx='T'"), 0);
            bills << SettleBothRooms();
            QCOMPARE(Rows(bills, false), first);
            if (cycle == 3)
                QCOMPARE(Rows(bills, true), settledAgain);
            settledAgain = Rows(bills, true);
            QCOMPARE(ReturnsShown(), shown);
        }
        QCOMPARE(fx.count("zdlshb"), 3);
    }
};

KARVEX_TEST(TestReopenedReturns)
#include "test_reopened_returns.moc"
