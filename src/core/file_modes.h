// Owner-only files and folders: the database, its journals, the settings and the backups.
#pragma once

#include <QString>

// Creates an empty file readable and writable by its owner only; false when it exists or cannot be made.
bool CreateOwnerOnlyFile(const QString& path);

// Creates every missing level of a folder, each for its owner only (0700); folders that exist
// keep their mode. False when the folder does not exist afterwards.
bool MakeOwnerOnlyFolders(const QString& path);
// The same for the last level only: its parent must exist.
bool MakeOwnerOnlyFolder(const QString& path);

// Takes group and other rights off an existing file of the program; never adds a right.
void RestrictToOwner(const QString& path);
