// SPDX-License-Identifier: MIT
#pragma once

#include "output/PlotScene.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

// What the charts of the explore windows share: the plot's rules on a
// smaller W x H, the frame round it, the cross, the axis texts beside the
// ends of the cross, and the quadrants the cross makes. Geometry is in
// twips, as everything a PlotScene holds.

namespace qdv {

// Where a unit stands in the plot. The cross divides the plot at 0.5: a
// score of 0.5 or more lies in the upper (MA) or right (CP) half.
enum class Quadrant { TopLeft, TopRight, BottomLeft, BottomRight };
bool upperHalf(double score);
Quadrant quadrantOf(double ma, double cp);
// "top left", "top right", "bottom left", "bottom right".
QString quadrantName(Quadrant q);

struct ChartGeometry {
    // The plot's geometry on a W x H of three quarters of the main window's,
    // inside a margin where a bubble at an edge shows whole and the axis
    // texts stand beside the ends of the cross.
    static constexpr double PlotWidth = 7200;
    static constexpr double PlotHeight = 4980;
    static constexpr double PlotLeft = 720;
    static constexpr double PlotTop = 720;
    static constexpr double ChartWidth = PlotLeft + PlotWidth + 720;
    static constexpr double ChartHeight = PlotTop + PlotHeight + 720;
    // Where the scores (CP, MA) stand on the chart: x = CP x W, y = H - MA x
    // H as in the plot, from the top-left corner of the W x H.
    static QPointF onChart(const QPointF& scores);
};

// Radius of a small dot on a chart, and of a unit whose importance gives it
// no size, in twips (three pixels).
constexpr double ChartDotRadius = 45;

// Whether a point lies near enough to the chart to be drawn at all.
bool drawableOnChart(const QPointF& p);

// The axis range as the plot writes it, and the axes' names, as labels of
// the scene beside the ends of the cross, in `font` (a pixel font).
void addChartAxisLabels(PlotScene& chart, const QFont& font);

// A light frame round the W x H and the plot's cross on it, the cross in
// `cross`.
void drawChartFrame(PlotDrawing& d, const QColor& cross = Qt::black);

} // namespace qdv
