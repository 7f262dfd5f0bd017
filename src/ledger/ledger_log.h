// The ledger's log: a failed money, stock, points, commission, bill or room operation is logged here, once,
// with the operation's name and the driver's text, before a caller turns it into the screen's fixed text.
#pragma once

#include <QLoggingCategory>

#include "core/db.h"

#include <utility>

Q_DECLARE_LOGGING_CATEGORY(ledgerLog)

// Runs one ledger operation; a DbError is logged under "karvex.ledger" with the operation's name and passed on.
template <typename Work> decltype(auto) LedgerOperation(const char* operation, Work&& work)
{
    try {
        return std::forward<Work>(work)();
    } catch (DbError& e) {
        // Inside a named transaction the line starts with the use case's name, as the caller names it.
        if (!e.logged()) {
            const QString useCase = e.operation().isEmpty() ? QString() : e.operation() + QStringLiteral(": ");
            qCWarning(ledgerLog).noquote() << useCase + QLatin1String(operation) + QStringLiteral(" failed: ") + e.text();
            e.markLogged();
        }
        throw;
    }
}
