// The card query: filters, count, print and export of the issued cards.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/data_module.h"
#include "members/card_query.h"
#include "members/card_query_support.h"
#include "members_test_support.h"
#include "platform/report/report.h"
#include "platform/widgets/dialogs.h"
#include "platform/xls/xls_reader.h"

namespace {
// The values overlap on purpose so that each filter picks its own subset: 1001 and 1002 share the
// prefix 10, 1001 and 2100 share a birthday, and operator 李四 and branch 02 are each given to one
// card. The first amount of money() is the one the report adds up.
void seedCards(TestFixture& fx)
{
    AddCard(fx, CardSeed("1001", "张一", "13800000001").money(100, 80).born("12-11").issued("2026-12-18"));
    AddCard(fx, CardSeed("1002", "李二", "13800000002").money(50.5, 50).born("03-05").issued("2026-12-19").by("李四"));
    AddCard(fx, CardSeed("2100", "王三", "").money(200, 10).born("12-11").issued("2026-12-20").branch("02"));
    AddCard(fx, CardSeed("3100", "赵四", "13800000004").money(0, 0).issued("2026-12-20"));
}

// Reads the raw khkh values of the grid and sorts them, so the tests do not depend on the order in
// which the query returns the cards.
QStringList cardsShown(CardQueryWindow& w)
{
    QStringList l;
    for (int r = 0; r < ShownModel<DisplayModel>(&w, "DBGrid1")->rowCount(); ++r)
        l << ShownModel<DisplayModel>(&w, "DBGrid1")->rawValue(r, "khkh").toString();
    l.sort();
    return l;
}
} // namespace

class TestCardQuery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void filters_data()
    {
        QTest::addColumn<QStringList>("fields"); // card, from, to, operator, birthday, branch
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("message");
        // An empty message means that no prompt is expected, as prompts.last() is compared with it
        // directly.
        QTest::newRow("all empty") << QStringList {"", "", "", "", "", ""}
                                   << QStringList {"1001", "1002", "2100", "3100"} << "4"
                                   << "";
        QTest::newRow("number starts with 10")
            << QStringList {"10", "", "", "", "", ""} << QStringList {"1001", "1002"} << "2"
            << "";
        // All four numbers contain 00 but none starts with it, so a search inside the number would
        // find 4 cards instead of 0.
        QTest::newRow("contains 10 is not enough") << QStringList {"00", "", "", "", "", ""} << QStringList {} << "0"
                                                   << "没有您需要查询的数据!";
        // Both bounds include their day: from 12-19 to 12-19 still finds the card issued on 12-19.
        QTest::newRow("one day") << QStringList {"", "2026-12-19", "2026-12-19", "", "", ""} << QStringList {"1002"}
                                 << "1"
                                 << "";
        // An empty upper bound leaves the range open. Only 1001, issued on 12-18, falls out.
        QTest::newRow("from a day on") << QStringList {"", "2026-12-19", "", "", "", ""}
                                       << QStringList {"1002", "2100", "3100"} << "3"
                                       << "";
        QTest::newRow("operator") << QStringList {"", "", "", "李四", "", ""} << QStringList {"1002"} << "1"
                                  << "";
        QTest::newRow("birthday") << QStringList {"", "", "", "", "12-11", ""} << QStringList {"1001", "2100"} << "2"
                                  << "";
        QTest::newRow("branch") << QStringList {"", "", "", "", "", "02"} << QStringList {"2100"} << "1"
                                << "";
        // The expected count is empty and not 0: input that is refused runs no query, so the
        // totals bar stays blank. A query that finds nothing shows 0.
        QTest::newRow("birthday of wrong length") << QStringList {"", "", "", "", "1211", ""} << QStringList {} << ""
                                                  << "生日输入格式不对,应输入像如下格式(12-11)长度为5位";
        // The text has the right shape but names a day that does not exist, so checking the
        // pattern alone would let it through.
        QTest::newRow("date not a date") << QStringList {"", "2026-02-30", "", "", "", ""} << QStringList {} << ""
                                         << "办卡日期>=：日期格式不对，应为yyyy-mm-dd！";
    }
    void filters()
    {
        QFETCH(QStringList, fields);
        QFETCH(QStringList, cards);
        QFETCH(QString, count);
        QFETCH(QString, message);
        TestFixture fx;
        seedCards(fx);
        CardQueryWindow w;
        Control<QLineEdit>(&w, "Edit1")->setText(fields[0]);
        Control<DateField>(&w, "Edit2")->setText(fields[1]);
        Control<DateField>(&w, "Edit3")->setText(fields[2]);
        Control<QLineEdit>(&w, "Edit4")->setText(fields[3]);
        Control<QLineEdit>(&w, "Edit5")->setText(fields[4]);
        Control<QLineEdit>(&w, "Edit6")->setText(fields[5]);
        Control<QPushButton>(&w, "queryButton")->click();
        QCOMPARE(fx.prompts.last(), message);
        QCOMPARE(cardsShown(w), cards);
        QCOMPARE(Control<TotalsBar>(&w, "sb1")->value(0), count);
        // The column checks need a result set, and the refused rows never ran a query. Columns are
        // found by field name, so a change in their order does not break the test.
        if (!cards.isEmpty()) {
            QCOMPARE(ShownModel<DisplayModel>(&w, "DBGrid1")
                         ->headerData(ShownModel<DisplayModel>(&w, "DBGrid1")->record().indexOf("ye"), Qt::Horizontal)
                         .toString(),
                QStringLiteral("可消费金额"));
            // The password hash is part of the record that feeds the grid, so the column has to be
            // hidden in the view.
            QVERIFY(Control<QTableView>(&w, "DBGrid1")
                        ->isColumnHidden(ShownModel<DisplayModel>(&w, "DBGrid1")->record().indexOf("mm")));
        }
    }

    void birthdayFieldKeepsTheFocusUntilItsLengthIsRight()
    {
        TestFixture fx;
        CardQueryWindow w;
        // Keyboard focus belongs to the active window, so the window must be shown and active
        // before hasFocus() means anything.
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        Control<QLineEdit>(&w, "Edit5")->setFocus();
        QTest::keyClicks(Control<QLineEdit>(&w, "Edit5"), "1211");
        QTest::keyClick(Control<QLineEdit>(&w, "Edit5"), Qt::Key_Tab);
        // Lets whatever the focus change left in the event queue run before the prompt and the
        // focus are read.
        QApplication::processEvents();
        QCOMPARE(fx.prompts.last(), QStringLiteral("生日输入格式不对,应输入像如下格式(12-11)长度为5位"));
        QVERIFY(Control<QLineEdit>(&w, "Edit5")->hasFocus());
        // Drops the first prompt; otherwise the check for no prompts after the correct birthday
        // would find it.
        fx.prompts.clear();
        Control<QLineEdit>(&w, "Edit5")->setText("12-11");
        QTest::keyClick(Control<QLineEdit>(&w, "Edit5"), Qt::Key_Tab);
        QApplication::processEvents();
        QVERIFY(fx.prompts.texts().isEmpty());
        QVERIFY(!Control<QLineEdit>(&w, "Edit5")->hasFocus());
    }

    // No seeded number starts with 9, so the second query is empty. It must replace the 4 in the
    // totals bar and clear the grid rather than leave the earlier result standing.
    void emptyQueryAfterOneThatFoundCardsShowsZero()
    {
        TestFixture fx;
        seedCards(fx);
        CardQueryWindow w;
        Control<QPushButton>(&w, "queryButton")->click();
        QCOMPARE(Control<TotalsBar>(&w, "sb1")->value(0), QStringLiteral("4"));
        Control<QLineEdit>(&w, "Edit1")->setText("9");
        Control<QPushButton>(&w, "queryButton")->click();
        QCOMPARE(Control<TotalsBar>(&w, "sb1")->value(0), QStringLiteral("0"));
        QCOMPARE(ShownModel<DisplayModel>(&w, "DBGrid1")->rowCount(), 0);
    }

    void printsTheListedCardsWithTheirCashTotal()
    {
        TestFixture fx;
        seedCards(fx);
        CardQueryWindow w;
        QStringList printed;
        int previews = 0;
        // The hook receives the report and keeps its text lines for the checks. It captures local
        // variables by reference, so it has to be removed before the test returns.
        SetReportHook([&](BandedReport& r, ReportOutput) {
            ++previews;
            printed = r.textLines();
            return true;
        });
        Control<QPushButton>(&w, "printButton")->click(); // nothing before a query
        QCOMPARE(previews, 0);
        // The prefix 10 lists 1001 and 1002, so the total is 100 + 50.5 = 150.50. The 200 of 王三
        // must not be in it.
        Control<QLineEdit>(&w, "Edit1")->setText("10");
        Control<QPushButton>(&w, "queryButton")->click();
        Control<QPushButton>(&w, "printButton")->click();
        SetReportHook({});
        QCOMPARE(previews, 1);
        const QString all = printed.join('\n');
        QVERIFY2(all.contains(QStringLiteral("发卡报表")), qPrintable(all));
        QVERIFY(all.contains(QStringLiteral("1001 张一 张三 100.00 80.00")));
        QVERIFY(all.contains(QStringLiteral("合计: 150.50")));
        QVERIFY(!all.contains(QStringLiteral("王三")));
    }

    void exportsTheCardsOfTheFieldsAsTheyStandNow()
    {
        TestFixture fx;
        seedCards(fx);
        CardQueryWindow w;
        Control<QPushButton>(&w, "exportButton")->click(); // before any query
        QCOMPARE(fx.prompts.last(), QStringLiteral("没有您需要查询的数据!"));
        Control<QPushButton>(&w, "queryButton")->click();
        // The grid still lists all four cards, but the field now asks for two. The export follows
        // the field, as its sheet of 3 rows shows: one heading and two cards.
        Control<QLineEdit>(&w, "Edit1")->setText("10"); // changed after the query
        // The chosen name has no ending, so the export adds .xls; the sheet is read back under
        // that longer name.
        const QString path = fx.folder() + QStringLiteral("会员表");
        SaveAs(fx, path);
        Control<QPushButton>(&w, "exportButton")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("数据已经导出"));
        const XlsSheet sheet = ReadXlsFirstSheet(path + ".xls");
        QCOMPARE(sheet.rowCount(), 3);
        QCOMPARE(sheet.text(0, 0), QStringLiteral("客户卡号"));
        QCOMPARE(sheet.text(0, 7), QStringLiteral("会员类型"));
        // The cards may stand in either order, so the numbers are sorted here and the amount check
        // below accepts the value of either card.
        QStringList cards {sheet.text(1, 0), sheet.text(2, 0)};
        cards.sort();
        QCOMPARE(cards, (QStringList {"1001", "1002"}));
        QVERIFY(sheet.text(1, 2) == QStringLiteral("100.00") || sheet.text(1, 2) == QStringLiteral("50.50"));

        // A name that already ends in .xls (any case) gets nothing appended.
        SaveAs(fx, fx.folder() + QStringLiteral("cards.XLS"));
        Control<QPushButton>(&w, "exportButton")->click();
        QVERIFY(QFile::exists(fx.folder() + QStringLiteral("cards.XLS")));
        QVERIFY(!QFile::exists(fx.folder() + QStringLiteral("cards.XLS.xls")));
    }
};

KARVEX_TEST(TestCardQuery)
#include "test_card_query.moc"
