// Card issue and card save: the rows written, the passwords, the vouchers, and the refusals that change nothing.
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/globals.h"
#include "members/card_issue.h"
#include "members/card_records.h"
#include "members/card_window.h"
#include "members_seed.h"
#include "platform/password/password.h"
#include "platform/widgets/task_windows.h"

namespace {

// A form that passes the checks for a stored value card; the refusal rows spoil one part of it at
// a time. Cash and spendable amount differ, so a mix-up of the two shows in the stored row, where
// 1000 belongs in cvalue and 1200 in ye.
CardForm storedCard(const QString& cardNo, const QString& cash = "1000", const QString& spendable = "1200")
{
    CardForm f;
    f.type = "金卡";
    f.cardNo = cardNo;
    f.holder = "王五";
    f.phone = "13900000000";
    f.cash = cash;
    f.spendable = spendable;
    f.date = "2026-12-20 21:05:09";
    f.staffName = "张三";
    f.commission = "50";
    return f;
}

// Both amounts are empty, but the staff name and the commission of 50 stay in the form. The plain
// card test needs them to show that no commission row is written even so.
CardForm plainCard(const QString& cardNo)
{
    CardForm f = storedCard(cardNo, {}, {});
    f.type = "银卡";
    return f;
}

// The three types cover the cases the tests switch between: stored value with a password, plain
// without one, and stored value without one. The fwydjb row supplies the name offered in the staff
// list.
void seed(TestFixture& fx)
{
    fx.loginAs("001", "收银员");
    AddCardType(fx, "金卡", true, true, 9); // stored value, with password
    AddCardType(fx, "银卡", false, false, 9.5);
    AddCardType(fx, "储值卡", false, true); // stored value, no password
    fx.exec("insert into fwydjb(ygxm,xh) values('张三',1)");
}

// The global pointer is set along with the task window, as the tests make the window themselves. A
// test that opens it ends with CloseTaskWindow.
CardWindow* openWindow()
{
    auto* w = new CardWindow;
    cardWindow = w;
    ShowTaskWindow(w);
    return w;
}

void fill(CardWindow* w, const CardForm& f)
{
    Control<QComboBox>(w, "ComboBox1")->setCurrentText(f.type);
    // Setting the combo box from code does not emit its activated signal as a user's choice does,
    // so the handler is called by hand.
    w->typeChosen();
    Control<QLineEdit>(w, "Edit1")->setText(f.cardNo);
    Control<QLineEdit>(w, "Edit2")->setText(f.holder);
    Control<QLineEdit>(w, "Edit7")->setText(f.cash);
    Control<QLineEdit>(w, "Edit8")->setText(f.spendable);
    Control<QComboBox>(w, "edit12")->setEditText(f.staffName);
    Control<QLineEdit>(w, "Edit13")->setText(f.commission);
}

} // namespace

// Lets a whole form be a column of the refusal table.
Q_DECLARE_METATYPE(CardForm)

class TestCardIssue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Follows one issue from the form to every row it leaves: the card, its loss-register row, the
    // issue voucher, the first recharge voucher and the commission. The number is typed with
    // blanks around it and must be stored without them.
    void storedValueCardThroughTheForm()
    {
        TestFixture fx;
        seed(fx);
        CardWindow* w = openWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("办理新卡"));
        QCOMPARE(Control<QComboBox>(w, "edit12")->itemText(0), QStringLiteral("张三"));
        fill(w, storedCard(" 8001 "));
        Control<QCheckBox>(w, "CheckBox1")->setChecked(true);
        // The password answer and the report catcher must both be in place before the click, since
        // the issue asks for the password and prints within it.
        AnswerNewPassword(fx, "123", "123");
        ReportCatcher reports;
        Control<QPushButton>(w, "spSkinButton5")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("您的卡存金额为:1200\n\r\n\r     发卡成功!"));

        Query c("select * from fkb");
        QVERIFY(c.exec().first());
        QCOMPARE(c.str("khkh"), QStringLiteral("8001"));
        QCOMPARE(c.money("cvalue"), Money::fromYuan(1000));
        QCOMPARE(c.money("ye"), Money::fromYuan(1200));
        QCOMPARE(c.str("kbz"), QStringLiteral("是"));
        QCOMPARE(c.str("ygxm"), QStringLiteral("张三"));
        QCOMPARE(c.date("dbkrq"), QDate(2026, 12, 20));
        QVERIFY(VerifyPassword(c.str("mm"), "123"));
        // The column must not hold the password in readable form, not even as part of a longer
        // text.
        QVERIFY(!c.str("mm").contains("123"));
        // In gsb the column sfzh holds the holder's name, and the flag N marks a card that is not
        // reported lost.
        QCOMPARE(fx.scalar("select khkh || sfzh || gsflag from gsb").toString(), QStringLiteral("8001王五N"));
        // Raw amounts are in ten-thousandths of a yuan: 1000 yuan is 10000000 and 1200 yuan is
        // 12000000.
        QCOMPARE(fx.scalar("select khkh || '/' || cvalue || '/' || ye from bkpzh").toString(),
            QStringLiteral("8001/10000000/12000000"));
        // The voucher number is CZ, the day as 261220, the operator 001 and the serial 0001. The
        // card's first amounts are booked as a recharge under that number.
        QCOMPARE(
            fx.scalar(
                  "select czpzh || '/' || khkh || '/' || fkbz || '/' || xsje || '/' || czje || '/' || dczrq from czpzb")
                .toString(),
            QStringLiteral("CZ2612200010001/8001/是/10000000/12000000/2026-12-20"));
        // The commission of 50 yuan is stored as 500000. Column xmmcbz carries the card number and
        // tcly the source 办卡, the two values by which a later save can find this row.
        QCOMPARE(fx.scalar("select ygxm || '/' || xmmc || '/' || xmmcbz || '/' || sl || '/' || ztcje || '/' || zdlsh "
                           "|| '/' || tcly from ygtcb")
                     .toString(),
            QStringLiteral("张三/办理新卡提成卡号为8001/8001/1.0/500000/0/办卡"));
        // The voucher went straight to the printer, B5, with the amounts in capitals.
        QCOMPARE(reports.titles, QStringList {"办卡凭证表"});
        QCOMPARE(reports.outputs.first(), ReportOutput::Print);
        // The amount in capitals is the spendable 1200, while 1000.00 is the cash.
        QVERIFY2(reports.texts.first().contains("8001") && reports.texts.first().contains("1000.00")
                && reports.texts.first().contains("壹仟贰佰元整") && reports.texts.first().contains("收银员"),
            qPrintable(reports.texts.first()));
        // Ready for the next card: the type stays, the number and amounts are emptied.
        QCOMPARE(Control<QComboBox>(w, "ComboBox1")->currentText(), QStringLiteral("金卡"));
        QVERIFY(Control<QLineEdit>(w, "Edit1")->text().isEmpty() && Control<QLineEdit>(w, "Edit7")->text().isEmpty()
            && Control<QComboBox>(w, "edit12")->currentText().isEmpty());
        CloseTaskWindow(w);
    }

    // No password is passed and the issue still succeeds, with a default one stored as a hash. The
    // card is marked 否 with both amounts 0 and gets no recharge voucher, but the loss-register row
    // and the issue voucher are written as for a stored value card.
    void plainCardTakesTheDefaultPassword()
    {
        TestFixture fx;
        seed(fx);
        QCOMPARE(IssueCard(plainCard("9001"), {}).refusal, QString());
        QVERIFY(VerifyPassword(fx.scalar("select mm from fkb").toString(), "517"));
        QCOMPARE(fx.scalar("select kbz || cvalue || ye from fkb").toString(), QStringLiteral("否00"));
        QCOMPARE(fx.count("czpzb"), 0);
        QCOMPARE(fx.count("ygtcb"), 0); // no commission on a plain card, also with a staff name
        QCOMPARE(fx.count("gsb"), 1);
        QCOMPARE(fx.count("bkpzh"), 1);
    }

    // The serial goes from 0001 to 0002 for the same operator and starts again at 0001 once
    // operator 002 is logged in.
    void voucherNumbersCountPerOperatorAndDay()
    {
        TestFixture fx;
        seed(fx);
        QString no;
        IssueCard(storedCard("1"), "1", &no);
        QCOMPARE(no, QStringLiteral("CZ2612200010001"));
        IssueCard(storedCard("2"), "1", &no);
        QCOMPARE(no, QStringLiteral("CZ2612200010002"));
        fx.loginAs("002", "李四", "002");
        IssueCard(storedCard("3"), "1", &no);
        QCOMPARE(no, QStringLiteral("CZ2612200020001"));
        // Past serial 9999 the number would not fit: refused, nothing written.
        fx.exec("insert into czpzb(czpzh) values('CZ2612200029999')");
        // The snapshot is taken after the 9999 row has been added, so that row is part of both
        // sides of the comparison.
        const QString before = CardTablesSnapshot();
        QCOMPARE(IssueCard(storedCard("4"), "1", &no).refusal, RechargeVouchersUsedUpText());
        QCOMPARE(CardTablesSnapshot(), before);
    }

    void issueRefusals_data()
    {
        QTest::addColumn<CardForm>("form");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("duplicate") << storedCard("8001") << "1"
                                   << "卡号不能重复！";
        // Blanks are cut off before the number is compared, otherwise "  8001 " would pass as a
        // new card.
        QTest::newRow("duplicate with blanks") << storedCard("  8001 ") << "1"
                                               << "卡号不能重复！";
        QTest::newRow("duplicate plain") << plainCard("8001") << ""
                                         << "卡号不能重复！";
        // One character more than the 20 allowed.
        QTest::newRow("21 characters") << storedCard(QString(21, '7')) << "1"
                                       << "卡号长度不能超过20位";
        QTest::newRow("no number") << storedCard("   ") << "1"
                                   << "客户卡号不能为空！";
        CardForm noType = plainCard("8002");
        noType.type.clear();
        QTest::newRow("no type") << noType << ""
                                 << "请先选择会员类型！";
        QTest::newRow("spendable 0") << storedCard("8002", "100", "0") << "1"
                                     << "储值卡可消费金额不能为零";
        // Zero is judged by value and not by its text, so 0.00 gets the same message as 0. A
        // negative amount gets a different one.
        QTest::newRow("spendable 0.00") << storedCard("8002", "100", "0.00") << "1"
                                        << "储值卡可消费金额不能为零";
        QTest::newRow("spendable negative") << storedCard("8002", "100", "-5") << "1"
                                            << "可消费金额必须是大于0的数字！";
        QTest::newRow("spendable no number") << storedCard("8002", "100", "1.2.3") << "1"
                                             << "可消费金额必须是大于0的数字！";
        QTest::newRow("cash empty") << storedCard("8002", "", "") << "1"
                                    << "员工充值不能为空！";
        QTest::newRow("cash negative") << storedCard("8002", "-1", "100") << "1"
                                       << "收现金额必须是不小于0的数字！";
        QTest::newRow("cash no number") << storedCard("8002", "x", "100") << "1"
                                        << "收现金额必须是不小于0的数字！";
        CardForm commission = storedCard("8002");
        commission.commission = "-3";
        QTest::newRow("commission negative") << commission << "1"
                                             << "员工提成所得必须是不小于0的数字！";
        CardForm birthday = storedCard("8002");
        // Three characters where the month and day form needs five, as in 12-11.
        birthday.birthday = "1-1";
        QTest::newRow("birthday") << birthday << "1"
                                  << "生日输入格式不对,应输入像如下格式(12-11)长度为5位";
        CardForm date = storedCard("8002");
        // Well formed as text, but there is no month 13 and no day 40.
        date.date = "2026-13-40";
        QTest::newRow("date") << date << "1"
                              << "办卡日期不是有效的日期！";
        QTest::newRow("no password") << storedCard("8002") << ""
                                     << "密码不能为空！";
        // Eight characters, one more than the limit of seven.
        QTest::newRow("password of 8") << storedCard("8002") << "12345678"
                                       << "密码长度错误(不能超过7位),请重输！";
    }
    // Card 8001 is issued first, so that the duplicate rows have something to collide with. The
    // snapshot taken after it covers the card, register, voucher, commission and type tables, so a
    // refusal that had already written one of them would show.
    void issueRefusals()
    {
        QFETCH(CardForm, form);
        QFETCH(QString, password);
        QFETCH(QString, message);
        TestFixture fx;
        seed(fx);
        QCOMPARE(IssueCard(storedCard("8001"), "1").refusal, QString());
        const QString before = CardTablesSnapshot();
        QCOMPARE(IssueCard(form, password).refusal, message);
        QCOMPARE(CardTablesSnapshot(), before);
    }

    // Enter walks from the type list through the staff name to "发新卡", and there issues.
    void enterWalksToTheIssue()
    {
        TestFixture fx;
        seed(fx);
        CardWindow* w = openWindow();
        QTest::keyClick(Control<QComboBox>(w, "ComboBox1"), Qt::Key_Return);
        QCOMPARE(w->focusWidget(), Control<QLineEdit>(w, "Edit1"));
        // The cash is copied into the spendable field, and what is typed there replaces the copy.
        QTest::keyClicks(Control<QLineEdit>(w, "Edit7"), "500");
        QTest::keyClick(Control<QLineEdit>(w, "Edit7"), Qt::Key_Return);
        QCOMPARE(w->focusWidget(), Control<QLineEdit>(w, "Edit8"));
        QTest::keyClicks(Control<QLineEdit>(w, "Edit8"), "600");
        // Had the typing been added to the copied cash, the field would read 500600.
        QCOMPARE(Control<QLineEdit>(w, "Edit8")->text(), QStringLiteral("600"));
        QTest::keyClick(Control<QLineEdit>(w, "Edit8"), Qt::Key_Return);
        QCOMPARE(w->focusWidget(), Control<QComboBox>(w, "edit12"));
        // An editable combo box takes its typing in an inner line edit, so the key is sent there
        // while the focus is reported for the combo box itself.
        QTest::keyClick(Control<QComboBox>(w, "edit12")->lineEdit(), Qt::Key_Return);
        QCOMPARE(w->focusWidget(), Control<QLineEdit>(w, "Edit13"));
        // keyClick delivers the key to the widget it is given, whichever one has the focus, so
        // this step starts from Edit11 although the focus was last seen in Edit13.
        QTest::keyClick(Control<QLineEdit>(w, "Edit11"), Qt::Key_Return);
        QCOMPARE(w->focusWidget(), Control<QPushButton>(w, "spSkinButton5"));
        // No card number was typed, so the refusal shows that Enter on the button really started
        // the issue, and no password dialog has to be answered.
        QTest::keyClick(Control<QPushButton>(w, "spSkinButton5"), Qt::Key_Return);
        QCOMPARE(fx.prompts.last(), QStringLiteral("客户卡号不能为空！"));
        CloseTaskWindow(w);
    }

    // Closing the password dialog counts as an empty password. No card is written, and the number
    // stays in the form so that the operator can try again.
    void passwordDialogClosedThroughTheForm()
    {
        TestFixture fx;
        seed(fx);
        CardWindow* w = openWindow();
        fill(w, storedCard("8001"));
        fx.prompts.onDialog([](QDialog*) { return int(QDialog::Rejected); });
        Control<QPushButton>(w, "spSkinButton5")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("密码不能为空！"));
        QCOMPARE(fx.count("fkb"), 0);
        QCOMPARE(Control<QLineEdit>(w, "Edit1")->text(), QStringLiteral("8001"));
        CloseTaskWindow(w);
    }

    // Runs the refusals first, against a single snapshot, and then the saves that succeed. The
    // order matters, because each successful save changes the password or the type that the next
    // step starts from.
    void save()
    {
        TestFixture fx;
        seed(fx);
        QCOMPARE(IssueCard(storedCard("8001"), "123").refusal, QString());
        // A checkout commission row with the same text must not be touched by the save.
        fx.exec("insert into ygtcb(ygxm,xmmcbz,ztcje) values('李四','8001',1)");
        const QString before = CardTablesSnapshot();
        CardForm f = storedCard(" 8001 ");
        f.holder = "王六";
        f.commission = "80";
        QCOMPARE(CheckCardSave(f).needsPassword, true);
        // Without a password the save is refused as empty, and with a wrong old one as incorrect.
        QCOMPARE(SaveCard(f).refusal, QStringLiteral("密码不能为空！"));
        QCOMPARE(SaveCard(f, "999", "456").refusal, QStringLiteral("旧密码输入错误!"));
        CardForm plain = f;
        plain.type = "银卡";
        // The old password is right here, so the refusal comes from the balance of 1200 alone: a
        // plain type would leave that money on a card that cannot hold it.
        QCOMPARE(
            SaveCard(plain, "123", "456").refusal, QStringLiteral("此卡是储值卡且余额不为零，不能改为非储值卡类型！"));
        QCOMPARE(CardTablesSnapshot(), before);

        QCOMPARE(SaveCard(f, "123", "456").refusal, QString());
        QVERIFY(VerifyPassword(fx.scalar("select mm from fkb").toString(), "456"));
        QCOMPARE(fx.scalar("select khmc from fkb").toString(), QStringLiteral("王六"));
        QCOMPARE(fx.scalar("select ye from fkb").toLongLong(), 12000000); // the balance is not the form's
        // The new holder name has to reach every table that keeps a copy of it, here gsb, bkpzh
        // and czpzb.
        QCOMPARE(fx.scalar("select sfzh from gsb").toString(), QStringLiteral("王六"));
        QCOMPARE(fx.scalar("select khmc from bkpzh").toString(), QStringLiteral("王六"));
        QCOMPARE(fx.scalar("select khmc from czpzb").toString(), QStringLiteral("王六"));
        // The commission follows the form from 50 to 80 yuan, stored as 800000, while the row of
        // the other source keeps its 1.
        QCOMPARE(fx.scalar("select ztcje from ygtcb where tcly='办卡'").toLongLong(), 800000);
        QCOMPARE(fx.scalar("select ztcje from ygtcb where tcly='结帐'").toLongLong(), 1);

        // A type without password keeps the stored password when the card's type needs none either.
        CardForm noPassword = f;
        noPassword.type = "储值卡";
        // The stored type still needs a password at this point, so moving to a type without one
        // asks for it once more. After this save neither the old nor the new type needs one, and
        // the same form goes through without a password.
        QCOMPARE(SaveCard(noPassword, "456", "456").refusal, QString());
        QCOMPARE(CheckCardSave(noPassword).needsPassword, false);
        QCOMPARE(SaveCard(noPassword).refusal, QString());
        QVERIFY(VerifyPassword(fx.scalar("select mm from fkb").toString(), "456"));
        // A card whose type row is gone needs its password.
        fx.exec("update fkb set klx='旧类型'");
        QCOMPARE(CheckCardSave(noPassword).needsPassword, true);
    }

    // Covers reading a card back into the form, saving it from there, the two ways a query can
    // fail and the reprint of the voucher.
    void queryFillsTheFormAndReprints()
    {
        TestFixture fx;
        seed(fx);
        IssueCard(storedCard("8001"), "123");
        IssueCard(plainCard("9001"), {});
        CardWindow* w = openWindow();
        Control<QLineEdit>(w, "Edit1")->setText(" 8001");
        Control<QPushButton>(w, "spSkinButton1")->click();
        QCOMPARE(Control<QComboBox>(w, "ComboBox1")->currentText(), QStringLiteral("金卡"));
        QCOMPARE(Control<QLineEdit>(w, "Edit2")->text(), QStringLiteral("王五"));
        // The stored ten-thousandths are shown as yuan without trailing zeros, so they can be
        // saved again as they stand.
        QCOMPARE(Control<QLineEdit>(w, "Edit7")->text(), QStringLiteral("1000"));
        QCOMPARE(Control<QLineEdit>(w, "Edit8")->text(), QStringLiteral("1200"));
        QCOMPARE(Control<QLineEdit>(w, "Edit13")->text(), QStringLiteral("50"));
        QVERIFY(w->storedValueKind());
        // Saved from the form after the query, with the old password asked.
        Control<QLineEdit>(w, "Edit2")->setText("王六");
        // The type needs a password, so the save opens the dialog for the old and the new one. The
        // answer has to be queued before the click.
        AnswerChangePassword(fx, "123", "321");
        Control<QPushButton>(w, "spSkinButton2")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("修改成功"));
        QCOMPARE(fx.scalar("select khmc from fkb where khkh='8001'").toString(), QStringLiteral("王六"));

        Control<QLineEdit>(w, "Edit1")->setText("9001");
        Control<QPushButton>(w, "spSkinButton1")->click();
        QVERIFY(!w->storedValueKind());
        // A card whose stored kind no longer matches its type is not shown.
        fx.exec("update fyklxb set sfczk=1 where klx='银卡'");
        // The card was issued with kbz 否, and its type now says stored value, so the query reports
        // a mismatch.
        Control<QPushButton>(w, "spSkinButton1")->click();
        QCOMPARE(
            fx.prompts.last(), QStringLiteral("没有找到您需要查询的数据，请您确认的选择的卡类型正确或卡号输入正确"));
        // No card has this number, which gives a different message from the mismatch above.
        Control<QLineEdit>(w, "Edit1")->setText("7");
        Control<QPushButton>(w, "spSkinButton1")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("没有找到您需要的数据！"));

        // The reprint shows the card's present amounts and the operator who reprints.
        fx.exec("update fkb set ye=ye-1000000 where khkh='8001'");
        fx.loginAs("002", "李四", "002");
        ReportCatcher reports;
        // The reprint asks for the card number in an input dialog, and the blanks typed round it
        // must not matter.
        fx.prompts.onDialog([](QDialog* d) {
            static_cast<QInputDialog*>(d)->setTextValue(" 8001 ");
            return int(QDialog::Accepted);
        });
        Control<QAction>(w, "N1")->trigger();
        // The reprint opens as a preview, unlike the voucher at issue, which is printed at once.
        QCOMPARE(reports.outputs, QList<ReportOutput> {ReportOutput::Preview});
        QVERIFY2(reports.texts.first().contains("1100.00") && reports.texts.first().contains("李四")
                && reports.texts.first().contains("壹仟壹佰元整"),
            qPrintable(reports.texts.first()));
        CloseTaskWindow(w);
    }
};

KARVEX_TEST(TestCardIssue)
#include "test_card_issue.moc"
