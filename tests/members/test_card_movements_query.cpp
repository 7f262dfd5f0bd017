// The recharge, refund, loss and reissue lists.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "members/card_movements_query.h"
#include "members/card_query_support.h"
#include "members_test_support.h"
#include "platform/report/report.h"
#include "platform/widgets/dialogs.h"

namespace {
// Writes one voucher for a card that starts from nothing: the amount goes into xsje, czje and xye
// alike, and yye is 0. The issue argument is 是 or 否 and decides which of the first two totals the
// amount joins.
void addVoucher(TestFixture& fx, const QString& no, const QString& card, const QString& name, double cash,
    const QString& day, const QString& issue, const QString& branch = "01")
{
    // The amount is stored as an integer in ten-thousandths, so 12.5 becomes 125000. The day is
    // stored twice, with a time of 11:00:00 in czrq and bare in dczrq.
    fx.exec("insert into czpzb(czpzh,khkh,khmc,xsje,czje,yye,xye,czrq,jsr,dczrq,fkbz,fd) "
            "values(:czpzh,:khkh,:khmc,:xsje,:xsje,0,:xsje,:czrq,'张三',:dczrq,:fkbz,:fd)",
        {{"czpzh", no}, {"khkh", card}, {"khmc", name}, {"xsje", qint64(cash * 10000)}, {"czrq", day + " 11:00:00"},
            {"dczrq", day}, {"fkbz", issue}, {"fd", branch}});
}

// Reads the raw values in the order of the model's rows, so a caller that compares the list
// unsorted checks the sorting of the grid too.
QStringList column(DisplayModel* m, const char* field)
{
    QStringList l;
    for (int r = 0; r < m->rowCount(); ++r)
        l << m->rawValue(r, field).toString();
    return l;
}
} // namespace

class TestCardMovementsQuery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recharges_data()
    {
        // The position matters: recharges() puts fields[0] to fields[4] into Edit1 to Edit5 in
        // this order.
        QTest::addColumn<QStringList>("fields"); // card, name, from, to, branch
        QTest::addColumn<QStringList>("vouchers");
        // The three values are the vouchers marked 是, those marked 否, and their sum.
        QTest::addColumn<QStringList>("totals");
        QTest::addColumn<QString>("message");
        // The same dates the window opens with. V3 with 25 and V4 with 12.5 are both marked 否, so
        // the first total is 0 and the second 37.5.
        QTest::newRow("opening: today") << QStringList {"", "", "2026-12-20", "2026-12-20", ""}
                                        << QStringList {"V3", "V4"} << QStringList {"0", "37.5", "37.5"} << "";
        // One day more brings in V2, marked 是, and 1250 plus 37.5 makes 1287.5. Both ends of the
        // date range are included.
        QTest::newRow("issue and recharges")
            << QStringList {"", "", "2026-12-19", "2026-12-20", ""} << QStringList {"V2", "V3", "V4"}
            << QStringList {"1250", "37.5", "1287.5"} << "";
        // 8 finds 801 and 802, so the card number matches from its start, and 张 finds both 张一 and
        // 张二. With the dates empty, V1 of 2026-12-18 is found too.
        QTest::newRow("card prefix and name") << QStringList {"8", "张", "", "", ""} << QStringList {"V1", "V2"}
                                              << QStringList {"1250", "100", "1350"} << "";
        QTest::newRow("branch") << QStringList {"", "", "", "", "02"} << QStringList {"V4"}
                                << QStringList {"0", "12.5", "12.5"} << "";
        // A search without results writes zeros into the totals, in contrast to the bad date
        // below, which leaves them blank.
        QTest::newRow("nothing") << QStringList {"7", "", "", "", ""} << QStringList {} << QStringList {"0", "0", "0"}
                                 << "没有您需要查询的数据1";
        // The 32nd is refused before any query runs, so the new window's totals are still empty
        // strings and not 0.
        QTest::newRow("bad date") << QStringList {"", "", "2026-12-32", "", ""} << QStringList {}
                                  << QStringList {"", "", ""} << "日期从：日期格式不对，应为yyyy-mm-dd！";
    }
    void recharges()
    {
        QFETCH(QStringList, fields);
        QFETCH(QStringList, vouchers);
        QFETCH(QStringList, totals);
        QFETCH(QString, message);
        TestFixture fx;
        addVoucher(fx, "V1", "801", "张一", 100, "2026-12-18", "否");
        addVoucher(fx, "V2", "802", "张二", 1250, "2026-12-19", "是");
        addVoucher(fx, "V3", "901", "李三", 25, "2026-12-20", "否");
        addVoucher(fx, "V4", "902", "王四", 12.5, "2026-12-20", "否", "02");
        RechargeQueryWindow w;
        // Checked before the fields are overwritten: the window fills in the fixture's current day
        // by itself.
        QCOMPARE(Control<DateField>(&w, "Edit3")->text(), QStringLiteral("2026-12-20"));
        Control<QLineEdit>(&w, "Edit1")->setText(fields[0]);
        Control<QLineEdit>(&w, "Edit2")->setText(fields[1]);
        Control<DateField>(&w, "Edit3")->setText(fields[2]);
        Control<DateField>(&w, "Edit4")->setText(fields[3]);
        Control<QLineEdit>(&w, "Edit5")->setText(fields[4]);
        Control<QPushButton>(&w, "queryButton")->click();
        // Rows that find vouchers expect an empty text here, which means that no message was
        // shown.
        QCOMPARE(fx.prompts.last(), message);
        QStringList shown = column(ShownModel<DisplayModel>(&w, "DBGrid1"), "czpzh");
        // Sorted because this test is about which vouchers are found, not their order; the
        // expected lists are written in sorted order.
        shown.sort();
        QCOMPARE(shown, vouchers);
        // The outer parentheses are needed: the preprocessor would otherwise split the braced list
        // at its commas and hand QCOMPARE too many arguments.
        QCOMPARE((QStringList {Control<TotalsBar>(&w, "sb1")->value(0), Control<TotalsBar>(&w, "sb1")->value(1),
                     Control<TotalsBar>(&w, "sb1")->value(2)}),
            totals);
    }

    void rechargeReportAndEmptyAfterFound()
    {
        TestFixture fx;
        addVoucher(fx, "V1", "801", "张一", 100, "2026-12-20", "是");
        addVoucher(fx, "V2", "802", "张二", 20.5, "2026-12-20", "否");
        RechargeQueryWindow w;
        QStringList printed;
        // The hook receives the report and keeps its lines. It writes to the local variable
        // printed, so it must be removed before this function ends.
        SetReportHook([&](BandedReport& r, ReportOutput) {
            printed = r.textLines();
            return true;
        });
        Control<QPushButton>(&w, "printButton")->click();
        // Printing before the first query must not produce a report, so the hook has not stored a
        // line yet.
        QVERIFY(printed.isEmpty());
        Control<QPushButton>(&w, "queryButton")->click();
        Control<QPushButton>(&w, "printButton")->click();
        SetReportHook({});
        const QString all = printed.join('\n');
        QVERIFY2(all.contains(QStringLiteral("充值查询报表")), qPrintable(all));
        // 100 and 20.5 are added although one voucher is marked 是 and the other 否. The report
        // shows two decimals, unlike the totals bar with values such as 37.5.
        QVERIFY(all.contains(QStringLiteral("充值合计: 120.50")));
        QVERIFY(all.contains(QStringLiteral("打印日期 2026-12-20 21:05:09")));

        // No card begins with 9. The window still shows the earlier result, so the checks below
        // prove that an empty search clears both grid and totals.
        Control<QLineEdit>(&w, "Edit1")->setText("9");
        Control<QPushButton>(&w, "queryButton")->click();
        QCOMPARE(Control<TotalsBar>(&w, "sb1")->value(0), QStringLiteral("0"));
        QCOMPARE(ShownModel<DisplayModel>(&w, "DBGrid1")->rowCount(), 0);
    }

    void refunds()
    {
        TestFixture fx;
        fx.exec("insert into tkb(khkh,khmc,tkje,tkrq,czy) values('123','甲',1005000,'2026-12-19','张三'),"
                "('1234','乙',200000,'2026-12-20','张三'),('123','甲',50000,'2026-12-20','李四')");
        RefundQueryWindow w;
        Control<QPushButton>(&w, "queryButton")->click();
        QCOMPARE(ShownModel<DisplayModel>(&w, "DBGrid1")->rowCount(), 3);
        QCOMPARE(Control<TotalsBar>(&w, "sb1")->value(0), QStringLiteral("3"));
        // The amounts are stored in ten-thousandths: 1005000, 200000 and 50000 add up to 1255000,
        // shown as 125.5.
        QCOMPARE(Control<TotalsBar>(&w, "sb1")->value(1), QStringLiteral("125.5"));
        Control<QLineEdit>(&w, "Edit1")->setText("123");
        Control<QPushButton>(&w, "queryButton")->click();
        // The card number must match as a whole here, so 1234 is left out, and 100.5 plus 5 gives
        // the 105.5 below.
        QCOMPARE(column(ShownModel<DisplayModel>(&w, "DBGrid1"), "khkh"), (QStringList {"123", "123"}));
        QCOMPARE(Control<TotalsBar>(&w, "sb1")->value(1), QStringLiteral("105.5"));
        // All three rows begin with 12, so a search by prefix would find them; the expected
        // message shows that this list does not work like the recharge list.
        Control<QLineEdit>(&w, "Edit1")->setText("12");
        Control<QPushButton>(&w, "queryButton")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("没有您需查询的数据"));
        QCOMPARE(Control<TotalsBar>(&w, "sb1")->value(0), QStringLiteral("0"));
        QCOMPARE(Control<TotalsBar>(&w, "sb1")->value(1), QStringLiteral("0"));
    }

    void lostCardsAndReissues()
    {
        TestFixture fx;
        fx.exec("insert into gsb(khkh,sfzh,gsflag) values('501','甲','Y'),('502','乙','N'),('601','丙','Y')");
        LossQueryWindow loss;
        Control<QPushButton>(&loss, "queryButton")->click();
        // 502 has a row in gsb with the flag N, and only rows flagged Y are listed.
        QCOMPARE(column(ShownModel<DisplayModel>(&loss, "DBGrid1"), "khkh"), (QStringList {"501", "601"}));
        // By keyboard: Enter in the card number leads to "查询", Enter there queries.
        Control<QLineEdit>(&loss, "Edit1")->setText("50");
        QTest::keyClick(Control<QLineEdit>(&loss, "Edit1"), Qt::Key_Return);
        QCOMPARE(loss.focusWidget(), Control<QPushButton>(&loss, "queryButton"));
        QTest::keyClick(Control<QPushButton>(&loss, "queryButton"), Qt::Key_Return);
        QCOMPARE(column(ShownModel<DisplayModel>(&loss, "DBGrid1"), "sfzh"), QStringList {"甲"});
        // The number exists in the table, yet the flag still shuts it out, and the grid has to be
        // emptied of the row found before.
        Control<QLineEdit>(&loss, "Edit1")->setText("502");
        Control<QPushButton>(&loss, "queryButton")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("没有您需要查询的数据"));
        QCOMPARE(ShownModel<DisplayModel>(&loss, "DBGrid1")->rowCount(), 0);

        fx.exec("insert into gzkgs(ybh,xbh,khmc,ye,hkrq) values('701','801','张一',100000,'2026-12-19 10:00:00'),"
                "('702','802','李二',0,'2026-12-18 10:00:00'),('801','901','张一',5000,'2026-12-20 09:00:00')");
        ReissueQueryWindow reissue;
        Control<QPushButton>(&reissue, "queryButton")->click();
        // The rows were inserted as 701, 702, 801, so this order comes from hkrq, the earliest
        // first: the 18th, the 19th and the 20th.
        QCOMPARE(column(ShownModel<DisplayModel>(&reissue, "DBGrid1"), "ybh"), (QStringList {"702", "701", "801"}));
        Control<QLineEdit>(&reissue, "Edit2")->setText("张");
        Control<QLineEdit>(&reissue, "Edit1")->setText("7");
        Control<QPushButton>(&reissue, "queryButton")->click();
        // Both conditions apply. 张 drops 702, and 7 drops the row with ybh 801, which leaves the
        // one whose xbh is 801.
        QCOMPARE(column(ShownModel<DisplayModel>(&reissue, "DBGrid1"), "xbh"), QStringList {"801"});
        // 9 begins the xbh 901 of a row that also fits the 张 still in Edit2. That nothing is found
        // shows the number is compared with ybh only.
        Control<QLineEdit>(&reissue, "Edit1")->setText("9");
        Control<QPushButton>(&reissue, "queryButton")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("没有找到您需要的数据!"));
    }
};

KARVEX_TEST(TestCardMovementsQuery)
#include "test_card_movements_query.moc"
