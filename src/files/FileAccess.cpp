// SPDX-License-Identifier: MIT
#include "files/FileAccess.h"

#include "ui/FileWriting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qdv::files {

namespace {

// Reads a whole regular file into memory within a size bound, and vets or completes the names that
// commands use. A read looks at the path, opens it, looks again at what was opened, and then
// collects the bytes. A failure at one of these steps leaves through the same kind of result,
// holding a reason and no bytes. There are two versions of the read, one on Unix system calls and
// one on QFile, and both call the test hook at the same two points.
QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Leaves ok false and bytes empty, so returning this also drops whatever a half-finished read had
// gathered.
FileBytes refused(const QString& reason) {
    FileBytes result;
    result.reason = reason;
    return result;
}

// Whole multiples of 1 MiB are given in that unit: 4194304 becomes "4 MiB", while 6000 stays "6000
// bytes".
QString tooLarge(const QString& path, qint64 maxBytes) {
    constexpr qint64 MiB = 1024 * 1024;
    const QString limit = maxBytes % MiB == 0
                              ? QString::number(maxBytes / MiB) + QStringLiteral(" MiB")
                              : QString::number(maxBytes) + QStringLiteral(" bytes");
    return QStringLiteral("The file is larger than any analysis (more than %1): %2")
        .arg(limit, shown(path));
}

std::function<void(ReadPoint)>& readPointHook() {
    static std::function<void(ReadPoint)> hook;
    return hook;
}

void reached(ReadPoint point) {
    if (readPointHook())
        readPointHook()(point);
}

} // namespace

void setReadPointHook(std::function<void(ReadPoint)> hook) {
    readPointHook() = std::move(hook);
}

QString withDataFileExtension(const QString& path) {
    const QFileInfo info(path);
    // A leading dot counts as the start of a suffix for QFileInfo, so ".notes" is returned
    // unchanged.
    if (info.fileName().isEmpty() || !info.suffix().isEmpty())
        return path;
    return path.endsWith(QLatin1Char('.')) ? path + QStringLiteral("qdv")
                                           : path + QStringLiteral(".qdv");
}

QString nameProblem(const QString& path) {
    // The replacement character stands for bytes that no text holds; a NUL
    // would end the name early.
    if (path.contains(QChar::ReplacementCharacter) || path.contains(QChar(0)) ||
        QFile::decodeName(QFile::encodeName(path)) != path)
        return QStringLiteral("The name holds bytes that are not UTF-8 text, so it cannot name "
                              "the file faithfully: ") +
               shown(path);
    return QString();
}

#ifdef Q_OS_UNIX

namespace {

PathState::Kind kindOf(mode_t mode) {
    if (S_ISREG(mode))
        return PathState::Kind::Regular;
    if (S_ISDIR(mode))
        return PathState::Kind::Folder;
    return PathState::Kind::Other;
}

QString systemError(int error, const QString& path) {
    return ui::systemErrorText(error) + QStringLiteral(": ") + shown(path);
}

} // namespace

FileBytes readRegularFile(const QString& path, qint64 maxBytes) {
    // Looked at before opening: opening a FIFO waits for a writer.
    const PathState state = stateOf(path);
    if (state.kind != PathState::Kind::Regular)
        return refused(notAFile(state, path));

    reached(ReadPoint::Checked);
    // Non-blocking, in case something else was put in its place meanwhile:
    // then the open does not wait, and the check below refuses it.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return refused(systemError(errno, path));
    // Declared only after the descriptor is known to be valid; it closes it on every return below.
    // The error text is built before the destructor runs, so close() cannot disturb errno first.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return refused(systemError(errno, path));
    if (!S_ISREG(info.st_mode)) {
        PathState now;
        now.kind = kindOf(info.st_mode);
        return refused(notAFile(now, path));
    }
    if (info.st_size > maxBytes)
        return refused(tooLarge(path, maxBytes));
    reached(ReadPoint::Sized);

    FileBytes result;
    // The size was checked against the bound above, so this cannot ask for more than maxBytes. It
    // only saves reallocations; the loop goes by what read() delivers.
    result.bytes.reserve(info.st_size);
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            // A signal came before any byte was read; nothing is lost by asking again.
            if (errno == EINTR)
                continue;
            return refused(systemError(errno, path));
        }
        if (n == 0)
            break;
        // A file that grows while it is read is bounded all the same.
        if (result.bytes.size() + n > maxBytes)
            return refused(tooLarge(path, maxBytes));
        // Reaching maxBytes exactly is accepted, as in the size check above; one byte more refuses
        // the file instead of cutting it short.
        result.bytes.append(chunk, n);
    }
    result.ok = true;
    return result;
}

#else

FileBytes readRegularFile(const QString& path, qint64 maxBytes) {
    const PathState state = stateOf(path);
    if (state.kind != PathState::Kind::Regular)
        return refused(notAFile(state, path));
    reached(ReadPoint::Checked);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(file.errorString() + QStringLiteral(": ") + shown(path));
    if (file.size() > maxBytes)
        return refused(tooLarge(path, maxBytes));
    reached(ReadPoint::Sized);
    FileBytes result;
    // One byte beyond the bound is asked for, so that a file that has grown shows itself: with a
    // bound of 6000, getting 6001 bytes means too large.
    result.bytes = file.read(maxBytes + 1);
    if (result.bytes.size() > maxBytes)
        return refused(tooLarge(path, maxBytes));
    // A failed read can look like an early end of the file, so the error state decides whether the
    // bytes are complete.
    if (file.error() != QFileDevice::NoError)
        return refused(file.errorString() + QStringLiteral(": ") + shown(path));
    result.ok = true;
    return result;
}

#endif

} // namespace qdv::files
