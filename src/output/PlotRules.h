// SPDX-License-Identifier: MIT
#pragma once

#include "model/Portfolio.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

// The widget-free rules of the portfolio plot: the working copies, the
// legend texts chosen by the overlay count, the colour index adjustment and
// the bubble geometry. Coordinates are twips of a surface W x H with the
// origin at the top-left; CP runs along x, MA upwards along y.

namespace qdv::output {

// "doesn´t exist", with the acute accent U+00B4.
QString legendNoOverlayText();

// What a plot says instead of drawing: "Data not yet loaded/entered." with
// no SBUs, "Plotting error." when a bubble cannot be drawn.
QString noDataText();
QString plottingErrorText();

// W and H of the plot at the main window's design size, in twips.
constexpr int DesignWidthTwips = 9600;
constexpr int DesignHeightTwips = 6630;

// Copies of the SBUs' labels, scores and importance values taken when a plot
// starts; the plot computes only on these, so the record stays unchanged.
struct PlotCopies {
    int count = 0; // SbuCount, kept within 0..MaxSbus
    SbuTexts labels;
    Array1<double, MaxSbus> cp;
    Array1<double, MaxSbus> ma;
    Array1<double, MaxSbus> importance;
};

PlotCopies copyForPlot(const Portfolio& p);

// The legend rows (1..6) a plot writes, chosen by the overlay count before
// the colour adjustment: 0 writes every row, 1..5 one row, 6 or more none.
std::vector<std::pair<int, QString>> legendWrites(int overlayCount, const QString& company);

// Index 7 is skipped and after 14 the sequence goes on at 1.
int adjustColourIndex(int overlayCount);

// Divides each importance copy by the largest (starting from 0). Returns
// false when that largest value is 0, so no bubble size is defined.
bool normaliseImportance(PlotCopies& copies);

struct Bubble {
    double x = 0;
    double y = 0;
    double radius = 0;
};

// Beyond this distance from the surface (in twips) a position or radius
// cannot be drawn meaningfully; it counts as a plotting error.
constexpr double MaxPlotExtent = 1.0e7;

// Centre and radius of SBU i after normaliseImportance: x = CP x W,
// y = H - MA x H, radius = sqrt(importance / 3.1416) x H / 4. Empty when the
// radius is undefined (negative or not a number) or a value is out of range.
std::optional<Bubble> bubbleFor(const PlotCopies& copies, int i, double w, double h);

// The bubbles of SBUs 1..count in order, as far as the first that cannot be
// drawn: all of them when `complete`.
struct PlotBubbles {
    std::vector<Bubble> bubbles;
    bool complete = true;
};
PlotBubbles plotBubbles(const PlotCopies& copies, double w, double h);

} // namespace qdv::output
