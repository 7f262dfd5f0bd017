// The program-wide notifier.
#include "core/notifier.h"

Notifier& notifier()
{
    static Notifier* instance = new Notifier();
    return *instance;
}
