// Lists longer than a page: every row reachable, nothing left open between pages.
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "core/data_module.h"
#include "core/db.h"
#include "platform/xls/grid_export.h"
#include "platform/xls/xls_reader.h"
#include "support/fixture.h"

#include <sqlite3.h>

namespace {
constexpr int kRows = 3 * DisplayModel::kPageRows + 17;

// kRows rows: iid 1…kRows, grp a few repeated words and nulls, n a quantity.
void seedLongList(TestFixture& fx)
{
    fx.exec("create table t_long (iid integer primary key, grp varchar(10), n double)");
    fx.exec("with recursive k(i) as (select 1 union all select i+1 from k where i < :rows) "
            "insert into t_long(iid, grp, n) select i, case i % 5 when 0 then null when 1 then '乙' "
            "when 2 then '甲' else 'x' || (i % 3) end, i * 0.5 from k",
        {{"rows", kRows}});
}

// The column `column` of every row, read by the whole statement at once.
QVariantList wholeColumn(const QString& sql, int column)
{
    QVariantList out;
    Query q(sql);
    q.exec();
    while (q.next())
        out << q.value(column);
    return out;
}

// Busy flag of a checkpoint that copies the whole journal back, run by a second connection.
int truncatingCheckpoint(const QString& path)
{
    sqlite3* other = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(other, "insert into t_long(grp, n) values('新', 1)", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(other, "pragma wal_checkpoint(truncate)", -1, &st, nullptr);
    const int busy = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(other);
    return busy;
}
} // namespace

class TestDisplayModel : public QObject {
    Q_OBJECT

private slots:
    void pagesReachEveryRow_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("orderKey");
        QTest::newRow("by position") << "select grp, n, iid from t_long order by n desc" << QStringList();
        QTest::newRow("by key") << "select grp, n, iid from t_long order by iid" << QStringList {"iid"};
        // Mixed directions, repeated values and nulls in the key's first column.
        QTest::newRow("by key with nulls")
            << "select grp, n, iid from t_long order by grp desc, iid" << QStringList {"grp desc", "iid"};
        QTest::newRow("by key in pinyin order")
            << "select grp, n, iid from t_long order by grp collate gbk, iid desc"
            << QStringList {"grp collate gbk", "iid desc"};
        // Key columns the statement does not select: read beside each row, never shown.
        QTest::newRow("by a key not selected")
            << "select grp, n, iid from t_long order by rowid desc" << QStringList {"rowid desc"};
        QTest::newRow("by key not selected, with nulls, in pinyin order")
            << "select grp, n, iid from t_long order by t_long.grp collate gbk desc, t_long.iid"
            << QStringList {"t_long.grp collate gbk desc", "t_long.iid"};
        QTest::newRow("by key kept off its index")
            << "select grp, n, iid from t_long order by +iid desc" << QStringList {"+iid desc"};
        QTest::newRow("by a selected and a not selected key")
            << "select grp, n, iid from t_long order by grp, rowid" << QStringList {"grp", "rowid"};
    }
    void pagesReachEveryRow()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, orderKey);
        TestFixture fx;
        seedLongList(fx);
        const QVariantList ids = wholeColumn(sql, 2);
        const QVariantList groups = wholeColumn(sql, 0);

        DisplayModel model;
        model.setStatement(sql, {}, orderKey);
        QCOMPARE(model.rowCount(), kRows);
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("grp"));
        QCOMPARE(model.heldRows(), int(DisplayModel::kPageRows));
        // "Go to the last line" first, then every row in order, as an export reads them.
        QCOMPARE(model.rawValue(kRows - 1, "iid"), ids.last());
        for (int r = 0; r < kRows; ++r) {
            QCOMPARE(model.rawValue(r, "IID"), ids[r]);
            QCOMPARE(model.rawValue(r, 0), groups[r]);
        }
        QCOMPARE(model.record(kRows - 1).value("iid"), ids.last());
        // Found again by its key after a refresh, wherever it stands.
        model.refresh();
        QCOMPARE(model.rowOf("iid", ids[kRows - 2]), kRows - 2);
        QCOMPARE(model.rowOf("iid", QVariant(qlonglong(kRows + 1))), -1);
        QCOMPARE(model.data(model.index(1, 1)).toString(), QString::number(model.rawValue(1, 1).toDouble()));
        // From the last line up, as a list scrolled back from its end reads it, the list set again as a
        // screen refreshing it sets it.
        model.setStatement(sql, {}, orderKey);
        for (int r = kRows - 1; r >= 0; --r) {
            QCOMPARE(model.rawValue(r, "iid"), ids[r]);
            QCOMPARE(model.rawValue(r, 0), groups[r]);
        }
    }

    // The list's count and its keyed pages leave out the statement's final order, and only that one: an
    // order inside brackets or quotes, or one a limit depends on, still decides the rows.
    void innerAndLimitedOrdersKept_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("orderKey");
        QTest::addColumn<int>("rows");
        QTest::newRow("limited, by key")
            << "select grp, n, iid from t_long order by iid desc limit 300" << QStringList {"iid desc"} << 300;
        QTest::newRow("limited, by position")
            << "select grp, n, iid from t_long order by n desc limit 400 offset 5" << QStringList() << 400;
        QTest::newRow("ordered subquery with a limit")
            << "select grp, n, iid from (select * from t_long order by iid desc limit 500) order by iid"
            << QStringList {"iid"} << 500;
        QTest::newRow("order in a window and in a text")
            << "select grp, n, iid, row_number() over (order by n desc) as r from t_long "
               "where coalesce(grp, '') <> 'order by n limit 1' order by grp collate gbk, iid"
            << QStringList {"grp collate gbk", "iid"} << kRows;
    }
    void innerAndLimitedOrdersKept()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, orderKey);
        QFETCH(int, rows);
        TestFixture fx;
        seedLongList(fx);
        const QVariantList ids = wholeColumn(sql, 2);
        QCOMPARE(ids.size(), rows);
        DisplayModel model;
        model.setStatement(sql, {}, orderKey);
        QCOMPARE(model.rowCount(), rows);
        for (int r = 0; r < rows; ++r)
            QCOMPARE(model.rawValue(r, "iid"), ids[r]);
        QCOMPARE(model.rawValue(rows - 1, "iid"), ids.last());
    }

    void longListHoldsFewRows()
    {
        TestFixture fx;
        fx.exec("create table t_year (iid integer primary key, v integer)");
        fx.exec("with recursive k(i) as (select 1 union all select i+1 from k where i < 60000) "
                "insert into t_year(iid, v) select i, i from k");
        DisplayModel model;
        model.setStatement("select iid, v from t_year order by iid", {}, {"iid"});
        QCOMPARE(model.rowCount(), 60000);
        qlonglong sum = 0;
        for (int r = 0; r < model.rowCount(); ++r)
            sum += model.rawValue(r, 1).toLongLong();
        QCOMPARE(sum, 60000LL * 60001LL / 2);
        QVERIFY2(model.heldRows() < 30000, qPrintable(QString::number(model.heldRows())));
    }

    void checkpointRunsWhileListIsHalfShown_data()
    {
        QTest::addColumn<QStringList>("orderKey");
        QTest::newRow("by position") << QStringList();
        QTest::newRow("by key") << QStringList {"iid"};
        QTest::newRow("by a key not selected") << QStringList {"t_long.iid"};
    }
    void checkpointRunsWhileListIsHalfShown()
    {
        QFETCH(QStringList, orderKey);
        TestFixture fx;
        seedLongList(fx);
        DisplayModel model;
        model.setStatement("select grp, n, iid from t_long order by iid", {}, orderKey);
        QTableView view;
        view.setModel(&model);
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(model.rawValue(2 * DisplayModel::kPageRows, "iid").toInt(), 2 * DisplayModel::kPageRows + 1);
        QVERIFY(model.heldRows() < kRows);

        QCOMPARE(truncatingCheckpoint(dataModule().connection.path()), 0);
        // The rest of the list still reads; the row written since comes with the next refresh.
        QCOMPARE(model.rawValue(kRows - 1, "iid").toInt(), kRows);
        model.refresh();
        QCOMPARE(model.rowCount(), kRows + 1);
    }

    void exportWritesEveryRow()
    {
        TestFixture fx;
        seedLongList(fx);
        DisplayModel model;
        model.setStatement("select iid, grp from t_long order by iid", {}, {"iid"});
        QTableView view;
        view.setModel(&model);
        QTemporaryDir dir;
        const QString file = dir.filePath("long.xls");
        WriteGridToXls(&view, file);
        const XlsSheet sheet = ReadXlsFirstSheet(file);
        QCOMPARE(sheet.rowCount(), kRows + 1); // the captions and every row
        QCOMPARE(sheet.text(kRows, 0), QString::number(kRows));
        QCOMPARE(sheet.text(DisplayModel::kPageRows + 1, 0), QString::number(DisplayModel::kPageRows + 1));
    }
};

KARVEX_TEST(TestDisplayModel)
#include "test_display_model.moc"
