// The charge-item set-up grid and its save rule: numbering, duplicates, quick codes and stock rows.
#include <QTest>

#include "catalogue/bound_grid.h"
#include "catalogue/item_setup_grid.h"
#include "catalogue_test_support.h"
#include "support/fixture.h"

namespace {
// Writes with the default role and leaves the row in edit, so several fields can be filled before
// a post. QVERIFY2 returns only from this helper: a refused write fails the test under the field's
// name, but the caller's next lines still run.
void set(BoundGridModel* m, int row, const char* field, const QVariant& v)
{
    QVERIFY2(m->setData(m->index(row, m->columnOf(field)), v), field);
}

// Uses the check-state role, which posts the row at once, unlike set(). The result is dropped, so
// callers read the outcome from the database.
void flip(BoundGridModel* m, int row, const char* field, bool on)
{
    m->setData(m->index(row, m->columnOf(field)), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

// A new grid row with the four required columns.
int newItem(ItemSetupGridWindow& grid, const QString& name, const QString& unit = QStringLiteral("瓶"))
{
    // The button starts the insert, and only then does editingRow() give the new row.
    click(&grid, "spSkinButton1");
    auto* m = SetupRows(&grid);
    const int row = m->editingRow();
    set(m, row, "xmmc", name);
    set(m, row, "dl", "吧台");
    set(m, row, "xl", "啤酒");
    set(m, row, "dw", unit);
    // The row is still unsaved here: the caller posts it through post(), a flag flip or the save
    // button.
    return row;
}
} // namespace

class TestItemSetup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newRowRule()
    {
        TestFixture fx;
        // Starts at number 4 rather than 1, so that the new row's 5 shows it follows the existing
        // number and is not the row count plus one, which would give 2.
        fx.exec("insert into sfxmb(xh,xmmc,dl,xl,dw) values(4,'雪碧','吧台','啤酒','瓶')");
        ItemSetupGridWindow grid;
        auto* m = SetupRows(&grid);
        click(&grid, "spSkinButton1");
        QCOMPARE(SetupGrid(&grid)->currentIndex().column(), m->columnOf("xmmc"));
        set(m, m->editingRow(), "xmmc", "可乐");
        QVERIFY(!m->post()); // required columns missing: refused without a word
        QVERIFY(fx.prompts.texts().isEmpty());
        QVERIFY(m->isInserting());
        // Drops the half-filled row, so that newItem() below starts one of its own.
        SetupRows(&grid)->cancelEdit();

        int row = newItem(grid, "雪碧");
        // A post refused for a duplicate name keeps the row in edit, which is why the same row
        // number can be renamed and saved below.
        QVERIFY(!m->post());
        QCOMPARE(fx.prompts.last(), QStringLiteral("项目名称相同不能保存！"));
        set(m, row, "xmmc", "  青岛啤酒(大) ");
        set(m, row, "cbdj", "4.5");
        flip(m, row, "Sfcykc", true); // the flip posts the row
        QVERIFY(!m->isEditing());
        // Amounts are stored times 10000, so 4.5 becomes 45000. The name keeps its outer blanks
        // while the code built from it skips them, and the two amounts that were not typed are
        // stored as 0.
        QCOMPARE(fx.scalar("select xh||'|'||Pyjsm||'|'||cbdj||'|'||yhhdj||'|'||Ygtc||'|'||Sfcykc from sfxmb where "
                           "xmmc='  青岛啤酒(大) '")
                     .toString(),
            QStringLiteral("5|QDPJ(D)|45000|0|0|1"));
        // The stock row takes the subcategory as cplb and the cost price as dj, and starts with
        // quantity 0.
        QCOMPARE(fx.scalar("select cplb||'|'||pyjsm||'|'||dw||'|'||dj||'|'||kcsl from cpkcb").toString(),
            QStringLiteral("啤酒|QDPJ(D)|瓶|45000|0.0"));
    }

    void saveThatFailsCancelsTheEdit()
    {
        TestFixture fx;
        fx.exec("insert into sfxmb(xh,xmmc,dl,xl,dw) values(1,'雪碧','吧台','啤酒','瓶')");
        ItemSetupGridWindow grid;
        newItem(grid, "雪碧");
        // The save button differs from post(): when the save rule refuses, the edit is cancelled
        // and the new row disappears, which leaves only the seeded one.
        click(&grid, "spSkinButton2");
        QCOMPARE(fx.prompts.last(), QStringLiteral("项目名称相同不能保存！"));
        QVERIFY(!SetupRows(&grid)->isEditing());
        QCOMPARE(SetupRows(&grid)->rowCount(), 1);
    }

    void stockRowFailureLeavesNeither()
    {
        TestFixture fx;
        ItemSetupGridWindow grid;
        // The unit has twelve characters, too many for the stock row. The item is posted by the
        // flag flip, and the failing stock row must take the item's insert back with it.
        const int row = newItem(grid, "啤酒桶", "一打十二瓶装的大号纸箱子");
        SetupRows(&grid)->setData(
            SetupRows(&grid)->index(row, SetupRows(&grid)->columnOf("Sfcykc")), Qt::Checked, Qt::CheckStateRole);
        QVERIFY(fx.prompts.last().contains("单位"));
        QCOMPARE(fx.count("sfxmb"), 0);
        QCOMPARE(fx.count("cpkcb"), 0);
    }

    void editedRowRecomputesCodeAndStockRow()
    {
        TestFixture fx;
        // The code 'own' could not come from the name, so finding XB afterwards proves that
        // posting an edited row computes the code again.
        fx.exec(
            "insert into sfxmb(xh,xmmc,dl,xl,dw,cbdj,Sfcykc,Pyjsm) values(7,'雪碧','吧台','啤酒','瓶',20000,1,'own')");
        fx.exec(
            "insert into sfxmb(xh,xmmc,dl,xl,dw,cbdj,Sfcykc,Pyjsm) values(8,'可乐','吧台','啤酒','瓶',20000,0,'kl')");
        // Quantity 6 is there to be preserved: the post may refresh the other columns of the stock
        // row but not this one.
        fx.exec("insert into cpkcb(xmmc,cplb,dw,dj,kcsl,pyjsm) values('雪碧','啤酒','瓶',20000,6,'own')");
        ItemSetupGridWindow grid;
        auto* m = SetupRows(&grid);
        set(m, 0, "cbdj", "3");
        set(m, 0, "xl", "饮料");
        QVERIFY(m->post());
        // An edited row keeps its number 7; only new rows are numbered.
        QCOMPARE(fx.scalar("select xh||'|'||Pyjsm||'|'||cbdj from sfxmb where xmmc='雪碧'").toString(),
            QStringLiteral("7|XB|30000"));
        QCOMPARE(fx.scalar("select cplb||'|'||pyjsm||'|'||dj||'|'||kcsl from cpkcb where xmmc='雪碧'").toString(),
            QStringLiteral("饮料|XB|30000|6.0"));
        // Stock turned on for an item without a stock row creates it empty.
        flip(m, 1, "Sfcykc", true);
        QCOMPARE(fx.scalar("select kcsl from cpkcb where xmmc='可乐'").toDouble(), 0.0);
        // Turned off: an empty stock row goes, one that holds stock stays.
        flip(m, 1, "Sfcykc", false);
        QCOMPARE(fx.count("cpkcb", "xmmc='可乐'"), 0);
        // This row still holds 6, so it survives, yet the flag on the item is cleared all the
        // same.
        flip(m, 0, "Sfcykc", false);
        QCOMPARE(fx.count("cpkcb", "xmmc='雪碧'"), 1);
        QCOMPARE(fx.scalar("select Sfcykc from sfxmb where xmmc='雪碧'").toInt(), 0);
    }

    void deleteRenumbersAndKeepsStockRows()
    {
        TestFixture fx;
        fx.exec("insert into sfxmb(xh,xmmc) values(1,'a'),(2,'b'),(3,'c')");
        fx.exec("insert into cpkcb(xmmc) values('b')");
        ItemSetupGridWindow grid;
        SetupGrid(&grid)->setCurrentIndex(SetupRows(&grid)->index(1, 1));
        // No answer is queued, and the fixture then takes a question as Yes.
        click(&grid, "spSkinButton3");
        QCOMPARE(fx.prompts.last(), QStringLiteral("您确定要删除项目名称为：b的记录吗？"));
        // Deleting b closes the gap, so c moves from 3 to 2. The inner select fixes the order in
        // which the names are joined.
        QCOMPARE(fx.scalar("select group_concat(xmmc||xh) from (select * from sfxmb order by iid)").toString(),
            QStringLiteral("a1,c2"));
        QCOMPARE(fx.count("cpkcb"), 1);
        // A queued answer serves one question only, so the first click is refused and the second
        // one below goes through.
        fx.prompts.answer(false);
        click(&grid, "spSkinButton5");
        QCOMPARE(fx.prompts.last(), QStringLiteral("您确定要清空所有项目记录吗？"));
        QCOMPARE(fx.count("sfxmb"), 2);
        click(&grid, "spSkinButton5");
        QCOMPARE(fx.count("sfxmb"), 0);
        // Clearing all items from this grid leaves their stock rows, just as deleting a single
        // item does.
        QCOMPARE(fx.count("cpkcb"), 1);
    }

    void findByExactName()
    {
        TestFixture fx;
        fx.exec("insert into sfxmb(xh,xmmc) values(1,'青岛啤酒'),(2,'雪碧'),(3,'雪碧大瓶')");
        ItemSetupGridWindow grid;
        auto answer = [&](const QString& text) {
            fx.prompts.onDialog([text](QDialog* d) {
                // QCOMPARE expands to a plain return, which does not compile in a lambda returning
                // int, hence the inner void lambda.
                [&] { QCOMPARE(d->windowTitle(), QStringLiteral("提示")); }();
                d->findChild<QLineEdit*>("Edit1")->setText(text);
                return int(QDialog::Accepted);
            });
            click(&grid, "spSkinButton4");
        };
        answer("雪碧");
        QCOMPARE(SetupGrid(&grid)->currentIndex().row(), 1);
        QCOMPARE(SetupGrid(&grid)->currentIndex().column(), SetupRows(&grid)->columnOf("xmmc"));
        // The start of two names but the whole of none, so nothing is found.
        answer("雪");
        QCOMPARE(fx.prompts.last(), QStringLiteral("没有找到您需要的记录,请重新输入完整的项目名称"));
        // Forgets the message above, so that the last check sees only what the empty search text
        // causes, which is nothing.
        fx.prompts.clear();
        answer("");
        QVERIFY(fx.prompts.texts().isEmpty());
    }
};

KARVEX_TEST(TestItemSetup)
#include "test_item_setup.moc"
