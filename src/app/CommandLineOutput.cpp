// SPDX-License-Identifier: MIT
#include "app/CommandLineOutput.h"

#include "explore/Report.h"
#include "files/DataFileReading.h"
#include "model/Portfolio.h"
#include "output/PlotExport.h"
#include "output/PresentationPicture.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace qdv::app {

using explore::analysisReport;
using explore::ReportHeading;
using explore::writeReportFile;
using output::ChartOverlay;
using output::exportErrorText;
using output::noDataText;
using output::PlotExportResult;
using output::PlotPicture;
using output::plottedOverlay;
using output::plottingErrorText;
using output::presentationPicture;
using output::writePlotFile;

namespace {

// A message of several lines, as one.
QString oneLine(const QStringList& parts) {
    // Being static, the expression is built once and reused. It matches a whole run of breaks, so
    // "a\r\nb" becomes "a b" with one blank, not two.
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n]+"));
    return parts.join(u' ').replace(breaks, QStringLiteral(" "));
}

} // namespace

// The stages run in a fixed order: read, count the SBUs, build the overlay, draw, write. The first
// one that fails says one line and returns, so nothing reaches the target unless all earlier
// stages succeeded.
int writeOutput(const Request& request, const std::function<void(const QString& line)>& say,
                const QDate& today) {
    Portfolio record;
    const files::DataFileRead read = files::readDataFile(request.file, record);
    // Tested before read.ok and without returning: an unmarked file that reads well is still
    // charted with status 0, and one that also fails gives two lines, the warning first.
    if (read.unmarked)
        say(oneLine(files::unmarkedWarningLines()));
    if (!read.ok) {
        say(oneLine({files::readErrorText(), read.reason}));
        return FailureStatus;
    }
    // A file can read without error and still hold no SBU. That case gets its own message here,
    // before an overlay is asked for.
    if (record.SbuCount == 0) {
        say(noDataText());
        return FailureStatus;
    }
    const std::optional<ChartOverlay> overlay = plottedOverlay(record);
    if (!overlay) {
        say(plottingErrorText());
        return FailureStatus;
    }
    const PlotPicture chart = presentationPicture(record.CompanyDest, {*overlay});
    PlotExportResult written;
    if (request.output == Output::Report) {
        // The heading takes the file name without its folder, so "/x/a.qdv" appears as "a.qdv".
        const ReportHeading heading{QFileInfo(request.file).fileName(), today};
        written = writeReportFile(request.target, analysisReport(record, heading, chart));
    } else {
        written = writePlotFile(request.target, chart);
    }
    if (!written) {
        say(oneLine({exportErrorText(), written.reason}));
        return FailureStatus;
    }
    return 0;
}

} // namespace qdv::app
