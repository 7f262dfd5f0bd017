// The ledger's writes of the stock quantity and of the stock-out log of goods sold.
#include <QTest>

#include "core/db.h"
#include "ledger/stock_moves.h"
#include "support/fixture.h"

namespace {

// Checks how the ledger changes stock quantities in cpkcb and keeps the log of sold goods in
// x_xhckb. The tests seed stock with AddStock and a table of lines with AddLines, then hand the
// ledger select texts over those lines inside a transaction. For stock, the select yields an item
// and its quantity as q; for the log, it yields one row for each line sold. Results are read back
// after the commit.
void AddStock(TestFixture& fx, const QString& item, double quantity)
{
    fx.exec(QStringLiteral("insert into cpkcb (xmmc,dw,kcsl) values (:xmmc,'瓶',:kcsl)"),
        {{QStringLiteral("xmmc"), item}, {QStringLiteral("kcsl"), quantity}});
}

double Stock(TestFixture& fx, const QString& item)
{
    return fx.scalar(QStringLiteral("select kcsl from cpkcb where xmmc= :xmmc"), {{QStringLiteral("xmmc"), item}})
        .toDouble();
}

// Lines of a caller's own, as the stock documents and the checkout name theirs.
void AddLines(TestFixture& fx)
{
    fx.exec(QStringLiteral("create table lines (xmmc text, sl real, je real, ord integer)"));
    // 啤酒 has two lines, so its sum (2.5) differs from its largest line (2), and ord runs against
    // the insertion order so that sorting can be seen.
    fx.exec(QStringLiteral("insert into lines values ('啤酒',2,20,3), ('可乐',1.5,9,1), ('啤酒',0.5,5,2)"));
}

} // namespace

class TestStockMoves : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void moveByLines_data()
    {
        QTest::addColumn<StockDirection>("direction");
        QTest::addColumn<double>("beer");
        QTest::addColumn<double>("cola");
        // From a stock of 10, 啤酒 moves by 2 + 0.5 = 2.5 and 可乐 by 1.5.
        QTest::newRow("in") << StockDirection::In << 12.5 << 11.5;
        QTest::newRow("out") << StockDirection::Out << 7.5 << 8.5;
    }
    // Each item moves by its lines' sum; an item no line names keeps its stock.
    void moveByLines()
    {
        QFETCH(StockDirection, direction);
        QFETCH(double, beer);
        QFETCH(double, cola);
        TestFixture fx;
        AddLines(fx);
        for (const char* item : {"啤酒", "可乐", "瓜子"})
            AddStock(fx, QString::fromUtf8(item), 10);
        Transaction tx;
        MoveStock(direction, QStringLiteral("select xmmc, sum(sl) as q from lines where sl> :least group by xmmc"),
            {{QStringLiteral("least"), 0}});
        tx.commit();
        QCOMPARE(Stock(fx, QStringLiteral("啤酒")), beer);
        QCOMPARE(Stock(fx, QStringLiteral("可乐")), cola);
        // 瓜子 has stock but no line, so an update that wrote an empty sum to unnamed items would
        // fail here.
        QCOMPARE(Stock(fx, QStringLiteral("瓜子")), 10.0);
    }

    void countsAndSingleItems()
    {
        TestFixture fx;
        AddLines(fx);
        AddStock(fx, QStringLiteral("啤酒"), 10);
        AddStock(fx, QStringLiteral("可乐"), 10);
        Transaction tx;
        // A count replaces the stock instead of moving it: 啤酒 becomes 2 and 可乐 1.5, whatever the
        // 10 before.
        SetCountedStock(QStringLiteral("select xmmc, max(sl) as q from lines group by xmmc"));
        // Runs after the count, so 可乐 ends at 1.5 - 0.5 = 1. In the other order the count would
        // overwrite the move and leave 1.5.
        MoveItemStock(StockDirection::Out, QStringLiteral("可乐"), 0.5);
        tx.commit();
        QCOMPARE(Stock(fx, QStringLiteral("啤酒")), 2.0);
        QCOMPARE(Stock(fx, QStringLiteral("可乐")), 1.0);
    }

    // A sale's stock-out log holds what went out, in the caller's order; giving the bill back restores the
    // stock exactly and removes only that bill's log.
    void soldGoodsLoggedAndReturned()
    {
        TestFixture fx;
        AddLines(fx);
        AddStock(fx, QStringLiteral("啤酒"), 10);
        AddStock(fx, QStringLiteral("可乐"), 10);
        const QString sold = QStringLiteral(
            "select xmmc, '瓶' as dw, 'A01' as fjh, 'A01包厢' as fjmc, sl, je from lines where sl> :least order by ord");
        {
            Transaction tx;
            // Moving and logging are separate steps: LogSoldGoods leaves the stock alone, so a
            // sale needs both calls, here in one transaction.
            MoveStock(StockDirection::Out, QStringLiteral("select xmmc, sum(sl) as q from lines group by xmmc"));
            LogSoldGoods(sold, {{QStringLiteral("least"), 0}}, QDate(2026, 12, 20), QStringLiteral("B-1"));
            // With :least at 1 the 0.5 line drops out, so B-2 logs two rows where B-1 logs three.
            LogSoldGoods(sold, {{QStringLiteral("least"), 1}}, QDate(2026, 12, 20), QStringLiteral("B-2"));
            tx.commit();
        }
        QCOMPARE(fx.count(QStringLiteral("x_xhckb"), QStringLiteral("reallsh='B-1'")), 3);
        // Reading by rowid shows the order of writing, which must follow ord and not the order in
        // which the lines were inserted (2, 1.5, 0.5).
        QCOMPARE(fx.scalar(QStringLiteral("select group_concat(sl, '|') from (select sl from x_xhckb "
                                          "where reallsh='B-1' order by rowid)"))
                     .toString(),
            QStringLiteral("1.5|0.5|2.0"));
        QCOMPARE(fx.scalar(QStringLiteral("select drq from x_xhckb where reallsh='B-2'")).toString(),
            QStringLiteral("2026-12-20"));
        {
            Transaction tx;
            // Only the bill number is passed, so the quantities come from its log: 啤酒 goes from
            // 7.5 to 7.5 + 0.5 + 2 = 10, with both of its rows counted.
            ReturnSoldGoods(QStringLiteral("B-1"));
            tx.commit();
        }
        QCOMPARE(Stock(fx, QStringLiteral("啤酒")), 10.0);
        QCOMPARE(Stock(fx, QStringLiteral("可乐")), 10.0);
        QCOMPARE(fx.count(QStringLiteral("x_xhckb"), QStringLiteral("reallsh='B-1'")), 0);
        QCOMPARE(fx.count(QStringLiteral("x_xhckb"), QStringLiteral("reallsh='B-2'")), 2);
    }
};

KARVEX_TEST(TestStockMoves)
#include "test_stock_moves.moc"
