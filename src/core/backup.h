// Consistent copies of the database file.
#pragma once

#include <QString>

// Copies the database at sourcePath to targetPath: written to a temporary file beside the target,
// checked, then renamed over it, so a failure leaves any previous copy intact. Owner-only permissions.
// Returns an empty text on success, else the reason.
QString BackupDatabaseFile(const QString& sourcePath, const QString& targetPath);

// Checks that a file is a database of this program and passes the integrity check; empty text when so.
QString CheckDatabaseFile(const QString& path);
