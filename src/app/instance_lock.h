// One program instance per database: a lock file beside the database file.
#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// The lock file of a database: "<database>.lock".
QString InstanceLockPath(const QString& databasePath);
// Takes the database's lock for this process, creating the database's folder (owner only) when it
// is missing; nullptr while another live process (or another lock object of this one) holds it.
// The lock goes when the returned object is destroyed. A lock left by a process that died is taken
// over, and so is a lock file that names no owner once no live process holds it.
std::unique_ptr<QLockFile> LockDatabaseForThisInstance(const QString& databasePath);
// The refusal of a second instance, naming the database.
QString SecondInstanceText(const QString& databasePath);
