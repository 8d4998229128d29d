// SPDX-License-Identifier: MIT
#pragma once

#include "explore/Report.h"
#include "output/OutputCommands.h"

#include <functional>
#include <vector>

// "Export &Report..." of the main window, and the report the compare
// window's "&Export..." offers beside its chart: the file chosen in Export
// Plot's dialog (its chooser seam included), the report written whole or not
// at all, a failure said as Export Plot says it.

namespace qdv {
struct Portfolio;
}

namespace qdv::explore {

// The kinds of file of reportFileTypes() as an export offers them, each
// writing the report made when it writes; `prefix` goes before each filter
// ("Report as PDF document (*.pdf)") where a dialog offers other kinds too.
std::vector<output::ExportFileType> reportExportTypes(const std::function<Report()>& report,
                                                      const QString& prefix = QString());

// The report of the record with the presentation chart of what the main
// window has plotted, or, before any plot, of the record as a plot would
// draw it. Called only with SBUs.
Report currentReport(const output::OutputCommands& output, const Portfolio& record);

// Asks for a file and writes currentReport() there.
void exportReport(output::OutputCommands& output, const Portfolio& record);

} // namespace qdv::explore
