// Database copies through SQLite itself, never by copying a live file.
#include "core/backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/data_module.h"
#include "core/file_modes.h"

#include <sqlite3.h>

#include <cstdio>

namespace {

// Copies and inspects SQLite database files through the C API, on connections of its own that are
// opened read-only and closed by Handle at the end of their scope. A backup goes into a ".part"
// file beside the target, passes the same check as a file from elsewhere, and is then renamed over
// the target. The copy and the check report with a text: empty means success, else it holds the
// reason in Chinese, while lastError sends the driver's wording to the log.
struct Handle {
    sqlite3* db = nullptr;
    ~Handle()
    {
        if (db)
            sqlite3_close(db);
    }
};

// The driver's text goes to the log; the operator reads the cause in Chinese.
QString lastError(sqlite3* db, const QString& path)
{
    // SQLite hands back a handle even for most failed opens; none at all means it could not
    // allocate one.
    if (!db)
        return QStringLiteral("内存不足");
    qCWarning(lcCore).noquote() << "database copy:" << path << QString::fromUtf8(sqlite3_errmsg(db));
    const QString cause = DatabaseCause(sqlite3_extended_errcode(db));
    return cause.isEmpty() ? QStringLiteral("数据库文件读写失败") : cause;
}

// A statement that yields no row counts as success with 0. When it cannot be prepared, *value
// keeps what the caller put there.
bool readInt(sqlite3* db, const char* sql, int* value)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        return false;
    const int rc = sqlite3_step(st);
    *value = rc == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
    sqlite3_finalize(st);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// A copy that failed half-way leaves nothing behind, journals included.
void removeCopy(const QString& file)
{
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(file + QLatin1String(suffix));
}

} // namespace

QString CheckDatabaseFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return QStringLiteral("文件不存在：%1").arg(path);
    Handle h;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return lastError(h.db, path);
    int appId = 0;
    // Opening reads nothing from the file yet, so a file that is no database at all fails here, at
    // the first read of its header.
    if (!readInt(h.db, "PRAGMA application_id", &appId))
        return lastError(h.db, path);
    if (appId != kApplicationId)
        return QStringLiteral("不是本系统的数据库文件");
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h.db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK)
        return lastError(h.db, path);
    QString result;
    // A sound file gives the single row "ok"; otherwise the first problem is taken. A failed step
    // leaves the text empty, which also counts as damaged.
    if (sqlite3_step(st) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    // Finalized before Handle closes the connection: sqlite3_close refuses while a statement is
    // still open.
    sqlite3_finalize(st);
    if (result != QLatin1String("ok")) {
        qCWarning(lcCore).noquote() << "integrity check:" << path << result;
        return QStringLiteral("数据库文件已损坏");
    }
    return {};
}

int DatabaseFileVersion(const QString& path)
{
    Handle h;
    int version = -1;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
        || !readInt(h.db, "PRAGMA user_version", &version))
        return -1;
    return version;
}

QString BackupDatabaseFile(const QString& sourcePath, const QString& targetPath)
{
    const QString temp = targetPath + QStringLiteral(".part");
    // Clears what an interrupted earlier backup may have left under the same name.
    removeCopy(temp);
    // VACUUM INTO writes into an empty file as it finds it: made owner-only before a byte is in it.
    if (!CreateOwnerOnlyFile(temp)) {
        removeCopy(temp);
        return QStringLiteral("无法写入备份文件：%1").arg(targetPath);
    }
    {
        // This scope closes the source connection before the copy is checked and renamed.
        Handle h;
        if (sqlite3_open_v2(QFile::encodeName(sourcePath).constData(), &h.db, SQLITE_OPEN_READONLY, nullptr)
            != SQLITE_OK) {
            const QString e = lastError(h.db, sourcePath);
            removeCopy(temp);
            return e;
        }
        // Waits up to 10 seconds for a lock held by another connection instead of failing at once.
        sqlite3_busy_timeout(h.db, 10000);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h.db, "VACUUM INTO ?", -1, &st, nullptr) != SQLITE_OK) {
            const QString e = lastError(h.db, sourcePath);
            removeCopy(temp);
            return e;
        }
        const QByteArray t = QFile::encodeName(temp);
        sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            // The connection still holds the error of the failed step after the finalize, so
            // lastError can read it.
            const QString e = lastError(h.db, temp);
            removeCopy(temp);
            return e;
        }
    }
    if (const QString bad = CheckDatabaseFile(temp); !bad.isEmpty()) {
        removeCopy(temp);
        return bad;
    }
    // Both names are in one folder, so the rename stays within one file system and needs no second
    // copying.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(targetPath).constData()) != 0) {
        removeCopy(temp);
        return QStringLiteral("无法写入备份文件：%1").arg(targetPath);
    }
    return {};
}
