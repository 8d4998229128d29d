// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// The read of Load Data from a path, without its messages: the name
// checked, the file read within its bounds, the analysis decoded, all or
// nothing. Load Data shows what it finds; the compare window reads its
// analyses through the same steps into records of its own.

namespace qdv {
struct Portfolio;
}

namespace qdv::files {

// Why `path` names no data file the commands may use, or empty text: no file
// name, a name that still holds a wildcard (the pattern "*.qdv" left in the
// name box), even where the file system would accept it, or a name that
// cannot be told apart from another (nameProblem).
QString refusedName(const QString& path);

struct DataFileRead {
    bool ok = false;
    // The file had a first item and it was not the file mark: the file was
    // read with that item as the company name, as Load Data reads it after
    // its warning. Also set when the read failed later on.
    bool unmarked = false;
    // Why it failed, one sentence for the user, when not ok.
    QString reason;
};

// Reads the analysis of the data file at `path` into `into`, which changes
// only when the whole analysis was read.
DataFileRead readDataFile(const QString& path, Portfolio& into);

// What Load Data says before the reason of a failed read: "Error reading
// data!"; and the two lines of its warning on a file without the file mark,
// "No QDV V1.0 Win file !" and "Continue loading ...".
QString readErrorText();
QStringList unmarkedWarningLines();

} // namespace qdv::files
