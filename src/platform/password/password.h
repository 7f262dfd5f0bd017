// Stored passwords: salted slow one-way hashes, with the installation's key mixed in.
#pragma once

#include <QString>

#include <functional>

// Hash of a password for storage; nothing can turn it back into the password.
QString HashPassword(const QString& clearText);
// True when the typed text is the password behind the stored hash.
bool VerifyPassword(const QString& storedHash, const QString& typed);
// Called after every verification; tests watch with it where the slow check runs (no transaction open).
void SetPasswordCheckObserver(std::function<void()> observer);
// True when a stored value is one of our hashes (not empty and not an old clear text).
bool IsPasswordHash(const QString& stored);

// Gives an empty test3 its one row: the manual-discount password "517", as a hash.
void EnsureDiscountPassword();

// Seeds the rows that carry a password when a new database is created: admin's factory
// password and the manual-discount password "517".
void InstallPasswordSeeds();
