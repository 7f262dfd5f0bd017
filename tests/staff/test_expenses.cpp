// Expenses: numbering, adding without overwriting, changing, refusals, the list and its clearing.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/data_module.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/routines.h"
#include "platform/widgets/date_entry.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/task_windows.h"
#include "staff/date_range_dialog.h"
#include "staff/expense_window.h"
#include "staff/expenses.h"
#include "support/fixture.h"

namespace {

// Builds an expense that passes the checks unless an argument spoils it. The hand number equals
// the number, which matters when a number is taken: the save then moves both on together.
Expense expense(const QString& number, const QString& amount = QStringLiteral("10"),
    const QString& date = QStringLiteral("2026-12-20"))
{
    Expense e;
    e.number = number;
    e.handNumber = number;
    e.date = date;
    e.amount = amount;
    e.summary = QStringLiteral("买菜");
    return e;
}

} // namespace

// The expected numbers and default dates rest on the fixture's clock standing at 2026-12-20; a
// different default there would break the literals below.
class TestExpenses : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addNeverOverwrites()
    {
        TestFixture fx;
        // The call only proposes a number and reserves nothing, which is why two open dialogs can
        // hold the same one. The day appears in it as 261220.
        const QString first = NextExpenseNumber();
        QCOMPARE(first, QStringLiteral("ZC26122000100001"));
        QVERIFY(AddExpense(expense(first)).refusal.isEmpty());
        // A second dialog opened before the first was saved holds the same number.
        const ExpenseSaveResult r = AddExpense(expense(first, "20"));
        // A number already in use is not refused: the row is stored under the next free one,
        // 00100002 in place of 00100001 at the end, and the result says so, letting the caller
        // show the new number.
        QVERIFY(r.renumbered);
        QCOMPARE(r.number, QStringLiteral("ZC26122000100002"));
        QCOMPARE(r.handNumber, r.number);
        Expense typed = expense(first, "30");
        // A hand number that differs from the number was typed by the user, so it stays H-7 while
        // the number itself moves on to the third.
        typed.handNumber = "H-7";
        const ExpenseSaveResult kept = AddExpense(typed);
        QCOMPARE(kept.number, QStringLiteral("ZC26122000100003"));
        QCOMPARE(kept.handNumber, QStringLiteral("H-7"));
        // The inner select fixes the row order before group_concat joins the rows. The amount is
        // read back as a real, hence 10.0 for a typed 10.
        QCOMPARE(fx.scalar("select group_concat(je || sgdh) from (select * from x_zcb order by iid)").toString(),
            QStringLiteral("10.0ZC26122000100001,20.0ZC26122000100002,30.0H-7"));
        // The number is unique in the table itself.
        QVERIFY_THROWS_EXCEPTION(DbError, fx.exec("insert into x_zcb(djh) values('ZC26122000100001')"));
        // Only a change updates.
        Expense changed = expense(first, "15");
        changed.remark = "改";
        // An empty string means success here, as an empty refusal does for AddExpense.
        QCOMPARE(UpdateExpense(changed), QString());
        QCOMPARE(fx.scalar("select je || bzsm from x_zcb where djh=:djh", {{"djh", first}}).toString(),
            QStringLiteral("15.0改"));
        // Changing a number that is not in the table is answered with a message naming it; no row
        // is created in its place.
        QCOMPARE(UpdateExpense(expense("ZC999")), QStringLiteral("单据号为ZC999的支出已不存在！"));
    }

    // Each row spoils exactly one field and keeps the others valid, so the message can come only
    // from that field. The column names must match the QFETCH names in refusals().
    void refusals_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("no number") << ""
                                   << "2026-12-20"
                                   << "1"
                                   << "自动单号不能为空！";
        QTest::newRow("no date") << "ZC1"
                                 << ""
                                 << "1"
                                 << "单据日期不能为空！";
        QTest::newRow("no amount") << "ZC1"
                                   << "2026-12-20"
                                   << ""
                                   << "金额不能为空！";
        // A date without its hyphens is refused, and the message repeats the text as typed.
        QTest::newRow("bad date") << "ZC1"
                                  << "20261220"
                                  << "1"
                                  << "单据日期不是有效的日期：20261220";
        // The text holds only characters that may occur in a number, yet is not one as a whole.
        QTest::newRow("bad amount") << "ZC1"
                                    << "2026-12-20"
                                    << "1-2"
                                    << "金额必须是数字！";
    }
    void refusals()
    {
        QFETCH(QString, number);
        QFETCH(QString, date);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        TestFixture fx;
        // ZC1 has to exist beforehand: the update below then meets a real row and must be stopped
        // by the bad field, not by a missing record.
        AddExpense(expense("ZC1", "5"));
        QCOMPARE(AddExpense(expense(number, amount, date)).refusal, message);
        // Adding and changing give the same answer for the same bad input.
        QCOMPARE(UpdateExpense(expense(number, amount, date)), message);
        // ZC1 followed by 5.0 is the seeded row alone, so neither call added a row or altered the
        // amount.
        QCOMPARE(fx.scalar("select group_concat(djh || je) from x_zcb").toString(), QStringLiteral("ZC15.0"));
    }

    // Both ends of the range belong to it. A and B lie exactly on the ends and go; C is one day
    // before the start, D one day after the end, and both stay.
    void clearingTheRange()
    {
        TestFixture fx;
        AddExpense(expense("A", "1", "2025-12-25")); // 360 days back
        AddExpense(expense("B", "1", "2026-06-23")); // 180 days back
        AddExpense(expense("C", "1", "2025-12-24"));
        AddExpense(expense("D", "1", "2026-06-24"));
        // Counting and clearing must agree for the same dates, because the window's question names
        // a count before the rows are deleted. The count comes first, while the rows still exist.
        QCOMPARE(CountExpenses(QDate(2025, 12, 25), QDate(2026, 6, 23)), 2);
        QCOMPARE(ClearExpenses(QDate(2025, 12, 25), QDate(2026, 6, 23)), 2);
        QCOMPARE(fx.scalar("select group_concat(djh) from (select djh from x_zcb order by iid)").toString(),
            QStringLiteral("C,D"));
    }

    // As a new user would: two expenses entered, one edited, one deleted, the range cleared.
    void windowFlow()
    {
        TestFixture fx;
        // The login supplies the operator name that the dialog shows in czy.
        fx.loginAs("admin", "管理员");
        // These two names are the entries the sqr box is expected to offer, seen below as a count
        // of 2.
        fx.exec("insert into fwydjb(ygxm) values('张三'),('李四')");
        // This row is older than the window's default range, so the list starts empty; it is there
        // to be found by the clearing at the end.
        fx.exec("insert into x_zcb(djh,drq,zy,je,sgdh) values('ZC-OLD','2026-10-01','房租',500,'ZC-OLD')");
        CommandFor("N222")();
        auto* w = qobject_cast<ExpenseWindow*>(FindTaskWindow("TFormzcgl"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("支出管理"));
        // The range opens as one month back to today. The two texts are joined, so one comparison
        // covers both.
        QCOMPARE(Control<DateField>(w, "Edit1")->text() + Control<DateField>(w, "Edit2")->text(),
            QStringLiteral("2026-11-202026-12-20"));
        QCOMPARE(Control<QComboBox>(w, "ComboBox1")->currentText(), QStringLiteral("所有"));
        QCOMPARE(Control<DisplayModel>(w, "qzccx")->rowCount(), 0);
        QCOMPARE(Control<QLabel>(w, "totalPanel")->text(), QStringLiteral("0"));

        QStringList seen;
        // Plays the user inside the modal dialog while the click on addButton waits. What it sees
        // goes into a list compared after the click, as QCOMPARE cannot return from a lambda with
        // an int result.
        fx.prompts.onDialog([&](QDialog* d) {
            auto* e = static_cast<ExpenseDialog*>(d);
            seen << e->objectName() << e->windowTitle() << Control<QLineEdit>(e, "djh")->text()
                 << Control<QLineEdit>(e, "sgdh")->text() << Control<QLineEdit>(e, "czy")->text()
                 << QString::number(Control<QComboBox>(e, "sqr")->count());
            Control<QComboBox>(e, "sqr")->setEditText("张三");
            Control<QComboBox>(e, "zy")->setEditText("买菜");
            Control<QLineEdit>(e, "je")->setText("12.5");
            Control<QPushButton>(e, "saveButton")->click();
            // After the first save the dialog stays open and already holds the next number, which
            // lets the second expense be saved at once.
            seen << fx.prompts.last() << Control<QLineEdit>(e, "djh")->text();
            Control<QLineEdit>(e, "je")->setText("30");
            Control<QPushButton>(e, "saveButton")->click();
            // The dialog is closed as rejected although two rows were saved, yet the list must
            // show both.
            return int(QDialog::Rejected);
        });
        Control<QPushButton>(w, "addButton")->click();
        QCOMPARE(seen,
            (QStringList {"TFormxzzc", "支出管理", "ZC26122000100001", "ZC26122000100001", "管理员", "2", "新增成功",
                "ZC26122000100002"}));
        QCOMPARE(Control<DisplayModel>(w, "qzccx")->rowCount(), 2);
        QCOMPARE(Control<QLabel>(w, "countPanel")->text(), QStringLiteral("2"));
        // 12.5 and 30 make 42.5; the October 500 is outside the range and is not counted.
        QCOMPARE(Control<QLabel>(w, "totalPanel")->text(), QStringLiteral("42.5"));
        // The amount column shows the amount typed (it is a plain number, not a money count).
        QCOMPARE(Control<DisplayModel>(w, "qzccx")->index(0, 3).data().toString(), QStringLiteral("12.5"));

        // "修改" fills the dialog from the row and updates it.
        Control<QTableView>(w, "DBGrid1")->selectRow(0);
        seen.clear();
        fx.prompts.onDialog([&](QDialog* d) {
            auto* e = static_cast<ExpenseDialog*>(d);
            seen << Control<QLineEdit>(e, "djh")->text() << Control<QLineEdit>(e, "je")->text()
                 << Control<QComboBox>(e, "sqr")->currentText();
            Control<QLineEdit>(e, "je")->setText("15");
            Control<QPushButton>(e, "saveButton")->click();
            // Passes on the result the dialog set itself when saving, so the window sees what a
            // real user's save would give it.
            return e->result();
        });
        Control<QPushButton>(w, "editButton")->click();
        QCOMPARE(seen, (QStringList {"ZC26122000100001", "12.5", "张三"}));
        QCOMPARE(fx.prompts.last(), QStringLiteral("修改成功！"));
        // The two new rows and ZC-OLD: the edit changed its row and did not add one.
        QCOMPARE(fx.count("x_zcb"), 3);
        // The edited 15 and the untouched 30.
        QCOMPARE(Control<QLabel>(w, "totalPanel")->text(), QStringLiteral("45"));

        // "删除" sums the panels again.
        Control<QTableView>(w, "DBGrid1")->selectRow(1);
        Control<QPushButton>(w, "deleteButton")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("您确定要删除你选择的这条记录吗？"));
        // No answer was set for this question, so the row's removal shows that the fixture answers
        // Yes by default. The later clearing relies on that too.
        QCOMPARE(Control<QLabel>(w, "countPanel")->text(), QStringLiteral("1"));
        QCOMPARE(Control<QLabel>(w, "totalPanel")->text(), QStringLiteral("15"));

        // "清除": the range, then a question naming how many go; No keeps them.
        auto range = [](QDialog* d) {
            // Chooses September to November, which takes in only ZC-OLD; the December row is
            // outside it.
            auto* r = static_cast<DateRangeDialog*>(d);
            Control<DateField>(r, "Edit1")->setText("2026-09-01");
            Control<DateField>(r, "Edit2")->setText("2026-11-30");
            return int(QDialog::Accepted);
        };
        fx.prompts.onDialog(range);
        // Set before the click, this makes the coming question end in No, and both remaining rows
        // must survive.
        fx.prompts.answer(false);
        Control<QPushButton>(w, "clearButton")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("将删除2026-09-01到2026-11-30之间的1条支出记录，您确定要清除吗？"));
        QCOMPARE(fx.count("x_zcb"), 2);
        fx.prompts.onDialog(range);
        // The same range again, now with the default Yes: ZC-OLD goes and the December expense is
        // left.
        Control<QPushButton>(w, "clearButton")->click();
        QCOMPARE(fx.scalar("select group_concat(djh) from x_zcb").toString(), QStringLiteral("ZC26122000100001"));
        CloseTaskWindow(w);
    }
};

KARVEX_TEST(TestExpenses)
#include "test_expenses.moc"
