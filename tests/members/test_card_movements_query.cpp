// The recharge, refund, loss and reissue lists.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "members/card_movements_query.h"
#include "members/card_query_support.h"
#include "members_test_support.h"
#include "platform/report/report.h"
#include "platform/widgets/dialogs.h"

namespace {
void addVoucher(TestFixture& fx, const QString& no, const QString& card, const QString& name, double cash,
    const QString& day, const QString& issue, const QString& branch = "01")
{
    fx.exec("insert into czpzb(czpzh,khkh,khmc,xsje,czje,yye,xye,czrq,jsr,dczrq,fkbz,fd) "
            "values(:no,:card,:name,:cash,:cash,0,:cash,:at,'张三',:day,:issue,:fd)",
        {{"no", no}, {"card", card}, {"name", name}, {"cash", qint64(cash * 10000)}, {"at", day + " 11:00:00"},
            {"day", day}, {"issue", issue}, {"fd", branch}});
}

QStringList column(DisplayModel* m, const char* field)
{
    QStringList l;
    for (int r = 0; r < m->rowCount(); ++r)
        l << m->rawValue(r, field).toString();
    return l;
}
} // namespace

class TestCardMovementsQuery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recharges_data()
    {
        QTest::addColumn<QStringList>("fields"); // card, name, from, to, branch
        QTest::addColumn<QStringList>("vouchers");
        QTest::addColumn<QStringList>("totals");
        QTest::addColumn<QString>("message");
        QTest::newRow("opening: today") << QStringList {"", "", "2026-12-20", "2026-12-20", ""}
                                        << QStringList {"V3", "V4"} << QStringList {"0", "37.5", "37.5"} << "";
        QTest::newRow("issue and recharges")
            << QStringList {"", "", "2026-12-19", "2026-12-20", ""} << QStringList {"V2", "V3", "V4"}
            << QStringList {"1250", "37.5", "1287.5"} << "";
        QTest::newRow("card prefix and name") << QStringList {"8", "张", "", "", ""} << QStringList {"V1", "V2"}
                                              << QStringList {"1250", "100", "1350"} << "";
        QTest::newRow("branch") << QStringList {"", "", "", "", "02"} << QStringList {"V4"}
                                << QStringList {"0", "12.5", "12.5"} << "";
        QTest::newRow("nothing") << QStringList {"7", "", "", "", ""} << QStringList {} << QStringList {"0", "0", "0"}
                                 << "没有您需要查询的数据1";
        QTest::newRow("bad date") << QStringList {"", "", "2026-12-32", "", ""} << QStringList {}
                                  << QStringList {"", "", ""} << "日期从：日期格式不对，应为yyyy-mm-dd！";
    }
    void recharges()
    {
        QFETCH(QStringList, fields);
        QFETCH(QStringList, vouchers);
        QFETCH(QStringList, totals);
        QFETCH(QString, message);
        TestFixture fx;
        addVoucher(fx, "V1", "801", "张一", 100, "2026-12-18", "否");
        addVoucher(fx, "V2", "802", "张二", 1250, "2026-12-19", "是");
        addVoucher(fx, "V3", "901", "李三", 25, "2026-12-20", "否");
        addVoucher(fx, "V4", "902", "王四", 12.5, "2026-12-20", "否", "02");
        RechargeQueryWindow w;
        QCOMPARE(w.m_fromField->text(), QStringLiteral("2026-12-20"));
        w.m_cardEdit->setText(fields[0]);
        w.m_nameEdit->setText(fields[1]);
        w.m_fromField->setText(fields[2]);
        w.m_toField->setText(fields[3]);
        w.m_branchEdit->setText(fields[4]);
        w.m_queryButton->click();
        QCOMPARE(fx.prompts.last(), message);
        QStringList shown = column(w.model(), "czpzh");
        shown.sort();
        QCOMPARE(shown, vouchers);
        QCOMPARE((QStringList {w.m_totals->value(0), w.m_totals->value(1), w.m_totals->value(2)}), totals);
    }

    void rechargeReportAndEmptyAfterFound()
    {
        TestFixture fx;
        addVoucher(fx, "V1", "801", "张一", 100, "2026-12-20", "是");
        addVoucher(fx, "V2", "802", "张二", 20.5, "2026-12-20", "否");
        RechargeQueryWindow w;
        QStringList printed;
        SetReportHook([&](BandedReport& r, ReportOutput) {
            printed = r.textLines();
            return true;
        });
        w.m_printButton->click();
        QVERIFY(printed.isEmpty());
        w.m_queryButton->click();
        w.m_printButton->click();
        SetReportHook({});
        const QString all = printed.join('\n');
        QVERIFY2(all.contains(QStringLiteral("充值查询报表")), qPrintable(all));
        QVERIFY(all.contains(QStringLiteral("充值合计: 120.50")));
        QVERIFY(all.contains(QStringLiteral("打印日期 2026-12-20 21:05:09")));

        w.m_cardEdit->setText("9");
        w.m_queryButton->click();
        QCOMPARE(w.m_totals->value(0), QStringLiteral("0"));
        QCOMPARE(w.model()->rowCount(), 0);
    }

    void refunds()
    {
        TestFixture fx;
        fx.exec("insert into tkb(khkh,khmc,tkje,tkrq,czy) values('123','甲',1005000,'2026-12-19','张三'),"
                "('1234','乙',200000,'2026-12-20','张三'),('123','甲',50000,'2026-12-20','李四')");
        RefundQueryWindow w;
        w.m_queryButton->click();
        QCOMPARE(w.model()->rowCount(), 3);
        QCOMPARE(w.m_totals->value(0), QStringLiteral("3"));
        QCOMPARE(w.m_totals->value(1), QStringLiteral("125.5"));
        w.m_cardEdit->setText("123");
        w.m_queryButton->click();
        QCOMPARE(column(w.model(), "khkh"), (QStringList {"123", "123"}));
        QCOMPARE(w.m_totals->value(1), QStringLiteral("105.5"));
        w.m_cardEdit->setText("12");
        w.m_queryButton->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("没有您需查询的数据"));
        QCOMPARE(w.m_totals->value(0), QStringLiteral("0"));
        QCOMPARE(w.m_totals->value(1), QStringLiteral("0"));
    }

    void lostCardsAndReissues()
    {
        TestFixture fx;
        fx.exec("insert into gsb(khkh,sfzh,gsflag) values('501','甲','Y'),('502','乙','N'),('601','丙','Y')");
        LossQueryWindow loss;
        loss.m_queryButton->click();
        QCOMPARE(column(loss.model(), "khkh"), (QStringList {"501", "601"}));
        // By keyboard: Enter in the card number leads to "查询", Enter there queries.
        loss.m_cardEdit->setText("50");
        QTest::keyClick(loss.m_cardEdit, Qt::Key_Return);
        QCOMPARE(loss.focusWidget(), loss.m_queryButton);
        QTest::keyClick(loss.m_queryButton, Qt::Key_Return);
        QCOMPARE(column(loss.model(), "sfzh"), QStringList {"甲"});
        loss.m_cardEdit->setText("502");
        loss.m_queryButton->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("没有您需要查询的数据"));
        QCOMPARE(loss.model()->rowCount(), 0);

        fx.exec("insert into gzkgs(ybh,xbh,khmc,ye,hkrq) values('701','801','张一',100000,'2026-12-19 10:00:00'),"
                "('702','802','李二',0,'2026-12-18 10:00:00'),('801','901','张一',5000,'2026-12-20 09:00:00')");
        ReissueQueryWindow reissue;
        reissue.m_queryButton->click();
        QCOMPARE(column(reissue.model(), "ybh"), (QStringList {"702", "701", "801"}));
        reissue.m_nameEdit->setText("张");
        reissue.m_oldCardEdit->setText("7");
        reissue.m_queryButton->click();
        QCOMPARE(column(reissue.model(), "xbh"), QStringList {"801"});
        reissue.m_oldCardEdit->setText("9");
        reissue.m_queryButton->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("没有找到您需要的数据!"));
    }
};

KARVEX_TEST(TestCardMovementsQuery)
#include "test_card_movements_query.moc"
