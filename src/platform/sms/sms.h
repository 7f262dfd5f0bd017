// The SMS modem on a serial port: GSM AT commands, messages sent in PDU mode as UCS-2 text.
//
// Sms_Connection opens the port and checks that a modem answers; Sms_Send then sends one text,
// split into linked parts when it is longer than one message holds. Both block until the modem
// answers or a time-out passes, without running the event loop, so no timer fires mid-send.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Opens the modem: port "n" is the n-th serial device of the machine (1 = the first; 0, the
// infrared port of old machines, is none here), a device path ("/dev/ttyUSB0") names it directly.
// Returns non-zero when the modem answered; chipName receives its model.
int Sms_Connection(const QString& port, int baud, QString* chipName);
// Sends a text to a phone number (digits, optionally a leading "+"); 1 only when the modem
// confirmed every part, 0 otherwise (also for a refused number or without a connection).
int Sms_Send(const QString& phone, const QString& text);
// Closes the port.
void Sms_Disconnect();

// Time-outs in milliseconds for an ordinary command and for sending one part.
void SetSmsTimeouts(int commandMs, int sendMs);

namespace sms {
// The SMS-SUBMIT PDUs of a text, as hex text without the AT+CMGS length; the length of each is
// (hex size / 2) - 1. Empty when the number is not a phone number.
QList<QByteArray> SubmitPdus(const QString& phone, const QString& text, quint8 reference = 0);
bool IsPhoneNumber(const QString& phone);
} // namespace sms
