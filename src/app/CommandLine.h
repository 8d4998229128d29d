// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for: start with or without a data file, write
// the chart or the report of a data file without a window, or print help or
// the version. Parsing only; main() prints and exits.
//
//   quadrivel                      Run, no file
//   quadrivel analysis.qdv         Run, file = <working folder>/analysis.qdv
//   quadrivel --compare a.qdv b.qdv  Run, compare = {<folder>/a.qdv, <folder>/b.qdv}
//   quadrivel --report r.pdf a.qdv   Write, output Report to <folder>/r.pdf, file <folder>/a.qdv
//   quadrivel --export-plot c.bmp a.qdv  UsageError (only PNG, SVG and PDF files)
//   quadrivel --version            ShowVersion
//   quadrivel --colour             UsageError ("Unknown option 'colour'.")

namespace qdv::app {

enum class Action { Run, Write, ShowHelp, ShowVersion, UsageError };

// What a Write writes: the chart "&Export Plot..." writes, or the report.
enum class Output { Plot, Report };

struct Request {
    Action action = Action::Run;
    // Run: the data file to load, absolute and cleaned; empty for none.
    // Write: the data file to read.
    QString file;
    // Write: what to write, and where, absolute and cleaned; its type is
    // one its extension names.
    Output output = Output::Plot;
    QString target;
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

} // namespace qdv::app
