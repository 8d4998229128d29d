// SPDX-License-Identifier: MIT
#include "files/SaveLeftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qdv::files {

namespace {

// Keeps a record of each running save and later deletes the temporary files that interrupted saves
// left beside their target. SaveRecord names its record after the device and inode of the open
// file, locks it and writes the target's path into it. removeSaveLeftovers walks these records,
// passes over the locked ones, and unlinks a file only when target, name, device, inode, owner and
// age all fit. The flock carries the state between processes, since the kernel drops it when its
// holder dies. The constant below is set as the program loads and is the default age limit.
const std::chrono::system_clock::time_point loaded = std::chrono::system_clock::now();

// The file a save to `path` replaces, as QSaveFile finds it: through links,
// in its folder's own path.
QString savedFile(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // Empty when nothing exists at the path, as on a first save; then only the folder can be
    // resolved. Writer and remover both go through here, so their texts compare equal byte for
    // byte.
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + u'/' + info.fileName();
}

#ifdef Q_OS_UNIX

// A record's name: the new file's device and inode.
QString recordName(dev_t device, ino_t inode) {
    return QString::number(quint64(device), 16) + u'-' + QString::number(quint64(inode), 16);
}

bool parseRecordName(const QString& name, dev_t& device, ino_t& inode) {
    const qsizetype dash = name.indexOf(u'-');
    if (dash <= 0)
        return false;
    bool deviceOk = false;
    bool inodeOk = false;
    device = dev_t(name.left(dash).toULongLong(&deviceOk, 16));
    inode = ino_t(name.mid(dash + 1).toULongLong(&inodeOk, 16));
    // Writing the name again rejects spellings that parse but that recordName would not produce:
    // "801-1A" reads as 801 and 1a, comes back as "801-1a" and is refused.
    return deviceOk && inodeOk && recordName(device, inode) == name;
}

// NAME followed by a dot and six letters or digits, as QSaveFile names its
// new file.
bool leftoverName(const QString& entry, const QString& name) {
    // The 7 is the dot and six characters: for "acme.qdv" (8) an entry must have 15, as
    // "acme.qdv.Ab3xZ9" has.
    if (entry.size() != name.size() + 7 || !entry.startsWith(name) || entry[name.size()] != u'.')
        return false;
    for (qsizetype i = name.size() + 1; i < entry.size(); ++i) {
        const char16_t c = entry[i].unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

std::chrono::system_clock::time_point modified(const struct stat& info) {
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(info.st_mtim.tv_sec) +
            std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
}

// Closing the descriptor also lets go of the flock taken through it, so every continue in the
// removal loop releases its record.
struct Closer {
    int fd;
    ~Closer() {
        if (fd >= 0)
            ::close(fd);
    }
};

#endif

} // namespace

QString saveRecordFolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative path would make the folder depend on the working directory, so it counts as
    // unset.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/quadrivel/saving");
}

std::chrono::system_clock::time_point processStart() {
    return loaded;
}

#ifdef Q_OS_UNIX

SaveRecord::SaveRecord(const QString& target, int fd) {
    struct stat file {};
    const QString folder = saveRecordFolder();
    // On this and the later failures m_fd stays -1, which makes recorded() false and the
    // destructor do nothing.
    if (fd < 0 || ::fstat(fd, &file) != 0 || !QDir().mkpath(folder))
        return;
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    const QString path = folder + u'/' + recordName(file.st_dev, file.st_ino);
    // There is no O_EXCL: a record left by a dead save is reused when its inode number comes round
    // again. O_NOFOLLOW refuses a link in the record's place.
    const int record = ::open(QFile::encodeName(path).constData(),
                              O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (record < 0)
        return;
    // Held until the save ends; a process that dies lets go of it.
    const QByteArray text = QFile::encodeName(savedFile(target)) + '\n';
    // The lock comes before the truncation, so a text is replaced only by the lock's holder.
    // Without the truncation the tail of a longer old path would remain behind the new one.
    if (::flock(record, LOCK_EX) != 0 || ::ftruncate(record, 0) != 0 ||
        ::write(record, text.constData(), size_t(text.size())) != ssize_t(text.size())) {
        ::close(record);
        ::unlink(QFile::encodeName(path).constData());
        return;
    }
    m_path = path;
    m_fd = record;
}

// The name is removed while the lock is still held, so a save that ends normally does not leave an
// unlocked record listed in the folder.
SaveRecord::~SaveRecord() {
    if (m_fd < 0)
        return;
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
}

QStringList removeSaveLeftovers(const QString& target,
                                std::chrono::system_clock::time_point before) {
    QStringList removed;
    const QString saved = savedFile(target);
    // The closing newline is part of the comparison, so a record cut short while being written
    // does not match.
    const QByteArray savedBytes = QFile::encodeName(saved) + '\n';
    const QFileInfo savedInfo(saved);
    const QString folder = savedInfo.absolutePath();
    const QString name = savedInfo.fileName();
    const QString records = saveRecordFolder();
    const QStringList entries = QDir(records).entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries) {
        dev_t device = 0;
        ino_t inode = 0;
        if (!parseRecordName(entry, device, inode))
            continue;
        const QByteArray recordPath = QFile::encodeName(records + u'/' + entry);
        const Closer record{::open(recordPath.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC)};
        // LOCK_NB returns at once instead of waiting for a running save. A save in this same
        // process counts too, because a flock belongs to the open file and not to the process.
        if (record.fd < 0 || ::flock(record.fd, LOCK_EX | LOCK_NB) != 0)
            continue; // its save runs
        char text[4096];
        const ssize_t n = ::read(record.fd, text, sizeof text);
        // A failed read gives -1 and an empty record 0; neither can equal the expected size, which
        // is at least the newline.
        if (n != savedBytes.size() || QByteArray(text, int(n)) != savedBytes)
            continue; // another target's
        // The file it names, if it is still there under a leftover's name.
        bool left = true; // unless the folder shows it is not
        const QByteArray folderBytes = QFile::encodeName(folder);
        // If the folder cannot be opened, left stays true and the record is kept for a later save
        // to try again.
        if (DIR* dir = ::opendir(folderBytes.constData())) {
            left = false;
            while (const dirent* e = ::readdir(dir)) {
                const QString candidate = QFile::decodeName(e->d_name);
                if (!leftoverName(candidate, name))
                    continue;
                struct stat info {};
                const QByteArray path = folderBytes + '/' + e->d_name;
                // lstat looks at the entry itself, so a symbolic link is never followed. Inode
                // numbers are reused, which is why name, owner and age are checked as well.
                if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
                    info.st_dev != device || info.st_ino != inode || info.st_uid != ::geteuid())
                    continue;
                // A file written at or after the limit, or one that cannot be unlinked, keeps its
                // record.
                if (modified(info) < before && ::unlink(path.constData()) == 0)
                    removed.append(folder + u'/' + candidate);
                else
                    left = true;
            }
            ::closedir(dir);
        }
        // The record goes while its lock is held, once no matching file remains.
        if (!left)
            ::unlink(recordPath.constData());
    }
    return removed;
}

#else

// m_fd keeps its -1 here, so recorded() is false on these platforms.
SaveRecord::SaveRecord(const QString&, int) {}
SaveRecord::~SaveRecord() = default;

QStringList removeSaveLeftovers(const QString&, std::chrono::system_clock::time_point) {
    return {};
}

#endif

} // namespace qdv::files
