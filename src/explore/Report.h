// SPDX-License-Identifier: MIT
#pragma once

#include "explore/Chart.h"
#include "model/Portfolio.h"
#include "output/PlotExport.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QTextDocument;

// The board pack: one document of a whole analysis, written as a PDF (A4
// portrait, real text, the chart as vectors, page numbers) or as
// OpenDocument text. It is a QTextDocument, built here without any widget
// from the texts the windows show: the results table's figures, the
// sensitivity window's quadrant, "Smallest move", "Keeps quadrant" and "Most
// critical" texts, the pairwise dialog's consistency verdict. A long label
// wraps, and a table that does not fit on a page goes on over the next with
// its heading row repeated, so nothing is cut.
//
// In this order: the company as the title; the data file, the date and the
// program; the chart; the portfolio table with each SBU's norm strategy and
// the "Most critical" line; the four norm strategies; per group each
// criterion's weight and how the weights were set; the ratings.

namespace qdv::explore {

class Comparison;

// "Quadrivel 1.1": the program's name and version.
QString reportProgram();

// What heads a report, under its title.
struct ReportHeading {
    QString source; // the data file's name, "example.qdv"
    QDate date;
    QString program = reportProgram();
};

class Report {
public:
    Report();
    ~Report();
    Report(Report&&) noexcept;
    Report& operator=(Report&&) noexcept;

    const QTextDocument& document() const { return *m_document; }
    // The document's title, the company of the analysis.
    const QString& title() const { return m_title; }
    // The chart the document shows, where its image stands.
    const output::PlotPicture& chart() const { return m_chart; }
    // The name of the chart's image in the document.
    static QString chartName();

private:
    friend class ReportBuilder;
    std::unique_ptr<QTextDocument> m_document;
    QString m_title;
    output::PlotPicture m_chart;
};

// The report of the analysis the record holds, with `chart` (a presentation
// chart, presentationPicture()) as its chart. The record must have SBUs.
Report analysisReport(const Portfolio& p, const ReportHeading& heading,
                      const output::PlotPicture& chart);

// The same kind of report of what the compare window shows: the analyses it
// sets side by side, its chart, the table of its mode and, in "Group", the
// weights per planner.
Report comparisonReport(const Comparison& comparison, const ReportHeading& heading,
                        const output::PlotPicture& chart);

// The norm strategy of a quadrant: top right "Invest to grow", top left
// "Invest selectively or withdraw", bottom right "Hold and harvest", bottom
// left "Divest or reposition".
QString normStrategy(output::Quadrant q);

// How a group's weights were set: "Direct weights", or "Pairwise comparison:
// CR = 0.03 (acceptable)" with the verdict as the pairwise dialog words it,
// where the weights are those the group's judgements give.
QString weightMethodText(const Portfolio& p, Group g);

enum class ReportFormat { Pdf, Odt };

// The kinds of file a report is written as, in the order the file dialog
// offers them, the first the default.
struct ReportFileType {
    ReportFormat format;
    QString name;   // "PDF"
    QString suffix; // "pdf"
    QString filter; // "PDF document (*.pdf)"
};
const std::vector<ReportFileType>& reportFileTypes();
// By the extension of the file name, in any case; empty for any other.
std::optional<ReportFormat> reportFormatOf(const QString& fileName);
// "PDF and ODT"
QString reportTypeNames();

// The page: A4 portrait with margins of 20 mm; the page number stands in the
// bottom margin, centred under the text.
struct ReportPage {
    static constexpr double WidthMm = 210;
    static constexpr double HeightMm = 297;
    static constexpr double MarginMm = 20;
};

// The report as the contents of a file of that format, in `bytes`. In the
// PDF the chart is drawn as vectors; in the OpenDocument text, which holds
// pictures and no drawings, it is a PNG image.
output::PlotExportResult encodeReport(ReportFormat format, const Report& report, QByteArray& bytes);

// Writes it as the file at `path`, of the type its extension names, whole or
// not at all (ui::saveWhole); on failure the reason names the file.
output::PlotExportResult writeReportFile(const QString& path, const Report& report);

} // namespace qdv::explore
