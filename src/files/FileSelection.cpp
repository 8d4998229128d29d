#include "files/FileSelection.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace qdv::files {

namespace {

std::function<QStringList()>& driveSource() {
    static std::function<QStringList()> source;
    return source;
}

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity PathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity PathCase = Qt::CaseSensitive;
#endif

int lastSeparator(const QString& text) {
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (isSeparator(text[i]))
            return int(i);
    }
    return -1;
}

// True when `path` is `folder` or lies below it.
bool liesOn(const QString& path, const QString& folder) {
    if (!path.startsWith(folder, PathCase))
        return false;
    if (path.size() == folder.size() || folder.isEmpty())
        return true;
    return isSeparator(folder.back()) || isSeparator(path[folder.size()]);
}

// Iterative glob with backtracking to the last '*'; both sides case folded.
bool globMatch(const QString& name, const QString& pattern) {
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace

QChar separator() {
    return QDir::separator();
}

bool isSeparator(QChar c) {
    return c == u'/' || c == QDir::separator();
}

int rootLength(const QString& path) {
#ifdef Q_OS_WIN
    if (path.size() >= 2 && path[0].isLetter() && path[1] == u':')
        return path.size() >= 3 && isSeparator(path[2]) ? 3 : 2;
#endif
    return !path.isEmpty() && isSeparator(path[0]) ? 1 : 0;
}

bool isRoot(const QString& path) {
    const int root = rootLength(path);
    if (root == 0)
        return false;
    for (qsizetype i = root; i < path.size(); ++i) {
        if (!isSeparator(path[i]))
            return false;
    }
    return true;
}

QString cleanFolder(const QString& path) {
    const QString absolute = QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath();
    return QDir::toNativeSeparators(QDir::cleanPath(absolute));
}

QString resolveFolder(const QString& base, const QString& typed) {
    const QString posix = QDir::fromNativeSeparators(typed);
    if (QDir::isAbsolutePath(posix))
        return cleanFolder(posix);
    return cleanFolder(QDir(QDir::fromNativeSeparators(base)).filePath(posix));
}

QString joinPath(const QString& folder, const QString& name) {
    if (!folder.isEmpty() && isSeparator(folder.back()))
        return folder + name;
    return folder + separator() + name;
}

bool canListFolder(const QString& path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(QDir::fromNativeSeparators(path));
    if (!info.isDir() || !info.isReadable())
        return false;
#ifdef Q_OS_UNIX
    // Without search permission the entries cannot be examined.
    if (!info.isExecutable())
        return false;
#endif
    return true;
}

QString dirLabelText(const QString& path, int pathWidthTwips, int limitTwips) {
    if (pathWidthTwips <= limitTwips)
        return path;
    const int root = rootLength(path);
    const QString rest = path.mid(root);
    const int last = lastSeparator(rest);
    if (last < 0)
        return path;
    return path.left(root) + QStringLiteral("...") + separator() + rest.mid(last + 1);
}

bool matchesPattern(const QString& name, const QString& pattern) {
    const QString wanted = pattern.trimmed();
    // "*.*" means every file, also one without a dot, as users of the
    // Windows pattern expect.
    if (wanted.isEmpty() || wanted == QLatin1String("*.*"))
        return true;
    return globMatch(name.toCaseFolded(), wanted.toCaseFolded());
}

QList<FolderStep> folderChain(const QString& path) {
    QList<FolderStep> chain;
    const int root = rootLength(path);
    QString current = path.left(root);
    if (root > 0)
        chain.append({current, current});
    QString component;
    auto flush = [&] {
        if (component.isEmpty())
            return;
        current = current.isEmpty() ? component : joinPath(current, component);
        chain.append({component, current});
        component.clear();
    };
    for (qsizetype i = root; i < path.size(); ++i) {
        if (isSeparator(path[i]))
            flush();
        else
            component += path[i];
    }
    flush();
    return chain;
}

QStringList machineDrives() {
    if (driveSource())
        return driveSource()();
    QStringList drives;
    const QFileInfoList roots = QDir::drives();
    for (const QFileInfo& root : roots)
        drives.append(cleanFolder(root.absoluteFilePath()));
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& volume : volumes) {
        // Files bind-mounted into containers show up as volumes too.
        if (volume.isValid() && volume.isReady() && QFileInfo(volume.rootPath()).isDir())
            drives.append(cleanFolder(volume.rootPath()));
    }
    drives.removeDuplicates();
    std::sort(drives.begin(), drives.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return drives;
}

void setDriveSource(std::function<QStringList()> source) {
    driveSource() = std::move(source);
}

QString driveOf(const QString& path, const QStringList& drives) {
    QString best;
    for (const QString& drive : drives) {
        if (liesOn(path, drive) && drive.size() > best.size())
            best = drive;
    }
    return best;
}

QString driveFolder(const QString& drive, const QString& workingFolder, const QStringList& drives) {
    const QString working = cleanFolder(workingFolder);
    if (driveOf(working, drives).compare(drive, PathCase) == 0)
        return working;
    return drive;
}

OkDecision decideOk(bool dirPending, const QString& nameText, const QString& folder) {
    OkDecision d;
    if (dirPending) {
        d.branch = OkBranch::OpenSelectedFolder;
        return d;
    }
    const int last = lastSeparator(nameText);
    if (last >= 0) {
        d.branch = OkBranch::MoveToFolder;
        d.folder = nameText.left(last + 1);
        // A root keeps its separator: "/" stays "/" as "C:\" stays "C:\".
        if (d.folder.size() > rootLength(d.folder))
            d.folder.chop(1);
        d.name = nameText.mid(last + 1);
        d.caption = d.folder;
        return d;
    }
    d.name = nameText.trimmed();
    d.caption = d.name;
    if (d.name.isEmpty()) {
        d.branch = OkBranch::EmptyName;
        return d;
    }
    d.branch = OkBranch::Accept;
    d.filePath = joinPath(folder, d.name);
    return d;
}

} // namespace qdv::files
