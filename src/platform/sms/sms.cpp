// The SMS modem layer.
#include "platform/sms/sms.h"

int Sms_Connection(const QString& port, int baud, QString* chipName)
{
    Q_UNUSED(port);
    Q_UNUSED(baud);
    if (chipName)
        chipName->clear();
    return 0;
}

int Sms_Send(const QString& phone, const QString& text)
{
    Q_UNUSED(phone);
    Q_UNUSED(text);
    return 0;
}
