// Numbers typed into the stock screens keep to their ranges, and totals beyond what Money holds are
// named in Chinese: each refusal leaves every table as it was.
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include "core/db.h"
#include "core/globals.h"
#include "platform/report/report.h"
#include "platform/widgets/task_windows.h"
#include "stock/stock_entry_window.h"
#include "stock/stock_history_window.h"
#include "stock/stock_query_window.h"
#include "stock/stocktaking_window.h"
#include "stock_screen_driver.h"
#include "stock_seed.h"
#include "support/fixture.h"
#include "support/table_snapshot.h"

using stockscreens::click;
using stockscreens::open;
using stockscreens::set;

namespace {

// The values travel through the data table as int and are cast back to Screen in the test, so the
// column needs no metatype of its own.
enum Screen { StockIn, StockOut, Count, Alarm };

// Anything but StockIn opens the stock-out screen. The callers pass only StockIn or StockOut;
// Count and Alarm have windows of their own and must not come through here.
QWidget* entryWindow(Screen screen)
{
    if (screen == StockIn)
        return open(stockInWindow, "s_cprk");
    return open(stockOutWindow, "s_cpck");
}

// Adds a line on the stock-in or stock-out screen with the typed quantity and price.
void addLine(QWidget* w, const QString& quantity, const QString& price)
{
    set(w, "Edit1", "PJ");
    set(w, "Edit2", quantity);
    set(w, "Edit6", price);
    // The button puts the line into the pending table (cprkb or cpckb). Nothing is archived by it,
    // so a refusal has to be looked for in that table.
    click(w, "spSkinButton1");
}

} // namespace

// Each test builds its own TestFixture, seeds the items it needs and drives the real windows. A
// slot ending in _data fills the table for the slot of the same name, which QTest then runs once
// per row; the column names there must match the QFETCH names. Refusals are proved twice, by the
// last prompt and by comparing the text of the tables before and after.
class TestStockRanges : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row names a screen, the text typed and the message expected. Quantities and counts
    // share a symmetric range, the alarm level starts at 0, and prices have a far wider range with
    // two decimals. Both signs are tried on most inputs, because a check of the upper edge alone
    // would let -100000 through.
    void outOfRangeInputsChangeNothing_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("box"); // the box that keeps the text to be corrected
        QTest::addColumn<QString>("message");
        const QString inQuantity = QStringLiteral("“入库数量”应在-99999到99999之间！");
        const QString outQuantity = QStringLiteral("“出库数量”应在-99999到99999之间！");
        const QString count = QStringLiteral("“盘点实际数量”应在-99999到99999之间！");
        const QString alarm = QStringLiteral("“报警数量”应在0到99999之间！");
        QTest::newRow("stock-in quantity") << int(StockIn) << "100000"
                                           << "Edit2" << inQuantity;
        QTest::newRow("stock-in negative quantity") << int(StockIn) << "-100000"
                                                    << "Edit2" << inQuantity;
        QTest::newRow("stock-in fifteen digits") << int(StockIn) << "999999999999999"
                                                 << "Edit2" << inQuantity;
        QTest::newRow("stock-in price") << int(StockIn) << "100000000"
                                        << "Edit6" << QStringLiteral("“购进单价”应在-99999999.99到99999999.99之间！");
        QTest::newRow("stock-in negative price")
            << int(StockIn) << "-100000000"
            << "Edit6" << QStringLiteral("“购进单价”应在-99999999.99到99999999.99之间！");
        QTest::newRow("stock-out quantity") << int(StockOut) << "100000"
                                            << "Edit2" << outQuantity;
        // Half a unit past the edge: a check made after cutting the number to a whole -99999 would
        // let this through.
        QTest::newRow("stock-out negative quantity") << int(StockOut) << "-99999.5"
                                                     << "Edit2" << outQuantity;
        // Half a cent above 99999999.99. It must be refused as typed, not cut to two decimals and
        // accepted as the edge value.
        QTest::newRow("stock-out price") << int(StockOut) << "99999999.995"
                                         << "Edit6" << QStringLiteral("“出库单价”应在-99999999.99到99999999.99之间！");
        // The box stays empty for the count and the alarm level, since their branches of the test
        // do not read it.
        QTest::newRow("count") << int(Count) << "100000"
                               << "" << count;
        QTest::newRow("negative count") << int(Count) << "-100000"
                                        << "" << count;
        QTest::newRow("alarm level") << int(Alarm) << "100000"
                                     << "" << alarm;
        // The level's keys keep a minus out; pasted, it is refused.
        QTest::newRow("negative alarm level") << int(Alarm) << "-1"
                                              << "" << alarm;
    }
    // The order in each branch matters: open the window, take the snapshot, then feed the bad
    // value. Opening a screen or starting a sheet can write to the tables itself, and a snapshot
    // taken earlier would blame that change on the refusal.
    void outOfRangeInputsChangeNothing()
    {
        QFETCH(int, screen);
        QFETCH(QString, text);
        QFETCH(QString, box);
        QFETCH(QString, message);
        TestFixture fx;
        fx.loginAs("zhang", "张三");
        SeedStockItem("啤酒", "酒水", "PJ", 5, 2);
        // A pending line is already there, so the snapshot would also show a refusal that altered
        // or removed existing lines, not just one that added a line.
        fx.exec("insert into cprkb(xmmc,rksl,djh,rkrq) values('啤酒',4,'RK26121900100003','2026-12-19')");
        QString before;
        switch (Screen(screen)) {
        case StockIn:
        case StockOut: {
            // The box under test gets the bad text and the other a valid value: a bad quantity
            // goes with price 3, a bad price with quantity 1. So the message can only come from
            // the box named in the row.
            const bool quantity = box == QStringLiteral("Edit2");
            QWidget* w = entryWindow(Screen(screen));
            before = EveryTableText();
            addLine(w, quantity ? text : QStringLiteral("1"), quantity ? QStringLiteral("3") : text);
            QCOMPARE(Control<QLineEdit>(w, qPrintable(box))->text(), text);
            break;
        }
        case Count: {
            StocktakingWindow* w = open(stocktakingWindow, "s_cppd");
            // This starts the sheet, which fills cppdb from the stock. The snapshot has to follow
            // it.
            click(w, "spSkinButton1");
            before = EveryTableText();
            auto* model = Control<QTableView>(w, "DBGrid1")->model();
            // The model itself refuses the count by returning false, and the cell keeps the 5 it
            // took from the stock.
            QVERIFY(!model->setData(model->index(0, StocktakingSheetModel::kCountColumn), text));
            QCOMPARE(model->index(0, StocktakingSheetModel::kCountColumn).data().toString(), QStringLiteral("5"));
            break;
        }
        case Alarm: {
            StockQueryWindow* w = open(stockQueryWindow, "s_kccx");
            click(w, "spSkinButton5");
            before = EveryTableText();
            bool stayedOpen = false;
            // The handler is set before the click that opens the dialog, because it runs while
            // that click is still being handled. A result other than Accepted right after the
            // dialog's own button shows that the bad level did not close it.
            fx.prompts.onDialog([&](QDialog* d) {
                set(d, "Edit2", text);
                click(d, "spSkinButton3");
                stayedOpen = d->result() != QDialog::Accepted;
                return d->result();
            });
            click(w, "spSkinButton4");
            QVERIFY(stayedOpen);
            break;
        }
        }
        QCOMPARE(fx.prompts.last(), message);
        QCOMPARE(EveryTableText(), before);
    }

    // The edges themselves are taken; the largest line amount fits Money.
    void edgesOfTheRangesAreStored()
    {
        // Both signs of the edges go in without a prompt. The two stock-in lines have the same
        // amount, since -99999 × -99999999.99 is positive again.
        TestFixture fx;
        fx.loginAs("zhang", "张三");
        SeedStockItem("啤酒", "酒水", "PJ", 5);
        QWidget* in = entryWindow(StockIn);
        addLine(in, "99999", "99999999.99");
        addLine(in, "-99999", "-99999999.99");
        addLine(entryWindow(StockOut), "-99999", "99999999.99");
        QCOMPARE(fx.prompts.texts(), QStringList());
        QCOMPARE(fx.count("cprkb"), 2);
        // Amounts are stored in ten-thousandths of a yuan: 99999 × 99999999.99 = 9999899999000.01
        // yuan, which is 99998999990000100 in the table.
        QCOMPARE(fx.scalar("select rkje from cprkb order by iid limit 1").toLongLong(), 99998999990000100LL);
        QCOMPARE(fx.count("cpckb"), 1);

        StocktakingWindow* w = open(stocktakingWindow, "s_cppd");
        click(w, "spSkinButton1");
        auto* model = Control<QTableView>(w, "DBGrid1")->model();
        QVERIFY(model->setData(model->index(0, StocktakingSheetModel::kCountColumn), "-99999"));
        StockQueryWindow* q = open(stockQueryWindow, "s_kccx");
        click(q, "spSkinButton5");
        fx.prompts.onDialog([&](QDialog* d) {
            set(d, "Edit2", "99999");
            click(d, "spSkinButton3");
            return d->result();
        });
        click(q, "spSkinButton4");
        QCOMPARE(fx.prompts.last(), QStringLiteral("设置成功！"));
        QCOMPARE(fx.scalar("select bjsl from cpkcb").toDouble(), 99999.0);
    }

    // 93 lines at the edges add up beyond Money: the print form names the total instead of failing
    // in English, and 92 still print.
    void historyTotalsBeyondMoneyAreNamed_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("stock-in") << int(StockKind::In) << "“入库金额合计”超出了金额的范围！";
        QTest::newRow("stock-out") << int(StockKind::Out) << "“出库金额合计”超出了金额的范围！";
    }
    // One body serves both kinds: InfoOf supplies the archive table and its column names, which
    // are put into the SQL text. The same window is used first with 93 lines, then with 92.
    void historyTotalsBeyondMoneyAreNamed()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        const StockKindInfo& k = InfoOf(StockKind(kind));
        TestFixture fx;
        SeedStockItem("啤酒", "酒水", "PJ", 5);
        // Each line holds 99998999990000100 raw units. 93 of them make 9299906999070009300, above
        // the signed 64-bit limit of 9223372036854775807; 92 make 9199907999080009200, which still
        // fits.
        for (int i = 1; i <= 93; ++i)
            fx.exec(QString("insert into %1(iid,djh,xmmc,pyjsm,cplb,dw,%2,%3,%4,%5,zt) "
                            "values(:iid,'D1','啤酒','PJ','酒水','瓶',99999,999999999900,99998999990000100,"
                            "'2026-12-20','正常')")
                        .arg(k.archive, k.quantity, k.price, k.amount, k.date),
                {{"iid", i}});
        // The cast gives the conditional one pointer type, the base class that both windows'
        // pointers convert to.
        StockHistoryWindow* w = kind == int(StockKind::In)
            ? static_cast<StockHistoryWindow*>(open(stockInHistoryWindow, "s_cprkcx"))
            : open(stockOutHistoryWindow, "s_cpckcx");
        QStringList lines;
        bool printed = false;
        // The hook receives the finished report in place of a real printout. It writes to lines
        // and printed by reference, so it must be taken off before they go out of scope.
        SetReportHook([&](BandedReport& r, ReportOutput) {
            lines = r.textLines();
            return printed = true;
        });
        click(w, "spSkinButton3");
        const QString before = EveryTableText();
        click(w, "spSkinButton1");
        QCOMPARE(fx.prompts.last(), message);
        // The refusal comes before a report reaches the hook, so no partial form is printed.
        QVERIFY(!printed);
        QCOMPARE(EveryTableText(), before);

        // With one line gone the sum fits. The list is fetched again before printing, so that the
        // form is made from the 92 lines.
        fx.exec(QString("delete from %1 where iid=1").arg(k.archive));
        click(w, "spSkinButton3");
        click(w, "spSkinButton1");
        SetReportHook({});
        QVERIFY(printed);
        // indexOf with a regular expression matches whole strings, so the trailing .* is needed to
        // find a line that merely begins with the label.
        const int total = lines.indexOf(QRegularExpression(QStringLiteral("^总计栏.*")));
        // The form's amount column wraps a sum this long onto a second line.
        QCOMPARE(lines.mid(total, 2).join(QString()), QStringLiteral("总计栏 9199908 919990799908000.92"));
    }

    // A stock value (stock × cost price) beyond Money names the item; nothing is listed or exported.
    void stockValueBeyondMoneyIsNamed()
    {
        TestFixture fx;
        // 9299907 in stock at 99999999.99 is the same product as the 93 lines above, here reached
        // within a single row.
        SeedStockItem("啤酒", "酒水", "PJ", 93 * 99999, 0, 99999999.99);
        // The second item is worth little. It shows that one oversized value empties the whole
        // list rather than dropping just its own row.
        SeedStockItem("可乐", "饮料", "KL", 3);
        StockQueryWindow* w = open(stockQueryWindow, "s_kccx");
        const QString before = EveryTableText();
        click(w, "spSkinButton5");
        QCOMPARE(fx.prompts.last(), QStringLiteral("“啤酒的库存金额”超出了金额的范围！"));
        QCOMPARE(Control<QTableView>(w, "DBGrid1")->model()->rowCount(), 0);
        // Cleared so that the next check can demand exactly one prompt from the export.
        fx.prompts.clear();
        click(w, "spSkinButton2"); // the export asks for no file
        QCOMPARE(fx.prompts.texts(), QStringList {QStringLiteral("“啤酒的库存金额”超出了金额的范围！")});
        QCOMPARE(EveryTableText(), before);
        // 92 × 99999 brings the value back under the limit, and both items are listed again.
        fx.exec("update cpkcb set kcsl=92*99999 where xmmc='啤酒'");
        click(w, "spSkinButton5");
        QCOMPARE(Control<QTableView>(w, "DBGrid1")->model()->rowCount(), 2);
    }
};

KARVEX_TEST(TestStockRanges)
#include "test_stock_ranges.moc"
