// SPDX-License-Identifier: MIT
#pragma once

#include "output/LabelPlacement.h"
#include "output/PlotScene.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <vector>

// The chart "&Export Plot..." writes: the overlays the main window shows,
// drawn afresh for a slide or a report instead of copied from the screen.
// The company's name as the title; a framed plot area with the quadrant
// cross, the axes' names and ticks at 0.00, 0.50 and 1.00; every bubble
// whole inside the plot area (the scores' range lies a largest radius
// within it, or three lines of labels where that is more); each SBU's name
// once, by the bubble of the newest overlay
// that holds it (the legend tells the overlays apart), placed by
// placeLabels() beside its bubble on its side of the cross, or in the
// plot area's margin round the scores' range with a leader line, never on
// another label or another SBU's bubble; and a legend that names each
// overlay beside a swatch in its colour, with its file where two would
// read the same. White paper and the palette colours whatever the
// desktop's colours; labels and lines in a colour too light to read on
// white are darkened until they can be read.
//
// It is a PlotScene, painted by drawPlot() like the screen, so the PNG,
// SVG and PDF writers of PlotExport take it as they take the screen's. It
// depends on its inputs alone: a report may draw one for any overlays.

namespace qdv::output {

// One SBU of an overlay as the plot drew it: its working copies.
struct ChartSbu {
    QString label;
    double cp = 0;
    double ma = 0;
    double importance = 0; // of the overlay's largest: 0..1
};

// One plot drawn on the surface since it was last cleared.
struct ChartOverlay {
    QString company;
    QColor colour; // the palette colour it was drawn in
    std::vector<ChartSbu> sbus;
    // The data file the analysis came from, as the legend names it
    // ("hm_2025"); empty for none.
    QString file{};
};

struct Presentation {
    // Logical pixels; a PNG is written at PixelRatio (1600 x 1000), an SVG
    // or a PDF page at this size.
    static constexpr double Width = 800;
    static constexpr double Height = 500;
    static constexpr double PixelRatio = 2;

    PlotScene scene;
    QRectF plotArea; // framed; the cross through its middle
    QRectF dataArea; // where scores 0..1 fall, centred in the plot area
    // The plot area's margins round the scores' range, where a label that
    // finds no room beside its bubble stands with a leader line.
    std::vector<QRectF> margins;
    double largestRadius = 0;
    QRectF legendArea;
    // Per overlay, per SBU: where its bubble and its label went; an SBU
    // that a later overlay holds too has no label here (an empty rect).
    // Bubbles of one SBU share their `unit`.
    std::vector<std::vector<LabelledBubble>> bubbles;
    std::vector<std::vector<PlacedLabel>> labels;
    QStringList legend; // the names as the legend writes them
};

Presentation presentationChart(const QString& title, const std::vector<ChartOverlay>& overlays);

// The colour in which a text or thin line stands out from `background` (a
// contrast of at least 4.5 : 1): as it is where it does, else darkened on a
// light background and lightened on a dark one.
QColor readableOn(const QColor& colour, const QColor& background);

} // namespace qdv::output
