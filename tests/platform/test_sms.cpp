// The SMS modem layer against a fake modem on a pseudo-terminal.
#include <QTest>
#include <QTimer>

#include "platform/sms/sms.h"
#include "support/fake_modem.h"
#include "support/fixture.h"

namespace {

// The text of linked parts put together again, checking each part's header.
QString joinParts(const QList<QByteArray>& pdus)
{
    QString text;
    for (int i = 0; i < pdus.size(); ++i) {
        // Positions count hex digits, two to an octet. The length octet at 28 covers everything
        // from position 30 on, hence the doubling. The fixed offsets hold only for an eleven-digit
        // number without a plus, whose address takes six octets.
        const QByteArray& p = pdus[i];
        // 00 51 00 | 0B 81 + 6 address bytes | 00 08 AA | UDL | 05 00 03 ref total seq | text
        if (p.mid(2, 2) != "51" || p.mid(30, 6) != "050003" || p.mid(38, 2).toInt(nullptr, 16) != pdus.size()
            || p.mid(40, 2).toInt(nullptr, 16) != i + 1 || p.mid(28, 2).toInt(nullptr, 16) * 2 != p.size() - 30)
            return QStringLiteral("bad part %1: ").arg(i + 1) + QString::fromLatin1(p);
        const QByteArray ud = p.mid(42);
        // Four hex digits make one UTF-16 unit. Units are appended singly, so a surrogate pair
        // comes together again by itself.
        for (qsizetype c = 0; c + 4 <= ud.size(); c += 4)
            text += QChar(char16_t(ud.mid(c, 4).toUShort(nullptr, 16)));
    }
    return text;
}

} // namespace

class TestSms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test, so the short timeouts set by noModemNoConnection do not carry over
    // into another one.
    void init() { SetSmsTimeouts(2000, 2000); }
    // Sms_Send takes no handle, so the connection is shared state. Dropping it here, even after a
    // failed test, keeps the next one from inheriting it.
    void cleanup() { Sms_Disconnect(); }

    void submitPdu()
    {
        // The address is the number with the digits of each pair swapped and an F filling the odd
        // place, so it ends in F0. 0B is its count of eleven digits, and 04 the four octets of two
        // characters.
        QCOMPARE(sms::SubmitPdus("13800138000", QStringLiteral("你好")),
            QList<QByteArray> {"0011000B813108108300F00008AA044F60597D"});
        // The plus is not sent as a digit: it turns the address type from 81 into 91, and 0D
        // counts the thirteen digits left. Even a Latin letter takes two octets, 0041.
        QCOMPARE(sms::SubmitPdus("+8613800138000", QStringLiteral("A")),
            QList<QByteArray> {"0011000D91683108108300F00008AA020041"});
        // One message holds 140 octets, which is 70 characters of two. With 71 the text is split,
        // and the six-octet header leaves each part room for 67.
        QCOMPARE(sms::SubmitPdus("13800138000", QString(70, QChar(0x4F60))).size(), 1);
        QCOMPARE(sms::SubmitPdus("13800138000", QString(71, QChar(0x4F60))).size(), 2);
        // A surrogate pair is never cut between two parts.
        const QString emoji = QString(66, 'a') + QString::fromUtf8("😀") + QString(10, 'b');
        // A plain cut after 67 units would fall inside the emoji, which takes units 67 and 68. The
        // first part therefore stops at 66 and the second takes the other twelve.
        const auto parts = sms::SubmitPdus("13800138000", emoji, 9);
        QCOMPARE(parts.size(), 2);
        QCOMPARE(joinParts(parts), emoji);
    }

    void refusesWhatIsNoPhoneNumber_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::newRow("empty") << QString();
        QTest::newRow("blank inside") << "138 0013 8000";
        // A line break ends an AT command, so a number containing one would put a second command
        // on the line.
        QTest::newRow("command") << "13800138000\r\nAT+CMGD=1";
        QTest::newRow("letters") << "abc";
        QTest::newRow("two plus") << "++8613800138000";
        QTest::newRow("too short") << "12";
    }
    void refusesWhatIsNoPhoneNumber()
    {
        QFETCH(QString, phone);
        QVERIFY(sms::SubmitPdus(phone, "x").isEmpty());
        FakeModem modem;
        QString chip;
        QVERIFY(Sms_Connection(modem.path(), 9600, &chip) != 0);
        // Connecting sends commands of its own, so the count is taken after it. An equal count
        // later means the number was refused before anything reached the modem.
        const int before = int(modem.commands().size());
        QCOMPARE(Sms_Send(phone, QStringLiteral("你好")), 0);
        QCOMPARE(modem.commands().size(), before);
    }

    void connectsAndReadsTheChip()
    {
        FakeModem modem;
        QString chip = "old";
        QVERIFY(Sms_Connection(modem.path(), 9600, &chip) != 0);
        QCOMPARE(chip, QStringLiteral("SIM800 R14.18"));
        const auto commands = modem.commands();
        QVERIFY(commands.contains("AT"));
        // Mode 0 makes the modem take messages as PDUs, the form in which SubmitPdus builds them.
        QVERIFY(commands.contains("AT+CMGF=0"));
    }

    void sendsAndIsConfirmed()
    {
        FakeModem modem;
        QString chip;
        QVERIFY(Sms_Connection(modem.path(), 9600, &chip) != 0);
        // No timer may fire while the modem is being talked to.
        bool fired = false;
        // A zero timer fires as soon as the event loop turns, so it would betray a send that
        // processes events while waiting for the modem.
        QTimer::singleShot(0, this, [&] { fired = true; });
        QCOMPARE(Sms_Send("13800138000", QStringLiteral("你好")), 1);
        QVERIFY(!fired);
        // The announced length leaves out the first octet, the empty service centre field: the PDU
        // below has 19 octets, so 18 is sent.
        QVERIFY(modem.commands().contains("AT+CMGS=18"));
        QCOMPARE(modem.pdus(), QList<QByteArray> {"0011000B813108108300F00008AA044F60597D"});
        QTRY_VERIFY(fired);
    }

    void refusedSendGivesZero()
    {
        FakeModem modem;
        QString chip;
        QVERIFY(Sms_Connection(modem.path(), 9600, &chip) != 0);
        modem.refuse = true;
        QCOMPARE(Sms_Send("13800138000", QStringLiteral("你好")), 0);
        // The next message goes through again.
        modem.refuse = false;
        QCOMPARE(Sms_Send("13800138000", QStringLiteral("再见")), 1);
    }

    void longTextGoesInLinkedParts()
    {
        FakeModem modem;
        QString chip;
        QVERIFY(Sms_Connection(modem.path(), 9600, &chip) != 0);
        QString text;
        // All 150 characters differ, so a lost, doubled or swapped part cannot go unnoticed. They
        // split into 67, 67 and 16.
        for (int i = 0; i < 150; ++i)
            text += QChar(char16_t(0x4E00 + i));
        QCOMPARE(Sms_Send("13800138000", text), 1);
        const auto pdus = modem.pdus();
        QCOMPARE(pdus.size(), 3);
        QCOMPARE(joinParts(pdus), text);
        QVERIFY(pdus[0].mid(36, 2) == pdus[2].mid(36, 2)); // one reference for all parts
        QList<QByteArray> lengths;
        for (const QByteArray& c : modem.commands())
            if (c.startsWith("AT+CMGS="))
                lengths << c.mid(8);
        // A full part has 14 octets of fields and address after the first one, the length octet, 6
        // of header and 134 of text, less one for the uncounted first octet of those 14: 154. The
        // last carries 32 octets of text, giving 52.
        QCOMPARE(lengths, (QList<QByteArray> {"154", "154", "52"}));
    }

    void noModemNoConnection()
    {
        SetSmsTimeouts(150, 150);
        QString chip = "x";
        QCOMPARE(Sms_Connection("/dev/no-such-modem", 9600, &chip), 0);
        // A failed connection empties the caller's text, so no stale chip name stays behind.
        QCOMPARE(chip, QString());
        QCOMPARE(Sms_Connection("0", 9600, &chip), 0);
        QCOMPARE(Sms_Connection("COM1", 9600, &chip), 0);
        // This modem can be opened but does not answer, so only the timeout ends the attempt.
        FakeModem silent(true);
        QCOMPARE(Sms_Connection(silent.path(), 9600, &chip), 0);
        QCOMPARE(Sms_Send("13800138000", QStringLiteral("你好")), 0);
    }
};

KARVEX_TEST(TestSms)
#include "test_sms.moc"
