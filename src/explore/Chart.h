// SPDX-License-Identifier: MIT
#pragma once

#include "output/ChartGeometry.h"
#include "output/LabelPlacement.h"
#include "output/PlotRules.h"
#include "output/PlotScene.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

// The layout the charts of the explore windows share, on the one chart
// geometry (output/ChartGeometry.h): the plot's rules on a smaller W x H
// inside a margin, the frame round it and the cross, the axis texts beside
// the ends of the cross, and the units' labels placed by the one label
// placement (output/LabelPlacement.h). Geometry is in twips, as everything
// a PlotScene holds.

namespace qdv::explore {

struct ExploreChart {
    // The plot's W x H at three quarters of the main window's, inside a
    // margin where a bubble at an edge shows whole and the axis texts stand
    // beside the ends of the cross.
    static constexpr double PlotWidth = 7200;
    static constexpr double PlotHeight = 4980;
    static constexpr double PlotLeft = 720;
    static constexpr double PlotTop = 720;
    static constexpr double ChartWidth = PlotLeft + PlotWidth + 720;
    static constexpr double ChartHeight = PlotTop + PlotHeight + 720;
    // The scores' W x H, framed, with the cross through its middle.
    static const output::ChartGeometry& geometry();
    // Where the scores (CP, MA) stand on the chart: x = CP x W, y = H - MA x
    // H as in the plot, from the top-left corner of the W x H.
    static QPointF onChart(const QPointF& scores) {
        return geometry().place(scores.x(), scores.y());
    }
};

// Radius of a small dot on a chart, and of a unit whose importance gives it
// no size, in twips (three pixels).
constexpr double ChartDotRadius = 45;

// Whether a point lies near enough to the chart to be drawn at all.
bool drawableOnChart(const QPointF& p);

// A unit's bubble at the scores (cp, ma), its importance `share` of the
// largest (0 where the bubbles have no size), by the plot's rule on the
// W x H, and never smaller than a dot; none where it cannot be drawn.
std::optional<output::Bubble> chartBubble(double cp, double ma, double share);

// The axis range as the plot writes it, and the axes' names, as labels of
// the scene beside the ends of the cross, in `font` (a pixel font).
void addChartAxisLabels(output::PlotScene& chart, const QFont& font);

// A light frame round the W x H and the plot's cross on it, the cross in
// `cross`.
void drawChartFrame(output::PlotDrawing& d, const QColor& cross = Qt::black);

// Where the labels of `bubbles` go on `chart` (placeLabels): each beside its
// bubble inside the W x H on its side of the cross (its `side`; set it with
// labelSide()), or with a leader line in the margin round the W x H, clear
// of the axis texts and of each other; first where the plot writes a label.
// Everything in twips, bubbles and places alike; `previous` are the places
// of the last drawing, which labels keep while they stay free.
std::vector<output::PlacedLabel>
placeChartLabels(const output::PlotScene& chart, const std::vector<output::LabelledBubble>& bubbles,
                 const QFont& font, const std::vector<QRectF>& previous = {});
// The side of the cross of a unit whose scores are (ma, cp), as its label's
// `side`.
QRectF labelSide(double ma, double cp);
// The leader line of a placed label, if it has one, broken where it runs
// under another label.
void drawLeader(output::PlotDrawing& d, const output::PlacedLabel& label);

} // namespace qdv::explore
