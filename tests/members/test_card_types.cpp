// Card types: the checks of new and edited rows, types in use, the password switch, the discount push, the screen.
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include "members/card_types.h"
#include "members_seed.h"
#include "platform/widgets/task_windows.h"
#include "support/unnamed_controls.h"

namespace {

// Builds the values of one type row. Rate and points are text, as typed, so a test can pass
// malformed numbers; left out, they are empty and SaveCardType fills in its defaults. Fields not
// set here keep whatever CardTypeValues starts with.
CardTypeValues type(const QString& name, const QString& rate = {}, const QString& points = {}, bool password = false)
{
    CardTypeValues v;
    v.name = name;
    v.rate = rate;
    v.pointsRate = points;
    v.needsPassword = password;
    return v;
}

// SaveCardType takes 0 as "new row", and toLongLong turns a null value into 0. A misspelt name
// here could therefore turn an intended edit into an insert.
qint64 iidOf(TestFixture& fx, const QString& name)
{
    return fx.scalar("select iid from fyklxb where klx= :klx", {{"klx", name}}).toLongLong();
}

} // namespace

// Lets CardTypeValues be a column of a test data table, which stores its cells through Qt's
// meta-type system. It must stand at global scope, outside the unnamed namespace, and before the
// first addColumn that uses the type.
Q_DECLARE_METATYPE(CardTypeValues)

class TestCardTypes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The id 0 asks for a new row, and its real id comes back through the last argument. Blanks
    // around the name are dropped, empty points become 0.0 and an empty rate becomes 10.0, which
    // means no discount.
    void newTypeTakesItsDefaults()
    {
        TestFixture fx;
        qint64 iid = 0;
        QCOMPARE(SaveCardType(0, type(" 金卡 "), {}, &iid), QString());
        QVERIFY(iid > 0);
        QCOMPARE(
            fx.scalar("select klx || '/' || jfl || '/' || zk from fyklxb").toString(), QStringLiteral("金卡/0.0/10.0"));
    }

    // Nine bad inputs are listed twice, as a new row and as an edit, which makes 18 rows; both
    // paths must refuse with the same message.
    void refusals_data()
    {
        QTest::addColumn<bool>("edit"); // the refused values are saved over 银卡 instead of as a new row
        QTest::addColumn<CardTypeValues>("values");
        QTest::addColumn<QString>("message");
        for (bool edit : {false, true}) {
            // The prefix keeps the row names distinct between the two rounds, so a failure shows
            // which path broke.
            const char* tag = edit ? "edited: " : "new: ";
            QTest::newRow(QByteArray(tag) + "empty name") << edit << type("  ") << "会员类型不能为空！";
            // In the edit round 银卡 is renamed to VIP, which belongs to another row. The next case
            // shows that the comparison ignores case.
            QTest::newRow(QByteArray(tag) + "name in use") << edit << type("VIP") << "会员类型相同不能保存！";
            QTest::newRow(QByteArray(tag) + "name in use, other case")
                << edit << type("vip") << "会员类型相同不能保存！";
            // From here on 铜卡 is a free name, so the refusal can come from the number alone. The
            // allowed rate is above 0 and up to 10, and 0, 10.5 and -9 all fall outside it.
            QTest::newRow(QByteArray(tag) + "rate 0")
                << edit << type("铜卡", "0") << "折扣(如：7.5折)必须大于0且不超过10！";
            QTest::newRow(QByteArray(tag) + "rate above 10")
                << edit << type("铜卡", "10.5") << "折扣(如：7.5折)必须大于0且不超过10！";
            QTest::newRow(QByteArray(tag) + "rate negative")
                << edit << type("铜卡", "-9") << "折扣(如：7.5折)必须大于0且不超过10！";
            // Text that is not a number gets its own message, different from the one for a number
            // out of range.
            QTest::newRow(QByteArray(tag) + "rate no number")
                << edit << type("铜卡", "9..") << "折扣(如：7.5折)输入的不是有效的数字！";
            // The rate 9 is valid here, so the points value is the one at fault.
            QTest::newRow(QByteArray(tag) + "points no number")
                << edit << type("铜卡", "9", "x") << "积分率(%)必须是不小于0的数字！";
            // One character over the limit of 20.
            QTest::newRow(QByteArray(tag) + "name too long")
                << edit << type(QString(21, 'k')) << "会员类型不能超过20个字符！";
        }
    }
    void refusals()
    {
        QFETCH(bool, edit);
        QFETCH(CardTypeValues, values);
        QFETCH(QString, message);
        TestFixture fx;
        AddCardType(fx, "VIP", false, true);
        AddCardType(fx, "银卡", false, false);
        const QString before = CardTablesSnapshot();
        // Starts at -1 so that the 0 expected below proves that a refused save writes 0 itself,
        // for new rows and edits alike.
        qint64 saved = -1;
        // No card exists in this test, so the edits cannot be refused because the type is in use.
        QCOMPARE(SaveCardType(edit ? iidOf(fx, "银卡") : 0, values, {}, &saved), message);
        QCOMPARE(saved, 0);
        QCOMPARE(CardTablesSnapshot(), before);
    }

    void typesInUse()
    {
        TestFixture fx;
        AddCardType(fx, "VIP", false, true);
        AddCardType(fx, "银卡", false, false);
        // Two cards carry VIP and none carries 银卡. The refusals below must name that count of 2.
        fx.exec("insert into fkb(khkh,klx,kzk) values('1001','VIP',0),('1002','VIP',0)");
        const qint64 vip = iidOf(fx, "VIP");
        const QString before = CardTablesSnapshot();
        // Cards hold the type by its name in klx, so a rename would leave these two pointing at a
        // type that no longer exists.
        QCOMPARE(SaveCardType(vip, type("至尊卡", "9"), {}),
            QStringLiteral("有2张会员卡使用此会员类型，不能修改会员类型名称！"));
        QCOMPARE(DeleteCardType(vip), QStringLiteral("有2张会员卡使用此会员类型，不能删除！"));
        QCOMPARE(CardTablesSnapshot(), before);
        // Its other values may change; a type no card carries may be renamed and deleted.
        QCOMPARE(SaveCardType(vip, type("VIP", "9"), {}), QString());
        QCOMPARE(fx.scalar("select zk from fyklxb where klx='VIP'").toDouble(), 9.0);
        QCOMPARE(SaveCardType(iidOf(fx, "银卡"), type("铜卡"), {}), QString());
        // The id is looked up under the new name, so this also proves that the rename was stored.
        // VIP is the one row left.
        QCOMPARE(DeleteCardType(iidOf(fx, "铜卡")), QString());
        QCOMPARE(fx.count("fyklxb"), 1);
    }

    // Turning on the password for a type that has cards calls back with the number of cards
    // affected, and the callback's answer decides. A declined switch still returns an empty
    // message, so callers cannot tell from the return value that the switch was not made.
    void passwordSwitchAsksFirst()
    {
        TestFixture fx;
        AddCardType(fx, "VIP", false, true);
        AddCardType(fx, "空卡", false, true);
        fx.exec("insert into fkb(khkh,klx) values('1001','VIP'),('1002','VIP'),('1003','VIP')");
        QList<int> asked;
        // Records the count and declines. It is passed again for 空卡 below, where a call would add
        // a further entry to asked.
        auto no = [&](int cards) {
            asked << cards;
            return false;
        };
        QCOMPARE(SaveCardType(iidOf(fx, "VIP"), type("VIP", "", "", true), no), QString());
        QCOMPARE(fx.scalar("select sfymm from fyklxb where klx='VIP'").toInt(), 0);
        QCOMPARE(SaveCardType(iidOf(fx, "VIP"), type("VIP", "", "", true),
                     [&](int c) {
                         asked << c;
                         return true;
                     }),
            QString());
        QCOMPARE(fx.scalar("select sfymm from fyklxb where klx='VIP'").toInt(), 1);
        // A type without cards switches without a question.
        QCOMPARE(SaveCardType(iidOf(fx, "空卡"), type("空卡", "", "", true), no), QString());
        // Two entries of 3, one for the declined and one for the accepted save of VIP; the type
        // without cards adds none.
        QCOMPARE(asked, (QList<int> {3, 3}));
    }

    // Copies each type's rate to the cards that carry it. VIP gives 9.0 and 银卡 8.5, while card 3,
    // whose 旧类型 has no row in fyklxb, keeps its own 7.0.
    void discountPush()
    {
        TestFixture fx;
        AddCardType(fx, "VIP", false, true, 9);
        AddCardType(fx, "银卡", false, false, 8.5);
        fx.exec("insert into fkb(khkh,klx,kzk) values('1','VIP',0),('2','银卡',0),('3','旧类型',7)");
        PushCardTypeDiscounts();
        // The inner query sorts by card number so that the joined rates come out in a known order.
        QCOMPARE(fx.scalar("select group_concat(kzk, ',') from (select kzk from fkb order by khkh)").toString(),
            QStringLiteral("9.0,8.5,7.0"));
    }

    // Goes through the window once from start to end, and the row indexes depend on the steps
    // before: row 0 is the seeded VIP, row 1 the saved 银卡 and row 2 the refused duplicate.
    void screen()
    {
        TestFixture fx;
        AddCardType(fx, "VIP", false, true);
        auto* w = new CardTypesWindow;
        cardTypesWindow = w;
        ShowTaskWindow(w);
        QCOMPARE(w->objectName(), QStringLiteral("TFormklx"));
        QCOMPARE(w->windowTitle(), QStringLiteral("会员类型设置"));
        QCOMPARE(GridModel<QStandardItemModel>(w)->rowCount(), 1);
        // A check-box cell is stored at once.
        GridModel<QStandardItemModel>(w)->item(0, CardTypesWindow::ColPassword)->setCheckState(Qt::Checked);
        // Gives the event loop a turn so that the tick has reached the table before it is read.
        QTest::qWait(1);
        QCOMPARE(fx.scalar("select sfymm from fyklxb").toInt(), 1);
        // A new row typed and saved; a duplicate is refused with its message.
        Control<QPushButton>(w, "spSkinButton1")->click();
        GridModel<QStandardItemModel>(w)->item(1, CardTypesWindow::ColName)->setText("银卡");
        GridModel<QStandardItemModel>(w)->item(1, CardTypesWindow::ColRate)->setText("8");
        Control<QPushButton>(w, "spSkinButton3")->click();
        QCOMPARE(fx.scalar("select zk from fyklxb where klx='银卡'").toDouble(), 8.0);
        Control<QPushButton>(w, "spSkinButton1")->click();
        GridModel<QStandardItemModel>(w)->item(2, CardTypesWindow::ColName)->setText("vip");
        Control<QPushButton>(w, "spSkinButton3")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("会员类型相同不能保存！"));
        // The refused vip row is still in the grid but must not have reached the table.
        QCOMPARE(fx.count("fyklxb"), 2);
        fx.exec("insert into fkb(khkh,klx,kzk) values('1','银卡',0)");
        // The yes has to be waiting before the click, because the question is asked while click()
        // runs.
        fx.prompts.answer(true);
        Control<QPushButton>(w, "spSkinButton4")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("更新成功！"));
        // The card was inserted with kzk 0, so 8.0 can only come from the rate of 银卡 being pushed
        // to it.
        QCOMPARE(fx.scalar("select kzk from fkb").toDouble(), 8.0);
        CloseTaskWindow(w);
    }

    // Saving by button and leaving the row both try to store it, and both must end in the same
    // refusal and the same state.
    void refusedRowStaysPending_data()
    {
        QTest::addColumn<bool>("byLeavingRow");
        QTest::newRow("保存") << false;
        QTest::newRow("moving to another row") << true;
    }

    // A refused new row keeps what was typed and stays current; typing on must not land in
    // another type's row.
    void refusedRowStaysPending()
    {
        QFETCH(bool, byLeavingRow);
        TestFixture fx;
        AddCardType(fx, "VIP", false, true);
        auto* w = new CardTypesWindow;
        cardTypesWindow = w;
        ShowTaskWindow(w);
        Control<QPushButton>(w, "spSkinButton1")->click();
        GridModel<QStandardItemModel>(w)->item(1, CardTypesWindow::ColName)->setText("vip");
        GridModel<QStandardItemModel>(w)->item(1, CardTypesWindow::ColRate)->setText("8");
        if (byLeavingRow)
            Control<QTableView>(w, "DBGrid1")
                ->setCurrentIndex(GridModel<QStandardItemModel>(w)->index(0, CardTypesWindow::ColName));
        else
            Control<QPushButton>(w, "spSkinButton3")->click();
        // Lets pending events run first, so the checks below see the grid after it has settled.
        QTest::qWait(1);
        QCOMPARE(fx.prompts.last(), QStringLiteral("会员类型相同不能保存！"));
        QCOMPARE(GridModel<QStandardItemModel>(w)->rowCount(), 2);
        // In the second case the test had moved to row 0, so the selection must have been brought
        // back to the refused row.
        QCOMPARE(Control<QTableView>(w, "DBGrid1")->currentIndex().row(), 1);
        QCOMPARE(GridModel<QStandardItemModel>(w)->item(1, CardTypesWindow::ColRate)->text(), QStringLiteral("8"));
        // Only the name is corrected. The 8 typed earlier must still be there and be saved with
        // it, giving 银卡:8.0, while VIP:10.0 shows that none of the typing ended up in the first
        // row.
        GridModel<QStandardItemModel>(w)->item(1, CardTypesWindow::ColName)->setText("银卡");
        Control<QPushButton>(w, "spSkinButton3")->click();
        QCOMPARE(
            fx.scalar("select group_concat(klx || ':' || zk, ',') from (select * from fyklxb order by iid)").toString(),
            QStringLiteral("VIP:10.0,银卡:8.0"));
        CloseTaskWindow(w);
    }
};

KARVEX_TEST(TestCardTypes)
#include "test_card_types.moc"
