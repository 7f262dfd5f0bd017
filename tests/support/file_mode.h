// File modes as the operating system reports them, and an ordinary umask for the files a test makes.
#pragma once

#include <QString>

#include <sys/types.h>

// The permission bits of a file or folder (e.g. 0600); -1 when it does not exist.
int FileMode(const QString& path);

// Files and folders made while it lives get an ordinary umask (022), so that a mode the program
// does not set itself shows.
class OrdinaryUmask {
public:
    OrdinaryUmask();
    ~OrdinaryUmask();
    OrdinaryUmask(const OrdinaryUmask&) = delete;
    OrdinaryUmask& operator=(const OrdinaryUmask&) = delete;

private:
    mode_t m_old;
};
