// Item sales, the room-item summary, returns and give-aways, sign-bill accounts and member consumption.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include "core/db.h"
#include "platform/report/report.h"
#include "report_screens.h"
#include "report_seed.h"
#include "reports/item_sales.h"
#include "reports/member_consumption.h"
#include "reports/returns_query.h"
#include "reports/sign_bill_query.h"
#include "support/fixture.h"

// The slots compare grids as text: GridTexts joins the leading columns of a row with "=", so one
// string pins item, quantity and amounts together. Each slot seeds its own database and then
// reuses one window for several queries, which means filters and radio buttons set earlier stay in
// force until they are changed.
class TestItemReturnsAccounts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void itemSalesRanksAndFilters()
    {
        TestFixture f;
        SeedMonth();
        ItemSalesWindow w;
        RunQuery(&w, "2026-12-01", "2026-12-31");
        // Returns lower the beer, give-aways add their quantity at amount 0.
        const QStringList ranked = GridTexts(&w, 4);
        // Ranked by quantity: 10, 4, 2. The fruit plate's 152.00 is 4 at 38.00 and its 114.00 is 3
        // at 38.00, as the one given away adds nothing to the paid sum. The beer's 97.00 is 3.00
        // below its full price because of the member card bill.
        QCOMPARE(
            ranked.mid(0, 3), (QStringList {"啤酒=10=100.00=97.00", "果盘=4=152.00=114.00", "洋酒=2=400.00=380.00"}));
        // Both fees have quantity 1, so their order is left open and they are compared as a set.
        QCOMPARE(QSet<QString>(ranked.begin() + 3, ranked.end()),
            (QSet<QString> {"服务费=1=50.00=50.00", "包厢费=1=100.00=100.00"}));
        const MonthTotals t = MonthSeedTotals();
        // The rows add up to the panels: 100 + 152 + 400 + 50 + 100 = 802 in full and 97 + 114 +
        // 380 + 50 + 100 = 741 paid.
        QCOMPARE(Panel(&w, 1), t.total.toShortText());
        QCOMPARE(Panel(&w, 3), t.paid.toShortText());
        QVERIFY(PrintedLines(&w).join('\n').contains(QStringLiteral("收费项目销售分析")));

        Control<QRadioButton>(&w, "rb2")->setChecked(true);
        Control<QComboBox>(&w, "ComboBox1")->setEditText(QStringLiteral("吧台"));
        RunQuery(&w, "2026-12-01", "2026-12-31");
        // The whisky now leads with 400.00 against 100.00, though by quantity it has 2 against the
        // beer's 10. The fruit plate and the two fees are gone because they are not in 吧台.
        QCOMPARE(GridTexts(&w, 1), (QStringList {"洋酒", "啤酒"}));

        // A category no line carries: the message, and the table keeps the last analysis.
        Control<QComboBox>(&w, "ComboBox1")->setEditText(QStringLiteral("没有"));
        RunQuery(&w, "2026-12-01", "2026-12-31");
        QCOMPARE(f.prompts.last(), QStringLiteral("没有查询到您需要的数据！"));
        // The two rows are the whisky and the beer of the query before.
        QCOMPARE(f.count("sffxlsb"), 2);
    }

    void roomItemSummary()
    {
        TestFixture f;
        SeedMonth();
        RoomItemSummaryWindow w;
        // Part of a room number is enough: "10" finds 101 and 102 but not 201.
        Control<QLineEdit>(&w, "Edit3")->setText("10");
        // Empty dates mean no date limit in this window, while the bill list refuses them.
        RunQuery(&w, "", "");
        // Rooms 101 and 102 over all dates, B00 and B99 included.
        QCOMPARE(GridTexts(&w, 6),
            (QStringList {
                "101=101 包厢=啤酒=瓶=7=67.00", "102=102 包厢=果盘=瓶=4=114.00", "102=102 包厢=啤酒=瓶=-1=-10.00"}));
        // 7 + 4 - 1 = 10: the returned beer of room 102 keeps a row of its own with a negative
        // quantity and lowers the sum.
        QCOMPARE(Panel(&w, 1), QStringLiteral("10"));
        // 67 + 114 - 10 = 171.
        QCOMPARE(Panel(&w, 3), QStringLiteral("171"));
        Control<QLineEdit>(&w, "Edit3")->clear();
        // The room names contain 厢 as well, so getting back just the room fee shows that this box
        // filters the item and not the room.
        Control<QLineEdit>(&w, "Edit4")->setText("厢");
        RunQuery(&w, "2026-12-01", "2026-12-31");
        QCOMPARE(GridTexts(&w, 3), QStringList {"201=201 包厢=包厢费"});
        RunQuery(&w, "2025-01-01", "2025-01-01");
        QCOMPARE(GridTexts(&w, 1), QStringList());
        QCOMPARE(Panel(&w, 1), QStringLiteral("0"));
        // Covers the whole slot: neither the empty dates nor the range without rows may raise a
        // message.
        QVERIFY(f.prompts.entries.isEmpty());
    }

    void returnsAndGiveAways()
    {
        TestFixture f;
        SeedMonth();
        ReturnsQueryWindow w;
        // The entry ends in a blank, which the comparison has to keep.
        QCOMPARE(Control<QComboBox>(&w, "ComboBox1")->currentText(), QStringLiteral("退单查询 "));
        RunQuery(&w, "2026-12-01", "2026-12-31");
        // The return is listed with quantity 1 and amount 10.00, although the room summary counts
        // the same line as -1 and -10.00.
        QCOMPARE(GridTexts(&w, 5), QStringList {"102=啤酒(退单)=10.00=1=10.00"});
        QCOMPARE(Panel(&w, 1), QStringLiteral("1"));
        QCOMPARE(Panel(&w, 3), QStringLiteral("10"));
        QStringList printed = PrintedLines(&w);
        QVERIFY(printed.join('\n').contains(QStringLiteral("退单查询报表")));
        QVERIFY(printed.join('\n').contains(QStringLiteral("退单原因")));

        // Switching the kind renames the headings at once, but the rows wait for the next query.
        Control<QComboBox>(&w, "ComboBox1")->setCurrentIndex(1);
        auto* grid = Control<QTableView>(&w, "DBGrid1");
        QCOMPARE(grid->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("赠单数量"));
        QCOMPARE(grid->model()->rowCount(), 1); // still the returns until 查询
        RunQuery(&w, "2026-12-01", "2026-12-31");
        // Valued at its unit price although the line's amount is 0.
        QCOMPARE(GridTexts(&w, 5), QStringList {"102=果盘(赠送)=38.00=1=38.00"});
        QCOMPARE(Panel(&w, 3), QStringLiteral("38"));
        QVERIFY(PrintedLines(&w).join('\n').contains(QStringLiteral("赠单查询报表")));

        // Settled lines without a give-away: empty grid, "0", no message.
        Control<QLineEdit>(&w, "Edit3")->setText("101");
        // Cleared so that the check below sees just the messages of this query.
        f.prompts.clear();
        RunQuery(&w, "2026-12-01", "2026-12-31");
        QCOMPARE(GridTexts(&w, 1), QStringList());
        QCOMPARE(Panel(&w, 1), QStringLiteral("0"));
        QVERIFY(f.prompts.entries.isEmpty());
        // Without settled lines in the range a message does appear, unlike the case above, where
        // lines exist but none was given away.
        RunQuery(&w, "2025-01-01", "2025-01-31");
        QCOMPARE(f.prompts.last(), QStringLiteral("没有您需要查询的数据！"));
    }

    void signBillAccounts()
    {
        TestFixture f;
        SeedMonth();
        // A sign bill whose company row is gone is still listed.
        WriteSettledBill(
            {"B10", "301", QDateTime(QDate(2026, 12, 11), QTime(20, 0)), QStringLiteral("签单"), QStringLiteral("张三"),
                {{QStringLiteral("啤酒"), QStringLiteral("吧台"), QStringLiteral("酒水"), 1, 10, 10}},
                QStringLiteral("D 09")});
        // The company must exist while the window is built so that the combo can offer it, and be
        // gone before the query. Moving the window below the delete would leave the later findText
        // without its entry.
        f.exec("insert into qddwb(dwbh,dwmc) values('D 09','乙公司')");
        SignBillQueryWindow w;
        f.exec("delete from qddwb where dwbh='D 09'");
        RunQuery(&w, "2026-12-01", "2026-12-31", "spSkinButton4");
        // The bill paid later in cash is missing here because it no longer counts as a sign bill.
        QCOMPARE(GridTexts(&w, 2), (QStringList {"D01=201", "D 09=301"}));
        // One company, chosen by its number even with a blank in it.
        auto* company = Control<QComboBox>(&w, "ComboBox1");
        company->setCurrentIndex(company->findText(QStringLiteral("D 09 乙公司")));
        RunQuery(&w, "2026-12-01", "2026-12-31", "spSkinButton4");
        QCOMPARE(GridTexts(&w, 2), QStringList {"D 09=301"});

        // The lines of the bill paid later, under the payment date.
        Control<QRadioButton>(&w, "rb2")->setChecked(true);
        // The second mode shows its rows in DBGrid2, which is why the grid is named in the
        // comparison below.
        QVERIFY(Control<QTableView>(&w, "DBGrid1")->isHidden());
        RunQuery(&w, "2026-12-12", "2026-12-12", "spSkinButton4");
        QCOMPARE(GridTexts(&w, 4, "DBGrid2"),
            (QStringList {"签单转F--> 现金=202=202 包厢=洋酒", "签单转F--> 现金=202=202 包厢=服务费"}));
        // The bill was paid on the 12th, so starting one day later finds nothing.
        RunQuery(&w, "2026-12-13", "2026-12-31", "spSkinButton4");
        QCOMPARE(f.prompts.last(), QStringLiteral("没有查询到您需要的数据！"));
        Control<QLineEdit>(&w, "Edit1")->clear();
        // Clicked directly, because RunQuery would fill the emptied date box again.
        QTest::mouseClick(Control<QPushButton>(&w, "spSkinButton4"), Qt::LeftButton);
        QCOMPARE(f.prompts.last(), QStringLiteral("请输入日期！"));
    }

    void memberConsumption()
    {
        TestFixture f;
        SeedMonth();
        MemberConsumptionWindow w;
        RunQuery(&w, "2026-12-01", "2026-12-31");
        // The 9 is a discount in tenths: 30.00 at nine tenths is 27.00.
        QCOMPARE(GridTexts(&w, 6), QStringList {"B05=K001=王五=30.00=9=27.00"});
        QCOMPARE(Panel(&w, 1), QStringLiteral("30"));
        QCOMPARE(Panel(&w, 3), QStringLiteral("27"));
        const QString printed = PrintedLines(&w).join('\n');
        QVERIFY(printed.contains(QStringLiteral("会员消息汇总表")) && printed.contains(QStringLiteral("27.00")));
        int lines = -1;
        f.prompts.onDialog([&](QDialog* d) {
            lines = Control<QTableView>(d, "DBGrid1")->model()->rowCount();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(Control<QPushButton>(&w, "spSkinButton3"), Qt::LeftButton);
        QCOMPARE(lines, 1);

        // K00 is just the beginning of K001 and finds nothing, so the card number has to match as
        // a whole, unlike the room number in the summary.
        Control<QLineEdit>(&w, "Edit3")->setText("K00");
        RunQuery(&w, "2026-12-01", "2026-12-31");
        QCOMPARE(f.prompts.last(), QStringLiteral("没有查询到您需要的数据！"));
        Control<QLineEdit>(&w, "Edit3")->clear();
        f.exec("delete from fkb");
        // The query before left the same message, so without clearing it the last check could pass
        // on the old one.
        f.prompts.clear();
        RunQuery(&w, "2026-12-01", "2026-12-31");
        QCOMPARE(f.prompts.last(), QStringLiteral("没有查询到您需要的数据！"));
    }
};

KARVEX_TEST(TestItemReturnsAccounts)
#include "test_item_returns_accounts.moc"
