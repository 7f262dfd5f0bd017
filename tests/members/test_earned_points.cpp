// The earned points query and its export.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "members/card_query_support.h"
#include "members/earned_points.h"
#include "members_test_support.h"
#include "platform/widgets/dialogs.h"
#include "platform/xls/xls_reader.h"

namespace {
// XH2 goes in before XH1, so a list ordered by bill can't come out right by insertion order alone.
// On 2026-12-20 the points are 12.5 + 3 + 4 = 19.5; XH0 with its 100 lies one day earlier and
// shows whether the date range is applied.
void seed(TestFixture& fx)
{
    AddCard(fx, CardSeed("C1", "张一", ""));
    AddCard(fx, CardSeed("C2", "李二", ""));
    // XH3 earned on a card refunded since: counted in the total, not listed.
    fx.exec("insert into xfjfhzb(reallsh,khkh,bcjf,rq,czy) values('XH2','C1',12.5,'2026-12-20','甲'),"
            "('XH1','C2',3,'2026-12-20','乙'),('XH3','GONE',4,'2026-12-20','甲'),('XH0','C1',100,'2026-12-19','甲')");
}

// Reads the bill numbers in display order, so comparing the result checks the sorting as well as
// which rows are listed.
QStringList bills(DisplayModel* m)
{
    QStringList l;
    for (int r = 0; r < m->rowCount(); ++r)
        l << m->rawValue(r, "reallsh").toString();
    return l;
}
} // namespace

class TestEarnedPoints : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void query_data()
    {
        QTest::addColumn<QStringList>("fields"); // from, to, card
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("message");
        QTest::newRow("today in bill order")
            << QStringList {"2026-12-20", "2026-12-20", ""} << QStringList {"XH1", "XH2"} << "19.5"
            << "";
        // Both days of the range count: 100 from XH0 and 12.5 from XH2 make 112.5. XH1 and XH3
        // belong to other card numbers and drop out of the list and the total.
        QTest::newRow("one card") << QStringList {"2026-12-19", "2026-12-20", "C1"} << QStringList {"XH0", "XH2"}
                                  << "112.5"
                                  << "";
        // The range ends one day before the oldest row. A query that ran and found nothing shows
        // "0", unlike the refused query below, which leaves the total empty.
        QTest::newRow("nothing earned") << QStringList {"2026-12-01", "2026-12-18", ""} << QStringList {} << "0"
                                        << "没有找到您需要的数据！";
        QTest::newRow("empty date") << QStringList {"", "2026-12-20", ""} << QStringList {} << ""
                                    << "日期不能为空！";
    }
    void query()
    {
        QFETCH(QStringList, fields);
        QFETCH(QStringList, listed);
        QFETCH(QString, total);
        QFETCH(QString, message);
        TestFixture fx;
        seed(fx);
        EarnedPointsWindow w;
        // The window starts on the fixture's current day, which is also the day of three of the
        // seeded rows. exports() relies on this, as it never sets a date.
        QCOMPARE(Control<DateField>(&w, "Edit1")->text(), QStringLiteral("2026-12-20"));
        Control<DateField>(&w, "Edit1")->setText(fields[0]);
        Control<DateField>(&w, "Edit2")->setText(fields[1]);
        Control<QLineEdit>(&w, "Edit3")->setText(fields[2]);
        Control<QPushButton>(&w, "queryButton")->click();
        // Rows with an empty message require that a successful query prompts nothing.
        QCOMPARE(fx.prompts.last(), message);
        QCOMPARE(bills(ShownModel<DisplayModel>(&w, "DBGrid1")), listed);
        QCOMPARE(Control<TotalsBar>(&w, "sb1")->value(0), total);
        // Row 0 exists only when something is listed. XH1 belongs to C2; the other bill that can
        // come first here, XH0, belongs to C1.
        if (!listed.isEmpty())
            QCOMPARE(ShownModel<DisplayModel>(&w, "DBGrid1")->rawValue(0, "khmc").toString(),
                listed[0] == "XH1" ? QStringLiteral("李二") : QStringLiteral("张一"));
    }

    void exports()
    {
        TestFixture fx;
        seed(fx);
        EarnedPointsWindow w;
        const QString path = fx.folder() + QStringLiteral("积分.xls");
        SaveAs(fx, path);
        // No query is clicked first: the export fetches its own rows for the dates in the fields.
        // XH3 stays out of the sheet, just as it stays out of the list.
        Control<QPushButton>(&w, "exportButton")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("数据已经导出"));
        const XlsSheet sheet = ReadXlsFirstSheet(path);
        QCOMPARE(sheet.rows(),
            (QList<QStringList> {{"会员卡号", "名称", "结帐单号", "本次积分", "日期", "操作员"},
                {"C2", "李二", "XH1", "3", "2026-12-20", "乙"}, {"C1", "张一", "XH2", "12.5", "2026-12-20", "甲"}}));
        // No member has card C9. The export takes the changed field without a new query, and its
        // last message must be the refusal, not the report of success.
        Control<QLineEdit>(&w, "Edit3")->setText("C9");
        Control<QPushButton>(&w, "exportButton")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("没有找到您需要的数据！"));
    }
};

KARVEX_TEST(TestEarnedPoints)
#include "test_earned_points.moc"
