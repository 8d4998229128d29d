#pragma once

#include <QSaveFile>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

// Save files that fail as a full disk does: for the tests that a failed
// write leaves the old file as it was and says why.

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

} // namespace qdv::test
