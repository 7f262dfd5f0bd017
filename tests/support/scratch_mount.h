// A small tmpfs mounted for one test (a full disk, a read-only disk); needs the right to mount.
#pragma once

#include <QString>

class ScratchMount {
public:
    // Mounts a tmpfs of `kilobytes` on the folder, which must exist.
    ScratchMount(const QString& folder, int kilobytes);
    ~ScratchMount();
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    // False when mounting is not allowed here: the test skips.
    bool mounted() const { return m_mounted; }
    bool makeReadOnly();
    // Fills the free space with a file, leaving about `keepKilobytes`.
    bool fill(int keepKilobytes = 0);

private:
    QString m_folder;
    bool m_mounted = false;
};
