// The consumption screen's return, give-away, package, batch and print buttons reach their dialogs.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/db.h"
#include "frontdesk/batch_cashier.h"
#include "frontdesk/consumption_entry.h"
#include "frontdesk/line_dialogs.h"
#include "frontdesk/line_edit_dialogs.h"
#include "frontdesk/room_lines_model.h"
#include "platform/report/report.h"
#include "support/fixture.h"

namespace {
// Leaves one room with one beer line, plus the item and the package the other tests add from.
// Money columns hold ten-thousandths of a yuan: the price 100000 shows as 10.00, and 3 of them
// make the amount 300000.
void seed(TestFixture& fx)
{
    fx.exec("insert into ftb(fjh, fjmc, fjzt, zdlsh, xhrs, fwy) values('A01', 'A01 豪华', '占用', 'XH1', 2, '小李')");
    // The line belongs to 吧台 and is not yet printed (dyf 否). The kitchen print tests rely on both:
    // with this line alone there is nothing for the kitchen.
    fx.exec("insert into ftxhmxlsb(xh, fjh, fjmc, zdlsh, reallsh, xmmc, xmmcbz, sl, yfhdj, xsje, zkhje, zkd, dl, dyf) "
            "values(1, 'A01', 'A01 豪华', 'XH1', 'XH1', '啤酒', '啤酒', 3, 100000, 300000, 300000, 10, '吧台', '否')");
    fx.exec("insert into sfxmb(xmmc, dl, xl, dw, yhhdj, Pyjsm) values('可乐', '吧台', '饮料', '听', 50000, 'KL')");
    fx.exec("insert into tcmlb(tcmc, tcje) values('小套餐', 5)");
    // The package sells the cola at 40000 although the item itself costs 50000, so the amount of
    // an added line tells which of the two prices was used.
    fx.exec("insert into tcszb(tcmc, xmmc, sl, yfhdj, dl) values('小套餐', '可乐', 2, 40000, '吧台')");
}

// The room's lines the grid "DBGrid1" shows.
RoomLinesModel* Lines(const ConsumptionDialog& s)
{
    return ShownModel<RoomLinesModel>(&s, "DBGrid1");
}

// Builds the screen for A01 with its first line current. The caller owns the dialog, and models
// fetched from its grids may be used no longer than it lives.
std::unique_ptr<ConsumptionDialog> openScreen()
{
    auto s = std::make_unique<ConsumptionDialog>();
    Control<QLineEdit>(s.get(), "Edit3")->setText("A01");
    Control<QGroupBox>(s.get(), "GroupBox2")->setTitle("A01 豪华->消费清单");
    // The room code and the list title are filled in first, so that prepare() finds them in place.
    s->prepare();
    // A room without lines passes here too: selectRow ignores a row that does not exist. The
    // statement case of printsWithNothingToPrintSaySo opens the screen that way.
    Control<QTableView>(s.get(), "DBGrid1")->selectRow(0);
    Control<QTableView>(s.get(), "DBGrid1")
        ->setCurrentIndex(Control<QTableView>(s.get(), "DBGrid1")->model()->index(0, 1));
    return s;
}
} // namespace

// Each test builds its own fixture and screen. Where a click opens a dialog, the responder is
// queued before the click, because the checks right after it already expect the dialog to be
// answered.
class TestConsumptionButtons : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The steps build on each other: the return adds row 1, the package adds row 2, and the last
    // give-away works on row 2. Changing the order changes the row numbers used below.
    void returnGiveAwayAndPackageFromTheScreen()
    {
        TestFixture fx;
        seed(fx);
        auto s = openScreen();
        // The responder only copies the texts out, and they are compared after the click. QCOMPARE
        // contains a bare return, which does not compile in a lambda that returns int.
        QString shownName, shownPrice, shownQuantity;
        fx.prompts.onDialog([&](QDialog* d) {
            // Any other dialog makes the cast null. It is then rejected, and the comparisons below
            // fail instead of a null pointer being used.
            auto* r = qobject_cast<ReturnDialog*>(d);
            if (!r)
                return int(QDialog::Rejected);
            shownName = Control<QLineEdit>(r, "Edit1")->text();
            shownPrice = Control<QLineEdit>(r, "Edit2")->text();
            shownQuantity = Control<QLineEdit>(r, "Edit3")->text();
            Control<QLineEdit>(r, "Edit3")->setText("1");
            Control<QComboBox>(r, "ComboBox1")->setEditText("太冰");
            Control<QPushButton>(r, "BitBtn1")->click();
            // Hands back the result the dialog set itself, so input refused by the button does not
            // pass for an accepted dialog.
            return r->result();
        });
        QTest::mouseClick(Control<QPushButton>(s.get(), "spSkinButton3"), Qt::LeftButton);
        QCOMPARE(shownName, QStringLiteral("啤酒"));
        QCOMPARE(shownPrice, QStringLiteral("10.00"));
        QCOMPARE(shownQuantity, QStringLiteral("3")); // the line's quantity
        // The return is a line of its own with quantity -1; the sale of 3 stays beside it.
        QCOMPARE(fx.count("ftxhmxlsb", "xmmcbz='啤酒(退单)' and sl=-1"), 1);

        // Dialog responders queue up: one only where the dialog opens.
        const auto giveAway = [&](int row, bool opens) {
            Control<QTableView>(s.get(), "DBGrid1")
                ->setCurrentIndex(Control<QTableView>(s.get(), "DBGrid1")->model()->index(row, 1));
            // A responder queued for a refused give-away would be left over for the package
            // dialog, where its cast fails and the package would be rejected.
            if (opens) {
                fx.prompts.onDialog([](QDialog* d) {
                    auto* z = qobject_cast<GiveAwayDialog*>(d);
                    if (!z)
                        return int(QDialog::Rejected);
                    Control<QPushButton>(z, "BitBtn1")->click();
                    return z->result();
                });
            }
            QTest::mouseClick(Control<QPushButton>(s.get(), "spSkinButton5"), Qt::LeftButton);
        };
        // The returned beer must stay covered by the beer sold.
        giveAway(0, false);
        QCOMPARE(fx.prompts.last(), QStringLiteral("项目名称为：啤酒已经退单了！"));
        // With the 3 beers given away, the one returned would have no sale behind it, so nothing
        // may have been stored.
        QCOMPARE(fx.count("ftxhmxlsb", "xmmcbz like '%赠送%'"), 0);

        fx.prompts.onDialog([](QDialog* d) {
            auto* t = qobject_cast<PackageDialog*>(d);
            if (!t)
                return int(QDialog::Rejected);
            Control<QComboBox>(t, "ComboBox1")->setCurrentIndex(0);
            Control<QPushButton>(t, "BitBtn1")->click();
            return t->result();
        });
        QTest::mouseClick(Control<QPushButton>(s.get(), "spSkinButton4"), Qt::LeftButton);
        // 2 at the package price of 40000 make 80000; the item's own price would have made 100000.
        QCOMPARE(fx.count("ftxhmxlsb", "xmmc='可乐' and sl=2 and xsje=80000"), 1);
        // Row 2 is the cola, after the beer sold and its return.
        giveAway(2, true);
        QCOMPARE(fx.count("ftxhmxlsb", "xmmcbz='可乐(赠送)' and xsje=0"), 1);
        // Still 3 rows: giving away changes the line itself, unlike a return, which adds one.
        QCOMPARE(Control<QTableView>(s.get(), "DBGrid1")->model()->rowCount(), 3);
    }

    // The display name is editable in the grid; the kind the line was made with still decides.
    void renamedLinesKeepTheirKind_data()
    {
        QTest::addColumn<int>("row"); // 0: the beer sold, 1: its return
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // The total starts at 20 after the return: 3 beers at 10 less 1 at 10. A refused action
        // must leave it there.
        QTest::addColumn<QString>("total");
        const QString returned = QStringLiteral("项目名称为：啤酒已经退单了！");
        QTest::newRow("return renamed to a sale, new quantity") << 1 << "啤酒"
                                                                << "quantity"
                                                                << "-10" << returned << "20";
        QTest::newRow("return renamed to a sale, returned") << 1 << "啤酒"
                                                            << "return"
                                                            << "" << returned << "20";
        QTest::newRow("return renamed to a sale, given away") << 1 << "啤酒"
                                                              << "give away"
                                                              << "" << returned << "20";
        // The sale cannot go while its return remains, and the new name does not turn it into a
        // give-away that could.
        QTest::newRow("sale renamed to a give-away, deleted") << 0 << "啤酒(赠送)"
                                                              << "delete"
                                                              << "" << returned << "20";
        // This change is allowed, since 2 sold still cover the 1 returned: 2 times 10 less 10
        // leaves 10. The empty message means that no refusal is expected.
        QTest::newRow("sale renamed to a return, new quantity") << 0 << "啤酒(退单)"
                                                                << "quantity"
                                                                << "2"
                                                                << ""
                                                                << "10";
    }
    // Returns one beer, renames the row under test, runs the action on it and checks that the
    // stored kind in mxlx, not the new name, decided the outcome.
    void renamedLinesKeepTheirKind()
    {
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(QString, action);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, total);
        TestFixture fx;
        seed(fx);
        auto s = openScreen();
        fx.prompts.onDialog([](QDialog* d) {
            auto* r = qobject_cast<ReturnDialog*>(d);
            Control<QLineEdit>(r, "Edit3")->setText("1");
            Control<QPushButton>(r, "BitBtn1")->click();
            return r->result();
        });
        QTest::mouseClick(Control<QPushButton>(s.get(), "spSkinButton3"), Qt::LeftButton);
        QCOMPARE(Lines(*s)->rowCount(), 2);
        // The key is taken before the rename, so that the later queries find the same line
        // whatever it is called.
        const qint64 iid = Lines(*s)->iidAt(row);
        const QString kind = fx.scalar("select mxlx from ftxhmxlsb where iid=:iid", {{"iid", iid}}).toString();

        QVERIFY(Lines(*s)->setData(Lines(*s)->index(row, RoomLinesModel::columnOf("xmmcbz")), name));
        // Joining both columns checks in one go that the name changed and the kind did not. A null
        // in either would make the whole result null and fail the comparison.
        QCOMPARE(
            fx.scalar("select xmmcbz || mxlx from ftxhmxlsb where iid=:iid", {{"iid", iid}}).toString(), name + kind);
        Control<QTableView>(s.get(), "DBGrid1")->setCurrentIndex(Lines(*s)->index(row, 1));
        // Forgets the messages of the setup, so the filter further down sees those of the action
        // alone.
        fx.prompts.clear();
        if (action == "quantity") {
            fx.prompts.onDialog([typed](QDialog* d) {
                auto* q = qobject_cast<QuantityEditDialog*>(d);
                Control<QLineEdit>(q, "Edit3")->setText(typed);
                Control<QPushButton>(q, "BitBtn1")->click();
                return q->result();
            });
            s->findChild<QAction*>("N1")->trigger();
        } else if (action == "return") {
            // No responder is queued here or for the give-away, because the refusal has to come
            // before a dialog opens.
            QTest::mouseClick(Control<QPushButton>(s.get(), "spSkinButton3"), Qt::LeftButton);
        } else if (action == "give away") {
            QTest::mouseClick(Control<QPushButton>(s.get(), "spSkinButton5"), Qt::LeftButton);
        } else {
            s->deleteCurrentLine();
        }
        // Keeps just the refusals containing 已经, so another message, such as a question before
        // deleting, does not disturb the comparison.
        QCOMPARE(fx.prompts.texts().filter("已经"), message.isEmpty() ? QStringList() : QStringList {message});
        QCOMPARE(fx.count("ftxhmxlsb"), 2);
        QCOMPARE(Control<QLabel>(s.get(), "lhj")->text(), total);
        QCOMPARE(fx.scalar("select mxlx from ftxhmxlsb where iid=:iid", {{"iid", iid}}).toString(), kind);
    }

    void batchCashierAndPrints()
    {
        TestFixture fx;
        seed(fx);
        auto s = openScreen();
        QStringList given;
        fx.prompts.onDialog([&](QDialog* d) {
            auto* b = qobject_cast<BatchCashierDialog*>(d);
            if (!b)
                return int(QDialog::Rejected);
            given << Control<QLineEdit>(b, "Edit4")->text() << Control<QLineEdit>(b, "Edit5")->text()
                  << Control<QLineEdit>(b, "Edit9")->text();
            // The lower-case code must find the item stored as KL. The item is picked and given
            // its quantity before BitBtn5 closes the batch.
            Control<QLineEdit>(b, "Edit1")->setText("kl");
            Control<QPushButton>(b, "BitBtn7")->click();
            Control<QLineEdit>(b, "Edit2")->setText("4");
            Control<QPushButton>(b, "BitBtn1")->click();
            Control<QPushButton>(b, "BitBtn5")->click();
            return b->result();
        });
        QTest::mouseClick(Control<QPushButton>(s.get(), "BitBtn2"), Qt::LeftButton);
        QCOMPARE(given, QStringList({"A01", "A01 豪华", "小李"}));
        QCOMPARE(fx.count("ftxhmxlsb", "xmmc='可乐' and sl=4 and fjmc='A01 豪华'"), 1);
        // The batch's line is in ftxhmxlsb by now, and ftxhmxlsb2 must hold nothing.
        QCOMPARE(fx.count("ftxhmxlsb2"), 0);

        QStringList titles;
        // The hook stands in for the output and notes each report's title. It refers to a local
        // list, so it has to be removed before this test ends.
        SetReportHook([&](BandedReport& r, ReportOutput) {
            titles << r.title();
            return true;
        });
        QTest::mouseClick(Control<QPushButton>(s.get(), "spSkinButton6"), Qt::LeftButton);
        s->printKitchenTicket(); // no kitchen lines: a message, no ticket
        // Moves the cola to 收银台, which makes it a kitchen line, so the second call has something
        // to print.
        fx.exec("update ftxhmxlsb set dl='收银台' where xmmc='可乐'");
        s->printKitchenTicket();
        SetReportHook({});
        // Two titles for three print calls: the first kitchen call produced no report.
        QCOMPARE(titles, QStringList({"预打印结算单", "厨部报表"}));
        QVERIFY(fx.prompts.saw("没有您需要打印的数据！"));
        // The beer counts as printed as well, although its dl is still 吧台.
        QCOMPARE(fx.count("ftxhmxlsb", "dyf='否'"), 0);
    }

    // Every print of the screen and of the batch window says so when it finds nothing.
    void printsWithNothingToPrintSaySo_data()
    {
        QTest::addColumn<QString>("print");
        QTest::newRow("结帐前打印") << "statement";
        QTest::newRow("临时收银重打印") << "voucher";
        QTest::newRow("厨部打印") << "kitchen";
        QTest::newRow("单条厨部打印") << "kitchenLine";
        QTest::newRow("分批打印预览") << "batch";
    }

    void printsWithNothingToPrintSaySo()
    {
        QFETCH(QString, print);
        TestFixture fx;
        seed(fx); // one bar line: not ticked, not for the kitchen
        // Deleted before the screen opens, so that the list is loaded empty. The other cases keep
        // the beer line, which their prints have to pass over.
        if (print == "statement")
            fx.exec("delete from ftxhmxlsb");
        auto s = openScreen();
        int reports = 0;
        SetReportHook([&](BandedReport&, ReportOutput) {
            ++reports;
            return true;
        });
        if (print == "statement")
            QTest::mouseClick(Control<QPushButton>(s.get(), "spSkinButton6"), Qt::LeftButton);
        else if (print == "voucher")
            QTest::mouseClick(Control<QPushButton>(s.get(), "spSkinButton8"), Qt::LeftButton);
        else if (print == "kitchen")
            s->printKitchenTicket();
        else if (print == "kitchenLine")
            s->printLineKitchenTicket();
        else {
            // The batch window is used without being run as a modal dialog. It is destroyed at the
            // end of this block, before the screen that is its parent.
            BatchCashierDialog batch(s.get());
            QTest::mouseClick(Control<QPushButton>(&batch, "BitBtn4"), Qt::LeftButton);
        }
        // Removed ahead of the checks, because a failing QCOMPARE leaves the function at once and
        // the hook would keep a reference to a dead counter.
        SetReportHook({});
        QCOMPARE(reports, 0);
        // Comparing the whole list also rules out a second message.
        QCOMPARE(fx.prompts.texts(), QStringList {"没有您需要打印的数据！"});
    }
};

KARVEX_TEST(TestConsumptionButtons)
#include "test_consumption_buttons.moc"
