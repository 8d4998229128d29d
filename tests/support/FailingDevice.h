// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <algorithm>
#include <cstring>
#include <utility>

// A device that fails after `limit` bytes, as a full or a damaged disk does,
// with `error` as its error string. Made for writing, it takes writes while
// they fit within the limit and keeps them (written()); a write that does
// not fit whole fails and takes nothing, or, as a disk does, takes what
// fits and fails at the next write (TakePart), or takes nothing more and
// says nothing (Stall). Made with bytes for reading, it hands out their
// first `limit` bytes, then every read fails. Qt Core only, so that core
// tests and GUI tests alike may use it.

namespace qdv::test {

class FailingDevice : public QIODevice {
public:
    enum class Overflow { FailWhole, TakePart, Stall };

    explicit FailingDevice(qint64 limit, QString error = QStringLiteral("FAILDEVICE"),
                           Overflow overflow = Overflow::FailWhole)
        : m_limit(limit), m_error(std::move(error)), m_overflow(overflow) {
        open(QIODevice::WriteOnly);
    }
    FailingDevice(QByteArray bytes, qint64 limit, QString error = QStringLiteral("FAILDEVICE"))
        : m_bytes(std::move(bytes)), m_limit(limit), m_error(std::move(error)) {
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }
    // What the writes that fitted brought.
    const QByteArray& written() const { return m_written; }

protected:
    qint64 readData(char* data, qint64 max) override {
        if (!(openMode() & QIODevice::ReadOnly))
            return -1;
        if (m_read >= m_limit)
            return fail();
        const qint64 n = std::min({max, m_limit - m_read, qint64(m_bytes.size()) - m_read});
        if (n <= 0)
            return 0; // the bytes end before the limit: the end of the file
        std::memcpy(data, m_bytes.constData() + m_read, size_t(n));
        m_read += n;
        return n;
    }
    qint64 writeData(const char* data, qint64 size) override {
        if (!(openMode() & QIODevice::WriteOnly))
            return fail();
        const qint64 room = m_limit - m_written.size();
        if (size > room) {
            if (m_overflow == Overflow::FailWhole ||
                (room <= 0 && m_overflow == Overflow::TakePart))
                return fail();
            if (room <= 0)
                return 0; // Stall
            size = room;
        }
        m_written.append(data, size);
        return size;
    }

private:
    qint64 fail() {
        setErrorString(m_error);
        return -1;
    }

    QByteArray m_bytes;
    qint64 m_limit;
    QString m_error;
    Overflow m_overflow = Overflow::FailWhole;
    qint64 m_read = 0;
    QByteArray m_written;
};

} // namespace qdv::test
