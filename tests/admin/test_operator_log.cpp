// The operator log query.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "admin/operator_log.h"
#include "core/data_module.h"
#include "platform/widgets/dialogs.h"
#include "support/fixture.h"

// Drives the operator log window through its date range and checks both the rows listed and the
// prompt shown. Each row of query_data is one run of query, with its own fixture, four seeded log
// entries and a fresh window. The two dates go into Edit1 and Edit2, BitBtn1 runs the search, and
// the result is read back from the grid's display model.
class TestOperatorLog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void query_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("message");
        QTest::newRow("today") << "2026-12-20"
                               << "2026-12-20" << QStringList {"张三", "李四"} << "";
        // The rows come back in the order they were inserted, not by date: 王五 is dated the 18th
        // but stays between 张三 and 李四 of the 20th. 赵六, dated the 17th, falls just outside the
        // range.
        QTest::newRow("in order of entry") << "2026-12-18"
                                           << "2026-12-20" << QStringList {"张三", "王五", "李四"} << "";
        QTest::newRow("first after last") << "2026-12-20"
                                          << "2026-12-18" << QStringList {} << "没有查询到您需要的数据！";
        QTest::newRow("empty from") << ""
                                    << "2026-12-20" << QStringList {} << "日期不能为空！";
        QTest::newRow("not a date") << "2026-13-01"
                                    << "2026-12-20" << QStringList {} << "日期从：日期格式不对，应为yyyy-mm-dd！";
    }
    void query()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, names);
        QFETCH(QString, message);
        TestFixture fx;
        fx.exec("insert into yhczrz(yhmc,sbsj,xbsj,drq) "
                "values('张三','登录时间：20:00:00','登录时间：20:00:00','2026-12-20'),"
                "('王五','登录时间：09:00:00','登录时间：09:00:00','2026-12-18'),"
                "('李四','退出时间：21:00:00','退出时间：21:00:00','2026-12-20'),"
                "('赵六','登录时间：09:00:00','登录时间：09:00:00','2026-12-17')");
        OperatorLogWindow f;
        // The start date has to be checked before the next line overwrites it.
        QCOMPARE(Control<DateField>(&f, "Edit1")->text(), QStringLiteral("2026-12-20"));
        Control<DateField>(&f, "Edit1")->setText(from);
        Control<DateField>(&f, "Edit2")->setText(to);
        Control<QPushButton>(&f, "BitBtn1")->click();
        QCOMPARE(fx.prompts.last(), message);
        QStringList shown;
        for (int r = 0; r < ShownModel<DisplayModel>(&f, "DBGrid1")->rowCount(); ++r)
            shown << ShownModel<DisplayModel>(&f, "DBGrid1")->rawValue(r, "yhmc").toString();
        QCOMPARE(shown, names);
        // The heading is compared only where rows are expected, so the refused queries stop at
        // their prompt and an empty grid.
        if (!names.isEmpty())
            QCOMPARE(ShownModel<DisplayModel>(&f, "DBGrid1")->headerData(1, Qt::Horizontal).toString(),
                QStringLiteral("上、下班时间"));
    }
};

KARVEX_TEST(TestOperatorLog)
#include "test_operator_log.moc"
