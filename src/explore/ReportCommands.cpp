// SPDX-License-Identifier: MIT
#include "explore/ReportCommands.h"

#include "model/Portfolio.h"
#include "output/PresentationPicture.h"

#include <QFileInfo>

namespace qdv::explore {

using output::ChartOverlay;
using output::ExportFileType;
using output::OutputCommands;
using output::PlotPicture;
using output::plottedOverlay;
using output::presentationPicture;

// Offers a report as files to export and gathers what goes into it. Each entry made here keeps a
// copy of the callback and calls it only when a file is written, so the report shows the record as
// it stands then. exportReport() supplies currentReport() as that callback and hands the entries
// to the export dialog.
std::vector<ExportFileType> reportExportTypes(const std::function<Report()>& report,
                                              const QString& prefix) {
    std::vector<ExportFileType> types;
    for (const ReportFileType& type : reportFileTypes())
        types.push_back(
            {type.name, type.suffix, prefix + type.filter,
             [report](const QString& path) { return writeReportFile(path, report()); }});
    return types;
}

Report currentReport(const OutputCommands& output, const Portfolio& record) {
    PlotPicture chart = output.presentationPicture();
    // Without overlays the picture just taken has nothing plotted, so it is replaced by one drawn
    // from the record, if the record yields an overlay.
    if (output.overlays().empty())
        if (const std::optional<ChartOverlay> plotted = plottedOverlay(record))
            chart = presentationPicture(record.CompanyDest, {*plotted});
    const QString source = record.FilePath.isEmpty() ? QStringLiteral("(not saved)")
                                                     : QFileInfo(record.FilePath).fileName();
    return analysisReport(record, {source, QDate::currentDate()}, chart);
}

void exportReport(OutputCommands& output, const Portfolio& record) {
    // The callback holds both arguments by reference, so they must outlive the last call of a
    // writer.
    output.exportFile(
        reportExportTypes([&output, &record] { return currentReport(output, record); }),
        QStringLiteral("Export Report"), QStringLiteral("report.pdf"));
}

} // namespace qdv::explore
