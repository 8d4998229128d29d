// SPDX-License-Identifier: MIT
#pragma once

#include "output/PlotExport.h"
#include "output/PresentationChart.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPrinter;

// The commands of the "&Plot" and "&Print" menus: the portfolio plot with
// its legend window, the export of the chart, and the two printouts. They
// know the window only as a PlotWindow.

namespace qdv {
struct Portfolio;
}

namespace qdv::output {
struct PrintImage;
class Form7;
class PlotWindow;
class PrintTarget;

// A kind of file an export offers: its name, its extension, its filter in
// the file dialog, and what writes it at a path, whole or not at all.
struct ExportFileType {
    QString name;   // "PNG"
    QString suffix; // "png", without the dot
    QString filter; // "PNG image (*.png)"
    std::function<PlotExportResult(const QString& path)> write;
};

class OutputCommands : public QObject {
    Q_OBJECT
public:
    OutputCommands(Portfolio& portfolio, PlotWindow& window, QObject* parent = nullptr);
    ~OutputCommands() override;

    void plot(); // PlotPortfolio; called only with SbuCount not 0
    void showLegend();
    void exportPlot();
    void printResults();
    void printPlot();

    // The legend window, created hidden on first use and kept until the
    // main window goes.
    Form7* legend();
    bool hasLegend() const;

    // The client area as it stands (surface, marks and axis labels), painted
    // from the scene in logical pixels on any device; the picture that is
    // printed and exported.
    PrintImage plotAreaPicture() const;
    // Writes it as PNG, SVG or PDF by the file's extension; on failure the
    // result says why, and no file is left behind.
    PlotExportResult writeChart(const QString& path) const;

    // The plots drawn on the surface since it was last cleared, each with
    // its company, colour and SBUs as it drew them.
    std::vector<ChartOverlay> overlays() const;
    // What "&Export Plot..." writes: those overlays as a chart for a slide
    // or a report, titled by the company of the latest.
    PlotPicture presentationPicture() const;
    // The same for any chart painted through drawPlot().
    static PlotExportResult writePicture(const QString& path, const PlotPicture& picture);
    // What "&Export Plot..." does, for any chart: asks for a file name under
    // `caption` with `suggestedName` offered, and writes the picture made
    // then, saying why when it cannot.
    void exportPicture(const std::function<PlotPicture()>& picture, const QString& caption,
                       const QString& suggestedName);
    // The chart file types of the table (plotFileTypes()), each writing the
    // picture made when it writes.
    static std::vector<ExportFileType>
    pictureFileTypes(const std::function<PlotPicture()>& picture);
    // The same for any kinds of file: the dialog offers `types` in their
    // order, and a name typed without an extension takes the first one's.
    // Where two types share the extension of the name chosen, the type
    // chosen in the dialog decides, else the first of them.
    void exportFile(const std::vector<ExportFileType>& types, const QString& caption,
                    const QString& suggestedName);

    // Seams. The save-file chooser gets a caption, a filter and a suggested
    // name and returns the path chosen, empty for Cancel. The printer
    // provider returns the default printer, or nullptr when there is none.
    using SaveFileChooser =
        std::function<QString(const QString& caption, const QString& filter, const QString& name)>;
    using PrinterProvider = std::function<std::unique_ptr<QPrinter>()>;
    void setSaveFileChooser(SaveFileChooser chooser) { m_chooseFile = std::move(chooser); }
    void setPrinterProvider(PrinterProvider provider) { m_printer = std::move(provider); }

private:
    // Prints the document on the default printer; when there is none or it
    // fails, offers to save the same document as a PDF file.
    void print(const std::function<bool(PrintTarget&)>& document, const QString& name);
    static bool printOn(QPrinter& printer, const std::function<bool(PrintTarget&)>& document);
    QString lineBreak() const;
    PlotPicture windowPicture() const;

    Portfolio& m_portfolio;
    PlotWindow& m_window;
    QPointer<Form7> m_legend;
    SaveFileChooser m_chooseFile;
    QString m_chosenFilter; // the type chosen in the save dialog, if it was shown
    PrinterProvider m_printer;
    std::vector<ChartOverlay> m_overlays;
    std::uint32_t m_overlaysSince = 0; // the surface's clearings when they began
};

} // namespace qdv::output
