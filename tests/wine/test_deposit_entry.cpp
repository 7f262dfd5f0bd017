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

class TestDepositEntry : public QObject {
    Q_OBJECT
    QList<QStringList> m_vouchers;

    DepositEntryWindow* open()
    {
        CommandFor("N15")();
        QApplication::processEvents();
        return depositEntryWindow;
    }

private Q_SLOTS:
    void init()
    {
        m_vouchers.clear();
        SetReportHook([this](BandedReport& r, ReportOutput) {
            m_vouchers.append(r.textLines());
            return true;
        });
    }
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
        DepositForm* f = w->m_form;
        QCOMPARE(f->m_numberEdit->text(), QStringLiteral("CQ26122000200001"));
        QCOMPARE(f->m_dateField->text(), QStringLiteral("2026-12-20"));
        QCOMPARE(f->m_timeEdit->time(), QTime(21, 5, 9));
        QCOMPARE(f->m_wineBox->count(), 1); // bar items only
        QCOMPARE(f->m_handlerBox->itemText(1), QStringLiteral("小张"));
        QCOMPARE(f->m_unitBox->itemText(0), QStringLiteral("瓶"));
        FillDeposit(f, "J001", "王先生", "13800000001", "轩尼诗XO", "1.5");
        w->m_printButton->click();
        QCOMPARE(m_vouchers.size(), 1);
        QCOMPARE(m_vouchers[0],
            (QStringList {"星光KTV", "存酒凭证", "台号： J001", "自动单号： CQ26122000200001", "客户姓名： 王先生",
                "存酒日期： 2026-12-20 21:05:09", "品  名： 轩尼诗XO", "存酒人： 小李", "数  量： 1.5", "酒吧员： 小张",
                "客人签名："}));
        QCOMPARE(fx.count("x_cqjb"), 0); // printing stores nothing
        w->m_saveButton->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("保存成功！"));
        QCOMPARE(fx.scalar("select djh||'|'||sl||'|'||zt from x_cqjb").toString(),
            QStringLiteral("CQ26122000200001|1.5|未取出"));
        QCOMPARE(fx.scalar("select khxm||'|'||bzsm from x_cjrb where lxdh='13800000001'").toString(),
            QStringLiteral("王先生|"));
        // The form is reset with the next number and lists the saved phone's deposits.
        QCOMPARE(f->m_numberEdit->text(), QStringLiteral("CQ26122000200002"));
        QVERIFY(
            f->m_cardEdit->text().isEmpty() && f->m_phoneEdit->text().isEmpty() && f->m_quantityEdit->text().isEmpty());
        QCOMPARE(Column(w->m_grid, "djh"), QStringList {"CQ26122000200001"});
        QCOMPARE(LastDepositPhone, QStringLiteral("13800000001"));
    }

    void refusedSavesWriteNothing()
    {
        TestFixture fx;
        DepositEntryWindow* w = open();
        FillDeposit(w->m_form, "", "王先生", "13800000001", "", "1");
        w->m_saveButton->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("卡号/编号不能为空！"));
        FillDeposit(w->m_form, "J1", "王先生", "13800000001", "", "两瓶");
        w->m_saveButton->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("“数量”不是有效的数字：两瓶"));
        QCOMPARE(fx.count("x_cqjb"), 0);
        QCOMPARE(w->m_form->m_cardEdit->text(), QStringLiteral("J1")); // the boxes stay for a correction
    }

    void aNumberTakenMeanwhileAsksForANewVoucher()
    {
        TestFixture fx;
        DepositEntryWindow* w = open();
        FillDeposit(w->m_form, "J1", "王先生", "13800000001", "", "1");
        w->m_printButton->click();
        // A second station saves first with the number shown here.
        DepositInput other = w->m_form->input();
        other.lxdh = "13900000002";
        QVERIFY(SaveDeposit(other).saved);
        w->m_saveButton->click();
        QCOMPARE(fx.prompts.last(),
            QStringLiteral("存酒单号CQ26122000100001已经被使用，没有保存。新的单号是CQ26122000100002，请重新打印存酒凭"
                           "证后再保存！"));
        QCOMPARE(fx.count("x_cqjb"), 1);
        QCOMPARE(w->m_form->m_numberEdit->text(), QStringLiteral("CQ26122000100002"));
        w->m_printButton->click();
        w->m_saveButton->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("保存成功！"));
        QCOMPARE(m_vouchers.last().at(3), QStringLiteral("自动单号： CQ26122000100002"));
        QCOMPARE(fx.count("x_cqjb", "djh='CQ26122000100002' and lxdh='13800000001'"), 1);
    }

    void theEditChangesTheRowItWasOpenedFor()
    {
        TestFixture fx;
        fx.exec("drop index idx_x_cqjb_djh_unique");
        fx.exec(
            "insert into x_cqjb(djh,khxm,lxdh,crdrq,crsj,sl,zt,qcxssj) values"
            "('CQ26122000100001','甲','13800000001','2026-12-19 00:00:00','20:00:00',1,'已取出','2026-12-20 10:00:00'),"
            "('CQ26122000100001','乙','13800000001','2026-12-19 22:30:00','22:30:00',2,'未取出','')");
        DepositEntryWindow* w = open();
        w->m_form->m_phoneEdit->setText("13800000001");
        QCOMPARE(Column(w->m_grid, "khxm"), (QStringList {"甲", "乙"}));
        SelectRow(w->m_grid, 1);
        fx.prompts.onDialog([w](QDialog* d) {
            auto* edit = qobject_cast<DepositEditDialog*>(d);
            if (!edit)
                return int(QDialog::Rejected);
            // Filled from the row: a date with its time of day keeps it.
            if (edit->m_form->m_dateField->text() != "2026-12-19 22:30:00"
                || edit->m_form->m_quantityEdit->text() != "2")
                return int(QDialog::Rejected);
            edit->m_form->m_nameEdit->setText("丙");
            SelectRow(w->m_grid, 0); // the list moves while the dialog is open
            edit->m_okButton->click();
            return edit->result();
        });
        w->m_editButton->click();
        QCOMPARE(
            fx.scalar("select group_concat(khxm||'/'||zt||'/'||crdrq, ';') from (select * from x_cqjb order by iid)")
                .toString(),
            QStringLiteral("甲/已取出/2026-12-19 00:00:00;丙/未取出/2026-12-19 22:30:00"));
        QCOMPARE(Column(w->m_grid, "khxm"), (QStringList {"甲", "丙"}));
    }

    void aRefusedEditKeepsTheDialogOpen()
    {
        TestFixture fx;
        fx.exec(
            "insert into x_cqjb(djh,khxm,lxdh,crdrq,sl,zt) values('CQ1','甲','1','2026-12-19 00:00:00',1,'未取出')");
        DepositEntryWindow* w = open();
        w->m_form->m_phoneEdit->setText("1");
        bool stayedOpen = false;
        fx.prompts.onDialog([&stayedOpen](QDialog* d) {
            auto* edit = qobject_cast<DepositEditDialog*>(d);
            edit->m_form->m_dateField->setText("12/19/2026");
            edit->m_okButton->click();
            stayedOpen = edit->result() != QDialog::Accepted;
            return int(QDialog::Rejected);
        });
        w->m_editButton->click();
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
        w->m_editButton->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("请先查询出你要修改的记录！"));
        auto query = [&](const QString& card, const QString& phone, const QString& name) {
            fx.prompts.onDialog([=](QDialog* d) {
                auto* q = qobject_cast<DepositQueryDialog*>(d);
                q->show(); // its boxes are emptied when shown
                q->m_cardEdit->setText(card);
                q->m_phoneEdit->setText(phone);
                q->m_nameEdit->setText(name);
                return int(QDialog::Accepted);
            });
            w->m_queryButton->click();
            return Column(w->m_grid, "djh").join(',');
        };
        QCOMPARE(query("", "", ""), QStringLiteral("CQ1,CQ2,CQ3"));
        QCOMPARE(query("J1", "", "王"), QStringLiteral("CQ1"));
        QCOMPARE(query("", "2", ""), QStringLiteral("CQ2"));
        fx.prompts.clear();
        QCOMPARE(query("J9", "", ""), QString());
        QCOMPARE(fx.prompts.last(), QStringLiteral("没有查询到您需要的记录！"));
        query("J1", "", "");
        SelectRow(w->m_grid, 1);
        fx.prompts.answer(false);
        w->m_deleteButton->click();
        QCOMPARE(fx.count("x_cqjb"), 3);
        w->m_deleteButton->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("您确定要删除你选择的这条记录吗？"));
        QCOMPARE(fx.scalar("select group_concat(djh) from x_cqjb").toString(), QStringLiteral("CQ1,CQ2"));
        QCOMPARE(Column(w->m_grid, "djh"), QStringList {"CQ1"});
    }

    void pickersFillTheBoxes()
    {
        TestFixture fx;
        fx.exec("insert into x_cjrb(khxm,lxdh,bzsm) values('王先生','13800000001',''),('王总','13900000002','')");
        fx.exec("insert into x_jkb(jkbh,bzsm) values('J001',''),('J002','')");
        fx.exec("insert into x_cqjb(djh,khxm,lxdh,zt) "
                "values('CQ1','王总','13900000002','未取出'),('CQ2','王总','13900000002','已取出')");
        DepositEntryWindow* w = open();
        DepositForm* f = w->m_form;
        f->m_nameEdit->setText("赵");
        f->m_nameButton->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("没有查询到您需要的记录，直接输入就可以了"));
        f->m_nameEdit->setText("王");
        fx.prompts.onDialog([](QDialog* d) {
            auto* picker = qobject_cast<CustomerPickerDialog*>(d);
            if (picker->m_rows->rowCount() != 2)
                return int(QDialog::Rejected);
            SelectRow(picker->m_grid, 1);
            QTest::keyClick(picker->m_grid, Qt::Key_Return); // Enter takes the row
            return picker->result();
        });
        f->m_nameButton->click();
        QCOMPARE(f->m_nameEdit->text() + "/" + f->m_phoneEdit->text(), QStringLiteral("王总/13900000002"));
        QCOMPARE(Column(w->m_grid, "djh"), (QStringList {"CQ1", "CQ2"}));
        QCOMPARE(w->m_grid->currentIndex().row(), 1); // on the newest deposit
        // The card-number picker opens also for an empty list; 确定 there empties the box.
        f->m_cardEdit->setText("J");
        fx.prompts.onDialog([](QDialog* d) {
            auto* picker = qobject_cast<CardNumberPickerDialog*>(d);
            SelectRow(picker->m_grid, 1);
            picker->m_okButton->click();
            return picker->result();
        });
        f->m_cardButton->click();
        QCOMPARE(f->m_cardEdit->text(), QStringLiteral("J002"));
        f->m_cardEdit->setText("X");
        fx.prompts.onDialog([](QDialog* d) {
            static_cast<QDialog*>(d)->accept();
            return int(QDialog::Accepted);
        });
        f->m_cardButton->click();
        QCOMPARE(f->m_cardEdit->text(), QString());
    }

    void theCustomerPickerDeletesOnlyTheCustomer()
    {
        TestFixture fx;
        fx.exec("insert into x_cjrb(khxm,lxdh,bzsm) values('王总','13900000002','')");
        fx.exec("insert into x_cqjb(djh,khxm,lxdh,zt) values('CQ1','王总','13900000002','未取出')");
        CustomerPickerDialog picker;
        picker.m_searchEdit->setText("139");
        picker.m_findButton->click();
        QCOMPARE(picker.m_rows->rowCount(), 1);
        picker.m_deleteButton->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("您确定要删除您选择的这条记录吗？"));
        QCOMPARE(picker.m_rows->rowCount(), 0);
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
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        picker.m_searchEdit->setFocus();
        QTest::keyClicks(picker.m_searchEdit, "139");
        QTest::keyClick(picker.m_searchEdit, Qt::Key_Return);
        QVERIFY(!fx.prompts.saw("您确定要删除您选择的这条记录吗？"));
        QCOMPARE(picker.m_rows->rowCount(), 1);
        QCOMPARE(fx.count("x_cjrb"), 2);
    }

    void theCurrentTimeBoxFollowsTheClock()
    {
        TestFixture fx;
        DepositEntryWindow* w = open();
        DepositForm* f = w->m_form;
        f->m_timeEdit->setTime(QTime(8, 0));
        f->m_currentTimeBox->setChecked(true);
        QVERIFY(f->m_clockTimer->isActive());
        Clock::setFixed(QDateTime(QDate(2026, 12, 20), QTime(21, 6, 30, 700)));
        f->tick();
        QCOMPARE(f->m_timeEdit->time(), QTime(21, 6, 30));
        f->m_currentTimeBox->setChecked(false);
        QVERIFY(!f->m_clockTimer->isActive());
    }
};

KARVEX_TEST(TestDepositEntry)
#include "test_deposit_entry.moc"
