// SPDX-License-Identifier: MIT
#include "explore/SensitivityChart.h"

#include "explore/Chart.h"
#include "explore/Sensitivity.h"
#include "output/PlotPalette.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace qdv::explore {

using output::Bubble;
using output::LabelledBubble;
using output::paletteColour;
using output::PlacedLabel;
using output::PlotDrawing;
using output::TwipsPerPixel;

namespace {

// The chart's colours, from the plot's palette; the what-if units are black
// as the first plot is, filled translucently so that paths, outlines and
// other units beneath stay visible.
const QColor PathColour = paletteColour(9);
const QColor CrossingColour = paletteColour(12);
const QColor AnalysisColour = paletteColour(8);
const QColor FillColour = QColor(0, 0, 0, 64);
const QColor UnitColour = paletteColour(0);

// A unit's stability mark: a ring of a fixed outer radius that is one pixel
// thick at a share of 0 and a full disc at 1, in half-pixel steps. It is
// drawn as one-pixel circles half a pixel apart, which cover the ring
// without gaps on every device, in the units' own colour: its thickness
// carries the share, no colour of the palette does.
constexpr double MarkRadius = 105; // twips: seven pixels
constexpr int MarkSteps = 12;      // half pixels from a circle to a disc
// From the unit's centre, where its label starts, to the mark's right edge.
constexpr double MarkGap = 60;

void drawStabilityMark(PlotDrawing& d, double x, double y, double share) {
    share = std::isnan(share) ? 0.0 : std::clamp(share, 0.0, 1.0);
    const long steps = std::lround(share * MarkSteps);
    for (long j = 0; j <= steps; ++j)
        d.circle(x, y, MarkRadius - double(j) * (MarkRadius - TwipsPerPixel) / MarkSteps);
    if (steps == MarkSteps)
        d.point(x, y);
}

} // namespace

void SensitivityChart::setStyle(const QColor& background, const QColor& text, const QFont& font) {
    m_scene.setBackground(background);
    m_scene.setTextColour(text);
    if (!m_scene.labels().empty() && font == m_font)
        return;
    // Labels of another size find their places afresh.
    m_scene.clearLabels();
    m_font = font;
    addChartAxisLabels(m_scene, font);
    m_places.clear();
}

void SensitivityChart::draw(const WeightSensitivity& whatIf) {
    PlotDrawing& d = m_scene.drawing();
    d.clear();
    drawChartFrame(d);

    // The bubbles' sizes by the plot's rule: each importance value a share
    // of the largest, none without one above 0.
    const int units = whatIf.units();
    double largest = 0;
    for (int i = 1; i <= units; ++i)
        largest = std::max(largest, whatIf.importance(i));
    const auto share = [&](int i) {
        const double v = whatIf.importance(i) / largest;
        return largest > 0 && v >= 0 ? v : 0.0;
    };
    std::vector<std::optional<Bubble>> at;
    std::vector<std::optional<Bubble>> was;
    for (int i = 1; i <= units; ++i) {
        at.push_back(chartBubble(whatIf.score(Group::CP, i), whatIf.score(Group::MA, i), share(i)));
        was.push_back(chartBubble(whatIf.analysisScore(Group::CP, i),
                                  whatIf.analysisScore(Group::MA, i), share(i)));
    }

    d.setColour(AnalysisColour);
    for (std::size_t i = 0; i < was.size(); ++i) {
        if (!was[i])
            continue;
        d.circle(was[i]->x, was[i]->y, was[i]->radius);
        if (at[i] && (at[i]->x != was[i]->x || at[i]->y != was[i]->y))
            d.line(was[i]->x, was[i]->y, at[i]->x, at[i]->y);
    }

    d.setColour(FillColour);
    for (const std::optional<Bubble>& b : at)
        if (b)
            d.disc(b->x, b->y, b->radius);
    d.setColour(UnitColour);
    for (const std::optional<Bubble>& b : at)
        if (b)
            d.circle(b->x, b->y, b->radius);

    // The sweep's paths over the units, so that no bubble hides them.
    d.setColour(PathColour);
    std::vector<QPointF> line;
    for (const WeightSensitivity::Path& path : whatIf.paths()) {
        line.clear();
        for (const QPointF& p : path.points)
            line.push_back(ExploreChart::onChart(p));
        if (std::all_of(line.begin(), line.end(), drawableOnChart))
            d.polyline(line);
    }
    d.setColour(CrossingColour);
    for (const WeightSensitivity::Path& path : whatIf.paths()) {
        for (const QPointF& c : path.crossings) {
            const QPointF p = ExploreChart::onChart(c);
            if (drawableOnChart(p)) {
                d.disc(p.x(), p.y(), ChartDotRadius);
                d.circle(p.x(), p.y(), ChartDotRadius);
            }
        }
    }

    // The units' points over the paths that run through them.
    d.setColour(UnitColour);
    for (const std::optional<Bubble>& b : at)
        if (b)
            d.point(b->x, b->y);
    d.setFont(m_font);
    // Each unit's stability mark left of where its label starts, its top a
    // pixel below the label's, in the units' colour.
    const auto labelWithMark = [&](double x, double y, int unit) {
        d.setColour(UnitColour);
        drawStabilityMark(d, x - MarkGap - MarkRadius, y + TwipsPerPixel + MarkRadius,
                          whatIf.keepShare(unit));
        d.text(x, y, whatIf.unitLabel(unit));
    };
    // Until the chart has its style there is no font to measure labels in:
    // they stand where the plot writes them.
    if (m_scene.labels().empty()) {
        for (std::size_t i = 0; i < at.size(); ++i)
            if (at[i])
                labelWithMark(at[i]->x, at[i]->y, int(i) + 1);
        return;
    }
    // Each label beside its unit at the what-if weights, clear of the other
    // units there and where the analysis put them.
    std::vector<LabelledBubble> bubbles;
    std::vector<int> unitOf;
    for (std::size_t i = 0; i < at.size(); ++i) {
        const int unit = int(i) + 1;
        if (was[i] && drawableOnChart(QPointF(was[i]->x, was[i]->y))) {
            LabelledBubble b;
            b.centre = QPointF(was[i]->x, was[i]->y);
            b.radius = was[i]->radius;
            b.unit = unit;
            bubbles.push_back(b);
            unitOf.push_back(0);
        }
        if (!at[i] || !drawableOnChart(QPointF(at[i]->x, at[i]->y)))
            continue;
        LabelledBubble b;
        b.centre = QPointF(at[i]->x, at[i]->y);
        b.radius = at[i]->radius;
        b.text = whatIf.unitLabel(unit);
        b.lead = MarkGap + 2 * MarkRadius;
        b.unit = unit;
        b.side = labelSide(whatIf.score(Group::MA, unit), whatIf.score(Group::CP, unit));
        bubbles.push_back(b);
        unitOf.push_back(unit);
    }
    std::vector<QRectF> previous(bubbles.size());
    for (std::size_t k = 0; k < bubbles.size(); ++k)
        if (unitOf[k] > 0 && std::size_t(unitOf[k]) <= m_places.size())
            previous[k] = m_places[std::size_t(unitOf[k] - 1)];
    const std::vector<PlacedLabel> placed = placeChartLabels(m_scene, bubbles, m_font, previous);
    m_places.assign(std::size_t(units), QRectF());
    for (std::size_t k = 0; k < placed.size(); ++k) {
        if (unitOf[k] == 0 || placed[k].rect.isEmpty())
            continue;
        d.setColour(UnitColour);
        drawLeader(d, placed[k]);
        labelWithMark(placed[k].rect.left(), placed[k].rect.top(), unitOf[k]);
        m_places[std::size_t(unitOf[k] - 1)] = placed[k].rect;
    }
}

} // namespace qdv::explore
