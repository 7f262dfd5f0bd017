// A manager's evening with 300 members: card query and SMS to all, balances and birthdays
// printed, and a points exchange undone again, all through the main window's menu.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "admin/login.h"
#include "app/main_window.h"
#include "core/globals.h"
#include "members/balance_query.h"
#include "members/card_query.h"
#include "members/card_query_support.h"
#include "members/points_exchange.h"
#include "members_test_support.h"
#include "platform/report/report.h"
#include "platform/sms/sms.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/task_windows.h"
#include "support/fake_modem.h"

namespace {
// Must be called before startLogin(), because the handler has to be in place when the dialog
// opens. It types the password and presses Return, then hands back the result the dialog reached
// itself, so a rejected login is not turned into an accepted one.
void answerLogin(TestFixture& fx)
{
    fx.prompts.onDialog([](QDialog* d) {
        auto* box = qobject_cast<LoginDialog*>(d);
        Control<QLineEdit>(box, "Edit1")->setText("admin");
        QTest::keyClicks(Control<QLineEdit>(box, "Edit2"), "8888");
        QTest::keyClick(Control<QLineEdit>(box, "Edit2"), Qt::Key_Return);
        return box->result();
    });
}

// Goes through the menu item as a user would and lets pending events run before looking for the
// window. The result is null if no such window is open or it has another type, so each caller
// verifies the pointer before using it.
template <typename T> T* open(MainWindow& w, const char* command, const char* form)
{
    w.menuItem(command)->trigger();
    QApplication::processEvents();
    return qobject_cast<T*>(FindTaskWindow(form));
}
} // namespace

class TestMemberQueriesRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void threeHundredMembers()
    {
        TestFixture fx;
        // Padding the number to three digits makes the text order of M001 to M300 the same as the
        // numeric order, and fills the phone up to eleven digits. Member 150 has no phone, so a
        // message to all reaches 299.
        for (int i = 1; i <= 300; ++i) {
            const QString n = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
            const QString phone = i == 150 ? QString() : QStringLiteral("13900000") + n;
            // Each figure follows from i, so the totals below can be worked out by hand. For i =
            // 299 the amounts are 299 and 149.5, and the birthday is 12-20, as 299 % 12 + 1 = 12
            // and 299 % 28 + 1 = 20.
            AddCard(fx,
                CardSeed("M" + n, QStringLiteral("会员") + n, phone)
                    .money(i, i / 2.0)
                    .born(QStringLiteral("%1-%2")
                              .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                              .arg(i % 28 + 1, 2, 10, QLatin1Char('0')))
                    .points(100));
        }
        // With no suffix the PDU expected below can be built from the bare message text.
        fx.settings().smsAdvert.clear();
        fx.settings().smsModemAtStartup = true;
        SetSmsTimeouts(2000, 2000);
        FakeModem modem;
        // The port has to be set before startLogin(), which connects to the modem;
        // SmsDeviceConnected is checked right after it.
        fx.settings().smsComPort = modem.path();
        QStringList printed;
        // Catches each report as text lines instead of letting it reach a printer. It writes to a
        // local variable, so it is removed again before the test ends.
        SetReportHook([&](BandedReport& r, ReportOutput) {
            printed = r.textLines();
            return true;
        });

        MainWindow w;
        w.show();
        answerLogin(fx);
        w.startLogin();
        QVERIFY(SmsDeviceConnected);

        auto* cards = open<CardQueryWindow>(w, "s_fkcx", "TFormfkcx");
        QVERIFY(cards);
        QCOMPARE(cards->windowTitle(), QStringLiteral("办理卡新查询"));
        Control<QPushButton>(cards, "queryButton")->click();
        QCOMPARE(Control<TotalsBar>(cards, "sb1")->value(0), QStringLiteral("300"));
        Control<QPushButton>(cards, "printButton")->click();
        // The amounts run from 1 to 300: 300 * 301 / 2 = 45150.
        QVERIFY(printed.join('\n').contains(QStringLiteral("合计: 45150.00")));
        AnswerSms(fx, QStringLiteral("周末会员日"), "all");
        Control<QPushButton>(cards, "BitBtn10")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("发送完成！"));
        // One PDU for each member with a phone, 300 - 1 = 299, starting with the first listed
        // card, M001.
        QCOMPARE(modem.pdus().size(), 299);
        QCOMPARE(modem.pdus().first(), sms::SubmitPdus("13900000001", QStringLiteral("周末会员日")).first());
        // The single line is the heading of the failure list. Member 150 is passed over without
        // being listed as a failure.
        QCOMPARE(Control<SmsFailurePanel>(cards, "Panel3")->lines().size(), 1);

        auto* balances = open<BalanceQueryWindow>(w, "s_fyyecx", "TFormyecx");
        QVERIFY(balances);
        // Opening a task window from the menu closes the one before it, so cards must not be used
        // from here on. The same goes for each later window.
        QVERIFY(!FindTaskWindow("TFormfkcx"));
        // Part of a card number is enough: M29 finds M290 to M299. Their amounts add up to 2945
        // and their balances to half of that, 1472.5. With the order set to balance, the largest
        // one, 149.5 on M299, comes first.
        Control<QLineEdit>(balances, "Edit1")->setText("M29");
        RadioByCaption(balances, "余额")->setChecked(true);
        Control<QPushButton>(balances, "queryButton")->click();
        QCOMPARE(ShownModel<DisplayModel>(balances, "DBGrid1")->rowCount(), 10);
        QCOMPARE(ShownModel<DisplayModel>(balances, "DBGrid1")->rawValue(0, "khkh").toString(), QStringLiteral("M299"));
        QCOMPARE(Control<TotalsBar>(balances, "sb1")->value(0), QStringLiteral("2945"));
        QCOMPARE(Control<TotalsBar>(balances, "sb1")->value(1), QStringLiteral("1472.5"));
        Control<QPushButton>(balances, "printButton")->click();
        QVERIFY(printed.join('\n').contains(QStringLiteral("充值合计: 2945.00")));

        auto* birthdays = open<BirthdayQueryWindow>(w, "s_fysrcx", "TFormsrcx");
        QVERIFY(birthdays);
        // Birthdays are month and day without a year, so the range is given in the same form.
        Control<DateField>(birthdays, "Edit1")->setText("03-01");
        Control<DateField>(birthdays, "Edit2")->setText("03-31");
        Control<QPushButton>(birthdays, "queryButton")->click();
        QCOMPARE(Control<TotalsBar>(birthdays, "sb1")->value(0), QStringLiteral("25")); // i % 12 == 2
        QCOMPARE(ShownModel<DisplayModel>(birthdays, "DBGrid1")->rawValue(0, "csrq").toString().left(3),
            QStringLiteral("03-"));

        auto* exchange = open<PointsExchangeWindow>(w, "s_jfdh", "TFormjfdh");
        QVERIFY(exchange);
        // M010 starts with 100 points and needs no password. Taking 40 leaves 60, and the reversal
        // further down must bring back exactly 100.
        Control<QLineEdit>(exchange, "Edit1")->setText("M010");
        Control<QPushButton>(exchange, "lookupButton")->click();
        Control<QLineEdit>(exchange, "Edit7")->setText("40");
        Control<QPushButton>(exchange, "exchangeButton")->click();
        QCOMPARE(fx.scalar("select kdhzjf from fkb where khkh='M010'").toDouble(), 60.0);
        auto* exchanges = open<PointsExchangeQueryWindow>(w, "s_jfdhcx", "TFormjfdhcx");
        QVERIFY(exchanges);
        // The default dates and state already cover today's exchange, so its 40 points are the
        // whole total.
        Control<QPushButton>(exchanges, "queryButton")->click();
        QCOMPARE(Control<TotalsBar>(exchanges, "sb1")->value(0), QStringLiteral("40"));
        // No row is picked by hand: the query leaves one current, and the reversal works on that.
        Control<QPushButton>(exchanges, "reverseButton")->click();
        QCOMPARE(fx.scalar("select kdhzjf from fkb where khkh='M010'").toDouble(), 100.0);
        // A reversal keeps the exchange row and marks it; it does not delete it.
        QCOMPARE(fx.scalar("select bz from jfdhmxb").toString(), QStringLiteral("冲正"));
        // The hook refers to the local list of printed lines and would outlive it otherwise. The
        // windows are closed before the modem connection they may use.
        SetReportHook({});
        CloseAllChildForms();
        Sms_Disconnect();
    }
};

KARVEX_TEST(TestMemberQueriesRoad)
#include "test_member_queries_road.moc"
