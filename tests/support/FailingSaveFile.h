#pragma once

#include <QSaveFile>

#include <algorithm>

// A save file that takes `limit` bytes, then fails as a full disk does: for
// the tests that a failed write leaves the old file as it was.

namespace qdv::test {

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

} // namespace qdv::test
