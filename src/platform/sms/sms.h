// The SMS modem on a serial port.
#pragma once

#include <QString>

// Opens the modem on the port of the setting icom at the given speed; non-zero when it answers.
// chipName receives the modem's model.
int Sms_Connection(const QString& port, int baud, QString* chipName);
// Sends a text; 1 when the modem confirmed it.
int Sms_Send(const QString& phone, const QString& text);
