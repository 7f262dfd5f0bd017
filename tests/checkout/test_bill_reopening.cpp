// Reopening a settled bill: the checkout taken back row by row, refusals that change nothing, and the screen.
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "checkout/bill_reopening.h"
#include "checkout/bill_reopening_screen.h"
#include "checkout/checkout_commit.h"
#include "checkout_commit_seed.h"
#include "ledger/card_accounts.h"
#include "core/data_module.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/notifier.h"
#include "core/package_sales.h"
#include "ledger/commission.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/task_windows.h"
#include "support/fixture.h"
#include "support/table_snapshot.h"

namespace {

// Tests that reopening a settled bill undoes its checkout. Most tests seed two rooms and a card,
// settle through the real checkout, reopen the bill by its number, and compare table texts taken
// before and after. A success must bring back the settled tables and the open lines, while a
// refusal must leave each table in the snapshot as it was. The last two tests drive the reopening
// window and its bill picker through their widgets, found by object name.
Money Yuan(double v)
{
    return Money::fromDouble(v);
}

// Every row of the tables a settlement writes but the returns log, which a reopening keeps, as text, with the
// package sales without their time and operator.
QString SettledSnapshot()
{
    QString out = TableRowsText({"fkb", "cpkcb", "ygtcb", "x_xhckb", "xhpzhhz", "xfjfhzb", "ftxhhzb", "ftxhmxb"});
    // Ordered by iid but without selecting it, since a sale put back by the reopening may have a
    // new key.
    Query p("select zdlsh,fjh,tcmc,tcsl,tcje,tcxmje from tcxsb order by iid");
    p.exec();
    out += "tcxsb:\n";
    while (p.next())
        out += QStringList {p.str("zdlsh"), p.str("fjh"), p.str("tcmc"), p.str("tcsl"), p.str("tcje"), p.str("tcxmje")}
                   .join('|')
            + '\n';
    return out;
}

// Rows of an earlier bill of the same card and rooms, which the reopening must leave alone.
void SeedEarlierBill()
{
    // The bill shares card C001 and room A01 with the bill under test and differs in its number
    // KT000, so a deletion by card or room instead of by bill number would show in the snapshot.
    Exec("insert into ftxhhzb(reallsh,fjh,zdlsh,jzfs,khkh) values('KT000','A01','KT000','储值卡结帐','C001')");
    Exec("insert into ftxhmxb(iid,fjh,zdlsh,reallsh,xmmc,xmmcbz,sl) values(1,'A01','KT000','KT000','啤酒','啤酒',1)");
    Exec("insert into ygtcb(ygxm,xmmc,sl,zdlsh) values('小王','果盘',1,'KT000')");
    Exec("insert into x_xhckb(xmmc,sl,reallsh) values('啤酒',1,'KT000')");
    Exec("insert into xhpzhhz(xhpzh,khkh,yhhje) values('KT000','C001',10)");
    Exec("insert into xfjfhzb(reallsh,khkh,bcjf) values('KT000','C001',1)");
    Exec("insert into tdlsbr(fjh,xmmc,sl,reallsh) values('A01','啤酒(退单)',1,'KT000')");
}

// Two rooms with a return, a package of A01 and, on B02, a beer that folds into A01's at checkout.
void SeedBill()
{
    SeedVenue();
    SeedLines({{"A01", "啤酒", 6, 10}, {"A01", "果盘", 1, 30}, {"A01", "包厢费", 1, 100},
        {"A01", "啤酒", -2, 10, "啤酒(退单)", "太多"}, {"B02", "啤酒", 3, 10}, {"B02", "包厢费", 1, 80}});
    // The sale is recorded under opening KT001 and room A01, with quantity 1, tcje 30 and tcxmje
    // 50.
    RecordPackageSale({0, "KT001", "A01", "欢唱套餐", 1, 30, 50});
}

// Settles both rooms on one bill with A01 as the header room. The rooms must be chosen first,
// since that copies their open lines to the checkout work table. The deposit of 100 and the
// discount of 5 are the same for each method.
CheckoutResult Settle(int method, const QString& card = {})
{
    ChooseRooms({"A01", "B02"});
    CheckoutInput in = RoomInput(method);
    in.cardNo = card;
    in.deposit = Yuan(100);
    in.discount = Yuan(5);
    return CommitCheckout(in);
}

// One text per matching line: quantity, amount, discounted amount, discount, opening number and
// bill number. Several lines are joined by semicolons, so an expected text without one also proves
// that there is a single line.
QString OpenLine(const QString& room, const QString& item)
{
    Query q("select * from ftxhmxlsb where fjh=:fjh and xmmc=:xmmc order by iid");
    q.bind("fjh", room).bind("xmmc", item).exec();
    QStringList out;
    while (q.next())
        out << QStringList {QString::number(q.dbl("sl")), q.money("xsje").format(), q.money("zkhje").format(),
            QString::number(q.dbl("zkd")), q.str("zdlsh"), q.str("reallsh")}
                   .join('|');
    return out.join(';');
}

// The fields are state, opening number, ticket, waiter, guest count, time and deposit, in this
// order.
QString Room(const QString& room)
{
    Query q("select * from ftb where fjh=:fjh");
    q.bind("fjh", room).exec();
    q.first();
    return QStringList {q.str("fjzt"), q.str("zdlsh"), q.str("sgdh"), q.str("fwy"), QString::number(q.toInt("xhrs")),
        q.str("djsj"), q.money("yjjez").format()}
        .join('|');
}

} // namespace

class TestBillReopening : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Settled, reopened, settled again: the reopening leaves the settled tables as before the first checkout.
    void storedCardBillRoundTrip()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        StockOnCheckout = true;
        SeedBill();
        SeedCard("C001", "金卡", 8, 10, false, true, Yuan(1000));
        // Seeded before the snapshot is taken, so the comparison after the reopening also covers
        // the earlier bill's rows.
        SeedEarlierBill();
        const QString before = SettledSnapshot();
        // The highest key before the checkout; lines put back by the reopening must have keys
        // above it.
        const qint64 lastKey = Scalar("select max(iid) from ftxhmxlsb").toLongLong();

        const CheckoutResult first = Settle(MethodStoredCard, "C001");
        QVERIFY2(first.ok, qPrintable(first.message));
        // Without this check the comparison after the reopening would also pass if the checkout
        // had written nothing.
        QVERIFY(SettledSnapshot() != before);
        QCOMPARE(fx.count("tdlsbr", "reallsh='KT001'"), 1);

        const ReopenResult r = ReopenSettledBill(first.billNumber);
        QCOMPARE(r.message, QString("转换成功！"));
        QVERIFY(r.ok);
        QCOMPARE(SettledSnapshot(), before);
        QCOMPARE(fx.count("tdlsbr", "reallsh='KT001'"), 1);

        // Lines back at full price under their own openings, folded as checkout folded them, with new keys.
        QCOMPARE(OpenLine("A01", "啤酒"), QString("7|70.00|70.00|10|KT001|KT001"));
        QCOMPARE(OpenLine("A01", "果盘"), QString("1|30.00|30.00|10|KT001|KT001"));
        QCOMPARE(OpenLine("B02", "包厢费"), QString("1|80.00|80.00|10|KT002|KT002"));
        // Six lines were seeded. The three beer lines come back as one, next to the fruit and the
        // two room fees.
        QCOMPARE(fx.count("ftxhmxlsb"), 4);
        QCOMPARE(fx.count("ftxhmxlsb", "iid<=:iid", {{"iid", lastKey}}), 0);
        // The header's room takes the deposit; each room its own opening, ticket, waiter and time.
        QCOMPARE(Room("A01"), QString("占用|KT001|S01|小王|0|2026-12-20 19:01:00|100.00"));
        // The time is that of B02's line, 20:01, not the 20:00 at which the room was seeded as
        // opened. The deposit of 100 went to A01, so B02 has none.
        QCOMPARE(Room("B02"), QString("占用|KT002|S02|小王|0|2026-12-20 20:01:00|0.00"));

        // Settled again: one copy of the bill, with its package commission.
        const CheckoutResult second = Settle(MethodStoredCard, "C001");
        QVERIFY2(second.ok, qPrintable(second.message));
        QCOMPARE(fx.count("ftxhhzb", "reallsh=:reallsh", {{"reallsh", second.billNumber}}), 1);
        // The earlier bill and the second settlement; the header of the first settlement must be
        // gone.
        QCOMPARE(fx.count("ftxhhzb"), 2);
        QCOMPARE(fx.count("xfjfhzb", "reallsh=:reallsh", {{"reallsh", second.billNumber}}), 1);
        QCOMPARE(fx.count("xhpzhhz", "xhpzh=:xhpzh", {{"xhpzh", second.billNumber}}), 1);
        QCOMPARE(fx.count("ygtcb", "zdlsh=:zdlsh and xmmc='欢唱套餐'", {{"zdlsh", second.billNumber}}), 1);
        // One row is the earlier bill's and the other the package's, so the fruit line books no
        // row of its own on this bill.
        QCOMPARE(fx.count("ygtcb"), 2);
        // The settlement uses up the package sale that the reopening had put back.
        QCOMPARE(fx.count("tcxsb"), 0);
        // The beer sold is 6 - 2 + 3 = 7, so 100 becomes 93. If the reopening had not returned the
        // stock, two settlements would leave 86.
        QCOMPARE(Scalar("select kcsl from cpkcb where xmmc='啤酒'").toDouble(), 93.0);
        QCOMPARE(fx.count("tdlsbr", "reallsh='KT001'"), 1); // the return folded away is not logged again
    }

    // A cash bill's own line commission is removed, never taken for a package.
    void cashBillGivesNoPackageBack()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        StockOnCheckout = false;
        SeedVenue();
        SeedLines({{"A01", "果盘", 2, 30}, {"A01", "啤酒", 1, 10}});
        ChooseRooms({"A01"});
        const QString before = SettledSnapshot();
        const CheckoutResult c = CommitCheckout(RoomInput(MethodCash));
        QVERIFY(c.ok);
        // The row is the fruit's, whose commission is 2 per unit; beer has a commission of 0 and
        // books none.
        QCOMPARE(fx.count("ygtcb"), 1);
        QCOMPARE(ReopenSettledBill(c.billNumber).message, QString("转换成功！"));
        QCOMPARE(SettledSnapshot(), before);
        QCOMPARE(fx.count("tcxsb"), 0);
        // The deposit is 0.00 although the room was seeded with 100, because this checkout's input
        // names no deposit.
        QCOMPARE(Room("A01"), QString("占用|KT001|S01|小王|0|2026-12-20 19:01:00|0.00"));
    }

    // A card without stored value gets its points back and keeps its balance.
    void plainCardGivesPointsOnly()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedBill();
        SeedCard("C009", "银卡", 9, 10, false, false, Yuan(0));
        // Balance and points start at values other than zero, so that a reset to zero cannot pass
        // for a correct return.
        Exec("update fkb set ye=:ye, kdhzjf=3 where khkh='C009'", {{"ye", QVariant::fromValue(Yuan(50).raw())}});
        const CheckoutResult c = Settle(MethodPlainCard, "C009");
        QVERIFY2(c.ok, qPrintable(c.message));
        // Shows that the checkout did add points; otherwise the check for 3 after the reopening
        // would prove nothing.
        QVERIFY(Scalar("select kdhzjf from fkb where khkh='C009'").toDouble() > 3);
        QCOMPARE(ReopenSettledBill(c.billNumber).message, QString("转换成功！"));
        QCOMPARE(Scalar("select kdhzjf from fkb where khkh='C009'").toDouble(), 3.0);
        QCOMPARE(Money::fromVariant(Scalar("select ye from fkb where khkh='C009'")), Yuan(50));
        // Counts cannot be negative, so a sum of zero means that both tables are empty.
        QCOMPARE(fx.count("xhpzhhz") + fx.count("xfjfhzb"), 0);
    }

    // A card reissued after the checkout: the balance goes to the card that holds it now.
    void reissuedCardIsFollowed()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedBill();
        SeedCard("C001", "金卡", 10, 0, false, true, Yuan(1000));
        const CheckoutResult c = Settle(MethodStoredCard, "C001");
        QVERIFY2(c.ok, qPrintable(c.message));
        Exec("update fkb set khkh='C003'");
        // The first row dates from before the bill and must not be followed, or the search would
        // end at C009. The other two lead from C001 to C002 and on to C003, the number the card
        // now has.
        Exec("insert into gzkgs(ybh,xbh,hkrq) values('C001','C009','2026-12-19 10:00:00'),"
             "('C001','C002','2026-12-21 10:00:00'),('C002','C003','2026-12-22 10:00:00')");
        QCOMPARE(CardNumberNow("C001", "2026-12-20 21:05:09"), QString("C003"));
        // All three reissues are earlier than this time, so none is followed, and no card in fkb
        // has the number C001 any more.
        QCOMPARE(CardNumberNow("C001", "2026-12-23 00:00:00"), QString()); // no card held C001 then
        QCOMPARE(ReopenSettledBill(c.billNumber).message, QString("转换成功！"));
        // The card had 1000 before the bill, so the whole payment is back.
        QCOMPARE(Money::fromVariant(Scalar("select ye from fkb where khkh='C003'")), Yuan(1000));
    }

    // Each row gives one SQL statement, run after the checkout and before the reopening, and the
    // refusal expected for it. One unsuitable room out of two is enough to refuse the bill, and
    // the message names that room.
    void refusalsChangeNothing_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("room occupied") << "update ftb set fjzt='占用' where fjh='B02'"
                                       << "此结帐单中的餐台号：B02 已经在消费或预订了，请结帐后再进行此操作！";
        QTest::newRow("room booked") << "update ftb set fjzt='预订' where fjh='A01'"
                                     << "此结帐单中的餐台号：A01 已经在消费或预订了，请结帐后再进行此操作！";
        // A room that no longer exists is refused with the same message as an occupied one.
        QTest::newRow("room gone") << "delete from ftb where fjh='B02'"
                                   << "此结帐单中的餐台号：B02 已经在消费或预订了，请结帐后再进行此操作！";
        QTest::newRow("card gone") << "delete from fkb"
                                   << "此结帐单的会员卡：C001 已不存在，不能置成未结帐状态！";
        QTest::newRow("voucher gone") << "delete from xhpzhhz"
                                      << "转换失败！";
        // Only the bill's lines are deleted. Its header stays, and the bill still counts as not
        // found.
        QTest::newRow("bill unknown") << "delete from ftxhmxb"
                                      << "没有找到您需要的数据！";
    }
    void refusalsChangeNothing()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedBill();
        SeedCard("C001", "金卡", 10, 10, false, true, Yuan(1000));
        const CheckoutResult c = Settle(MethodStoredCard, "C001");
        QVERIFY2(c.ok, qPrintable(c.message));
        fx.exec(change);
        // Taken after the change, so that only what the reopening itself does can make a
        // difference.
        const QString before = SnapshotTables();
        const ReopenResult r = ReopenSettledBill(c.billNumber);
        QVERIFY(!r.ok);
        QCOMPARE(r.message, message);
        QCOMPARE(SnapshotTables(), before);
    }

    // A room taken between the free-room check and the guarded update rolls everything back.
    void roomTakenInsideTheTransaction()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedBill();
        const CheckoutResult c = Settle(MethodCash);
        QVERIFY(c.ok);
        // Simulated by a trigger that occupies B02 as soon as A01 is occupied.
        fx.exec("create trigger take_b02 after update of fjzt on ftb when new.fjh='A01' begin "
                "update ftb set fjzt='占用' where fjh='B02'; end");
        // Taken with the trigger already in place but not yet fired, so both rooms are still
        // recorded as the checkout left them.
        const QString before = SnapshotTables();
        // The trigger fires on A01's update, so the test depends on the reopening occupying A01
        // before B02. In the other order B02 would already be done and nothing would be refused.
        const ReopenResult r = ReopenSettledBill(c.billNumber);
        QCOMPARE(r.message, QString("此结帐单中的餐台号：B02 已经在消费或预订了，请结帐后再进行此操作！"));
        // The snapshot includes ftb, so equal texts mean that A01's update and the trigger's own
        // write to B02 were both undone.
        QCOMPARE(SnapshotTables(), before);
    }

    // The screen: query shows the bill; a sign bill hides the balance; the reopening asks first.
    void screenQueriesAndReopens()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员", "001");
        SeedBill();
        SeedCard("C001", "金卡", 10, 10, false, true, Yuan(1000));
        const CheckoutResult c = Settle(MethodStoredCard, "C001");
        QVERIFY(c.ok);
        // A minimal sign bill, written directly instead of through a checkout; the window needs
        // only its header and one line. The line key 900 keeps clear of the keys of the settled
        // lines.
        Exec("insert into ftxhhzb(reallsh,fjh,jzfs,khkh) values('QD1','A01','签单','D01')");
        Exec("insert into ftxhmxb(iid,fjh,reallsh,xmmc,zkhje) values(900,'A01','QD1','果盘',0)");
        QMdiArea area;
        SetTaskArea(&area);
        int refreshes = 0;
        // Counts the signals that room states have changed; the end of the test checks when the
        // signal comes.
        QObject::connect(&notifier(), &Notifier::roomStatesChanged, &area, [&refreshes] { ++refreshes; });
        BillReopeningWindow* w = OpenTaskWindow(billReopeningWindow);
        QCOMPARE(w->windowTitle(), QString("已结帐单置未结帐"));
        auto* queryButton = w->findChild<QPushButton*>("spSkinButton3");
        auto* reopenButton = w->findChild<QPushButton*>("spSkinButton1");

        queryButton->click();
        QCOMPARE(fx.prompts.last(), QString("结帐单号不能为空！"));
        Control<QLineEdit>(w, "Edit1")->setText("QD1");
        queryButton->click();
        // On a sign bill khkh holds a unit's number, so the caption changes and the balance field
        // is hidden.
        QCOMPARE(Control<QLabel>(w, "Label6")->text(), QString("单位编号"));
        QVERIFY(Control<QLineEdit>(w, "Edit10")->isHidden());
        Control<QLineEdit>(w, "Edit1")->setText(c.billNumber);
        // Querying a card bill after the sign bill checks that the caption and the hidden field
        // are switched back.
        queryButton->click();
        QCOMPARE(Control<QLabel>(w, "Label6")->text(), QString("会员卡号"));
        // isHidden tells whether the field itself was hidden, which does not depend on the window
        // being shown on screen; isVisible would.
        QVERIFY(!Control<QLineEdit>(w, "Edit10")->isHidden());
        QCOMPARE(Control<QLabel>(w, "lcth")->text(), QString("A01"));
        QCOMPARE(Control<QLineEdit>(w, "Edit4")->text(), QString("储值卡结帐"));
        QCOMPARE(Control<QLabel>(w, "lhj")->text(),
            Money::fromVariant(Scalar("select zkhje from ftxhhzb where reallsh=:reallsh", {{"reallsh", c.billNumber}}))
                .format(2));
        QCOMPARE(Control<QTableView>(w, "DBGrid1")->model()->rowCount(), fx.count("ftxhmxb", "reallsh=:reallsh", {{"reallsh", c.billNumber}}));

        // The question is answered with no, and the bill's header must still be there afterwards.
        fx.prompts.answer(false);
        reopenButton->click();
        QCOMPARE(fx.prompts.last(), "您确定要把结帐号为：" + c.billNumber + "单据置成未结帐状态吗？");
        QCOMPARE(fx.count("ftxhhzb", "reallsh=:reallsh", {{"reallsh", c.billNumber}}), 1);
        // No refusal is queued this time, so the same click goes through to the reopening.
        reopenButton->click();
        QCOMPARE(fx.prompts.last(), QString("转换成功！"));
        QCOMPARE(Control<QTableView>(w, "DBGrid1")->model()->rowCount(), 0);
        QVERIFY(Control<QLineEdit>(w, "Edit4")->text().isEmpty());
        fx.prompts.clear();
        reopenButton->click(); // nothing shown any more
        QVERIFY(fx.prompts.entries.isEmpty());

        // The reopening alone sends no signal; it comes when the window is closed. The check after
        // closing waits for it, since it may arrive only once events are processed.
        QCOMPARE(refreshes, 0);
        CloseTaskWindow(w);
        QTRY_COMPARE(refreshes, 1);
        // The area is a local object, so the global pointer to it must be cleared before the test
        // returns.
        SetTaskArea(nullptr);
    }

    // The picker lists settled lines by date, both bounds optional, and hands the chosen bill back.
    void pickerListsByDateAndChooses()
    {
        TestFixture fx;
        Exec("insert into ftxhmxb(iid,reallsh,djrq) "
             "values(1,'B1','2026-12-10'),(2,'B2','2026-12-18'),(3,'B3','2026-12-20')");
        QMdiArea area;
        SetTaskArea(&area);
        BillReopeningWindow* w = OpenTaskWindow(billReopeningWindow);
        QList<int> counts;
        QString proposedFrom;
        // Sets both dates, runs the query and notes the number of rows, so each call adds one
        // entry to counts.
        auto list = [&counts](SettledBillPicker* p, const QString& from, const QString& to) {
            Control<QLineEdit>(p, "Edit1")->setText(from);
            Control<QLineEdit>(p, "Edit2")->setText(to);
            p->findChild<QPushButton*>("spSkinButton2")->click();
            counts << Control<QTableView>(p, "DBGrid1")->model()->rowCount();
        };
        // The handler works the picker while pickBill is waiting for it, so it has to be
        // registered before that call. Checks on the collected values follow after the dialog has
        // closed.
        fx.prompts.onDialog([&](QDialog* d) {
            auto* p = qobject_cast<SettledBillPicker*>(d);
            proposedFrom = Control<QLineEdit>(p, "Edit1")->text();
            list(p, Control<QLineEdit>(p, "Edit1")->text(), Control<QLineEdit>(p, "Edit2")->text());
            list(p, "", "2026-12-18");
            list(p, "", "");
            // Row 1 is the second row of the unfiltered list, which is B2.
            Control<QTableView>(p, "DBGrid1")->selectRow(1);
            p->findChild<QPushButton*>("spSkinButton1")->click();
            return p->result();
        });
        w->pickBill();
        QCOMPARE(proposedFrom, QString("2026-12-17"));
        // From the proposed start of 12-17 the list has B2 and B3; up to and including 12-18 it
        // has B1 and B2; without dates it has all three.
        QCOMPARE(counts, (QList<int> {2, 2, 3}));
        QCOMPARE(Control<QLineEdit>(w, "Edit1")->text(), QString("B2"));
        CloseTaskWindow(w);
        SetTaskArea(nullptr);
    }
};

// The moc file is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
KARVEX_TEST(TestBillReopening)
#include "test_bill_reopening.moc"
