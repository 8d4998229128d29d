// SPDX-License-Identifier: MIT
#include "output/OutputCommands.h"

#include "model/NumberFormat.h"
#include "model/Portfolio.h"
#include "output/Form7.h"
#include "output/PlotPalette.h"
#include "output/PlotRules.h"
#include "output/PlotScene.h"
#include "output/PlotSurfaceWidget.h"
#include "output/PlotWindow.h"
#include "output/PresentationPicture.h"
#include "output/Printout.h"
#include "ui/Dialogs.h"
#include "ui/SaveFileDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace qdv::output {

namespace {

// Gives null when the system has no default printer; print() takes that as having no printer and
// offers a PDF file instead.
std::unique_ptr<QPrinter> systemDefaultPrinter() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

} // namespace

OutputCommands::OutputCommands(Portfolio& portfolio, PlotWindow& window, QObject* parent)
    : QObject(parent), m_portfolio(portfolio), m_window(window) {
    // The chooser gets the address of m_chosenFilter along with its arguments, because the
    // returned path alone cannot tell apart two file types that share a suffix; exportFile()
    // compares it afterwards.
    m_chooseFile = [this](const QString& caption, const QString& filter, const QString& name) {
        return ui::chooseSaveFile(m_window.dialogParent(), caption, filter, name, &m_chosenFilter);
    };
    m_printer = systemDefaultPrinter;
}

OutputCommands::~OutputCommands() = default;

// Built on first use with the window's dialog parent as its parent. hasLegend() asks whether it
// exists without building it.
Form7* OutputCommands::legend() {
    if (!m_legend)
        m_legend = new Form7(m_window.dialogParent());
    return m_legend;
}

bool OutputCommands::hasLegend() const {
    return !m_legend.isNull();
}

// Draws one overlay on top of what the surface holds. OverlayCount carries the state from one plot
// to the next: it picks the legend row's text and the colour, and goes up only after a complete
// plot.
void OutputCommands::plot() {
    Portfolio& p = m_portfolio;
    PlotSurface& surface = m_window.plotSurface();

    PlotCopies copies = copyForPlot(p);

    const ui::Answer answer =
        ui::messageBox(QStringLiteral("Graphics overlay ?"), ui::YesNo, QStringLiteral("Question"));
    // The question is asked even for a first plot, but No counts only where there are overlays to
    // drop. Surface and count are reset together, so that the numbering starts again at 0 on an
    // empty surface.
    if (p.OverlayCount > 0 && answer == ui::Answer::No) {
        surface.clear();
        p.OverlayCount = 0;
    }

    // Written with the count as it stands before the colour adjustment below, and before anything
    // can fail, so a failed plot has its legend text too.
    Form7* form = legend();
    for (const auto& [row, text] : legendWrites(p.OverlayCount, p.CompanyDest))
        form->setRowText(row, text);

    // The adjusted number is stored back, so the colours below and the increment at the end both
    // start from it.
    p.OverlayCount = qint16(adjustColourIndex(p.OverlayCount));

    const double w = m_window.outerSizeTwips().width();
    const double h = m_window.outerSizeTwips().height();
    surface.drawCross(w, h);

    // Puts the pen back to black before the message, so that a failed plot leaves no overlay
    // colour set.
    auto fail = [&surface] {
        surface.setForeground(Qt::black);
        ui::beep();
        ui::messageBox(plottingErrorText(), ui::Critical, QStringLiteral("Error!"));
    };

    if (!normaliseImportance(copies)) {
        fail();
        return;
    }

    // The axis range is fixed at 0..1 for both scores.
    const QString pattern = QStringLiteral("##,##0.00");
    const struct {
        const char* label;
        double value;
    } axis[] = {
        {"Bezeichnung3", 1.0}, {"Bezeichnung6", 0.0}, {"Bezeichnung4", 1.0}, {"Bezeichnung5", 0.0}};
    for (const auto& a : axis)
        surface.setLabelText(QLatin1String(a.label), format(a.value, pattern));

    // What this plot draws, kept for the presentation chart; a plot that
    // stops half way keeps the bubbles it drew.
    const std::uint32_t clears = surface.drawing().end().clears;
    // Read after the possible clear above, so both that one and any clear since the last plot show
    // up as a changed number. With 3 remembered and 4 read, the kept overlays no longer match the
    // surface and are dropped.
    if (clears != m_overlaysSince) {
        m_overlays.clear();
        m_overlaysSince = clears;
    }
    const PlotBubbles drawn = plotBubbles(copies, w, h);
    for (std::size_t k = 0; k < drawn.bubbles.size(); ++k) {
        const Bubble& bubble = drawn.bubbles[k];
        surface.setForeground(paletteColour(p.OverlayCount));
        surface.circle(bubble.x, bubble.y, bubble.radius);
        surface.point(bubble.x, bubble.y);
        // Labels count from 1 and bubbles from 0: bubble 0 takes label 1.
        surface.text(bubble.x, bubble.y, copies.labels(int(k) + 1));
        surface.setForeground(paletteColour(0));
    }
    // Must come before the completeness check, which returns early, and before the increment,
    // which would give the overlay the next plot's colour. A plot without bubbles adds no entry.
    if (!drawn.bubbles.empty())
        m_overlays.push_back(chartOverlay(p.CompanyDest, paletteColour(p.OverlayCount), copies,
                                          int(drawn.bubbles.size()), overlayFile(p)));
    // Leaving here skips the increment, so the next plot starts from the same overlay number.
    if (!drawn.complete) {
        fail();
        return;
    }

    p.OverlayCount = qint16(p.OverlayCount + 1);
}

std::vector<ChartOverlay> OutputCommands::overlays() const {
    // After a clear the kept list is out of date until the next plot() empties it; being const,
    // this only hides it.
    if (m_window.plotSurface().drawing().end().clears != m_overlaysSince)
        return {};
    return m_overlays;
}

PlotPicture OutputCommands::presentationPicture() const {
    const std::vector<ChartOverlay> shown = overlays();
    // Named after the company of the last overlay drawn, since the portfolio may hold another one
    // by now; the portfolio's name serves only when nothing is shown. The qualifier reaches the
    // free function that this method's name hides.
    return output::presentationPicture(
        shown.empty() ? m_portfolio.CompanyDest : shown.back().company, shown);
}

void OutputCommands::showLegend() {
    legend()->exec();
}

PrintImage OutputCommands::plotAreaPicture() const {
    const PlotScene* scene = &m_window.plotSurface().scene();
    const QSizeF size(m_window.shownPlotSize());
    // The size is copied but the scene is only pointed to: the plot surface must outlive the
    // picture, and painting shows the scene as it is at that time.
    return PrintImage{size, [scene, size](QPainter& painter) {
                          drawPlot(painter, *scene, QRectF(QPointF(0, 0), size));
                      }};
}

PlotPicture OutputCommands::windowPicture() const {
    const PlotSurface& surface = m_window.plotSurface();
    return PlotPicture{&surface.scene(), m_window.shownPlotSize(), surface.image(),
                       m_window.caption()};
}

PlotExportResult OutputCommands::writeChart(const QString& path) const {
    return writePicture(path, windowPicture());
}

PlotExportResult OutputCommands::writePicture(const QString& path, const PlotPicture& picture) {
    return writePlotFile(path, picture);
}

QString OutputCommands::lineBreak() const {
    return m_portfolio.CrLf.isEmpty() ? QStringLiteral("\r\n") : m_portfolio.CrLf;
}

void OutputCommands::exportPlot() {
    exportPicture([this] { return presentationPicture(); }, QStringLiteral("Export Plot"),
                  QStringLiteral("plot.png"));
}

void OutputCommands::exportPicture(const std::function<PlotPicture()>& picture,
                                   const QString& caption, const QString& suggestedName) {
    exportFile(pictureFileTypes(picture), caption, suggestedName);
}

std::vector<ExportFileType>
OutputCommands::pictureFileTypes(const std::function<PlotPicture()>& picture) {
    std::vector<ExportFileType> types;
    // Each type keeps its own copy of the picture function and calls it only when writing, so a
    // cancelled dialog builds no picture.
    for (const PlotFileType& type : plotFileTypes())
        types.push_back({type.name, type.suffix, type.filter,
                         [picture](const QString& path) { return writePicture(path, picture()); }});
    return types;
}

// The suffix of the file name decides the type; the filter picked in the dialog only settles which
// of several types with that suffix is meant.
void OutputCommands::exportFile(const std::vector<ExportFileType>& types, const QString& caption,
                                const QString& suggestedName) {
    if (types.empty())
        return;
    QStringList filters;
    QStringList suffixes;
    for (const ExportFileType& type : types) {
        filters << type.filter;
        // Types sharing a suffix each keep their filter, but the message below names the suffix
        // once.
        if (!suffixes.contains(QLatin1Char('.') + type.suffix))
            suffixes << QLatin1Char('.') + type.suffix;
    }
    // Emptied first, so that a filter left from an earlier export cannot decide this one.
    m_chosenFilter.clear();
    QString path = m_chooseFile(caption, filters.join(QStringLiteral(";;")), suggestedName);
    if (path.isEmpty())
        return;
    // The order of the types matters here: with png first, "plot" becomes "plot.png". A name such
    // as "plot.v2" already has a suffix, "v2", and goes on to the message below unless a type uses
    // it.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + types.front().suffix;
    const QString suffix = QFileInfo(path).suffix();
    const ExportFileType* chosen = nullptr;
    for (const ExportFileType& type : types) {
        if (suffix.compare(type.suffix, Qt::CaseInsensitive) != 0)
            continue;
        // The first type with the suffix is taken provisionally and gives way to the one whose
        // filter was picked. If two types end in csv and the second's filter was picked, the
        // second wins; if the picked filter belongs to another suffix, the first stays.
        if (!chosen || type.filter == m_chosenFilter)
            chosen = &type;
        if (type.filter == m_chosenFilter)
            break;
    }
    if (!chosen) {
        ui::messageBox(
            QStringLiteral("Please choose a file name ending in %1.").arg(listedAsChoice(suffixes)),
            ui::Exclamation, caption);
        return;
    }
    if (const PlotExportResult written = chosen->write(path); !written) {
        ui::beep();
        ui::messageBox(exportErrorText() + lineBreak() + written.reason, ui::Critical,
                       QStringLiteral("Error!"));
    }
}

bool OutputCommands::printOn(QPrinter& printer, const std::function<bool(PrintTarget&)>& document) {
    PainterPrintTarget target(printer);
    if (!target.begin())
        return false;
    const bool done = document(target);
    // The printer's state is asked after the document has run, so an error or abort counts as
    // failure even where the document reported success.
    return done && printer.printerState() != QPrinter::Error &&
           printer.printerState() != QPrinter::Aborted;
}

// The document may run twice, once on the printer and again for the PDF file after a failure, so
// it must be able to start afresh each time.
void OutputCommands::print(const std::function<bool(PrintTarget&)>& document, const QString& name) {
    const QString crlf = lineBreak();
    QString problem;
    if (std::unique_ptr<QPrinter> printer = m_printer ? m_printer() : nullptr) {
        printer->setDocName(name);
        if (printOn(*printer, document))
            return;
        problem = QStringLiteral("The printout could not be sent to the printer.");
    } else {
        problem = QStringLiteral("No printer is available.");
    }
    ui::beep();
    if (ui::messageBox(problem + crlf + QStringLiteral("Save the printout as a PDF file instead?"),
                       ui::YesNo | ui::Exclamation, QStringLiteral("Print")) != ui::Answer::Yes)
        return;
    QString path =
        m_chooseFile(QStringLiteral("Save Printout as PDF"), QStringLiteral("PDF document (*.pdf)"),
                     name + QStringLiteral(".pdf"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    QPrinter pdf(QPrinter::HighResolution);
    // Set explicitly because a name typed with another suffix is kept as it is, and would not
    // select PDF by itself.
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(path);
    pdf.setDocName(name);
    pdf.setCreator(QStringLiteral("Quadrivel"));
    if (!printOn(pdf, document)) {
        ui::beep();
        ui::messageBox(QStringLiteral("Error writing the PDF file!"), ui::Critical,
                       QStringLiteral("Error!"));
    }
}

void OutputCommands::printResults() {
    print([this](PrintTarget& target) { return printData(m_portfolio, target); },
          QStringLiteral("Data Printout"));
}

void OutputCommands::printPlot() {
    // Taken once and used for both the printer and a PDF retry. Capturing it by reference works
    // because print() runs the document before it returns.
    const PrintImage picture = plotAreaPicture();
    print([this, &picture](
              PrintTarget& target) { return output::printPlot(m_portfolio, picture, target); },
          QStringLiteral("Plot Printout"));
}

} // namespace qdv::output
