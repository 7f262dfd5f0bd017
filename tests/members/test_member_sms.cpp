// SMS messages to the members a query lists: single and batch sending, the failure list.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/globals.h"
#include "members/card_query.h"
#include "members/card_query_support.h"
#include "members_test_support.h"
#include "platform/sms/sms.h"
#include "support/fake_modem.h"

namespace {
// Five cards in number order; the second has no phone, the fourth a phone that is no number.
void seedFive(TestFixture& fx)
{
    AddCard(fx, CardSeed("01", "甲", "13800000001"));
    AddCard(fx, CardSeed("02", "乙", ""));
    AddCard(fx, CardSeed("03", "丙", "13800000003"));
    AddCard(fx, CardSeed("04", "丁", "1380000x"));
    AddCard(fx, CardSeed("05", "戊", "13800000005"));
}

// A text can take more than one PDU, so the PDUs of each phone are appended in turn. Comparing the
// whole list then checks the order of the recipients too.
QList<QByteArray> expectedPdus(const QStringList& phones, const QString& text)
{
    QList<QByteArray> l;
    for (const QString& p : phones)
        l += sms::SubmitPdus(p, text);
    return l;
}
} // namespace

class TestMemberSms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { SetSmsTimeouts(2000, 2000); }
    // Runs after every data row, also when a failed check has left the test function early, so no
    // connection is carried over to the next modem.
    void cleanup() { Sms_Disconnect(); }

    void batch_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QStringList>("phones"); // sent, in order
        QTest::addColumn<QStringList>("failures"); // lines of the failure list
        const QString head = QStringLiteral("以下客户短息没有发送成功：");
        // The count is of cards, not of messages sent: 01 and 02 use up both places, and 02 has no
        // phone, so one message goes out. A missing phone is not reported as a failure.
        QTest::newRow("first two") << "2" << QStringList {"13800000001"} << QStringList {head};
        QTest::newRow("empty count sends to the first") << "" << QStringList {"13800000001"} << QStringList {head};
        QTest::newRow("zero sends to nobody") << "0" << QStringList {} << QStringList {head};
        // Cards 01 to 04 are taken. 02 is skipped silently, while 04 has a phone that can't be
        // used and is listed as name and phone.
        QTest::newRow("first four, one refused")
            << "4" << QStringList {"13800000001", "13800000003"} << QStringList {head, QStringLiteral("丁;1380000x")};
        // Twenty nines don't fit in a 64-bit integer. Such a count must act as "everyone listed",
        // not wrap round or be read as zero.
        QTest::newRow("more than the result")
            << "99999999999999999999" << QStringList {"13800000001", "13800000003", "13800000005"}
            << QStringList {head, QStringLiteral("丁;1380000x")};
        QTest::newRow("all") << "all" << QStringList {"13800000001", "13800000003", "13800000005"}
                             << QStringList {head, QStringLiteral("丁;1380000x")};
    }
    void batch()
    {
        QFETCH(QString, count);
        QFETCH(QStringList, phones);
        QFETCH(QStringList, failures);
        TestFixture fx;
        // The suffix is joined to the end of the typed text, so the modem is expected to receive
        // both as one message.
        fx.settings().smsAdvert = QStringLiteral("【本店】");
        seedFive(fx);
        FakeModem modem;
        QString chip;
        // A result other than 0 means the connection was made.
        QVERIFY(Sms_Connection(modem.path(), 9600, &chip) != 0);
        // The windows go by this flag, not by the connection itself, as single() shows. No main
        // window runs its start-up here, so the test sets it.
        SmsDeviceConnected = true;
        CardQueryWindow w;
        Control<QPushButton>(&w, "queryButton")->click();
        // Makes card 04 current beforehand. The batch must still begin at the first row and leave
        // that row current at the end.
        Control<QTableView>(&w, "DBGrid1")->setCurrentIndex(ShownModel<DisplayModel>(&w, "DBGrid1")->index(3, 0));
        // The answer is prepared before the click, since the dialog opens and closes within it.
        AnswerSms(fx, QStringLiteral("生日快乐"), count);
        Control<QPushButton>(&w, "BitBtn10")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("发送完成！"));
        QCOMPARE(modem.pdus(), expectedPdus(phones, QStringLiteral("生日快乐【本店】")));
        QCOMPARE(Control<SmsFailurePanel>(&w, "Panel3")->lines(), failures);
        // The heading alone doesn't open the panel; at least one failed member must follow it.
        // isVisibleTo() is used because the window is never shown, and isVisible() would then be
        // false in any case.
        QCOMPARE(Control<SmsFailurePanel>(&w, "Panel3")->isVisibleTo(&w), failures.size() > 1);
        QCOMPARE(Control<QTableView>(&w, "DBGrid1")->currentIndex().row(), 0);
        QVERIFY(Control<QLabel>(&w, "lts")->text().isEmpty());
    }

    void single()
    {
        TestFixture fx;
        fx.settings().smsAdvert.clear();
        seedFive(fx);
        FakeModem modem;
        QString chip;
        // The modem is connected, but SmsDeviceConnected is not set yet. The refusal below
        // therefore depends on the flag alone.
        QVERIFY(Sms_Connection(modem.path(), 9600, &chip) != 0);
        CardQueryWindow w;
        Control<QPushButton>(&w, "BitBtn9")->click(); // no result yet: nothing
        QVERIFY(fx.prompts.entries.isEmpty());
        Control<QPushButton>(&w, "queryButton")->click();

        // Not connected at start-up: refused, nothing asked.
        Control<QPushButton>(&w, "BitBtn9")->click();
        QCOMPARE(fx.prompts.last(), QStringLiteral("发短信设备没有正确连接，请先检查设备,退出软件再进入！"));
        SmsDeviceConnected = true;

        // Sent to the current row; the recipient line names it; an empty suffix adds nothing.
        Control<QTableView>(&w, "DBGrid1")->setCurrentIndex(ShownModel<DisplayModel>(&w, "DBGrid1")->index(2, 0));
        QString recipient;
        bool hiddenGroup = false;
        // Reads the dialog while it is open, which AnswerSms() would not report back. isHidden()
        // tells whether the group itself was hidden, whatever the state of its parents.
        fx.prompts.onDialog([&](QDialog* d) {
            auto* dialog = qobject_cast<SmsTextDialog*>(d);
            recipient = Control<QLabel>(dialog, "lts")->text();
            hiddenGroup = Control<QGroupBox>(dialog, "gb1")->isHidden();
            Control<QPlainTextEdit>(dialog, "Memo1")->setPlainText(QStringLiteral("您好"));
            return int(QDialog::Accepted);
        });
        Control<QPushButton>(&w, "BitBtn9")->click();
        QCOMPARE(recipient, QStringLiteral("要发送给:13800000003;丙"));
        QVERIFY(hiddenGroup);
        QCOMPARE(fx.prompts.last(), QStringLiteral("发送成功！"));
        // Only the current row, card 03, gets a message, though five cards are listed.
        QCOMPARE(modem.pdus(), expectedPdus({"13800000003"}, QStringLiteral("您好")));

        // Cancelled, or confirmed empty: nothing sent, the failure list untouched.
        Control<QPlainTextEdit>(Control<SmsFailurePanel>(&w, "Panel3"), "Memo1")->setPlainText("old");
        AnswerSms(fx, QStringLiteral("您好"), {}, false);
        Control<QPushButton>(&w, "BitBtn9")->click();
        AnswerSms(fx, QString());
        Control<QPushButton>(&w, "BitBtn9")->click();
        QCOMPARE(Control<SmsFailurePanel>(&w, "Panel3")->lines(), QStringList {"old"});

        // A row without a phone: after the dialog nothing, the list holds only its first line.
        fx.prompts.clear();
        Control<QTableView>(&w, "DBGrid1")->setCurrentIndex(ShownModel<DisplayModel>(&w, "DBGrid1")->index(1, 0));
        AnswerSms(fx, QStringLiteral("您好"));
        Control<QPushButton>(&w, "BitBtn9")->click();
        QVERIFY(fx.prompts.texts().isEmpty());
        // Unlike a cancelled dialog, a confirmed text does restart the list, which is why "old" is
        // gone although nothing was sent.
        QCOMPARE(Control<SmsFailurePanel>(&w, "Panel3")->lines(),
            QStringList {QStringLiteral("以下客户短息没有发送成功：")});

        // The modem refuses: the member is listed, no message box.
        modem.refuse = true;
        Control<QTableView>(&w, "DBGrid1")->setCurrentIndex(ShownModel<DisplayModel>(&w, "DBGrid1")->index(4, 0));
        AnswerSms(fx, QStringLiteral("您好"));
        Control<QPushButton>(&w, "BitBtn9")->click();
        QVERIFY(fx.prompts.texts().isEmpty());
        QCOMPARE(Control<SmsFailurePanel>(&w, "Panel3")->lines(),
            (QStringList {QStringLiteral("以下客户短息没有发送成功："), QStringLiteral("戊;13800000005")}));
        QVERIFY(Control<SmsFailurePanel>(&w, "Panel3")->isVisibleTo(&w));
        Control<QPushButton>(Control<SmsFailurePanel>(&w, "Panel3"), "hideButton")->click();
        QVERIFY(!Control<SmsFailurePanel>(&w, "Panel3")->isVisibleTo(&w));
    }

    void textLimitedTo600Bytes()
    {
        TestFixture fx;
        SmsTextDialog d;
        // The limit counts bytes, with two for a Chinese character: 301 of them would take 602, so
        // the last is cut off and 300 remain. In the ASCII text below each letter takes one byte,
        // and all 600 fit.
        Control<QPlainTextEdit>(&d, "Memo1")->setPlainText(QString(301, QChar(0x4F60)));
        QCOMPARE(Control<QPlainTextEdit>(&d, "Memo1")->toPlainText().size(), 300);
        Control<QPlainTextEdit>(&d, "Memo1")->setPlainText(QString(600, 'a'));
        QCOMPARE(Control<QPlainTextEdit>(&d, "Memo1")->toPlainText().size(), 600);
        // click() is used instead of setChecked() because it also emits clicked(), as a user's
        // choice would.
        Control<QRadioButton>(&d, "rbb2")->click();
        QVERIFY(!Control<QLineEdit>(&d, "Edit1")->isEnabled());
        Control<QRadioButton>(&d, "rbb1")->click();
        QVERIFY(Control<QLineEdit>(&d, "Edit1")->isEnabled());
    }
};

KARVEX_TEST(TestMemberSms)
#include "test_member_sms.moc"
