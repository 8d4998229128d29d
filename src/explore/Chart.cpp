// SPDX-License-Identifier: MIT
#include "explore/Chart.h"

#include "output/PlotPalette.h"
#include "output/PlotRules.h"

#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace qdv::explore {

using output::Bubble;
using output::ChartGeometry;
using output::drawCross;
using output::drawFrame;
using output::LabelledBubble;
using output::LabelPlacementOptions;
using output::MaxPlotExtent;
using output::paletteColour;
using output::PlacedLabel;
using output::placeLabels;
using output::PlotDrawing;
using output::PlotLabel;
using output::PlotScene;
using output::quadrantOf;
using output::TwipsPerPixel;

namespace {

using G = ExploreChart;

// Computes the layout of the explore charts and draws their frame, cross and leader lines. All of
// it rests on one shared geometry in twips, while fonts are measured and labels placed in pixels,
// so values are divided by P on the way in and multiplied by it on the way out. The axis texts
// must be in the scene before placeChartLabels() runs, because it reads them from there to keep
// the units' labels off them.
constexpr double P = TwipsPerPixel;
// Between a label and the cross, and between a label and the chart's edge.
constexpr double LabelGap = 2;

// isNull() means zero width and height, so such a rectangle loses its position and comes out as
// the default one.
QRectF inPixels(const QRectF& twips) {
    return twips.isNull() ? QRectF() : QRectF(twips.topLeft() / P, twips.size() / P);
}

QRectF inTwips(const QRectF& pixels) {
    return pixels.isNull() ? QRectF() : QRectF(pixels.topLeft() * P, pixels.size() * P);
}

} // namespace

const ChartGeometry& ExploreChart::geometry() {
    // Built on the first call and shared by every later one, so the returned reference stays
    // valid.
    static const ChartGeometry g(QRectF(PlotLeft, PlotTop, PlotWidth, PlotHeight));
    return g;
}

bool drawableOnChart(const QPointF& p) {
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::fabs(p.x()) <= MaxPlotExtent &&
           std::fabs(p.y()) <= MaxPlotExtent;
}

std::optional<Bubble> chartBubble(double cp, double ma, double share) {
    const QPointF at = G::geometry().place(cp, ma);
    // A NaN share fails the comparison just as a negative one does, and both count as 0.
    const double radius = G::geometry().radius(share >= 0 ? share : 0.0);
    // Checked before the dot's minimum is applied, so that a radius that is not finite gives no
    // bubble instead of reaching std::max.
    for (double v : {at.x(), at.y(), radius})
        if (!std::isfinite(v) || std::fabs(v) > MaxPlotExtent)
            return std::nullopt;
    return Bubble{at.x(), at.y(), std::max(radius, ChartDotRadius)};
}

void addChartAxisLabels(PlotScene& chart, const QFont& font) {
    // The axis range as the plot writes it, and the axes' names, beside the
    // ends of the cross and outside the plot area, so that no unit's label
    // covers them.
    const QString one = ChartGeometry::tickText(1.0);
    const QString zero = ChartGeometry::tickText(0.0);
    // The large rectangle leaves these short texts room on one line; the pixel width is then
    // turned into twips.
    const auto width = [&font](const QString& text) {
        return QFontMetrics(font)
                   .boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, text)
                   .width() *
               P;
    };
    const double line = QFontMetrics(font).height() * P;
    const QRectF& frame = G::geometry().frame();
    const QPointF middle = G::geometry().crossing();
    const QString ma = QStringLiteral("MA");
    const QString cp = QStringLiteral("CP");
    // Texts too large for the margin beside the cross's ends (a chart shown
    // small keeps its texts as large as the window's) stand just inside the
    // frame under those ends instead, and those above and below the frame
    // stay within the chart.
    const double gap = LabelGap * P;
    // With the margin of 720, the text may be at most 720 - 60 - 30 = 630 twips wide, 42 pixels at
    // 15 twips each.
    const bool leftFits = frame.left() - 60 - width(zero) >= gap;
    // Tests the wider of the two texts on this side, so that the value and the axis name move
    // inside the frame together.
    const bool rightFits =
        frame.right() + 60 + std::max(width(one), width(cp)) <= G::ChartWidth - gap;
    // A line higher than 720 - 30 - 30 = 660 twips would leave the chart at the top, so the text
    // then stops at the gap and reaches nearer to the frame or into it.
    const double above = std::max(gap, frame.top() - line - 30);
    const double below = std::min(G::ChartHeight - gap - line, frame.bottom() + 30);
    const double under = middle.y() + 30; // under the cross, inside the frame
    const struct {
        const char* name;
        QString text;
        QPointF at;
    } axis[] = {
        {"Top", one, {middle.x() + 60, above}},
        {"Bottom", zero, {middle.x() + 60, below}},
        {"Left", zero,
         leftFits ? QPointF(frame.left() - 60 - width(zero), middle.y() - line / 2)
                  : QPointF(frame.left() + 60, under)},
        {"Right", one,
         rightFits ? QPointF(frame.right() + 60, middle.y() - line / 2)
                   : QPointF(frame.right() - 60 - width(one), under)},
        {"MA", ma, {middle.x() - 60 - width(ma), above}},
        // Beside the plot area, under the right end's value: a label inside
        // the plot never reaches it.
        {"CP", cp,
         rightFits ? QPointF(frame.right() + 60, middle.y() + line / 2 + 15)
                   : QPointF(frame.right() - 60 - width(cp), under + line)},
    };
    for (const auto& a : axis) {
        PlotLabel label;
        label.name = QLatin1String(a.name);
        label.text = a.text;
        label.topLeft = a.at;
        label.font = font;
        chart.addLabel(label);
    }
}

void drawChartFrame(PlotDrawing& d, const QColor& cross) {
    // The frame comes first, so the cross is drawn over it where they meet.
    drawFrame(d, G::geometry(), paletteColour(7));
    drawCross(d, G::geometry(), cross);
}

// Takes MA before CP, the reverse of chartBubble(); swapped arguments would compile and could give
// the wrong side.
QRectF labelSide(double ma, double cp) {
    return G::geometry().side(quadrantOf(ma, cp), LabelGap * P);
}

std::vector<PlacedLabel> placeChartLabels(const PlotScene& chart,
                                          const std::vector<LabelledBubble>& bubbles,
                                          const QFont& font, const std::vector<QRectF>& previous) {
    // A copy in pixels, the unit of the font metrics; the caller's bubbles stay in twips.
    std::vector<LabelledBubble> inChart;
    inChart.reserve(bubbles.size());
    for (const LabelledBubble& b : bubbles)
        inChart.push_back(
            {b.centre / P, b.radius / P, b.text, b.lead / P, b.unit, inPixels(b.side)});
    LabelPlacementOptions options;
    options.startAtCentre = true;
    options.gap = LabelGap;
    // These rectangles go in without conversion, unlike `previous`, which is in twips.
    for (const PlotLabel& caption : chart.labels())
        options.keepClear.push_back(PlotScene::labelRect(caption));
    const QRectF plot = inPixels(G::geometry().frame());
    const QRectF whole = QRectF(0, 0, G::ChartWidth / P, G::ChartHeight / P)
                             .adjusted(LabelGap, LabelGap, -LabelGap, -LabelGap);
    // The top and bottom strips span the whole width and the side strips only the plot's height,
    // so the four meet without overlapping.
    options.margins = {
        QRectF(whole.topLeft(), QPointF(whole.right(), plot.top())),
        QRectF(QPointF(whole.left(), plot.bottom()), whole.bottomRight()),
        QRectF(QPointF(whole.left(), plot.top()), plot.bottomLeft()),
        QRectF(plot.topRight(), QPointF(whole.right(), plot.bottom())),
    };
    options.cross = G::geometry().crossing() / P;
    for (const QRectF& r : previous)
        options.previous.push_back(inPixels(r));
    std::vector<PlacedLabel> placed = placeLabels(inChart, QFontMetricsF(font), plot, options);
    // Every length in the result has to go back to twips: the rectangle, the leader if there is
    // one, and each of its parts.
    for (PlacedLabel& label : placed) {
        label.rect = inTwips(label.rect);
        if (label.leader)
            label.leader = QLineF(label.leader->p1() * P, label.leader->p2() * P);
        for (QLineF& part : label.leaderParts)
            part = QLineF(part.p1() * P, part.p2() * P);
    }
    return placed;
}

// Draws the broken parts, not `leader` itself; without parts nothing is drawn.
void drawLeader(PlotDrawing& d, const PlacedLabel& label) {
    for (const QLineF& part : label.leaderParts)
        d.line(part.x1(), part.y1(), part.x2(), part.y2());
}

} // namespace qdv::explore
