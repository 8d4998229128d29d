// SPDX-License-Identifier: MIT
#pragma once

#include "model/Portfolio.h"
#include "output/PlotExport.h"
#include "output/PlotRules.h"
#include "output/PresentationChart.h"

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

// The presentation chart as a picture to write, and the overlay a plot of a
// record draws, so that a chart can be made of an analysis that was never
// plotted on a window (a report, the command line) as a plot would draw it.

namespace qdv::output {

// The file the caption names, by which the legend of the presentation chart
// tells two overlays of one company apart: its base name ("hm_2025"), empty
// for none.
QString overlayFile(const Portfolio& p);

// The overlay of SBUs 1..n of the copies (normalised by normaliseImportance)
// in the colour of its plot.
ChartOverlay chartOverlay(const QString& company, const QColor& colour, const PlotCopies& copies,
                          int n, const QString& file = QString());

// What a plot of the record draws on the main window at its design size in
// palette colour `colourIndex`; empty when the plot stops with
// plottingErrorText() (no importance value above 0, a bubble that cannot be
// drawn).
std::optional<ChartOverlay> plottedOverlay(const Portfolio& p, int colourIndex = 0);

// presentationChart() of the overlays as a picture of its own size and
// pixel ratio, titled `title`; the picture owns the chart's scene.
PlotPicture presentationPicture(const QString& title, const std::vector<ChartOverlay>& overlays);

} // namespace qdv::output
