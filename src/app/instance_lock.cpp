// One program instance per database.
#include "app/instance_lock.h"

#include <QDir>

QString InstanceLockPath(const QString& databasePath)
{
    return databasePath + QStringLiteral(".lock");
}

std::unique_ptr<QLockFile> LockDatabaseForThisInstance(const QString& databasePath)
{
    auto lock = std::make_unique<QLockFile>(InstanceLockPath(databasePath));
    // Never stale by age: a program runs all day. A dead owner's lock is still taken over.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0) && lock->error() == QLockFile::LockFailedError)
        return nullptr;
    // A lock that cannot be written (no folder, no rights) refuses nothing: the start-up's
    // database checks report the real problem.
    return lock;
}

QString SecondInstanceText(const QString& databasePath)
{
    return QStringLiteral("程序已经在运行（数据库 %1 正在使用中），不能同时运行两个程序！")
        .arg(QDir::toNativeSeparators(databasePath));
}
