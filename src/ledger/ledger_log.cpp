// The ledger's log category.
#include "ledger/ledger_log.h"

Q_LOGGING_CATEGORY(ledgerLog, "karvex.ledger")
