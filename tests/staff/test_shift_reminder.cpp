// The shift reminder's list: which of today's shifts it lists, and the reminder on the main window.
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "admin/login.h"
#include "app/main_window.h"
#include "core/data_module.h"
#include "core/db.h"
#include "core/shift_reminder.h"
#include "staff/shift_reminder_list.h"
#include "staff/waiter_shifts.h"
#include "support/fixture.h"

namespace {

// Inserts the row directly, so the tests can store states such as a null flag or an impossible
// time. The defaults describe a shift still open to a reminder; notified is a QVariant so that a
// null can be passed.
void addShift(TestFixture& fx, const QString& name, const QString& date, const QString& start, double hours,
    const QVariant& notified = QStringLiteral("否"), const QString& offDuty = QStringLiteral("否"))
{
    fx.exec(
        "insert into x_fwygzb(fjbh,fwyxm,drq,sj,xs,sff,sfxb,tzts) values('A1',:fwyxm,:drq,:sj,:xs,'否',:sfxb,:tzts)",
        {{"fwyxm", name}, {"drq", date}, {"sj", start}, {"xs", hours}, {"sfxb", offDuty}, {"tzts", notified}});
}

// Gives name:minutes:start for the listed rows in the order they were inserted, so the order is
// checked too. An empty list makes group_concat null, which reads as an empty string.
QString listed(TestFixture& fx)
{
    return fx
        .scalar("select group_concat(fjmc || ':' || ysc || ':' || djsj, ',') from (select * from x_tsb order by iid)")
        .toString();
}

} // namespace

class TestShiftReminder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A shift is listed once the time reaches its end less the lead. The number in the expected
    // text is the minutes since its start, negative if it has yet to begin.
    void whichShiftsAreListed_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("lead");
        QTest::addColumn<QString>("expected");
        // Shifts of 2026-12-20: 甲 18:00:00 4 h, 乙 22:00:00 0 h, 丙 9:00:00 13.5 h (ends 22:30).
        QTest::newRow("before 21:50") << "2026-12-20 21:49:59"
                                      << "10"
                                      << "";
        // 甲 ends at 22:00, so with a lead of 10 it is due at exactly 21:50, one second after the
        // row above: 230 minutes have passed and 10 remain of 240. 丙 ends at 22:30 and is not due
        // before 22:20.
        QTest::newRow("at 21:50") << "2026-12-20 21:50:00"
                                  << "10"
                                  << "甲:230.0:2026-12-20 18:00:00,乙:-10.0:2026-12-20 22:00:00";
        QTest::newRow("one minute after 21:50") << "2026-12-20 21:51:00"
                                                << "10"
                                                << "甲:231.0:2026-12-20 18:00:00,乙:-9.0:2026-12-20 22:00:00";
        // Finished shifts stay listed for the rest of the day. 丙 comes first with 14 h 59 min, or
        // 899 minutes, although it is inserted last and "9:00:00" sorts after "18:00:00" as text.
        QTest::newRow("long after the end")
            << "2026-12-20 23:59:00"
            << "10"
            << "丙:899.0:2026-12-20 9:00:00,甲:359.0:2026-12-20 18:00:00,乙:119.0:2026-12-20 22:00:00";
        // The longer lead moves the moment to 21:30, when 甲 has run for 210 minutes.
        QTest::newRow("lead 30") << "2026-12-20 21:30:00"
                                 << "30"
                                 << "甲:210.0:2026-12-20 18:00:00,乙:-30.0:2026-12-20 22:00:00";
        QTest::newRow("unreadable lead counts as 10") << "2026-12-20 21:50:00"
                                                      << "abc"
                                                      << "甲:230.0:2026-12-20 18:00:00,乙:-10.0:2026-12-20 22:00:00";
        // Only shifts dated today count, so the change of day empties the list, however recently
        // they ended.
        QTest::newRow("after midnight") << "2026-12-21 00:05:00"
                                        << "10"
                                        << "";
    }
    void whichShiftsAreListed()
    {
        QFETCH(QString, now);
        QFETCH(QString, lead);
        QFETCH(QString, expected);
        // The fixture's clock is set to the row's time, so the boundary to the second does not
        // depend on when the test runs.
        TestFixture fx(QDateTime::fromString(now, "yyyy-MM-dd HH:mm:ss"));
        fx.settings().reminderLeadMinutes = lead;
        addShift(fx, "甲", "2026-12-20", "18:00:00", 4);
        addShift(fx, "乙", "2026-12-20", "22:00:00", 0);
        addShift(fx, "丙", "2026-12-20", "9:00:00", 13.5);
        // Never listed: reminder stopped, empty or null flag, off duty, another day, no time.
        addShift(fx, "丁", "2026-12-20", "18:00:00", 1, QStringLiteral("是"));
        addShift(fx, "戊", "2026-12-20", "18:00:00", 1, QString(""));
        addShift(fx, "己", "2026-12-20", "18:00:00", 1, QVariant());
        addShift(fx, "庚", "2026-12-20", "18:00:00", 1, QStringLiteral("否"), QStringLiteral("是"));
        // This shift runs past midnight into the 20th, but its date is the 19th, and the date
        // decides.
        addShift(fx, "辛", "2026-12-19", "23:00:00", 4);
        addShift(fx, "壬", "2026-12-20", "25:61:00", 1);
        // A leftover row from an earlier run: it must be gone afterwards, since the list is built
        // anew and not added to.
        fx.exec("insert into x_tsb(fjh,fjmc,sc,djsj,je,ysc) values('old','旧',1,'',0,0)");
        RefillShiftReminderList();
        QCOMPARE(listed(fx), expected);
        QCOMPARE(fx.count("x_tsb", "je<>0"), 0);
    }

    void emptyLeadIsFilledIn()
    {
        TestFixture fx(QDateTime(QDate(2026, 12, 20), QTime(21, 50)));
        fx.settings().reminderLeadMinutes.clear();
        addShift(fx, "甲", "2026-12-20", "18:00:00", 4);
        RefillShiftReminderList();
        // The default is written back into the settings as well as used: 甲 is listed at 21:50,
        // which needs a lead of at least 10 minutes.
        QCOMPARE(fx.settings().reminderLeadMinutes, QStringLiteral("10"));
        QCOMPARE(fx.count("x_tsb"), 1);
    }

    void skippedWhileATransactionIsOpen()
    {
        TestFixture fx(QDateTime(QDate(2026, 12, 20), QTime(21, 50)));
        addShift(fx, "甲", "2026-12-20", "18:00:00", 4);
        fx.exec("insert into x_tsb(fjh,fjmc,sc,djsj,je,ysc) values('old','旧',1,'',0,0)");
        {
            // The block keeps the transaction open only during the attempt and ends it before the
            // table is read.
            Transaction open(QStringLiteral("another screen"));
            QVERIFY_THROWS_EXCEPTION(std::exception, RebuildShiftReminderList());
        }
        // The attempt failed before touching the list, so the old row is still there. Its start
        // text is empty, which leaves the last colon bare.
        QCOMPARE(listed(fx), QStringLiteral("旧:0.0:"));
    }

    // As a new user would: a shift of 4 hours that started 3 h 55 min ago, listed after the login
    // by the reminder's run, then silenced by "不再提醒".
    void mainWindowListsAndSilences()
    {
        TestFixture fx; // 2026-12-20 21:05:09
        // Switched on before the window is created and the login is run, as the timer's state is
        // checked straight after them.
        fx.settings().staffReminderOn = true;
        WaiterShift s;
        s.room = "B2";
        s.name = "小红";
        s.date = "2026-12-20";
        s.hours = "4";
        s.paid = "否";
        s.offDuty = "否";
        // With the clock at 21:05:09 this start lies 235 minutes back, and the 4 hours end at
        // 21:10:09, within the lead.
        s.start = QTime(17, 10, 9);
        QCOMPARE(AddWaiterShift(s), QString());
        std::unique_ptr<MainWindow> w(new MainWindow());
        w->show();
        // Answers the login box with a user and password; any other dialog is turned away, so an
        // unexpected one cannot block the test.
        fx.prompts.onDialog([](QDialog* d) {
            auto* box = qobject_cast<LoginDialog*>(d);
            if (!box)
                return int(QDialog::Rejected);
            Control<QLineEdit>(box, "Edit1")->setText("admin");
            Control<QLineEdit>(box, "Edit2")->setText("8888");
            Control<QPushButton>(box, "BitBtn1")->click();
            return box->result();
        });
        w->startLogin();
        QVERIFY(Control<QTimer>(w.get(), "Timer4")->isActive());
        // The login starts the timer but does not show the list, even with a shift already due;
        // the first run does that.
        QVERIFY(Control<QTableView>(w.get(), "DBGrid1")->isHidden());
        // Called directly, so the test does not wait for the timer to fire.
        w->refreshReminder(); // the timer's run
        QVERIFY(!Control<QTableView>(w.get(), "DBGrid1")->isHidden());
        QCOMPARE(Control<DisplayModel>(w.get(), "qtscx")->rowCount(), 1);
        QCOMPARE(Control<DisplayModel>(w.get(), "qtscx")->rawValue(0, "fjmc").toString(), QStringLiteral("小红"));
        QCOMPARE(Control<DisplayModel>(w.get(), "qtscx")->rawValue(0, "ysc").toDouble(), 235.0);
        w->findChild<QToolButton*>("spSkinSpeedButton13")->click(); // 不再提醒, answered Yes
        QCOMPARE(fx.prompts.last(), QStringLiteral("设置成功！"));
        // Silencing is stored in the shift's own row, so the next run leaves it out, and with
        // nothing left to list the grid is hidden again.
        QCOMPARE(fx.count("x_fwygzb", "tzts='是'"), 1);
        w->refreshReminder();
        QCOMPARE(Control<DisplayModel>(w.get(), "qtscx")->rowCount(), 0);
        QVERIFY(Control<QTableView>(w.get(), "DBGrid1")->isHidden());
        w->close();
    }
};

KARVEX_TEST(TestShiftReminder)
#include "test_shift_reminder.moc"
