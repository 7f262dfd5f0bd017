// The item import: a worksheet made with a spreadsheet program, refused cells, failing rows, bad files.
#include <QFile>
#include <QFileDialog>
#include <QProgressBar>
#include <QTest>

#include "catalogue/item_import.h"
#include "catalogue/item_list.h"
#include "catalogue_test_support.h"
#include "platform/widgets/task_windows.h"
#include "support/fixture.h"
#include "support/table_snapshot.h"

namespace {
// The eleven columns in sheet order; the cells given to row() must follow the same order.
QStringList titles()
{
    return QString(
        "项目名称,大类,小类,单位,成本价,销售价,是否参与库存,是否参与积分,是否参与优惠,是否参与提成,拼音检索码")
        .split(',');
}

// Empty parts are kept, so a trailing comma yields an empty eleventh cell. A cell can't itself
// contain a comma.
QStringList row(const QString& csv)
{
    return csv.split(',');
}

// Runs the dialog's import with the chosen file (empty: the file dialog is cancelled).
void importThroughDialog(TestFixture& fx, const QString& path)
{
    ItemImportDialog d;
    fx.prompts.onDialog([path](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        if (!files || path.isEmpty())
            return int(QDialog::Rejected);
        files->selectFile(path);
        return int(QDialog::Accepted);
    });
    // The file dialog opens inside this click, so its handler had to be set before. A failed check
    // in this helper leaves only the helper; the calling test goes on.
    click(&d, "spSkinButton1");
    // The bar must be back at zero after every outcome, including a cancelled dialog and an
    // unreadable file.
    QCOMPARE(Control<QProgressBar>(&d, "ProgressBar1")->value(), 0);
}
} // namespace

// Tests the import at two levels: real files go through the dialog or ImportItemFile(), while
// single rules are tried with rows handed straight to ImportItemRows(). Results are judged by the
// item, subcategory and stock tables together, because one imported row can touch all three.
class TestItemImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void importsTheWorksheetMadeBySpreadsheetProgram()
    {
        TestFixture fx;
        // Already in the list, so the import must not add it a second time; the final check
        // expects it once, in first place.
        fx.exec("insert into xlb(xllx) values('啤酒')");
        // 雪碧 is in the sheet and gets replaced. 薯片 meets a refused row and must keep its price of
        // 70000.
        fx.exec(
            "insert into sfxmb(xh,xmmc,dl,xl,dw,yhhdj,Sfcykc,Pyjsm) values(5,'雪碧','吧台','饮料','听',40000,1,'old'),"
            "(6,'薯片','吧台','零食','包',70000,0,'sp')");
        fx.exec("insert into cpkcb(xmmc,cplb,dw,dj,kcsl,pyjsm) values('雪碧','饮料','听',10000,7,'old')");
        // Read before the import, so that a changed number later proves a new row and not an
        // update in place.
        const qint64 oldIid = fx.scalar("select iid from sfxmb where xmmc='雪碧'").toLongLong();
        const QString path = QFINDTESTDATA("data/items.xls");
        QVERIFY(!path.isEmpty());
        importThroughDialog(fx, path);
        const QString message = fx.prompts.last();
        QVERIFY2(message.startsWith("导入成功！"), qPrintable(message));
        // A cell that is not a number costs only its own row: the message still opens with success
        // and names the row, the item and the cell.
        QVERIFY2(message.contains("第5行（薯片）：成本价“12元”不是数字"), qPrintable(message));
        // The eleven include 雪碧, whose old row is gone, so 薯片 is the one row left from before: 11
        // + 1 = 12.
        QCOMPARE(fx.count("sfxmb"), 12); // eleven imported, the rejected row's item untouched
        QCOMPARE(fx.scalar("select yhhdj from sfxmb where xmmc='薯片'").toLongLong(), 70000LL);
        QCOMPARE(fx.count("sfxmb", "xmmc='没有大类'"), 0);
        // A replaced item: new row, code from the sheet; its stock row keeps the quantity and takes the initials.
        QVERIFY(fx.scalar("select iid from sfxmb where xmmc='雪碧'").toLongLong() != oldIid);
        // Nothing of the old row survives: number 5 becomes 1, 听 becomes 瓶 and the price 40000
        // becomes 60000. The digits 101 are the stock, points and discount flags, joined without a
        // separator.
        QCOMPARE(
            fx.scalar(
                  "select "
                  "xh||'|'||dw||'|'||cbdj||'|'||yhhdj||'|'||Sfcykc||sfcyjf||Sfcyyf||'|'||Pyjsm||'|'||Ygtc||'|'||sftc "
                  "from sfxmb where xmmc='雪碧'")
                .toString(),
            QStringLiteral("1|瓶|25000|60000|101|XB01|0|否"));
        // The unit price follows the new cost, 10000 to 25000, and the quantity stays 7. The code
        // here is xb, the name's initials, although the item itself took XB01 from the sheet.
        QCOMPARE(
            fx.scalar("select cplb||'|'||dw||'|'||dj||'|'||kcsl||'|'||pyjsm from cpkcb where xmmc='雪碧'").toString(),
            QStringLiteral("饮料|瓶|25000|7.0|xb"));
        QCOMPARE(fx.scalar("select Pyjsm||'|'||Sfcykc||sfcyjf||Sfcyyf from sfxmb where xmmc='青岛啤酒'").toString(),
            QStringLiteral("qdpj|110"));
        QCOMPARE(fx.scalar("select yhhdj from sfxmb where xmmc='开心果'").toLongLong(), 225000LL);
        // Of the eleven imported items, the three named below are not stock-tracked, which leaves
        // eight; 雪碧 reuses its existing row.
        QCOMPARE(fx.count("cpkcb"), 8);
        QCOMPARE(fx.count("cpkcb", "xmmc in ('果盘（大）','爆米花','小吃拼盘')"), 0);
        // New subcategories join the list once each.
        QCOMPARE(fx.scalar("select group_concat(xllx) from (select xllx from xlb order by iid)").toString(),
            QStringLiteral("啤酒,饮料,果盘,零食"));
    }

    void theShippedSampleImports()
    {
        TestFixture fx;
        const QString sample = QFINDTESTDATA("../../resources/导入格式/收费项目信息.xls");
        QVERIFY(!sample.isEmpty());
        const auto r = ImportItemFile(sample);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(r.imported, 2);
        // Each item reads as name, stock flag and code: 青岛啤酒, 1, qdpj and then 果盘（大）, 0, GP01.
        QCOMPARE(fx.scalar("select group_concat(xmmc||Sfcykc||Pyjsm) from sfxmb").toString(),
            QStringLiteral("青岛啤酒1qdpj,果盘（大）0GP01"));
    }

    void titleRowOnlyImportsNothing()
    {
        TestFixture fx;
        importThroughDialog(fx, QFINDTESTDATA("data/titles_only.xls"));
        // A sheet without data rows counts as a success, not as an error.
        QCOMPARE(fx.prompts.last(), QStringLiteral("导入成功！"));
        QCOMPARE(fx.count("sfxmb"), 0);
    }

    void damagedOrForeignFilesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason"); // "" where the reading library may fail either way
        QFile good(QFINDTESTDATA("data/items.xls"));
        QVERIFY(good.open(QIODevice::ReadOnly));
        const QByteArray bytes = good.readAll();
        // The workbook with bytes set at some offsets.
        auto damaged = [&](const QList<std::pair<int, char>>& changes) {
            // Works on a copy, so each case starts from the intact workbook and changes don't add
            // up from row to row.
            QByteArray b = bytes;
            for (const auto& [at, value] : changes)
                b[at] = value;
            return b;
        };
        const QString broken = QStringLiteral("文件已损坏");
        QTest::newRow("cut short") << bytes.left(1500) << broken;
        QTest::newRow("text file") << QByteArray("项目名称,大类\n雪碧,吧台\n") << broken;
        QTest::newRow("empty") << QByteArray() << broken;
        // Each of these ends the reading library with a segmentation fault.
        QTest::newRow("two flipped bits") << damaged({{4128, '\x02'}, {6409, '\xdf'}}) << broken;
        QTest::newRow("a cell record's length") << damaged({{3885, '\xf5'}}) << broken;
        QTest::newRow("another cell record's length") << damaged({{3955, '\xf5'}}) << broken;
        // A directory name longer than its field: the library reads past a buffer on its stack.
        QList<std::pair<int, char>> longName;
        for (int at = 7354; at <= 7361; ++at)
            longName.append({at, '\x80'});
        QTest::newRow("a directory name's length") << damaged(longName) << "";
        QTest::newRow("the sector size") << damaged({{30, '\xf6'}}) << broken;
        QTest::newRow("a FAT entry") << damaged({{523, '\xff'}}) << broken;
        QTest::newRow("the workbook stream's name")
            << damaged({{7296, '\xa8'}}) << QStringLiteral("工作簿中没有工作表");
        QTest::newRow("the signature") << damaged({{0, '\x2f'}}) << QStringLiteral("不是Excel 97-2003工作簿(.xls)文件");
    }

    // The program is this test: it goes on after each file, and nothing is imported.
    void damagedOrForeignFilesChangeNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        TestFixture fx;
        // Each of the three tables gets a row, so the comparison notices lost or altered data as
        // well as added data.
        fx.exec("insert into sfxmb(xmmc,dl) values('雪碧','吧台')");
        fx.exec("insert into xlb(xllx) values('饮料')");
        fx.exec("insert into cpkcb(xmmc,cplb,kcsl) values('雪碧','饮料',7)");
        const QStringList tables {"sfxmb", "xlb", "cpkcb"};
        const QString before = TableRowsText(tables);
        const QString path = fx.folder() + "damaged.xls";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        // Closed before the import, so that all bytes are on disk when the file is read.
        f.close();
        importThroughDialog(fx, path);
        // The message names the file without its folder.
        const QString prefix = QStringLiteral("无法读取Excel文件 damaged.xls：");
        QVERIFY2(fx.prompts.last().startsWith(prefix), qPrintable(fx.prompts.last()));
        if (!reason.isEmpty())
            QCOMPARE(fx.prompts.last(), prefix + reason);
        QVERIFY(!fx.prompts.saw("导入成功！"));
        QCOMPARE(TableRowsText(tables), before);
    }

    void declinedQuestionOrCancelledFileDialog()
    {
        TestFixture fx;
        ItemImportDialog d;
        // Must be set before the click, because the question is asked inside it.
        fx.prompts.answer(false);
        click(&d, "spSkinButton1");
        // The question is still the last prompt, so refusing it brings up no further message.
        QCOMPARE(fx.prompts.last(), QStringLiteral("您确定要导入收费项目信息吗"));
        importThroughDialog(fx, QString());
        QCOMPARE(fx.prompts.texts().size(), 2); // the two questions, nothing else
        QCOMPARE(fx.count("sfxmb"), 0);
    }

    // Of these words, only true counts as yes, in any case and with spaces around it; 1 and 是
    // count as no.
    void yesWords_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("yes");
        QTest::newRow("true") << "true" << 1;
        QTest::newRow(" True ") << " True " << 1;
        QTest::newRow("TRUE") << "TRUE" << 1;
        QTest::newRow("1") << "1" << 0;
        QTest::newRow("是") << "是" << 0;
        QTest::newRow("FALSE") << "FALSE" << 0;
        QTest::newRow("empty") << "" << 0;
    }

    void yesWords()
    {
        QFETCH(QString, cell);
        QFETCH(int, yes);
        TestFixture fx;
        // arg() replaces every %1, so one call puts the same word into the stock, points and
        // discount cells.
        const auto r = ImportItemRows({titles(), row(QString("雪碧,吧台,饮料,瓶,1,2,%1,%1,%1,否,").arg(cell))});
        QVERIFY(r.ok);
        // Builds the three expected flags from one digit: yes = 1 gives 111, yes = 0 gives 000.
        QCOMPARE(fx.scalar("select Sfcykc||sfcyjf||Sfcyyf from sfxmb").toString(), QString(3, QChar('0' + yes)));
        // The stock flag also decides whether a stock row is made, so the row count equals the
        // flag.
        QCOMPARE(fx.count("cpkcb"), yes);
    }

    // A row that fails while being written undoes the whole import, unlike a refused cell, which
    // drops just its row. The valid 可乐 row comes first, so its new price has to be taken back too.
    void failingRowChangesNothingAndIsNamed()
    {
        TestFixture fx;
        fx.exec("insert into sfxmb(xh,xmmc,dl,xl,dw,yhhdj) values(1,'可乐','吧台','饮料','瓶',50000)");
        const auto r = ImportItemRows({titles(), row("可乐,吧台,饮料,瓶,1,9,FALSE,FALSE,FALSE,否,"),
            row("啤酒桶,吧台,啤酒,一打十二瓶装的大号纸箱子,1,2,TRUE,FALSE,FALSE,否,")});
        QVERIFY(!r.ok);
        // Rows are counted as in the sheet, with the titles as row 1: 可乐 is row 2 and 啤酒桶 row 3.
        // The message must also name the unit, the column with the overlong text.
        QVERIFY2(r.message.contains("第3行") && r.message.contains("单位"), qPrintable(r.message));
        QCOMPARE(fx.scalar("select group_concat(xmmc||yhhdj) from sfxmb").toString(), QStringLiteral("可乐50000"));
        QCOMPARE(fx.count("cpkcb"), 0);
        QCOMPARE(fx.count("xlb"), 0);
    }

    void rowsWithoutNameOrCategoryAreSkipped()
    {
        TestFixture fx;
        fx.exec("insert into sfxmb(xh,xmmc,dl,yhhdj) values(4,'可乐','吧台',50000)");
        fx.exec("insert into cpkcb(xmmc,kcsl) values('可乐',3)");
        // Three kinds of skipped row: no category, no name, and a list without any cells, which
        // the import must not index into.
        const auto r = ImportItemRows(
            {titles(), row("可乐,,饮料,瓶,1,9,FALSE,FALSE,FALSE,否,"), row(",吧台,饮料,瓶,1,9,,,,,"), QStringList()});
        QVERIFY(r.ok);
        QCOMPARE(r.imported, 0);
        QCOMPARE(fx.scalar("select xh||'|'||yhhdj from sfxmb").toString(), QStringLiteral("4|50000"));
        // No longer stock-tracked: the stock row stays.
        QVERIFY(ImportItemRows({titles(), row("可乐,吧台,饮料,瓶,1,9,FALSE,FALSE,FALSE,否,")}).ok);
        QCOMPARE(fx.scalar("select kcsl from cpkcb").toDouble(), 3.0);
        // The code cell was empty, so the code is formed from the initials of the name: 可乐 gives
        // kl.
        QCOMPARE(fx.scalar("select Pyjsm from sfxmb").toString(), QStringLiteral("kl"));
    }

    void listReloadsAfterTheImport()
    {
        TestFixture fx;
        OpenTaskWindow(itemListWindow);
        // The handler stands in for the user: it imports a row while the dialog is open and then
        // rejects the dialog, so the list must reload even without an accepted result.
        fx.prompts.onDialog([](QDialog* d) {
            // QVERIFY contains a bare return, which a handler returning int can't hold, so it sits
            // in a small lambda of its own. If it fails, the failure is recorded and the handler
            // still goes on.
            [&] { QVERIFY(qobject_cast<ItemImportDialog*>(d)); }();
            ImportItemRows({titles(), row("可乐,吧台,饮料,瓶,1,9,FALSE,FALSE,FALSE,否,")});
            return int(QDialog::Rejected);
        });
        click(itemListWindow, "spSkinButton5");
        QCOMPARE(ListRows(itemListWindow, "DBGridEh1")->rowCount(), 1);
    }
};

KARVEX_TEST(TestItemImport)
#include "test_item_import.moc"
