// SPDX-License-Identifier: MIT
#pragma once

#include <QSaveFile>

#include <algorithm>
#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

// Save files that fail as a full disk does, and a limit that makes every
// file of the process fail so: for the tests that a failed write leaves the
// old file as it was and says why.

namespace qdv::test {

// Takes `limit` bytes, then fails with the system's words for a full disk.
class FailingSaveFile : public QSaveFile {
public:
    FailingSaveFile(const QString& name, qint64 limit) : QSaveFile(name), m_limit(limit) {}

protected:
    qint64 writeData(const char* data, qint64 len) override {
        if (m_written >= m_limit) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 n = QSaveFile::writeData(data, std::min(len, m_limit - m_written));
        if (n > 0)
            m_written += n;
        return n;
    }

private:
    qint64 m_limit;
    qint64 m_written = 0;
};

// A save file whose descriptor is /dev/full once it is open: Qt's own
// writes then fail in the system with ENOSPC, as on a full disk.
class FullDeviceSaveFile : public QSaveFile {
public:
    using QSaveFile::QSaveFile;

    static bool available() { return ::access("/dev/full", W_OK) == 0; }

    bool open(OpenMode mode) override {
        if (!QSaveFile::open(mode))
            return false;
        const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        const bool swapped = full >= 0 && ::dup3(full, handle(), O_CLOEXEC) >= 0;
        if (full >= 0)
            ::close(full);
        return swapped;
    }
};

// For its lifetime the process may write files of at most `bytes` bytes; a
// write beyond takes what fits, the next one fails with EFBIG ("File too
// large"), in the system's own write as a full disk fails.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_signal)(int) = nullptr;
    bool m_set = false;
};

} // namespace qdv::test
