// A room's lines add up within what Money holds: a change that would take its totals beyond is refused
// with the total named in Chinese, and every table stays as it was.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/db.h"
#include "core/globals.h"
#include "frontdesk/batch_cashier.h"
#include "frontdesk/consumption_entry.h"
#include "frontdesk/consumption_lines.h"
#include "frontdesk/line_operations.h"
#include "frontdesk/room_moves.h"
#include "frontdesk/room_ops.h"
#include "frontdesk_data.h"
#include "support/table_snapshot.h"

#include <memory>

namespace {

const qint64 kTopPrice = 999999999900; // 99 999 999.99
const qint64 kTopAmount = kTopPrice * 99999; // the largest line: 99 999 at that price
const QString kRefusal = QStringLiteral("“合计金额”超出了金额的范围！");

// Lines of A01 (whole quantities) in the room's open lines or in a batch being staged.
void addLines(TestFixture& fx, const QString& table, const QString& owner, int count, int quantity = 99999,
    qint64 price = kTopPrice)
{
    const bool staged = table == QStringLiteral("ftxhmxlsb2");
    for (int i = 0; i < count; ++i)
        fx.exec(
            QStringLiteral("insert into %1(fjh,fjmc,zdlsh,reallsh,xmmc,xmmcbz,dw,sl,yfhdj,zkdj,xsje,zkhje,zkd%2) "
                           "values('A01','A01包厢','XH1','XH1','可乐','可乐','瓶',:sl,:p,:p,:a,:a,10%3)")
                .arg(table, staged ? QStringLiteral(",ckbs") : QString(), staged ? QStringLiteral(",:o") : QString()),
            {{"sl", quantity}, {"p", price}, {"a", QVariant::fromValue(qint64(quantity) * price)}, {"o", owner}});
}

} // namespace

class TestRoomTotals : public QObject {
    Q_OBJECT

    // A01 occupied with 92 lines at the edges: one more such line would not add up in Money.
    static void seed(TestFixture& fx)
    {
        fx.loginAs(QStringLiteral("zhang"), QStringLiteral("张三"));
        AddRoom(fx, {QStringLiteral("A01"), QStringLiteral("大包"), RoomStateWord(RoomState::Occupied)});
        AddRoom(fx, {QStringLiteral("B02"), QStringLiteral("中包"), RoomStateWord(RoomState::Occupied)});
        fx.exec("update ftb set zdlsh='XH'||iid");
        AddItem(fx, QStringLiteral("可乐"), QStringLiteral("KL"), 99999999.99);
        fx.exec("insert into tcmlb(tcmc, tcje) values('大套餐', 5)");
        fx.exec("insert into tcszb(tcmc, xmmc, sl, yfhdj, dl) values('大套餐', '可乐', 99999, :yfhdj, '吧台')",
            {{"yfhdj", kTopPrice}});
        addLines(fx, QStringLiteral("ftxhmxlsb"), {}, 92);
    }

private Q_SLOTS:
    void changesBeyondMoneyAreRefused_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("consumption entry") << "entry";
        QTest::newRow("quantity") << "quantity";
        QTest::newRow("price") << "price";
        QTest::newRow("package") << "package";
        QTest::newRow("batch line") << "stage";
        QTest::newRow("batch saved") << "batch";
        QTest::newRow("merge") << "merge";
    }
    void changesBeyondMoneyAreRefused()
    {
        QFETCH(QString, change);
        TestFixture fx;
        seed(fx);
        std::unique_ptr<ConsumptionDialog> entry;
        if (change == "entry") {
            entry = std::make_unique<ConsumptionDialog>();
            Control<QLineEdit>(entry.get(), "Edit3")->setText(QStringLiteral("A01"));
            entry->show();
            entry->prepare();
        }
        // A small line that the change makes large.
        if (change == "quantity")
            addLines(fx, "ftxhmxlsb", {}, 1, 1);
        if (change == "price")
            addLines(fx, "ftxhmxlsb", {}, 1, 99999, 10000);
        if (change == "stage") // the batch's own total
            addLines(fx, "ftxhmxlsb2", "w1", 92);
        if (change == "batch")
            addLines(fx, "ftxhmxlsb2", "w1", 1);
        if (change == "merge") {
            addLines(fx, "ftxhmxlsb", {}, 1);
            fx.exec("update ftxhmxlsb set fjh='B02' where iid=(select max(iid) from ftxhmxlsb)");
        }
        const qint64 last = fx.scalar("select max(iid) from ftxhmxlsb").toLongLong();
        const QString before = EveryTableText();
        QString refusal;
        try {
            if (change == "entry") {
                Control<QLineEdit>(entry.get(), "Edit1")->setText(QStringLiteral("KL"));
                Control<QLineEdit>(entry.get(), "Edit2")->setText(QStringLiteral("99999"));
                Control<QPushButton>(entry.get(), "spSkinButton1")->click();
                QCOMPARE(fx.prompts.texts(), QStringList {kRefusal}); // once, and in Chinese
                refusal = fx.prompts.last();
            } else if (change == "quantity") {
                ChangeLineQuantity(last, 99999);
            } else if (change == "price") {
                ChangeLinePrice(last, Money::fromRaw(kTopPrice));
            } else if (change == "package") {
                refusal = lineops::AddPackage("A01", "大套餐", "1", false);
            } else if (change == "stage" || change == "batch") {
                const batchops::Item cola {"可乐", "瓶", "吧台", "饮料", "KL", Money::fromRaw(kTopPrice)};
                if (change == "stage")
                    refusal = batchops::StageLine({"w1", "A01", "A01包厢", "", cola, "99999", "", ""});
                else
                    refusal = batchops::SaveBatch("w1", "A01", "A01包厢");
            } else {
                refusal = MergeRooms("B02", "A01").message;
            }
        } catch (const FrontdeskRefusal& r) {
            refusal = r.text();
        }
        QCOMPARE(refusal, kRefusal);
        QCOMPARE(EveryTableText(), before);
    }

    // Up to the edge the room takes its lines and shows its total.
    void linesUpToTheEdgeAreTaken()
    {
        TestFixture fx;
        seed(fx);
        QVERIFY(RoomTotalsRefusal("A01").isEmpty());
        QCOMPARE(RoomTotal("A01"), Money::fromRaw(92 * kTopAmount));
        // Signs count by their size: a return does not make room for more.
        addLines(fx, "ftxhmxlsb", {}, 1, -99999);
        QCOMPARE(RoomTotalsRefusal("A01"), kRefusal);
        QVERIFY(RoomTotalsRefusal("B02").isEmpty());
    }
};

KARVEX_TEST(TestRoomTotals)
#include "test_room_totals.moc"
