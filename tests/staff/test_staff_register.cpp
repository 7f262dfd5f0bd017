// The staff register: saves by name, deletes with renumbering, the dialog and the list screen.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/data_module.h"
#include "core/db.h"
#include "core/staff_names.h"
#include "platform/widgets/task_windows.h"
#include "staff/staff_register.h"
#include "staff/staff_register_window.h"
#include "support/fixture.h"

namespace {

// Checks the staff register first through its save and delete calls, then through the list window
// and the edit dialog. Each case sets up its own TestFixture before it touches the register, and
// reads table fwydjb back with plain SQL, so that the stored row counts and not only the returned
// result. A save under a name already present replaces that row, which is why several cases save
// the same name twice. The dialog case registers a callback with fx.prompts before the click that
// opens the dialog, and the callback then plays the operator.
StaffMember member(const QString& name, const QString& percent = {}, const QString& position = {})
{
    StaffMember m;
    m.name = name;
    m.percent = percent;
    m.position = position;
    return m;
}

} // namespace

class TestStaffRegister : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveByName()
    {
        TestFixture fx;
        // The percent is left empty here and still reads back as 0.
        StaffSaveResult r = SaveStaffMember(member("张三", "", "经理"));
        QVERIFY(r.refusal.isEmpty());
        QVERIFY(!r.modified);
        QCOMPARE(fx.scalar("select tcbfb from fwydjb where ygxm='张三'").toDouble(), 0.0);
        QCOMPARE(fx.scalar("select xh from fwydjb where ygxm='张三'").toInt(), 1);
        // This row takes number 2, so once the old row 1 is replaced the highest number left is 2
        // and the new row gets 3.
        SaveStaffMember(member("李四", "5"));
        r = SaveStaffMember(member("张三", "7.5"));
        QVERIFY(r.modified);
        QCOMPARE(fx.count("fwydjb", "ygxm='张三'"), 1);
        // The replaced member moves to the end, numbered above the highest left.
        QCOMPARE(fx.scalar("select xh from fwydjb where ygxm='张三'").toInt(), 3);
        QCOMPARE(StaffNames(), (QStringList {"李四", "张三"}));
    }

    void refusalsChangeNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << ""
                                 << "5"
                                 << "姓名不能为空！";
        QTest::newRow("two points") << "张三"
                                    << "1..2"
                                    << "提成百分比必须是不小于0的数字！";
        QTest::newRow("point alone") << "张三"
                                     << "."
                                     << "提成百分比必须是不小于0的数字！";
    }
    void refusalsChangeNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, percent);
        QFETCH(QString, message);
        TestFixture fx;
        SaveStaffMember(member("张三", "3"));
        // Two of the data rows reuse the stored name, so a save that removed the old row before
        // checking the percent would lose the 3.
        QCOMPARE(SaveStaffMember(member(name, percent)).refusal, message);
        QCOMPARE(fx.scalar("select tcbfb from fwydjb where ygxm='张三'").toDouble(), 3.0);
    }

    void failedInsertKeepsTheOldRow()
    {
        TestFixture fx;
        SaveStaffMember(member("张三", "3"));
        // The trigger aborts the insert half of a replace; whatever the save did to the old row
        // before that point has to be undone.
        fx.exec("create trigger no_insert before insert on fwydjb begin select raise(abort, 'disk full'); end");
        QVERIFY_THROWS_EXCEPTION(DbError, SaveStaffMember(member("张三", "4")));
        QCOMPARE(fx.scalar("select tcbfb from fwydjb where ygxm='张三'").toDouble(), 3.0);
    }

    void deleteRenumbers()
    {
        TestFixture fx;
        for (const char* n : {"甲", "乙", "丙", "丁"})
            SaveStaffMember(member(n));
        // Removing number 2 of 1 to 4 leaves a gap, which closes: 3 becomes 2 and 4 becomes 3.
        DeleteStaffMember(fx.scalar("select iid from fwydjb where ygxm='乙'").toLongLong());
        QCOMPARE(fx.scalar("select group_concat(ygxm || xh, ',') from (select * from fwydjb order by iid)").toString(),
            QStringLiteral("甲1,丙2,丁3"));
    }

    void dialogAndList()
    {
        TestFixture fx;
        SaveStaffMember(member("李四", "5", "经理"));
        auto* w = new StaffRegisterWindow;
        staffRegisterWindow = w;
        ShowTaskWindow(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("业务员/服务员登记"));
        QCOMPARE(Control<QTableView>(w, "DBGrid1")->model()->rowCount(), 1);

        // "新增": the same new name saved twice in the open dialog adds, then modifies and closes.
        QStringList seen;
        // Values are gathered in seen and compared after the click, because QCOMPARE returns
        // without a value on failure and cannot stand in a lambda that returns int.
        fx.prompts.onDialog([&](QDialog* d) {
            auto* e = static_cast<StaffEditDialog*>(d);
            seen << e->objectName() << QString::number(Control<QComboBox>(e, "gw")->count()); // the positions in use
            Control<QLineEdit>(e, "ygxm")->setText("王Ab五");
            // The code follows from the name: each Chinese character gives its pinyin initial and
            // Latin letters stay, so 王Ab五 becomes wAbw.
            seen << Control<QLineEdit>(e, "pyjsm")->text();
            // Keys are sent one by one so that the box can reject them: the minus and the x are
            // dropped and 2.5 remains. setText would bypass key handling.
            QTest::keyClicks(Control<QLineEdit>(e, "tcbfb"), "-2.5x");
            seen << Control<QLineEdit>(e, "tcbfb")->text();
            Control<QPushButton>(e, "saveButton")->click();
            seen << fx.prompts.last() << Control<QLineEdit>(e, "ygxm")->text();
            // The first save emptied the name box, so the name is entered again; it now exists,
            // which turns the second save into a modification.
            Control<QLineEdit>(e, "ygxm")->setText("王Ab五");
            Control<QPushButton>(e, "saveButton")->click();
            seen << fx.prompts.last();
            return e->result();
        });
        Control<QPushButton>(w, "addButton")->click();
        QCOMPARE(seen, (QStringList {"TFormxzywy", "1", "wAbw", "2.5", "新增成功！", "", "修改成功！"}));
        QCOMPARE(Control<QTableView>(w, "DBGrid1")->model()->rowCount(), 2);
        QCOMPARE(fx.count("fwydjb", "ygxm='王Ab五'"), 1);

        // "修改" fills the dialog from the row and hides "重填".
        Control<QTableView>(w, "DBGrid1")->selectRow(0);
        seen.clear();
        fx.prompts.onDialog([&](QDialog* d) {
            auto* e = static_cast<StaffEditDialog*>(d);
            seen << QString::number(Control<QPushButton>(e, "clearButton")->isHidden())
                 << Control<QLineEdit>(e, "ygxm")->text() << Control<QLineEdit>(e, "tcbfb")->text()
                 << Control<QComboBox>(e, "gw")->currentText();
            // Rejecting closes the dialog without a save and leaves the row as it was for the
            // delete below.
            return int(QDialog::Rejected);
        });
        Control<QPushButton>(w, "editButton")->click();
        QCOMPARE(seen, (QStringList {"1", "李四", "5", "经理"}));

        // "删除" after the question.
        Control<QTableView>(w, "DBGrid1")->selectRow(0);
        // The refusal serves the first click only; the second click's question counts as
        // confirmed.
        fx.prompts.answer(false);
        Control<QPushButton>(w, "deleteButton")->click();
        QCOMPARE(fx.count("fwydjb"), 2);
        Control<QPushButton>(w, "deleteButton")->click();
        QVERIFY(fx.prompts.saw("您确定要删除服务员姓名为：李四的记录吗？"));
        QCOMPARE(fx.count("fwydjb"), 1);
        // The remaining member had number 2 and moves up to 1.
        QCOMPARE(fx.scalar("select xh from fwydjb").toInt(), 1);
        CloseTaskWindow(w);
    }
};

KARVEX_TEST(TestStaffRegister)
#include "test_staff_register.moc"
