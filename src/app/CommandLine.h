// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for: start with or without a data file, or
// print help or the version. Parsing only; main() prints and exits.
//
//   quadrivel                      Run, no file
//   quadrivel analysis.qdv         Run, file = <working folder>/analysis.qdv
//   quadrivel --compare a.qdv b.qdv  Run, compare = {<folder>/a.qdv, <folder>/b.qdv}
//   quadrivel --version            ShowVersion
//   quadrivel --colour             UsageError ("Unknown option 'colour'.")

namespace qdv::cli {

enum class Action { Run, ShowHelp, ShowVersion, UsageError };

struct Request {
    Action action = Action::Run;
    // Run: the data file to load, absolute and cleaned; empty for none.
    QString file;
    // Run: the data files to open in the compare window, in the order given,
    // absolute and cleaned; empty for none.
    QStringList compare;
    // UsageError: what was wrong, one line.
    QString error;
};

// `arguments` as main() gets them, the program first.
Request parse(const QStringList& arguments);

// The exit status of a command line that cannot be used.
inline constexpr int UsageErrorStatus = 2;

QString usageLine();
// Usage line, version, what the program does with a file, the options.
QString helpText();
QString versionText();

} // namespace qdv::cli
