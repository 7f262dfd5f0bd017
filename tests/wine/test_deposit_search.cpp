// The take-out and history windows: their opening filters, the search boxes, the take-out through
// the state dialog with its refusal, the row found again afterwards, and delete.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "core/dates.h"
#include "core/globals.h"
#include "platform/widgets/task_windows.h"
#include "wine/deposit_search.h"
#include "wine/wine_dialogs.h"
#include "wine_test_support.h"

namespace {
// Deposits of the last years; the clock stands at 2026-12-20.
void addDeposits(TestFixture& fx)
{
    // The rows are spread around the windows' opening filters. 老客 from 2020 lies before the start
    // date of either window, 王一 from January lies inside only the longer range of the take-out
    // window, and 王二 is the one deposit already taken out. The digits after CQ follow the deposit
    // date, so number order is also date order.
    fx.exec("insert into x_cqjb(djh,khxm,lxdh,jkbh,crdrq,zt,qcxssj) values"
            "('CQ20010100100001','老客','13700000000','J0','2020-01-01 00:00:00','未取出',''),"
            "('CQ26010100100001','王一','13800000001','J1','2026-01-01 00:00:00','未取出',''),"
            "('CQ26121000100001','王二','13800000002','J2','2026-12-10 00:00:00','已取出','2026-12-11 20:00:00'),"
            "('CQ26122000100001','李三','13900000003','J3','2026-12-20 21:00:00','未取出','')");
}

// The command creates the window and sets the QPointer. It is taken by reference so that the
// return reads it after the command has run, not the value it had at the call.
template <typename W> W* open(const char* command, QPointer<W>& ref)
{
    CommandFor(command)();
    QApplication::processEvents();
    return ref;
}

// Prepares the answer to the state dialog and has to be called before the button that opens it.
// The state is put into the combo even with ok false, so a cancelled dialog has a changed choice
// to discard. A dialog of another class is rejected.
void answerState(TestFixture& fx, const QString& state, bool ok = true)
{
    fx.prompts.onDialog([state, ok](QDialog* d) {
        auto* s = qobject_cast<DepositStateDialog*>(d);
        if (!s)
            return int(QDialog::Rejected);
        Control<QComboBox>(s, "ComboBox1")->setCurrentText(state);
        return int(ok ? QDialog::Accepted : QDialog::Rejected);
    });
}
} // namespace

class TestDepositSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowsOpenWithTheirFilters()
    {
        TestFixture fx;
        addDeposits(fx);
        TakeOutWindow* out = open("N16", takeOutWindow);
        QCOMPARE(out->windowTitle(), QStringLiteral("酒取出管理"));
        // 1825 days before 2026-12-20 is 2021-12-21, so 老客 of 2020-01-01 drops out by date while
        // 王二 drops out by state.
        QCOMPARE(Control<DateField>(out, "Edit3")->text(), dates::toDb(QDate(2026, 12, 20).addDays(-1825)));
        QCOMPARE(Control<QComboBox>(out, "ComboBox1")->currentText(), QStringLiteral("未取出"));
        QCOMPARE(Column(Control<QTableView>(out, "DBGrid1"), "khxm"), (QStringList {"王一", "李三"}));
        QCOMPARE(Control<QTableView>(out, "DBGrid1")->currentIndex().row(), 1); // the newest last, selected
        CloseAllChildForms();
        QApplication::processEvents();
        DepositHistoryWindow* history = open("N18", depositHistoryWindow);
        QCOMPARE(history->windowTitle(), QStringLiteral("酒水存取明细记录查询"));
        QCOMPARE(Control<QComboBox>(history, "ComboBox1")->currentText(), QStringLiteral("所有"));
        // 王一 is missing here although the state is 所有: this window opens with a later start date,
        // after 2026-01-01 and no later than 2026-12-10. It also selects the first row, where the
        // take-out window selects the last.
        QCOMPARE(Column(Control<QTableView>(history, "DBGrid1"), "khxm"), (QStringList {"王二", "李三"}));
        QCOMPARE(Control<QTableView>(history, "DBGrid1")->currentIndex().row(), 0);
        // Typing does not search here; 查询 does.
        Control<QLineEdit>(history, "Edit1")->setText("王");
        QCOMPARE(Column(Control<QTableView>(history, "DBGrid1"), "khxm").size(), 2);
        Control<QPushButton>(history, "spSkinButton5")->click();
        // 王一 begins with 王 too, but the opening dates still apply together with the name.
        QCOMPARE(Column(Control<QTableView>(history, "DBGrid1"), "khxm"), QStringList {"王二"});
        Control<DateField>(history, "Edit3")->setText("2026-12-3x");
        Control<QPushButton>(history, "spSkinButton5")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("“存入日期从”不是有效的日期：2026-12-3x"));
        // A refused date empties the list. The row of the previous search does not stay as if it
        // answered the new one.
        QCOMPARE(GridModel<WineRowsModel>(history)->rowCount(), 0);
    }

    void theNameBoxSearchesAsItIsTyped()
    {
        TestFixture fx;
        addDeposits(fx);
        TakeOutWindow* out = open("N16", takeOutWindow);
        // setText alone emits the change signal, so the list is filtered without a click on
        // spSkinButton5.
        Control<QLineEdit>(out, "Edit1")->setText("13800000001");
        QCOMPARE(Column(Control<QTableView>(out, "DBGrid1"), "khxm"), QStringList {"王一"});
        Control<QLineEdit>(out, "Edit1")->setText("1380000000"); // a phone must match whole
        QVERIFY(Column(Control<QTableView>(out, "DBGrid1"), "khxm").isEmpty());
        Control<QLineEdit>(out, "Edit1")->clear();
        Control<QLineEdit>(out, "Edit2")->setText("J3");
        Control<QPushButton>(out, "spSkinButton5")->click();
        QCOMPARE(Column(Control<QTableView>(out, "DBGrid1"), "khxm"), QStringList {"李三"});
    }

    void takeOutAndBack()
    {
        TestFixture fx;
        addDeposits(fx);
        TakeOutWindow* out = open("N16", takeOutWindow);
        // With 所有 the list holds 王一, 王二 and 李三 in this order, which makes row 1 the deposit
        // already taken out.
        Control<QComboBox>(out, "ComboBox1")->setCurrentText("所有");
        Control<QPushButton>(out, "spSkinButton5")->click();
        SelectRow(Control<QTableView>(out, "DBGrid1"), 1);
        // A real click in the middle of the current cell is sent in addition to the selection.
        // Afterwards CurRowKey must hold the deposit number, which the reload below uses to find
        // the row again.
        QTest::mouseClick(Control<QTableView>(out, "DBGrid1")->viewport(), Qt::LeftButton, {},
            Control<QTableView>(out, "DBGrid1")
                ->visualRect(Control<QTableView>(out, "DBGrid1")->currentIndex())
                .center());
        QCOMPARE(CurRowKey, QStringLiteral("CQ26121000100001"));
        // 取消 and an empty state change nothing.
        answerState(fx, "未取出", false);
        Control<QPushButton>(out, "spSkinButton7")->click();
        answerState(fx, "");
        Control<QPushButton>(out, "spSkinButton7")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("状态不能为空！"));
        // Both columns are compared, so a refusal that had cleared only the stamp would show as
        // well.
        QCOMPARE(fx.scalar("select zt||qcxssj from x_cqjb where khxm='王二'").toString(),
            QStringLiteral("已取出2026-12-11 20:00:00"));
        // Set back: the stamps are cleared and the list finds the clicked row again.
        answerState(fx, "未取出");
        Control<QPushButton>(out, "spSkinButton7")->click();
        // In SQL one null makes a whole || chain null, hence the ifnull around qcdrq. The cleared
        // date is null, while the cleared qcxssj is an empty text.
        QCOMPARE(
            fx.scalar("select zt||'|'||ifnull(qcdrq,'null')||'|'||qcxssj from x_cqjb where khxm='王二'").toString(),
            QStringLiteral("未取出|null|"));
        QCOMPARE(Control<QTableView>(out, "DBGrid1")->currentIndex().row(), 1);
        answerState(fx, "已取出");
        Control<QPushButton>(out, "spSkinButton7")->click();
        // The stamps come from the fixed clock: qcdrq takes the day alone, qcxssj the day and the
        // time. The old 2026-12-11 20:00:00 does not come back.
        QCOMPARE(fx.scalar("select zt||'|'||qcdrq||'|'||qcxssj from x_cqjb where khxm='王二'").toString(),
            QStringLiteral("已取出|2026-12-20|2026-12-20 21:05:09"));
        QCOMPARE(Control<QTableView>(out, "DBGrid1")->currentIndex().row(), 1);
    }

    void aRowNoLongerListedFallsBackToTheFirst()
    {
        TestFixture fx;
        addDeposits(fx);
        TakeOutWindow* out = open("N16", takeOutWindow); // lists 未取出 only
        // Set directly in place of a click. It names 李三, the row selected on opening, which leaves
        // the 未取出 list once its state changes, so the reload cannot find the key.
        CurRowKey = "CQ26122000100001";
        answerState(fx, "已取出");
        Control<QPushButton>(out, "spSkinButton7")->click();
        QCOMPARE(
            Column(Control<QTableView>(out, "DBGrid1"), "khxm"), QStringList {"王一"}); // reopened with the same search
        QCOMPARE(Control<QTableView>(out, "DBGrid1")->currentIndex().row(), 0);
    }

    void deleteAsks()
    {
        TestFixture fx;
        addDeposits(fx);
        fx.exec("insert into x_cjrb(khxm,lxdh) values('李三','13900000003')");
        TakeOutWindow* out = open("N16", takeOutWindow);
        // The refusal holds for the first click only: the count stays at 4, and the second click
        // is answered with yes and deletes 李三, the row selected on opening.
        fx.prompts.answer(false);
        Control<QPushButton>(out, "spSkinButton1")->click();
        QCOMPARE(fx.count("x_cqjb"), 4);
        Control<QPushButton>(out, "spSkinButton1")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("您确定要删除您选择的这条记录吗？"));
        QCOMPARE(fx.count("x_cqjb", "khxm='李三'"), 0);
        QCOMPARE(fx.count("x_cjrb"), 1); // the customer stays
        QCOMPARE(Column(Control<QTableView>(out, "DBGrid1"), "khxm"), QStringList {"王一"});
    }

    void theCustomerButtonFillsTheNameAndSearches()
    {
        TestFixture fx;
        addDeposits(fx);
        fx.exec("insert into x_cjrb(khxm,lxdh) values('李三','13900000003')");
        TakeOutWindow* out = open("N16", takeOutWindow);
        // 139 is neither the start of a name nor a whole phone, so the row found at the end can
        // come only from the name the dialog fills in.
        Control<QLineEdit>(out, "Edit1")->setText("139");
        // accept() is virtual, so the call runs the dialog's own acceptance before the handler
        // returns its code.
        fx.prompts.onDialog([](QDialog* d) {
            static_cast<QDialog*>(d)->accept();
            return int(QDialog::Accepted);
        });
        Control<QPushButton>(out, "BitBtn4")->click();
        QCOMPARE(Control<QLineEdit>(out, "Edit1")->text(), QStringLiteral("李三"));
        QCOMPARE(Column(Control<QTableView>(out, "DBGrid1"), "khxm"), QStringList {"李三"});
        QVERIFY(Control<QPushButton>(out, "BitBtn4")->isHidden());
    }
};

KARVEX_TEST(TestDepositSearch)
#include "test_deposit_search.moc"
