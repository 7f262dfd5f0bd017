// A process settling bills is killed at random moments: the database stays whole and nothing is lost.
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <csignal>

#include "checkout/checkout_commit.h"
#include "checkout_commit_seed.h"
#include "core/data_module.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/settings.h"
#include "support/fixture.h"

namespace {

// Parent and child are the same test executable. When this variable is set, the process becomes
// the settling child, and the value is the folder of the database both work on.
const char* kChildEnv = "KARVEX_CHECKOUT_CRASH_FOLDER";
const double kStartStock = 100000;
const Money kStartBalance = Money::fromYuan(10000000);

// One bill prepared as the front desk and the cashier would, in one go: open, lines, chosen, copied.
void PrepareBill(bool twoRooms)
{
    Transaction t;
    const QStringList rooms = twoRooms ? QStringList {"A01", "B02"} : QStringList {"A01"};
    for (const QString& room : rooms) {
        // The number is random because every child starts afresh and a counter would repeat.
        // BrokenInvariant matches open and settled lines by zdlsh, so a repeated number would make
        // a new opening look already settled.
        const QString openingNo
            = QStringLiteral("KT%1").arg(QRandomGenerator::global()->generate64() % 1000000000000ULL);
        Exec("update ftb set fjzt='占用', zdlsh=:zdlsh where fjh=:fjh", {{"zdlsh", openingNo}, {"fjh", room}});
    }
    // A01 is in every bill and carries one return and one 果盘, which is why the checks expect one
    // tdlsbr row and one ygtcb row for each header.
    QList<SeedLine> lines = {{"A01", "啤酒", 6, 10}, {"A01", "果盘", 1, 30}, {"A01", "包厢费", 1, 100},
        {"A01", "啤酒", -2, 10, "啤酒(退单)", "太多"}};
    if (twoRooms)
        lines += {{"B02", "啤酒", 3, 10}, {"B02", "果盘", 1, 30}};
    SeedLines(lines);
    ChooseRooms(rooms);
    t.commit();
}

[[noreturn]] void SettleForever(const QString& folder)
{
    SetProgramFolder(folder);
    static ProgramSettings settings(IniPathFor(folder));
    SetAppSettings(&settings);
    dataModule().OpenDatabase(DatabasePath());
    CurLoginUser = QStringLiteral("收银员");
    CurUserId = QStringLiteral("001");
    StockOnCheckout = true;
    // The flush matters because stdout is a pipe here: buffered text would die with the process,
    // and the parent starts its kill delay only after reading this word.
    printf("READY\n");
    fflush(stdout);
    for (int i = 0;; ++i) {
        // A child killed between preparing and settling leaves its rooms chosen. The next child
        // then settles that bill first instead of preparing another on top of it.
        if (Scalar("select count(*) from zbjzfjb").toInt() == 0)
            PrepareBill(i % 2 == 0);
        // The count is read back rather than taken from i, because a leftover bill from the
        // previous child may have the other number of rooms.
        const int rooms = Scalar("select count(*) from zbjzfjb").toInt();
        const int methods[] = {MethodCash, MethodStoredCard, MethodPlainCard, MethodBankCard};
        CheckoutInput in;
        in.method = methods[i % 4];
        in.roomNo = "A01";
        in.roomName = "大包A01";
        in.cardNo = in.method == MethodPlainCard ? "9001" : "8001";
        in.discount = Money::fromYuan(rooms);
        const CheckoutResult r = CommitCheckout(in);
        if (!r.ok) {
            printf("FAILED %s\n", qPrintable(r.message));
            fflush(stdout);
            ::_exit(2);
        }
        // Printed only after CommitCheckout has returned, so a number the parent reads must be in
        // the database. A kill between commit and print leaves a settled bill unreported, which
        // the checks allow.
        printf("BILL %s\n", qPrintable(r.billNumber));
        fflush(stdout);
    }
}

// The invariants of a database a checkout may have been torn out of; empty when they hold.
QString BrokenInvariant(const QStringList& reported)
{
    if (Scalar("pragma integrity_check").toString() != "ok")
        return "integrity_check failed";
    const int headers = Scalar("select count(*) from ftxhhzb").toInt();
    if (Scalar("select count(distinct reallsh) from ftxhhzb").toInt() != headers)
        return "a bill header twice";
    // The coalesce turns a header without lines into a sum of 0. A null sum would make the
    // comparison null, and the torn bill would not be counted.
    if (Scalar("select count(*) from ftxhhzb h where xsje <> (select coalesce(sum(xsje),0) from ftxhmxb m "
               "where m.reallsh=h.reallsh)")
            .toInt()
        > 0)
        return "a bill header without all its lines";
    if (Scalar("select count(*) from ftxhmxb m where not exists (select 1 from ftxhhzb h where h.reallsh=m.reallsh)")
            .toInt()
        > 0)
        return "settled lines without their header";
    if (Scalar("select count(*) from ftxhmxlsb where zdlsh in (select zdlsh from ftxhmxb)").toInt() > 0)
        return "a settled opening keeps open lines";
    if (Scalar("select count(*) from ftjzmxlsb where zdlsh in (select zdlsh from ftxhmxb)").toInt() > 0)
        return "a settled opening keeps work lines";
    if (Scalar("select count(*) from tdlsbr").toInt() != headers)
        return "returns log rows do not match the bills";
    if (Scalar("select count(*) from ygtcb").toInt() != headers)
        return "commission rows do not match the bills";
    // A two-room bill takes 6 - 2 + 3 = 7 beers and a one-room bill 4, so after one of each the
    // stock must be 99989. Quantities are whole, so exact comparison of doubles holds.
    const double out = Scalar("select coalesce(sum(sl),0) from x_xhckb where xmmc='啤酒'").toDouble();
    if (Scalar("select kcsl from cpkcb where xmmc='啤酒'").toDouble() != kStartStock - out)
        return "stock differs from its movements";
    const Money charged = Money::fromVariant(Scalar("select coalesce(sum(yhhje),0) from xhpzhhz where khkh='8001'"));
    if (Money::fromVariant(Scalar("select ye from fkb where khkh='8001'")) != kStartBalance - charged)
        return "card balance differs from its vouchers";
    for (const char* card : {"8001", "9001"}) {
        const QVariantMap p {{"khkh", card}};
        const double earned = Scalar("select coalesce(sum(bcjf),0) from xfjfhzb where khkh=:khkh", p).toDouble();
        if (qAbs(Scalar("select kdhzjf from fkb where khkh=:khkh", p).toDouble() - earned) > 1e-6)
            return "card points differ from their rows";
    }
    // The pattern also matches 非储值卡结帐, so bills paid with either kind of card must each have a
    // voucher.
    if (Scalar("select count(*) from xhpzhhz").toInt()
        != Scalar("select count(*) from ftxhhzb where jzfs like '%储值卡结帐'").toInt())
        return "card vouchers do not match the card bills";
    for (const QString& bill : reported)
        if (Scalar("select count(*) from ftxhhzb where reallsh=:reallsh", {{"reallsh", bill}}).toInt() != 1)
            return "a committed bill was lost: " + bill;
    return {};
}

} // namespace

class TestCheckoutCommitCrash : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before the test functions. In the child it never returns, so a child
    // cannot reach the test below and start children of its own.
    void initTestCase()
    {
        // The child process: settle bills until killed.
        if (qEnvironmentVariableIsSet(kChildEnv))
            SettleForever(qEnvironmentVariable(kChildEnv));
    }

    void killedAtRandomMomentsLosesNothing()
    {
        TestFixture fx;
        SeedVenue();
        fx.exec("update ftb set fjzt='空闲', zdlsh=''");
        fx.exec("update cpkcb set kcsl=:kcsl", {{"kcsl", kStartStock}});
        SeedCard("8001", "金卡", 8, 5, false, true, kStartBalance);
        SeedCard("9001", "银卡", 9, 2, false, false, Money());
        // The seed itself must satisfy the rules, otherwise its mistake would be blamed on the
        // first kill.
        QCOMPARE(BrokenInvariant({}), QString());

        QStringList reported;
        int kills = 0;
        QElapsedTimer clock;
        clock.start();
        auto* rng = QRandomGenerator::global();
        while (kills < 60 && clock.elapsed() < 55000) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(kChildEnv, fx.folder());
            child.setProcessEnvironment(env);
            child.start(QCoreApplication::applicationFilePath(), {"--file", "test_checkout_commit_crash"});
            QVERIFY(child.waitForStarted(10000));
            QByteArray out;
            while (!out.contains("READY\n") && child.state() == QProcess::Running && child.waitForReadyRead(10000))
                out += child.readAllStandardOutput();
            QVERIFY2(out.contains("READY\n"), out.constData());
            // A wait of 2 to just under 100 milliseconds, counted from READY, lets the kill fall
            // while preparing, while settling or between the two.
            QThread::usleep(rng->bounded(2000, 100000));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(10000));
            // Lines the child flushed before it died are still in the pipe and must be read, or
            // their bills would not be checked.
            out += child.readAllStandardOutput();
            QVERIFY2(!out.contains("FAILED"), out.constData());
            for (const QByteArray& line : out.split('\n'))
                if (line.startsWith("BILL "))
                    reported << QString::fromUtf8(line.mid(5));
            ++kills;
            // The list grows over all rounds, so a bill lost by a later recovery is noticed too.
            const QString broken = BrokenInvariant(reported);
            QVERIFY2(broken.isEmpty(), qPrintable(QString("after kill %1: %2").arg(kills).arg(broken)));
        }
        QVERIFY2(kills >= 50, qPrintable(QString("only %1 kills in time").arg(kills)));
        // With no reported bill the search for lost ones would pass without testing anything.
        QVERIFY(!reported.isEmpty());
        qInfo("%d kills, %lld bills reported settled", kills, qlonglong(reported.size()));
    }
};

KARVEX_TEST(TestCheckoutCommitCrash)
#include "test_checkout_commit_crash.moc"
