// SPDX-License-Identifier: MIT
#pragma once

#include "ui/FileWriting.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <functional>

// Checks and reads that keep the data file commands safe on any path a user
// can name: a name that cannot be told apart from another, a FIFO that would
// block for ever, a device without end, a file larger than any analysis.
// Each failure comes with its reason, one sentence for the user.
// Nothing here shows a window.

namespace qdv::files {

// The largest data file a load reads. An analysis with every text as long
// as the dialogs take comes to about 1 MiB.
constexpr qint64 MaxDataFileBytes = 4 * 1024 * 1024;

// Why `path` cannot name a file faithfully, or empty text when it can.
// File names are bytes; a name whose bytes are not valid UTF-8 reaches the
// program with U+FFFD in their place, and opening or writing that text would
// name another file than the one listed.
QString nameProblem(const QString& path);

// What lies at a path, and why it is no file to read or replace: the same
// checks as every save's (ui/FileWriting.h).
using ui::notAFile;
using ui::PathState;
using ui::stateOf;

// The name a save writes to: a file name without any extension ("analysis",
// "analysis.") gets ".qdv", so that the file dialog's pattern lists it; a
// name with an extension ("analysis.bak", "a.b") stays as typed, as does a
// path without a file name.
QString withDataFileExtension(const QString& path);

struct FileBytes {
    bool ok = false;
    QByteArray bytes;
    QString reason; // when not ok
};

// The content of the regular file at `path`. Anything that is not a regular
// file is never opened, and a file larger than `maxBytes` is refused before
// it is read; reading never waits for data that may never come. What is
// opened is looked at again, as the path may name something else by then,
// and a file that grows while it is read is read no further than the bound.
FileBytes readRegularFile(const QString& path, qint64 maxBytes = MaxDataFileBytes);

// For tests: a function that readRegularFile calls at each of these points,
// so that the file can be changed behind its back. An empty one for none.
enum class ReadPoint {
    Checked, // the path was looked at and is to be opened
    Sized,   // the opened file was looked at and is to be read
};
void setReadPointHook(std::function<void(ReadPoint)> hook);

} // namespace qdv::files
