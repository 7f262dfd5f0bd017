// Consistent copies of the database file.
#pragma once

#include <QString>

// Copies the database at sourcePath to targetPath: written to a temporary file beside the target,
// checked, then renamed over it, so a failure leaves any previous copy intact and nothing of its own
// behind. Owner-only permissions. Returns an empty text on success, else the reason in the operator's
// words.
QString BackupDatabaseFile(const QString& sourcePath, const QString& targetPath);

// Checks that a file is a database of this program and passes the integrity check; empty text when
// so, else the reason in the operator's words (the driver's text goes to the log).
QString CheckDatabaseFile(const QString& path);

// The user_version of a database file; -1 when it cannot be read.
int DatabaseFileVersion(const QString& path);
