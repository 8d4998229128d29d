// SPDX-License-Identifier: MIT
#include "files/RecoveryCopy.h"

#include "files/DataFile.h"
#include "files/FileAccess.h"
#include "files/PrivateFolder.h"
#include "files/SaveLeftovers.h"
#include "model/NumberFormat.h"
#include "model/Portfolio.h"
#include "ui/FileWriting.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace qdv::files {

namespace {

// Keeps a copy of the unsaved analysis on disk while the program runs, and finds the copies that
// ended processes left behind. recordChanged encodes the record, compares the bytes with those
// last saved and last written, and hands a write or a removal to Disk, whose thread does the file
// work. A copy is a mark line, one line of JSON and the data; decodeCopy checks what encodeCopy
// wrote. A lock file beside each copy tells a running instance's copy from a stale one, and the
// lock passes from StaleCopy to RecoveryCopy in adopt. Failures is shared by both threads under
// its own mutex.
const QByteArray Mark = QByteArrayLiteral("Quadrivel recovery copy 1\n");
// write names copies with this ending and staleCopies finds them by it. The lock's ending is added
// after it, so x.recovery is guarded by x.recovery.lock.
const QString Suffix = QStringLiteral(".recovery");
const QString LockSuffix = QStringLiteral(".lock");
// The description line holds a caption and a path: far below this.
constexpr qint64 MaxHeaderBytes = 256 * 1024;

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The detour through double is exact for whole numbers up to 2^53.
QString whole(qint64 n) {
    return format(double(n), QStringLiteral("0"));
}

// Gives lower-case hex; decodeCopy compares it as text, so the case matters.
QByteArray checksum(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// A whole number of bytes as encodeCopy writes it: digits only.
std::optional<qint64> readLength(const QString& text) {
    const ScannedNumber n = scanNumber(QStringView(text));
    // The number must take up the whole text, and its upper bound also keeps the conversion to
    // qint64 in range.
    if (text.isEmpty() || n.length != text.size() || n.overflow || n.value < 0 ||
        n.value != std::floor(n.value) || n.value > double(MaxDataFileBytes))
        return std::nullopt;
    // Refuses forms such as 1e3 or +5, which have whole values but are not written by encodeCopy.
    for (QChar c : text)
        if (!c.isDigit())
            return std::nullopt;
    return qint64(n.value);
}

std::unique_ptr<QLockFile> lockFor(const QString& copy) {
    auto lock = std::make_unique<QLockFile>(copy + LockSuffix);
    // Only a lock whose process is gone is stale, however old it is.
    lock->setStaleLockTime(0);
    return lock;
}

// Takes the lock now or not at all; a lock taken is the user's alone, as
// the copy is (QLockFile makes its file as the umask allows).
bool take(QLockFile& lock) {
    if (!lock.tryLock(0))
        return false;
    QFile::setPermissions(lock.fileName(), QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

// Why nothing can be written in `folder`, in the system's words, found by
// writing a file without a name there as a lock file is written; empty
// when that works or cannot be tried.
QString writeProblem(const QString& folder) {
    if (const int error = ui::writeAccessError(folder); error != 0)
        return ui::systemErrorText(error);
#if defined(Q_OS_UNIX) && defined(O_TMPFILE)
    const QByteArray name = QFile::encodeName(folder);
    const int fd = ::open(name.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    // These two errors mean that the kernel or file system has no unnamed files, so the trial says
    // nothing about the folder.
    if (fd < 0)
        return errno == EOPNOTSUPP || errno == EISDIR ? QString() : ui::systemErrorText(errno);
    const QByteArray probe(64, 'x');
    // On a full disk the open can succeed and the first write fail, so some bytes are really
    // written. The file has no name and vanishes on close.
    const bool written = ::write(fd, probe.constData(), size_t(probe.size())) == probe.size();
    // Kept before close, which may change errno.
    const int error = errno;
    ::close(fd);
    if (!written)
        return ui::systemErrorText(error);
#endif
    return QString();
}

QString lockProblem(const QLockFile& lock) {
    switch (lock.error()) {
    case QLockFile::NoError:
        return QString();
    case QLockFile::LockFailedError:
        return QStringLiteral("its lock is held by another process");
    case QLockFile::PermissionError:
        return QStringLiteral("the lock file cannot be made");
    case QLockFile::UnknownError:
        break;
    }
    return QStringLiteral("the lock file cannot be used");
}

// One table serves both stepsText and readSteps, so names and order cannot drift apart. Renaming
// or reordering entries makes readSteps refuse the steps in copies already on disk, where they are
// affected.
const struct {
    const char* name;
    bool StepsDone::*step;
} StepNames[] = {{"MA", &StepsDone::ma}, {"CP", &StepsDone::cp}, {"IV", &StepsDone::iv}};

// With ma and iv done the text is "MA IV"; with none done it is empty, which readSteps reads back
// as no step done, not as unknown.
QString stepsText(const StepsDone& done) {
    QStringList names;
    for (const auto& s : StepNames)
        if (done.*s.step)
            names << QLatin1String(s.name);
    return names.join(u' ');
}

// The steps as stepsText wrote them; nothing where the key is missing or
// holds anything else, as then the steps are not known.
std::optional<StepsDone> readSteps(const QJsonValue& value) {
    if (!value.isString())
        return std::nullopt;
    StepsDone done;
    const QString text = value.toString();
    for (const QString& name : text.split(u' ', Qt::SkipEmptyParts)) {
        bool known = false;
        for (const auto& s : StepNames) {
            // A step already set does not match again, so "MA MA" is refused.
            if (name == QLatin1String(s.name) && !(done.*s.step)) {
                done.*s.step = true;
                known = true;
            }
        }
        if (!known)
            return std::nullopt;
    }
    // Writing the steps again and comparing refuses another order or extra spaces: "IV MA" would
    // come back as "MA IV".
    if (stepsText(done) != text)
        return std::nullopt;
    return done;
}

void toStandardError(const QString& line) {
    const QByteArray bytes = (QStringLiteral("quadrivel: ") + line + u'\n').toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace

// A relative XDG_STATE_HOME is ignored like an unset one. With the home folder /home/ann the
// result is then /home/ann/.local/state/quadrivel.
QString stateFolder() {
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    const QString base = !state.isEmpty() && QDir::isAbsolutePath(state)
                             ? state
                             : QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(base + QStringLiteral("/quadrivel"));
}

// Compact JSON has no line breaks and escapes those inside strings, so the first newline after the
// mark ends the description, whatever the caption or path holds. The data follows as raw bytes.
QByteArray encodeCopy(const Stamp& stamp, const QByteArray& data) {
    QJsonObject header;
    header.insert(QStringLiteral("source"), stamp.source);
    header.insert(QStringLiteral("caption"), stamp.caption);
    header.insert(QStringLiteral("changed"), stamp.changed.toUTC().toString(Qt::ISODateWithMs));
    // Left out when the steps are not known; decodeCopy then leaves them unset too.
    if (stamp.done)
        header.insert(QStringLiteral("done"), stepsText(*stamp.done));
    header.insert(QStringLiteral("length"), whole(data.size()));
    header.insert(QStringLiteral("sha256"), QString::fromLatin1(checksum(data)));
    return Mark + QJsonDocument(header).toJson(QJsonDocument::Compact) + '\n' + data;
}

// Stops at the first fault with a reason, and sets ok and data at the very end. The stamp is
// filled on the way, so a copy with damaged data still tells its source and caption.
DecodedCopy decodeCopy(const QByteArray& file) {
    DecodedCopy copy;
    if (!file.startsWith(Mark)) {
        copy.reason = QStringLiteral("It does not begin as a recovery copy does.");
        return copy;
    }
    // The search starts after the mark, which ends with a newline of its own.
    const qsizetype end = file.indexOf('\n', Mark.size());
    if (end < 0) {
        copy.reason = QStringLiteral("Its description line is cut off.");
        return copy;
    }
    // Tested before parsing, so a huge line is not handed to the JSON parser.
    if (end - Mark.size() > MaxHeaderBytes) {
        copy.reason = QStringLiteral("Its description line is longer than any copy's.");
        return copy;
    }
    QJsonParseError error;
    const QJsonDocument doc =
        QJsonDocument::fromJson(file.mid(Mark.size(), end - Mark.size()), &error);
    // Valid JSON that is no object, such as an array, also ends here; the parser then reports no
    // error, hence the wording of its own.
    if (!doc.isObject()) {
        copy.reason = QStringLiteral("Its description line is damaged (%1).")
                          .arg(error.error == QJsonParseError::NoError ? QStringLiteral("no object")
                                                                       : error.errorString());
        return copy;
    }
    const QJsonObject header = doc.object();
    // "done" is not asked for here because it may be absent.
    for (const char* key : {"source", "caption", "changed", "length", "sha256"}) {
        if (!header.value(QLatin1String(key)).isString()) {
            copy.reason =
                QStringLiteral("Its description line lacks the %1.").arg(QLatin1String(key));
            return copy;
        }
    }
    copy.stamp.source = header.value(QStringLiteral("source")).toString();
    copy.stamp.caption = header.value(QStringLiteral("caption")).toString();
    copy.stamp.changed = QDateTime::fromString(header.value(QStringLiteral("changed")).toString(),
                                               Qt::ISODateWithMs);
    if (!copy.stamp.changed.isValid()) {
        copy.reason = QStringLiteral("Its time of change is damaged.");
        return copy;
    }
    copy.stamp.changed = copy.stamp.changed.toUTC();
    copy.stamp.done = readSteps(header.value(QStringLiteral("done")));
    const std::optional<qint64> length =
        readLength(header.value(QStringLiteral("length")).toString());
    if (!length) {
        copy.reason = QStringLiteral("Its length is damaged.");
        return copy;
    }
    const QByteArray data = file.mid(end + 1);
    // The length is compared before the checksum so that the reason can be exact: 300 bytes where
    // 500 were announced is reported as cut off, not as a mismatch.
    if (data.size() < *length) {
        copy.reason = QStringLiteral("It is cut off: %1 of the %2 bytes of its analysis are there.")
                          .arg(whole(data.size()), whole(*length));
        return copy;
    }
    if (data.size() > *length) {
        copy.reason = QStringLiteral("It holds %1 bytes after its analysis.")
                          .arg(whole(data.size() - *length));
        return copy;
    }
    if (checksum(data) != header.value(QStringLiteral("sha256")).toString().toLatin1()) {
        copy.reason = QStringLiteral("Its analysis does not match its checksum.");
        return copy;
    }
    copy.data = data;
    copy.ok = true;
    return copy;
}

// ---- This instance's copy ----------------------------------------------------

// Failures are told once, until a write succeeds again, from either thread.
struct RecoveryCopy::Failures {
    // Guards the other members, as failures come from the caller's thread and from Disk's.
    std::mutex mutex;
    bool failing = false;
    // Called without a test for empty; setReporter sees to it that there is always one.
    Reporter report;
    Alert alert;

    // `line` says what failed and why, `reason` only why.
    void failed(const QString& line, const QString& reason) {
        // Held while report and alert run, on whichever thread failed. They must not call
        // setReporter or setAlert, which lock the same mutex.
        const std::lock_guard<std::mutex> guard(mutex);
        if (failing)
            return;
        failing = true;
        report(line);
        if (alert)
            alert(reason);
    }
    void succeeded() {
        const std::lock_guard<std::mutex> guard(mutex);
        failing = false;
    }
};

// The disk side of the copy, on a thread of its own so that a step never
// waits for the disk: at most one job waits, the newest, since only the
// last state of the analysis matters; jobs are done in the order asked.
class RecoveryCopy::Disk {
public:
    explicit Disk(Failures& failures) : m_failures(failures), m_thread([this] { run(); }) {}
    ~Disk() {
        {
            const std::lock_guard<std::mutex> guard(m_mutex);
            // Set under the mutex, so the thread cannot miss it between testing its condition and
            // going to sleep.
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join(); // after the job still waiting
    }

    // The copy file is made here too: its checksum is the dearest part.
    void write(const QString& path, Stamp stamp, QByteArray data) {
        post({path, std::move(stamp), std::move(data), false});
    }
    // Takes the place of a write still waiting, which then never reaches the disk.
    void remove(const QString& path) { post({path, Stamp(), QByteArray(), true}); }
    // Waits for both conditions: run takes the job out of m_job before doing it, so an empty m_job
    // alone does not mean that the work is finished.
    void flush() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_idle.wait(lock, [this] { return !m_job && !m_busy; });
    }
    // Tells of the last job finished; one still waiting or under way does not count yet.
    bool lastFailed() {
        const std::lock_guard<std::mutex> guard(m_mutex);
        return m_lastFailed;
    }

private:
    struct Job {
        QString path;
        Stamp stamp;
        QByteArray data;
        bool remove = false;
    };

    void post(Job job) {
        {
            const std::lock_guard<std::mutex> guard(m_mutex);
            // Overwrites the job still waiting. If three writes are posted and the first is
            // already running when the others come, the first and third are done and the second is
            // dropped.
            m_job = std::move(job);
        }
        m_wake.notify_one();
    }

    void run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_job || m_stop; });
            // Tests the job and not m_stop, so a job waiting at shutdown is still done before the
            // thread ends.
            if (!m_job)
                return;
            const Job job = std::move(*m_job);
            m_job.reset();
            // Set under the same lock that emptied m_job, so flush cannot see a moment with
            // neither.
            m_busy = true;
            // The disk work runs unlocked, so post does not have to wait for it.
            lock.unlock();
            const bool ok = job.remove ? removeFile(job.path)
                                       : writeFile(job.path, encodeCopy(job.stamp, job.data));
            lock.lock();
            m_busy = false;
            // Recorded before the waiters wake, so lastFailed is right as soon as flush returns.
            m_lastFailed = !ok;
            m_idle.notify_all();
        }
    }

    bool writeFile(const QString& path, const QByteArray& bytes) {
        // QSaveFile writes a temporary file and renames it on commit, so the previous copy stays
        // whole until the new one is complete.
        QSaveFile file(path);
        // The fallback would overwrite the old copy in place, and a crash in the middle would lose
        // both.
        file.setDirectWriteFallback(false);
        QString reason;
        // Cleared so that an error left by an earlier call is not given as the reason.
        errno = 0;
        if (!file.open(QIODevice::WriteOnly)) {
            reason = ui::failureReason(file, errno);
        } else if (const ui::WriteOutcome written = ui::writeWhole(file, bytes); !written.ok) {
            reason = written.reason;
            file.cancelWriting();
        } else {
            // Set before commit, so the file already has mode 0600 when it gets its name;
            // staleCopies passes over copies with any other mode on Unix.
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            errno = 0;
            if (!file.commit())
                reason = ui::failureReason(file, errno);
        }
        if (!reason.isEmpty()) {
            m_failures.failed(QStringLiteral("the recovery copy %1 cannot be written: %2")
                                  .arg(shown(path), reason),
                              reason);
            return false;
        }
        m_failures.succeeded();
        return true;
    }

    bool removeFile(const QString& path) {
        QFile copy(path);
        // A file that is already gone counts as removed. Success here does not call succeeded(),
        // so only a good write lets the next failure be told.
        if (copy.remove() || !copy.exists())
            return true;
        m_failures.failed(QStringLiteral("the recovery copy %1 cannot be removed: %2")
                              .arg(shown(path), copy.errorString()),
                          copy.errorString());
        return false;
    }

    // Belongs to RecoveryCopy, whose destructor ends this object first, so the thread does not
    // outlive it.
    Failures& m_failures;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::optional<Job> m_job;
    bool m_busy = false;
    bool m_stop = false;
    bool m_lastFailed = false;
    std::thread m_thread; // last: it starts once the rest is there
};

// Installs the default reporter and clock. The folder, the lock and the thread are not made until
// a copy is first needed.
RecoveryCopy::RecoveryCopy(QString folder)
    : m_folder(std::move(folder)), m_failures(std::make_unique<Failures>()) {
    setReporter({});
    setClock({});
}

RecoveryCopy::~RecoveryCopy() {
    // The last job reaches the disk before the lock goes.
    m_disk.reset();
}

// An empty reporter brings back the default, standard error.
void RecoveryCopy::setReporter(Reporter reporter) {
    const std::lock_guard<std::mutex> guard(m_failures->mutex);
    m_failures->report = reporter ? std::move(reporter) : Reporter(toStandardError);
}

void RecoveryCopy::setAlert(Alert alert) {
    const std::lock_guard<std::mutex> guard(m_failures->mutex);
    m_failures->alert = std::move(alert);
}

// The clock is asked in write on the caller's thread, not on Disk's, so it needs no lock.
void RecoveryCopy::setClock(Clock clock) {
    m_clock = clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); });
}

void RecoveryCopy::flush() {
    if (m_disk)
        m_disk->flush();
}

// Starts the thread at the first job; an instance that never has a copy runs without one.
RecoveryCopy::Disk& RecoveryCopy::disk() {
    if (!m_disk)
        m_disk = std::make_unique<Disk>(*m_failures);
    return *m_disk;
}

// Ends in one of four ways: the record cannot be encoded and the old copy stays; it equals the
// saved state and the copy goes; it equals the copy and nothing is done; otherwise a new copy is
// written.
void RecoveryCopy::recordChanged(const Portfolio& record, const QString& caption) {
    const EncodeResult encoded = files::encode(record);
    if (encoded.problem) {
        const QString reason = QStringLiteral("%1 cannot be stored in a data file (%2)")
                                   .arg(encoded.problem->field, encoded.problem->reason);
        m_failures->failed(QStringLiteral("the recovery copy is not updated: ") + reason, reason);
        return;
    }
    // Reached, for example, when a change has been taken back by hand: there is nothing left to
    // recover.
    if (m_saved && encoded.bytes == *m_saved) {
        remove();
        return;
    }
    // A copy that failed to reach the disk is tried again.
    if (m_hasCopy && encoded.bytes == m_written && !(m_disk && m_disk->lastFailed()))
        return;
    write(encoded.bytes, caption,
          StepsDone{record.MADone == 1, record.CPDone == 1, record.IVDone == 1});
}

void RecoveryCopy::markSaved(const Portfolio& record, const QString& source) {
    EncodeResult encoded = files::encode(record);
    // Without encoded bytes there is nothing to compare with, so later calls of recordChanged
    // cannot take the record for saved.
    if (encoded.problem)
        m_saved.reset();
    else
        m_saved = std::move(encoded.bytes);
    // Goes into the stamp of each copy written from now on.
    m_source = source;
    remove();
}

void RecoveryCopy::adopt(StaleCopy&& copy) {
    remove();
    // The removal is only queued, so it is waited for: the old file must be gone before its lock
    // is released on the next line.
    flush();
    m_lock.reset();
    m_path = std::move(copy.m_path);
    m_lock = std::move(copy.m_lock);
    // Lets recordChanged see that the recovered analysis is already on disk, so it is not written
    // again until it changes.
    m_written = copy.m_data;
    m_hasCopy = true;
    // A recovered analysis counts as unsaved, so its copy stays until markSaved.
    m_saved.reset();
    m_source = copy.m_stamp.source;
}

void RecoveryCopy::write(const QByteArray& data, const QString& caption, StepsDone done) {
    // Checked at each write, since the folder may have been removed or its mode changed since the
    // last one.
    if (const QString problem = usePrivateFolder(m_folder); !problem.isEmpty()) {
        m_failures->failed(QStringLiteral("the recovery copy cannot be written: ") + problem,
                           problem);
        return;
    }
    // Path and lock are made once and kept when the copy is removed, so later copies use the same
    // name.
    if (!m_lock) {
        m_path =
            QDir(m_folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + Suffix);
        m_lock = lockFor(m_path);
        if (!take(*m_lock)) {
            // QLockFile tells just a broad kind of error; the trial in the folder may add the
            // system's own words.
            const QString system = writeProblem(m_folder);
            const QString lock = lockProblem(*m_lock);
            // Dropped after lockProblem has read its error, so the next change tries again with a
            // fresh name.
            m_lock.reset();
            m_failures->failed(
                QStringLiteral("the recovery copy %1 cannot be written: %2")
                    .arg(shown(m_path),
                         system.isEmpty() ? lock : lock + QStringLiteral(" (") + system + u')'),
                system.isEmpty() ? lock : system);
            return;
        }
    }
    disk().write(m_path, {m_source, caption, m_clock(), done}, data);
    // Means that a copy was asked for, not that it is on disk; recordChanged asks lastFailed for
    // that.
    m_hasCopy = true;
    m_written = data;
}

// Forgets the written bytes and queues the removal. The lock stays held, ready for the next copy.
void RecoveryCopy::remove() {
    m_written.clear();
    if (!m_hasCopy)
        return;
    disk().remove(m_path);
    m_hasCopy = false;
}

// ---- Copies left behind --------------------------------------------------------

StaleCopy::StaleCopy() = default;
// Moving hands on the held lock and destruction releases it, so other instances leave the copy
// alone as long as this object lives.
StaleCopy::StaleCopy(StaleCopy&&) noexcept = default;
StaleCopy& StaleCopy::operator=(StaleCopy&&) noexcept = default;
StaleCopy::~StaleCopy() = default;

// Reads the analysis anew from the bytes kept in memory, so it does not depend on the file still
// being there.
bool StaleCopy::restoreInto(Portfolio& record) const {
    if (damaged())
        return false;
    QBuffer buffer;
    buffer.setData(m_data);
    buffer.open(QIODevice::ReadOnly);
    return files::read(buffer, record).ok;
}

bool StaleCopy::discard() {
    QFile copy(m_path);
    return copy.remove() || !copy.exists();
}

// Tries x.recovery.damaged, then x.recovery.2.damaged, x.recovery.3.damaged and so on. None of
// these ends in the copy suffix, so staleCopies does not offer the file again. Gives empty text
// when the rename fails.
QString StaleCopy::moveAside() {
    QString target = m_path + QStringLiteral(".damaged");
    // The link test catches broken links, for which exists() is false.
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = m_path + QStringLiteral(".%1.damaged").arg(whole(n));
    return QFile::rename(m_path, target) ? target : QString();
}

namespace {

// <instance>.recovery.XXXXXX: the new copy that a writer killed between the
// write and the rename of its QSaveFile left; the copy it names otherwise.
QString tempCopyOf(const QString& name) {
    // For a.recovery.XXXXXX this gives a.recovery; isLeftoverName then judges whether the tail is
    // that of a temporary file.
    const QString copy = name.left(name.lastIndexOf(u'.'));
    return copy.endsWith(Suffix) && isLeftoverName(name, copy) ? copy : QString();
}

// Runs `what` while holding the lock of `copy`, when no running instance
// holds it.
template <typename What> void whileNotRunning(const QString& copy, What what) {
    std::unique_ptr<QLockFile> lock = lockFor(copy);
    if (!take(*lock))
        return;
    what();
    // Unlocking also deletes the lock file, which is why an empty `what` is enough to clear away
    // an abandoned lock.
    lock->unlock();
}

} // namespace

// Goes over the names twice: first to clear away leftover temporary files and locks without a
// copy, then to collect the copies. A damaged copy is returned with its reason, not skipped; one
// whose lock cannot be taken is left out.
std::vector<StaleCopy> staleCopies(const QString& folder) {
    std::vector<StaleCopy> found;
    // A folder that others could have written is not looked into.
    if (!usePrivateFolder(folder, IfMissing::Refuse).isEmpty())
        return found;
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        if (!isOwnFile(path))
            continue;
        if (const QString copy = tempCopyOf(name); !copy.isEmpty()) {
            // Never renamed into place: the copy it would have replaced is
            // there, or nothing was to be kept.
            whileNotRunning(dir.filePath(copy), [&] { QFile::remove(path); });
        } else if (name.endsWith(Suffix + LockSuffix)) {
            // The lock of an instance killed before it wrote a copy goes
            // with taking it.
            const QString copyPath = path.chopped(LockSuffix.size());
            // A lock whose copy exists is left to the second pass, which takes it together with
            // the copy.
            if (!QFileInfo::exists(copyPath) && !QFileInfo(copyPath).isSymLink())
                whileNotRunning(copyPath, [] {});
        }
    }
    for (const QString& name : names) {
        if (!name.endsWith(Suffix))
            continue;
        StaleCopy copy;
        copy.m_path = dir.filePath(name);
        // Written by this user's instances, as they write copies, or not
        // offered at all.
        if (!isPrivateFile(copy.m_path))
            continue;
        // The lock stays in the StaleCopy and so remains held in the result, until the copy is
        // adopted or destroyed.
        copy.m_lock = lockFor(copy.m_path);
        if (!take(*copy.m_lock))
            continue; // its instance runs, or the lock cannot be had
        // The limit leaves room for the largest data, the longest description line and the mark,
        // so a file beyond it is not read whole into memory.
        const FileBytes file =
            readRegularFile(copy.m_path, MaxDataFileBytes + MaxHeaderBytes + 1024);
        if (!file.ok) {
            copy.m_reason = file.reason;
        } else {
            DecodedCopy decoded = decodeCopy(file.bytes);
            copy.m_reason = decoded.reason;
            copy.m_stamp = decoded.stamp;
            copy.m_data = std::move(decoded.data);
        }
        if (!copy.damaged()) {
            // A matching checksum shows that the bytes are as written, not that they can be read
            // as an analysis. A trial reading into a scratch record settles that and supplies the
            // company and count to show.
            Portfolio scratch;
            QBuffer buffer;
            buffer.setData(copy.m_data);
            buffer.open(QIODevice::ReadOnly);
            const ReadResult read = files::read(buffer, scratch);
            if (!read.ok || !read.marked) {
                copy.m_reason = QStringLiteral("Its analysis cannot be read: %1")
                                    .arg(read.ok ? QStringLiteral("it lacks the data file mark.")
                                                 : read.errorString);
                copy.m_data.clear();
            } else {
                copy.m_company = scratch.CompanyDest;
                copy.m_sbus = scratch.SbuCount;
            }
        }
        if (copy.damaged())
            copy.m_stamp.changed = QFileInfo(copy.m_path).lastModified().toUTC();
        found.push_back(std::move(copy));
    }
    // The names, in order, break ties of time: the same copies always come
    // in the same order.
    std::stable_sort(found.begin(), found.end(), [](const StaleCopy& a, const StaleCopy& b) {
        // Newest first.
        return a.m_stamp.changed > b.m_stamp.changed;
    });
    return found;
}

} // namespace qdv::files
