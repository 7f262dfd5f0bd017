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

namespace {
QStringList titles()
{
    return QString(
        "项目名称,大类,小类,单位,成本价,销售价,是否参与库存,是否参与积分,是否参与优惠,是否参与提成,拼音检索码")
        .split(',');
}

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
    click(&d, "spSkinButton1");
    QCOMPARE(d.m_progressBar->value(), 0);
}
} // namespace

class TestItemImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void importsTheWorksheetMadeBySpreadsheetProgram()
    {
        TestFixture fx;
        fx.exec("insert into xlb(xllx) values('啤酒')");
        fx.exec(
            "insert into sfxmb(xh,xmmc,dl,xl,dw,yhhdj,Sfcykc,Pyjsm) values(5,'雪碧','吧台','饮料','听',40000,1,'old'),"
            "(6,'薯片','吧台','零食','包',70000,0,'sp')");
        fx.exec("insert into cpkcb(xmmc,cplb,dw,dj,kcsl,pyjsm) values('雪碧','饮料','听',10000,7,'old')");
        const qint64 oldIid = fx.scalar("select iid from sfxmb where xmmc='雪碧'").toLongLong();
        const QString path = QFINDTESTDATA("data/items.xls");
        QVERIFY(!path.isEmpty());
        importThroughDialog(fx, path);
        const QString message = fx.prompts.last();
        QVERIFY2(message.startsWith("导入成功！"), qPrintable(message));
        QVERIFY2(message.contains("第5行（薯片）：成本价“12元”不是数字"), qPrintable(message));
        QCOMPARE(fx.count("sfxmb"), 12); // eleven imported, the rejected row's item untouched
        QCOMPARE(fx.scalar("select yhhdj from sfxmb where xmmc='薯片'").toLongLong(), 70000LL);
        QCOMPARE(fx.count("sfxmb", "xmmc='没有大类'"), 0);
        // A replaced item: new row, code from the sheet; its stock row keeps the quantity and takes the initials.
        QVERIFY(fx.scalar("select iid from sfxmb where xmmc='雪碧'").toLongLong() != oldIid);
        QCOMPARE(
            fx.scalar(
                  "select "
                  "xh||'|'||dw||'|'||cbdj||'|'||yhhdj||'|'||Sfcykc||sfcyjf||Sfcyyf||'|'||Pyjsm||'|'||Ygtc||'|'||sftc "
                  "from sfxmb where xmmc='雪碧'")
                .toString(),
            QStringLiteral("1|瓶|25000|60000|101|XB01|0|否"));
        QCOMPARE(
            fx.scalar("select cplb||'|'||dw||'|'||dj||'|'||kcsl||'|'||pyjsm from cpkcb where xmmc='雪碧'").toString(),
            QStringLiteral("饮料|瓶|25000|7.0|xb"));
        QCOMPARE(fx.scalar("select Pyjsm||'|'||Sfcykc||sfcyjf||Sfcyyf from sfxmb where xmmc='青岛啤酒'").toString(),
            QStringLiteral("qdpj|110"));
        QCOMPARE(fx.scalar("select yhhdj from sfxmb where xmmc='开心果'").toLongLong(), 225000LL);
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
        QCOMPARE(fx.scalar("select group_concat(xmmc||Sfcykc||Pyjsm) from sfxmb").toString(),
            QStringLiteral("青岛啤酒1qdpj,果盘（大）0GP01"));
    }

    void titleRowOnlyImportsNothing()
    {
        TestFixture fx;
        importThroughDialog(fx, QFINDTESTDATA("data/titles_only.xls"));
        QCOMPARE(fx.prompts.last(), QStringLiteral("导入成功！"));
        QCOMPARE(fx.count("sfxmb"), 0);
    }

    void damagedOrForeignFilesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QFile good(QFINDTESTDATA("data/items.xls"));
        QVERIFY(good.open(QIODevice::ReadOnly));
        const QByteArray bytes = good.readAll();
        QTest::newRow("cut short") << bytes.left(1500);
        QTest::newRow("text file") << QByteArray("项目名称,大类\n雪碧,吧台\n");
        QTest::newRow("empty") << QByteArray();
    }

    void damagedOrForeignFilesChangeNothing()
    {
        QFETCH(QByteArray, content);
        TestFixture fx;
        fx.exec("insert into sfxmb(xmmc,dl) values('雪碧','吧台')");
        const QString path = fx.folder() + "damaged.xls";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        importThroughDialog(fx, path);
        QVERIFY2(fx.prompts.last().contains("damaged.xls"), qPrintable(fx.prompts.last()));
        QVERIFY(!fx.prompts.saw("导入成功！"));
        QCOMPARE(fx.count("sfxmb"), 1);
    }

    void declinedQuestionOrCancelledFileDialog()
    {
        TestFixture fx;
        ItemImportDialog d;
        fx.prompts.answer(false);
        click(&d, "spSkinButton1");
        QCOMPARE(fx.prompts.last(), QStringLiteral("您确定要导入收费项目信息吗"));
        importThroughDialog(fx, QString());
        QCOMPARE(fx.prompts.texts().size(), 2); // the two questions, nothing else
        QCOMPARE(fx.count("sfxmb"), 0);
    }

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
        const auto r = ImportItemRows({titles(), row(QString("雪碧,吧台,饮料,瓶,1,2,%1,%1,%1,否,").arg(cell))});
        QVERIFY(r.ok);
        QCOMPARE(fx.scalar("select Sfcykc||sfcyjf||Sfcyyf from sfxmb").toString(), QString(3, QChar('0' + yes)));
        QCOMPARE(fx.count("cpkcb"), yes);
    }

    void failingRowChangesNothingAndIsNamed()
    {
        TestFixture fx;
        fx.exec("insert into sfxmb(xh,xmmc,dl,xl,dw,yhhdj) values(1,'可乐','吧台','饮料','瓶',50000)");
        const auto r = ImportItemRows({titles(), row("可乐,吧台,饮料,瓶,1,9,FALSE,FALSE,FALSE,否,"),
            row("啤酒桶,吧台,啤酒,一打十二瓶装的大号纸箱子,1,2,TRUE,FALSE,FALSE,否,")});
        QVERIFY(!r.ok);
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
        const auto r = ImportItemRows(
            {titles(), row("可乐,,饮料,瓶,1,9,FALSE,FALSE,FALSE,否,"), row(",吧台,饮料,瓶,1,9,,,,,"), QStringList()});
        QVERIFY(r.ok);
        QCOMPARE(r.imported, 0);
        QCOMPARE(fx.scalar("select xh||'|'||yhhdj from sfxmb").toString(), QStringLiteral("4|50000"));
        // No longer stock-tracked: the stock row stays.
        QVERIFY(ImportItemRows({titles(), row("可乐,吧台,饮料,瓶,1,9,FALSE,FALSE,FALSE,否,")}).ok);
        QCOMPARE(fx.scalar("select kcsl from cpkcb").toDouble(), 3.0);
        QCOMPARE(fx.scalar("select Pyjsm from sfxmb").toString(), QStringLiteral("kl"));
    }

    void listReloadsAfterTheImport()
    {
        TestFixture fx;
        OpenTaskWindow(itemListWindow);
        fx.prompts.onDialog([](QDialog* d) {
            [&] { QVERIFY(qobject_cast<ItemImportDialog*>(d)); }();
            ImportItemRows({titles(), row("可乐,吧台,饮料,瓶,1,9,FALSE,FALSE,FALSE,否,")});
            return int(QDialog::Rejected);
        });
        click(itemListWindow, "spSkinButton5");
        QCOMPARE(itemListWindow->list()->rowCount(), 1);
    }
};

KARVEX_TEST(TestItemImport)
#include "test_item_import.moc"
