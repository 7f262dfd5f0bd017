// Two processes settling on one database at once: the second waits for the first and settles what is there then.
#include <QProcess>
#include <QTest>
#include <QThread>

#include "checkout/checkout_commit.h"
#include "checkout_commit_seed.h"
#include "core/data_module.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/settings.h"
#include "support/fixture.h"

namespace {

const char* kChildEnv = "KARVEX_CHECKOUT_RACE_FOLDER";

// The second cashier: clicks 确定 once, reports what came back and ends normally.
[[noreturn]] void SettleOnce(const QString& folder)
{
    SetProgramFolder(folder);
    static ProgramSettings settings(IniPathFor(folder));
    SetAppSettings(&settings);
    Clock::setFixed(QDateTime(QDate(2026, 12, 20), QTime(21, 5, 9)));
    dataModule().OpenDatabase(DatabasePath());
    CurLoginUser = QStringLiteral("收银员");
    CurUserId = QStringLiteral("002");
    CheckoutInput in;
    in.method = MethodCash; // the rooms as the work table holds them when this checkout runs
    printf("CLICK\n");
    fflush(stdout);
    const CheckoutResult r = CommitCheckout(in);
    printf("%s %s\n", r.ok ? "BILL" : "REFUSED", qPrintable(r.ok ? r.billNumber : r.message));
    fflush(stdout);
    dataModule().CloseDatabase();
    ::_exit(0);
}

} // namespace

class TestCheckoutCommitRace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet(kChildEnv))
            SettleOnce(qEnvironmentVariable(kChildEnv));
    }

    // This process holds the write lock while it settles A01 and (or not) the cashier chooses B02; the other
    // process clicks meanwhile and waits. Its checks and sums must see the work lines after this commit.
    void secondCheckoutWaitsAndSettlesWhatIsThere_data()
    {
        QTest::addColumn<bool>("nextBillChosen");
        QTest::addColumn<QString>("secondResult");
        QTest::newRow("next bill chosen meanwhile") << true << "BILL KT002";
        QTest::newRow("work table left empty") << false << "REFUSED 客人还没有产生消费费用，不能结帐！";
    }
    void secondCheckoutWaitsAndSettlesWhatIsThere()
    {
        QFETCH(bool, nextBillChosen);
        QFETCH(QString, secondResult);
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedTwoRoomBill();
        ChooseRooms({"A01"});

        Connection& c = dataModule().connection;
        c.beginTransaction();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kChildEnv, fx.folder());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"--file", "test_checkout_commit_race"});
        QVERIFY(child.waitForStarted(10000));
        QByteArray out;
        while (!out.contains("CLICK\n") && child.state() == QProcess::Running && child.waitForReadyRead(10000))
            out += child.readAllStandardOutput();
        QVERIFY2(out.contains("CLICK\n"), out.constData());
        QThread::msleep(400); // the other checkout is now inside its click, waiting for the lock
        QVERIFY(!child.waitForReadyRead(0));

        const CheckoutResult first = CommitCheckout(RoomInput(MethodCash));
        QVERIFY2(first.ok, qPrintable(first.message));
        if (nextBillChosen)
            ChooseRooms({"B02"});
        c.commitTransaction();

        QVERIFY(child.waitForFinished(20000));
        out += child.readAllStandardOutput();
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY2(out.contains(secondResult.toUtf8() + '\n'), out.constData());

        // Every bill is whole: its header holds its own lines' total, nothing is left behind.
        QCOMPARE(fx.count("ftxhhzb"), nextBillChosen ? 2 : 1);
        QCOMPARE(fx.count("ftxhhzb h", "xsje <> (select sum(xsje) from ftxhmxb m where m.reallsh=h.reallsh)"), 0);
        QCOMPARE(Money::fromVariant(fx.scalar("select xsje from ftxhhzb where reallsh='KT001'")), Money::fromYuan(170));
        if (nextBillChosen) {
            Query h("select * from ftxhhzb where reallsh='KT002'");
            h.exec();
            QVERIFY(h.first());
            QCOMPARE(h.money("xsje"), Money::fromYuan(60));
            QCOMPARE(h.money("xjjer"), Money::fromYuan(60));
            QCOMPARE(h.str("fjh"), QString("B02"));
            QCOMPARE(h.str("jzfs"), QString("现金结帐"));
        }
        QCOMPARE(fx.count("ftjzmxlsb") + fx.count("zbjzfjb"), 0);
        QCOMPARE(fx.count("ftb", "fjzt='空闲'"), nextBillChosen ? 2 : 1);
    }
};

KARVEX_TEST(TestCheckoutCommitRace)
#include "test_checkout_commit_race.moc"
