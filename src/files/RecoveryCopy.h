// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLockFile;

// Recovery copies: after every change that Save Data would store, the
// record goes through the data file writer into a copy of this instance in
// the user's state folder, so that a crash, a logout or a hasty Quit loses
// nothing; a load or a save that leaves nothing unsaved removes it again.
// Copies left by instances that no longer run are listed at the next start.
// Nothing here asks or shows anything (app/RecoveryCommands does), and a
// failure to write is told once on standard error.
//
// A copy is one file, <folder>/<instance>.recovery, written atomically,
// beside the lock <instance>.recovery.lock that its running instance holds:
//   Quadrivel recovery copy 1
//   {"caption":"Quadrivel V 1.01 for Windows - [ACME.QDV]","changed":"2024-05-01T09:30:00.250Z",
//    "length":"612","sha256":"9f2c...","source":"/home/ann/acme.qdv"}      (one line)
//   "*QDV V1.0 Win*"                 the data file, byte for byte as Save Data
//   "Acme Ltd"                       writes it ("length" bytes)
//   ...
// The time is UTC; numbers are written as in the data file, whatever the locale.

namespace qdv {
struct Portfolio;
}

namespace qdv::files {

// $XDG_STATE_HOME/quadrivel, or ~/.local/state/quadrivel where XDG_STATE_HOME
// is unset, empty or not an absolute path. Read afresh on every call.
QString stateFolder();

// The steps of the analysis chain done when the copy was written
// (MADone, CPDone and IVDone of the record).
struct StepsDone {
    bool ma = false;
    bool cp = false;
    bool iv = false;
    friend bool operator==(const StepsDone&, const StepsDone&) = default;
};

struct Stamp {
    QString source;    // the data file the analysis came from; empty for none
    QString caption;   // the main window's caption when the copy was written
    QDateTime changed; // when the analysis changed, UTC
    // Written by copies since the steps were kept, as "done":"MA CP IV"
    // with the names of the steps done; absent in older ones.
    std::optional<StepsDone> done = std::nullopt;
};

// The bytes of a copy file holding `data` (a data file), and back.
QByteArray encodeCopy(const Stamp& stamp, const QByteArray& data);
struct DecodedCopy {
    bool ok = false;
    QString reason; // why not: one sentence for the user
    Stamp stamp;
    QByteArray data;
};
DecodedCopy decodeCopy(const QByteArray& file);

class StaleCopy;

// This instance's copy. The folder is made (mode 0700) and the copy's lock
// taken at the first write; the lock is held until the object goes, and the
// copy stays behind if the analysis is unsaved then. The file itself is
// written atomically (QSaveFile) on a thread of the object's own.
class RecoveryCopy {
public:
    using Reporter = std::function<void(const QString& line)>;
    using Clock = std::function<QDateTime()>;
    using Alert = std::function<void(const QString& reason)>;

    explicit RecoveryCopy(QString folder = stateFolder());
    ~RecoveryCopy();
    RecoveryCopy(const RecoveryCopy&) = delete;
    RecoveryCopy& operator=(const RecoveryCopy&) = delete;

    // The record may have changed. Its data file is written as the copy when
    // it differs from the copy on disk; when it equals what was last marked
    // saved, nothing is unsaved and the copy is removed. A record that the
    // data file cannot hold keeps the copy as it was.
    void recordChanged(const Portfolio& record, const QString& caption);
    // The record now holds nothing unsaved: what the file `source` holds
    // after a load or a save, or the start values (empty source). Removes
    // the copy.
    void markSaved(const Portfolio& record, const QString& source);
    // A stale copy that was restored becomes this instance's own: it is
    // replaced by the next change and removed by the next save, and no other
    // instance lists it while this one runs.
    void adopt(StaleCopy&& copy);

    // Waits until every write and removal asked for is done: they reach the
    // disk on a thread of their own, so that a step never waits for it.
    void flush();

    // A copy is there, or on its way to the disk.
    bool hasCopy() const { return m_hasCopy; }
    // This instance's copy file; empty before the first write or adoption.
    QString path() const { return m_path; }
    QString folder() const { return m_folder; }
    // The data file the analysis came from, as the next copy records it.
    QString source() const { return m_source; }

    // Where failures are told, one line each (default: standard error,
    // prefixed "quadrivel: "); once, until a write succeeds again. It may be
    // called on the writing thread.
    void setReporter(Reporter reporter);
    // Called with the reason alone ("Read-only file system") whenever the
    // reporter is; none by default. It may be called on the writing thread.
    void setAlert(Alert alert);
    void setClock(Clock clock);

private:
    struct Failures;
    class Disk;

    Disk& disk();
    void write(const QByteArray& data, const QString& caption, StepsDone done);
    void remove();

    QString m_folder;
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    bool m_hasCopy = false;
    QByteArray m_written;              // the data of the copy last asked for
    std::optional<QByteArray> m_saved; // the data that leaves nothing unsaved
    QString m_source;
    Clock m_clock;
    std::unique_ptr<Failures> m_failures;
    std::unique_ptr<Disk> m_disk; // goes before the lock
};

// A copy whose instance no longer runs. It holds the copy's lock while it
// lives, so that no other instance offers it at the same time.
class StaleCopy {
public:
    StaleCopy(StaleCopy&&) noexcept;
    StaleCopy& operator=(StaleCopy&&) noexcept;
    ~StaleCopy();

    QString path() const { return m_path; }
    // A damaged copy cannot be restored; reason() says why.
    bool damaged() const { return !m_reason.isEmpty(); }
    QString reason() const { return m_reason; }
    const Stamp& stamp() const { return m_stamp; }
    // From the copy's analysis (not damaged only).
    QString companyName() const { return m_company; }
    int sbuCount() const { return m_sbus; }
    const QByteArray& data() const { return m_data; }

    // Reads the analysis into `record` as Load Data reads a data file: the
    // fields of the file, all or nothing, no step flag. False if it failed.
    bool restoreInto(Portfolio& record) const;
    // Deletes the copy; false when it could not be deleted.
    bool discard();
    // Renames a damaged copy to <path>.damaged (a number added where that
    // exists); the new path, or empty when it could not be renamed.
    QString moveAside();

private:
    friend std::vector<StaleCopy> staleCopies(const QString& folder);
    friend class RecoveryCopy;
    StaleCopy();

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    QString m_reason;
    Stamp m_stamp;
    QString m_company;
    int m_sbus = 0;
    QByteArray m_data;
};

// The copies in `folder` whose instances no longer run, newest change first;
// a damaged copy is dated by its file. Copies of running instances are left
// out, as are the left-over locks of instances that ended without a copy
// (they are removed).
std::vector<StaleCopy> staleCopies(const QString& folder);

} // namespace qdv::files
