// The consumption screen's return, give-away, package, batch and print buttons reach their dialogs.
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/db.h"
#include "frontdesk/batch_cashier.h"
#include "frontdesk/consumption_entry.h"
#include "frontdesk/line_dialogs.h"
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
    s->Edit3->setText("A01");
    s->GroupBox2->setTitle("A01 豪华->消费清单");
    s->prepare();
    s->DBGrid1->selectRow(0);
    s->DBGrid1->setCurrentIndex(s->DBGrid1->model()->index(0, 1));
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
        QString shownName, shownPrice;
        fx.prompts.onDialog([&](QDialog* d) {
            auto* r = qobject_cast<ReturnDialog*>(d);
            if (!r)
                return int(QDialog::Rejected);
            shownName = r->Edit1->text();
            shownPrice = r->Edit2->text();
            r->Edit3->setText("1");
            r->ComboBox1->setEditText("太冰");
            r->BitBtn1->click();
            return r->result();
        });
        QTest::mouseClick(s->spSkinButton3, Qt::LeftButton);
        QCOMPARE(shownName, QStringLiteral("啤酒"));
        QCOMPARE(shownPrice, QStringLiteral("10.00"));
        QCOMPARE(fx.count("ftxhmxlsb", "xmmcbz='啤酒(退单)' and sl=-1"), 1);

        s->DBGrid1->setCurrentIndex(s->DBGrid1->model()->index(0, 1));
        fx.prompts.onDialog([](QDialog* d) {
            auto* z = qobject_cast<GiveAwayDialog*>(d);
            if (!z)
                return int(QDialog::Rejected);
            z->BitBtn1->click();
            return z->result();
        });
        QTest::mouseClick(s->spSkinButton5, Qt::LeftButton);
        QCOMPARE(fx.count("ftxhmxlsb", "xmmcbz='啤酒(赠送)' and xsje=0"), 1);

        fx.prompts.onDialog([](QDialog* d) {
            auto* t = qobject_cast<PackageDialog*>(d);
            if (!t)
                return int(QDialog::Rejected);
            t->ComboBox1->setCurrentIndex(0);
            t->BitBtn1->click();
            return t->result();
        });
        QTest::mouseClick(s->spSkinButton4, Qt::LeftButton);
        QCOMPARE(fx.count("ftxhmxlsb", "xmmc='可乐' and sl=2 and xsje=80000"), 1);
        QCOMPARE(s->DBGrid1->model()->rowCount(), 3);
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
            given << b->Edit4->text() << b->Edit5->text() << b->Edit9->text();
            b->Edit1->setText("kl");
            b->BitBtn7->click();
            b->Edit2->setText("4");
            b->BitBtn1->click();
            b->BitBtn5->click();
            return b->result();
        });
        QTest::mouseClick(s->BitBtn2, Qt::LeftButton);
        QCOMPARE(given, QStringList({"A01", "A01 豪华", "小李"}));
        QCOMPARE(fx.count("ftxhmxlsb", "xmmc='可乐' and sl=4 and fjmc='A01 豪华'"), 1);
        QCOMPARE(fx.count("ftxhmxlsb2"), 0);

        QStringList titles;
        SetReportHook([&](BandedReport& r, ReportOutput) {
            titles << r.title();
            return true;
        });
        QTest::mouseClick(s->spSkinButton6, Qt::LeftButton);
        s->KitchenPrintClick();  // no kitchen lines: a message, no ticket
        fx.exec("update ftxhmxlsb set dl='收银台' where xmmc='可乐'");
        s->KitchenPrintClick();
        SetReportHook({});
        QCOMPARE(titles, QStringList({"预打印结算单", "厨部报表"}));
        QVERIFY(fx.prompts.saw("没有您需要打印的数据！"));
        QCOMPARE(fx.count("ftxhmxlsb", "dyf='否'"), 0);
    }
};

KARVEX_TEST(TestConsumptionButtons)
#include "test_consumption_buttons.moc"
