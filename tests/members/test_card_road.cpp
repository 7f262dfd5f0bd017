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
#include "support/unnamed_controls.h"

// Runs one long scenario in which each stage uses what the earlier ones stored, so the order of
// the blocks matters. The type and the staff member must exist before the card can be sold, and
// the card's balance then runs 1000, 910, 1410 through issue, checkout and recharge. Windows are
// driven through their controls and results are read back from the tables or from caught reports;
// the room and its bill are inserted by SQL instead. Amounts in the tables are stored times 10000.
class TestCardRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstCardFromTypeToReprint()
    {
        TestFixture fx;
        fx.loginAs("001", "收银员");
        StaffMember seller;
        seller.name = "张三";
        // Saved first because the card window later looks up 张三 in its staff list; findText would
        // otherwise give -1 and leave no seller selected.
        QVERIFY(SaveStaffMember(seller).refusal.isEmpty());

        // The card type: stored value, with password, 9.0.
        auto* types = new CardTypesWindow;
        ShowTaskWindow(types);
        QStandardItemModel* m = GridModel<QStandardItemModel>(types);
        // The table is still empty, yet row 0 can be filled at once, without adding a row first.
        m->item(0, CardTypesWindow::ColName)->setText("金卡");
        m->item(0, CardTypesWindow::ColRate)->setText("9.0");
        // Name and rate are saved before the boxes are ticked, so the ticks change a row that
        // already exists.
        Control<QPushButton>(types, "spSkinButton3")->click();
        m->item(0, CardTypesWindow::ColPassword)->setCheckState(Qt::Checked);
        // Lets the event loop deal with the first tick before the second box changes.
        QTest::qWait(1);
        m->item(0, CardTypesWindow::ColStoredValue)->setCheckState(Qt::Checked);
        QTest::qWait(1);
        // The four columns run together: 金卡, rate 9.0, then 1 for sfymm and 1 for sfczk.
        QCOMPARE(fx.scalar("select klx || zk || sfymm || sfczk from fyklxb").toString(), QStringLiteral("金卡9.011"));
        CloseTaskWindow(types);

        // The card, sold by 张三, 1000 paid for 1000 to spend, voucher printed.
        auto* cards = new CardWindow;
        cardWindow = cards;
        ShowTaskWindow(cards);
        Control<QComboBox>(cards, "ComboBox1")
            ->setCurrentIndex(Control<QComboBox>(cards, "ComboBox1")->findText("金卡"));
        // setCurrentIndex does not emit activated as a user's pick would, and the handler is
        // called directly here.
        cards->typeChosen();
        Control<QLineEdit>(cards, "Edit1")->setText("8001");
        Control<QLineEdit>(cards, "Edit2")->setText("王五");
        // Real key events are used for the amount. Unlike setText they emit textEdited, and the
        // Return key that follows emits returnPressed.
        QTest::keyClicks(Control<QLineEdit>(cards, "Edit7"), "1000");
        QTest::keyClick(Control<QLineEdit>(cards, "Edit7"), Qt::Key_Return);
        Control<QComboBox>(cards, "edit12")->setCurrentIndex(Control<QComboBox>(cards, "edit12")->findText("张三"));
        Control<QLineEdit>(cards, "Edit13")->setText("20");
        Control<QCheckBox>(cards, "CheckBox1")->setChecked(true);
        // Must be queued before the click, because the password dialog opens and has to be
        // answered while click() is still running.
        AnswerNewPassword(fx, "2468", "2468");
        {
            // Lives just around this click, so the title list holds this voucher and nothing from
            // later steps.
            ReportCatcher reports;
            Control<QPushButton>(cards, "spSkinButton5")->click();
            QCOMPARE(reports.titles, QStringList {"办卡凭证表"});
        }
        QCOMPARE(fx.prompts.last(), QStringLiteral("您的卡存金额为:1000\n\r\n\r     发卡成功!"));
        QCOMPARE(
            fx.scalar("select ygxm || ztcje from ygtcb where tcly='办卡'").toString(), QStringLiteral("张三200000"));

        // The card pays a bill of 100 at checkout at 9.0.
        Exec("insert into sfxmb(xmmc,dl,xl,dw,yhhdj,Sfcykc,sfcyjf,Sfcyyf,Ygtc) "
             "values('果盘','其它','小吃','份',1000000,0,0,1,0)");
        // The room is set up as occupied, with one line of 1000000 (100.00) at zkd 10, that is,
        // without a discount.
        Exec("insert into ftb(xh,fjh,fjmc,fjzt,fwy,zdlsh,xhrs,djsj) "
             "values(1,'A01','大包A01','占用','小王','KT001',2,'2026-12-20 19:00:00')");
        Exec("insert into "
             "ftxhmxlsb(xh,fjh,fjmc,zdlsh,reallsh,rs,djsj,djrq,czy,xmmc,sl,yfhdj,xsje,zkd,zkhje,fwy,dw,xmmcbz,zkdj,dl,"
             "xl) "
             "values(1,'A01','大包A01','KT001','KT001',2,'2026-12-20 "
             "19:01:00','2026-12-20','前台甲','果盘',1,1000000,1000000,10,"
             "1000000,'小王','份','果盘',1000000,'其它','小吃')");
        Exec("insert into zbjzfjb(fjh,fjmc) select fjh,fjmc from ftb where fjh='A01'");
        // Copies the room's lines into ftjzmxlsb, so the bill being settled has the same line as
        // the room.
        Exec(LineCopySql("ftjzmxlsb", "ftxhmxlsb", "fjh=:fjh"), {{"fjh", "A01"}});
        // No discount is passed in. The 9.0 has to come from the card's type: 100 × 9.0 / 10 = 90,
        // which leaves 910, stored as 9100000.
        CheckoutInput in;
        in.method = MethodStoredCard;
        in.roomNo = "A01";
        in.roomName = "大包A01";
        in.cardNo = "8001";
        in.cardPassword = "2468";
        in.holderName = "王五";
        const CheckoutResult paid = CommitCheckout(in);
        // Shows the checkout's own message if the payment is refused.
        QVERIFY2(paid.ok, qPrintable(paid.message));
        QCOMPARE(fx.scalar("select ye from fkb").toLongLong(), 9100000); // 1000 − 90

        // Recharged: 500 paid; the voucher shows the stored balance before and after.
        auto* recharge = new RechargeWindow;
        rechargeWindow = recharge;
        ShowTaskWindow(recharge);
        Control<QLineEdit>(recharge, "Edit6")->setText("8001");
        // Called directly because setText alone does not act like a finished entry. The balance
        // shown must already reflect the checkout.
        recharge->lookUpCard();
        QCOMPARE(Control<QLineEdit>(recharge, "Edit4")->text(), QStringLiteral("910"));
        QTest::keyClicks(Control<QLineEdit>(recharge, "Edit7"), "500");
        QTest::keyClick(Control<QLineEdit>(recharge, "Edit7"), Qt::Key_Return);
        Control<QCheckBox>(recharge, "CheckBox1")->setChecked(true);
        const QString pdf = fx.folder() + "voucher.pdf";
        // Renders the voucher to a file instead of printing it. The hook refers to the local pdf
        // and is cleared right after the click, before other reports are made.
        SetReportHook([&](BandedReport& r, ReportOutput) { return r.renderToPdf(pdf); });
        Control<QPushButton>(recharge, "spSkinButton3")->click();
        SetReportHook({});
        QCOMPARE(fx.scalar("select ye from fkb").toLongLong(), 14100000);
        // The text is checked only if it could be extracted from the PDF; otherwise this part is
        // skipped and the balance check above still stands.
        if (const auto text = PdfText(pdf)) {
            QVERIFY2(text->contains("充值凭证表") && text->contains("原余额") && text->contains("910")
                    && text->contains("1410") && text->contains("壹仟肆佰壹拾元整"),
                qPrintable(*text));
        }

        // The daily report lists the issue and the recharge.
        {
            ReportCatcher reports;
            Control<QPushButton>(recharge, "spSkinButton1")->click();
            QCOMPARE(reports.titles, QStringList {"充值日报表"});
            // The total is what was paid in, 1000 at issue plus 500 now. The 90 spent at checkout
            // does not reduce it.
            QVERIFY2(
                reports.texts.first().contains("CZ2612200010002") && reports.texts.first().contains("合计: 1500.00"),
                qPrintable(reports.texts.first()));
        }
        CloseTaskWindow(recharge);

        // Found by the single-card query; its voucher reprinted with the present balance.
        Control<QLineEdit>(cards, "Edit1")->setText("8001");
        Control<QPushButton>(cards, "spSkinButton1")->click();
        QCOMPARE(Control<QLineEdit>(cards, "Edit8")->text(), QStringLiteral("1410"));
        // Edit7 shows 1500, the sum paid in, next to the remaining 1410 in Edit8.
        QCOMPARE(Control<QLineEdit>(cards, "Edit7")->text(), QStringLiteral("1500"));
        ReportCatcher reports;
        // Queued before the menu action, since the number is asked for while trigger() runs. The
        // cast is unchecked and relies on that dialog being a QInputDialog.
        fx.prompts.onDialog([](QDialog* d) {
            static_cast<QInputDialog*>(d)->setTextValue("8001");
            return int(QDialog::Accepted);
        });
        Control<QAction>(cards, "N1")->trigger();
        QCOMPARE(reports.titles, QStringList {"办卡凭证表"});
        // The reprint carries 1410.00, not the 1000 the card held when it was issued.
        QVERIFY(reports.texts.first().contains("1410.00"));
        CloseTaskWindow(cards);
    }
};

KARVEX_TEST(TestCardRoad)
#include "test_card_road.moc"
