// Returns, give-aways and packages on a room's open lines.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/db.h"
#include "core/globals.h"
#include "core/package_sales.h"
#include "frontdesk/consumption_lines.h"
#include "frontdesk/line_dialogs.h"
#include "frontdesk/line_operations.h"
#include "frontdesk/room_ops.h"
#include "support/fixture.h"

namespace {
// Ties the seeded lines to the room's open bill; the package test also looks up its sales by this
// number.
const char* kBill = "XH26122000100001";

// An occupied room A01 with one line of 3 beers at 20 (iid returned).
qint64 openRoomWithBeer(TestFixture& fx, double qty = 3)
{
    // The guest count 4 and the waiter are stored on the room alone, not on the beer line, so a
    // return line that shows them must have taken them from here.
    fx.exec(
        "insert into ftb(fjh, fjmc, fjzt, zdlsh, sgdh, xhrs, fwy) values('A01', 'A01 大厅', '占用', :zdlsh, 'S9', 4, "
        "'小李')",
        {{"zdlsh", kBill}});
    // At 10000 to the yuan, 200000 is a price of 20.00, and the default 3 beers come to 600000, or
    // 60.00. zkhje equals xsje, so there is no discount to allow for in the totals.
    fx.exec("insert into ftxhmxlsb(xh, fjh, fjmc, zdlsh, reallsh, xmmc, xmmcbz, pyjsm, sl, yfhdj, xsje, zkd, zkhje, "
            "zkdj, dw, dl, xl, dyf) "
            "values(1, 'A01', 'A01 大厅', :zdlsh, :zdlsh, '啤酒', '啤酒', 'PJ', :sl, 200000, :xsje, 10, :xsje, 200000, "
            "'瓶', "
            "'吧台', '酒水', '否')",
        {{"zdlsh", kBill}, {"sl", qty}, {"xsje", qint64(qty * 200000)}});
    return fx.scalar("select max(iid) from ftxhmxlsb").toLongLong();
}

// One package holds 3 colas at 5.00 and 1 fruit plate at 10.00, 25.00 in all, and carries a tcje
// of 15. The tests on package sales are worked out from these figures.
void seedPackage(TestFixture& fx)
{
    fx.exec("insert into tcmlb(tcmc, pyjsmtc, zrs, tcje) values('欢唱套餐', 'HCTC', 4, 15)");
    fx.exec("insert into tcszb(tcmc, xmmc, pyjsm, dw, dl, xl, sl, yfhdj) values('欢唱套餐', '可乐', 'KL', '听', "
            "'吧台', '饮料', 3, 50000)");
    fx.exec("insert into tcszb(tcmc, xmmc, pyjsm, dw, dl, xl, sl, yfhdj) values('欢唱套餐', '果盘', 'GP', '份', "
            "'收银台', '小吃', 1, 100000)");
}
} // namespace

// Two ways of refusing are covered: the lineops functions return the message, with an empty string
// for success, while the line-editing functions throw FrontdeskRefusal. Each test starts from a
// fresh fixture and, through openRoomWithBeer, a single beer line.
class TestLineOperations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void returnAddsANegativeLineBesideTheReturnedOne()
    {
        TestFixture fx;
        fx.loginAs("zhang", "张三", "002");
        const qint64 beer = openRoomWithBeer(fx);
        QCOMPARE(lineops::ReturnLine("A01", beer, "1", "太冰"), QString());
        QCOMPARE(fx.count("ftxhmxlsb"), 2);
        // A return leaves the sold line as it was; the correction lives entirely in the new line.
        QCOMPARE(fx.scalar("select sl from ftxhmxlsb where iid=:iid", {{"iid", beer}}).toDouble(), 3.0);
        // The new line gets a higher iid than the beer, and this is how it is found.
        Query q("select * from ftxhmxlsb where iid > :iid");
        q.bind("iid", beer);
        QVERIFY(q.first());
        QCOMPARE(q.dbl("sl"), -1.0);
        QCOMPARE(q.money("xsje").format(2), QStringLiteral("-20.00"));
        QCOMPARE(q.money("zkhje").format(2), QStringLiteral("-20.00"));
        // The sign is carried by the quantity and the amounts, while the unit price stays
        // positive: -1 * 20.00 = -20.00.
        QCOMPARE(q.money("zkdj").format(2), QStringLiteral("20.00"));
        QCOMPARE(q.str("xmmcbz"), QStringLiteral("啤酒(退单)"));
        QCOMPARE(q.str("bz"), QStringLiteral("太冰"));
        QCOMPARE(q.str("reallsh"), QString::fromLatin1(kBill));
        QCOMPARE(q.str("czy"), QStringLiteral("张三"));
        QCOMPARE(q.str("fwy"), QStringLiteral("小李"));
        // Line numbers continue within the room, so the return follows the beer's number 1.
        QCOMPARE(q.toInt("xh"), 2);
        QCOMPARE(q.toInt("rs"), 4);
        QCOMPARE(q.str("djrq"), QStringLiteral("2026-12-20"));
        // Reasons are stored by kind: T for returns, Z for give-aways.
        QCOMPARE(fx.count("tdyyb", "nr='太冰' and bz='T'"), 1);
        // The same reason is remembered once per kind.
        QCOMPARE(lineops::ReturnLine("A01", beer, "1", "太冰"), QString());
        QCOMPARE(fx.count("tdyyb"), 1);
    }

    // Each row is one way the typed quantity can be wrong, against a line of 3. "nan" and "1e0"
    // would pass an ordinary conversion to double, so the text itself has to be checked. 100000
    // gets the general range message rather than the one about the returnable quantity, which
    // shows that the range is checked first.
    void returnQuantityIsBounded_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "退单数量不能为空！";
        QTest::newRow("zero") << "0"
                              << "退单数量必须大于0！";
        QTest::newRow("negative") << "-1"
                                  << "退单数量必须大于0！";
        QTest::newRow("not a number") << "1.2.3"
                                      << "退单数量必须是数字！";
        QTest::newRow("more than sold") << "4"
                                        << "退单数量不能超过可退数量：3";
        QTest::newRow("nan") << "nan"
                             << "退单数量必须是数字！";
        QTest::newRow("exponent") << "1e0"
                                  << "退单数量必须是数字！";
        QTest::newRow("full-width") << "１"
                                    << "退单数量必须是数字！";
        QTest::newRow("out of range") << "100000"
                                      << "“退单数量”应在-99999到99999之间！";
    }
    void returnQuantityIsBounded()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, message);
        TestFixture fx;
        const qint64 beer = openRoomWithBeer(fx);
        // The reason is new on purpose: had it been saved before the quantity was checked, tdyyb
        // would hold a row.
        QCOMPARE(lineops::ReturnLine("A01", beer, quantity, "新原因"), message);
        QCOMPARE(fx.count("ftxhmxlsb"), 1);
        QCOMPARE(fx.count("tdyyb"), 0); // not even the reason is kept
    }

    // After 2 of 3 beers at 20 are returned the room stands at 20; no later edit may take it below 0.
    void returnsStayCoveredBySales_data()
    {
        // Sales are 3 * 20 = 60 and returns 2 * 20 = 40. Repricing the sale to 5 would give 15 -
        // 40 = -25, and cutting it to 1 would give 20 - 40 = -20, so both are refused. Cutting it
        // to 2 gives exactly 0 and passes; raising it to 5 gives 100 - 40 = 60. Giving the return
        // away is refused too, though that would raise the total instead of lowering it.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("total");
        QTest::newRow("return quantity") << "return quantity" << true << "20.00";
        QTest::newRow("return price") << "return price" << true << "20.00";
        QTest::newRow("give return away") << "give return away" << true << "20.00";
        QTest::newRow("delete sold") << "delete sold" << true << "20.00";
        QTest::newRow("reduce sold below returns") << "reduce sold to 1" << true << "20.00";
        QTest::newRow("sold made negative") << "reduce sold to -1" << true << "20.00";
        QTest::newRow("reprice sold") << "reprice sold" << true << "20.00";
        QTest::newRow("give sold away") << "give sold away" << true << "20.00";
        QTest::newRow("reduce sold to returns") << "reduce sold to 2" << false << "0.00";
        QTest::newRow("raise sold") << "raise sold to 5" << false << "60.00";
        QTest::newRow("delete sold covered by another") << "delete sold, another sold" << false << "0.00";
        QTest::newRow("delete return") << "delete return" << false << "60.00";
    }
    void returnsStayCoveredBySales()
    {
        QFETCH(QString, operation);
        QFETCH(bool, refused);
        QFETCH(QString, total);
        TestFixture fx;
        const qint64 sold = openRoomWithBeer(fx);
        QCOMPARE(lineops::ReturnLine("A01", sold, "2", ""), QString());
        const qint64 ret = fx.scalar("select max(iid) from ftxhmxlsb").toLongLong();
        // A second sale of 2 beers adds 40, so deleting the first leaves 40 - 40 = 0. The returns
        // are thus weighed against the other sales on the bill, not just against the line they
        // came from.
        if (operation.endsWith(", another sold")) {
            fx.exec("insert into ftxhmxlsb(fjh, zdlsh, reallsh, xmmc, xmmcbz, sl, yfhdj, xsje, zkhje) "
                    "values('A01', :zdlsh, :zdlsh, '啤酒', '啤酒', 2, 200000, 400000, 400000)",
                {{"zdlsh", kBill}});
        }
        // Counted after the optional second sale, so that a refused operation can be compared with
        // the state just before it.
        const int lines = fx.count("ftxhmxlsb");
        QString message;
        // Both styles of refusal end up in message, whether thrown or returned. An operation that
        // goes through leaves it empty.
        try {
            if (operation == "return quantity")
                ChangeLineQuantity(ret, -5);
            else if (operation == "return price")
                ChangeLinePrice(ret, Money::fromYuan(50));
            else if (operation == "give return away")
                message = lineops::GiveAwayLine("A01", ret, "");
            else if (operation.startsWith("delete sold"))
                DeleteConsumptionLine(sold);
            else if (operation == "reduce sold to 1")
                ChangeLineQuantity(sold, 1);
            else if (operation == "reduce sold to -1")
                ChangeLineQuantity(sold, -1);
            else if (operation == "reduce sold to 2")
                ChangeLineQuantity(sold, 2);
            else if (operation == "raise sold to 5")
                ChangeLineQuantity(sold, 5);
            else if (operation == "reprice sold")
                ChangeLinePrice(sold, Money::fromYuan(5));
            else if (operation == "give sold away")
                message = lineops::GiveAwayLine("A01", sold, "");
            else if (operation == "delete return")
                DeleteConsumptionLine(ret);
            else
                QFAIL("unknown operation");
        } catch (const FrontdeskRefusal& r) {
            message = r.text();
        }
        // One text serves every refusal here, whether the edit was to the sale or to the return.
        QCOMPARE(message, refused ? QStringLiteral("项目名称为：啤酒已经退单了！") : QString());
        QCOMPARE(RoomTotal("A01").format(2), total);
        if (refused) {
            // A refused edit must leave nothing half done: no line added or removed and no name
            // marked 赠送.
            QCOMPARE(fx.count("ftxhmxlsb"), lines);
            QCOMPARE(fx.count("ftxhmxlsb", "xmmcbz like '%赠送%'"), 0);
        }
    }

    void returnsCountAgainstWhatWasAlreadyReturned()
    {
        TestFixture fx;
        const qint64 beer = openRoomWithBeer(fx);
        QCOMPARE(lineops::ReturnLine("A01", beer, "2", ""), QString());
        // 3 sold less 2 returned leaves 1. The limit comes from earlier returns, as the sold line
        // itself still says 3.
        QCOMPARE(ReturnableQuantity(beer), 1.0);
        QCOMPARE(lineops::ReturnLine("A01", beer, "2", ""), QStringLiteral("退单数量不能超过可退数量：1"));
        QCOMPARE(lineops::ReturnLine("A01", beer, "1", ""), QString());
        QCOMPARE(ReturnableQuantity(beer), 0.0);
        // A return line itself cannot be returned.
        const qint64 returned = fx.scalar("select max(iid) from ftxhmxlsb").toLongLong();
        QCOMPARE(ReturnableQuantity(returned), 0.0);
        // In stored units 600000 - 400000 - 200000 = 0: once everything is returned, the lines
        // cancel out exactly.
        QCOMPARE(fx.scalar("select sum(xsje) from ftxhmxlsb").toLongLong(), 0LL);
    }

    // Unlike a return, a give-away changes the line in place. The two amounts become zero, while
    // quantity and unit price stay, so the line still shows what was given and what it was worth.
    void giveAwayZeroesTheLineAndIsNeverReturned()
    {
        TestFixture fx;
        const qint64 beer = openRoomWithBeer(fx);
        QCOMPARE(lineops::GiveAwayLine("A01", beer, "老顾客"), QString());
        Query q("select * from ftxhmxlsb where iid=:iid");
        q.bind("iid", beer);
        QVERIFY(q.first());
        QCOMPARE(q.money("xsje"), Money());
        QCOMPARE(q.money("zkhje"), Money());
        QCOMPARE(q.dbl("sl"), 3.0);
        QCOMPARE(q.money("yfhdj").format(2), QStringLiteral("20.00"));
        QCOMPARE(q.str("xmmcbz"), QStringLiteral("啤酒(赠送)"));
        // The reason for a give-away goes into tdyy, whereas a return keeps its reason in bz.
        QCOMPARE(q.str("tdyy"), QStringLiteral("老顾客"));
        QCOMPARE(fx.count("tdyyb", "bz='Z'"), 1);
        // A line given away can be neither returned nor given away again, and each attempt has its
        // own message. Returning it would otherwise credit money that was never charged.
        QCOMPARE(lineops::ReturnLine("A01", beer, "1", ""), QStringLiteral("项目名称为：啤酒已经赠送了，不能退单！"));
        QCOMPARE(lineops::GiveAwayLine("A01", beer, ""), QStringLiteral("项目名称为：啤酒已经赠送了！"));
        QCOMPARE(fx.count("ftxhmxlsb"), 1);
    }

    void roomChosenForCheckoutRefusesEveryChange()
    {
        TestFixture fx;
        const qint64 beer = openRoomWithBeer(fx);
        seedPackage(fx);
        // A row in zbjzfjb is what marks the room as chosen for checkout. From then on its lines
        // are closed to changes, so the bill cannot shift while it is being settled.
        fx.exec("insert into zbjzfjb(fjh, fjmc) values('A01', 'A01 大厅')");
        const QString refused = QStringLiteral("此餐台已准备结帐了，不能修改消费数据！");
        QCOMPARE(lineops::ReturnLine("A01", beer, "1", ""), refused);
        QCOMPARE(lineops::GiveAwayLine("A01", beer, ""), refused);
        QCOMPARE(lineops::AddPackage("A01", "欢唱套餐", "1", false), refused);
        QCOMPARE(fx.count("ftxhmxlsb"), 1);
        // The line count would not reveal a give-away, which works in place, so the amount is
        // checked too: still 3 * 200000.
        QCOMPARE(fx.scalar("select xsje from ftxhmxlsb").toLongLong(), 600000LL);
    }

    void packageAddsItsItemsAndRecordsTheSale()
    {
        TestFixture fx;
        openRoomWithBeer(fx);
        seedPackage(fx);
        // The package count multiplies each item: 2 packages make 3 * 2 = 6 colas and 1 * 2 = 2
        // fruit plates. The last argument is false, so the beer stays and there are three lines.
        QCOMPARE(lineops::AddPackage("A01", "欢唱套餐", "2", false), QString());
        QCOMPARE(fx.count("ftxhmxlsb"), 3);
        QCOMPARE(fx.scalar("select sl from ftxhmxlsb where xmmc='可乐'").toDouble(), 6.0);
        QCOMPARE(fx.scalar("select xsje from ftxhmxlsb where xmmc='可乐'").toLongLong(), 300000LL);
        QCOMPARE(fx.scalar("select sl from ftxhmxlsb where xmmc='果盘'").toDouble(), 2.0);
        QCOMPARE(fx.scalar("select zkhje from ftxhmxlsb where xmmc='果盘'").toLongLong(), 200000LL);
        // The inner query puts the rows in iid order before they are joined, so the result shows
        // that numbering carries on from the beer.
        QCOMPARE(fx.scalar("select group_concat(xh) from (select xh from ftxhmxlsb order by iid)").toString(),
            QStringLiteral("1,2,3"));
        // Two packages bought together are one sale with a count of 2. itemsTotal and commission
        // are figures for a single package: 3 * 5 + 10 = 25 and 15, although the added lines come
        // to 50.00.
        const auto sales = PackageSalesOf({kBill});
        QCOMPARE(sales.size(), 1);
        QCOMPARE(sales[0].count, 2);
        QCOMPARE(sales[0].itemsTotal, 25.0);
        QCOMPARE(sales[0].commission, 15.0);
    }

    void packageReplacingLinesAndItsFailures()
    {
        TestFixture fx;
        openRoomWithBeer(fx);
        seedPackage(fx);
        // Replacing is switched on for both refusals, so the beer surviving shows that package and
        // count are checked before any line is removed.
        QCOMPARE(lineops::AddPackage("A01", "", "1", true), QStringLiteral("请先选择套餐！"));
        QCOMPARE(lineops::AddPackage("A01", "欢唱套餐", "x", true), QStringLiteral("套餐数量必须是大于0的整数！"));
        QCOMPARE(fx.count("ftxhmxlsb"), 1);
        // A failure inside the transaction puts the room's lines back as they were.
        fx.exec("drop table tcxsb");
        // A database failure reaches the caller as an exception, not as a returned message like
        // the refusals above.
        QVERIFY_THROWS_EXCEPTION(DbError, lineops::AddPackage("A01", "欢唱套餐", "1", true));
        QCOMPARE(fx.count("ftxhmxlsb"), 1);
        QCOMPARE(fx.scalar("select xmmc from ftxhmxlsb").toString(), QStringLiteral("啤酒"));
    }

    void packageDialogAsksBeforeReplacing()
    {
        TestFixture fx;
        openRoomWithBeer(fx);
        seedPackage(fx);
        PackageDialog dlg("A01");
        // Keeping the existing lines is the default; RadioButton1 is the choice that replaces them
        // and triggers the question.
        QVERIFY(Control<QRadioButton>(&dlg, "RadioButton2")->isChecked());
        QTest::mouseClick(Control<QPushButton>(&dlg, "BitBtn1"), Qt::LeftButton);
        QCOMPARE(fx.prompts.last(), QStringLiteral("请先选择套餐！"));
        Control<QComboBox>(&dlg, "ComboBox1")->setCurrentIndex(0);
        Control<QRadioButton>(&dlg, "RadioButton1")->setChecked(true);
        // Answering no cancels the whole operation: the beer stays and no package line is added
        // either.
        fx.prompts.answer(false);
        QTest::mouseClick(Control<QPushButton>(&dlg, "BitBtn1"), Qt::LeftButton);
        QCOMPARE(fx.count("ftxhmxlsb", "xmmc='啤酒'"), 1);
        QCOMPARE(fx.count("ftxhmxlsb"), 1);
        fx.prompts.answer(true);
        QTest::mouseClick(Control<QPushButton>(&dlg, "BitBtn1"), Qt::LeftButton);
        // After a yes the beer is gone and the package's two items are the only lines left.
        QCOMPARE(fx.count("ftxhmxlsb", "xmmc='啤酒'"), 0);
        QCOMPARE(fx.count("ftxhmxlsb"), 2);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }

    void returnDialogRemembersReasonsAndStaysOpenOnARefusal()
    {
        TestFixture fx;
        const qint64 beer = openRoomWithBeer(fx);
        // One reason of each kind, so the box may offer just the first: 送错 belongs to give-aways.
        fx.exec("insert into tdyyb(nr, bz) values('口味不对', 'T'), ('送错', 'Z')");
        ReturnDialog dlg;
        dlg.setLine("A01", beer, kBill, "啤酒", "20.00", "3");
        QCOMPARE(Control<QComboBox>(&dlg, "ComboBox1")->count(), 1);
        // The remembered reason is offered but not chosen beforehand, so a return doesn't pick up
        // a reason nobody selected.
        QCOMPARE(Control<QComboBox>(&dlg, "ComboBox1")->currentText(), QString());
        // The box offers the line's quantity; what is typed replaces it.
        QCOMPARE(Control<QLineEdit>(&dlg, "Edit3")->text(), QStringLiteral("3"));
        // The 3 has to be selected when typing starts; otherwise the box would read 39 or 93.
        QTest::keyClicks(Control<QLineEdit>(&dlg, "Edit3"), "9");
        QCOMPARE(Control<QLineEdit>(&dlg, "Edit3")->text(), QStringLiteral("9"));
        QTest::mouseClick(Control<QPushButton>(&dlg, "BitBtn1"), Qt::LeftButton);
        QCOMPARE(fx.prompts.last(), QStringLiteral("退单数量不能超过可退数量：3"));
        // Rejected is also the result a QDialog starts with, so this shows that the refusal did
        // not accept the dialog. The same dialog is then used again with a valid quantity.
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        Control<QLineEdit>(&dlg, "Edit3")->setText("1");
        QTest::mouseClick(Control<QPushButton>(&dlg, "BitBtn1"), Qt::LeftButton);
        QCOMPARE(fx.prompts.last(), QStringLiteral("退单成功！"));
        QCOMPARE(fx.count("ftxhmxlsb"), 2);
    }
};

KARVEX_TEST(TestLineOperations)
#include "test_line_operations.moc"
