// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <functional>

class QIODevice;
class QSaveFile;

// Writing a whole file, and the system's words for why it failed. The
// messages that show a reason are English, so the reason is too: "No space
// left on device" whatever the user's locale. Every command that saves a
// file (Save Data, the CSV files, the exports) gives the same reasons, from
// saveFile below.

namespace qdv::ui {

// The system's text for an error number (errno), in English.
QString systemErrorText(int error);

// Why `file` failed in the call just made, given errno as that call left
// it: the system's text for that error where the device's own text is the
// system's for it, else the device's text.
QString failureReason(const QFileDevice& file, int error);

struct WriteOutcome {
    bool ok = false;
    QString reason; // when not ok
};

// Writes all of `bytes` to an open device. A device that takes only part
// is given the rest until it fails, so that it says why; one that takes
// nothing without failing is reported as such. A file device is then
// flushed and synced, so that a full disk shows here and not only inside
// QSaveFile::commit(), which in Qt 6.4 does not report a failed flush and
// would put the cut file in place of the old one.
WriteOutcome writeWhole(QIODevice& device, const QByteArray& bytes);

// The flush and sync of writeWhole, for a file written by other means (an
// image writer): before QSaveFile::commit(), for the same reason.
WriteOutcome flushWhole(QFileDevice& file);

// For tests: what syncs an open file to the disk in flushWhole, in place of
// fsync (0, or -1 with errno set). An empty function restores fsync.
void setFileSync(std::function<int(int fd)> sync);

// The error number (errno) of a check whether this process, as its
// effective user, may write at `path`: EROFS on a read-only mount whatever
// the bits say; 0 when it may.
int writeAccessError(const QString& path);

// What lies at a path, following symbolic links.
struct PathState {
    enum class Kind {
        Missing, // nothing, or a link to nothing
        Regular,
        Folder,
        Other,   // a FIFO, a device, a socket
        Unknown, // it could not be looked at; see error
    };
    Kind kind = Kind::Unknown;
    // Read, write and execute bits of owner, group and others (Regular only).
    QFileDevice::Permissions permissions;
    QString error;
};
PathState stateOf(const QString& path);
// Why what lies at `path` is no file to read or replace: nothing there, a
// folder, something else, or the error that hid it.
QString notAFile(const PathState& state, const QString& path);

// The reasons of a save that did not replace `path`: the new file could
// not be made beside it (`error` is errno after the open), or could not be
// written or committed (`reason`, the system's words). Where a file was
// there (`existed`) a line says that it is left as it was.
QString openFailure(const QFileDevice& file, int error, const QString& path, bool existed);
QString notWritten(const QString& reason, const QString& path, bool existed);

// Replaces the file of `file` (a QSaveFile, not yet open) with what `write`
// writes into it, as every save of the program does: only a regular file is
// replaced (or none made), never written in place (no direct write), the new
// file takes the old one's permission bits and is flushed and synced before
// the commit, and on any failure nothing of it is left. `beforeCommit` runs
// once the whole file is written. Empty text when the file was saved,
// otherwise why not, one or two lines for the user (CR LF between them).
QString saveFile(QSaveFile& file, const std::function<WriteOutcome(QSaveFile& file)>& write,
                 const std::function<void(QSaveFile& file)>& beforeCommit = {});

// `bytes` as the file at `path`, through saveFile: the file of that name is
// replaced only once all of them are written and synced, and stays as it was
// on any failure, with no partial file left beside it.
WriteOutcome saveWhole(const QString& path, const QByteArray& bytes);

} // namespace qdv::ui
