// Owner-only files and folders.
#include "core/file_modes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr QFile::Permissions kOwner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kOthers
    = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
} // namespace

bool CreateOwnerOnlyFile(const QString& path)
{
    QFile f(path);
    // NewOnly makes the open fail on an existing path, so its content is never truncated, and the
    // mode is given at creation, leaving no moment with wider rights.
    return f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner);
}

bool MakeOwnerOnlyFolder(const QString& path)
{
    return QFileInfo(path).isDir() || QDir().mkdir(path, kOwner);
}

bool MakeOwnerOnlyFolders(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (QFileInfo(absolute).isDir())
        return true;
    const QString parent = QFileInfo(absolute).absolutePath();
    // Parents come first because mkdir makes a single level; the recursion ends at an existing
    // folder or at the root, which is its own parent.
    if (parent != absolute && !MakeOwnerOnlyFolders(parent))
        return false;
    return MakeOwnerOnlyFolder(absolute);
}

void RestrictToOwner(const QString& path)
{
    const QFile::Permissions p = QFile::permissions(path);
    // Masking can only drop bits: 0644 becomes 0600.
    if (QFileInfo::exists(path) && (p & kOthers))
        QFile::setPermissions(path, p & kOwner);
}
