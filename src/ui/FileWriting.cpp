// SPDX-License-Identifier: MIT
#include "ui/FileWriting.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

namespace qdv::ui {

namespace {

// Saves files so that the target is either replaced whole or left as it was, and words each
// failure for the user. saveWhole() hands a QSaveFile to saveFile(), which checks the target with
// stateOf(), opens a temporary file, runs the write step, flushes, copies the permissions and
// commits. The lower steps report through WriteOutcome, while saveFile() returns an empty text for
// success. System errors travel in errno, so it is set to 0 before a call and read before another
// call can change it. The sync function is shared by the whole process.
QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Leaves out the separate flags Qt reports for the current user, so that only owner, group and
// others are carried to the new file.
constexpr QFileDevice::Permissions PermissionBits =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// A static inside a function is built on first use, so it is ready even for code that runs during
// start-up. An empty function means that the system's own sync is used.
std::function<int(int)>& fileSync() {
    static std::function<int(int)> sync;
    return sync;
}

int syncFile(int fd) {
#ifdef Q_OS_UNIX
    return fileSync() ? fileSync()(fd) : ::fsync(fd);
#else
    // Nothing is synced here unless a function was set; 0 tells flushWhole() that all went well.
    return fileSync() ? fileSync()(fd) : 0;
#endif
}

QString withOldFile(const QString& reason, bool existed) {
    return existed ? reason + QStringLiteral("\r\nThe old file is left as it was.") : reason;
}

} // namespace

QString systemErrorText(int error) {
#ifdef Q_OS_UNIX
    // strerror follows LC_MESSAGES; the C locale's texts are the English ones.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    if (c)
        return QString::fromLocal8Bit(strerror_l(error, c));
#endif
    // Reached off Unix, or when the C locale could not be made; the text may then be in the user's
    // language.
    return qt_error_string(error);
}

// Keeps the file's own text unless it is just the system's text for this error, perhaps
// translated; then the English one replaces it. Both spellings are compared, as either may have
// been used. An error of 0 keeps the file's text.
QString failureReason(const QFileDevice& file, int error) {
    const QString own = file.errorString();
    if (error != 0 &&
        (own == qt_error_string(error) || own == QString::fromLocal8Bit(std::strerror(error))))
        return systemErrorText(error);
    return own;
}

WriteOutcome writeWhole(QIODevice& device, const QByteArray& bytes) {
    // Null for a device that is not a file, such as a memory buffer; its own error text is then
    // used and there is nothing to flush.
    auto* file = qobject_cast<QFileDevice*>(&device);
    const auto failed = [&](int error) {
        return WriteOutcome{false, file ? failureReason(*file, error) : device.errorString()};
    };
    qint64 done = 0;
    while (done < bytes.size()) {
        errno = 0;
        // A device may take only a part: if 4096 of 10000 bytes go, the next round offers the
        // other 5904.
        const qint64 n = device.write(bytes.constData() + done, bytes.size() - done);
        const int error = errno;
        if (n < 0)
            return failed(error);
        // Taking nothing without an error would keep this loop going for ever, so it counts as a
        // failure.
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
        // Each round must shrink what is left: from 100 to 40 goes on, from 40 to 40 fails. A
        // flush that empties the buffer yet reports failure is caught here too, as the loop would
        // otherwise end as if it had worked.
        if (now >= left || (now == 0 && !flushed))
            return {false, failureReason(file, error)};
    }
    // A network file system may tell of a full disk only here. Devices that
    // cannot be synced say EINVAL, and lose nothing by it.
    if (file.handle() >= 0 && syncFile(file.handle()) != 0 && errno != EINVAL)
        return {false, systemErrorText(errno)};
    return {true, QString()};
}

// The function must return 0 for success, or set errno and return another value, as fsync does. An
// empty one brings the system's sync back.
void setFileSync(std::function<int(int fd)> sync) {
    fileSync() = std::move(sync);
}

int writeAccessError(const QString& path) {
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct statvfs mount {};
    // If statvfs itself fails, the access test below decides alone.
    if (::statvfs(name.constData(), &mount) == 0 && (mount.f_flag & ST_RDONLY))
        return EROFS;
    // AT_EACCESS asks for the effective user, whose rights count when a file is opened; the plain
    // test would ask for the real one.
    return ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
#else
    return QFileInfo(path).isWritable() ? 0 : EACCES;
#endif
}

#ifdef Q_OS_UNIX

PathState stateOf(const QString& path) {
    PathState state;
    // stat follows symbolic links: a link to a regular file counts as Regular, and one whose
    // target is gone as Missing.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        const int error = errno;
        // Only ENOENT means that a new file may be made here. Other errors, such as a folder that
        // may not be searched, leave open what is there and become Unknown.
        if (error == ENOENT) {
            state.kind = PathState::Kind::Missing;
        } else {
            state.kind = PathState::Kind::Unknown;
            state.error = systemErrorText(error) + QStringLiteral(": ") + shown(path);
        }
        return state;
    }
    state.kind = S_ISREG(info.st_mode)   ? PathState::Kind::Regular
                 : S_ISDIR(info.st_mode) ? PathState::Kind::Folder
                                         : PathState::Kind::Other;
    if (state.kind == PathState::Kind::Regular)
        state.permissions = QFileInfo(path).permissions() & PermissionBits;
    return state;
}

#else

// This variant never gives Unknown: a path that cannot be examined is told apart only by what
// QFileInfo says of it.
PathState stateOf(const QString& path) {
    PathState state;
    const QFileInfo info(path);
    if (!info.exists())
        state.kind = PathState::Kind::Missing;
    else if (info.isDir())
        state.kind = PathState::Kind::Folder;
    else if (info.isFile())
        state.kind = PathState::Kind::Regular;
    else
        state.kind = PathState::Kind::Other;
    if (state.kind == PathState::Kind::Regular)
        state.permissions = info.permissions() & PermissionBits;
    return state;
}

#endif

QString notAFile(const PathState& state, const QString& path) {
    switch (state.kind) {
    case PathState::Kind::Missing:
        return QStringLiteral("The file does not exist: ") + shown(path);
    case PathState::Kind::Folder:
        return QStringLiteral("This is a folder, not a file: ") + shown(path);
    case PathState::Kind::Other:
        return QStringLiteral("This is not a regular file: ") + shown(path);
    case PathState::Kind::Unknown:
        return state.error;
    case PathState::Kind::Regular:
        // A regular file is no failure and gives the empty text.
        break;
    }
    return QString();
}

QString openFailure(const QFileDevice& file, int error, const QString& path, bool existed) {
    // No new file beside the target means no save at all: writing into the
    // old file in place would lose it when the write failed half way.
    const QString folder = QFileInfo(path).absolutePath();
    // The causes are tried from the outside in: first the folder, then the old file, and last the
    // folder's refusal of new files.
    const PathState state = stateOf(folder);
    if (state.kind == PathState::Kind::Missing)
        return QStringLiteral("The folder does not exist: ") + shown(folder);
    if (state.kind != PathState::Kind::Folder)
        return state.kind == PathState::Kind::Unknown
                   ? state.error
                   : QStringLiteral("This is not a folder: ") + shown(folder);
    // A read-only mount is named as such, whatever the file's bits say.
    const int folderError = writeAccessError(folder);
    // QSaveFile will not open over a file that cannot be written, even where the folder would
    // allow replacing it.
    if (existed && folderError != EROFS && writeAccessError(path) == EACCES)
        return QStringLiteral("The file is read-only: ") + shown(path);
    // A folderError of 0 means the folder looked writable, so the reason comes from the failed
    // open instead.
    return withOldFile(
        QStringLiteral("The folder does not accept new files (%1): %2")
            .arg(folderError != 0 ? systemErrorText(folderError) : failureReason(file, error),
                 shown(folder)),
        existed);
}

// Both values go into one arg() call, so a "%2" within the reason is not taken for a place to
// fill.
QString notWritten(const QString& reason, const QString& path, bool existed) {
    return withOldFile(
        QStringLiteral("The file could not be written (%1): %2").arg(reason, shown(path)), existed);
}

QString saveFile(QSaveFile& file, const std::function<WriteOutcome(QSaveFile& file)>& write,
                 const std::function<void(QSaveFile& file)>& beforeCommit) {
    const QString path = file.fileName();
    // Only a regular file is replaced: a save over a FIFO or a device would
    // write nothing that could be read again, or replace the device.
    const PathState old = stateOf(path);
    const bool existed = old.kind == PathState::Kind::Regular;
    if (!existed && old.kind != PathState::Kind::Missing)
        return notAFile(old, path);
    // Must come before open(). With the fallback on, QSaveFile may write straight into the old
    // file when it cannot make a temporary one.
    file.setDirectWriteFallback(false);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return openFailure(file, errno, path, existed);
    WriteOutcome written = write(file);
    // The write step may leave bytes in the buffer; they must be out before the save is judged.
    if (written.ok)
        written = flushWhole(file);
    if (!written.ok) {
        file.cancelWriting();
        return notWritten(written.reason, path, existed);
    }
    // The new file takes the old one's permission bits. Best effort: a file
    // system without them (a memory stick) still takes the data.
    if (existed)
        file.setPermissions(old.permissions);
    // Called when the data is written but the target still untouched; cancelling the file here
    // makes commit() fail.
    if (beforeCommit)
        beforeCommit(file);
    errno = 0;
    // Only here does the new file take the target's place; when this fails, the old one remains.
    if (!file.commit())
        return notWritten(failureReason(file, errno), path, existed);
    return QString();
}

WriteOutcome saveWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // The bytes are captured by reference, which holds because saveFile() runs the function before
    // it returns.
    const QString failure = saveFile(file, [&bytes](QSaveFile& f) { return writeWhole(f, bytes); });
    return {failure.isEmpty(), failure};
}

} // namespace qdv::ui
