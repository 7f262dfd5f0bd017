// One program instance per database.
#include "app/instance_lock.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include "core/file_modes.h"

#include <chrono>

#include <sys/stat.h>

namespace {
// A lock file's owner creates it empty and writes its name a moment later.
constexpr unsigned long kCreatingOwnerMs = 200;
// How long a start waits for another one that is taking a nameless lock over.
constexpr std::chrono::milliseconds kTakeOverWait {2000};

// QLockFile makes its files readable by all that the umask lets through: owner only here, as the
// database, from the first byte.
class OwnerOnlyFiles {
public:
    OwnerOnlyFiles() : m_old(::umask(077)) { }
    ~OwnerOnlyFiles() { ::umask(m_old); }
    OwnerOnlyFiles(const OwnerOnlyFiles&) = delete;
    OwnerOnlyFiles& operator=(const OwnerOnlyFiles&) = delete;

private:
    mode_t m_old;
};

bool namesItsOwner(const QLockFile& lock)
{
    qint64 pid = 0;
    QString host;
    QString app;
    return lock.getLockInfo(&pid, &host, &app);
}

// A lock file that names no owner (empty or NUL-filled after a power cut) is taken over only when
// no live program holds it: removeStaleLockFile() takes the file's advisory lock before it deletes
// it, and a live owner keeps that lock whatever the file says. False: refused, another program runs.
bool takeOverNamelessLock(QLockFile& lock, const QString& path)
{
    if (namesItsOwner(lock))
        return false; // QLockFile found that owner alive
    QThread::msleep(kCreatingOwnerMs);
    if (lock.tryLock(0) || lock.error() != QLockFile::LockFailedError)
        return true;
    // One start at a time, as QLockFile itself does for a dead owner's lock: the second one
    // then finds the first one's name in the file.
    QLockFile takingOver(path + QStringLiteral(".rmlock"));
    if (namesItsOwner(lock) || !takingOver.tryLock(kTakeOverWait) || namesItsOwner(lock))
        return false;
    lock.removeStaleLockFile();
    return lock.tryLock(0);
}
} // namespace

QString InstanceLockPath(const QString& databasePath)
{
    return databasePath + QStringLiteral(".lock");
}

std::unique_ptr<QLockFile> LockDatabaseForThisInstance(const QString& databasePath)
{
    // The first start on a new program folder is locked too: the lock needs the database's folder.
    MakeOwnerOnlyFolders(QFileInfo(databasePath).absolutePath());
    const QString path = InstanceLockPath(databasePath);
    auto lock = std::make_unique<QLockFile>(path);
    // Never stale by age: a program runs all day. A dead owner's lock is still taken over.
    lock->setStaleLockTime(0);
    const OwnerOnlyFiles ownerOnly;
    if (!lock->tryLock(0) && lock->error() == QLockFile::LockFailedError && !takeOverNamelessLock(*lock, path))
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
