// A new venue's first member card: type, staff, issue, a checkout paid by card, recharge, report, query, reprint.
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>

#include "checkout/checkout_commit.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/line_columns.h"
#include "members/card_types.h"
#include "members/card_window.h"
#include "members/recharge_window.h"
#include "members_seed.h"
#include "platform/widgets/task_windows.h"
#include "staff/staff_register.h"
#include "support/pdf_text.h"

class TestCardRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstCardFromTypeToReprint()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员");
        StaffMember seller;
        seller.name = "张三";
        QVERIFY(SaveStaffMember(seller).refusal.isEmpty());

        // The card type: stored value, with password, 9.0.
        auto* types = new CardTypesWindow;
        ShowTaskWindow(types);
        QStandardItemModel* m = types->m_model;
        m->item(0, CardTypesWindow::ColName)->setText("金卡");
        m->item(0, CardTypesWindow::ColRate)->setText("9.0");
        types->m_saveButton->click();
        m->item(0, CardTypesWindow::ColPassword)->setCheckState(Qt::Checked);
        QTest::qWait(1);
        m->item(0, CardTypesWindow::ColStoredValue)->setCheckState(Qt::Checked);
        QTest::qWait(1);
        QCOMPARE(fx.scalar("select klx || zk || sfymm || sfczk from fyklxb").toString(), QStringLiteral("金卡9.011"));
        CloseTaskWindow(types);

        // The card, sold by 张三, 1000 paid for 1000 to spend, voucher printed.
        auto* cards = new CardWindow;
        cardWindow = cards;
        ShowTaskWindow(cards);
        cards->m_typeBox->setCurrentIndex(cards->m_typeBox->findText("金卡"));
        cards->typeChosen();
        cards->m_cardNoEdit->setText("8001");
        cards->m_holderEdit->setText("王五");
        QTest::keyClicks(cards->m_cashEdit, "1000");
        QTest::keyClick(cards->m_cashEdit, Qt::Key_Return);
        cards->m_staffBox->setCurrentIndex(cards->m_staffBox->findText("张三"));
        cards->m_commissionEdit->setText("20");
        cards->m_printCheck->setChecked(true);
        AnswerNewPassword(fx, "2468", "2468");
        {
            ReportCatcher reports;
            cards->m_issueButton->click();
            QCOMPARE(reports.titles, QStringList {"办卡凭证表"});
        }
        QCOMPARE(fx.prompts.last(), QStringLiteral("您的卡存金额为:1000\n\r\n\r     发卡成功!"));
        QCOMPARE(
            fx.scalar("select ygxm || ztcje from ygtcb where tcly='办卡'").toString(), QStringLiteral("张三200000"));

        // The card pays a bill of 100 at checkout at 9.0.
        Exec("insert into sfxmb(xmmc,dl,xl,dw,yhhdj,Sfcykc,sfcyjf,Sfcyyf,Ygtc) "
             "values('果盘','其它','小吃','份',1000000,0,0,1,0)");
        Exec("insert into ftb(xh,fjh,fjmc,fjzt,fwy,zdlsh,xhrs,djsj) "
             "values(1,'A01','大包A01','占用','小王','KT001',2,'2026-12-20 19:00:00')");
        Exec("insert into "
             "ftxhmxlsb(xh,fjh,fjmc,zdlsh,reallsh,rs,djsj,djrq,czy,xmmc,sl,yfhdj,xsje,zkd,zkhje,fwy,dw,xmmcbz,zkdj,dl,"
             "xl) "
             "values(1,'A01','大包A01','KT001','KT001',2,'2026-12-20 "
             "19:01:00','2026-12-20','前台甲','果盘',1,1000000,1000000,10,"
             "1000000,'小王','份','果盘',1000000,'其它','小吃')");
        Exec("insert into zbjzfjb(fjh,fjmc) select fjh,fjmc from ftb where fjh='A01'");
        Exec(LineCopySql("ftjzmxlsb", "ftxhmxlsb", "fjh=:fjh"), {{"fjh", "A01"}});
        CheckoutInput in;
        in.method = MethodStoredCard;
        in.roomNo = "A01";
        in.roomName = "大包A01";
        in.cardNo = "8001";
        in.cardPassword = "2468";
        in.holderName = "王五";
        const CheckoutResult paid = CommitCheckout(in);
        QVERIFY2(paid.ok, qPrintable(paid.message));
        QCOMPARE(fx.scalar("select ye from fkb").toLongLong(), 9100000); // 1000 − 90

        // Recharged: 500 paid; the voucher shows the stored balance before and after.
        auto* recharge = new RechargeWindow;
        rechargeWindow = recharge;
        ShowTaskWindow(recharge);
        recharge->m_cardNoEdit->setText("8001");
        recharge->lookUpCard();
        QCOMPARE(recharge->m_balanceEdit->text(), QStringLiteral("910"));
        QTest::keyClicks(recharge->m_cashEdit, "500");
        QTest::keyClick(recharge->m_cashEdit, Qt::Key_Return);
        recharge->m_printCheck->setChecked(true);
        const QString pdf = fx.folder() + "voucher.pdf";
        SetReportHook([&](BandedReport& r, ReportOutput) { return r.renderToPdf(pdf); });
        recharge->m_rechargeButton->click();
        SetReportHook({});
        QCOMPARE(fx.scalar("select ye from fkb").toLongLong(), 14100000);
        if (const auto text = PdfText(pdf)) {
            QVERIFY2(text->contains("充值凭证表") && text->contains("原余额") && text->contains("910")
                    && text->contains("1410") && text->contains("壹仟肆佰壹拾元整"),
                qPrintable(*text));
        }

        // The daily report lists the issue and the recharge.
        {
            ReportCatcher reports;
            recharge->m_dailyReportButton->click();
            QCOMPARE(reports.titles, QStringList {"充值日报表"});
            QVERIFY2(
                reports.texts.first().contains("CZ2612200010002") && reports.texts.first().contains("合计: 1500.00"),
                qPrintable(reports.texts.first()));
        }
        CloseTaskWindow(recharge);

        // Found by the single-card query; its voucher reprinted with the present balance.
        cards->m_cardNoEdit->setText("8001");
        cards->m_queryButton->click();
        QCOMPARE(cards->m_spendableEdit->text(), QStringLiteral("1410"));
        QCOMPARE(cards->m_cashEdit->text(), QStringLiteral("1500"));
        ReportCatcher reports;
        fx.prompts.onDialog([](QDialog* d) {
            static_cast<QInputDialog*>(d)->setTextValue("8001");
            return int(QDialog::Accepted);
        });
        cards->m_reprintAction->trigger();
        QCOMPARE(reports.titles, QStringList {"办卡凭证表"});
        QVERIFY(reports.texts.first().contains("1410.00"));
        CloseTaskWindow(cards);
    }
};

KARVEX_TEST(TestCardRoad)
#include "test_card_road.moc"
