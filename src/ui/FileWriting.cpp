// SPDX-License-Identifier: MIT
#include "ui/FileWriting.h"

#include <QDir>
#include <QFileDevice>
#include <QIODevice>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <locale.h>
#include <unistd.h>
#endif

namespace qdv::ui {

QString systemErrorText(int error) {
#ifdef Q_OS_UNIX
    // strerror follows LC_MESSAGES; the C locale's texts are the English ones.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    if (c)
        return QString::fromLocal8Bit(strerror_l(error, c));
#endif
    return qt_error_string(error);
}

QString failureReason(const QFileDevice& file, int error) {
    const QString own = file.errorString();
    if (error != 0 &&
        (own == qt_error_string(error) || own == QString::fromLocal8Bit(std::strerror(error))))
        return systemErrorText(error);
    return own;
}

WriteOutcome writeWhole(QIODevice& device, const QByteArray& bytes) {
    auto* file = qobject_cast<QFileDevice*>(&device);
    const auto failed = [&](int error) {
        return WriteOutcome{false, file ? failureReason(*file, error) : device.errorString()};
    };
    qint64 done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const qint64 n = device.write(bytes.constData() + done, bytes.size() - done);
        const int error = errno;
        if (n < 0)
            return failed(error);
        if (n == 0)
            return {false,
                    QStringLiteral("the device took %1 of %2 bytes").arg(done).arg(bytes.size())};
        done += n;
    }
    return file ? flushWhole(*file) : WriteOutcome{true, QString()};
}

WriteOutcome flushWhole(QFileDevice& file) {
    // A flush that fails keeps what it could not write; asking again makes
    // the device fail on it, with its reason.
    while (file.bytesToWrite() > 0) {
        const qint64 left = file.bytesToWrite();
        errno = 0;
        const bool flushed = file.flush();
        const int error = errno;
        const qint64 now = file.bytesToWrite();
        if (now >= left || (now == 0 && !flushed))
            return {false, failureReason(file, error)};
    }
#ifdef Q_OS_UNIX
    // A network file system may tell of a full disk only here. Devices that
    // cannot be synced say EINVAL, and lose nothing by it.
    if (file.handle() >= 0 && ::fsync(file.handle()) != 0 && errno != EINVAL)
        return {false, systemErrorText(errno)};
#endif
    return {true, QString()};
}

WriteOutcome saveWhole(const QString& path, const QByteArray& bytes) {
    const QString name = QDir::toNativeSeparators(path) + QStringLiteral(": ");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {false, name + file.errorString()};
    const WriteOutcome written = writeWhole(file, bytes);
    if (!written.ok) {
        file.cancelWriting();
        return {false, name + written.reason};
    }
    if (!file.commit())
        return {false, name + file.errorString()};
    return {true, QString()};
}

} // namespace qdv::ui
