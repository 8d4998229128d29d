// SPDX-License-Identifier: MIT
#pragma once

#include "output/PlotScene.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QIODevice;

// Writes a chart as a PNG image, an SVG drawing or a PDF page. All three
// paint the scene through drawPlot(); the PNG of the screen starts from the
// screen's retained image, so its cost does not grow with the overlays it
// shows, and a chart without one is painted whole at its pixel ratio.

namespace qdv::output {

enum class PlotFormat { Png, Svg, Pdf };

struct PlotPicture {
    PlotPicture() = default;
    PlotPicture(const PlotScene* scene, QSize size, QImage screen, QString title,
                qreal pixelRatio = 1.0)
        : scene(scene), size(size), screen(std::move(screen)), title(std::move(title)),
          pixelRatio(pixelRatio) {}

    const PlotScene* scene = nullptr;
    QSize size;    // the part shown, logical pixels from the top-left
    QImage screen; // the retained image of the drawing, at its pixel ratio
    QString title; // the document title of an SVG or PDF
    // Without a screen image: the PNG's device pixels per logical pixel.
    qreal pixelRatio = 1.0;
    // A scene made for this picture alone, which `scene` points to.
    std::shared_ptr<const PlotScene> owned;
};

struct PlotExportResult {
    bool ok = false;
    QString reason; // why not, in a sentence, when it failed
    explicit operator bool() const { return ok; }
};

// The kinds of file a chart is exported as, in the order the file dialog
// offers them (the first is the default): one table for the extension, the
// dialog's filter and the writer, which every export goes through.
struct PlotFileType {
    PlotFormat format;
    QString name;   // "PNG"
    QString suffix; // "png", without the dot
    QString filter; // "PNG image (*.png)"
    PlotExportResult (*write)(QIODevice& device, const PlotPicture& picture);
};
const std::vector<PlotFileType>& plotFileTypes();
// The file dialog's filter: every type, ";;" between them.
QString plotFileFilter();
// ".png, .svg or .pdf"
QString plotSuffixes();
// The texts as "a, b or c".
QString listedAsChoice(const QStringList& items);
// "PNG, SVG and PDF"
QString plotTypeNames();

// By the extension of the file name, in any case; empty for any other.
std::optional<PlotFormat> plotFormatOf(const QString& fileName);

// The picture as the contents of a file of that format, in `bytes`.
PlotExportResult encodePlot(PlotFormat format, const PlotPicture& picture, QByteArray& bytes);

// What an export says when the file cannot be written, before the reason.
QString exportErrorText();

// Runs `paint` on a thread of Qt's global pool and waits for it (here,
// where that pool has no thread free). Qt 6.4's raster engine splits every
// fill of more than a few spans over that pool and waits for the pieces,
// unless it paints on one of the pool's own threads: a chart of many
// translucent bubbles on a large image then waits on thousands of wake-ups
// for fills that take microseconds. `paint` may only paint on images.
void paintOffThePool(const std::function<void()>& paint);

// Writes the picture to an open device.
PlotExportResult writePlot(QIODevice& device, PlotFormat format, const PlotPicture& picture);

// Writes it as the file at `path`, of the type its extension names, whole or
// not at all (ui::saveWhole); on failure the reason names the file.
PlotExportResult writePlotFile(const QString& path, const PlotPicture& picture);

} // namespace qdv::output
