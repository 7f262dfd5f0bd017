// Data initialisation: who may run it, each group of tables, the day bound, one transaction, the backup first.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "admin/backup_restore.h"
#include "admin/data_initialisation.h"
#include "core/backup.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/task_windows.h"
#include "support/fixture.h"

namespace {

// The login comes before the window opens, so the window is built with the operator already set.
// Passing false skips that login and leaves the operator as the fixture has it, which the "not
// admin" row needs.
DataInitialisationWindow* openScreen(TestFixture& fx, bool admin = true)
{
    if (admin)
        fx.loginAs(QStringLiteral("admin"), QStringLiteral("管理员"));
    return OpenTaskWindow(dataInitialisationWindow);
}

// The window's check box of a group, found by its name.
QCheckBox* groupBox(const DataInitialisationWindow* f, InitGroup group)
{
    // Indexed by the integer value of the group, so the names must stand in the order in which
    // InitGroup declares its values; a swap would tick the wrong box. A name too many does not
    // compile, while a missing one leaves a null pointer at the end.
    static const char* const names[kInitGroupCount] = {"cardsBox", "rechargeBox", "cardChangesBox", "consumptionBox",
        "bookingsBox", "roomsItemsBox", "staffBox", "commissionBox", "stockBox", "packagesBox", "signBillBox"};
    return Control<QCheckBox>(f, names[int(group)]);
}

// Clears every box before ticking the wanted ones, because the window opens with the consumption
// group already ticked. An empty list therefore leaves nothing ticked.
void tickOnly(DataInitialisationWindow* f, std::initializer_list<InitGroup> groups)
{
    for (int i = 0; i < kInitGroupCount; ++i)
        groupBox(f, InitGroup(i))->setChecked(false);
    for (InitGroup g : groups)
        groupBox(f, g)->setChecked(true);
}

// QPushButton::click() emits its signal before it returns, so callers can look at prompts and
// tables on the next line. Any answer to a question must be set beforehand.
void run(DataInitialisationWindow* f)
{
    f->findChild<QPushButton*>(QStringLiteral("initialiseButton"))->click();
}

void fillRow(TestFixture& fx, const QString& table)
{
    // A table name cannot be a bound parameter in SQL, so it is put into the text itself; pass
    // only literal names. The row is made from the column defaults alone.
    fx.exec(QStringLiteral("insert into %1 default values").arg(table));
}

// Rooms, open lines and history around the day 2026-12-15.
void fillConsumption(TestFixture& fx)
{
    // One room in each state: 101 occupied with bill Z1 and six guests, 102 booked, 103 free. The
    // NULL in fwy matters, because NULL = '' is not true in SQL, so a later check for fwy='' also
    // shows that the reset wrote an empty text there.
    fx.exec(QStringLiteral("insert into ftb(fjh,fjmc,fjzt,zdlsh,fwy,xhrs) values('101','大包','占用','Z1','小王',6),"
                           "('102','小包','预订','',NULL,0),('103','中包','空闲','',NULL,0)"));
    // One open line is dated after 2026-12-15, the day the tests choose. A consumption run must
    // remove it too, since open lines are not held to the day bound.
    fx.exec(QStringLiteral(
        "insert into ftxhmxlsb(fjh,xmmc,djrq) values('101','啤酒','2026-12-14'),('101','果盘','2026-12-20')"));
    fx.exec(QStringLiteral("insert into ftjzmxlsb(iid,fjh,xmmc,djrq) values(1,'101','啤酒','2026-12-14')"));
    fx.exec(QStringLiteral("insert into ftxhmxlsb2(fjh,xmmc) values('101','啤酒')"));
    fx.exec(QStringLiteral("insert into zbjzfjb(fjh) values('101')"));
    fx.exec(QStringLiteral("insert into tcxsb(zdlsh,fjh,tcmc) values('Z1','101','欢唱套餐')"));
    fx.exec(QStringLiteral("insert into dxjzfjb(fjh) values('101')"));
    fx.exec(QStringLiteral("insert into xhmxb(xmmc) values('x')"));
    // The day before, the day itself and the day after. With the bound at 2026-12-15 only the row
    // of the 16th may stay. The date column differs by table: djrq, rq, drq or dxhrq.
    for (const char* day : {"2026-12-14", "2026-12-15", "2026-12-16"}) {
        const QVariantMap d {{QStringLiteral("day"), QString::fromLatin1(day)}};
        fx.exec(QStringLiteral("insert into ftxhhzb(reallsh,djrq) values('XH',:day)"), d);
        fx.exec(QStringLiteral("insert into ftxhmxb(iid,reallsh,djrq) values(null,'XH',:day)"), d);
        fx.exec(QStringLiteral("insert into jfdhmxb(rq) values(:day)"), d);
        fx.exec(QStringLiteral("insert into xstcb(rq) values(:day)"), d);
        fx.exec(QStringLiteral("insert into xhpzhhz(drq) values(:day)"), d);
        fx.exec(QStringLiteral("insert into xhpzh(dxhrq) values(:day)"), d);
    }
    // A stored time on the chosen day still counts as that day.
    fx.exec(QStringLiteral("insert into ftxhmxb(reallsh,djrq) values('XH','2026-12-15 23:59:00')"));
    // Belongs to the sign-bill group, not to consumption. It shows whether a run stayed within the
    // ticked groups, and whether a refused or failed run left other groups alone.
    fx.exec(QStringLiteral("insert into qddwb(dwbh,dwmc) values('1','单位')"));
}

// Returns bare file names, not paths. A folder that does not exist gives an empty list, so the
// same call can prove that no backup was made. The folder text is joined without a separator and
// so must end in one.
QStringList backupsMade(TestFixture& fx)
{
    return QDir(fx.folder() + QStringLiteral("backup")).entryList({QStringLiteral("init-*")}, QDir::Files);
}

} // namespace

// Each test builds its own fixture, and a test with a _data slot builds one for each row, so a
// test puts in the rows it needs and can compare exact counts afterwards.
class TestInitialisation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row breaks exactly one condition of an otherwise valid run, so the expected message can
    // only come from that condition.
    void refusalsChangeNothing_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("message");
        QTest::newRow("not admin") << false << true << "2026-12-15"
                                   << "只有admin操作员才能初始化系统！";
        // The expected text is the question itself: after a No nothing more is shown, so the
        // question remains the last prompt.
        QTest::newRow("answered No") << true << false << "2026-12-15"
                                     << "您确定要初始化吗？";
        QTest::newRow("empty day") << true << true << ""
                                   << "日期不能为空!";
        // The text has the yyyy-mm-dd shape but month 13, so checking the shape alone would let it
        // through.
        QTest::newRow("day not a date") << true << true << "2026-13-01"
                                        << "日期格式不对，请按yyyy-mm-dd输入！";
    }
    void refusalsChangeNothing()
    {
        QFETCH(bool, admin);
        QFETCH(bool, yes);
        QFETCH(QString, day);
        QFETCH(QString, message);
        TestFixture fx;
        fillConsumption(fx);
        DataInitialisationWindow* f = openScreen(fx, admin);
        // The consumption group is ticked on opening, so a run that was not refused would delete
        // history and free the rooms.
        QVERIFY(groupBox(f, InitGroup::Consumption)->isChecked());
        QCOMPARE(Control<DateField>(f, "Edit1Field")->text(), QStringLiteral("2026-12-20"));
        // This group needs no day. Ticking it as well shows that a refusal over the day holds back
        // the whole run, not just the consumption part.
        groupBox(f, InitGroup::SignBillCompanies)->setChecked(true);
        Control<DateField>(f, "Edit1Field")->setText(day);
        fx.prompts.answer(yes);
        run(f);
        QCOMPARE(fx.prompts.last(), message);
        // Four rows are three from the loop over the days plus the one stored with a time. The
        // same number is expected wherever history must be untouched.
        QCOMPARE(fx.count(QStringLiteral("ftxhmxb")), 4);
        QCOMPARE(fx.count(QStringLiteral("qddwb")), 1);
        QCOMPARE(fx.count(QStringLiteral("ftb"), QStringLiteral("fjzt='占用'")), 1);
        // The refusal has to come before the backup step, or each refused click would leave a file
        // behind.
        QVERIFY(backupsMade(fx).isEmpty());
    }

    // The counterpart of the "empty day" row: without the consumption group the same empty field
    // is accepted and the company row is deleted, while the history keeps its four rows.
    void emptyDayIsRefusedOnlyForConsumption()
    {
        TestFixture fx;
        fillConsumption(fx);
        DataInitialisationWindow* f = openScreen(fx);
        tickOnly(f, {InitGroup::SignBillCompanies});
        Control<DateField>(f, "Edit1Field")->setText(QString());
        run(f);
        QCOMPARE(fx.prompts.last(), QStringLiteral("系统初始化完毕!"));
        QCOMPARE(fx.count(QStringLiteral("qddwb")), 0);
        QCOMPARE(fx.count(QStringLiteral("ftxhmxb")), 4);
    }

    void nothingTickedReportsDone()
    {
        TestFixture fx;
        DataInitialisationWindow* f = openScreen(fx);
        tickOnly(f, {});
        run(f);
        QCOMPARE(fx.prompts.last(), QStringLiteral("系统初始化完毕!"));
        // The wait box must be down again even when there was no work to do; the failing run
        // further on checks the same for the error path.
        QVERIFY(!WaitBox().isVisible());
    }

    void consumptionUpToTheDay()
    {
        TestFixture fx;
        fillConsumption(fx);
        DataInitialisationWindow* f = openScreen(fx);
        tickOnly(f, {InitGroup::Consumption});
        Control<DateField>(f, "Edit1Field")->setText(QStringLiteral("2026-12-15"));
        run(f);
        QCOMPARE(fx.prompts.last(), QStringLiteral("系统初始化完毕!"));
        // Every room is free and keeps nothing of its last guest.
        QCOMPARE(fx.count(QStringLiteral("ftb")), 3);
        // Rooms are reset, not deleted, so all three must meet every condition. Had 102 kept its
        // NULL in fwy, the count would be two.
        QCOMPARE(fx.count(QStringLiteral("ftb"), QStringLiteral("fjzt='空闲' and zdlsh='' and fwy='' and xhrs=0")), 3);
        // These tables are emptied whole, whatever the date: the open line of 2026-12-20 goes as
        // well.
        for (const char* t : {"ftxhmxlsb", "tcxsb", "ftjzmxlsb", "ftxhmxlsb2", "zbjzfjb", "dxjzfjb", "xhmxb"})
            QVERIFY2(fx.count(QString::fromLatin1(t)) == 0, t);
        // History goes up to the day, that day included.
        QCOMPARE(fx.scalar(QStringLiteral("select group_concat(djrq) from ftxhhzb")).toString(),
            QStringLiteral("2026-12-16"));
        // Joining the remaining dates checks both how many rows are left and which. The row
        // '2026-12-15 23:59:00' is the hard case: compared as text it sorts after '2026-12-15', so
        // a plain "up to the day" comparison would leave it in the list.
        QCOMPARE(fx.scalar(QStringLiteral("select group_concat(djrq) from ftxhmxb")).toString(),
            QStringLiteral("2026-12-16"));
        QCOMPARE(
            fx.scalar(QStringLiteral("select group_concat(rq) from jfdhmxb")).toString(), QStringLiteral("2026-12-16"));
        QCOMPARE(
            fx.scalar(QStringLiteral("select group_concat(rq) from xstcb")).toString(), QStringLiteral("2026-12-16"));
        QCOMPARE(fx.scalar(QStringLiteral("select group_concat(drq) from xhpzhhz")).toString(),
            QStringLiteral("2026-12-16"));
        QCOMPARE(fx.scalar(QStringLiteral("select group_concat(dxhrq) from xhpzh")).toString(),
            QStringLiteral("2026-12-16"));
        QCOMPARE(fx.count(QStringLiteral("qddwb")), 1);
        // The database as it was is kept first.
        const QStringList backups = backupsMade(fx);
        // One run makes one backup, and the copy must pass the database check, where an empty text
        // means no complaint.
        QCOMPARE(backups.size(), 1);
        const QString copy = fx.folder() + QStringLiteral("backup/") + backups.constFirst();
        QVERIFY(CheckDatabaseFile(copy).isEmpty());
    }

    // Consumption has no row here because it keeps the rooms and deletes history only up to a day;
    // consumptionUpToTheDay covers it. Each row's tag is also the label expected on the check box,
    // so changing a label means changing its tag.
    void eachGroupEmptiesItsTables_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QStringList>("tables");
        QTest::newRow("办理新卡表") << int(InitGroup::Cards)
                                    << QStringList {
                                           "xs_jfb", "xs_jfbbak", "tkb", "xf_jfmxb", "bakfkb", "fkb", "bkpzh", "gsb"};
        QTest::newRow("充值凭证表") << int(InitGroup::RechargeVouchers) << QStringList {"czpzb"};
        QTest::newRow("换号和挂失补办") << int(InitGroup::CardChanges) << QStringList {"gzkgs"};
        QTest::newRow("餐台预订表") << int(InitGroup::Bookings) << QStringList {"ftydb", "tdyyb"};
        // Here ftb is emptied, whereas consumption only frees its rooms. The tables of open lines
        // go with it, which also makes them part of two groups.
        QTest::newRow("餐台表，收费项目表")
            << int(InitGroup::RoomsAndItems)
            << QStringList {"xhmxjz", "ftb", "sfxmb", "ftxhmxlsb", "tcxsb", "ftjzmxlsb", "zbjzfjb", "dxjzfjb"};
        QTest::newRow("员工初始化") << int(InitGroup::Staff) << QStringList {"ygb", "fwydjb"};
        QTest::newRow("服务员提成初始化") << int(InitGroup::Commission) << QStringList {"ygtc", "ygtcb"};
        QTest::newRow("产品出入库表,库存表")
            << int(InitGroup::Stock)
            << QStringList {"cpckb", "cpckbbak", "cpkcb", "cppdb", "cppdbbak", "cprkb", "cprkbbak", "cptcszb"};
        QTest::newRow("套餐表") << int(InitGroup::Packages) << QStringList {"tcszb", "tcmlb"};
        QTest::newRow("签单单位表") << int(InitGroup::SignBillCompanies) << QStringList {"qddwb"};
    }
    void eachGroupEmptiesItsTables()
    {
        QFETCH(int, group);
        QFETCH(QStringList, tables);
        TestFixture fx;
        for (const QString& t : tables)
            fillRow(fx, t);
        fillRow(fx, QStringLiteral("yhczrz")); // no group touches the operator log
        DataInitialisationWindow* f = openScreen(fx);
        QCOMPARE(groupBox(f, InitGroup(group))->text(), QString::fromUtf8(QTest::currentDataTag()));
        tickOnly(f, {InitGroup(group)});
        run(f);
        QCOMPARE(fx.prompts.last(), QStringLiteral("系统初始化完毕!"));
        // Each table was given a row before the run, so a count of zero proves a deletion. The
        // table name is passed on to show which one failed.
        for (const QString& t : tables)
            QVERIFY2(fx.count(t) == 0, qPrintable(t));
        QCOMPARE(fx.count(QStringLiteral("yhczrz")), 1);
    }

    void aFailingStatementUndoesEveryGroup()
    {
        TestFixture fx;
        fillConsumption(fx);
        fillRow(fx, QStringLiteral("fkb"));
        // SQLite fires this trigger for each deleted row, so it needs the company row from
        // fillConsumption. An abort undoes only the failing statement and leaves the transaction
        // open; undoing the other groups is up to the code that runs them.
        fx.exec(QStringLiteral("create trigger keep_companies before delete on qddwb begin select raise(abort, "
                               "'companies are locked'); end"));
        DataInitialisationWindow* f = openScreen(fx);
        tickOnly(f, {InitGroup::Cards, InitGroup::Consumption, InitGroup::SignBillCompanies});
        Control<DateField>(f, "Edit1Field")->setText(QStringLiteral("2026-12-15"));
        run(f);
        const PromptRecorder::Entry shown = fx.prompts.entries.last();
        QCOMPARE(shown.kind, PromptResponder::Error);
        // The error must name the group that failed and carry the database's own text, so the
        // operator can tell where and why it stopped.
        QVERIFY2(shown.text.contains(QStringLiteral("签单单位表"))
                && shown.text.contains(QStringLiteral("companies are locked")),
            qPrintable(shown.text));
        // Looks through all prompts, not just the last, so a done message shown before the error
        // would be caught too.
        QVERIFY(!fx.prompts.saw(QStringLiteral("系统初始化完毕!")));
        QVERIFY(!WaitBox().isVisible());
        QCOMPARE(fx.count(QStringLiteral("fkb")), 1);
        QCOMPARE(fx.count(QStringLiteral("ftxhmxb")), 4);
        QCOMPARE(fx.count(QStringLiteral("ftxhmxlsb")), 2);
        QCOMPARE(fx.count(QStringLiteral("ftb"), QStringLiteral("fjzt='占用'")), 1);
        QCOMPARE(fx.count(QStringLiteral("qddwb")), 1);
    }

    void aFailedBackupStopsBeforeAnything()
    {
        TestFixture fx;
        fillConsumption(fx);
        // Something that is not a folder stands where the backups go.
        QFile blocker(fx.folder() + QStringLiteral("backup"));
        // Opening for writing creates an empty file named backup, and with that name taken no
        // folder can be created there.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Calls the function behind the window directly, so no question needs an answer and the
        // error comes back as the returned text.
        const QString message
            = InitialiseData({InitGroup::Consumption, InitGroup::SignBillCompanies}, QDate(2026, 12, 15));
        QVERIFY2(message.startsWith(QStringLiteral("初始化前备份数据出错，数据没有改变")), qPrintable(message));
        QCOMPARE(fx.count(QStringLiteral("ftxhmxb")), 4);
        QCOMPARE(fx.count(QStringLiteral("qddwb")), 1);
    }
};

// The .moc include below is needed because a class with Q_OBJECT is declared in a .cpp; without it
// the meta-object code would be missing at link time.
KARVEX_TEST(TestInitialisation)
#include "test_initialisation.moc"
