// SPDX-License-Identifier: MIT
#include "explore/Chart.h"

#include "model/NumberFormat.h"
#include "output/PlotPalette.h"
#include "output/PlotRules.h"

#include <QFontMetrics>

#include <cmath>

namespace qdv {

// Maps scores to the chart: which quadrant a pair belongs to, where a point lies, whether it can
// be drawn, and the frame, cross and axis labels around it. Quadrants and cross share the same
// middle, 0.5 on both axes, with MA running upwards and CP to the right. Positions come from
// ChartGeometry, so points, frame and labels fit together only while they all use it.
bool upperHalf(double score) {
    return score >= 0.5;
}

Quadrant quadrantOf(double ma, double cp) {
    if (upperHalf(ma))
        return upperHalf(cp) ? Quadrant::TopRight : Quadrant::TopLeft;
    return upperHalf(cp) ? Quadrant::BottomRight : Quadrant::BottomLeft;
}

QString quadrantName(Quadrant q) {
    switch (q) {
    case Quadrant::TopLeft:
        return QStringLiteral("top left");
    case Quadrant::TopRight:
        return QStringLiteral("top right");
    case Quadrant::BottomLeft:
        return QStringLiteral("bottom left");
    case Quadrant::BottomRight:
        return QStringLiteral("bottom right");
    }
    // Reached only by a value that is none of the enumerators.
    return QString();
}

// Chart coordinates grow downwards, so the vertical score is subtracted from the bottom edge: 0
// lies on the bottom, 1 on the top and 0.25 a quarter of the height above the bottom. Scores
// outside 0 to 1 are not cut and land outside the plot area.
QPointF ChartGeometry::onChart(const QPointF& scores) {
    return QPointF(PlotLeft + scores.x() * PlotWidth,
                   PlotTop + PlotHeight - scores.y() * PlotHeight);
}

// Both coordinates must be finite and no further than MaxPlotExtent from zero in either direction;
// the limit itself still passes.
bool drawableOnChart(const QPointF& p) {
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::fabs(p.x()) <= MaxPlotExtent &&
           std::fabs(p.y()) <= MaxPlotExtent;
}

void addChartAxisLabels(PlotScene& chart, const QFont& font) {
    // The axis range as the plot writes it, and the axes' names, beside the
    // ends of the cross and outside the plot area, so that no unit's label
    // covers them.
    using G = ChartGeometry;
    const QString pattern = QStringLiteral("##,##0.00");
    const QString one = format(1.0, pattern);
    const QString zero = format(0.0, pattern);
    // Font metrics are in pixels and the chart in twips, so measured sizes are converted before
    // they are mixed with positions.
    const auto width = [&font](const QString& text) {
        return QFontMetrics(font)
                   .boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, text)
                   .width() *
               TwipsPerPixel;
    };
    const double line = QFontMetrics(font).height() * TwipsPerPixel;
    const double midX = G::PlotLeft + G::PlotWidth / 2;
    const double midY = G::PlotTop + G::PlotHeight / 2;
    const QString ma = QStringLiteral("MA");
    const QString cp = QStringLiteral("CP");
    // Labels are placed by their top left corner. Those left of a line therefore subtract their
    // own width, so that they end 60 before it whatever the font, and those above the plot
    // subtract the line height.
    const struct {
        const char* name;
        QString text;
        QPointF at;
    } axis[] = {
        {"Top", one, {midX + 60, G::PlotTop - line - 30}},
        {"Bottom", zero, {midX + 60, G::PlotTop + G::PlotHeight + 30}},
        {"Left", zero, {G::PlotLeft - 60 - width(zero), midY - line / 2}},
        {"Right", one, {G::PlotLeft + G::PlotWidth + 60, midY - line / 2}},
        {"MA", ma, {midX - 60 - width(ma), G::PlotTop - line - 30}},
        // Beside the plot area, under the right end's value: a label inside
        // the plot never reaches it.
        {"CP", cp, {G::PlotLeft + G::PlotWidth + 60, midY + line / 2 + 15}},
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

// The colour set on the drawing holds for the lines that follow, so the frame is finished before
// the cross's colour is set. The cross comes second and lies over the frame where its ends meet
// it.
void drawChartFrame(PlotDrawing& d, const QColor& cross) {
    using G = ChartGeometry;
    d.setColour(paletteColour(7));
    const double right = G::PlotLeft + G::PlotWidth;
    const double bottom = G::PlotTop + G::PlotHeight;
    d.line(G::PlotLeft, G::PlotTop, right, G::PlotTop);
    d.line(right, G::PlotTop, right, bottom);
    d.line(right, bottom, G::PlotLeft, bottom);
    d.line(G::PlotLeft, bottom, G::PlotLeft, G::PlotTop);
    // The plot's cross, on the W x H.
    d.setColour(cross);
    // Half the width and height is where onChart puts a score of 0.5, the limit upperHalf uses, so
    // the lines part the quadrants as quadrantOf does.
    d.line(G::PlotLeft + G::PlotWidth / 2, G::PlotTop, G::PlotLeft + G::PlotWidth / 2, bottom);
    d.line(G::PlotLeft, G::PlotTop + G::PlotHeight / 2, right, G::PlotTop + G::PlotHeight / 2);
}

} // namespace qdv
