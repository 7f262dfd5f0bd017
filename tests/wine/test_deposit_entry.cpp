// The deposit window: lists, voucher, save and its refusals, a taken number, query, edit by key,
// delete and the customer and card-number pickers.
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "platform/report/report.h"
#include "platform/widgets/task_windows.h"
#include "wine/wine_dialogs.h"
#include "wine/wine_records.h"
#include "wine_test_support.h"

// A test builds its own TestFixture, drives a window or picker through controls found by object
// name, and then compares the prompts, the grid and the stored rows. x_cqjb holds the deposits and
// x_cjrb the customers. Reports go to a hook that collects their lines in m_vouchers.
class TestDepositEntry : public QObject {
    Q_OBJECT
    QList<QStringList> m_vouchers;

    // Opens the window through its menu command, as a user would, and lets pending events run
    // before the controls are touched. The window is reached through a global pointer, and the
    // tests do not delete it.
    DepositEntryWindow* open()
    {
        CommandFor("N15")();
        QApplication::processEvents();
        return depositEntryWindow;
    }

private Q_SLOTS:
    void init()
    {
        // QTest uses one object for all test functions, so vouchers of the previous one would
        // otherwise still be counted.
        m_vouchers.clear();
        SetReportHook([this](BandedReport& r, ReportOutput) {
            m_vouchers.append(r.textLines());
            return true;
        });
    }
    // The hook captures this object, so it must not stay installed after the test.
    void cleanup() { SetReportHook({}); }

    void printedThenSavedWithTheSameNumber()
    {
        TestFixture fx;
        fx.loginAs("c1", "张三", "002");
        fx.exec("update dycsb set gsmc='星光KTV'");
        AddWineLists(fx);
        DepositEntryWindow* w = open();
        QCOMPARE(w->windowTitle(), QStringLiteral("酒存入管理"));
        QCOMPARE(w->objectName(), QStringLiteral("TFormjcrgl"));
        DepositForm* f = FormOf(w);
        // The number is CQ, the date 261220, the 002 given at login and a running 00001. Tests
        // without that login get 001 in the same place.
        QCOMPARE(Control<QLineEdit>(f, "edjh")->text(), QStringLiteral("CQ26122000200001"));
        QCOMPARE(Control<DateField>(f, "Edit4")->text(), QStringLiteral("2026-12-20"));
        QCOMPARE(Control<QTimeEdit>(f, "dtp1")->time(), QTime(21, 5, 9));
        QCOMPARE(Control<QComboBox>(f, "ComboBox1")->count(), 1); // bar items only
        QCOMPARE(Control<QComboBox>(f, "ComboBox2")->itemText(1), QStringLiteral("小张"));
        QCOMPARE(Control<QComboBox>(f, "ComboBox3")->itemText(0), QStringLiteral("瓶"));
        FillDeposit(f, "J001", "王先生", "13800000001", "轩尼诗XO", "1.5");
        // BitBtn4 prints the voucher and BitBtn2 saves. Printing comes first, and both must carry
        // the number shown in edjh.
        Control<QPushButton>(w, "BitBtn4")->click();
        QCOMPARE(m_vouchers.size(), 1);
        QCOMPARE(m_vouchers[0],
            (QStringList {"星光KTV", "存酒凭证", "台号： J001", "自动单号： CQ26122000200001", "客户姓名： 王先生",
                "存酒日期： 2026-12-20 21:05:09", "品  名： 轩尼诗XO", "存酒人： 小李", "数  量： 1.5", "酒吧员： 小张",
                "客人签名："}));
        QCOMPARE(fx.count("x_cqjb"), 0); // printing stores nothing
        Control<QPushButton>(w, "BitBtn2")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("保存成功！"));
        // Joining the columns checks the number, the amount and the state in one comparison; 1.5
        // must survive as a fraction.
        QCOMPARE(fx.scalar("select djh||'|'||sl||'|'||zt from x_cqjb").toString(),
            QStringLiteral("CQ26122000200001|1.5|未取出"));
        // Saving a deposit also leaves a customer row for its phone; nothing follows the bar
        // because bzsm is empty.
        QCOMPARE(fx.scalar("select khxm||'|'||bzsm from x_cjrb where lxdh='13800000001'").toString(),
            QStringLiteral("王先生|"));
        // The form is reset with the next number and lists the saved phone's deposits.
        QCOMPARE(Control<QLineEdit>(f, "edjh")->text(), QStringLiteral("CQ26122000200002"));
        QVERIFY(Control<QLineEdit>(f, "Edit1")->text().isEmpty() && Control<QLineEdit>(f, "Edit3")->text().isEmpty()
            && Control<QLineEdit>(f, "Edit5")->text().isEmpty());
        // The phone box is already empty here, so the list comes from the phone just saved, which
        // LastDepositPhone keeps.
        QCOMPARE(Column(Control<QTableView>(w, "DBGrid1"), "djh"), QStringList {"CQ26122000200001"});
        QCOMPARE(LastDepositPhone, QStringLiteral("13800000001"));
    }

    void refusedSavesWriteNothing()
    {
        TestFixture fx;
        DepositEntryWindow* w = open();
        // The arguments are card number, customer, phone, item and amount. The empty item draws no
        // complaint; the empty card number does.
        FillDeposit(FormOf(w), "", "王先生", "13800000001", "", "1");
        Control<QPushButton>(w, "BitBtn2")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("卡号/编号不能为空！"));
        // The card number is now filled in, so the check gets as far as the amount, which is words
        // and not a number.
        FillDeposit(FormOf(w), "J1", "王先生", "13800000001", "", "两瓶");
        Control<QPushButton>(w, "BitBtn2")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("“数量”不是有效的数字：两瓶"));
        // Counted after both attempts, so neither of them may have left a row.
        QCOMPARE(fx.count("x_cqjb"), 0);
        QCOMPARE(Control<QLineEdit>(w, "Edit1")->text(), QStringLiteral("J1")); // the boxes stay for a correction
    }

    void aNumberTakenMeanwhileAsksForANewVoucher()
    {
        TestFixture fx;
        DepositEntryWindow* w = open();
        FillDeposit(FormOf(w), "J1", "王先生", "13800000001", "", "1");
        // The voucher printed now carries CQ26122000100001, the number that is about to be taken.
        Control<QPushButton>(w, "BitBtn4")->click();
        // A second station saves first with the number shown here.
        DepositInput other = FormOf(w)->input();
        // The copied input keeps the number shown in the window; another phone lets the two
        // deposits be told apart afterwards.
        other.phone = "13900000002";
        // Saving directly leaves the window unaware that its number is gone until its own save is
        // tried.
        QVERIFY(SaveDeposit(other).saved);
        Control<QPushButton>(w, "BitBtn2")->click();
        QCOMPARE(fx.prompts.last(),
            QStringLiteral("存酒单号CQ26122000100001已经被使用，没有保存。新的单号是CQ26122000100002，请重新打印存酒凭"
                           "证后再保存！"));
        // The one row is the other station's: the refused save neither overwrote it nor stored a
        // second one under the new number.
        QCOMPARE(fx.count("x_cqjb"), 1);
        QCOMPARE(Control<QLineEdit>(w, "edjh")->text(), QStringLiteral("CQ26122000100002"));
        // The refusal asks for a new voucher, so printing is repeated before the save.
        Control<QPushButton>(w, "BitBtn4")->click();
        Control<QPushButton>(w, "BitBtn2")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("保存成功！"));
        // Entry 3 of the voucher's lines is the number, so this shows that the reprint did not
        // reuse the old one.
        QCOMPARE(m_vouchers.last().at(3), QStringLiteral("自动单号： CQ26122000100002"));
        QCOMPARE(fx.count("x_cqjb", "djh='CQ26122000100002' and lxdh='13800000001'"), 1);
    }

    void theEditChangesTheRowItWasOpenedFor()
    {
        TestFixture fx;
        // Two rows with the same djh can only be inserted without the unique index. They make an
        // edit that looks its row up by number hit the wrong one.
        fx.exec("drop index idx_x_cqjb_djh_unique");
        fx.exec(
            "insert into x_cqjb(djh,khxm,lxdh,crdrq,crsj,sl,zt,qcxssj) values"
            "('CQ26122000100001','甲','13800000001','2026-12-19 00:00:00','20:00:00',1,'已取出','2026-12-20 10:00:00'),"
            "('CQ26122000100001','乙','13800000001','2026-12-19 22:30:00','22:30:00',2,'未取出','')");
        DepositEntryWindow* w = open();
        // Typing the phone is enough to list its deposits; no button is pressed.
        Control<QLineEdit>(w, "Edit3")->setText("13800000001");
        QCOMPARE(Column(Control<QTableView>(w, "DBGrid1"), "khxm"), (QStringList {"甲", "乙"}));
        // Row 1 is 乙, the second of the two rows that share the number.
        SelectRow(Control<QTableView>(w, "DBGrid1"), 1);
        fx.prompts.onDialog([w](QDialog* d) {
            auto* edit = qobject_cast<DepositEditDialog*>(d);
            // Giving up here leaves 乙 unchanged, so an unexpected dialog shows up as a failure in
            // the comparison after the click.
            if (!edit)
                return int(QDialog::Rejected);
            // Filled from the row: a date with its time of day keeps it.
            if (Control<DateField>(edit, "Edit4")->text() != "2026-12-19 22:30:00"
                || Control<QLineEdit>(edit, "Edit5")->text() != "2")
                return int(QDialog::Rejected);
            Control<QLineEdit>(edit, "Edit2")->setText("丙");
            SelectRow(Control<QTableView>(w, "DBGrid1"), 0); // the list moves while the dialog is open
            Control<QPushButton>(edit, "BitBtn2")->click();
            return edit->result();
        });
        Control<QPushButton>(w, "BitBtn6")->click();
        // Only the name of the second row may change: 乙 becomes 丙, its 22:30:00 stays in crdrq,
        // and 甲 is untouched although it was the selected row at the moment of saving. The inner
        // select fixes the order in which group_concat joins the rows.
        QCOMPARE(
            fx.scalar("select group_concat(khxm||'/'||zt||'/'||crdrq, ';') from (select * from x_cqjb order by iid)")
                .toString(),
            QStringLiteral("甲/已取出/2026-12-19 00:00:00;丙/未取出/2026-12-19 22:30:00"));
        // The grid must show the new name without a new query.
        QCOMPARE(Column(Control<QTableView>(w, "DBGrid1"), "khxm"), (QStringList {"甲", "丙"}));
    }

    void aRefusedEditKeepsTheDialogOpen()
    {
        TestFixture fx;
        fx.exec(
            "insert into x_cqjb(djh,khxm,lxdh,crdrq,sl,zt) values('CQ1','甲','1','2026-12-19 00:00:00',1,'未取出')");
        DepositEntryWindow* w = open();
        Control<QLineEdit>(w, "Edit3")->setText("1");
        bool stayedOpen = false;
        fx.prompts.onDialog([&stayedOpen](QDialog* d) {
            auto* edit = qobject_cast<DepositEditDialog*>(d);
            // The field takes free text, so a date in another form gets as far as the dialog's own
            // check on saving.
            Control<DateField>(edit, "Edit4")->setText("12/19/2026");
            Control<QPushButton>(edit, "BitBtn2")->click();
            // Read straight after the click: an accepted save would have set the result to
            // Accepted. The handler then returns Rejected to end the dialog.
            stayedOpen = edit->result() != QDialog::Accepted;
            return int(QDialog::Rejected);
        });
        Control<QPushButton>(w, "BitBtn6")->click();
        QVERIFY(stayedOpen);
        QCOMPARE(fx.prompts.last(), QStringLiteral("“存入时间”不是有效的日期：12/19/2026"));
        QCOMPARE(fx.scalar("select crdrq from x_cqjb").toString(), QStringLiteral("2026-12-19 00:00:00"));
    }

    void queryEditAndDeleteOnAnEmptyList()
    {
        TestFixture fx;
        fx.exec("insert into x_cqjb(djh,khxm,lxdh,jkbh,zt) "
                "values('CQ1','王一','1','J1','未取出'),('CQ2','王二','2','J2','已取出'),"
                "('CQ3','李三','3','J1','未取出')");
        DepositEntryWindow* w = open();
        // The new window lists nothing yet, so editing must answer with a prompt instead of a
        // dialog.
        Control<QPushButton>(w, "BitBtn6")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("请先查询出你要修改的记录！"));
        // Answers the query dialog with the three values, presses the query button and returns the
        // listed numbers, joined by commas. The handler is set before the click because the dialog
        // comes up during it.
        auto query = [&](const QString& card, const QString& phone, const QString& name) {
            fx.prompts.onDialog([=](QDialog* d) {
                auto* q = qobject_cast<DepositQueryDialog*>(d);
                q->show(); // its boxes are emptied when shown
                Control<QLineEdit>(q, "Edit1")->setText(card);
                Control<QLineEdit>(q, "Edit3")->setText(phone);
                Control<QLineEdit>(q, "Edit2")->setText(name);
                return int(QDialog::Accepted);
            });
            Control<QPushButton>(w, "BitBtn8")->click();
            return Column(Control<QTableView>(w, "DBGrid1"), "djh").join(',');
        };
        // Empty boxes do not narrow the search, so all three deposits are listed.
        QCOMPARE(query("", "", ""), QStringLiteral("CQ1,CQ2,CQ3"));
        // The conditions add up: J1 alone fits CQ1 and CQ3, and 王 leaves CQ1. The name matches by
        // a part, as the row holds 王一.
        QCOMPARE(query("J1", "", "王"), QStringLiteral("CQ1"));
        QCOMPARE(query("", "2", ""), QStringLiteral("CQ2"));
        // Emptied so that the last prompt can only come from the query that finds nothing.
        fx.prompts.clear();
        QCOMPARE(query("J9", "", ""), QString());
        QCOMPARE(fx.prompts.last(), QStringLiteral("没有查询到您需要的记录！"));
        query("J1", "", "");
        // J1 lists CQ1 and CQ3, so row 1 is CQ3, the deposit that the confirmed delete must
        // remove.
        SelectRow(Control<QTableView>(w, "DBGrid1"), 1);
        fx.prompts.answer(false);
        Control<QPushButton>(w, "BitBtn9")->click();
        QCOMPARE(fx.count("x_cqjb"), 3);
        // The refusal above held for one question, so this second click is confirmed and deletes.
        Control<QPushButton>(w, "BitBtn9")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("您确定要删除你选择的这条记录吗？"));
        // CQ2 was not in the list and CQ1 was not selected, so both stay stored while the grid
        // keeps only CQ1.
        QCOMPARE(fx.scalar("select group_concat(djh) from x_cqjb").toString(), QStringLiteral("CQ1,CQ2"));
        QCOMPARE(Column(Control<QTableView>(w, "DBGrid1"), "djh"), QStringList {"CQ1"});
    }

    void pickersFillTheBoxes()
    {
        TestFixture fx;
        fx.exec("insert into x_cjrb(khxm,lxdh,bzsm) values('王先生','13800000001',''),('王总','13900000002','')");
        fx.exec("insert into x_jkb(jkbh,bzsm) values('J001',''),('J002','')");
        fx.exec("insert into x_cqjb(djh,khxm,lxdh,zt) "
                "values('CQ1','王总','13900000002','未取出'),('CQ2','王总','13900000002','已取出')");
        DepositEntryWindow* w = open();
        DepositForm* f = FormOf(w);
        // No customer fits 赵, so a prompt comes instead of the picker and the user may go on
        // typing.
        Control<QLineEdit>(f, "Edit2")->setText("赵");
        Control<QPushButton>(f, "BitBtn3")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("没有查询到您需要的记录，直接输入就可以了"));
        Control<QLineEdit>(f, "Edit2")->setText("王");
        fx.prompts.onDialog([](QDialog* d) {
            auto* picker = qobject_cast<CustomerPickerDialog*>(d);
            // Both customers fit 王. Any other count rejects the dialog, and the comparison of the
            // boxes below then fails.
            if (GridModel<WineRowsModel>(picker)->rowCount() != 2)
                return int(QDialog::Rejected);
            SelectRow(Control<QTableView>(picker, "DBGrid1"), 1);
            QTest::keyClick(Control<QTableView>(picker, "DBGrid1"), Qt::Key_Return); // Enter takes the row
            return picker->result();
        });
        Control<QPushButton>(f, "BitBtn3")->click();
        QCOMPARE(Control<QLineEdit>(f, "Edit2")->text() + "/" + Control<QLineEdit>(f, "Edit3")->text(),
            QStringLiteral("王总/13900000002"));
        // Filling in the phone also lists its deposits, including CQ2, which is already taken out.
        QCOMPARE(Column(Control<QTableView>(w, "DBGrid1"), "djh"), (QStringList {"CQ1", "CQ2"}));
        QCOMPARE(Control<QTableView>(w, "DBGrid1")->currentIndex().row(), 1); // on the newest deposit
        // The card-number picker opens also for an empty list; 确定 there empties the box.
        Control<QLineEdit>(f, "Edit1")->setText("J");
        fx.prompts.onDialog([](QDialog* d) {
            auto* picker = qobject_cast<CardNumberPickerDialog*>(d);
            // J fits J001 and J002, so row 1 puts J002 in the box in place of the typed J.
            SelectRow(Control<QTableView>(picker, "DBGrid1"), 1);
            Control<QPushButton>(picker, "BitBtn2")->click();
            return picker->result();
        });
        Control<QPushButton>(f, "BitBtn1")->click();
        QCOMPARE(Control<QLineEdit>(f, "Edit1")->text(), QStringLiteral("J002"));
        Control<QLineEdit>(f, "Edit1")->setText("X");
        fx.prompts.onDialog([](QDialog* d) {
            static_cast<QDialog*>(d)->accept();
            return int(QDialog::Accepted);
        });
        Control<QPushButton>(f, "BitBtn1")->click();
        QCOMPARE(Control<QLineEdit>(f, "Edit1")->text(), QString());
    }

    void theCustomerPickerDeletesOnlyTheCustomer()
    {
        TestFixture fx;
        fx.exec("insert into x_cjrb(khxm,lxdh,bzsm) values('王总','13900000002','')");
        fx.exec("insert into x_cqjb(djh,khxm,lxdh,zt) values('CQ1','王总','13900000002','未取出')");
        // The picker works without the deposit window, so it is built here directly.
        CustomerPickerDialog picker;
        Control<QLineEdit>(&picker, "Edit1")->setText("139");
        // The start of a phone number is enough to find the customer.
        Control<QPushButton>(&picker, "BitBtn3")->click();
        QCOMPARE(GridModel<WineRowsModel>(&picker)->rowCount(), 1);
        Control<QPushButton>(&picker, "BitBtn4")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("您确定要删除您选择的这条记录吗？"));
        QCOMPARE(GridModel<WineRowsModel>(&picker)->rowCount(), 0);
        // The customer goes, but the deposit under the same phone stays: it is the record of what
        // is still stored.
        QCOMPARE(fx.count("x_cjrb"), 0);
        QCOMPARE(fx.count("x_cqjb"), 1);
    }

    // Enter in the picker's search box searches; it never reaches 删除.
    void enterInThePickerSearchesAndDeletesNothing()
    {
        TestFixture fx;
        fx.exec("insert into x_cjrb(khxm,lxdh,bzsm) values('王总','13900000002',''),('李总','13800000001','')");
        CustomerPickerDialog picker;
        picker.show();
        // Keyboard focus is only dependable once the window is on screen, and this test is about
        // where Enter goes.
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        Control<QLineEdit>(&picker, "Edit1")->setFocus();
        QTest::keyClicks(Control<QLineEdit>(&picker, "Edit1"), "139");
        QTest::keyClick(Control<QLineEdit>(&picker, "Edit1"), Qt::Key_Return);
        // Looks through the prompts for the question, as one asked earlier would be missed by
        // checking only the last.
        QVERIFY(!fx.prompts.saw("您确定要删除您选择的这条记录吗？"));
        // One of the two customers fits 139, which shows that Enter did run the search.
        QCOMPARE(GridModel<WineRowsModel>(&picker)->rowCount(), 1);
        QCOMPARE(fx.count("x_cjrb"), 2);
    }

    void theCurrentTimeBoxFollowsTheClock()
    {
        TestFixture fx;
        DepositEntryWindow* w = open();
        DepositForm* f = FormOf(w);
        // A time far from the clock's makes it visible that the box was really moved.
        Control<QTimeEdit>(f, "dtp1")->setTime(QTime(8, 0));
        Control<QCheckBox>(f, "cbsj")->setChecked(true);
        QVERIFY(Control<QTimer>(f, "Timer1")->isActive());
        // The 700 ms must be dropped and not rounded up: the box has to show 21:06:30.
        Clock::setFixed(QDateTime(QDate(2026, 12, 20), QTime(21, 6, 30, 700)));
        // Calling tick directly stands for the timer firing and spares the test a real wait.
        f->tick();
        QCOMPARE(Control<QTimeEdit>(f, "dtp1")->time(), QTime(21, 6, 30));
        // Once unticked, the timer must stop, or it would overwrite a time typed by hand.
        Control<QCheckBox>(f, "cbsj")->setChecked(false);
        QVERIFY(!Control<QTimer>(f, "Timer1")->isActive());
    }
};

KARVEX_TEST(TestDepositEntry)
#include "test_deposit_entry.moc"
