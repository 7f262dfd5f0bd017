// Database copies through SQLite itself, never by copying a live file.
#include "core/backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/data_module.h"

#include <sqlite3.h>

#include <cstdio>

namespace {

struct Handle {
    sqlite3* db = nullptr;
    ~Handle() { if (db) sqlite3_close(db); }
};

QString lastError(sqlite3* db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

} // namespace

QString CheckDatabaseFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return QStringLiteral("文件不存在：%1").arg(path);
    Handle h;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return lastError(h.db);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h.db, "PRAGMA application_id", -1, &st, nullptr) != SQLITE_OK)
        return lastError(h.db);
    int appId = 0;
    if (sqlite3_step(st) == SQLITE_ROW)
        appId = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    if (appId != kApplicationId)
        return QStringLiteral("不是本系统的数据库文件");
    if (sqlite3_prepare_v2(h.db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK)
        return lastError(h.db);
    QString result;
    if (sqlite3_step(st) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (result != QLatin1String("ok"))
        return QStringLiteral("数据库文件已损坏：%1").arg(result);
    return {};
}

QString BackupDatabaseFile(const QString& sourcePath, const QString& targetPath)
{
    const QString temp = targetPath + QStringLiteral(".part");
    QFile::remove(temp);
    {
        Handle h;
        if (sqlite3_open_v2(QFile::encodeName(sourcePath).constData(), &h.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            return lastError(h.db);
        sqlite3_busy_timeout(h.db, 10000);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h.db, "VACUUM INTO ?", -1, &st, nullptr) != SQLITE_OK)
            return lastError(h.db);
        const QByteArray t = QFile::encodeName(temp);
        sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            const QString e = lastError(h.db);
            QFile::remove(temp);
            return e;
        }
    }
    if (const QString bad = CheckDatabaseFile(temp); !bad.isEmpty()) {
        QFile::remove(temp);
        return bad;
    }
    QFile::setPermissions(temp, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(targetPath).constData()) != 0) {
        QFile::remove(temp);
        return QStringLiteral("无法写入备份文件：%1").arg(targetPath);
    }
    return {};
}
