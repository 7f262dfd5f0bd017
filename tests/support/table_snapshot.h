// Every row of some tables as text, to show that an action left them exactly as they were.
#pragma once

#include <QString>
#include <QStringList>

// "table:" then one line per row (its cells joined by '|'), rows in rowid order; columns named in
// `skipped` (keys handed out anew, say) are left out.
QString TableRowsText(const QStringList& tables, const QStringList& skipped = {});
// The same for every table of the database.
QString EveryTableText();
