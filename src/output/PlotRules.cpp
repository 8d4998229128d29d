// SPDX-License-Identifier: MIT
#include "output/PlotRules.h"

#include "output/ChartGeometry.h"

#include <algorithm>
#include <cmath>

namespace qdv::output {

// Turns a portfolio's scores into bubble centres and radii, and derives legend texts and a colour
// index from the overlay count. copyForPlot() takes working copies, normaliseImportance() scales
// their importance in place, and plotBubbles() then asks bubbleFor() for one SBU after another, so
// the scaling must come first. SBUs and legend rows are numbered from 1.
QString legendNoOverlayText() {
    return QStringLiteral("doesn\u00B4t exist");
}

QString noDataText() {
    return QStringLiteral("Data not yet loaded/entered.");
}

QString plottingErrorText() {
    return QStringLiteral("Plotting error.");
}

PlotCopies copyForPlot(const Portfolio& p) {
    PlotCopies c;
    // The clamp keeps the loop within arrays of MaxSbus entries; a negative count copies nothing.
    c.count = std::clamp<int>(p.SbuCount, 0, MaxSbus);
    for (int i = 1; i <= c.count; ++i) {
        c.labels(i) = p.SbuLabels(i);
        c.cp(i) = p.CPScore(i).toDouble();
        c.ma(i) = p.MAScore(i).toDouble();
        c.importance(i) = p.ImpValue(i).toDouble();
    }
    return c;
}

std::vector<std::pair<int, QString>> legendWrites(int overlayCount, const QString& company) {
    std::vector<std::pair<int, QString>> writes;
    if (overlayCount == 0) {
        writes.emplace_back(1, company);
        for (int row = 2; row <= 6; ++row)
            writes.emplace_back(row, legendNoOverlayText());
    } else if (overlayCount >= 1 && overlayCount <= 5) {
        // The row is one past the count: with 2 overlays the company goes to row 3.
        writes.emplace_back(overlayCount + 1, company);
    }
    return writes;
}

int adjustColourIndex(int overlayCount) {
    // Only 7 and 15 are changed: 16 comes back as 16, so the sequence wraps only if the caller
    // counts on from the result.
    if (overlayCount == 7)
        return 8;
    if (overlayCount == 15)
        return 1;
    return overlayCount;
}

bool normaliseImportance(PlotCopies& copies) {
    double impMax = 0.0;
    // Values 2, 5 and 10 become 0.2, 0.5 and 1. Not-a-number fails this comparison and never
    // becomes the maximum.
    for (int i = 1; i <= copies.count; ++i)
        if (copies.importance(i) > impMax)
            impMax = copies.importance(i);
    if (impMax == 0.0)
        return false;
    for (int i = 1; i <= copies.count; ++i)
        copies.importance(i) = copies.importance(i) / impMax;
    return true;
}

std::optional<Bubble> bubbleFor(const PlotCopies& copies, int i, double w, double h) {
    if (i < 1 || i > copies.count)
        return std::nullopt;
    const double share = copies.importance(i);
    if (!(share >= 0.0)) // negative or not a number
        return std::nullopt;
    // The surface is the scores' whole range: CP 0 at its left edge, MA 0 at
    // its bottom.
    const ChartGeometry surface(QRectF(0, 0, w, h));
    const QPointF at = surface.place(copies.cp(i), copies.ma(i));
    Bubble b;
    b.x = at.x();
    b.y = at.y();
    b.radius = surface.radius(share);
    for (double v : {b.x, b.y, b.radius})
        if (!std::isfinite(v) || std::fabs(v) > MaxPlotExtent)
            return std::nullopt;
    return b;
}

PlotBubbles plotBubbles(const PlotCopies& copies, double w, double h) {
    PlotBubbles out;
    out.bubbles.reserve(std::size_t(std::max(0, copies.count)));
    for (int i = 1; i <= copies.count; ++i) {
        const std::optional<Bubble> bubble = bubbleFor(copies, i, w, h);
        if (!bubble) {
            // If SBU 3 of 5 fails, the first two bubbles are still returned.
            out.complete = false;
            break;
        }
        out.bubbles.push_back(*bubble);
    }
    return out;
}

} // namespace qdv::output
