// Numbers typed into the staff screens keep to their ranges and texts to their columns: each refusal
// names the field and leaves every table as it was; the edges themselves are stored.
#include <QTest>

#include "core/db.h"
#include "core/routines.h"
#include "staff/expenses.h"
#include "staff/staff_register.h"
#include "staff/temp_waiters.h"
#include "staff/waiter_shifts.h"
#include "support/fixture.h"
#include "support/table_snapshot.h"

namespace {

// A shift that is accepted as it stands, with hours and wage left unset, so a refusal in a test
// comes from the one field that saveAll changes.
WaiterShift shift()
{
    WaiterShift s;
    s.room = QStringLiteral("A1");
    s.name = QStringLiteral("小红");
    s.date = QStringLiteral("2026-12-20");
    s.paid = QStringLiteral("否");
    s.offDuty = QStringLiteral("否");
    s.start = QTime(21, 30, 0);
    return s;
}

Expense expense(const QString& number)
{
    Expense e;
    e.number = number;
    e.handNumber = number;
    e.date = QStringLiteral("2026-12-20");
    e.amount = QStringLiteral("10");
    return e;
}

StaffMember member()
{
    StaffMember m;
    m.name = QStringLiteral("张三");
    return m;
}

TempWaiter waiter()
{
    TempWaiter w;
    w.name = QStringLiteral("小兰");
    w.phone = QStringLiteral("13800000000");
    w.date = QStringLiteral("2026-12-20");
    return w;
}

// What every save of the field answers: a new row and a change of the existing one where there are both.
QStringList saveAll(const QString& field, const QString& text, qint64 shiftIid)
{
    // Collects the answers without judging them: empty strings mean the save was accepted,
    // anything else is the refusal. Both tests then apply one expectation to all of them.
    QStringList answers;
    if (field.startsWith(QStringLiteral("shift"))) {
        WaiterShift s = shift();
        (field == QStringLiteral("shift hours") ? s.hours : s.wage) = text;
        // The update is aimed at the seeded row, so its iid must be passed in.
        answers << AddWaiterShift(s) << UpdateWaiterShift(shiftIid, s);
    } else if (field == QStringLiteral("expense")) {
        // ZC2 is free, so this tests adding; the same record under ZC1 then tests changing the
        // seeded row.
        Expense e = expense(QStringLiteral("ZC2"));
        e.amount = text;
        answers << AddExpense(e).refusal;
        e.number = QStringLiteral("ZC1");
        answers << UpdateExpense(e);
    } else if (field == QStringLiteral("percent")) {
        StaffMember m = member();
        m.percent = text;
        answers << SaveStaffMember(m).refusal;
    } else {
        // This branch takes whatever the names above did not match, and treats anything but
        // "height" as the age. A mistyped field name in a data row would therefore test the age
        // without any warning.
        TempWaiter w = waiter();
        (field == QStringLiteral("height") ? w.height : w.age) = text;
        answers << SaveTempWaiter(w);
    }
    return answers;
}

} // namespace

// Both tests run one pattern: seed a row per table, send one text through saveAll, then look at
// the answers and at the database.
class TestStaffRanges : public QObject {
    Q_OBJECT
    qint64 m_shiftIid = 0;

    // One row of each table, so that a refused change has something to leave alone.
    void seed()
    {
        // A failed QCOMPARE here returns only from seed(); the test carries on but is already
        // marked as failed.
        QCOMPARE(AddWaiterShift(shift()), QString());
        // Read again for each data row, because each runs on a fresh fixture. The table holds just
        // this one shift, so no condition is needed.
        m_shiftIid = Scalar(QStringLiteral("select iid from x_fwygzb")).toLongLong();
        QCOMPARE(AddExpense(expense(QStringLiteral("ZC1"))).refusal, QString());
        QCOMPARE(SaveStaffMember(member()).refusal, QString());
        QCOMPARE(SaveTempWaiter(waiter()), QString());
    }

private Q_SLOTS:
    void outOfRangeInputsChangeNothing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString hours = QStringLiteral("“工作小时”应在0到99999之间！");
        const QString wage = QStringLiteral("“服务工资”应在-99999999.99到99999999.99之间！");
        const QString amount = QStringLiteral("“金额”应在-99999999.99到99999999.99之间！");
        QTest::newRow("hours") << "shift hours"
                               << "100000" << hours;
        // Only 0.001 over the limit: the value is tested as typed, since rounding it to two
        // decimals would give 99999 and let it through.
        QTest::newRow("hours just beyond") << "shift hours"
                                           << "99999.001" << hours;
        QTest::newRow("wage") << "shift wage"
                              << "100000000" << wage;
        QTest::newRow("negative wage") << "shift wage"
                                       << "-100000000" << wage;
        QTest::newRow("fifteen digits wage") << "shift wage"
                                             << "999999999999999" << wage;
        QTest::newRow("expense") << "expense"
                                 << "100000000" << amount;
        // Cutting this off after two decimals would give the lower limit itself, so it too is
        // judged by all its digits.
        QTest::newRow("negative expense") << "expense"
                                          << "-99999999.999" << amount;
        QTest::newRow("percent") << "percent"
                                 << "100000" << QStringLiteral("“提成百分比”应在0到99999之间！");
        // Eleven characters against a limit of ten. The message repeats the text in full, as it is
        // still short.
        QTest::newRow("height") << "height" << QString(11, '1')
                                << QStringLiteral("“身高”太长：最多10个字符（11111111111）");
        // Far too long to repeat in a message: 100000 characters are cut to the first 30 and an
        // ellipsis.
        const QString longAge(100000, '9');
        // A text far beyond its column is shown by its start only.
        QTest::newRow("age") << "age" << longAge
                             << QStringLiteral("“年龄”太长：最多10个字符（%1…）").arg(QString(30, '9'));
    }
    void outOfRangeInputsChangeNothing()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        TestFixture fx;
        seed();
        // Taken after seeding, so the later comparison notices an altered seeded row as well as an
        // added one.
        const QString before = EveryTableText();
        for (const QString& answer : saveAll(field, text, m_shiftIid))
            QCOMPARE(answer, message);
        QCOMPARE(EveryTableText(), before);
    }

    // The third column holds a query, not a value: it reads back the field that the save should
    // have filled.
    void edgesAreStored_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored"); // the column as read back
        QTest::newRow("hours") << "shift hours"
                               << "99999"
                               << "select max(xs) from x_fwygzb";
        // The minimum is asked for because this edge is negative; a maximum could pick another
        // row's wage.
        QTest::newRow("wage") << "shift wage"
                              << "-99999999.99"
                              << "select min(gzje) from x_fwygzb";
        QTest::newRow("expense") << "expense"
                                 << "99999999.99"
                                 << "select max(je) from x_zcb";
        QTest::newRow("percent") << "percent"
                                 << "99999"
                                 << "select tcbfb from fwydjb";
        // Exactly ten characters, counting the space: the longest text the field takes.
        QTest::newRow("height") << "height"
                                << "180cm 1234"
                                << "select sg from x_fwylsb";
        // Four characters but twelve bytes in UTF-8, so the limit of ten has to count characters.
        // It also shows that the age is kept as text and need not be a number.
        QTest::newRow("age") << "age"
                             << "二十五岁"
                             << "select nl from x_fwylsb";
    }
    void edgesAreStored()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        TestFixture fx;
        seed();
        for (const QString& answer : saveAll(field, text, m_shiftIid))
            QCOMPARE(answer, QString());
        const QVariant v = fx.scalar(stored);
        // Numeric columns come back as doubles and are formatted to be compared with the typed
        // text; text columns are compared as they are.
        QCOMPARE(v.typeId() == QMetaType::Double ? FormatNumber(v.toDouble()) : v.toString(), text);
    }
};

KARVEX_TEST(TestStaffRanges)
#include "test_staff_ranges.moc"
