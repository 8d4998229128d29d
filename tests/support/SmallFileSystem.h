// SPDX-License-Identifier: MIT
#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

// A file system of 64 KiB of its own for a test's lifetime, where the
// process may mount one (root with the right to); else none: a test that
// needs it skips. It can be filled and made read-only, as a full or a
// read-only disk is.

namespace qdv::test {

class SmallFileSystem {
public:
    SmallFileSystem() {
        m_mounted = m_dir.isValid() && ::mount("tmpfs", name().constData(), "tmpfs",
                                               MS_NOSUID | MS_NODEV, Options) == 0;
    }
    ~SmallFileSystem() {
        if (m_mounted)
            ::umount2(name().constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    // Writes a file there until the file system is full; false when the
    // file could not be made.
    bool fill(const QString& file) const {
        const int fd = ::open(QFile::encodeName(file).constData(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'f');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        ::close(fd);
        return true;
    }
    bool makeReadOnly() const {
        return ::mount(nullptr, name().constData(), nullptr,
                       MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, Options) == 0;
    }

private:
    static constexpr const char* Options = "size=64k,mode=0755";
    QByteArray name() const { return QFile::encodeName(m_dir.path()); }
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

} // namespace qdv::test
