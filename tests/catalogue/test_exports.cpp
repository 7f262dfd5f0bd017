// The room and item lists and the item query written to .xls files.
#include <QFile>
#include <QFileDialog>
#include <QTest>

#include "catalogue/item_list.h"
#include "catalogue/item_query.h"
#include "catalogue/room_list.h"
#include "catalogue_test_support.h"
#include "core/gbk.h"
#include "platform/widgets/task_windows.h"
#include "support/fixture.h"

namespace {
// Sets the answer for the file dialog and must be called before the click, since the dialog runs
// inside it. The path is captured by value because the handler runs after this function has
// returned. An empty path, or a dialog of another kind, is rejected.
void saveAs(TestFixture& fx, const QString& path)
{
    fx.prompts.onDialog([path](QDialog* d) {
        auto* files = qobject_cast<QFileDialog*>(d);
        if (!files || path.isEmpty())
            return int(QDialog::Rejected);
        files->selectFile(path);
        return int(QDialog::Accepted);
    });
}

// A missing file gives empty bytes, so a check that some text is absent means something only
// beside one that finds text.
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// The exported files are not parsed: the tests search their raw bytes for GBK-encoded text, so
// they prove that a text is present, and at most its order, but not its cell.
class TestExports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roomAndItemListsKeepTheirChineseText()
    {
        TestFixture fx;
        fx.exec("insert into ftb(fjh,fjmc,fjzt,ftlx,zdje) values('A01','A01 大厅','空闲','豪华包',1880000)");
        // Prices are stored in ten-thousandths, so 100000 must appear as 10.00 in the file. The
        // stock flag 1 of the first item accounts for the 是 searched for below.
        fx.exec("insert into sfxmb(xmmc,dl,xl,dw,yhhdj,Sfcykc) "
                "values('青岛啤酒','吧台','啤酒','瓶',100000,1),('雪碧','吧台','饮料','瓶',30000,0)");
        OpenTaskWindow(roomListWindow);
        const QString rooms = fx.folder() + "rooms.xls";
        saveAs(fx, rooms);
        click(roomListWindow, "spSkinButton3");
        const QByteArray r = contentOf(rooms);
        QVERIFY(r.contains(gbk::encode("包厢号")));
        QVERIFY(r.contains(gbk::encode("A01 大厅")));
        QVERIFY(r.contains(gbk::encode("豪华包")));
        // The internal row number must not appear as a column title.
        QVERIFY(!r.contains(gbk::encode("iid")));

        OpenTaskWindow(itemListWindow);
        const QString items = fx.folder() + "items.xls";
        saveAs(fx, items);
        click(itemListWindow, "spSkinButton4");
        const QByteArray i = contentOf(items);
        QVERIFY(i.contains(gbk::encode("拼音检索码/商品编码")));
        QVERIFY(i.contains(gbk::encode("青岛啤酒")));
        QVERIFY(i.contains(gbk::encode("是")));
        QVERIFY(i.contains("10.00")); // money as shown, not the stored count
        QVERIFY(i.indexOf(gbk::encode("青岛啤酒")) < i.indexOf(gbk::encode("雪碧"))); // list order, not sorted by name
    }

    void emptyListsExportNothing()
    {
        TestFixture fx;
        OpenTaskWindow(roomListWindow);
        click(roomListWindow, "spSkinButton3");
        QVERIFY(fx.prompts.entries.isEmpty()); // no file dialog either
    }

    // The suffix is added only when missing, and the check ignores case: 明细 becomes 明细.xls, while
    // 明细.XLS keeps its capitals.
    void itemQueryMatrix_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("name without suffix") << "明细"
                                             << "明细.xls";
        QTest::newRow("name with suffix") << "明细.xls"
                                          << "明细.xls";
        QTest::newRow("suffix in capitals") << "明细.XLS"
                                            << "明细.XLS";
    }

    void itemQueryMatrix()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        TestFixture fx;
        fx.exec("insert into sfxmb(xh,xmmc,dl,xl,dw,cbdj,yhhdj,Pyjsm) "
                "values(1,'青岛啤酒','吧台','啤酒','瓶',50000,100000,'qdpj'),"
                "(2,'果盘','收银台','果盘','份',0,380000,'gp')");
        ItemQueryWindow q;
        // Leaves out 果盘, whose category is 收银台, so its absence from the file shows that the export
        // follows the filter.
        choose(&q, "ComboBox1", "吧台");
        saveAs(fx, fx.folder() + chosen);
        click(&q, "spSkinButton2");
        QCOMPARE(fx.prompts.last(), QStringLiteral("数据已经导出"));
        const QByteArray bytes = contentOf(fx.folder() + written);
        QVERIFY(bytes.contains(gbk::encode("员工提成")));
        QVERIFY(bytes.contains(gbk::encode("青岛啤酒")));
        QVERIFY(bytes.contains("10.00"));
        QVERIFY(!bytes.contains(gbk::encode("果盘"))); // the filters apply
        // Catches a doubled suffix such as 明细.xls.xls.
        QVERIFY(!QFile::exists(fx.folder() + written + ".xls"));
    }

    void itemQueryRefusalsAndCancel()
    {
        TestFixture fx;
        ItemQueryWindow q;
        click(&q, "spSkinButton2");
        QCOMPARE(fx.prompts.last(), QStringLiteral("没有查询到您需要的数据！"));
        // The same window is used again, so the next click must query anew to find this row and
        // get as far as the file dialog.
        fx.exec("insert into sfxmb(xh,xmmc) values(1,'雪碧')");
        // Drops the earlier refusal, so the check below sees only what the cancelled export says.
        fx.prompts.clear();
        saveAs(fx, QString());
        click(&q, "spSkinButton2");
        QVERIFY(fx.prompts.texts().isEmpty());
        QVERIFY(!QFile::exists(fx.folder() + "收费项目明细.xls"));
    }
};

KARVEX_TEST(TestExports)
#include "test_exports.moc"
