// SPDX-License-Identifier: MIT
#pragma once

#include "output/PlotDrawing.h"

#include <QColor>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>

// The one geometry of every chart: where a pair of scores stands, how large
// an SBU's bubble is, the frame, the quadrant cross and its ticks, and the
// quadrant of a figure. The main window's plot, the presentation chart and
// the charts of the explore windows all place by it; it knows nothing of
// fonts, devices or widgets, and works in whatever unit it is given. On the
// main window's 9600 x 6630 twips, CP 0.25 and MA 0.75 stand at
// (2400, 1657.5), and the largest bubble's radius is 935 twips.

namespace qdv::output {

// Where a unit stands. The quadrant of a figure is decided on the figure as
// shown, in hundredths ("0.00"): a score shown as 0.50 or more lies in the
// upper (MA) or right (CP) half. So 0.49999999999999994, the mean of 0.7,
// 0.6 and 0.2, shown as "0.50", counts to the right, and a figure and its
// quadrant never disagree; 0.4949 ("0.49") counts to the left.
enum class Quadrant { TopLeft, TopRight, BottomLeft, BottomRight };
bool upperHalf(double score);
// The least score shown as "0.50": where the halves meet (0.495 as near as
// a double has it). Not a number lies below it.
double halfBoundary();
Quadrant quadrantOf(double ma, double cp);
Quadrant quadrantOfHalves(bool maUpper, bool cpUpper);
bool isUpper(Quadrant q);
bool isRight(Quadrant q);
// "top left", "top right", "bottom left", "bottom right".
QString quadrantName(Quadrant q);

// The plot's constant for a bubble's size, that decimal and no closer pi.
constexpr double BubblePi = 3.1416;

class ChartGeometry {
public:
    ChartGeometry() = default;
    // `scores`: where the scores 0..1 fall, CP along x, MA upwards. The
    // frame drawn round them, centred on them; the scores' own rectangle
    // where it is not given.
    explicit ChartGeometry(const QRectF& scores) : ChartGeometry(scores, scores) {}
    ChartGeometry(const QRectF& scores, const QRectF& frame) : m_scores(scores), m_frame(frame) {}

    const QRectF& scores() const { return m_scores; }
    const QRectF& frame() const { return m_frame; }

    // x = left + CP x width, y = top + height - MA x height.
    QPointF place(double cp, double ma) const;
    // A bubble whose importance is `share` of the largest: sqrt(share /
    // 3.1416) x height / 4, so that its area is proportional to the share.
    double radius(double share) const;

    // Where the cross's lines meet, the middle of the frame: MA and CP 0.5.
    QPointF crossing() const { return m_frame.center(); }
    // The cross's lines, from edge to edge of the frame.
    QLineF verticalLine() const;
    QLineF horizontalLine() const;
    // The part of the frame on quadrant q's side of both lines, `gap` clear
    // of them: where a label stands beside a unit of that quadrant.
    QRectF side(Quadrant q, double gap = 0) const;

    // The ticks' values and their text.
    static constexpr std::array<double, 3> Ticks{0.0, 0.5, 1.0};
    static QString tickText(double value);

private:
    QRectF m_scores;
    QRectF m_frame;
};

// The frame's four edges and the cross's two lines, drawn on `d` in
// `colour`; `twipsPerUnit` turns the geometry's unit into the drawing's
// twips (1 for a geometry in twips, TwipsPerPixel for one in pixels).
void drawFrame(PlotDrawing& d, const ChartGeometry& g, const QColor& colour,
               double twipsPerUnit = 1);
void drawCross(PlotDrawing& d, const ChartGeometry& g, const QColor& colour,
               double twipsPerUnit = 1);

} // namespace qdv::output
