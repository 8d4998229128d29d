// SPDX-License-Identifier: MIT
#include "files/SaveLeftovers.h"

#include "files/FileAccess.h"
#include "files/PrivateFolder.h"
#include "files/RecoveryCopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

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
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + u'/' + info.fileName();
}

#if defined(Q_OS_UNIX) && defined(STATX_BTIME)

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

std::chrono::system_clock::time_point modified(const struct stat& info) {
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(info.st_mtim.tv_sec) +
            std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
}

struct Closer {
    int fd;
    ~Closer() {
        if (fd >= 0)
            ::close(fd);
    }
};

struct Birth {
    qint64 seconds = 0;
    quint32 nanoseconds = 0;
    friend bool operator==(const Birth&, const Birth&) = default;
};

// The birth time of an open file, where its file system keeps one.
std::optional<Birth> birthOf(int fd) {
    struct statx info {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &info) != 0 || !(info.stx_mask & STATX_BTIME))
        return std::nullopt;
    return Birth{qint64(info.stx_btime.tv_sec), info.stx_btime.tv_nsec};
}

// The digest of what an open file holds, read from its start; empty where
// it cannot be read or is larger than any save.
QByteArray digestOf(int fd) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    char chunk[64 * 1024];
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, chunk, sizeof chunk, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return QByteArray();
        if (n == 0)
            break;
        at += n;
        if (at > MaxDataFileBytes)
            return QByteArray();
        hash.addData(QByteArrayView(chunk, n));
    }
    return hash.result().toHex();
}

struct Record {
    QByteArray target; // the saved file's path, encoded as a file name
    Birth born;
    QByteArray digest;
};

QByteArray recordText(const Record& r) {
    return r.target + "\nborn " + QByteArray::number(r.born.seconds) + '.' +
           QByteArray::number(r.born.nanoseconds).rightJustified(9, '0') + "\nsha256 " + r.digest +
           '\n';
}

// A record as recordText writes it, and nothing else.
std::optional<Record> parseRecord(const QByteArray& text) {
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() != 4 || !lines[3].isEmpty() || lines[0].isEmpty() ||
        !lines[1].startsWith("born ") || !lines[2].startsWith("sha256 "))
        return std::nullopt;
    const QByteArray born = lines[1].mid(5);
    const qsizetype dot = born.indexOf('.');
    bool secondsOk = false;
    bool nanosecondsOk = false;
    Record r;
    r.target = lines[0];
    r.born.seconds = born.left(dot).toLongLong(&secondsOk);
    r.born.nanoseconds = born.mid(dot + 1).toUInt(&nanosecondsOk);
    r.digest = lines[2].mid(7);
    if (dot < 0 || !secondsOk || !nanosecondsOk || r.born.nanoseconds >= 1000000000 ||
        r.digest.size() != 64 || recordText(r) != text)
        return std::nullopt;
    return r;
}

// What became of the file a record names.
struct Recorded {
    enum class State {
        Gone,    // no file of its inode under a leftover's name
        Other,   // a file there that cannot be proven to be it
        Proven,  // the recorded file itself, unchanged
        Unknown, // its folder cannot be looked into now
    } state = State::Gone;
    QByteArray path;
    struct stat info {};
};

// The file at `path`, which lstat found as `info`, is the one `r` records:
// this user's, a regular file with no other name, born when it was and
// holding the bytes it did.
bool proven(const QByteArray& path, const struct stat& info, const Record& r) {
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_nlink != 1)
        return false;
    const Closer file{::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    struct stat opened {};
    if (file.fd < 0 || ::fstat(file.fd, &opened) != 0 || opened.st_dev != info.st_dev ||
        opened.st_ino != info.st_ino)
        return false;
    const std::optional<Birth> born = birthOf(file.fd);
    return born && *born == r.born && digestOf(file.fd) == r.digest;
}

Recorded findRecorded(const Record& r, dev_t device, ino_t inode) {
    Recorded found;
    const QFileInfo target(QFile::decodeName(r.target));
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    const QString name = target.fileName();
    DIR* dir = ::opendir(folder.constData());
    if (!dir) {
        found.state =
            errno == ENOENT || errno == ENOTDIR ? Recorded::State::Gone : Recorded::State::Unknown;
        return found;
    }
    while (const dirent* e = ::readdir(dir)) {
        if (!isLeftoverName(QFile::decodeName(e->d_name), name))
            continue;
        const QByteArray path = folder + '/' + e->d_name;
        struct stat info {};
        if (::lstat(path.constData(), &info) != 0 || info.st_dev != device || info.st_ino != inode)
            continue;
        if (!proven(path, info, r)) {
            found.state = Recorded::State::Other;
            continue;
        }
        if (found.state == Recorded::State::Gone) {
            found.state = Recorded::State::Proven;
            found.path = path;
            found.info = info;
        }
    }
    ::closedir(dir);
    return found;
}

#endif

} // namespace

bool isLeftoverName(const QString& entry, const QString& name) {
    if (entry.size() != name.size() + 7 || !entry.startsWith(name) || entry[name.size()] != u'.')
        return false;
    for (qsizetype i = name.size() + 1; i < entry.size(); ++i) {
        const char16_t c = entry[i].unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

QString saveRecordFolder() {
    return stateFolder() + QStringLiteral("/saving");
}

std::chrono::system_clock::time_point processStart() {
    return loaded;
}

#if defined(Q_OS_UNIX) && defined(STATX_BTIME)

SaveRecord::SaveRecord(const QString& target, int fd) {
    struct stat file {};
    if (fd < 0 || ::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode))
        return;
    // Without what a reused inode cannot repeat, nothing could ever be
    // proven, so nothing is recorded.
    Record r;
    const std::optional<Birth> born = birthOf(fd);
    r.digest = digestOf(fd);
    if (!born || r.digest.isEmpty())
        return;
    r.born = *born;
    r.target = QFile::encodeName(savedFile(target));
    const QString folder = saveRecordFolder();
    if (!usePrivateFolder(QFileInfo(folder).path()).isEmpty() ||
        !usePrivateFolder(folder).isEmpty())
        return;
    const QString path = folder + u'/' + recordName(file.st_dev, file.st_ino);
    const int record = ::open(QFile::encodeName(path).constData(),
                              O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (record < 0)
        return;
    struct stat info {};
    if (::fstat(record, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(record);
        return;
    }
    // Held until the save ends; a process that dies lets go of it. A record
    // of the same name is one of a save whose new file had this inode once.
    const QByteArray text = recordText(r);
    if (::fchmod(record, 0600) != 0 || ::flock(record, LOCK_EX | LOCK_NB) != 0 ||
        ::ftruncate(record, 0) != 0 ||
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
    const QByteArray saved = QFile::encodeName(savedFile(target));
    const QString records = saveRecordFolder();
    if (!usePrivateFolder(records, IfMissing::Refuse).isEmpty())
        return removed;
    const QStringList entries = QDir(records).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        dev_t device = 0;
        ino_t inode = 0;
        if (!parseRecordName(entry, device, inode))
            continue;
        const QByteArray recordPath = QFile::encodeName(records + u'/' + entry);
        const Closer record{::open(recordPath.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC)};
        struct stat own {};
        if (record.fd < 0 || ::fstat(record.fd, &own) != 0 || !S_ISREG(own.st_mode) ||
            own.st_uid != ::geteuid())
            continue;
        if (::flock(record.fd, LOCK_EX | LOCK_NB) != 0)
            continue; // its save runs
        char text[8192];
        const ssize_t n = ::read(record.fd, text, sizeof text);
        // A record that proves nothing (of an older kind, or damaged) goes.
        const std::optional<Record> r =
            n > 0 ? parseRecord(QByteArray(text, int(n))) : std::nullopt;
        bool keep = false;
        if (r) {
            const Recorded found = findRecorded(*r, device, inode);
            if (found.state == Recorded::State::Unknown) {
                keep = true;
            } else if (found.state == Recorded::State::Proven) {
                struct stat now {};
                if (r->target != saved || !(modified(found.info) < before)) {
                    keep = true; // another target's, or perhaps a save of this process
                } else if (::lstat(found.path.constData(), &now) == 0 && now.st_dev == device &&
                           now.st_ino == inode && ::unlink(found.path.constData()) == 0) {
                    removed.append(QFile::decodeName(found.path));
                } else {
                    keep = true;
                }
            }
        }
        if (!keep)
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
