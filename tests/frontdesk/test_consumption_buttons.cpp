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
void seed(TestFixture& fx)
{
    fx.exec("insert into ftb(fjh, fjmc, fjzt, zdlsh, xhrs, fwy) values('A01', 'A01 豪华', '占用', 'XH1', 2, '小李')");
    fx.exec("insert into ftxhmxlsb(xh, fjh, fjmc, zdlsh, reallsh, xmmc, xmmcbz, sl, yfhdj, xsje, zkhje, zkd, dl, dyf) "
            "values(1, 'A01', 'A01 豪华', 'XH1', 'XH1', '啤酒', '啤酒', 3, 100000, 300000, 300000, 10, '吧台', '否')");
    fx.exec("insert into sfxmb(xmmc, dl, xl, dw, yhhdj, Pyjsm) values('可乐', '吧台', '饮料', '听', 50000, 'KL')");
    fx.exec("insert into tcmlb(tcmc, tcje) values('小套餐', 5)");
    fx.exec("insert into tcszb(tcmc, xmmc, sl, yfhdj, dl) values('小套餐', '可乐', 2, 40000, '吧台')");
}

std::unique_ptr<ConsumptionDialog> openScreen()
{
    auto s = std::make_unique<ConsumptionDialog>();
    s->m_roomEdit->setText("A01");
    s->m_linesBox->setTitle("A01 豪华->消费清单");
    s->prepare();
    s->m_linesGrid->selectRow(0);
    s->m_linesGrid->setCurrentIndex(s->m_linesGrid->model()->index(0, 1));
    return s;
}
} // namespace

class TestConsumptionButtons : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void returnGiveAwayAndPackageFromTheScreen()
    {
        TestFixture fx;
        seed(fx);
        auto s = openScreen();
        QString shownName, shownPrice, shownQuantity;
        fx.prompts.onDialog([&](QDialog* d) {
            auto* r = qobject_cast<ReturnDialog*>(d);
            if (!r)
                return int(QDialog::Rejected);
            shownName = r->m_itemEdit->text();
            shownPrice = r->m_priceEdit->text();
            shownQuantity = r->m_quantityEdit->text();
            r->m_quantityEdit->setText("1");
            r->m_reasonCombo->setEditText("太冰");
            r->m_okButton->click();
            return r->result();
        });
        QTest::mouseClick(s->m_returnButton, Qt::LeftButton);
        QCOMPARE(shownName, QStringLiteral("啤酒"));
        QCOMPARE(shownPrice, QStringLiteral("10.00"));
        QCOMPARE(shownQuantity, QStringLiteral("3")); // the line's quantity
        QCOMPARE(fx.count("ftxhmxlsb", "xmmcbz='啤酒(退单)' and sl=-1"), 1);

        // Dialog responders queue up: one only where the dialog opens.
        const auto giveAway = [&](int row, bool opens) {
            s->m_linesGrid->setCurrentIndex(s->m_linesGrid->model()->index(row, 1));
            if (opens) {
                fx.prompts.onDialog([](QDialog* d) {
                    auto* z = qobject_cast<GiveAwayDialog*>(d);
                    if (!z)
                        return int(QDialog::Rejected);
                    z->m_okButton->click();
                    return z->result();
                });
            }
            QTest::mouseClick(s->m_giveAwayButton, Qt::LeftButton);
        };
        // The returned beer must stay covered by the beer sold.
        giveAway(0, false);
        QCOMPARE(fx.prompts.last(), QStringLiteral("项目名称为：啤酒已经退单了！"));
        QCOMPARE(fx.count("ftxhmxlsb", "xmmcbz like '%赠送%'"), 0);

        fx.prompts.onDialog([](QDialog* d) {
            auto* t = qobject_cast<PackageDialog*>(d);
            if (!t)
                return int(QDialog::Rejected);
            t->m_packageCombo->setCurrentIndex(0);
            t->m_okButton->click();
            return t->result();
        });
        QTest::mouseClick(s->m_packageButton, Qt::LeftButton);
        QCOMPARE(fx.count("ftxhmxlsb", "xmmc='可乐' and sl=2 and xsje=80000"), 1);
        giveAway(2, true);
        QCOMPARE(fx.count("ftxhmxlsb", "xmmcbz='可乐(赠送)' and xsje=0"), 1);
        QCOMPARE(s->m_linesGrid->model()->rowCount(), 3);
    }

    // The display name is editable in the grid; the kind the line was made with still decides.
    void renamedLinesKeepTheirKind_data()
    {
        QTest::addColumn<int>("row"); // 0: the beer sold, 1: its return
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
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
        QTest::newRow("sale renamed to a give-away, deleted") << 0 << "啤酒(赠送)"
                                                              << "delete"
                                                              << "" << returned << "20";
        QTest::newRow("sale renamed to a return, new quantity") << 0 << "啤酒(退单)"
                                                                << "quantity"
                                                                << "2"
                                                                << ""
                                                                << "10";
    }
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
            r->m_quantityEdit->setText("1");
            r->m_okButton->click();
            return r->result();
        });
        QTest::mouseClick(s->m_returnButton, Qt::LeftButton);
        QCOMPARE(s->lines()->rowCount(), 2);
        const qint64 iid = s->lines()->iidAt(row);
        const QString kind = fx.scalar("select mxlx from ftxhmxlsb where iid=:i", {{"i", iid}}).toString();

        QVERIFY(s->lines()->setData(s->lines()->index(row, RoomLinesModel::columnOf("xmmcbz")), name));
        QCOMPARE(fx.scalar("select xmmcbz || mxlx from ftxhmxlsb where iid=:i", {{"i", iid}}).toString(), name + kind);
        s->m_linesGrid->setCurrentIndex(s->lines()->index(row, 1));
        fx.prompts.clear();
        if (action == "quantity") {
            fx.prompts.onDialog([typed](QDialog* d) {
                auto* q = qobject_cast<QuantityEditDialog*>(d);
                q->m_newValueEdit->setText(typed);
                q->m_okButton->click();
                return q->result();
            });
            s->findChild<QAction*>("N1")->trigger();
        } else if (action == "return") {
            QTest::mouseClick(s->m_returnButton, Qt::LeftButton);
        } else if (action == "give away") {
            QTest::mouseClick(s->m_giveAwayButton, Qt::LeftButton);
        } else {
            s->deleteCurrentLine();
        }
        QCOMPARE(fx.prompts.texts().filter("已经"), message.isEmpty() ? QStringList() : QStringList {message});
        QCOMPARE(fx.count("ftxhmxlsb"), 2);
        QCOMPARE(s->m_totalLabel->text(), total);
        QCOMPARE(fx.scalar("select mxlx from ftxhmxlsb where iid=:i", {{"i", iid}}).toString(), kind);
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
            given << b->m_roomEdit->text() << b->m_roomLabelEdit->text() << b->m_salesmanEdit->text();
            b->m_searchEdit->setText("kl");
            b->m_chooseButton->click();
            b->m_quantityEdit->setText("4");
            b->m_stageButton->click();
            b->m_saveBatchButton->click();
            return b->result();
        });
        QTest::mouseClick(s->m_batchCashierButton, Qt::LeftButton);
        QCOMPARE(given, QStringList({"A01", "A01 豪华", "小李"}));
        QCOMPARE(fx.count("ftxhmxlsb", "xmmc='可乐' and sl=4 and fjmc='A01 豪华'"), 1);
        QCOMPARE(fx.count("ftxhmxlsb2"), 0);

        QStringList titles;
        SetReportHook([&](BandedReport& r, ReportOutput) {
            titles << r.title();
            return true;
        });
        QTest::mouseClick(s->m_statementButton, Qt::LeftButton);
        s->printKitchenTicket(); // no kitchen lines: a message, no ticket
        fx.exec("update ftxhmxlsb set dl='收银台' where xmmc='可乐'");
        s->printKitchenTicket();
        SetReportHook({});
        QCOMPARE(titles, QStringList({"预打印结算单", "厨部报表"}));
        QVERIFY(fx.prompts.saw("没有您需要打印的数据！"));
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
        if (print == "statement")
            fx.exec("delete from ftxhmxlsb");
        auto s = openScreen();
        int reports = 0;
        SetReportHook([&](BandedReport&, ReportOutput) {
            ++reports;
            return true;
        });
        if (print == "statement")
            QTest::mouseClick(s->m_statementButton, Qt::LeftButton);
        else if (print == "voucher")
            QTest::mouseClick(s->m_voucherReprintButton, Qt::LeftButton);
        else if (print == "kitchen")
            s->printKitchenTicket();
        else if (print == "kitchenLine")
            s->printLineKitchenTicket();
        else
            QTest::mouseClick(BatchCashierDialog(s.get()).m_previewButton, Qt::LeftButton);
        SetReportHook({});
        QCOMPARE(reports, 0);
        QCOMPARE(fx.prompts.texts(), QStringList {"没有您需要打印的数据！"});
    }
};

KARVEX_TEST(TestConsumptionButtons)
#include "test_consumption_buttons.moc"
