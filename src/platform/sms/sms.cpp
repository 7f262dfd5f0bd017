// The SMS modem layer over Qt SerialPort.
#include "platform/sms/sms.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <algorithm>
#include <memory>

namespace {

// Drives a GSM modem through one serial port, which this file holds as globals with its receive
// buffer and time-outs. Sms_Connection opens the port and switches the modem to PDU mode; Sms_Send
// then has SubmitPdus encode the text and hands each PDU to sendPart. A command or part clears the
// buffer, writes, and polls through readUntil until finalLine finds a result line. The helpers use
// g_port unchecked, so it must be set before they run.
int g_commandMs = 3000;
int g_sendMs = 30000;
std::unique_ptr<QSerialPort> g_port;
QByteArray g_buffer;
// Raised before each text and wraps from 255 to 0; all parts of one text carry the same value,
// which ties them together at the receiver.
quint8 g_reference = 0;

constexpr int kSinglePartChars = 70; // UCS-2 code units in one message
// Both limits fill 140 octets: 70 * 2, and 67 * 2 + 6.
constexpr int kLinkedPartChars = 67; // with the 6-byte header that links the parts

// A path passes unchanged; a number counts from 1 through the devices sorted by path. Zero, other
// text or a number past the last device gives an empty string.
QString resolvePort(const QString& port)
{
    const QString p = port.trimmed();
    if (p.startsWith(QLatin1Char('/')))
        return p;
    bool ok = false;
    const int n = p.toInt(&ok);
    if (!ok || n < 1)
        return {};
    QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    std::sort(ports.begin(), ports.end(),
        [](const QSerialPortInfo& a, const QSerialPortInfo& b) { return a.systemLocation() < b.systemLocation(); });
    return n <= ports.size() ? ports[n - 1].systemLocation() : QString();
}

// Reads from the port until the buffer satisfies done() or the deadline passes.
template <typename Done> bool readUntil(Done done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        g_buffer += g_port->readAll();
        // Tested before the deadline, so bytes that came in during the last wait still count.
        if (done())
            return true;
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            return false;
        // A wait that merely timed out is no failure here; the next round ends at the deadline.
        if (!g_port->waitForReadyRead(int(left)) && g_port->error() != QSerialPort::TimeoutError
            && g_port->error() != QSerialPort::NoError)
            return false; // the device went away
    }
}

bool isFinal(const QByteArray& line)
{
    return line == "OK" || line == "ERROR" || line.startsWith("+CME ERROR") || line.startsWith("+CMS ERROR");
}

// The complete lines of the buffer, without blanks; true once a final result line arrived.
bool finalLine(QList<QByteArray>& lines)
{
    lines.clear();
    for (const QByteArray& l : g_buffer.split('\n')) {
        const QByteArray t = l.trimmed();
        if (!t.isEmpty())
            lines.append(t);
    }
    // The last piece may be incomplete: only lines ended by a line break count as final.
    if (!g_buffer.endsWith('\n') && !g_buffer.endsWith('\r') && !lines.isEmpty())
        lines.removeLast();
    // "\r\nOK" is not final yet, while "\r\nOK\r" is.
    return std::any_of(lines.begin(), lines.end(), isFinal);
}

bool write(const QByteArray& bytes)
{
    if (g_port->write(bytes) != bytes.size())
        return false;
    // write() only queues the bytes, and with no event loop running they must be pushed out by
    // waiting.
    while (g_port->bytesToWrite() > 0)
        if (!g_port->waitForBytesWritten(g_commandMs))
            return false;
    return true;
}

// Sends a command and returns the lines of its answer (echo left out); ok when it ends with OK.
bool command(const QByteArray& cmd, QList<QByteArray>* answer, int timeoutMs)
{
    // Leftovers of an earlier answer would otherwise be taken for the answer to this command.
    g_buffer.clear();
    g_port->clear(QSerialPort::Input);
    if (!write(cmd + '\r'))
        return false;
    QList<QByteArray> lines;
    if (!readUntil([&] { return finalLine(lines); }, timeoutMs))
        return false;
    bool ok = false;
    QList<QByteArray> body;
    for (const QByteArray& l : lines) {
        if (isFinal(l)) {
            ok = l == "OK";
            break;
        }
        // Drops the echo, which a modem may send until ATE0 has taken effect.
        if (l != cmd)
            body.append(l);
    }
    // Filled after an error result too, but left untouched on a time-out.
    if (answer)
        *answer = body;
    g_buffer.clear();
    return ok;
}

QByteArray hexByte(int v)
{
    return QByteArray::number(v & 0xFF, 16).rightJustified(2, '0').toUpper();
}

// Destination address: length in digits, type (0x91 international, 0x81 otherwise), swapped digits.
QByteArray address(const QString& phone)
{
    const bool international = phone.startsWith(QLatin1Char('+'));
    QByteArray digits = (international ? phone.mid(1) : phone).toLatin1();
    // The length is taken before the F padding: "+12345" becomes 05, 91, 2143F5.
    QByteArray out = hexByte(int(digits.size())) + (international ? "91" : "81");
    if (digits.size() % 2)
        digits += 'F';
    for (qsizetype i = 0; i < digits.size(); i += 2) {
        out += digits[i + 1];
        out += digits[i];
    }
    return out;
}

QByteArray ucs2Hex(const QString& text)
{
    QByteArray out;
    for (const QChar c : text)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out;
}

// Cuts a text into parts of at most n code units, never between the halves of a surrogate pair.
QStringList split(const QString& text, int n)
{
    QStringList parts;
    qsizetype p = 0;
    while (p < text.size()) {
        qsizetype len = std::min<qsizetype>(n, text.size() - p);
        // With n = 67 and a high surrogate at offset 66, the part ends after 66 units and the pair
        // opens the next one. n must be above 1, or such a cut would shrink to 0 and the loop
        // would never end.
        if (p + len < text.size() && text[p + len - 1].isHighSurrogate())
            --len;
        parts.append(text.mid(p, len));
        p += len;
    }
    return parts;
}

bool sendPart(const QByteArray& pdu)
{
    // AT+CMGS counts octets without the leading service centre octet: 40 hex digits make 20
    // octets, so 19 is sent.
    const int tpduLength = int(pdu.size() / 2) - 1;
    g_buffer.clear();
    g_port->clear(QSerialPort::Input);
    if (!write("AT+CMGS=" + QByteArray::number(tpduLength) + '\r'))
        return false;
    QList<QByteArray> lines;
    // The prompt ends without a line break, so it is searched in the raw buffer; finalLine cuts
    // the wait short when the modem answers with an error.
    const bool prompt = readUntil([&] { return g_buffer.contains('>') || finalLine(lines); }, g_commandMs);
    if (!prompt || !g_buffer.contains('>')) {
        g_buffer.clear();
        return false;
    }
    g_buffer.clear();
    // Ctrl+Z ends the message body and submits it.
    if (!write(pdu + '\x1A'))
        return false;
    if (!readUntil([&] { return finalLine(lines); }, g_sendMs))
        return false;
    const bool confirmed = std::any_of(lines.begin(), lines.end(), [](const QByteArray& l) {
        return l.startsWith("+CMGS:");
    }) && lines.contains("OK");
    g_buffer.clear();
    return confirmed;
}

} // namespace

namespace sms {

bool IsPhoneNumber(const QString& phone)
{
    static const QRegularExpression re(QStringLiteral("^\\+?[0-9]{3,20}$"));
    return re.match(phone).hasMatch();
}

QList<QByteArray> SubmitPdus(const QString& phone, const QString& text, quint8 reference)
{
    if (!IsPhoneNumber(phone))
        return {};
    // The 08 selects UCS-2, matching what ucs2Hex writes.
    const QByteArray head = address(phone)
        + "00"
          "08"
          "AA";
    QList<QByteArray> pdus;
    // An empty text also goes this way and gives one PDU with length 00.
    if (text.size() <= kSinglePartChars) {
        const QByteArray ud = ucs2Hex(text);
        pdus.append("00"
                    "11"
                    "00"
            + head + hexByte(int(ud.size() / 2)) + ud);
        return pdus;
    }
    const QStringList parts = split(text, kLinkedPartChars);
    // Part count and part number have one byte each in the header.
    if (parts.size() > 255)
        return {};
    for (int i = 0; i < parts.size(); ++i) {
        // Reference 7, second of three parts: 050003070302.
        const QByteArray udh = "050003" + hexByte(reference) + hexByte(int(parts.size())) + hexByte(i + 1);
        const QByteArray ud = udh + ucs2Hex(parts[i]);
        // 51 is 11 plus the 0x40 bit that announces the user data header; the length after the
        // address block includes that header.
        pdus.append("00"
                    "51"
                    "00"
            + head + hexByte(int(ud.size() / 2)) + ud);
    }
    return pdus;
}

} // namespace sms

int Sms_Connection(const QString& port, int baud, QString* chipName)
{
    if (chipName)
        chipName->clear();
    Sms_Disconnect();
    const QString location = resolvePort(port);
    if (location.isEmpty())
        return 0;
    auto p = std::make_unique<QSerialPort>();
    p->setPortName(location);
    if (!p->open(QIODevice::ReadWrite))
        return 0;
    p->setBaudRate(baud);
    p->setDataBits(QSerialPort::Data8);
    p->setParity(QSerialPort::NoParity);
    p->setStopBits(QSerialPort::OneStop);
    p->setFlowControl(QSerialPort::NoFlowControl);
    g_port = std::move(p);
    // The port is closed before the application object goes, not by a static destructor after it.
    static const bool closesAtExit = [] {
        // Registered once, however often the modem is reconnected.
        qAddPostRoutine(Sms_Disconnect);
        return true;
    }();
    Q_UNUSED(closesAtExit);
    // A modem still waiting for a message body gets ESC first.
    write("\x1B");
    QList<QByteArray> answer;
    // The second AT runs only if the first fails, so a silent device costs two command time-outs.
    if (!command("AT", nullptr, g_commandMs) && !command("AT", nullptr, g_commandMs)) {
        Sms_Disconnect();
        return 0;
    }
    // The result may be ignored because command() filters echoes itself.
    command("ATE0", nullptr, g_commandMs);
    // sendPart writes hex PDUs, so a modem that refuses PDU mode is given up.
    if (!command("AT+CMGF=0", nullptr, g_commandMs)) {
        Sms_Disconnect();
        return 0;
    }
    // The model is optional: without it chipName stays empty and the connection still counts.
    if (command("AT+CGMM", &answer, g_commandMs) && chipName)
        *chipName = QString::fromLatin1(answer.join(' ')).remove(QStringLiteral("+CGMM:")).trimmed();
    return 1;
}

int Sms_Send(const QString& phone, const QString& text)
{
    if (!g_port || !g_port->isOpen())
        return 0;
    const QList<QByteArray> pdus = sms::SubmitPdus(phone.trimmed(), text, ++g_reference);
    if (pdus.isEmpty())
        return 0;
    // Stops at the first failing part; parts before it were already confirmed, so 0 does not mean
    // nothing went out.
    for (const QByteArray& pdu : pdus)
        if (!sendPart(pdu))
            return 0;
    return 1;
}

// Also works with no port open, as Sms_Connection calls it before each attempt.
void Sms_Disconnect()
{
    if (g_port)
        g_port->close();
    g_port.reset();
    g_buffer.clear();
}

void SetSmsTimeouts(int commandMs, int sendMs)
{
    g_commandMs = commandMs;
    g_sendMs = sendMs;
}
