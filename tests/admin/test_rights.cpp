// The rights screen: grants and revokes under the chosen operator only.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "admin/rights_management.h"
#include "support/fixture.h"

namespace {
// Inserts an operator directly, without the operator screen. The values are bound, so a code such
// as " zhang" keeps its leading space. The password is a bare x because these tests never check
// it.
void addOperator(TestFixture& fx, const QString& code, const QString& name, const QString& id)
{
    fx.exec("insert into userk(dm,loginuser,pd,userid) values(:dm,:loginuser,'x',:userid)",
        {{"dm", code}, {"loginuser", name}, {"userid", id}});
}

// The code must match in full and in case, so "zh" does not select "zhang". A code that is not in
// the box gives index -1, which clears the choice.
void choose(RightsWindow& f, const QString& code)
{
    Control<QComboBox>(&f, "ComboBox1")->setCurrentIndex(Control<QComboBox>(&f, "ComboBox1")->findText(code));
}

// Makes a row of a list current and the list the one a grant refers to, as a click does.
void pick(RightsWindow& f, QListWidget* list, const QString& caption)
{
    const auto found = list->findItems(caption, Qt::MatchExactly);
    // A failed check here returns from this helper only; the calling test is marked as failed but
    // runs on.
    QVERIFY(!found.isEmpty());
    list->setCurrentItem(found.first());
    f.setActiveList(list);
}

// Returns the captions in list order, so comparing them checks the order of the rights too.
QStringList rightsShown(RightsWindow& f)
{
    QStringList l;
    for (int i = 0; i < Control<QListWidget>(&f, "Look2")->count(); ++i)
        l << Control<QListWidget>(&f, "Look2")->item(i)->text();
    return l;
}

// Counts what is stored for a code, while rightsShown reads what the window displays.
int rightsOf(TestFixture& fx, const QString& code)
{
    return fx.count("yhqxb", "loginuser=:loginuser", {{"loginuser", code}});
}
} // namespace

// Tests the rights screen, where ComboBox1 chooses the operator, Look1 lists main functions, look3
// the sub functions of the current one, and Look2 the rights already held. SB1 grants the
// selection and sb2 grants everything; SB3 revokes one right and SB4 all of them. Most checks
// compare the stored rows of two operators, since a change must stay with the chosen one.
class TestRights : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openingWritesNothing()
    {
        TestFixture fx;
        // The leading space is deliberate: opening the window must not trim or rewrite a stored
        // code.
        addOperator(fx, " zhang", "张三", "002");
        const int rights = fx.count("yhqxb");
        RightsWindow f;
        QCOMPARE(fx.count("yhqxb"), rights);
        QCOMPARE(fx.count("userk", "dm=' zhang'"), 1);
        QCOMPARE(Control<QComboBox>(&f, "ComboBox1")->count(), 2);
        QVERIFY(Control<QComboBox>(&f, "ComboBox1")->currentText().isEmpty());
        QCOMPARE(Control<QListWidget>(&f, "Look1")->count(), fx.count("fcd"));
        QCOMPARE(Control<QListWidget>(&f, "look3")->count(), fx.count("scd", "ownerename='m_jcsjgl'"));
        // Nothing can be granted or revoked until an operator is chosen.
        for (QPushButton* b : {Control<QPushButton>(&f, "SB1"), Control<QPushButton>(&f, "sb2"),
                 Control<QPushButton>(&f, "SB3"), Control<QPushButton>(&f, "SB4")})
            QVERIFY(!b->isEnabled());
    }

    void choosingShowsTheOperatorByExactCode()
    {
        TestFixture fx;
        addOperator(fx, "zhang", "张三", "002");
        // One code is the start of the other, so a prefix match would show the wrong name or
        // rights.
        addOperator(fx, "zh", "赵华", "003");
        fx.exec("insert into yhqxb(loginuser,funcename,funccname) values('zh','s_kccx','库存查询')");
        RightsWindow f;
        choose(f, "zh");
        QCOMPARE(Control<QLineEdit>(&f, "Edit1")->text(), QStringLiteral("赵华"));
        QCOMPARE(rightsShown(f), QStringList {"库存查询"});
        // Granting works from the function lists and revoking from Look2, so making Look2 active
        // swaps which buttons are enabled.
        QVERIFY(Control<QPushButton>(&f, "SB1")->isEnabled());
        QVERIFY(!Control<QPushButton>(&f, "SB3")->isEnabled());
        f.setActiveList(Control<QListWidget>(&f, "Look2"));
        QVERIFY(!Control<QPushButton>(&f, "SB1")->isEnabled());
        QVERIFY(Control<QPushButton>(&f, "SB3")->isEnabled());
    }

    void grantMainOrSubFunction()
    {
        TestFixture fx;
        addOperator(fx, "zhang", "张三", "002");
        RightsWindow f;
        choose(f, "zhang");
        // Granting a main function brings its sub functions along: one main and two sub functions
        // make 3 rights.
        pick(f, Control<QListWidget>(&f, "Look1"), "包厢预订管理");
        Control<QPushButton>(&f, "SB1")->click();
        Control<QPushButton>(&f, "SB1")->click(); // granted twice: each right once
        QCOMPARE(rightsShown(f), (QStringList {"包厢预订管理", "包厢预定", "预定查询"}));
        QCOMPARE(rightsOf(fx, "zhang"), 3);

        // The main function has to be picked first because look3 follows it. With the sub function
        // active, the grant adds only that one and its main function, so 3 becomes 5.
        pick(f, Control<QListWidget>(&f, "Look1"), "库存管理");
        pick(f, Control<QListWidget>(&f, "look3"), "库存查询");
        Control<QPushButton>(&f, "SB1")->click();
        QCOMPARE(rightsOf(fx, "zhang"), 5);
        QCOMPARE(fx.count("yhqxb", "loginuser='zhang' and funcename in ('m_kcgl','s_kccx')"), 2);
        // The red label marks the list a grant would use, here look3.
        QVERIFY(Control<QLabel>(&f, "Label3")->styleSheet().contains("red"));
        QVERIFY(!Control<QLabel>(&f, "Label1")->styleSheet().contains("red"));

        pick(f, Control<QListWidget>(&f, "Look2"), "库存查询");
        Control<QPushButton>(&f, "SB1")->click(); // a grant with the rights list active does nothing
        QCOMPARE(rightsOf(fx, "zhang"), 5);
    }

    void doubleClickGrantsAndShowsOnlyThatOperator()
    {
        TestFixture fx;
        addOperator(fx, "zhang", "张三", "002");
        RightsWindow f;
        // With no operator chosen the handler must refuse by itself, as a double-click does not
        // depend on a button being enabled.
        f.mainFunctionDoubleClicked();
        QCOMPARE(fx.prompts.last(), QStringLiteral("代号不能为空！"));
        choose(f, "zhang");
        pick(f, Control<QListWidget>(&f, "Look1"), "系统维护");
        pick(f, Control<QListWidget>(&f, "look3"), "操作授权管理");
        f.subFunctionDoubleClicked();
        QCOMPARE(rightsShown(f), (QStringList {"系统维护", "操作授权管理"}));
        QVERIFY(rightsOf(fx, "admin") > 2); // admin's rows are not listed
    }

    void revokeTakesOnlyTheChosenOperatorsRow()
    {
        TestFixture fx;
        addOperator(fx, "zhang", "张三", "002");
        addOperator(fx, "li", "李四", "003");
        // Both operators hold s_kccx, so a delete by function name alone would also take li's row
        // and fail the count.
        fx.exec("insert into yhqxb(loginuser,funcename,funccname) values"
                "('zhang','s_kccx','库存查询'),('li','s_kccx','库存查询'),('zhang','s_ktgl','开台管理')");
        RightsWindow f;
        choose(f, "zhang");
        pick(f, Control<QListWidget>(&f, "Look2"), "库存查询");
        Control<QPushButton>(&f, "SB3")->click();
        QCOMPARE(rightsShown(f), QStringList {"开台管理"});
        QCOMPARE(rightsOf(fx, "li"), 1);
        Control<QPushButton>(&f, "SB4")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("用户权限删除成功！"));
        QCOMPARE(rightsOf(fx, "zhang"), 0);
        QCOMPARE(rightsOf(fx, "li"), 1);
    }

    void adminsRightsCannotBeRevoked_data()
    {
        QTest::addColumn<bool>("all");
        QTest::newRow("撤消") << false;
        QTest::newRow("全部撤消") << true;
    }
    void adminsRightsCannotBeRevoked()
    {
        QFETCH(bool, all);
        TestFixture fx;
        const int before = rightsOf(fx, "admin");
        RightsWindow f;
        choose(f, "admin");
        // SB3 is enabled only while Look2 is active, and clicking a disabled button does nothing,
        // so without this the refusal would never be reached.
        f.setActiveList(Control<QListWidget>(&f, "Look2"));
        (all ? Control<QPushButton>(&f, "SB4") : Control<QPushButton>(&f, "SB3"))->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("超级用户不能修改!"));
        QCOMPARE(rightsOf(fx, "admin"), before);
    }

    void grantAllWritesUnderTheOperator()
    {
        TestFixture fx;
        addOperator(fx, "zhang", "张三", "002");
        addOperator(fx, "K", "凯", "004"); // a code like the old staging value is an operator like any other
        fx.exec("insert into yhqxb(loginuser,funcename,funccname) values('K','s_kccx','库存查询')");
        RightsWindow f;
        QVERIFY(!Control<QPushButton>(&f, "sb2")->isEnabled());
        // Called directly because the disabled button could not get this far; the method has its
        // own check for a missing operator.
        f.grantAll();
        QCOMPARE(fx.prompts.last(), QStringLiteral("代号不能为空！"));
        choose(f, "zhang");
        Control<QPushButton>(&f, "sb2")->click();
        // Everything means each main function in fcd plus each sub function in scd.
        const int all = fx.count("fcd") + fx.count("scd");
        QCOMPARE(rightsOf(fx, "zhang"), all);
        QCOMPARE(rightsOf(fx, "K"), 1);
        QCOMPARE(Control<QListWidget>(&f, "Look2")->count(), all);
        // Takes one right from admin so that the grant has something to add. Ending at exactly the
        // full count shows that the missing right came back and none was doubled.
        fx.exec("delete from yhqxb where loginuser='admin' and funcename='s_csh'");
        choose(f, "admin");
        Control<QPushButton>(&f, "sb2")->click(); // allowed for admin
        QCOMPARE(rightsOf(fx, "admin"), all);
    }
};

KARVEX_TEST(TestRights)
#include "test_rights.moc"
