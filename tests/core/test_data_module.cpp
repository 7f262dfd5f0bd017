// The database file, statements, transactions and the bound tables' save rules.
#include <QFile>
#include <QTest>

#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "support/fixture.h"

namespace {
// A row can be refused with an empty message, so an empty result could not stand for success; this
// marker differs from the rules' texts.
const QString kSaved = QStringLiteral("(saved)");

// The refusal's message when the row is refused, kSaved when it is saved.
QString refusalOf(BoundTable& table, const QVariantMap& row)
{
    // Only SaveRefused is turned into a text. A DbError from the insert leaves this helper, so a
    // broken statement is not mistaken for a rule's refusal.
    try {
        table.insert(BoundRow(row));
        return kSaved;
    } catch (const SaveRefused& refusal) {
        return refusal.message();
    }
}
} // namespace

// Each test starts with its own TestFixture, which leaves the shared dataModule() open on a new
// database file. Tests that close that database open it again before they end, because the
// fixture's helpers and the data module work on the same connection.
class TestDataModule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newDatabaseHasSchemaAndSeedRows()
    {
        TestFixture fx;
        QVERIFY(QFile::exists(fx.dbPath()));
        // The table's name is the failure message, so a failed run tells which one is absent.
        for (const char* t : {"userk", "yhqxb", "fcd", "scd", "yhczrz", "test3", "ccb", "ckglb", "dycsb", "xsb",
                 "ftlxb", "dwb", "gwmcb", "bmmcb", "xlb", "dlb", "ftb", "sfxmb", "cpkcb", "tcmlb", "tcszb"})
            QVERIFY2(fx.scalar(QStringLiteral("select count(*) from sqlite_master where type='table' and name=:name"),
                           {{"name", QString::fromLatin1(t)}})
                         .toInt()
                    == 1,
                t);
        QCOMPARE(fx.count("dlb"), 3);
        // SQLite has no built-in collation called gbk, so this query also fails if the connection
        // did not register one.
        QCOMPARE(
            fx.scalar("select dllx from dlb order by dllx collate gbk limit 1").toString(), QStringLiteral("吧台"));
        QCOMPARE(fx.scalar("select bz from ckglb").toString(), QStringLiteral("是"));
        QCOMPARE(fx.count("dycsb"), 1);
        QCOMPARE(fx.count("xsb"), 1);
        QCOMPARE(fx.count("test3"), 1);
        QVERIFY(fx.scalar("select ygbh from test3").toString().startsWith("$argon2"));
        QCOMPARE(fx.count("ccb"), 2);
        // WAL mode and the application id are stored in the file, while synchronous belongs to the
        // connection and has to be set at each opening.
        QCOMPARE(fx.scalar("pragma journal_mode").toString(), QStringLiteral("wal"));
        QCOMPARE(fx.scalar("pragma synchronous").toInt(), 2); // FULL
        QCOMPARE(fx.scalar("pragma application_id").toInt(), kApplicationId);
    }

    // A new database has no rows in ftlxb, so the one row inserted here is the marker: a count of
    // 0 after reopening would mean the file had been created afresh.
    void existingDatabaseIsOpenedAsItIs()
    {
        TestFixture fx;
        fx.exec("insert into ftlxb(ftlx) values('豪华')");
        dataModule().CloseDatabase();
        dataModule().OpenDatabase(fx.dbPath());
        QCOMPARE(fx.count("ftlxb"), 1);
    }

    void foreignFileIsRefusedAndLeftUntouched_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text file") << QByteArray("hello, not a database\n");
        // SQLite itself accepts an empty file as a new database, so the refusal has to come from
        // the program's own check.
        QTest::newRow("empty file") << QByteArray();
        // This value is a marker, not file content: the test builds a real database with one table
        // when it meets it.
        QTest::newRow("other sqlite database") << QByteArray("sqlite");
    }
    void foreignFileIsRefusedAndLeftUntouched()
    {
        QFETCH(QByteArray, content);
        TestFixture fx;
        dataModule().CloseDatabase();
        const QString path = fx.folder() + "foreign.db";
        if (content == "sqlite") {
            Connection c;
            c.open(path);
            c.execute("create table t(a)");
            // Closing first brings the file to its final state, so the bytes read below are the
            // ones OpenDatabase will meet.
            c.close();
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        QFile before(path);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        before.close();
        // Switching a file to WAL mode already changes its header, so the byte comparison below
        // also catches a setting applied before the file was recognised.
        QVERIFY_THROWS_EXCEPTION(DbError, dataModule().OpenDatabase(path));
        QFile after(path);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), bytes);
        QVERIFY(!QFile::exists(path + "-wal"));
        // The refused opening leaves the module without the fixture's database, so it is put back
        // here.
        dataModule().OpenDatabase(fx.dbPath());
    }

    // An aggregate over an empty table still yields one row, holding null. The reads turn that
    // null into 0 or an empty text, but a field name the result does not have is an error.
    void fieldReadsFollowTheAggregateConvention()
    {
        TestFixture fx;
        Query q("select max(xh) as expr1000 from ftb");
        QVERIFY(q.first());
        QCOMPARE(q.toInt("expr1000"), 0);
        QCOMPARE(q.str("expr1000"), QString(""));
        // QString compares a null and an empty string as equal, so the line above cannot tell them
        // apart; this one requires a string that is not null.
        QVERIFY(!q.str("expr1000").isNull());
        QVERIFY_THROWS_EXCEPTION(DbError, q.str("nosuchfield"));
        QVERIFY_THROWS_EXCEPTION(DbError, Query("select * from nosuchtable").exec());
    }

    void valuesRoundTripThroughTheirCodecs()
    {
        TestFixture fx;
        Query ins("insert into tcszb(tcmc, yfhdj, djrq, sl) values(:tcmc, :yfhdj, :djrq, :sl)");
        ins.bind("tcmc", QStringLiteral("套餐A"))
            .bind("yfhdj", Money::parse("12.3456").value())
            .bind("djrq", QDateTime(QDate(2026, 12, 20), QTime(0, 0)))
            .bind("sl", 1.5)
            .exec();
        // Midnight is written out in full, which keeps stored times the same length and lets them
        // be compared as text.
        QCOMPARE(fx.scalar("select djrq from tcszb").toString(), QStringLiteral("2026-12-20 00:00:00"));
        // Money is kept as a whole number of ten-thousandths: 12.3456 becomes 123456.
        QCOMPARE(fx.scalar("select yfhdj from tcszb").toLongLong(), 123456LL);
        // SQLite lets a value keep a type other than the column's, so the stored type is checked
        // as well as the number.
        QCOMPARE(fx.scalar("select typeof(yfhdj) from tcszb").toString(), QStringLiteral("integer"));
        // A range condition on the stored text finds the row.
        QCOMPARE(fx.count("tcszb", "djrq >= :from and djrq < :before",
                     {{"from", QDate(2026, 12, 20)}, {"before", QDate(2026, 12, 21)}}),
            1);
        Query q("select * from tcszb where tcmc = :tcmc");
        // The lower-case a finds the row stored with a capital A, because the column compares
        // without case.
        q.bind("tcmc", QStringLiteral("套餐a"));
        QVERIFY(q.first());
        QCOMPARE(q.money("yfhdj").format(4), QStringLiteral("12.3456"));
        QCOMPARE(q.dateTime("djrq"), QDateTime(QDate(2026, 12, 20), QTime(0, 0)));
        QCOMPARE(q.dbl("sl"), 1.5);
        // Sums of money stay exact.
        for (int i = 0; i < 9; ++i)
            Query("insert into tcszb(tcmc, yfhdj) values('x', :yfhdj)").bind("yfhdj", Money::fromDouble(0.1)).exec();
        // Nine times 0.1 is nine times 1000 in ten-thousandths, so the sum is exactly 9000; added
        // up as doubles it would come to slightly less than 0.9.
        QCOMPARE(Money::fromVariant(fx.scalar("select sum(yfhdj) from tcszb where tcmc='x'")).format(2),
            QStringLiteral("0.90"));
    }

    void textComparesWithoutCase()
    {
        TestFixture fx;
        fx.exec("insert into ftb(fjh, fjmc, fjzt) values('A01', 'A01 大厅', '空闲')");
        QCOMPARE(fx.count("ftb", "fjh = 'a01'"), 1);
        QCOMPARE(fx.count("ftb", "fjh like 'a%'"), 1);
    }

    void transactionsAreAllOrNothing()
    {
        TestFixture fx;
        {
            Transaction t;
            fx.exec("insert into ftlxb(ftlx) values('a')");
            // No commit: the guard rolls back.
        }
        QCOMPARE(fx.count("ftlxb"), 0);
        // The failing insert throws before commit is reached, and unwinding destroys the guard,
        // which rolls back the good insert too.
        try {
            Transaction t;
            fx.exec("insert into ftlxb(ftlx) values('a')");
            Query("insert into nosuchtable values(1)").exec();
            t.commit();
        } catch (const DbError&) {
        }
        QCOMPARE(fx.count("ftlxb"), 0);
        {
            // Nested guards work within one database transaction. The inner commit ends only its
            // own scope, and the outer one must commit as well.
            Transaction outer;
            {
                Transaction inner;
                fx.exec("insert into ftlxb(ftlx) values('b')");
                inner.commit();
            }
            outer.commit();
        }
        QCOMPARE(fx.count("ftlxb"), 1);
        // An inner rollback undoes the whole outer scope.
        bool threw = false;
        try {
            Transaction outer;
            fx.exec("insert into ftlxb(ftlx) values('c')");
            {
                Transaction inner;
            }
            // The inner guard ended without a commit, so nothing is left to keep. This commit
            // throws instead of reporting success, and the count stays at the one row 'b'.
            outer.commit();
        } catch (const DbError&) {
            threw = true;
        }
        QVERIFY(threw);
        QCOMPARE(fx.count("ftlxb"), 1);
        // A transaction left open by the failure would make the guards below count as nested ones.
        QVERIFY(!dataModule().connection.inTransaction());

        // A multi-row write that fails on its last row is undone alone, from a statement journal held in
        // memory (here larger than SQLite's own 64 KiB limit); the transaction goes on.
        QVERIFY(Connection::statementJournalsInMemory());
        {
            Transaction t;
            fx.exec("insert into ftlxb(ftlx) values('kept')");
            // Rows 1 to 2999 multiply by 1 and succeed; row 3000 multiplies 999999999999 by 1e12,
            // which does not fit in 64 bits, so it fails last. At over 100 characters a row, some
            // 300 KB has been written by then. The count of 2 is 'b' plus 'kept'.
            QVERIFY_THROWS_EXCEPTION(DbError,
                Exec("insert into ftlxb(ftlx) with recursive n(i) as (select 1 union all select i+1 from n "
                     "where i<3000) select printf('%0100d', i) || money_times(999999999999, "
                     "case when i<3000 then 1 else 1e12 end) from n"));
            QCOMPARE(fx.count("ftlxb"), 2);
            t.commit();
        }
        // A statement journal far larger than the part held in memory goes on to a file and the write
        // succeeds (this SQLite failed such writes with "database or disk is full" past a larger spill size).
        fx.exec("create table journal_probe(a integer primary key, b text unique)");
        {
            Transaction t;
            Exec("insert into journal_probe(b) with recursive n(i) as (select 1 union all select i+1 from n "
                 "where i<100000) select printf('%080d', i) from n");
            // The values are digits, so lower() leaves them as they are, yet the statement
            // rewrites 100000 rows of 80 characters, about 8 MB, in a unique column.
            Exec("update journal_probe set b=lower(b)");
            QCOMPARE(fx.count("journal_probe"), 100000);
        } // rolled back
        QCOMPARE(fx.count("ftlxb"), 2);
    }

    void errorsNameTheOperationTheyBroke()
    {
        TestFixture fx;
        auto failure = [] {
            try {
                Query("insert into nosuchtable values(1)").exec();
            } catch (const DbError& e) {
                return e;
            }
            return DbError(QStringLiteral("no error"), QStringLiteral("none"));
        };
        // Outside a named guard: no operation, the log text is the driver's text.
        DbError plain = failure();
        QVERIFY(plain.text().contains("nosuchtable"));
        QVERIFY(plain.operation().isEmpty());
        QCOMPARE(plain.context(), plain.text());

        QString innerName, outerName, commitName;
        try {
            Transaction outer("checkout");
            fx.exec("insert into ftlxb(ftlx) values('a')");
            {
                Transaction inner(dataModule().connection, "card payment");
                // While two named guards are open, the inner name is the one reported.
                innerName = failure().operation();
                inner.commit();
            }
            outerName = failure().operation(); // the inner guard is closed again
            {
                Transaction inner;
            } // an unnamed one rolls the whole back ...
            // This is the statement that throws, after the unnamed guard has rolled the work back.
            // The error's context puts the operation before the driver's text, as in "checkout:
            // ...".
            outer.commit();
        } catch (const DbError& e) {
            commitName = e.operation(); // ... and its failing commit still names the outer work
            QCOMPARE(e.context(), "checkout: " + e.text());
        }
        QCOMPARE(innerName, QStringLiteral("card payment"));
        QCOMPARE(outerName, QStringLiteral("checkout"));
        QCOMPARE(commitName, QStringLiteral("checkout"));
        QCOMPARE(fx.count("ftlxb"), 0);
        QVERIFY(failure().operation().isEmpty()); // every guard is closed
    }

    // A statement run again comes from the connection's cache: a second live use of the same text gets its
    // own, a parameter of one use never reaches the next, and a reopened database prepares afresh.
    void preparedStatementsAreReusedSafely()
    {
        TestFixture fx;
        fx.exec("insert into dlb(dllx) values('零食')");
        // Both loops below must use exactly this text, as the cache finds a statement by its SQL.
        const QString sql = QStringLiteral("select dllx from dlb where dllx<> :skip order by dllx collate gbk");
        const int rows = fx.count("dlb");
        for (int round = 0; round < 2; ++round) {
            Query outer(sql);
            outer.bind("skip", "").exec();
            int pairs = 0;
            while (outer.next()) {
                // If both queries shared one prepared statement, running the inner one would reset
                // the outer and break its loop.
                Query inner(sql); // the outer one is still stepping
                inner.bind("skip", outer.str("dllx")).exec();
                while (inner.next())
                    ++pairs;
            }
            // The outer query skips only an empty name and gives every row; each inner one leaves
            // out the outer's row. With the 3 seeded rows and the one added, that is 4 * 3 = 12
            // pairs. The second round repeats this with statements from the cache.
            QCOMPARE(pairs, rows * (rows - 1));
        }
        const int cached = dataModule().connection.cachedStatements();
        QCOMPARE(Scalar(sql, {{"skip", "x"}}).isValid(), true);
        // Running a text that is already cached must not add another entry.
        QCOMPARE(dataModule().connection.cachedStatements(), cached);

        // Left unbound, a parameter is null again, not what the last use bound.
        const QString probe = QStringLiteral("select :v is null as unbound");
        QCOMPARE(Scalar(probe, {{"v", 5}}).toInt(), 0);
        // SQLite keeps bound values when a statement is reset, so they have to be cleared before
        // the next use; otherwise the 5 would still be there and this would give 0.
        QCOMPARE(Scalar(probe).toInt(), 1);

        // A statement that failed comes back usable.
        const QString insert = QStringLiteral("insert into dlb(dllx) values(:dllx)");
        // The trigger refuses one value only, so the same statement text can fail first and then
        // succeed.
        fx.exec("create trigger refuse before insert on dlb when new.dllx='坏' begin select raise(abort,'no'); end");
        QVERIFY_THROWS_EXCEPTION(DbError, Exec(insert, {{"dllx", "坏"}}));
        QCOMPARE(Exec(insert, {{"dllx", "好"}}), 1);

        // A grid's model takes its statement with it and can scroll back.
        DisplayModel model;
        model.setStatement(sql, {{"skip", ""}});
        QCOMPARE(model.rowCount(), rows + 1);
        // Reading the last row before row 0 makes the model go back over rows it has already
        // passed.
        QCOMPARE(model.data(model.index(rows, 0)).isValid(), true);
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("吧台"));
        model.refresh();
        QCOMPARE(model.rowCount(), rows + 1);

        const QString path = dataModule().connection.path();
        dataModule().CloseDatabase();
        // SQLite does not fully close a connection that still has prepared statements, so the
        // cache must be emptied on closing.
        QCOMPARE(dataModule().connection.cachedStatements(), 0);
        dataModule().OpenDatabase(path);
        QCOMPARE(fx.count("dlb"), rows + 1);
    }

    // A commit stays in the journal until the program is idle for a moment; then it reaches the database file.
    void idleProgramCheckpointsTheJournal()
    {
        TestFixture fx;
        // The limit is counted in journal pages and is ten times SQLite's default, so one small
        // commit does not move the journal into the file by itself.
        QCOMPARE(fx.scalar("pragma wal_autocheckpoint").toInt(), 10000);
        auto mainFileHas = [&fx](const QString& name) {
            const QString copy = fx.folder() + QStringLiteral("main-only.db");
            // QFile::copy does not overwrite, and this lambda runs repeatedly while the test
            // waits, so the previous copy has to go first.
            QFile::remove(copy);
            QFile::copy(fx.dbPath(), copy); // the file alone, without its journal
            Connection c;
            bool found = false;
            try {
                c.open(copy);
                Query q(c, QStringLiteral("select count(*) as n from dlb where dllx= :dllx"));
                q.bind("dllx", name).exec();
                found = q.next() && q.toInt("n") == 1;
            } catch (const DbError&) {
                // a file without the schema yet
            }
            return found;
        };
        {
            Transaction t;
            Exec("insert into dlb(dllx) values('夜宵')");
            t.commit();
        }
        QVERIFY(!mainFileHas("夜宵"));
        // The macro keeps processing events between its tries, which gives the program its idle
        // moment; a blocking sleep would not.
        QTRY_VERIFY_WITH_TIMEOUT(mainFileHas("夜宵"), 5000);
    }

    // The SQL functions give exactly what the C++ side computes, fast paths included.
    void sqlFunctionsMatchTheCodeSide()
    {
        TestFixture fx;
        // Zero, both signs, amounts that need rounding and large ones are paired with whole and
        // fractional factors. The largest product, 999999999999 * 99999, is just under 1e17 and
        // still fits in 64 bits.
        const QList<qint64> amounts = {0, 1, 5, -5, 123456, -987654321, 999999999999LL};
        const QList<double> factors = {0, -0.0, 1, -1, 2, -2, 3, 8, 9.5, 0.85, 7.25, 10, 99999, -99999, 0.1 + 0.2};
        for (qint64 a : amounts) {
            for (double f : factors) {
                const QVariantMap p {{"a", a}, {"f", f}};
                QCOMPARE(fx.scalar("select money_times(:a, :f)", p).toLongLong(), Money::fromRaw(a).times(f).raw());
                QCOMPARE(fx.scalar("select money_discounted(:a, :f)", p).toLongLong(),
                    Money::fromRaw(a).discounted(f).raw());
            }
        }
        for (const QVariant& v :
            {QVariant(qlonglong(1)), QVariant(qlonglong(0)), QVariant(qlonglong(-3)), QVariant(0.4), QVariant(2.5),
                QVariant("是"), QVariant("否"), QVariant("y"), QVariant("TRUE"), QVariant("0"), QVariant()}) {
            // Numbers, texts and null go through both sides, so a flag or an amount read in SQL
            // cannot differ from the same value read in C++.
            QCOMPARE(fx.scalar("select yes(:v)", {{"v", v}}).toInt() == 1, FlagOf(v));
            QCOMPARE(fx.scalar("select money(:v)", {{"v", v}}).toLongLong(), Money::fromVariant(v).raw());
        }
        QCOMPARE(fx.scalar("select db_date('2026-12-20 19:05:09')").toString(), QString("2026-12-20"));
        // A time without a date falls on 1899-12-30, day zero of OLE Automation dates. Text that
        // is no date gives null, not an error.
        QCOMPARE(fx.scalar("select db_date('19:05:09')").toString(), QString("1899-12-30"));
        QVERIFY(fx.scalar("select db_date('x')").isNull());
    }

    void autoincrementNeverReusesAKey()
    {
        TestFixture fx;
        fx.exec("insert into ftlxb(ftlx) values('a')");
        fx.exec("insert into ftlxb(ftlx) values('b')");
        fx.exec("delete from ftlxb where ftlx='b'");
        fx.exec("insert into ftlxb(ftlx) values('c')");
        // The rows got keys 1 and 2, and 2 was deleted. A plain integer primary key would hand out
        // 2 again; autoincrement goes on to 3.
        QCOMPARE(fx.scalar("select iid from ftlxb where ftlx='c'").toInt(), 3);
    }

    void roomSaveRule()
    {
        TestFixture fx;
        // insert returns the new row's iid, which the checks use to read back what the save rule
        // filled in.
        auto post = [](const QVariantMap& m) { return dataModule().rooms.insert(BoundRow(m)); };
        const qint64 first = post({{"fjh", "A01"}, {"fjmc", "A01 大厅"}, {"fjzt", "空闲"}});
        QCOMPARE(fx.scalar("select xh from ftb where iid=:iid", {{"iid", first}}).toInt(), 1);
        // No edrs was given, so the rule put in 4; the second room below brings its own 8, which
        // is kept.
        QCOMPARE(fx.scalar("select edrs from ftb where iid=:iid", {{"iid", first}}).toInt(), 4);
        // Same label in another case: refused with the rule's text, which the rule itself never shows.
        BoundTable& rooms = dataModule().rooms;
        // The room number is new and only the name clashes; in the next check it is the other way
        // round. Each message can therefore come from one rule only.
        QCOMPARE(refusalOf(rooms, {{"fjh", "A02"}, {"fjmc", "a01 大厅"}, {"fjzt", "空闲"}}),
            QStringLiteral("餐台名称相同不能保存！"));
        QCOMPARE(refusalOf(rooms, {{"fjh", "a01"}, {"fjmc", "A01 小厅"}, {"fjzt", "空闲"}}),
            QStringLiteral("餐台号相同不能保存！"));
        // An empty required field refuses without a message.
        QCOMPARE(refusalOf(rooms, {{"fjh", ""}, {"fjmc", "B"}, {"fjzt", "空闲"}}), QString());
        // The rules report by throwing. Showing the text is left to the caller, so no prompt may
        // have appeared.
        QVERIFY(fx.prompts.texts().isEmpty());
        const qint64 second = post({{"fjh", "A02"}, {"fjmc", "A02 小厅"}, {"fjzt", "空闲"}, {"edrs", 8}});
        // The three refused rows used up no number: the second saved room gets 2.
        QCOMPARE(fx.scalar("select xh from ftb where iid=:iid", {{"iid", second}}).toInt(), 2);
        QCOMPARE(fx.scalar("select edrs from ftb where iid=:iid", {{"iid", second}}).toInt(), 8);
        QCOMPARE(fx.count("ftb"), 2);
    }

    void consumptionLinesAreNumberedPerRoom()
    {
        TestFixture fx;
        // If the numbering ran across rooms, the lines of A01 would start at 8 after this one.
        fx.exec("insert into ftxhmxlsb(fjh, xh, xmmc) values('B01', 7, 'x')");
        BoundRow row(QVariantMap {{"fjh", "A01"}, {"xmmc", "可乐"}});
        dataModule().roomLines.insert(row);
        // The same row object is inserted twice, and the second insert must still work out a new
        // number, not repeat 1.
        dataModule().roomLines.insert(row);
        QCOMPARE(fx.scalar("select group_concat(xh) from (select xh from ftxhmxlsb where fjh='A01' order by iid)")
                     .toString(),
            QStringLiteral("1,2"));
    }

    void otherSaveRules_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("message");
        // A negative quantity is accepted; zero is the only number refused in these rows.
        QTest::newRow("stock in -2") << "stockIn" << QVariantMap {{"xmmc", "啤酒"}, {"rksl", -2.0}} << true << "";
        QTest::newRow("stock in 0") << "stockIn" << QVariantMap {{"xmmc", "啤酒"}, {"rksl", 0.0}} << false
                                    << "入库数量不能为0";
        QTest::newRow("stock in no name")
            << "stockIn" << QVariantMap {{"xmmc", ""}, {"rksl", 1.0}} << false << "项目名称不能为空！";
        QTest::newRow("stock out 0") << "stockOut" << QVariantMap {{"xmmc", "啤酒"}, {"cksl", 0.0}} << false
                                     << "出库数量不能为0";
        QTest::newRow("stock out 3") << "stockOut" << QVariantMap {{"xmmc", "啤酒"}, {"cksl", 3.0}} << true << "";
        QTest::newRow("card type empty") << "cardTypes" << QVariantMap {{"klx", ""}} << false << "会员类型不能为空！";
        QTest::newRow("card type") << "cardTypes" << QVariantMap {{"klx", "金卡"}} << true << "";
        // Refused without a message: the empty text expected here differs from kSaved, so the case
        // still tells a refusal from a save.
        QTest::newRow("company no number")
            << "signCompanies" << QVariantMap {{"dwbh", ""}, {"dwmc", "某公司"}} << false << "";
        QTest::newRow("company") << "signCompanies" << QVariantMap {{"dwbh", "01"}, {"dwmc", "某公司"}} << true << "";
    }
    void otherSaveRules()
    {
        QFETCH(QString, table);
        QFETCH(QVariantMap, row);
        QFETCH(bool, saved);
        QFETCH(QString, message);
        TestFixture fx;
        // A table name that is not one of the first three falls through to signCompanies, so a new
        // case for another table needs its own branch here.
        BoundTable* t = table == "stockIn" ? &dataModule().stockIn
            : table == "stockOut"          ? &dataModule().stockOut
            : table == "cardTypes"         ? &dataModule().cardTypes
                                           : &dataModule().signCompanies;
        QCOMPARE(refusalOf(*t, row), saved ? kSaved : message);
        QVERIFY(fx.prompts.texts().isEmpty());
        // A refused row must leave nothing behind, so the table is counted as well as the message
        // compared.
        QCOMPARE(fx.count(t->table()), saved ? 1 : 0);
    }

    void defaultsAndDuplicatesOfCardTypesAndCompanies()
    {
        TestFixture fx;
        dataModule().cardTypes.insert(BoundRow(QVariantMap {{"klx", "金卡"}}));
        // The row names only the card type; the discount of 10 and the rate of 0 are filled in on
        // saving.
        QCOMPARE(fx.scalar("select zk from fyklxb").toDouble(), 10.0);
        QCOMPARE(fx.scalar("select jfl from fyklxb").toDouble(), 0.0);
        QCOMPARE(refusalOf(dataModule().cardTypes, {{"klx", "金卡"}}), QStringLiteral("会员类型相同不能保存！"));
        dataModule().signCompanies.insert(BoundRow(QVariantMap {{"dwbh", "01"}, {"dwmc", "甲公司"}}));
        QCOMPARE(fx.scalar("select zkd from qddwb").toDouble(), 10.0);
        // The number 02 is free, so the refusal comes from the name alone.
        QCOMPARE(refusalOf(dataModule().signCompanies, {{"dwbh", "02"}, {"dwmc", "甲公司"}}),
            QStringLiteral("签单单位名称相同不能保存！"));
    }

    void calculatedFieldsAndColumnSizes()
    {
        TestFixture fx;
        QCOMPARE(StockValue(Money::fromDouble(2.5), 3).format(2), QStringLiteral("7.50"));
        // The second argument is taken from the first: 8 - 10 = -2, so a shortage is negative.
        QCOMPARE(StocktakingSurplus(8, 10), -2.0);
        QCOMPARE(dataModule().ColumnSize("sfxmb", "xmmc"), 80);
        QCOMPARE(dataModule().ColumnSize("cpkcb", "dw"), 10);
        // A money column has no text length, and 0 says so.
        QCOMPARE(dataModule().ColumnSize("sfxmb", "cbdj"), 0);
        QVERIFY(dataModule().MoneyColumns().contains("yhhdj"));
        QVERIFY(!dataModule().MoneyColumns().contains("sl"));
    }

    void displayModelFormatsMoney()
    {
        TestFixture fx;
        fx.exec("insert into sfxmb(xmmc, yhhdj, cbdj) values('可乐', :yhhdj, :cbdj)",
            {{"yhhdj", QVariant::fromValue(Money::fromDouble(5))},
                {"cbdj", QVariant::fromValue(Money::fromDouble(2.345))}});
        DisplayModel m;
        m.setStatement("select xmmc, yhhdj, cbdj from sfxmb where xmmc like :xmmc", {{"xmmc", "可%"}});
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.data(m.index(0, 1)).toString(), QStringLiteral("5.00"));
        // 2.345 is stored as 23450 and shown as 2.34, so this half is not rounded up.
        QCOMPARE(m.data(m.index(0, 2)).toString(), QStringLiteral("2.34"));
        // The display text has two decimals, while rawValue gives the stored ten-thousandths: 5 is
        // 50000.
        QCOMPARE(m.rawValue(0, "yhhdj").toLongLong(), 50000LL);
    }
};

KARVEX_TEST(TestDataModule)
#include "test_data_module.moc"
