// Stock documents: numbering, lines and their refusals, saves, voids, line deletes, stocktaking.
#include <QTest>

#include "core/db.h"
#include "core/globals.h"
#include "stock/stock_documents.h"
#include "stock_seed.h"
#include "support/fixture.h"

namespace {

// Checks the life of a stock document: lines are added to a work table, saving moves them to an
// archive and changes the stock, and voiding or deleting archived lines gives the stock back. Most
// cases run for stock-in and stock-out alike, taking table and column names from InfoOf. After
// changes the stock row is compared with the sum over the archived documents, so the two cannot
// drift apart unnoticed. Stocktaking follows its own path, from a snapshot sheet through corrected
// counts to the finish that overwrites the stock.
StockLineInput line(const QString& item, const QString& quantity, const QString& price = QStringLiteral("3"),
    const QString& number = QStringLiteral("RK26122000100001"))
{
    StockLineInput in;
    in.itemName = item;
    in.quickCode = QStringLiteral("PJ");
    in.category = QStringLiteral("酒水");
    in.unit = QStringLiteral("瓶");
    in.quantityText = quantity;
    in.priceText = price;
    in.person = QStringLiteral("张三");
    in.date = QDate(2026, 12, 20);
    in.number = number;
    in.receiver = QStringLiteral("吧台小李");
    return in;
}

// For lines that must be accepted. A failed check leaves only this helper: the test is marked as
// failed, but the calling case runs on.
void add(StockKind kind, const QString& item, const QString& quantity, const QString& number)
{
    const StockLineResult r = AddStockLine(kind, line(item, quantity, QStringLiteral("3"), number));
    QVERIFY2(r.stored, qPrintable(r.message));
}

} // namespace

class TestStockDocuments : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void numbersCountOnlyArchivedDocuments()
    {
        TestFixture fx;
        fx.loginAs("zhang", "张三", "007");
        SeedStockItem("啤酒", "酒水", "PJ", 10);
        // The number consists of RK, the day as 261220, the 007 given at login and a five-digit
        // counter, here 00001.
        QCOMPARE(NextStockNumber(StockKind::In), QStringLiteral("RK26122000700001"));
        add(StockKind::In, "啤酒", "1", "RK26122000700001");
        // An unsaved line is not counted: the next save may carry the same number.
        QCOMPARE(NextStockNumber(StockKind::In), QStringLiteral("RK26122000700001"));
        // Saving moves the line to the archive, and only then does the counter go on to 00002.
        QCOMPARE(SaveStockDocument(StockKind::In), StockOutcome::Done);
        QCOMPARE(NextStockNumber(StockKind::In), QStringLiteral("RK26122000700002"));
        // The next number is the highest one plus 1, not the count of documents plus 1: a single
        // 00009 leads to 00010. The 00015 belongs to 008 and is left out.
        fx.exec("insert into cpckbbak(iid,djh) values(900,'CK26122000700009'),(901,'CK26122000800015')");
        QCOMPARE(NextStockNumber(StockKind::Out), QStringLiteral("CK26122000700010"));
    }

    void refusedLinesStoreNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("resetBoxes");
        // The kind travels through the data table as an int and is turned back into a StockKind in
        // the test.
        const int in = int(StockKind::In), out = int(StockKind::Out);
        QTest::newRow("in empty quantity") << in << "啤酒"
                                           << ""
                                           << "3"
                                           << "入库数量不能为空或零！" << false;
        QTest::newRow("in zero") << in << "啤酒"
                                 << "0"
                                 << "3"
                                 << "入库数量不能为空或零！" << false;
        QTest::newRow("out zero") << out << "啤酒"
                                  << "0"
                                  << "3"
                                  << "出库数量不能为0" << false;
        // A plain 0 is refused with the boxes left as they are, whereas 0.0 and 00 are found to be
        // zero only as numbers, with another message for stock-in and with the boxes reset.
        QTest::newRow("in reads as zero") << in << "啤酒"
                                          << "0.0"
                                          << "3"
                                          << "入库数量不能为0" << true;
        QTest::newRow("out reads as zero") << out << "啤酒"
                                           << "00"
                                           << "3"
                                           << "出库数量不能为0" << true;
        QTest::newRow("in quantity no number") << in << "啤酒"
                                               << "1..2"
                                               << "3"
                                               << "入库数量必须是数字！" << false;
        QTest::newRow("out price no number") << out << "啤酒"
                                             << "2"
                                             << "-"
                                             << "出库单价必须是数字！" << false;
        QTest::newRow("in no item") << in << ""
                                    << "2"
                                    << "3"
                                    << "项目名称不能为空！" << true;
        QTest::newRow("out no item") << out << ""
                                     << "2"
                                     << "3"
                                     << "项目名称不能为空！" << true;
    }
    void refusedLinesStoreNothing()
    {
        QFETCH(int, kind);
        QFETCH(QString, item);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, message);
        QFETCH(bool, resetBoxes);
        TestFixture fx;
        const StockLineResult r = AddStockLine(StockKind(kind), line(item, quantity, price));
        QVERIFY(!r.stored);
        QCOMPARE(r.message, message);
        QCOMPARE(r.resetBoxes, resetBoxes);
        // The sum covers both work tables, so a line stored under the wrong kind would be noticed
        // too.
        QCOMPARE(fx.count("cprkb") + fx.count("cpckb"), 0);
    }

    void lineTakesTheBoxesAndTheDefaultState()
    {
        TestFixture fx;
        // A negative quantity and an empty price are both accepted; the price is stored as zero
        // money.
        StockLineInput in = line("啤酒", "-3", "");
        in.date = QDate();
        QVERIFY(AddStockLine(StockKind::Out, in).stored);
        Query q("select * from cpckb");
        QVERIFY(q.exec().first());
        QCOMPARE(q.dbl("cksl"), -3.0);
        QCOMPARE(q.money("ckdj"), Money());
        QCOMPARE(q.str("ckrq"), QStringLiteral("2026-12-20")); // an empty date box: today
        QCOMPARE(q.str("llr"), QStringLiteral("吧台小李"));
        QCOMPARE(q.str("zt"), QStringLiteral("正常"));
        // The amount is computed from quantity and price: 2.5 × 1.2 = 3.
        QVERIFY(AddStockLine(StockKind::In, line("啤酒", "2.5", "1.2")).stored);
        QCOMPARE(Money::fromVariant(fx.scalar("select rkje from cprkb")), Money::fromDouble(3));
    }

    void saveMovesStockByTheWorkTable_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("expected");
        // Stock-in gives 2 + 24 + 5 - 3 = 28 and stock-out 2 - 24 - 5 + 3 = -24, so a stock-out
        // may take the stock below zero.
        QTest::newRow("stock-in") << int(StockKind::In) << 2.0 + 24 + 5 - 3;
        QTest::newRow("stock-out, below zero") << int(StockKind::Out) << 2.0 - 24 - 5 + 3;
    }
    void saveMovesStockByTheWorkTable()
    {
        QFETCH(int, kind);
        QFETCH(double, expected);
        TestFixture fx;
        SeedStockItem("啤酒", "酒水", "PJ", 2);
        const StockKindInfo& k = InfoOf(StockKind(kind));
        // Three lines of one item, one of them negative, must all count; applying just one line
        // per item would give a wrong stock.
        for (const char* q : {"24", "5", "-3"})
            add(StockKind(kind), "啤酒", q, "D1");
        add(StockKind(kind), "已删除的酒", "4", "D1"); // no stock row: archived, no stock change
        QCOMPARE(SaveStockDocument(StockKind(kind)), StockOutcome::Done);
        QCOMPARE(StockOf("啤酒"), expected);
        QCOMPARE(fx.count(k.workTable), 0);
        QCOMPARE(fx.count(k.archive, "zt='正常'"), 4);
        // The line of the item without a stock row is archived as the fourth line but does not
        // create a stock row.
        QCOMPARE(fx.count("cpkcb"), 1);
        // The seeded 2 comes from no document and is added to the ledger by hand.
        QCOMPARE(StockOf("啤酒"), 2 + LedgerStock("啤酒"));
        // Nothing to save: nothing happens.
        QCOMPARE(SaveStockDocument(StockKind(kind)), StockOutcome::Nothing);
    }

    void failedSaveChangesNothing()
    {
        TestFixture fx;
        SeedStockItem("啤酒", "酒水", "PJ", 2);
        add(StockKind::In, "啤酒", "5", "D1");
        const qint64 iid = fx.scalar("select iid from cprkb").toLongLong();
        // An archive that already holds the key refuses the copy: stock and lines stay.
        fx.exec("insert into cprkbbak(iid,xmmc,rksl,djh) values(:iid,'其它',1,'X')", {{"iid", iid}});
        // The refusal of the database comes back as an outcome and not as an exception.
        QCOMPARE(SaveStockDocument(StockKind::In), StockOutcome::Failed);
        QCOMPARE(StockOf("啤酒"), 2.0);
        QCOMPARE(fx.count("cprkb"), 1);
        QCOMPARE(fx.count("cprkbbak"), 1);
    }

    void voidGivesBackOnlyNormalLines_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("stock-in") << int(StockKind::In);
        QTest::newRow("stock-out") << int(StockKind::Out);
    }
    void voidGivesBackOnlyNormalLines()
    {
        QFETCH(int, kind);
        const StockKind sk = StockKind(kind);
        const StockKindInfo& k = InfoOf(sk);
        TestFixture fx;
        SeedStockItem("啤酒", "酒水", "PJ", 100);
        // The quantities all differ, so a line can be found by its quantity and each wrong
        // combination gives another stock.
        add(sk, "啤酒", "3", "D1");
        add(sk, "啤酒", "5", "D1");
        add(sk, "啤酒", "7", "D1");
        add(sk, "啤酒", "11", "D2");
        QCOMPARE(SaveStockDocument(sk), StockOutcome::Done);
        // The names of the archive table and its quantity column differ between the kinds and are
        // filled in here.
        const qint64 seven
            = fx.scalar(QString("select iid from %1 where %2=7").arg(k.archive, k.quantity)).toLongLong();
        QCOMPARE(DeleteStockLine(sk, seven), StockOutcome::Done);
        QCOMPARE(StockOf("啤酒"), 100 + LedgerStock("啤酒"));
        // A stale grid deletes the same line again: nothing goes, the stock is not given back twice.
        QCOMPARE(DeleteStockLine(sk, seven), StockOutcome::Nothing);
        // The line of 7 is already gone, so voiding D1 gives back only 3 + 5 = 8.
        QCOMPARE(VoidStockDocument(sk, "D1"), StockOutcome::Done);
        QCOMPARE(StockOf("啤酒"), 100 + LedgerStock("啤酒"));
        // Stock-in: 100 + 26 = 126, less 7 for the deleted line and 8 for the void, is 111.
        // Stock-out: 100 - 26 = 74, plus 7 and 8, is 89.
        QCOMPARE(StockOf("啤酒"), sk == StockKind::In ? 111.0 : 89.0);
        QCOMPARE(fx.count(k.archive, "djh='D1' and zt='作废'"), 2);
        // Voiding again or deleting a voided line changes nothing.
        QCOMPARE(VoidStockDocument(sk, "D1"), StockOutcome::Done);
        const qint64 three
            = fx.scalar(QString("select iid from %1 where %2=3").arg(k.archive, k.quantity)).toLongLong();
        QCOMPARE(DeleteStockLine(sk, three), StockOutcome::Nothing);
        QCOMPARE(StockOf("啤酒"), sk == StockKind::In ? 111.0 : 89.0);
        QCOMPARE(fx.count(k.archive, "djh='D2' and zt='正常'"), 1);
    }

    void stocktakingSetsTheCount()
    {
        TestFixture fx;
        fx.loginAs("zhang", "张三");
        SeedStockItem("啤酒", "酒水", "PJ", 10);
        SeedStockItem("可乐", "饮料", "KL", 4);
        // A category limits the sheet to its own items, here the one beer; the empty category
        // below takes in both items.
        TakeStocktakingSnapshot("酒水");
        QCOMPARE(fx.count("cppdb"), 1);
        TakeStocktakingSnapshot(QString()); // discards the old sheet
        QCOMPARE(fx.count("cppdb"), 2);
        QCOMPARE(fx.scalar("select czy||pdrq||pdsl from cppdb where xmmc='可乐'").toString(),
            QStringLiteral("张三2026-12-204.0"));
        // The sheet starts with the current stock as the count, and only this item's count is
        // changed. A negative count is accepted.
        SetCountedQuantity(fx.scalar("select iid from cppdb where xmmc='啤酒'").toLongLong(), -2);
        // A sale between the snapshot and the finish is overwritten by the count.
        fx.exec("update cpkcb set kcsl=kcsl-1 where xmmc='可乐'");
        QCOMPARE(FinishStocktaking(), StockOutcome::Done);
        QCOMPARE(StockOf("啤酒"), -2.0);
        // The sale had taken the stock from 4 to 3, and the finish sets it back to the 4 on the
        // sheet.
        QCOMPARE(StockOf("可乐"), 4.0);
        QCOMPARE(fx.count("cppdb"), 0);
        QCOMPARE(fx.count("cppdbbak"), 2);
        QCOMPARE(FinishStocktaking(), StockOutcome::Nothing);
        // A category without items leaves an empty sheet, and finishing that has nothing to do.
        TakeStocktakingSnapshot("没有的类别");
        QCOMPARE(FinishStocktaking(), StockOutcome::Nothing);
    }

    void stockRowsWithoutItemGo()
    {
        TestFixture fx;
        SeedStockItem("啤酒", "酒水", "PJ", 10);
        // This stock row has no catalogue entry of the same name, unlike the seeded item, which
        // has both.
        fx.exec("insert into cpkcb(xmmc,kcsl) values('旧酒',3)");
        RemoveStockRowsWithoutItem();
        QCOMPARE(fx.count("cpkcb"), 1);
        SetAlarmLevel("啤酒", 12);
        // No condition is needed here because a single stock row is left.
        QCOMPARE(fx.scalar("select bjsl from cpkcb").toDouble(), 12.0);
    }
};

KARVEX_TEST(TestStockDocuments)
#include "test_stock_documents.moc"
