// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

class QFileDevice;
class QIODevice;

// Writing a whole file, and the system's words for why it failed. The
// messages that show a reason are English, so the reason is too: "No space
// left on device" whatever the user's locale.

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

// `bytes` as the file at `path`, through a QSaveFile: the file of that name
// is replaced only once all of them are written and synced, and stays as it
// was on any failure, with no partial file left beside it. The reason names
// the file: "/tmp/out/chart.png: No such file or directory".
WriteOutcome saveWhole(const QString& path, const QByteArray& bytes);

} // namespace qdv::ui
