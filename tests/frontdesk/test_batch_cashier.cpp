// The batch cashier: staging by look-up, owner-separated batches, the save in one transaction.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/data_module.h"
#include "core/db.h"
#include "core/globals.h"
#include "frontdesk/batch_cashier.h"
#include "frontdesk/line_dialogs.h"
#include "platform/report/report.h"
#include "support/fixture.h"

namespace {
// A01 is occupied and carries a slip number and a waiter, which staged and saved lines are
// expected to pick up. The look-up codes are chosen so that "pj" fits one item and "k" fits two.
void seed(TestFixture& fx)
{
    fx.exec("insert into ftb(fjh, fjmc, fjzt, zdlsh, sgdh, xhrs, fwy) values('A01', 'A01 大厅', '占用', "
            "'XH26122000100001', 'S1', 3, '小李')");
    // Prices are stored in ten-thousandths of a yuan: 50000 is 5.00, 20000 is 2.00 and 100000 is
    // 10.00.
    fx.exec("insert into sfxmb(xmmc, dl, xl, dw, yhhdj, Pyjsm) values('可乐', '吧台', '饮料', '听', 50000, 'KL'), "
            "('口香糖', '吧台', '小吃', '包', 20000, 'KXT'), ('啤酒', '吧台', '酒水', '瓶', 100000, 'PJ')");
}

// The caller owns the window. The name given here differs from the one in the seeded row, which
// lets a test tell which of the two is saved.
BatchCashierDialog* openBatch()
{
    auto* w = new BatchCashierDialog();
    w->setRoom("A01", "A01 豪华", "");
    return w;
}
} // namespace

// Lines are staged in ftxhmxlsb2 under the owner that put them there, and saving moves that
// owner's lines to the room's bill in ftxhmxlsb. Some tests drive this through the window's
// buttons, others call batchops directly with an owner of their own. The batchops calls return an
// empty string on success and the message for the user on refusal; a failing database throws
// DbError instead.
class TestBatchCashier : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stageByLookUpAndSave()
    {
        TestFixture fx;
        fx.loginAs("zhang", "张三", "002");
        seed(fx);
        // Declared after the fixture and therefore destroyed before it: closing the window
        // discards its batch, which still needs the database.
        std::unique_ptr<BatchCashierDialog> w(openBatch());
        // One match fills the boxes at once.
        QTest::keyClicks(Control<QLineEdit>(w.get(), "Edit1"), "pj");
        // The code is typed in lower case and still finds PJ.
        QTest::mouseClick(Control<QPushButton>(w.get(), "BitBtn7"), Qt::LeftButton);
        QCOMPARE(Control<QLineEdit>(w.get(), "Edit1")->text(), QStringLiteral("啤酒"));
        QCOMPARE(Control<QLineEdit>(w.get(), "Edit3")->text(), QStringLiteral("10.00"));
        QCOMPARE(Control<QLineEdit>(w.get(), "Edit2")->text(), QStringLiteral("1"));
        // The waiter comes from the room's row, not from the item.
        QCOMPARE(Control<QLineEdit>(w.get(), "Edit9")->text(), QStringLiteral("小李"));
        Control<QLineEdit>(w.get(), "Edit2")->setText("3");
        Control<QLineEdit>(w.get(), "Edit10")->setText("冰镇");
        QTest::mouseClick(Control<QPushButton>(w.get(), "BitBtn1"), Qt::LeftButton);
        QCOMPARE(fx.count("ftxhmxlsb2"), 1);
        // Several matches open the picker; its choice is taken.
        Control<QLineEdit>(w.get(), "Edit1")->setText("k");
        // Has to be set before the click, since the picker opens and is answered within it.
        fx.prompts.onDialog([](QDialog* d) {
            auto* p = static_cast<ItemSearchDialog*>(d);
            // The row is looked up by name, so the choice does not depend on how the picker sorts.
            Control<QTableView>(p, "DBGrid1")
                ->setCurrentIndex(ShownModel<DisplayModel>(p, "DBGrid1")
                                      ->index(ShownModel<DisplayModel>(p, "DBGrid1")->rowOf("xmmc", "可乐"), 0));
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(Control<QPushButton>(w.get(), "BitBtn7"), Qt::LeftButton);
        QCOMPARE(Control<QLineEdit>(w.get(), "Edit1")->text(), QStringLiteral("可乐"));
        Control<QLineEdit>(w.get(), "Edit2")->clear();
        QTest::mouseClick(Control<QPushButton>(w.get(), "BitBtn1"), Qt::LeftButton); // no quantity: 1
        // 3 * 10 for the beer plus 1 * 5 for the cola, staged with an empty quantity.
        QCOMPARE(Control<QLabel>(w.get(), "StatusTotal")->text(), QStringLiteral("总金额：35"));
        QCOMPARE(fx.scalar("select pyjsm from ftxhmxlsb2 where xmmc='可乐'").toString(),
            QStringLiteral("kl")); // as GetPyHead gives it

        QTest::mouseClick(Control<QPushButton>(w.get(), "BitBtn5"), Qt::LeftButton);
        QCOMPARE(fx.prompts.last(), QStringLiteral("保存成功！"));
        // Saving empties the staging table; both lines are now on the room's bill.
        QCOMPARE(fx.count("ftxhmxlsb2"), 0);
        QCOMPARE(fx.count("ftxhmxlsb", "fjh='A01'"), 2);
        Query q("select * from ftxhmxlsb where xmmc='啤酒'");
        QVERIFY(q.first());
        QCOMPARE(q.dbl("sl"), 3.0);
        QCOMPARE(q.money("xsje").format(2), QStringLiteral("30.00"));
        QCOMPARE(q.str("xmmcbz"), QStringLiteral("啤酒"));
        QCOMPARE(q.str("czy"), QStringLiteral("张三"));
        // The name passed to setRoom is saved, not the one in the room table.
        QCOMPARE(q.str("fjmc"), QStringLiteral("A01 豪华"));
        // The saved line carries the slip number from the room's zdlsh.
        QCOMPARE(q.str("reallsh"), QStringLiteral("XH26122000100001"));
        QCOMPARE(q.str("kwsm"), QStringLiteral("冰镇"));
        QCOMPARE(q.str("fwy"), QStringLiteral("小李"));
        // The inner select sorts by iid, so the joined text shows that line numbers run from 1 in
        // the order the lines were written.
        QCOMPARE(fx.scalar("select group_concat(xh) from (select xh from ftxhmxlsb order by iid)").toString(),
            QStringLiteral("1,2"));
    }

    // The item search lists names in pinyin order: 果 before 可, 口 and 啤 (code point order differs).
    void itemSearchInPinyinOrder()
    {
        TestFixture fx;
        seed(fx);
        fx.exec(
            "insert into sfxmb(xmmc, dl, xl, dw, yhhdj, Pyjsm) values('果盘', '收银台', '果盘', '份', 300000, 'GP')");
        ItemSearchDialog picker;
        // An empty search text lists every item.
        picker.search("");
        QStringList names;
        for (int r = 0; r < ShownModel<DisplayModel>(&picker, "DBGrid1")->rowCount(); ++r)
            names << ShownModel<DisplayModel>(&picker, "DBGrid1")->rawValue(r, "xmmc").toString();
        // The readings are guo, ke, kou and pi; by code point the order would be 口, 可, 啤, 果.
        QCOMPARE(names, QStringList({"果盘", "可乐", "口香糖", "啤酒"}));
    }

    void stagingRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<bool>("lookUp");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing typed") << ""
                                       << "1" << false << "拼音检索码或名称不能为空！";
        // A name alone is not enough: the category is filled by the look-up, and without it the
        // line is refused.
        QTest::newRow("typed, not looked up") << "可乐"
                                              << "1" << false << "大类不能为空！";
        QTest::newRow("quantity not a number") << "pj"
                                               << "1.2.3" << true << "消费数量必须是数字！";
    }
    void stagingRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, quantity);
        QFETCH(bool, lookUp);
        QFETCH(QString, message);
        TestFixture fx;
        seed(fx);
        std::unique_ptr<BatchCashierDialog> w(openBatch());
        Control<QLineEdit>(w.get(), "Edit1")->setText(name);
        if (lookUp)
            QTest::mouseClick(Control<QPushButton>(w.get(), "BitBtn7"), Qt::LeftButton);
        // Must come after the look-up, which puts 1 into the quantity box and would overwrite the
        // bad value.
        Control<QLineEdit>(w.get(), "Edit2")->setText(quantity);
        QTest::mouseClick(Control<QPushButton>(w.get(), "BitBtn1"), Qt::LeftButton);
        QCOMPARE(fx.prompts.last(), message);
        QCOMPARE(fx.count("ftxhmxlsb2"), 0);
    }

    void onlyTheAdministratorChangesPrices()
    {
        TestFixture fx;
        seed(fx);
        fx.loginAs("zhang", "张三");
        batchops::Item beer {"啤酒", "瓶", "吧台", "酒水", "PJ", Money::fromYuan(10)};
        QCOMPARE(batchops::StageLine({"w1", "A01", "A01", "", beer, "2", "1.00", ""}), QString());
        // The typed price of 1.00 is ignored for this user and the item's own price is used: 2 *
        // 10 yuan = 200000.
        QCOMPARE(fx.scalar("select xsje from ftxhmxlsb2").toLongLong(), 200000LL);
        const qint64 iid = fx.scalar("select iid from ftxhmxlsb2").toLongLong();
        QCOMPARE(batchops::ChangeStagedLine("w1", iid, "4", "1.00"), QString());
        // The same holds when a staged line is changed: the new quantity counts, the price does
        // not, so 4 * 10 yuan = 400000.
        QCOMPARE(fx.scalar("select xsje from ftxhmxlsb2").toLongLong(), 400000LL);
        fx.loginAs("admin", "管理员");
        QCOMPARE(batchops::ChangeStagedLine("w1", iid, "4", "8.5"), QString());
        // For the administrator the typed price counts: 4 * 8.50 = 34 yuan. The amount in zkhje
        // has to follow it.
        QCOMPARE(fx.scalar("select xsje from ftxhmxlsb2").toLongLong(), 340000LL);
        QCOMPARE(fx.scalar("select zkhje from ftxhmxlsb2").toLongLong(), 340000LL);
        // The line exists but belongs to w1, so for w2 it is as if nothing were selected, and it
        // is not changed.
        QCOMPARE(batchops::ChangeStagedLine("w2", iid, "1", "1"), QStringLiteral("请先选择要修改的记录！"));
    }

    void twoWindowsKeepTheirOwnBatches()
    {
        TestFixture fx;
        seed(fx);
        batchops::Item cola {"可乐", "听", "吧台", "饮料", "KL", Money::fromYuan(5)};
        std::unique_ptr<BatchCashierDialog> a(openBatch());
        QCOMPARE(batchops::StageLine({a->owner(), "A01", "A01", "", cola, "1", "", ""}), QString());
        {
            // The inner scope destroys this window while the first one stays open.
            std::unique_ptr<BatchCashierDialog> b(openBatch());
            QCOMPARE(batchops::StageLine({b->owner(), "A01", "A01", "", cola, "2", "", ""}), QString());
            QCOMPARE(fx.count("ftxhmxlsb2"), 2);
        } // closing b discards only b's batch
        QCOMPARE(fx.count("ftxhmxlsb2"), 1);
        // Saving takes only the lines of the owner passed in.
        QCOMPARE(batchops::SaveBatch(a->owner(), "A01", "A01"), QString());
        QCOMPARE(fx.count("ftxhmxlsb", "xmmc='可乐'"), 1);
        // Quantity 1 shows that the saved line is the first window's; the other had staged 2.
        QCOMPARE(fx.scalar("select sl from ftxhmxlsb").toDouble(), 1.0);
    }

    void saveIsRefusedForAChosenRoomAndIsAllOrNothing()
    {
        TestFixture fx;
        seed(fx);
        batchops::Item cola {"可乐", "听", "吧台", "饮料", "KL", Money::fromYuan(5)};
        QCOMPARE(batchops::StageLine({"w", "A01", "A01", "", cola, "1", "", ""}), QString());
        QCOMPARE(batchops::StageLine({"w", "A01", "A01", "", cola, "2", "", ""}), QString());
        // A row for the room in this table marks it as chosen for checkout, and that alone blocks
        // the save.
        fx.exec("insert into zbjzfjb(fjh, fjmc) values('A01', 'A01')");
        QCOMPARE(batchops::SaveBatch("w", "A01", "A01"), QStringLiteral("此餐台已准备结帐了，不能修改消费数据！"));
        QCOMPARE(fx.count("ftxhmxlsb2"), 2);
        QCOMPARE(fx.count("ftxhmxlsb"), 0);
        // Lifts the block, so that the next save gets as far as writing lines.
        fx.exec("delete from zbjzfjb");
        // A failure part way leaves the room and the batch as they were.
        fx.exec("create trigger fail_second before insert on ftxhmxlsb when new.sl = 2 begin select raise(abort, 'disk "
                "full'); end");
        // The line with quantity 1 goes in first and the one with quantity 2 hits the trigger. A
        // count of 0 afterwards shows that the first insert was rolled back as well, and the
        // staged lines remain for another try.
        QVERIFY_THROWS_EXCEPTION(DbError, batchops::SaveBatch("w", "A01", "A01"));
        QCOMPARE(fx.count("ftxhmxlsb"), 0);
        QCOMPARE(fx.count("ftxhmxlsb2"), 2);
        // An owner without staged lines gets a message, not a successful save of nothing.
        QCOMPARE(batchops::SaveBatch("nobody", "A01", "A01"), QStringLiteral("没有需要保存的消费记录！"));
    }

    void voucherPrintsTheBatchByCategory()
    {
        TestFixture fx;
        seed(fx);
        // An update, so it relies on the fixture's database already holding a row with the
        // company's details.
        fx.exec("update dycsb set gsmc='星光KTV', dz='人民路1号'");
        std::unique_ptr<BatchCashierDialog> w(openBatch());
        batchops::Item cola {"可乐", "听", "吧台", "饮料", "KL", Money::fromYuan(5)};
        // This item is not in the seeded table; StageLine works from the values it is given. Its
        // category differs from the cola's, so the voucher needs two subtotals.
        batchops::Item fruit {"果盘", "份", "收银台", "小吃", "GP", Money::fromYuan(30)};
        QCOMPARE(batchops::StageLine({w->owner(), "A01", "A01 豪华", "", cola, "2", "", ""}), QString());
        QCOMPARE(batchops::StageLine({w->owner(), "A01", "A01 豪华", "", fruit, "1", "", ""}), QString());
        QStringList printed;
        // The hook receives the finished report in place of real output and keeps its lines of
        // text.
        SetReportHook([&](BandedReport& r, ReportOutput) {
            printed = r.textLines();
            return true;
        });
        QTest::mouseClick(Control<QPushButton>(w.get(), "BitBtn4"), Qt::LeftButton);
        // Cleared before the checks, because a failing check leaves the function at once and the
        // hook would keep a reference to a list that no longer exists.
        SetReportHook({});
        const QString all = printed.join('\n');
        QVERIFY2(all.contains("星光KTV"), qPrintable(all));
        QVERIFY(all.contains("消费凭证"));
        QVERIFY(all.contains("A01 豪华"));
        // 2 * 5 for the bar category; the single fruit plate makes the other subtotal of 30, and
        // together they give 40.
        QVERIFY(all.contains("小计栏： 10.00"));
        QVERIFY(all.contains("小计栏： 30.00"));
        QVERIFY(all.contains("总计栏： 40.00"));
        QVERIFY(all.contains("人民路1号"));
    }
};

KARVEX_TEST(TestBatchCashier)
#include "test_batch_cashier.moc"
