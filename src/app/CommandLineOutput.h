// SPDX-License-Identifier: MIT
#pragma once

#include "app/CommandLine.h"

#include <QDate>
#include <QString>

#include <functional>

// What `quadrivel --export-plot OUT FILE.qdv` and `quadrivel --report OUT
// FILE.qdv` do, without a window: the data file read as Load Data reads it,
// its analysis charted as a plot after start-up draws it (one overlay, the
// first colour), and the chart "&Export Plot..." writes or the report written
// to OUT whole or not at all. What the window would say goes to `say`, one
// line each: Load Data's warning on a file without the file mark, and, for a
// failure, the window's message with its reason:
//   "Error reading data! The file ends before the analysis does: /x/a.qdv"

namespace qdv::app {

// The exit status of a file that cannot be read, an analysis that cannot be
// charted, or a target that cannot be written.
inline constexpr int FailureStatus = 1;

// Runs a Write request; returns the exit status, 0 when the target is
// written.
int writeOutput(const Request& request, const std::function<void(const QString& line)>& say,
                const QDate& today = QDate::currentDate());

} // namespace qdv::app
