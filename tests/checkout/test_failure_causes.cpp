// Failed writes say why: the screen's fixed text first, then "原因：…"; the driver's text in the log;
// every table as it was.
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "admin/operators.h"
#include "checkout/checkout_commit.h"
#include "checkout/sign_bill_payment.h"
#include "checkout_commit_seed.h"
#include "core/data_module.h"
#include "core/db.h"
#include "frontdesk/room_moves.h"
#include "ledger/payment_methods.h"
#include "members/card_recharge.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/task_windows.h"
#include "stock/stock_entry_window.h"
#include "support/fixture.h"
#include "support/scratch_mount.h"
#include "support/table_snapshot.h"
#include "test_sign_bill_seed.h"

#include <sqlite3.h>

#include <memory>

namespace {

// Values travel through the QTest table as int and are cast back in the test. A new value needs a
// case in prepare() and in run(), plus a row in the operations table.
enum class Operation { Checkout, Recharge, StockSave, Merge, SignBillPayment, OperatorSave };
// Unscoped, so that the int fetched from the test table compares with it directly.
enum Fault { Held, DiskFull };

const QString kBill = QStringLiteral("A0126121900101");

// Another program on the same file, holding its write lock until released.
class WriteLockHolder {
public:
    // BEGIN IMMEDIATE takes the write lock at once; a plain BEGIN would take no lock until the
    // first statement, and the tested write could still succeed. A failed open or BEGIN leaves
    // m_held false, which the test checks through held().
    explicit WriteLockHolder(const QString& path)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        m_held = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Rolls back only a transaction that did begin. The close runs in either case, because SQLite
    // can leave a handle to free after a failed open and accepts null.
    ~WriteLockHolder()
    {
        if (m_held)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }
    bool held() const { return m_held; }

private:
    sqlite3* m_db = nullptr;
    bool m_held = false;
};

// Reads the names from the schema, so a newly added table joins the comparison without a change
// here. SQLite's own sqlite_ tables are left out.
QStringList allTables()
{
    QStringList names;
    Query q(QStringLiteral("select name from sqlite_master where type='table' and name not like 'sqlite_%' "
                           "order by name"));
    q.exec();
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// Seeds the rows the operation needs. It must run before the fault is set up: its own writes have
// to succeed, and they belong to the "before" snapshot.
void prepare(TestFixture& fx, Operation op)
{
    fx.loginAs("001", "收银员", "001");
    switch (op) {
    case Operation::Checkout:
        SeedTwoRoomBill();
        ChooseRooms({"A01", "B02"});
        break;
    case Operation::Recharge:
        fx.exec("insert into fyklxb(klx,jfl,zk,sfymm,sfczk) values('金卡',1,10,0,1)");
        fx.exec("insert into fkb(khkh,khmc,tell,cvalue,ye,kbz,klx) values('1001','王五','139',0,5000000,'是','金卡')");
        fx.exec("insert into gsb(khkh,sfzh,gsflag) values('1001','王五','N')");
        break;
    case Operation::StockSave:
        SeedVenue();
        fx.exec("insert into cprkb(xmmc,rksl,djh,rkrq) values('啤酒',4,'RK26122000100001','2026-12-20')");
        break;
    case Operation::Merge:
        SeedTwoRoomBill();
        break;
    case Operation::SignBillPayment:
        seed::items(fx);
        fx.exec("insert into qddwb(dwbh, dwmc, zkd) values('D01', '华宇公司', 10)");
        // Bill number and company D01 must match what run() hands to PaySignBill.
        seed::line(fx, kBill, kBill, "签单", QDate(2026, 12, 19), {11, "包厢费", "收银台", 1, 500, 10, 500}, "D01");
        seed::header(fx, kBill, kBill, "签单", QDate(2026, 12, 19), "D01");
        break;
    case Operation::OperatorSave:
        break;
    }
}

// Runs the operation as its screen does and returns the text the operator reads.
QString run(TestFixture& fx, Operation op, QWidget* screen)
{
    switch (op) {
    case Operation::Checkout:
        return CommitCheckout(RoomInput(MethodCash)).message;
    case Operation::Recharge:
        return RechargeCard({"1001", "王五", "139", "500", "100", "100"}).refusal;
    case Operation::StockSave:
        // click() runs its handlers before returning, so the failure prompt is already recorded
        // when the next line reads the last one.
        Control<QPushButton>(screen, "spSkinButton2")->click();
        return fx.prompts.last();
    case Operation::Merge:
        return MergeRooms("B02", "A01").message;
    case Operation::SignBillPayment: {
        SignBillPayment p;
        p.billNumber = kBill;
        p.methodIndex = 0;
        p.roomNo = QStringLiteral("A01");
        p.roomName = QStringLiteral("A01豪华包");
        p.discountText = QStringLiteral("0");
        p.companyNo = QStringLiteral("D01");
        return PaySignBill(p).message;
    }
    case Operation::OperatorSave: {
        auto* operators = static_cast<OperatorsWindow*>(screen);
        // Installed before the click so that it can answer a dialog opened during the save: the
        // number dialog is filled in and accepted, and a dialog of another type is rejected.
        fx.prompts.onDialog([](QDialog* d) {
            auto* n = qobject_cast<NumberPasswordDialog*>(d);
            if (!n)
                return int(QDialog::Rejected);
            Control<QLineEdit>(n, "Edit1")->setText(QStringLiteral("123456"));
            Control<QPushButton>(n, "BitBtn1")->click();
            return int(QDialog::Accepted);
        });
        Control<QPushButton>(operators, "BitBtn5")->click();
        return fx.prompts.last();
    }
    }
    // Reached only by a value outside the enum, since each case above returns.
    return {};
}

} // namespace

class TestFailureCauses : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Six operations times two faults give twelve rows. "logged" is the prefix of the warning in
    // the log, "fixed" the first line the operator reads.
    void failureShowsItsCause_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<QString>("fixed");
        const QString consume = "消费失败，请核对一下数据后，再重新消费";
        const QString recharge = "充值失败，请核对一下数据后，再重新充值";
        const QString data = "数据操作失败，请核对一下数据，再进行操作！";
        const QString stock = "数据保存失败！";
        const QString duplicate = "用户重复，请重新输入!";
        // Row name and log prefix are kept apart because they can differ: the merge logs as "room
        // move".
        const struct {
            const char* name;
            Operation op;
            const char* logged;
            QString fixed;
        } operations[] = {
            {"checkout", Operation::Checkout, "checkout", consume},
            {"recharge", Operation::Recharge, "recharge", recharge},
            {"stock save", Operation::StockSave, "stock save", stock},
            {"merge", Operation::Merge, "room move", data},
            {"sign-bill payment", Operation::SignBillPayment, "sign-bill payment", data},
            {"operator save", Operation::OperatorSave, "operator save", duplicate},
        };
        for (const auto& o : operations) {
            QTest::addRow("%s, database held", o.name) << int(o.op) << int(Held) << o.logged << o.fixed;
            QTest::addRow("%s, disk full", o.name) << int(o.op) << int(DiskFull) << o.logged << o.fixed;
        }
    }
    void failureShowsItsCause()
    {
        QFETCH(int, operation);
        QFETCH(int, fault);
        QFETCH(QString, logged);
        QFETCH(QString, fixed);
        const auto op = Operation(operation);
        TestFixture fx;
        // Declared after fx and therefore destroyed before it, while the folder that holds the
        // mount point still belongs to the fixture.
        std::unique_ptr<ScratchMount> disk;
        if (fault == DiskFull) {
            // The database is closed before the mount covers the dat folder and opened again
            // afterwards, so no connection stays on files hidden beneath the mount.
            dataModule().CloseDatabase();
            disk = std::make_unique<ScratchMount>(fx.folder() + "dat", 8192);
            if (!disk->mounted())
                QSKIP("mounting a scratch disk is not allowed here");
            dataModule().OpenDatabase(fx.dbPath());
        }
        prepare(fx, op);
        std::unique_ptr<QWidget> screen;
        // Two operations are driven through a window, which is opened before the fault starts. For
        // the other four, screen stays null and run() does not touch it.
        if (op == Operation::StockSave) {
            CommandFor(QStringLiteral("s_cprk"))();
            screen.reset(stockInWindow);
        } else if (op == Operation::OperatorSave) {
            auto* operators = new OperatorsWindow;
            screen.reset(operators);
            // The form is filled in ahead of time, so that just the BitBtn5 click in run() meets
            // the fault.
            Control<QPushButton>(operators, "BitBtn1")->click();
            Control<QLineEdit>(operators, "DBEdit1")->setText(QStringLiteral("zhang"));
            Control<QLineEdit>(operators, "DBEdit2")->setText(QStringLiteral("张三"));
            Control<QLineEdit>(operators, "DBEdit3")->setText(QStringLiteral("002"));
        }
        // Taken after seeding and opening the window, so that rows written by those steps do not
        // count as a change.
        const QStringList tables = allTables();
        const QString before = TableRowsText(tables);

        std::unique_ptr<WriteLockHolder> holder;
        QString cause;
        if (fault == Held) {
            // Another program keeps the write lock longer than this connection waits.
            dataModule().connection.execute(QStringLiteral("PRAGMA busy_timeout=50"));
            // The short timeout above must be set first, or the operation would wait longer for
            // this lock. Without a lock really held the write could succeed, hence the check that
            // follows.
            holder = std::make_unique<WriteLockHolder>(fx.dbPath());
            QVERIFY(holder->held());
            cause = "数据库正被其他程序锁定，请稍后再试";
            // Has to be registered before run(). It also acts as a check: QTest fails the test if
            // no matching warning arrives, for the merge one like "room move: … database is
            // locked".
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^" + logged + ": .*database is locked"));
        } else {
            // Every page a write needs is new: nothing committed waits in the journal to be overwritten.
            dataModule().connection.execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            // Filling comes after the checkpoint, which itself writes to the database file and
            // shrinks the journal; in the other order it would need or free space on the full
            // disk.
            QVERIFY(disk->fill());
            cause = "磁盘空间已满";
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^" + logged + ": .*database or disk is full"));
        }

        const QString shown = run(fx, op, screen.get());
        // For a checkout against a held database this is "消费失败，请核对一下数据后，再重新消费", a line break, then
        // "原因：数据库正被其他程序锁定，请稍后再试".
        QCOMPARE(shown, fixed + "\n原因：" + cause);
        // Ends the foreign transaction before the tables are read again; in the disk-full rows
        // holder is null and this does nothing.
        holder.reset();
        QCOMPARE(TableRowsText(tables), before);
        // The window goes while the database is still open, and the database is closed before disk
        // is destroyed at the end of the scope.
        screen.reset();
        dataModule().CloseDatabase();
    }
};

KARVEX_TEST(TestFailureCauses)
#include "test_failure_causes.moc"
