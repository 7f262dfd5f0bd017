// Temporary waiters' shifts and wages: entry, the wage query, the paid flag, editing and clearing.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include "core/data_module.h"
#include "core/db.h"
#include "core/globals.h"
#include "platform/widgets/date_entry.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/task_windows.h"
#include "staff/date_range_dialog.h"
#include "staff/temp_waiter_window.h"
#include "staff/temp_waiters.h"
#include "staff/waiter_pay_window.h"
#include "staff/waiter_shifts.h"
#include "support/fixture.h"

namespace {

// Checks temporary waiters' shifts from entry to payment and clearing, first through the functions
// that add, update, count and clear rows of x_fwygzb, then through the wage window. The helper
// builds a shift that passes the checks, with hours and wage left empty, so each case changes just
// the fields it tests. The functions answer with an empty string on success and with the message
// for the operator on refusal. The window case runs in a fixed order: a shift is booked, queried,
// marked paid, edited and finally cleared, and each step needs the rows left by the one before.
WaiterShift shift(
    const QString& name, const QString& date = QStringLiteral("2026-12-20"), const QString& paid = QStringLiteral("否"))
{
    WaiterShift s;
    s.room = QStringLiteral("A1");
    s.name = name;
    s.date = date;
    s.paid = paid;
    s.offDuty = QStringLiteral("否");
    s.start = QTime(9, 5, 0);
    return s;
}

} // namespace

class TestWaiterShifts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addAndUpdate()
    {
        TestFixture fx;
        QCOMPARE(AddWaiterShift(shift("小红")), QString());
        // Several columns are joined to check the row at once. The hour is stored without a
        // leading zero, empty hours and wage become 0.0, and tzts starts as 否 although the helper
        // never sets it.
        QCOMPARE(
            fx.scalar("select sj || '|' || xs || '|' || gzje || '|' || sff || sfxb || tzts from x_fwygzb").toString(),
            QStringLiteral("9:05:00|0.0|0.0|否否否"));
        const qint64 iid = fx.scalar("select iid from x_fwygzb").toLongLong();
        // The reminder flag is set by SQL to a value that differs from the one a new shift gets,
        // so an update that wrote it back to the default would show.
        fx.exec("update x_fwygzb set tzts='是'");
        WaiterShift s = shift("小红");
        s.hours = "4.5";
        s.wage = "120";
        s.paid = "是";
        s.start = QTime(21, 30, 0);
        QCOMPARE(UpdateWaiterShift(iid, s), QString());
        // Editing never touches the reminder flag.
        QCOMPARE(fx.scalar("select sj || '|' || xs || '|' || gzje || '|' || sff || tzts from x_fwygzb").toString(),
            QStringLiteral("21:30:00|4.5|120.0|是是"));
        // Both forms that the table can hold are read, with one or two digits for the hour.
        QCOMPARE(ShiftTimeFrom("21:30:00"), QTime(21, 30));
        QCOMPARE(ShiftTimeFrom("9:05:00"), QTime(9, 5));
        // An hour of 25 gives an invalid time and does not wrap round to 1.
        QVERIFY(!ShiftTimeFrom("25:00:00").isValid());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("room") << "room"
                              << ""
                              << "房间编号不能为空！";
        QTest::newRow("name") << "name"
                              << ""
                              << "姓名不能为空！";
        QTest::newRow("date") << "date"
                              << ""
                              << "日期不能为空！";
        QTest::newRow("paid empty") << "paid"
                                    << ""
                                    << "是否已发工资不能为空！";
        QTest::newRow("off duty empty") << "offDuty"
                                        << ""
                                        << "是否下班不能为空！";
        // A flag with any text other than 是 or 否 has its own message, different from the one for
        // an empty flag.
        QTest::newRow("paid typed") << "paid"
                                    << "已发"
                                    << "是否已发工资只能是“是”或“否”！";
        // The text has the right form, but February 2026 has no 30th day.
        QTest::newRow("bad date") << "date"
                                  << "2026-02-30"
                                  << "日期不是有效的日期：2026-02-30";
        QTest::newRow("bad hours") << "hours"
                                   << "4..5"
                                   << "工作小时必须是不小于0的数字！";
        QTest::newRow("negative hours") << "hours"
                                        << "-1"
                                        << "工作小时必须是不小于0的数字！";
        // The wage only has to be a number, whereas the message for the hours also demands that
        // they are not below 0.
        QTest::newRow("bad wage") << "wage"
                                  << "."
                                  << "服务工资必须是数字！";
    }
    void refusals()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        TestFixture fx;
        AddWaiterShift(shift("小兰"));
        const qint64 iid = fx.scalar("select iid from x_fwygzb").toLongLong();
        // The shift is valid before one field is overwritten, so that field alone can cause the
        // refusal.
        WaiterShift s = shift("小红");
        // The pointer aims into s, so writing through it changes the shift passed to both calls
        // below. A field name that matches none of the tests ends at the wage.
        QString* target = field == "room" ? &s.room
            : field == "name"             ? &s.name
            : field == "date"             ? &s.date
            : field == "paid"             ? &s.paid
            : field == "offDuty"          ? &s.offDuty
            : field == "hours"            ? &s.hours
                                          : &s.wage;
        *target = value;
        // Adding and updating must refuse with the same message. A stored add would turn the names
        // into 小兰,小红 and a stored update would turn them into 小红, so the unchanged 小兰 rules out
        // both.
        QCOMPARE(AddWaiterShift(s), message);
        QCOMPARE(UpdateWaiterShift(iid, s), message);
        QCOMPARE(fx.scalar("select group_concat(fwyxm) from x_fwygzb").toString(), QStringLiteral("小兰"));
        QCOMPARE(SetShiftPaid(iid, "x"), QStringLiteral("是否已发工资只能是“是”或“否”！"));
    }

    void clearingDeletesOnlyPaidShiftsOfTheRange()
    {
        TestFixture fx;
        AddWaiterShift(shift("甲", "2025-12-25", "是")); // 360 days back
        AddWaiterShift(shift("乙", "2026-06-23", "是")); // 180 days back
        AddWaiterShift(shift("丙", "2026-06-24", "是"));
        AddWaiterShift(shift("丁", "2026-01-10", "否"));
        AddWaiterShift(shift("戊", "2025-12-24", "是"));
        // Both ends belong to the range. 甲 and 乙 lie exactly on them and go; 戊 is one day too
        // early and 丙 one day too late; 丁 lies inside but is unpaid and stays.
        const QDate from(2025, 12, 25), to(2026, 6, 23);
        // The count must agree with what clearing deletes, because the window quotes it in its
        // question before anything is removed.
        QCOMPARE(CountPaidShifts(from, to), 2);
        QCOMPARE(ClearPaidShifts(from, to), 2);
        QCOMPARE(fx.scalar("select group_concat(fwyxm) from (select fwyxm from x_fwygzb order by iid)").toString(),
            QStringLiteral("丙,丁,戊"));
    }

    // As a new user would: book a shift through the picker, query, mark it paid, edit, clear.
    void windowFlow()
    {
        TestFixture fx;
        // The two rooms fill the room box, which is why it holds two entries below.
        fx.exec("insert into ftb(fjh,fjmc,fjzt) values('A1','A1 小包','空闲'),('B2','B2 大包','空闲')");
        TempWaiter tw;
        tw.name = "小红";
        tw.phone = "13800000000";
        tw.idNumber = "ID9";
        tw.date = "2026-12-20";
        SaveTempWaiter(tw);
        CommandFor("N8")();
        auto* w = qobject_cast<WaiterPayWindow*>(FindTaskWindow("TFormlsfwgz"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("临时服务员工资管理"));
        QCOMPARE(Control<QComboBox>(w, "fjbh")->count(), 2);
        QCOMPARE(Control<QComboBox>(w, "sff")->currentText(), QStringLiteral("否"));
        // A fixed list keeps the operator from typing anything but the offered values.
        QVERIFY(!Control<QComboBox>(w, "sff")->isEditable());

        Control<QComboBox>(w, "fjbh")->setEditText("B2");
        Control<QLineEdit>(w, "fwyxm")->setText("小");
        // The dialog is accepted at once: only one waiter matches 小, so the picker needs neither a
        // new search nor a selection by hand.
        fx.prompts.onDialog([](QDialog* d) { return int(QDialog::Accepted); });
        Control<QToolButton>(w, "pickWaiterButton")->click();
        QCOMPARE(Control<QLineEdit>(w, "fwyxm")->text() + Control<QLineEdit>(w, "sfzh")->text()
                + Control<QLineEdit>(w, "lxdh")->text(),
            QStringLiteral("小红ID913800000000"));
        Control<QLineEdit>(w, "xs")->setText("4");
        Control<QLineEdit>(w, "gzje")->setText("100");
        Control<QTimeEdit>(w, "sj")->setTime(QTime(17, 10, 9));
        Control<QPushButton>(w, "saveButton")->click();
        QCOMPARE(fx.count("x_fwygzb", "fjbh='B2' and fwyxm='小红' and sj='17:10:09' and sff='否' and tzts='否'"), 1);
        QCOMPARE(Control<DisplayModel>(w, "qlsgz")->rowCount(), 1);
        QVERIFY(Control<QLineEdit>(w, "fwyxm")->text().isEmpty());
        QCOMPARE(Control<QComboBox>(w, "fjbh")->currentText(), QStringLiteral("B2")); // the room stays
        // A shift of the day before is added by SQL so that the date limit makes a difference to
        // the total.
        fx.exec("insert into x_fwygzb(fjbh,fwyxm,drq,sj,xs,gzje,sff,sfxb) "
                "values('A1','小兰','2026-12-19','18:00:00',2,50,'否','否')");

        // The query with its start values: today's shifts and their total.
        Control<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
        Control<QPushButton>(w, "queryButton")->click();
        QCOMPARE(Control<DisplayModel>(w, "qgzcx")->rowCount(), 1);
        QCOMPARE(Control<QLabel>(w, "totalPanel")->text(), QStringLiteral("100"));
        // Without this limit the shift of 2026-12-19 is found as well, and the total rises from
        // 100 to 100 + 50 = 150.
        Control<DateField>(w, "Edit12")->setText("");
        Control<QPushButton>(w, "queryButton")->click();
        QCOMPARE(Control<QLabel>(w, "totalPanel")->text(), QStringLiteral("150"));
        Control<QLineEdit>(w, "Edit11")->setText("无人");
        Control<QPushButton>(w, "queryButton")->click();
        // A query that finds nothing shows a total of 0 and not an empty label.
        QCOMPARE(Control<QLabel>(w, "totalPanel")->text(), QStringLiteral("0"));
        // The name filter is removed and the query repeated so that both rows are in the list for
        // the next steps.
        Control<QLineEdit>(w, "Edit11")->clear();
        Control<QPushButton>(w, "queryButton")->click();

        // The paid flag, from "是"/"否" only; the list finds the clicked row again.
        const int row = Control<DisplayModel>(w, "qgzcx")->rowOf("fwyxm", QStringLiteral("小红"));
        Control<QTableView>(w, "DBGrid2")->selectRow(row);
        // The click goes to the viewport, since that is the widget in a table view that receives
        // the mouse, and visualRect gives its cell in viewport coordinates.
        QTest::mouseClick(Control<QTableView>(w, "DBGrid2")->viewport(), Qt::LeftButton, {},
            Control<QTableView>(w, "DBGrid2")->visualRect(Control<DisplayModel>(w, "qgzcx")->index(row, 0)).center());
        const qint64 red = fx.scalar("select iid from x_fwygzb where fwyxm='小红'").toLongLong();
        // The click leaves the row's iid in the shared CurIid, which must name the row found by
        // the waiter's name.
        QCOMPARE(CurIid, red);
        fx.prompts.onDialog([](QDialog* d) {
            // A wrong dialog, an editable box or another waiter's name leads to rejection; the
            // flag then stays 否 and the check after the click fails.
            auto* p = qobject_cast<PaidFlagDialog*>(d);
            if (!p || Control<QComboBox>(p, "ComboBox1")->isEditable()
                || Control<QLineEdit>(p, "Edit1")->text() != "小红")
                return int(QDialog::Rejected);
            Control<QComboBox>(p, "ComboBox1")->setCurrentText("是");
            return int(QDialog::Accepted);
        });
        Control<QPushButton>(w, "paidButton")->click();
        QCOMPARE(fx.scalar("select sff from x_fwygzb where iid=:iid", {{"iid", red}}).toString(), QStringLiteral("是"));
        // The row is looked up by iid after the change and not by its old position, as reading the
        // list again may move it.
        QCOMPARE(Control<DisplayModel>(w, "qgzcx")
                     ->rawValue(Control<QTableView>(w, "DBGrid2")->currentIndex().row(), "iid")
                     .toLongLong(),
            red);

        // "修改记录": the dialog shows the row, saves and keeps tzts.
        fx.exec("update x_fwygzb set tzts='是' where iid=:iid", {{"iid", red}});
        QStringList seen;
        fx.prompts.onDialog([&](QDialog* d) {
            auto* e = static_cast<ShiftEditDialog*>(d);
            // The hours appear as 4 although the table stores them as a decimal number, and the
            // time comes back to the second.
            seen << e->windowTitle() << Control<QComboBox>(e, "fjbh")->currentText()
                 << Control<QLineEdit>(e, "xs")->text() << Control<QTimeEdit>(e, "sj")->time().toString("H:mm:ss");
            Control<QLineEdit>(e, "gzje")->setText("110");
            Control<QPushButton>(e, "saveButton")->click();
            return e->result();
        });
        Control<QPushButton>(w, "editButton")->click();
        QCOMPARE(seen, (QStringList {"工资修改", "B2", "4", "17:10:09"}));
        QCOMPARE(fx.prompts.last(), QStringLiteral("修改成功！"));
        // The new wage is stored while tzts keeps the 是 set by SQL just before the dialog was
        // opened.
        QCOMPARE(fx.scalar("select gzje || tzts from x_fwygzb where iid=:iid", {{"iid", red}}).toString(),
            QStringLiteral("110.0是"));

        // "清除工资": the range, then the question naming how many paid shifts go; unpaid stay.
        fx.prompts.onDialog([](QDialog* d) {
            auto* r = static_cast<DateRangeDialog*>(d);
            // The range offered at the start runs from 360 to 180 days before the fixture's day:
            // 2025-12-25 and 2026-06-23 for 2026-12-20.
            if (r->objectName() != "TFormqcts" || Control<DateField>(r, "Edit1")->text() != "2025-12-25"
                || Control<DateField>(r, "Edit2")->text() != "2026-06-23")
                return int(QDialog::Rejected);
            Control<DateField>(r, "Edit1")->setText("2026-12-01");
            Control<DateField>(r, "Edit2")->setText("2026-12-31");
            return int(QDialog::Accepted);
        });
        fx.prompts.answer(false);
        Control<QPushButton>(w, "clearButton")->click();
        // Both shifts lie in the range but only one is paid, so the question speaks of 1 record.
        // It is refused, and both rows remain.
        QCOMPARE(fx.prompts.last(),
            QStringLiteral(
                "将删除2026-12-01到2026-12-31之间已发工资的1条记录（未发工资的记录不删除），您确定要清除吗？"));
        QCOMPARE(fx.count("x_fwygzb"), 2);
        fx.prompts.onDialog([](QDialog* d) {
            auto* r = static_cast<DateRangeDialog*>(d);
            Control<DateField>(r, "Edit1")->setText("2026-12-01");
            Control<DateField>(r, "Edit2")->setText("2026-12-31");
            return int(QDialog::Accepted);
        });
        // This time the question is confirmed: 小红's paid shift goes and 小兰's unpaid one stays,
        // though its date is in the range too.
        Control<QPushButton>(w, "clearButton")->click();
        QCOMPARE(fx.scalar("select group_concat(fwyxm) from x_fwygzb").toString(), QStringLiteral("小兰"));
        QCOMPARE(Control<DisplayModel>(w, "qgzcx")->rowCount(), 1);

        // Deleting on the entry page asks with an empty title.
        Control<QTabWidget>(w, "PageControl1")->setCurrentIndex(0);
        // The entry page lists the shifts of the day in its date box. The only one of 2026-12-20
        // has just been cleared.
        QCOMPARE(Control<DisplayModel>(w, "qlsgz")->rowCount(), 0);
        Control<DateField>(w, "drq")->setText("2026-12-19");
        // The list is read again explicitly after the date change, so that the shift of 2026-12-19
        // is there to be deleted.
        w->readEntryList();
        fx.prompts.answer(true);
        Control<QPushButton>(w, "deleteButton")->click();
        QCOMPARE(fx.prompts.entries.back().title, QString());
        QCOMPARE(fx.count("x_fwygzb"), 0);
        CloseTaskWindow(w);
    }
};

KARVEX_TEST(TestWaiterShifts)
#include "test_waiter_shifts.moc"
