// File modes.
#include "support/file_mode.h"

#include <QFile>

#include <sys/stat.h>

int FileMode(const QString& path)
{
    struct stat st { };
    // The mask drops the file type bits: a regular file's 0100600 comes back as 0600.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

OrdinaryUmask::OrdinaryUmask() : m_old(::umask(022)) { }

OrdinaryUmask::~OrdinaryUmask()
{
    ::umask(m_old);
}
