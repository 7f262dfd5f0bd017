// Wine storage records: deposit numbers, saving and editing deposits, their states, the search,
// customers and card numbers.
#include <QTest>

#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/routines.h"
#include "support/fixture.h"
#include "support/table_snapshot.h"
#include "wine/wine_records.h"

namespace {

// An input with the boxes that saving requires filled, so a test changes just the one it is about.
// The voucher number is drawn at the call, which needs an open fixture. Two calls without a save
// between them return the same number.
DepositInput deposit(
    const QString& phone = QStringLiteral("13800000001"), const QString& name = QStringLiteral("王先生"))
{
    DepositInput in;
    in.voucherNo = NextDepositNumber();
    in.cardNo = QStringLiteral("J001");
    in.customerName = name;
    in.phone = phone;
    in.dateText = QStringLiteral("2026-12-20");
    in.timeText = QStringLiteral("21:05:09");
    in.wineName = QStringLiteral("轩尼诗XO");
    in.quantityText = QStringLiteral("1");
    in.unit = QStringLiteral("瓶");
    in.handler = QStringLiteral("小李");
    in.barStaff = QStringLiteral("小张");
    return in;
}

// Runs the work and gives back the refusal as message|field, or "-" if nothing was refused. The
// part after the bar is empty when the refusal belongs to no input box. Only WineRefused is
// caught: a DbError passes through and fails the test instead of looking like a refusal.
QString refusal(const std::function<void()>& work)
{
    try {
        work();
    } catch (const WineRefused& r) {
        return r.text() + QLatin1Char('|') + r.field();
    }
    return QStringLiteral("-");
}

// Reads one value of one row. Callers join several columns with || into that value, and a null in
// any of them would make the result null, so nullable columns go in wrapped in ifnull. Without a
// condition the table should hold a single row.
QString row(TestFixture& fx, const QString& columns, const QString& where = QStringLiteral("1=1"))
{
    return fx.scalar(QStringLiteral("select %1 from x_cqjb where %2").arg(columns, where)).toString();
}

// Makes every insert of a table fail, as a full disk or a broken file would.
void failInserts(TestFixture& fx, const QString& table, const QString& when = QStringLiteral("1"))
{
    // raise(abort) undoes only the failing statement and leaves an open transaction with its
    // earlier changes. If those are gone afterwards, the code under test has rolled them back
    // itself. The trigger is named after the table, so a table can have one at a time.
    fx.exec(QStringLiteral(
        "create trigger fail_%1 before insert on %1 when %2 begin select raise(abort, 'disk I/O error'); end")
                .arg(table, when));
}

} // namespace

// Each test opens its own TestFixture before anything else, since deposit numbers, stamps and rows
// depend on its clock, operator and database. The _data slots supply the rows for the slot of the
// same name.
class TestWineRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void numbersFollowOneAnotherPerDayAndOperator()
    {
        TestFixture fx;
        fx.loginAs("c1", "张三", "007");
        const DepositInput first = deposit();
        // The number is CQ, the day as 261220, the operator 007 and a five-digit count: CQ 261220
        // 007 00001.
        QCOMPARE(first.voucherNo, QStringLiteral("CQ26122000700001"));
        QVERIFY(SaveDeposit(first).saved);
        // Drawn only after the first deposit is stored. The count moves on with the stored rows,
        // not with the calls.
        DepositInput second = deposit();
        QCOMPARE(second.voucherNo, QStringLiteral("CQ26122000700002"));
        QVERIFY(SaveDeposit(second).saved);
        // Another operator and the next day start again; a deleted highest number is issued again.
        CurUserId = "008";
        QCOMPARE(NextDepositNumber(), QStringLiteral("CQ26122000800001"));
        CurUserId = "007";
        // Deletion goes by iid, so the key is looked up from the number first. With 00002 gone the
        // highest stored number is 00001, and 00002 is free again.
        DeleteDeposit(fx.scalar("select iid from x_cqjb where djh='CQ26122000700002'").toLongLong());
        QCOMPARE(NextDepositNumber(), QStringLiteral("CQ26122000700002"));
        // One second past midnight is enough for the new day part and a count from 00001.
        Clock::setFixed(QDateTime(QDate(2026, 12, 21), QTime(0, 0, 1)));
        QCOMPARE(NextDepositNumber(), QStringLiteral("CQ26122100700001"));
    }

    void saveStoresEveryColumn()
    {
        TestFixture fx;
        DepositInput in = deposit();
        // The date box carries a time of its own, different from the time box, so that the two can
        // be told apart in the stored columns.
        in.dateText = "2026-12-19 22:30";
        in.quantityText = "1.5";
        in.remark = "半瓶";
        QVERIFY(SaveDeposit(in).saved);
        // drq and crdrq take the date box with seconds added, crsj takes the time box, and crxssj
        // joins the two texts as typed, which gives 22:30 followed by 21:05:09. A new deposit has
        // null in qcdrq and qcsj but an empty text in qcxssj.
        QCOMPARE(row(fx,
                     "djh||'|'||drq||'|'||crdrq||'|'||crsj||'|'||crxssj||'|'||ifnull(qcdrq,'null')||'|'||ifnull(qcsj,'"
                     "null')||'|'||qcxssj"),
            in.voucherNo + "|2026-12-19 22:30:00|2026-12-19 22:30:00|21:05:09|2026-12-19 22:30 21:05:09|null|null|");
        // The handler is stored twice, in cjr and in jsr; the bar staff goes to jby. The state 未取出
        // is set by the save, as the input has no field for it.
        QCOMPARE(row(fx, "zt||'|'||sl||'|'||cjr||'|'||jsr||'|'||jby||'|'||jlmc||'|'||dw||'|'||jkbh||'|'||bzsm"),
            QStringLiteral("未取出|1.5|小李|小李|小张|轩尼诗XO|瓶|J001|半瓶"));
        // A date without time is midnight, written in the column's form.
        DepositInput plain = deposit();
        // This input was built after the first save and so has the next number. That number also
        // picks its row below.
        QVERIFY(SaveDeposit(plain).saved);
        QCOMPARE(row(fx, "crdrq", "djh='" + plain.voucherNo + "'"), QStringLiteral("2026-12-20 00:00:00"));
    }

    void saveRefusesAndWritesNothing_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        // The expected text has the form refusal() returns, so each row checks both the message
        // and the field the refusal points to.
        QTest::addColumn<QString>("expected");
        QTest::newRow("card") << "jkbh"
                              << ""
                              << "卡号/编号不能为空！|jkbh";
        // A single space counts as empty, so it gets the message for a missing date and not the
        // one for an invalid date.
        QTest::newRow("date") << "date"
                              << " "
                              << "存入时间不能为空！|drq";
        QTest::newRow("name") << "khxm"
                              << ""
                              << "客户姓名不能为空！|khxm";
        QTest::newRow("phone") << "lxdh"
                               << ""
                               << "联系电话不能为空！|lxdh";
        QTest::newRow("quantity") << "sl"
                                  << ""
                                  << "数量不能为空！|sl";
        QTest::newRow("not a date") << "date"
                                    << "2026-13-01"
                                    << "“存入时间”不是有效的日期：2026-13-01|drq";
        QTest::newRow("not a quantity") << "sl"
                                        << "1..5"
                                        << "“数量”不是有效的数字：1..5|sl";
        // 51 characters is one more than the limit. The message repeats the whole text.
        QTest::newRow("too long") << "khxm" << QString(51, 'x')
                                  << "“客户姓名”太长：最多50个字符（" + QString(51, 'x') + "）|khxm";
        QTest::newRow("quantity beyond") << "sl"
                                         << "100000"
                                         << "“数量”应在-99999到99999之间！|sl";
        // The limit applies to the value with its fraction: cut to a whole number, -99999.5 would
        // be -99999 and pass.
        QTest::newRow("negative quantity beyond") << "sl"
                                                  << "-99999.5"
                                                  << "“数量”应在-99999到99999之间！|sl";
    }
    void saveRefusesAndWritesNothing()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        TestFixture fx;
        DepositInput in = deposit();
        // One box is replaced and the others stay valid, so the refusal can come only from that
        // box.
        if (box == "jkbh")
            in.cardNo = text;
        if (box == "date")
            in.dateText = text;
        if (box == "khxm")
            in.customerName = text;
        if (box == "lxdh")
            in.phone = text;
        if (box == "sl")
            in.quantityText = text;
        // Taken after the input is built and before the save. Comparing the text of every table
        // also catches a write outside the two tables counted below.
        const QString before = EveryTableText();
        QCOMPARE(refusal([&] { SaveDeposit(in); }), expected);
        QCOMPARE(fx.count("x_cqjb"), 0);
        QCOMPARE(fx.count("x_cjrb"), 0);
        QCOMPARE(EveryTableText(), before);
    }

    void saveAddsTheCustomerOnlyForANewPhone()
    {
        TestFixture fx;
        fx.exec("insert into x_cjrb(khxm,lxdh,bzsm) values('王总','13800000001','老客户')");
        // The phone alone decides. 13800000001 is known, so 王总 keeps his name and remark although
        // the deposit says 王先生. The unknown phone adds 李女士 with an empty remark.
        QVERIFY(SaveDeposit(deposit("13800000001", "王先生")).saved);
        QVERIFY(SaveDeposit(deposit("13900000002", "李女士")).saved);
        QCOMPARE(
            fx.scalar("select group_concat(khxm||'/'||lxdh||'/'||bzsm, ';') from (select * from x_cjrb order by iid)")
                .toString(),
            QStringLiteral("王总/13800000001/老客户;李女士/13900000002/"));
    }

    void aTakenNumberWritesNothingAndHandsTheNext()
    {
        TestFixture fx;
        // Both inputs are built before either is saved, as with two slips printed at the same
        // time.
        const DepositInput first = deposit();
        DepositInput second = deposit("13900000002"); // printed with the same number
        QCOMPARE(second.voucherNo, first.voucherNo);
        QVERIFY(SaveDeposit(first).saved);
        // The collision comes back as a result and not as an exception: saved is false and
        // nextNumber holds 00002, the number to try again with. The customer of the refused
        // deposit must not be stored either.
        const DepositSaveResult r = SaveDeposit(second);
        QVERIFY(!r.saved);
        QCOMPARE(r.nextNumber, QStringLiteral("CQ26122000100002"));
        QCOMPARE(fx.count("x_cqjb"), 1);
        QCOMPARE(fx.count("x_cjrb", "lxdh='13900000002'"), 0);
        // The key itself holds against any writer.
        bool refused = false;
        try {
            // Goes round SaveDeposit and its check. The unique index on djh must turn the row away
            // by itself, which arrives as a DbError.
            Exec("insert into x_cqjb(djh) values(:djh)", {{"djh", first.voucherNo}});
        } catch (const DbError&) {
            refused = true;
        }
        QVERIFY(refused);
    }

    void aNumberStoredBetweenCheckAndInsertWritesNothing()
    {
        TestFixture fx;
        // Another writer stores the number just before this insert.
        fx.exec("create trigger race before insert on x_cqjb when new.zt='未取出' begin "
                "insert into x_cqjb(djh,zt) values(new.djh,'其它'); end");
        // The number is still free when SaveDeposit checks it. The trigger then takes it inside
        // the insert, so the insert itself breaks the unique index. The condition on 未取出 keeps the
        // trigger from acting on its own 其它 row.
        const DepositSaveResult r = SaveDeposit(deposit());
        QVERIFY(!r.saved);
        // A number lost this late is reported like one found taken by the check, with a next
        // number and without a DbError.
        QVERIFY(!r.nextNumber.isEmpty());
        // Zero and not one, because the row written by the trigger belongs to the failed statement
        // and is undone with it.
        QCOMPARE(fx.count("x_cqjb"), 0);
        QCOMPARE(fx.count("x_cjrb"), 0);
    }

    void aFailedCustomerInsertTakesTheDepositBack()
    {
        TestFixture fx;
        failInserts(fx, "x_cjrb");
        // The error reaches the caller, and no deposit is left without its customer: the two
        // inserts stand or fall together.
        QVERIFY_THROWS_EXCEPTION(DbError, SaveDeposit(deposit()));
        QCOMPARE(fx.count("x_cqjb"), 0);
    }

    void editAddressesTheRowByItsKey()
    {
        TestFixture fx;
        // Rows of one number, as a file written before the number was a key could hold them.
        fx.exec("drop index idx_x_cqjb_djh_unique");
        fx.exec("insert into x_cqjb(djh,khxm,zt,qcxssj) values('CQ26122000100001','甲','已取出','2026-12-20 22:00:00'),"
                "('CQ26122000100001','乙','未取出','')");
        // Both rows carry the same djh, so only iid can tell them apart. An update by number would
        // change 甲 as well.
        const qint64 second = fx.scalar("select iid from x_cqjb where khxm='乙'").toLongLong();
        DepositInput in = deposit();
        in.customerName = "丙";
        in.quantityText = "2";
        UpdateDeposit(second, in);
        // 甲 is untouched, and the edited row keeps its state, since the input carries none. The
        // quantity typed as 2 reads back as 2.0 because it is stored as a real number.
        QCOMPARE(fx.scalar("select group_concat(khxm||'/'||zt||'/'||ifnull(sl,''), ';') from (select * from x_cqjb "
                           "order by iid)")
                     .toString(),
            QStringLiteral("甲/已取出/;丙/未取出/2.0"));
        // The edit needs no box but a date and a quantity that convert; a vanished row is said so.
        in.customerName.clear();
        in.quantityText = "x";
        QCOMPARE(refusal([&] { UpdateDeposit(second, in); }), QStringLiteral("“数量”不是有效的数字：x|sl"));
        in.quantityText = "-100000";
        QCOMPARE(refusal([&] { UpdateDeposit(second, in); }), QStringLiteral("“数量”应在-99999到99999之间！|sl"));
        // Neither refused quantity got through: the 2 of the first edit still stands.
        QCOMPARE(fx.scalar("select sl from x_cqjb where iid=:iid", {{"iid", second}}).toDouble(), 2.0);
        in.quantityText = "3";
        UpdateDeposit(second, in);
        // Saving a new deposit refuses an empty name, but an edit stores it.
        QCOMPARE(fx.scalar("select khxm from x_cqjb where iid=:iid", {{"iid", second}}).toString(), QString());
        // No row has this key. The update reports that it changed nothing instead of passing
        // silently, and names no field.
        QCOMPARE(refusal([&] { UpdateDeposit(second + 100, in); }),
            QStringLiteral("这条存酒记录已经不存在，没有修改任何数据！|"));
    }

    void statesAndTheirStamps_data()
    {
        // The fixture's clock starts at 2026-12-20 21:05:09 and moves seven days before each
        // state, so one state is stamped 2026-12-27 and a second one 2027-01-03.
        QTest::addColumn<QStringList>("states"); // applied in order, a week apart
        QTest::addColumn<QString>("expected");
        QTest::newRow("taken out") << QStringList {"已取出"}
                                   << "已取出|2026-12-27|1899-12-30 21:05:09|2026-12-27 21:05:09";
        // Setting the same state again is not skipped. The stamp moves to the later date.
        QTest::newRow("taken out again moves the stamp")
            << QStringList {"已取出", "已取出"} << "已取出|2027-01-03|1899-12-30 21:05:09|2027-01-03 21:05:09";
        QTest::newRow("set back") << QStringList {"已取出", "未取出"} << "未取出|null|null|";
        // Only 已取出 sets the stamps. Another text is stored as it is and clears them, just as 未取出
        // does.
        QTest::newRow("any other text") << QStringList {"已取出", "寄存中"} << "寄存中|null|null|";
    }
    void statesAndTheirStamps()
    {
        QFETCH(QStringList, states);
        QFETCH(QString, expected);
        TestFixture fx;
        QVERIFY(SaveDeposit(deposit()).saved);
        const qint64 iid = fx.scalar("select iid from x_cqjb").toLongLong();
        QDateTime when = Clock::now();
        for (const QString& s : states) {
            when = when.addDays(7);
            // The 300 ms must not show up in the stamps, which end at whole seconds. They are
            // added to the clock only and not to when, so they do not build up from one state to
            // the next.
            Clock::setFixed(when.addMSecs(300));
            SetDepositState(iid, s);
        }
        QCOMPARE(row(fx, "zt||'|'||ifnull(qcdrq,'null')||'|'||ifnull(qcsj,'null')||'|'||qcxssj"), expected);
    }

    void stateRefusals()
    {
        TestFixture fx;
        QVERIFY(SaveDeposit(deposit()).saved);
        const qint64 iid = fx.scalar("select iid from x_cqjb").toLongLong();
        // Blanks count as an empty state. The refusal names no field.
        QCOMPARE(refusal([&] { SetDepositState(iid, "  "); }), QStringLiteral("状态不能为空！|"));
        QCOMPARE(refusal([&] { SetDepositState(iid + 1, "已取出"); }),
            QStringLiteral("这条存酒记录已经不存在，没有修改任何数据！|"));
        // Neither refusal touched the stored row. The second one had a valid state and failed only
        // on the key.
        QCOMPARE(row(fx, "zt"), QStringLiteral("未取出"));
    }

    void searchConditions_data()
    {
        QTest::addColumn<QString>("nameOrPhone");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("found"); // customer names in number order
        QTest::newRow("all") << ""
                             << ""
                             << ""
                             << ""
                             << "所有"
                             << "王一,王二,李三";
        // A name matches by its beginning.
        QTest::newRow("name prefix") << "王"
                                     << ""
                                     << ""
                                     << ""
                                     << "所有"
                                     << "王一,王二";
        // A phone has to match whole: 139 begins the phone of 李三 and still finds nothing.
        QTest::newRow("exact phone") << "139"
                                     << ""
                                     << ""
                                     << ""
                                     << "所有"
                                     << "";
        QTest::newRow("phone") << "13900000003"
                               << ""
                               << ""
                               << ""
                               << "所有"
                               << "李三";
        QTest::newRow("card") << ""
                              << "J2"
                              << ""
                              << ""
                              << "所有"
                              << "王二";
        QTest::newRow("state") << ""
                               << ""
                               << ""
                               << ""
                               << "已取出"
                               << "王二";
        // The end date includes its whole day. 王二 at 22:30 on the 10th is found, while 李三 at
        // 00:00:00 on the 11th is already outside. The start date includes its own midnight, which
        // brings in 王一.
        QTest::newRow("last day whole") << ""
                                        << ""
                                        << "2026-12-01"
                                        << "2026-12-10"
                                        << "所有"
                                        << "王一,王二";
        // The start date means midnight of that day, so 22:30 on the 10th is in. An empty end date
        // sets no limit.
        QTest::newRow("first day from midnight") << ""
                                                 << ""
                                                 << "2026-12-10"
                                                 << ""
                                                 << "所有"
                                                 << "王二,李三";
    }
    void searchConditions()
    {
        QFETCH(QString, nameOrPhone);
        QFETCH(QString, card);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, state);
        QFETCH(QString, found);
        TestFixture fx;
        // The three times sit on the edges the date rows test: a first midnight, a late evening
        // and the midnight that follows the next end date.
        fx.exec("insert into x_cqjb(djh,khxm,lxdh,jkbh,crdrq,zt) values"
                "('CQ1','王一','13800000001','J1','2026-12-01 00:00:00','未取出'),"
                "('CQ2','王二','13800000002','J2','2026-12-10 22:30:00','已取出'),"
                "('CQ3','李三','13900000003','J3','2026-12-11 00:00:00','未取出')");
        QVariantMap params;
        // The statement holds placeholders only. The values come back in params under the
        // placeholders' names and have to be bound before the query runs.
        const QString sql = DepositSearchStatement({nameOrPhone, card, from, to, state}, &params);
        Query q(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            q.bindVariant(it.key(), it.value());
        q.exec();
        QStringList names;
        while (q.next())
            names << q.str("khxm");
        // The names are joined in the order the rows arrive, so this checks the order of the
        // statement as well as its conditions.
        QCOMPARE(names.join(','), found);
    }

    void searchRefusesADateBoxThatIsNoDate()
    {
        TestFixture fx;
        QVariantMap params;
        // The refusal comes while the statement is being built, before any query runs. It names
        // the box in its message but leaves the field empty.
        QCOMPARE(refusal([&] {
            DepositSearchStatement({"", "", "2026-12-1x", "", "所有"}, &params);
        }),
            QStringLiteral("“存入日期从”不是有效的日期：2026-12-1x|"));
    }

    void customersAndCardNumbersAreReplacedWhole()
    {
        TestFixture fx;
        AddWineCustomer("王先生", "13800000001", "老客户");
        // The same phone replaces the whole customer. The old remark is lost even though the new
        // one is empty; nothing is merged.
        AddWineCustomer("王总", "13800000001", "");
        QCOMPARE(fx.scalar("select group_concat(khxm||'/'||bzsm) from x_cjrb").toString(), QStringLiteral("王总/"));
        AddWineCardNumber("J001", "金卡");
        const qint64 old = fx.scalar("select iid from x_jkb").toLongLong();
        AddWineCardNumber("J001", "银卡");
        QCOMPARE(fx.scalar("select group_concat(jkbh||'/'||bzsm) from x_jkb").toString(), QStringLiteral("J001/银卡"));
        // The number stays but the row is a new one with another iid, so an iid read before the
        // replacement no longer leads to it.
        QVERIFY(fx.scalar("select iid from x_jkb").toLongLong() != old);
        QCOMPARE(refusal([] { AddWineCustomer("", "1", ""); }), QStringLiteral("存酒人姓名不能为空！|khxm"));
        QCOMPARE(refusal([] { AddWineCustomer("甲", " ", ""); }), QStringLiteral("联系电话不能为空！|lxdh"));
        QCOMPARE(refusal([] { AddWineCardNumber("", "x"); }), QStringLiteral("卡号不能为空！|jkbh"));
        // An edit may give a row the number or phone another row has; deposits keep what they carry.
        AddWineCardNumber("J002", "");
        // Only adding replaces a row with the same number. The table itself does not forbid
        // duplicates, so this edit leaves two rows with J001.
        UpdateWineCardNumber(fx.scalar("select iid from x_jkb where jkbh='J002'").toLongLong(), "J001", "重号");
        QCOMPARE(fx.count("x_jkb", "jkbh='J001'"), 2);
    }

    void aFailedInsertLeavesTheOldRow()
    {
        TestFixture fx;
        AddWineCustomer("王先生", "13800000001", "老客户");
        AddWineCardNumber("J001", "金卡");
        // The triggers are set after the two rows are stored; set earlier, they would stop those
        // inserts too.
        failInserts(fx, "x_cjrb");
        failInserts(fx, "x_jkb");
        QVERIFY_THROWS_EXCEPTION(DbError, AddWineCustomer("王总", "13800000001", ""));
        QVERIFY_THROWS_EXCEPTION(DbError, AddWineCardNumber("J001", "银卡"));
        // The replacement failed at its insert, and the old row is back with its remark. Removing
        // the old row and writing the new one are a single step to the database.
        QCOMPARE(fx.scalar("select khxm||'/'||bzsm from x_cjrb").toString(), QStringLiteral("王先生/老客户"));
        QCOMPARE(fx.scalar("select jkbh||'/'||bzsm from x_jkb").toString(), QStringLiteral("J001/金卡"));
    }

    void importRows()
    {
        TestFixture fx;
        fx.exec("insert into x_jkb(jkbh,bzsm) values('A02','旧')");
        // The first row is skipped as a title whatever it holds. Numbers and remarks are trimmed,
        // rows without a number are passed over, and a row with a single cell has an empty remark.
        const QList<QStringList> rows {
            {"A01", "标题行"},
            {" A01 ", " 金卡 "},
            {"", "无卡号"},
            {"A02", ""},
            {"   ", ""},
            {QString(51, '9'), "太长"},
            {"A01", "后一行"},
            {"A03"},
        };
        QList<int> progressed;
        const CardImportResult r = ImportWineCardRows(rows, [&](int row) { progressed << row; });
        QVERIFY(r.ok);
        QCOMPARE(r.imported, 3); // A01 stands twice and is stored once
        // Rows are counted from 1 with the title included, so the long number at index 5 is
        // reported as row 6. Such a row is left out and reported without stopping the import: ok
        // stays true.
        QCOMPARE(r.rejected, QStringList {"第6行：卡号“" + QString(51, '9') + "”超过50个字符"});
        QCOMPARE(r.message, "导入成功，共导入3个卡号/编号\n以下行没有导入：\n" + r.rejected.first());
        // Progress is reported only for rows that are stored. 3 and 5 are blank and 6 is rejected,
        // which leaves 2, 4, 7 and 8.
        QCOMPARE(progressed, (QList<int> {2, 4, 7, 8}));
        // For a repeated number the later row wins, so A01 ends with 后一行. The empty remark of A02
        // replaces the old one.
        QCOMPARE(
            fx.scalar("select group_concat(jkbh||'/'||bzsm, ';') from (select * from x_jkb order by jkbh)").toString(),
            QStringLiteral("A01/后一行;A02/;A03/"));
    }

    void importCountsTheNumbersStored_data()
    {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<int>("imported");
        // stored counts the whole table and so includes A01, which is there before each import.
        QTest::addColumn<int>("stored");
        QTest::newRow("each once") << QList<QStringList> {{"卡号"}, {"B01"}, {"B02"}} << 2 << 3;
        QTest::newRow("repeated") << QList<QStringList> {{"卡号"}, {"B01"}, {"B01", "又一行"}, {"B01"}} << 1 << 2;
        // Letter case does not make a new number: b01 and B01 count once and leave one row.
        QTest::newRow("other letter case") << QList<QStringList> {{"卡号"}, {"b01"}, {"B01"}} << 1 << 2;
        // Replacing an existing number counts as imported, although the table does not grow.
        QTest::newRow("already there") << QList<QStringList> {{"卡号"}, {"A01", "新"}} << 1 << 1;
        // A09 stands in the title row and is not imported, however much it looks like a number.
        QTest::newRow("blank and header only") << QList<QStringList> {{"A09"}, {""}} << 0 << 1;
    }
    void importCountsTheNumbersStored()
    {
        QFETCH(QList<QStringList>, rows);
        QFETCH(int, imported);
        QFETCH(int, stored);
        TestFixture fx;
        fx.exec("insert into x_jkb(jkbh,bzsm) values('A01','旧')");
        const CardImportResult r = ImportWineCardRows(rows);
        QVERIFY(r.ok);
        QCOMPARE(r.imported, imported);
        // With no row rejected, the message ends after the count and has no list of rows.
        QCOMPARE(r.message, QStringLiteral("导入成功，共导入%1个卡号/编号").arg(imported));
        QCOMPARE(fx.count("x_jkb"), stored);
    }

    void importRollsBackAndNamesTheRow()
    {
        TestFixture fx;
        fx.exec("insert into x_jkb(jkbh,bzsm) values('A01','旧')");
        // Only A03 fails. By then A01 has been replaced and A02 stored, so there is work to undo.
        failInserts(fx, "x_jkb", "new.jkbh='A03'");
        const CardImportResult r = ImportWineCardRows({{"卡号", "备注"}, {"A01", "新"}, {"A02", ""}, {"A03", ""}});
        QVERIFY(!r.ok);
        QCOMPARE(r.imported, 0);
        // A03 is the fourth row with the title counted. Only the beginning is compared, because
        // the database's own error text follows.
        QVERIFY2(r.message.startsWith("第4行导入失败，没有导入任何卡号："), qPrintable(r.message));
        // The old remark of A01 is back and A02 is gone: one failing row undoes the whole import,
        // unlike a rejected row, which is merely left out.
        QCOMPARE(fx.scalar("select group_concat(jkbh||'/'||bzsm) from x_jkb").toString(), QStringLiteral("A01/旧"));
    }
};

KARVEX_TEST(TestWineRecords)
#include "test_wine_records.moc"
