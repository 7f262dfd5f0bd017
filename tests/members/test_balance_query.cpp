// The balance and birthday queries.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/globals.h"
#include "members/balance_query.h"
#include "members/card_query_support.h"
#include "members_test_support.h"
#include "platform/report/report.h"
#include "platform/sms/sms.h"
#include "platform/widgets/dialogs.h"
#include "platform/xls/xls_reader.h"
#include "support/fake_modem.h"

namespace {
// The four cards come out in a different order for each sort key: A1 A2 B1 B2 by number, A2 A1 B1
// B2 by cash, A2 B1 A1 B2 by balance and B1 A1 A2 B2 by issue date. A change to any amount or date
// here must keep the orders distinct and be carried into the expected totals, now 450 paid and
// 320.5 left.
void seed(TestFixture& fx)
{
    AddCard(fx, CardSeed("A1", "张一", "13800000001").money(100, 30).born("03-15").issued("2026-12-18"));
    AddCard(fx, CardSeed("A2", "李二", "13800000002").money(300, 250.5).born("03-02").issued("2026-12-19"));
    AddCard(fx, CardSeed("B1", "张三", "13800000003").money(50, 40).born("12-20").issued("2026-12-17"));
    AddCard(fx, CardSeed("B2", "王四", "13800000004").money(0, 0).born("01-05").issued("2026-12-20"));
}

// Reads the card numbers from top to bottom of the model, so a comparison with a list checks the
// sort order as well as the selection.
QStringList cards(DisplayModel* m)
{
    QStringList l;
    for (int r = 0; r < m->rowCount(); ++r)
        l << m->rawValue(r, "khkh").toString();
    return l;
}
} // namespace

// Each test makes its own TestFixture before its window, seeds the same four cards and drives the
// window through its controls. Results are read back from the grid model, the totals bar, the last
// prompt, the report hook, the exported file or the fake modem.
class TestBalanceQuery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void balances_data()
    {
        QTest::addColumn<QStringList>("fields"); // card, name, from, to
        QTest::addColumn<int>("order"); // 0 卡号, 1 总充值, 2 余额, 3 办卡日期
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QStringList>("totals");
        QTest::newRow("by number") << QStringList {"", "", "", ""} << 0 << QStringList {"A1", "A2", "B1", "B2"}
                                   << QStringList {"450", "320.5"};
        QTest::newRow("by cash") << QStringList {"", "", "", ""} << 1 << QStringList {"A2", "A1", "B1", "B2"}
                                 << QStringList {"450", "320.5"};
        QTest::newRow("by balance") << QStringList {"", "", "", ""} << 2 << QStringList {"A2", "B1", "A1", "B2"}
                                    << QStringList {"450", "320.5"};
        QTest::newRow("by issue date") << QStringList {"", "", "", ""} << 3 << QStringList {"B1", "A1", "A2", "B2"}
                                       << QStringList {"450", "320.5"};
        // The totals must follow the filter: A1 and B1 give 100 + 50 = 150 paid and 30 + 40 = 70
        // left.
        QTest::newRow("name filter sums its cards")
            << QStringList {"", "张", "", ""} << 0 << QStringList {"A1", "B1"} << QStringList {"150", "70"};
        // The text "A" alone would select A1 and A2. The date range then drops A1, issued on
        // 2026-12-18, one day before the range starts.
        QTest::newRow("card and dates") << QStringList {"A", "", "2026-12-19", "2026-12-20"} << 0 << QStringList {"A2"}
                                        << QStringList {"300", "250.5"};
        // No card number contains C, so the totals must go back to 0 instead of keeping the sums
        // of the query made before.
        QTest::newRow("nothing") << QStringList {"C", "", "", ""} << 0 << QStringList {} << QStringList {"0", "0"};
    }
    void balances()
    {
        QFETCH(QStringList, fields);
        QFETCH(int, order);
        QFETCH(QStringList, cards);
        QFETCH(QStringList, totals);
        TestFixture fx;
        seed(fx);
        BalanceQueryWindow w;
        Control<QPushButton>(&w, "queryButton")->click(); // a first query that finds cards
        Control<QLineEdit>(&w, "Edit1")->setText(fields[0]);
        Control<QLineEdit>(&w, "Edit2")->setText(fields[1]);
        Control<DateField>(&w, "Edit3")->setText(fields[2]);
        Control<DateField>(&w, "Edit4")->setText(fields[3]);
        // The order number of the data row indexes this array, so its sequence must match the
        // codes listed in balances_data.
        QRadioButton* radios[] = {RadioByCaption(&w, "卡号"), RadioByCaption(&w, "总充值"), RadioByCaption(&w, "余额"),
            RadioByCaption(&w, "办卡日期")};
        radios[order]->setChecked(true);
        Control<QPushButton>(&w, "queryButton")->click();
        // The fetched variable hides the helper of the same name, hence the leading colons.
        QCOMPARE(::cards(ShownModel<DisplayModel>(&w, "DBGrid1")), cards);
        QCOMPARE(
            (QStringList {Control<TotalsBar>(&w, "sb1")->value(0), Control<TotalsBar>(&w, "sb1")->value(1)}), totals);
        if (cards.isEmpty()) {
            QCOMPARE(fx.prompts.last(), QStringLiteral("没有您需要查询的数据1"));
        } else {
            // The stored password column must not reach the grid's record at all; hiding the
            // column would not satisfy this check.
            QCOMPARE(ShownModel<DisplayModel>(&w, "DBGrid1")->record().indexOf("mm"), -1);
            QCOMPARE(ShownModel<DisplayModel>(&w, "DBGrid1")->headerData(0, Qt::Horizontal).toString(),
                QStringLiteral("khkh"));
            QCOMPARE(ShownModel<DisplayModel>(&w, "DBGrid1")->columnCount(), 19);
        }
    }

    void printsTheList()
    {
        TestFixture fx;
        seed(fx);
        BalanceQueryWindow w;
        QStringList printed;
        SetReportHook([&](BandedReport& r, ReportOutput) {
            printed = r.textLines();
            return true;
        });
        // Nothing has been queried yet, so this click must not produce a report. The hook would
        // have filled the list.
        Control<QPushButton>(&w, "printButton")->click();
        QVERIFY(printed.isEmpty());
        Control<QLineEdit>(&w, "Edit2")->setText("张");
        Control<QPushButton>(&w, "queryButton")->click();
        Control<QPushButton>(&w, "printButton")->click();
        // The hook refers to local variables, so it is removed as soon as the report has been
        // caught.
        SetReportHook({});
        const QString all = printed.join('\n');
        QVERIFY2(all.contains(QStringLiteral("余额查询报表")), qPrintable(all));
        QVERIFY(all.contains(QStringLiteral("A1 张一 13800000001 100.00 30.00")));
        QVERIFY(all.contains(QStringLiteral("充值合计: 150.00 打印日期 2026-12-20")));
        QVERIFY(!all.contains(QStringLiteral("李二")));
    }

    // The list is queried first and the rows are changed behind it. A number taken from the grid
    // would still be the old one of A1, and A2 would still get a message.
    void sendsToThePhoneTheCardHasNow()
    {
        SetSmsTimeouts(2000, 2000);
        TestFixture fx;
        // The expected PDUs are built from the typed text alone, so the advert setting has to be
        // empty.
        fx.settings().smsAdvert.clear();
        seed(fx);
        FakeModem modem;
        QString chip;
        QVERIFY(Sms_Connection(modem.path(), 9600, &chip) != 0);
        // The modem is connected here directly and not through the program's own start, so the
        // global flag is set by hand.
        SmsDeviceConnected = true;
        BalanceQueryWindow w;
        Control<QPushButton>(&w, "queryButton")->click();
        fx.exec("update fkb set tell='13900000009' where khkh='A1'");
        fx.exec("delete from fkb where khkh='A2'");
        AnswerSms(fx, QStringLiteral("余额提醒"));
        Control<QPushButton>(&w, "BitBtn3")->click();
        AnswerSms(fx, QStringLiteral("余额提醒"), "all");
        Control<QPushButton>(&w, "BitBtn10")->click();
        Sms_Disconnect();
        QList<QByteArray> expected;
        // The first number belongs to the single send for A1. The other three are the send to the
        // whole list, in card order.
        for (const char* p : {"13900000009", "13900000009", "13800000003", "13800000004"})
            expected += sms::SubmitPdus(p, QStringLiteral("余额提醒"));
        QCOMPARE(modem.pdus(), expected); // the deleted card A2 has no phone any more
    }

    void birthdays_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("message");
        // Sorted by day, A2 with 03-02 comes before A1 with 03-15, the reverse of their card
        // numbers.
        QTest::newRow("march by day") << "03-01"
                                      << "03-31" << QStringList {"A2", "A1"} << "2"
                                      << "";
        // B1 (12-20) and B2 (01-05) would both match a range that wraps round the year. The
        // expected result is none, as the start lies after the end.
        QTest::newRow("across the new year finds nobody") << "12-20"
                                                          << "01-10" << QStringList {} << "0"
                                                          << "没有找到您需要的数据!";
        // The count stays empty instead of becoming 0, which tells a query that did not run from
        // one that found nobody.
        QTest::newRow("empty field does nothing") << ""
                                                  << "03-31" << QStringList {} << ""
                                                  << "";
    }
    void birthdays()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, cards);
        QFETCH(QString, count);
        QFETCH(QString, message);
        TestFixture fx;
        seed(fx);
        BirthdayQueryWindow w;
        // By keyboard: Enter in "日期从" moves to "到", Enter there queries.
        Control<DateField>(&w, "Edit1")->setText(from);
        QTest::keyClick(Control<DateField>(&w, "Edit1")->edit(), Qt::Key_Return);
        // The window's focusWidget names the child that holds its focus, so the check does not
        // need the window to be active on the desktop.
        QCOMPARE(w.focusWidget(), Control<DateField>(&w, "Edit2")->edit());
        Control<DateField>(&w, "Edit2")->setText(to);
        QTest::keyClick(Control<DateField>(&w, "Edit2")->edit(), Qt::Key_Return);
        QCOMPARE(::cards(ShownModel<DisplayModel>(&w, "DBGrid1")), cards);
        QCOMPARE(Control<TotalsBar>(&w, "sb1")->value(0), count);
        QCOMPARE(fx.prompts.last(), message);
    }

    void birthdaysOfTodayAndTheirExport()
    {
        TestFixture fx;
        seed(fx);
        BirthdayQueryWindow w;
        QCOMPARE(Control<DateField>(&w, "Edit1")->text(), QStringLiteral("12-20"));
        Control<QPushButton>(&w, "queryButton")->click();
        QCOMPARE(::cards(ShownModel<DisplayModel>(&w, "DBGrid1")), QStringList {"B1"});
        // The balance is still part of the record, otherwise indexOf would give -1; it is just not
        // shown.
        QCOMPARE(Control<QTableView>(&w, "DBGrid1")
                     ->isColumnHidden(ShownModel<DisplayModel>(&w, "DBGrid1")->record().indexOf("ye")),
            true);

        // The export takes the range in the fields, queried or not.
        Control<DateField>(&w, "Edit1")->setText("03-01");
        Control<DateField>(&w, "Edit2")->setText("03-31");
        const QString path = fx.folder() + QStringLiteral("会员生日");
        // The path has no suffix, and the file is read back with .xls added.
        SaveAs(fx, path);
        Control<QPushButton>(&w, "exportButton")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("数据已经导出"));
        const XlsSheet sheet = ReadXlsFirstSheet(path + ".xls");
        QCOMPARE(sheet.rows(),
            (QList<QStringList> {{"卡号", "客户名称", "电话", "生日"}, {"A2", "李二", "13800000002", "03-02"},
                {"A1", "张一", "13800000001", "03-15"}}));
        // No seeded birthday falls in April. No save answer is queued either, so the export has to
        // stop with its message before it asks for a file.
        Control<DateField>(&w, "Edit1")->setText("04-01");
        Control<DateField>(&w, "Edit2")->setText("04-30");
        Control<QPushButton>(&w, "exportButton")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("请先点击查询!"));
    }
};

KARVEX_TEST(TestBalanceQuery)
#include "test_balance_query.moc"
