#pragma once

#include "output/PlotScene.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

class QIODevice;

// Writes the plot as a PNG image, an SVG drawing or a PDF page. All three
// paint the scene through drawPlot(); the PNG starts from the screen's
// retained image, so its cost does not grow with the overlays it shows.

namespace qdv {

enum class PlotFormat { Png, Svg, Pdf };

// By the extension of the file name, in any case; empty for any other.
std::optional<PlotFormat> plotFormatOf(const QString& fileName);

struct PlotPicture {
    const PlotScene* scene = nullptr;
    QSize size;    // the part shown, logical pixels from the top-left
    QImage screen; // the retained image of the drawing, at its pixel ratio
    QString title; // the document title of an SVG or PDF
};

struct PlotExportResult {
    bool ok = false;
    QString reason; // why not, in a sentence, when it failed
    explicit operator bool() const { return ok; }
};

// Writes the picture to an open device.
PlotExportResult writePlot(QIODevice& device, PlotFormat format, const PlotPicture& picture);

} // namespace qdv
