// SPDX-License-Identifier: MIT
#include "files/PrivateFolder.h"

#include "ui/FileWriting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qdv::files {

namespace {

// Decides whether a folder or file may hold the user's private state, and makes the folder where
// that is asked for. On Unix, usePrivateFolder looks at the path itself, lets makeFolders create
// what is missing, looks again, then tests kind, owner and mode in that order; the file tests
// share ownRegular. Elsewhere the checks go through QFileInfo and cover kind and links, not owner
// or mode. Folder problems come back as text, and empty text means the folder can be used.
QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

#ifdef Q_OS_UNIX

// The folders above the private one are followed through links (a home
// folder may be one); those that are missing are made for the user alone.
QString makeFolders(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) == 0)
        return S_ISDIR(info.st_mode) ? QString()
                                     : QStringLiteral("%1 is not a folder").arg(shown(path));
    // ENOTDIR means that something above is not a folder; the recursion climbs to it and names it
    // in the message.
    if (errno != ENOENT && errno != ENOTDIR)
        return QStringLiteral("the folder %1 cannot be used: %2")
            .arg(shown(path), ui::systemErrorText(errno));
    // Parents come first: for a missing /home/ann/.local/state the calls climb to /home/ann, which
    // exists, then make .local and state on the way back.
    const QString parent = QFileInfo(path).absolutePath();
    // The root is its own parent, which ends the climb.
    if (parent != path) {
        if (const QString problem = makeFolders(parent); !problem.isEmpty())
            return problem;
    }
    // EEXIST is accepted because another process may have made the folder since the stat;
    // usePrivateFolder examines the final one again.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("the folder %1 cannot be made: %2")
            .arg(shown(path), ui::systemErrorText(errno));
    return QString();
}

// Uses lstat, so a link fails even when it points to a file of this user. `info` is filled for the
// caller's own tests and may be read after a true result.
bool ownRegular(const QString& path, struct stat& info) {
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_uid == ::geteuid();
}

#endif

} // namespace

#ifdef Q_OS_UNIX

QString usePrivateFolder(const QString& path, IfMissing missing) {
    // Cleaning drops a final slash, with which lstat would follow a link instead of seeing it.
    const QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QByteArray name = QFile::encodeName(folder);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0) {
        // Not there, or a file stands where a folder above it should be.
        if (errno != ENOENT && errno != ENOTDIR)
            return QStringLiteral("the folder %1 cannot be used: %2")
                .arg(shown(folder), ui::systemErrorText(errno));
        if (missing == IfMissing::Refuse)
            return QStringLiteral("the folder %1 does not exist").arg(shown(folder));
        if (const QString problem = makeFolders(folder); !problem.isEmpty())
            return problem;
        // makeFolders follows links and accepts a folder made meanwhile, so the result passes the
        // same tests as one that was there before.
        if (::lstat(name.constData(), &info) != 0)
            return QStringLiteral("the folder %1 cannot be used: %2")
                .arg(shown(folder), ui::systemErrorText(errno));
    }
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("%1 is a symbolic link, not a folder of its own").arg(shown(folder));
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("%1 is not a folder").arg(shown(folder));
    if (info.st_uid != ::geteuid())
        return QStringLiteral("the folder %1 belongs to another user").arg(shown(folder));
    // Group and others lose every right; so do the set-id and sticky bits.
    if ((info.st_mode & 07077) != 0 && ::chmod(name.constData(), 0700) != 0)
        return QStringLiteral("the folder %1 cannot be kept private: %2")
            .arg(shown(folder), ui::systemErrorText(errno));
    // A mode of 0755 has become 0700 by now, since 0755 & 07077 is 0055; 0500 has no bit in that
    // mask and stays.
    return QString();
}

bool isPrivateFile(const QString& path) {
    struct stat info {};
    // The whole mode must match: 0640, 0400 and 04600 all fail.
    return ownRegular(path, info) && (info.st_mode & 07777) == 0600;
}

bool isOwnFile(const QString& path) {
    struct stat info {};
    return ownRegular(path, info);
}

#else

QString usePrivateFolder(const QString& path, IfMissing missing) {
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QString();
    // exists() follows links and is false for a broken one, so links are asked for separately.
    if (info.exists() || info.isSymLink())
        return QStringLiteral("%1 is not a folder").arg(shown(path));
    if (missing == IfMissing::Refuse)
        return QStringLiteral("the folder %1 does not exist").arg(shown(path));
    return QDir().mkpath(path) ? QString()
                               : QStringLiteral("the folder %1 cannot be made").arg(shown(path));
}

bool isPrivateFile(const QString& path) {
    return isOwnFile(path);
}

bool isOwnFile(const QString& path) {
    const QFileInfo info(path);
    // isFile() follows links, hence the second test.
    return info.isFile() && !info.isSymLink();
}

#endif

} // namespace qdv::files
