// The stock screens as an operator uses them: entry, stocktaking, stock list, history, goods sold.
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "core/db.h"
#include "core/globals.h"
#include "platform/report/report.h"
#include "platform/widgets/task_windows.h"
#include "platform/xls/xls_reader.h"
#include "stock/goods_sold_window.h"
#include "stock/stock_entry_window.h"
#include "stock/stock_history_window.h"
#include "stock/stock_query_window.h"
#include "stock/stock_screen_parts.h"
#include "stock/stocktaking_window.h"
#include "stock_screen_driver.h"
#include "stock_seed.h"
#include "support/fixture.h"
#include "support/pdf_text.h"

using stockscreens::click;
using stockscreens::open;
using stockscreens::set;

namespace {

// Lets one test run over both history screens through their common base. The caller gets the
// window that the command has just opened.
StockHistoryWindow* openHistory(StockKind kind)
{
    if (kind == StockKind::In)
        return open(stockInHistoryWindow, "s_cprkcx");
    return open(stockOutHistoryWindow, "s_cpckcx");
}

// Reads what the grid displays, through its model. A row or column without an index gives an empty
// string, so a missing row shows up as a failed comparison.
QString cell(QWidget* w, const char* grid, int row, int column)
{
    auto* g = Control<QTableView>(w, grid);
    return g->model()->index(row, column).data().toString();
}

int rows(QWidget* w, const char* grid)
{
    return Control<QTableView>(w, grid)->model()->rowCount();
}

// Sets the answer to the next file dialog, so it must be called before the click that opens it.
// The path is captured by value because the handler runs after this function has returned.
void saveAs(TestFixture& fx, const QString& path)
{
    fx.prompts.onDialog([path](QDialog* d) {
        auto* files = qobject_cast<QFileDialog*>(d);
        // A dialog of another kind is rejected, so an unexpected window ends the export instead of
        // passing for a chosen file.
        if (!files)
            return int(QDialog::Rejected);
        files->selectFile(path);
        return int(QDialog::Accepted);
    });
}

// Archived lines: (document, item, quantity, state) on the day given.
void archive(StockKind kind, const QString& number, const QString& item, double quantity, const QString& state,
    const QString& day = QStringLiteral("2026-12-20"), const QString& code = QStringLiteral("PJ"))
{
    // The kind decides the table and column names; the values are bound. The new iid is one above
    // the highest, or 1 in an empty table. The price is fixed at 20000 raw, 2.00 yuan, so a
    // quantity of 3 gives an amount of 60000, or 6.00. Only the archive is written: the stock is
    // not touched, and tests work out their expected stock from the seed alone.
    const StockKindInfo& k = InfoOf(kind);
    Exec(QString("insert into %1(iid,djh,xmmc,pyjsm,cplb,dw,%2,%3,%4,%5,zt,czy) "
                 "values((select coalesce(max(iid),0)+1 from %1),:d,:x,:py,'酒水','瓶',:q,20000,:a,:day,:zt,'张三')")
             .arg(k.archive, k.quantity, k.price, k.amount, k.date),
        {{"d", number}, {"x", item}, {"py", code}, {"q", quantity},
            {"a", QVariant::fromValue(qint64(20000 * quantity))}, {"day", day}, {"zt", state}});
}

// Where the quantities show: the column's right edge inside the grid, and no scrolling to reach it.
bool ColumnInSight(QTableView* grid, int column)
{
    // The position is relative to the viewport and turns negative once a column is scrolled off to
    // the left. A scroll bar maximum of 0 means that the columns together fit the width.
    const QHeaderView* h = grid->horizontalHeader();
    return h->sectionViewportPosition(column) >= 0
        && h->sectionViewportPosition(column) + h->sectionSize(column) <= grid->viewport()->width()
        && grid->horizontalScrollBar()->maximum() == 0;
}

// The position of the text's start in a line edit showing `text` with the cursor at its end: a text that
// scrolled to keep the cursor in sight starts further left than a short one.
int TextStartWithCursorAtEnd(QLineEdit* e, const QString& text)
{
    // The order matters. QLineEdit works out its scroll offset while painting, so repaint() is
    // called at once with the cursor at the end. Moving the cursor to 0 afterwards only schedules
    // a paint, so the rectangle read next still has the old offset and its x tells where the text
    // begins.
    e->setText(text);
    e->end(false);
    e->repaint();
    e->setCursorPosition(0);
    return e->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
}

} // namespace

// The button names repeat from screen to screen with other duties. Entry: 1 adds, 2 saves, 4
// deletes a line. Stocktaking: 1 starts the sheet, 2 finishes it. Stocktaking query: 1 lists, 3
// prints, 4 exports. Stock list: 5 lists, 4 sets the alarm, 2 exports. History: 3 lists, 1 prints,
// 4 voids, 5 deletes. Goods sold: 3 lists, 1 sums up, 6 exports. Results are read back from the
// grids, the prompts and the tables.
class TestStockScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Walks one stock-in screen through refusals and successes in turn. A refused date or price
    // leaves the boxes as typed, while an accepted line, or an item that is not found, puts them
    // back to their defaults.
    void entryScreenKeepsTypedValuesOnBadInput()
    {
        TestFixture fx;
        fx.loginAs("zhang", "张三");
        SeedStockItem("啤酒", "酒水", "PJ", 5);
        // A stock row whose name was never entered as an item, unlike the beer, which
        // SeedStockItem sets up in full.
        fx.exec("insert into cpkcb(xmmc,kcsl) values('旧酒',3)");
        // Lines left from yesterday, never saved.
        fx.exec("insert into cprkb(xmmc,rksl,djh,rkrq) values('啤酒',4,'RK26121900100003','2026-12-19')");
        StockInWindow* w = open(stockInWindow, "s_cprk");
        QCOMPARE(fx.count("cpkcb"), 1); // the stock row without an item went first
        QCOMPARE(rows(w, "DBGrid1"), 1);
        // The screen offers a fresh number for today even though the pending line carries
        // yesterday's.
        QCOMPARE(Control<QLineEdit>(w, "Edit3")->text(), QStringLiteral("RK26122000100001"));
        QCOMPARE(Control<QLineEdit>(w, "Edit4")->text(), QStringLiteral("张三"));

        set(w, "Edit1", "PJ");
        set(w, "Edit2", "6");
        set(w, "Edit5", "2026-13-01");
        // There is no month 13, so the date is refused, and the message repeats the text as typed.
        click(w, "spSkinButton1");
        QCOMPARE(fx.prompts.last(), QStringLiteral("“入库日期”不是有效的日期：2026-13-01"));
        set(w, "Edit5", "2026-12-20");
        set(w, "Edit6", "1..5");
        click(w, "spSkinButton1");
        QCOMPARE(fx.prompts.last(), QStringLiteral("购进单价必须是数字！"));
        QCOMPARE(fx.count("cprkb"), 1);
        // The typed values stay to be corrected.
        QCOMPARE(Control<QLineEdit>(w, "Edit1")->text(), QStringLiteral("PJ"));
        QCOMPARE(Control<QLineEdit>(w, "Edit2")->text(), QStringLiteral("6"));
        set(w, "Edit6", "2");
        click(w, "spSkinButton1");
        // The corrected line joins yesterday's.
        QCOMPARE(fx.count("cprkb"), 2);
        QCOMPARE(Control<QLineEdit>(w, "Edit1")->text(), QString());
        // The defaults for the next line: no search text, quantity 1, price 0.
        QCOMPARE(Control<QLineEdit>(w, "Edit2")->text(), QStringLiteral("1"));
        QCOMPARE(Control<QLineEdit>(w, "Edit6")->text(), QStringLiteral("0"));

        // An empty item list: the table's rule refuses, and the boxes start afresh.
        set(w, "Edit1", "没有");
        set(w, "Edit2", "3");
        // No item matches the search, so the line would have no name.
        click(w, "spSkinButton1");
        QCOMPARE(fx.prompts.last(), QStringLiteral("项目名称不能为空！"));
        QCOMPARE(Control<QLineEdit>(w, "Edit2")->text(), QStringLiteral("1"));

        // Deleting a line asks; saving archives yesterday's line under its own number.
        Control<QTableView>(w, "DBGrid1")->selectRow(1);
        // The refusal holds for one question. Where a test sets nothing, questions are answered
        // with yes.
        fx.prompts.answer(false);
        click(w, "spSkinButton4");
        QCOMPARE(fx.prompts.last(), QStringLiteral("您确定要删除项目名称：啤酒此条记录吗？"));
        QCOMPARE(fx.count("cprkb"), 2);
        click(w, "spSkinButton2");
        // Both pending lines are booked: 5 in stock, 4 from yesterday and 6 from today make 15.
        QCOMPARE(StockOf("啤酒"), 5.0 + 4 + 6);
        QCOMPARE(fx.count("cprkbbak", "djh='RK26121900100003'"), 1);
        QCOMPARE(rows(w, "DBGrid1"), 0);
    }

    // Enter walks search, quantity, price (and receiver); what is typed into a box reached that way replaces
    // its "1", "0" or last receiver instead of being appended to it.
    void enterWalkTypesOverTheBoxesDefaults()
    {
        // Key presses go to whichever widget has the focus, so the test also fails if Enter moves
        // to the wrong box. The last Enter of each walk adds the line.
        TestFixture fx;
        SeedStockItem("啤酒", "酒水", "PJ", 10);
        auto walk = [](QWidget* w, const QStringList& keys) {
            w->activateWindow();
            // Without an active window QApplication::focusWidget() is null and the key presses
            // would have no target.
            QVERIFY(QTest::qWaitForWindowActive(w));
            for (const QString& k : keys) {
                // The focus widget is asked for anew at each step, because Enter has just moved
                // the focus on.
                QTest::keyClicks(QApplication::focusWidget(), k);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
        };
        StockInWindow* in = open(stockInWindow, "s_cprk");
        in->show();
        QVERIFY(QTest::qWaitForWindowExposed(in));
        Control<QLineEdit>(in, "Edit1")->setFocus();
        walk(in, {"PJ", "5", "3.5"});
        QCOMPARE(fx.scalar("select rksl from cprkb").toDouble(), 5.0);
        // The price is stored in ten-thousandths of a yuan: 3.5 becomes 35000. Had the typed text
        // been appended to the default "0", or the quantity to its "1", the two figures would
        // differ.
        QCOMPARE(fx.scalar("select jhdj from cprkb").toLongLong(), 35000);
        CloseTaskWindow(in);

        StockOutWindow* out = open(stockOutWindow, "s_cpck");
        out->show();
        QVERIFY(QTest::qWaitForWindowExposed(out));
        Control<QLineEdit>(out, "Edit1")->setText("PJ");
        // A line edit selects its whole text when the focus arrives by Tab, so the typed quantity
        // replaces the default as it would for an operator.
        Control<QLineEdit>(out, "Edit2")->setFocus(Qt::TabFocusReason);
        walk(out, {"2", "6", "Li"});
        Control<QLineEdit>(out, "Edit1")->setText("PJ");
        Control<QLineEdit>(out, "Edit2")->setFocus(Qt::TabFocusReason);
        // The receiver box still holds "Li" from the first line. "Wang" must replace it rather
        // than become "LiWang".
        walk(out, {"3", "6", "Wang"});
        QCOMPARE(fx.scalar("select group_concat(cksl || ' ' || llr, ',') from cpckb").toString(),
            QStringLiteral("2.0 Li,3.0 Wang"));
    }

    void stockOutOffersTheStaffAndTakesTypedReceivers()
    {
        TestFixture fx;
        // The receiver box takes its two entries from this staff table.
        fx.exec("insert into fwydjb(ygxm) values('小李'),('小王')");
        SeedStockItem("啤酒", "酒水", "PJ", 4);
        StockOutWindow* w = open(stockOutWindow, "s_cpck");
        auto* receiver = Control<QComboBox>(w, "ComboBox2");
        QCOMPARE(receiver->count(), 2);
        // No one is preselected, so a receiver gets onto a line only by being chosen or typed.
        QCOMPARE(receiver->currentText(), QString());
        set(w, "Edit2", "10");
        // A name that is not among the staff is accepted as it stands.
        receiver->setEditText(QStringLiteral("厨房老张"));
        click(w, "spSkinButton1");
        QCOMPARE(receiver->currentText(), QStringLiteral("厨房老张")); // kept for the next line
        click(w, "spSkinButton2");
        // 4 - 10 = -6: a stock-out may exceed the stock, which then goes negative.
        QCOMPARE(StockOf("啤酒"), -6.0);
        QCOMPARE(fx.scalar("select llr from cpckbbak").toString(), QStringLiteral("厨房老张"));
    }

    // After 保存 the item list shows the stock the document left, on the item that was current.
    void itemListShowsTheStockAfterSaving_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("stock");
        QTest::newRow("stock-in") << int(StockKind::In) << "13";
        QTest::newRow("stock-out") << int(StockKind::Out) << "7";
    }
    // Two items are seeded so that the beer sits on row 1. A list that fell back to its first row
    // after the reload would then be noticed.
    void itemListShowsTheStockAfterSaving()
    {
        QFETCH(int, kind);
        QFETCH(QString, stock);
        TestFixture fx;
        SeedStockItem("啤酒", "酒水", "PJ", 10);
        SeedStockItem("可乐", "饮料", "KL", 5);
        StockEntryWindow* w = kind == int(StockKind::In) ? static_cast<StockEntryWindow*>(open(stockInWindow, "s_cprk"))
                                                         : open(stockOutWindow, "s_cpck");
        auto* items = Control<QTableView>(w, "DBGrid2");
        set(w, "Edit1", "PJ");
        set(w, "Edit2", "3");
        click(w, "spSkinButton1");
        QCOMPARE(cell(w, "DBGrid2", 1, 2), QStringLiteral("啤酒")); // by name: 可乐, 啤酒
        // Adding the line has not changed the stock yet; only saving does.
        QCOMPARE(cell(w, "DBGrid2", 1, 4), QStringLiteral("10"));
        items->selectRow(1);
        click(w, "spSkinButton2");
        QCOMPARE(fx.count(kind == int(StockKind::In) ? "cprkbbak" : "cpckbbak"), 1);
        QCOMPARE(cell(w, "DBGrid2", 1, 4), stock);
        // The other item keeps its 5, so the save booked the beer alone.
        QCOMPARE(cell(w, "DBGrid2", 0, 4), QStringLiteral("5"));
        QCOMPARE(items->currentIndex().row(), 1);
    }

    // On a 1024×768 screen (the main window's task area beside the side bar) the lines grid shows
    // 入库数量 and the item list 库存数量 without scrolling, a long item name giving way.
    void stockInGridsShowTheirQuantities()
    {
        TestFixture fx;
        SeedStockItem("青岛纯生啤酒(大瓶装冰镇特供)", "酒水", "QDCS", 10);
        QMdiArea* area = TaskArea();
        // The task area is shared with the tests that follow, so its size is kept here and put
        // back at the end.
        const QSize size = area->size();
        // Resized before the window opens, so that its grids are laid out for the small area.
        area->resize(874, 690);
        StockInWindow* w = open(stockInWindow, "s_cprk");
        // Adds a line with the default quantity and price, which brings the long name into the
        // lines grid as well.
        click(w, "spSkinButton1");
        // Lets the pending layout and resize events run before widths are measured.
        QApplication::processEvents();
        auto* lines = Control<QTableView>(w, "DBGrid1");
        auto* items = Control<QTableView>(w, "DBGrid2");
        QCOMPARE(lines->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("入库数量"));
        QCOMPARE(items->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("库存数量"));
        QVERIFY(ColumnInSight(lines, 5));
        QVERIFY(ColumnInSight(items, 4));
        QVERIFY(items->isColumnHidden(5) && lines->isColumnHidden(6)); // the keys stay hidden
        // The name columns may shrink for the quantities, but not to nothing.
        QVERIFY(lines->columnWidth(1) > 0 && items->columnWidth(2) > 0);
        CloseTaskWindow(w);
        area->resize(size);
    }

    // The history's editable category box shows "所有类别" whole, even with the cursor at its end and a
    // character more typed.
    void historyCategoryBoxShowsItsEntryWhole_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("stock-in") << int(StockKind::In);
        QTest::newRow("stock-out") << int(StockKind::Out);
    }
    // Compares where the text starts instead of measuring widths, which would depend on the font.
    // If a longer text starts at the same x as a single character, the box did not scroll to fit
    // it.
    void historyCategoryBoxShowsItsEntryWhole()
    {
        QFETCH(int, kind);
        TestFixture fx;
        SeedStockItem("啤酒", "酒水", "PJ", 10);
        StockHistoryWindow* w = openHistory(StockKind(kind));
        auto* category = Control<QComboBox>(w, "ComboBox1");
        QCOMPARE(category->currentText(), QStringLiteral("所有类别"));
        QVERIFY(QTest::qWaitForWindowExposed(category));
        // The box is focused as it would be during typing, when the line edit keeps the cursor in
        // sight.
        category->setFocus();
        QLineEdit* e = category->lineEdit();
        // A single character surely fits, so its start serves as the unscrolled position.
        const int start = TextStartWithCursorAtEnd(e, QStringLiteral("酒"));
        QCOMPARE(TextStartWithCursorAtEnd(e, QStringLiteral("所有类别")), start);
        QCOMPARE(TextStartWithCursorAtEnd(e, QStringLiteral("所有类别酒")), start);
    }

    // Covers an unfinished sheet from an earlier session: it is neither shown nor booked, and it
    // is thrown away only after the operator agrees. The new sheet is then limited to one
    // category.
    void stocktakingSheetAsksBeforeDiscarding()
    {
        TestFixture fx;
        SeedStockItem("啤酒", "酒水", "PJ", 10);
        SeedStockItem("可乐", "饮料", "KL", 4);
        // Left over with a count of 9 against a stock of 10. If it were ever booked, the beer
        // would drop to 9.
        fx.exec("insert into cppdb(xmmc,kcsl,pdsl) values('啤酒',10,9)");
        StocktakingWindow* w = open(stocktakingWindow, "s_cppd");
        QCOMPARE(rows(w, "DBGrid1"), 0); // an old sheet is not shown
        click(w, "spSkinButton2"); // and cannot be finished without a snapshot
        QCOMPARE(StockOf("啤酒"), 10.0);
        fx.prompts.answer(false);
        click(w, "spSkinButton1");
        QCOMPARE(fx.prompts.last(), QStringLiteral("上次盘点还没有保存，你确定要清除上次的盘点数据吗？"));
        // After the refusal the old sheet is still in the table.
        QCOMPARE(fx.count("cppdb"), 1);
        Control<QComboBox>(w, "ComboBox1")->setCurrentText(QStringLiteral("饮料"));
        // This time the question is answered with yes, and a new sheet is made from the chosen
        // category alone.
        click(w, "spSkinButton1");
        QCOMPARE(rows(w, "DBGrid1"), 1);
        QCOMPARE(cell(w, "DBGrid1", 0, 2), QStringLiteral("可乐"));
        auto* model = Control<QTableView>(w, "DBGrid1")->model();
        const QModelIndex count = model->index(0, StocktakingSheetModel::kCountColumn);
        QVERIFY(!model->setData(count, "1..2"));
        QCOMPARE(fx.prompts.last(), QStringLiteral("盘点实际数量必须是数字！"));
        // A negative count is valid, as the stock itself can be negative.
        QVERIFY(model->setData(count, "-2"));
        click(w, "spSkinButton2");
        QCOMPARE(StockOf("可乐"), -2.0);
        // The beer lies outside the chosen category, so finishing the sheet leaves it at 10.
        QCOMPARE(StockOf("啤酒"), 10.0);
    }

    // Typed on the cell the sheet itself made current, or on a book column, a count must not jump to
    // another row whose value starts with the first digit.
    void stocktakingCountTypedAfterAClickStaysOnItsRow()
    {
        TestFixture fx;
        SeedStockItem("啤酒", "酒水", "PJ", 37);
        SeedStockItem("洋酒", "酒水", "YJ", 3);
        StocktakingWindow* w = open(stocktakingWindow, "s_cppd");
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        click(w, "spSkinButton1");
        auto* grid = Control<QTableView>(w, "DBGrid1");
        // Clicks the middle of a cell, types and confirms. The first key may open an editor that
        // takes the focus, so the target is looked up for each key.
        auto typeAt = [&](int row, int column, const char* keys) {
            const QRect r = grid->visualRect(grid->model()->index(row, column));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
            for (const char* k = keys; *k; ++k) // each key to whatever has the focus by then
                QTest::keyClick(QApplication::focusWidget(), *k);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();
        };
        typeAt(0, StocktakingSheetModel::kCountColumn, "34");
        QCOMPARE(fx.scalar("select pdsl from cppdb where xmmc='啤酒'").toDouble(), 34.0);
        QCOMPARE(fx.scalar("select pdsl from cppdb where xmmc='洋酒'").toDouble(), 3.0);
        typeAt(0, 4, "3"); // the book quantity cannot be typed into
        // The key press on the read-only column moved nothing, and the other item still has its
        // count of 3.
        QCOMPARE(grid->currentIndex().row(), 0);
        QCOMPARE(fx.scalar("select pdsl from cppdb where xmmc='洋酒'").toDouble(), 3.0);
    }

    // Listing and printing follow the search box, while the export takes the whole archive. The
    // two rows differ in code so that the filter can be told from the export.
    void stocktakingQueryShowsTheDifferenceAndExportsAll()
    {
        TestFixture fx;
        fx.exec("insert into cppdbbak(iid,cplb,xmmc,pyjsm,dw,kcsl,pdsl,pdrq) "
                "values(1,'酒水','啤酒','PJ','瓶',10,8,'2026-12-19'),"
                "(2,'饮料','可乐','KL','瓶',4,4,'2026-12-19')");
        StocktakingQueryWindow* w = open(stocktakingQueryWindow, "s_pdcx");
        set(w, "Edit1", "Q");
        click(w, "spSkinButton1");
        QCOMPARE(fx.prompts.last(), QStringLiteral("没有找到您需要的数据！"));
        // No file dialog is prepared for this click, because an empty list must not ask for a
        // file.
        click(w, "spSkinButton4"); // nothing listed: nothing exported
        set(w, "Edit1", "P");
        click(w, "spSkinButton1");
        QCOMPARE(rows(w, "DBGrid1"), 1);
        // Counted less booked: 8 - 10 = -2.
        QCOMPARE(cell(w, "DBGrid1", 0, 6), QStringLiteral("-2"));
        QStringList printed;
        SetReportHook([&](BandedReport& r, ReportOutput) {
            printed = r.textLines();
            return true;
        });
        click(w, "spSkinButton3");
        // The hook refers to the local list, so it is taken off as soon as the report has been
        // read.
        SetReportHook({});
        QVERIFY2(printed.join('\n').contains(QStringLiteral("啤酒 瓶 10 8 -2")), qPrintable(printed.join('\n')));
        // Given without an extension; the file is read back below with .xls added by the export.
        const QString path = fx.folder() + "盘点";
        saveAs(fx, path);
        click(w, "spSkinButton4");
        QCOMPARE(fx.prompts.last(), QStringLiteral("数据已经导出"));
        const XlsSheet sheet = ReadXlsFirstSheet(path + ".xls");
        // A heading row and both archived lines, although the grid lists one.
        QCOMPARE(sheet.rowCount(), 3); // the whole archive, not the filtered list
        QCOMPARE(sheet.text(1, 5), QStringLiteral("-2"));
    }

    // The row turns red only when the stock is strictly below the level: 5 against 5 stays plain,
    // 5 against 6 does not. A missing level acts like 0, so -1 is red and 0 is not.
    void stockListColoursTheAlarm_data()
    {
        QTest::addColumn<double>("stock");
        QTest::addColumn<QVariant>("level");
        QTest::addColumn<bool>("red");
        QTest::newRow("level equal") << 5.0 << QVariant(5.0) << false;
        QTest::newRow("level above") << 5.0 << QVariant(6.0) << true;
        QTest::newRow("no level, stock negative") << -1.0 << QVariant() << true;
        QTest::newRow("no level, stock zero") << 0.0 << QVariant() << false;
    }
    void stockListColoursTheAlarm()
    {
        QFETCH(double, stock);
        QFETCH(QVariant, level);
        QFETCH(bool, red);
        TestFixture fx;
        SeedStockItem("啤酒", "酒水", "PJ", stock);
        // An empty QVariant is bound as NULL, which gives the rows without a level.
        fx.exec("update cpkcb set bjsl=:bjsl", {{"bjsl", level}});
        StockQueryWindow* w = open(stockQueryWindow, "s_kccx");
        click(w, "spSkinButton5");
        const QModelIndex i = Control<QTableView>(w, "DBGrid1")->model()->index(0, 1);
        QCOMPARE(i.data(Qt::ForegroundRole).value<QBrush>().color() == QColor(Qt::red), red);
    }

    // Follows two items whose codes begin alike, PJ and PJD, through listing, alarm level, export
    // and deletion. The shared beginning tells a prefix search from an exact one.
    void stockListAlarmDialogExportAndDelete()
    {
        TestFixture fx;
        SeedStockItem("啤酒", "酒水", "PJ", 5, 0, 2.5);
        SeedStockItem("啤酒大瓶", "酒水", "PJD", 3);
        StockQueryWindow* w = open(stockQueryWindow, "s_kccx");
        click(w, "spSkinButton5");
        QCOMPARE(rows(w, "DBGrid1"), 2);
        // 5 in stock at a cost price of 2.5 is worth 12.50.
        QCOMPARE(cell(w, "DBGrid1", 0, 5), QStringLiteral("12.50"));
        // The level dialog: a lone point is refused and the dialog stays; 6 turns the row red.
        fx.prompts.onDialog([&](QDialog* d) {
            auto* level = Control<QLineEdit>(d, "Edit2");
            level->setText(".");
            click(d, "spSkinButton3");
            // The same dialog takes the second value, so the refused "." did not close it.
            level->setText("6");
            click(d, "spSkinButton3");
            return d->result();
        });
        click(w, "spSkinButton4");
        // The refusal is no longer the last prompt by now, so the whole record is searched for it.
        QVERIFY(fx.prompts.saw(QStringLiteral("报警数量必须是数字！")));
        QCOMPARE(fx.prompts.last(), QStringLiteral("设置成功！"));
        QCOMPARE(fx.scalar("select bjsl from cpkcb where xmmc='啤酒'").toDouble(), 6.0);
        const QModelIndex i = Control<QTableView>(w, "DBGrid1")->model()->index(0, 6);
        QCOMPARE(i.data().toString(), QStringLiteral("6"));
        // The grid is up to date without a new search: 5 is below the new level of 6.
        QCOMPARE(i.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));

        // The export matches the code exactly, and asks before replacing a file.
        set(w, "Edit1", "PJ");
        const QString path = fx.folder() + "库存.XLS";
        // Creates an empty file, so that a size of 0 after the refusal proves that nothing was
        // written to it.
        QFile(path).open(QIODevice::WriteOnly);
        saveAs(fx, path);
        fx.prompts.answer(false);
        click(w, "spSkinButton2");
        QCOMPARE(fx.prompts.last(), QStringLiteral("该文件已经存在，要覆盖吗？"));
        QCOMPARE(QFile(path).size(), 0);
        // The file dialog is answered again for the second attempt, and this time the question
        // about replacing gets a yes.
        saveAs(fx, path);
        click(w, "spSkinButton2");
        QCOMPARE(fx.prompts.last(), QStringLiteral("数据已经导出"));
        // Read under the very path chosen: an upper-case .XLS counts as the extension and gets no
        // second one.
        const XlsSheet sheet = ReadXlsFirstSheet(path);
        // The heading and one item. PJD is left out here, though the list below still shows both
        // items for the same search text.
        QCOMPARE(sheet.rowCount(), 2);
        QCOMPARE(sheet.text(1, 1), QStringLiteral("啤酒"));
        QCOMPARE(sheet.text(1, 5), QStringLiteral("12.50"));

        // Deleting the last listed row leaves an empty list with the message.
        click(w, "spSkinButton5");
        QCOMPARE(rows(w, "DBGrid1"), 2);
        // Deletes the current row from the stock and lists what remains.
        Control<QAction>(w, "N22")->trigger();
        QCOMPARE(fx.count("cpkcb"), 1);
        Control<QAction>(w, "N22")->trigger();
        QCOMPARE(fx.prompts.last(), QStringLiteral("没有查询到您需要的数据！"));
        QCOMPARE(rows(w, "DBGrid1"), 0);
        QCOMPARE(fx.count("sfxmb"), 2); // the items stay in the catalogue
    }

    // Voiding a voided line gives one message on both screens, but deleting it is worded
    // differently for each kind, so that text is a column.
    void historyCriteriaAndRefusals_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("voidedDeleteMessage");
        QTest::newRow("stock-in") << int(StockKind::In) << "此单据号已是作废状态！";
        QTest::newRow("stock-out") << int(StockKind::Out) << "此条记录已是作废状态！";
    }
    // The seeded numbers are chosen for the search rules: D01 has two lines, D012 begins with D01
    // but lies two days earlier, and D02 is voided. The stock stays at 50 until the delete at the
    // end, as archive() books nothing.
    void historyCriteriaAndRefusals()
    {
        QFETCH(int, kind);
        QFETCH(QString, voidedDeleteMessage);
        const StockKind sk = StockKind(kind);
        TestFixture fx;
        SeedStockItem("啤酒", "酒水", "PJ", 50);
        archive(sk, "D01", "啤酒", 3, "正常");
        archive(sk, "D01", "啤酒", 5, "正常");
        archive(sk, "D012", "啤酒", 7, "正常", "2026-12-18");
        archive(sk, "D02", "啤酒", 2, "作废");
        StockHistoryWindow* w = openHistory(sk);
        auto* category = Control<QComboBox>(w, "ComboBox1");
        // Part of a category name is not enough; the text must be one of the entries.
        category->setEditText(QStringLiteral("酒"));
        click(w, "spSkinButton3");
        QCOMPARE(fx.prompts.last(), QStringLiteral("请选择产品类别！"));
        // "所有类别": the number is a prefix; the dates bound whole days.
        category->setCurrentIndex(0);
        set(w, "Edit1", "D01");
        click(w, "spSkinButton3");
        // The prefix fits D012 too, but its date lies before the start date. Once that box is
        // emptied, the next search finds all three lines.
        QCOMPARE(rows(w, "DBGrid1"), 2);
        set(w, "Edit2", "");
        click(w, "spSkinButton3");
        QCOMPARE(rows(w, "DBGrid1"), 3);
        // A chosen category: the number must match exactly.
        category->setCurrentText(QStringLiteral("酒水"));
        set(w, "Edit1", "D0");
        // As a prefix "D0" would have found lines; together with a category it finds none.
        click(w, "spSkinButton3");
        QCOMPARE(fx.prompts.last(), QStringLiteral("没有您需要查询的数据！"));
        set(w, "Edit1", "D01");
        click(w, "spSkinButton3");
        // D012 is left out although no start date limits the search, so the number was matched
        // exactly.
        QCOMPARE(rows(w, "DBGrid1"), 2);

        // The print form groups the lines by document with their sums.
        category->setCurrentIndex(0);
        set(w, "Edit1", "");
        click(w, "spSkinButton3");
        QStringList printed;
        SetReportHook([&](BandedReport& r, ReportOutput) {
            printed = r.textLines();
            return true;
        });
        click(w, "spSkinButton1");
        SetReportHook({});
        const QString text = printed.join('\n');
        QVERIFY2(text.contains(QStringLiteral("凭证号 D01 日期 2026-12-20")), qPrintable(text));
        // D01 adds up to 3 + 5 = 8 at 2.00 each, 16.00. With the 7 of D012 the total is 15 and
        // 30.00.
        QVERIFY2(text.contains(QStringLiteral("合计栏： 8 16.00")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("总计栏 15 30.00")), qPrintable(text));
        const QString pdf = fx.folder() + "history.pdf";
        QVERIFY(StockHistoryReport(sk).renderToPdf(pdf));
        // The PDF text is checked only when PdfText can supply it. Otherwise rendering without an
        // error is all that is asked.
        if (const std::optional<QString> rendered = PdfText(pdf))
            QVERIFY(rendered->contains(
                sk == StockKind::In ? QStringLiteral("产品入库明细报表") : QStringLiteral("产品出库明细报表")));

        // A voided line can neither be voided again nor deleted.
        Control<QRadioButton>(w, "rb2")->setChecked(true);
        click(w, "spSkinButton3");
        QCOMPARE(rows(w, "DBGrid1"), 1);
        click(w, "spSkinButton4");
        QCOMPARE(fx.prompts.last(), QStringLiteral("此单据号已是作废状态！"));
        click(w, "spSkinButton5");
        QCOMPARE(fx.prompts.last(), voidedDeleteMessage);
        // Both refusals left the stock alone.
        QCOMPARE(StockOf("啤酒"), 50.0);

        // Deleting one line asks with its item and gives its stock back.
        Control<QRadioButton>(w, "rb1")->setChecked(true);
        set(w, "Edit1", "D012");
        category->setCurrentText(QStringLiteral("酒水"));
        click(w, "spSkinButton3");
        click(w, "spSkinButton5");
        QCOMPARE(fx.prompts.last(), QStringLiteral("您确定要删除项目名称:啤酒 的一条选中记录吗？"));
        // Deleting reverses the booking of 7: a stock-in line takes them off again, 50 - 7 = 43,
        // and a stock-out line puts them back, 50 + 7 = 57.
        QCOMPARE(StockOf("啤酒"), sk == StockKind::In ? 43.0 : 57.0);
        QCOMPARE(rows(w, "DBGrid1"), 0);
    }

    // The log rows are inserted out of order on purpose of the sort check: XH2 before XH1, and the
    // oldest date last. A list in order of insertion would fail.
    void goodsSoldByDateThenBill()
    {
        TestFixture fx;
        fx.exec("insert into x_xhckb(xmmc,dw,fjh,fjmc,sl,je,drq,reallsh) values"
                "('啤酒','瓶','B02','中包B02',2,20,'2026-12-20','XH2'),('啤酒','瓶','A01','大包A01',3,30,'2026-12-20','"
                "XH1'),"
                "('可乐','瓶','A01','大包A01',1,5,'2026-10-01','XH0')");
        GoodsSoldWindow* w = open(goodsSoldWindow, "N6");
        // The start date defaults to one month before the fixture's day, which leaves out the sale
        // of October.
        QCOMPARE(Control<QLineEdit>(w, "Edit2")->text(), QStringLiteral("2026-11-20"));
        click(w, "spSkinButton3");
        QCOMPARE(rows(w, "DBGrid1"), 2);
        // Both lines have the same date, so the bill number decides and XH1 with room A01 comes
        // first.
        QCOMPARE(cell(w, "DBGrid1", 0, 2), QStringLiteral("A01"));
        // Both date boxes emptied: the whole log.
        set(w, "Edit2", "");
        set(w, "Edit3", "");
        click(w, "spSkinButton3");
        QCOMPARE(rows(w, "DBGrid1"), 3);
        QCOMPARE(cell(w, "DBGrid1", 0, 0), QStringLiteral("可乐"));
        QCOMPARE(cell(w, "DBGrid1", 0, 5), QStringLiteral("5")); // the log's amounts are yuan
        QCOMPARE(cell(w, "DBGrid1", 2, 5), QStringLiteral("20"));
        // The totals cover the listed rows: 2 + 3 + 1 = 6 pieces and 20 + 30 + 5 = 55 yuan.
        QCOMPARE(Control<TotalsBar>(w, "sb1")->value(0), QStringLiteral("6"));
        QCOMPARE(Control<TotalsBar>(w, "sb1")->value(1), QStringLiteral("55"));
        saveAs(fx, fx.folder() + "sold");
        click(w, "spSkinButton6");
        // A heading row and the three listed sales.
        QCOMPARE(ReadXlsFirstSheet(fx.folder() + "sold.xls").rowCount(), 4);
        set(w, "Edit1", "没有");
        click(w, "spSkinButton3");
        // A search without a match must reset the totals instead of leaving the old 6 standing.
        QCOMPARE(Control<TotalsBar>(w, "sb1")->value(0), QStringLiteral("0"));
        // The summary adds the lines of one item.
        set(w, "Edit6", "啤");
        click(w, "spSkinButton1");
        QCOMPARE(rows(w, "DBGrid2"), 1);
        // The two beer lines become one row of 2 + 3 = 5 pieces and 20 + 30 = 50 yuan. The summary
        // has its own search box, so the "没有" typed for the list does not affect it.
        QCOMPARE(cell(w, "DBGrid2", 0, 1), QStringLiteral("5"));
        QCOMPARE(cell(w, "DBGrid2", 0, 2), QStringLiteral("50"));
        QCOMPARE(Control<TotalsBar>(w, "sb2")->value(1), QStringLiteral("50"));
        set(w, "Edit4", "2026-02-30");
        click(w, "spSkinButton1");
        // February has no 30th, so the date is refused and named in the message.
        QVERIFY(fx.prompts.last().contains(QStringLiteral("2026-02-30")));
    }
};

KARVEX_TEST(TestStockScreens)
#include "test_stock_screens.moc"
