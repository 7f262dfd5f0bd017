// A small tmpfs for one test.
#include "support/scratch_mount.h"

#include <QFile>

#include <sys/mount.h>
#include <sys/statvfs.h>

ScratchMount::ScratchMount(const QString& folder, int kilobytes) : m_folder(folder)
{
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0700";
    // A refused mount is only recorded: the other methods then return false and the destructor
    // leaves the folder alone.
    m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
}

ScratchMount::~ScratchMount()
{
    // A lazy unmount succeeds even while the test still has a file open on the tmpfs.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

bool ScratchMount::makeReadOnly()
{
    // The kernel refuses this remount while a file there is open for writing, so close such files
    // first.
    return m_mounted
        && ::mount("tmpfs", QFile::encodeName(m_folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

bool ScratchMount::fill(int keepKilobytes)
{
    struct statvfs st { };
    if (!m_mounted || ::statvfs(QFile::encodeName(m_folder).constData(), &st) != 0)
        return false;
    // With 256 free blocks of 4096 bytes and 100 kilobytes to keep, 1048576 - 102400 = 946176
    // bytes remain, which is 231 filler blocks.
    const qint64 free = qint64(st.f_bavail) * qint64(st.f_frsize) - qint64(keepKilobytes) * 1024;
    QFile filler(m_folder + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block(4096, 'x');
    for (qint64 written = 0; written + block.size() <= free; written += block.size())
        if (filler.write(block) != block.size())
            break;
    filler.flush();
    return true;
}
