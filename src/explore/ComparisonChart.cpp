// SPDX-License-Identifier: MIT
#include "explore/ComparisonChart.h"

#include "explore/Chart.h"
#include "explore/Comparison.h"
#include "output/PlotPalette.h"
#include "ui/DisplayText.h"

#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <utility>

namespace qdv::explore {

using output::Bubble;
using output::elidedLegendName;
using output::LabelledBubble;
using output::LegendName;
using output::legendNames;
using output::paletteColour;
using output::PlacedLabel;
using output::PlotDrawing;
using output::PlotScene;
using output::TwipsPerPixel;

namespace {

using G = ExploreChart;

// The drawing's translucent fills, so that what lies beneath stays visible.
QColor translucent(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

bool sizes(double largest) {
    return largest > 0 && std::isfinite(largest);
}

// A unit's bubble, its importance a share of `largest`; a dot without sizes.
std::optional<Bubble> bubbleOf(double cp, double ma, double importance, double largest) {
    return chartBubble(cp, ma, sizes(largest) ? importance / largest : 0.0);
}

// One step of an SBU's way, drawn in the colour of the analysis it arrives in.
struct Step {
    Bubble from;
    Bubble to;
    // To the right of its way, in twips: 0 for a straight arrow.
    double bend = 0;
};

// An arrow from `from` to the rim of `to` (or to its centre where the two
// lie too close for that): a line, bent `bend` to its right at the middle,
// and a head of two short strokes.
void arrow(PlotDrawing& d, const Step& step) {
    constexpr double Head = 150;
    constexpr double Spread = 0.45; // radians either side of the shaft
    const Bubble& from = step.from;
    const Bubble& to = step.to;
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    if (!(length > 0) || !std::isfinite(length))
        return;
    const double ux = dx / length;
    const double uy = dy / length;
    std::vector<QPointF> shaft;
    QPointF tip;
    QPointF towards; // the way the head points
    if (step.bend == 0) {
        const double reach = length > to.radius + 2 * Head ? length - to.radius : length;
        tip = QPointF(from.x + ux * reach, from.y + uy * reach);
        shaft = {QPointF(from.x, from.y), tip};
        towards = QPointF(ux, uy);
    } else {
        // A quadratic curve whose middle lies `bend` to the right of the
        // straight way (y grows downwards, so the right of (ux, uy) is
        // (-uy, ux)), ending where it enters the rim of `to`.
        const QPointF a(from.x, from.y);
        const QPointF b(to.x, to.y);
        const QPointF control = (a + b) / 2 + QPointF(-uy, ux) * (2 * step.bend);
        constexpr int Pieces = 24;
        const auto at = [&](double t) {
            return (1 - t) * (1 - t) * a + 2 * (1 - t) * t * control + t * t * b;
        };
        const bool toRim = length > to.radius + 2 * Head;
        shaft.push_back(a);
        for (int k = 1; k <= Pieces; ++k) {
            const QPointF p = at(double(k) / Pieces);
            if (toRim && std::hypot(p.x() - b.x(), p.y() - b.y()) < to.radius)
                break;
            shaft.push_back(p);
        }
        if (shaft.size() < 2)
            return;
        tip = shaft.back();
        const QPointF before = shaft[shaft.size() - 2];
        const double step = std::hypot(tip.x() - before.x(), tip.y() - before.y());
        if (!(step > 0))
            return;
        towards = (tip - before) / step;
    }
    d.polyline(shaft);
    const double angle = std::atan2(towards.y(), towards.x());
    const QPointF left(tip.x() - Head * std::cos(angle - Spread),
                       tip.y() - Head * std::sin(angle - Spread));
    const QPointF right(tip.x() - Head * std::cos(angle + Spread),
                        tip.y() - Head * std::sin(angle + Spread));
    d.polyline({left, tip, right});
}

// Two places as a key, to the twip, in either order: steps between the
// same places bend apart.
using PlacesKey = std::array<long, 4>;
PlacesKey placesKey(const Bubble& a, const Bubble& b) {
    std::pair one{std::lround(a.x), std::lround(a.y)};
    std::pair two{std::lround(b.x), std::lround(b.y)};
    if (two < one)
        std::swap(one, two);
    return {one.first, one.second, two.first, two.second};
}

} // namespace

MarkShape markShape(int analysis) {
    constexpr int Shapes = 8;
    return MarkShape(((analysis % Shapes) + Shapes) % Shapes);
}

void drawMark(PlotDrawing& d, MarkShape shape, double x, double y, double size) {
    constexpr double P = TwipsPerPixel;
    const QPointF centre(x, y);
    // A closed outline through the corners, and a second a pixel within it.
    const auto outline = [&](std::initializer_list<QPointF> corners) {
        for (double within : {0.0, P}) {
            const double k = size > within ? (size - within) / size : 0.0;
            std::vector<QPointF> closed;
            for (const QPointF& corner : corners)
                closed.push_back(centre + corner * k);
            closed.push_back(closed.front());
            d.polyline(closed);
        }
    };
    const double h = size * 0.85;  // a square's half side
    const double w = size * 0.866; // a triangle's half base: sin 60 degrees
    switch (shape) {
    case MarkShape::Disc:
        d.disc(x, y, size);
        d.circle(x, y, size);
        break;
    case MarkShape::Ring:
        d.circle(x, y, size);
        d.circle(x, y, std::max(P, size - P));
        break;
    case MarkShape::Square:
        outline({{-h, -h}, {h, -h}, {h, h}, {-h, h}});
        break;
    case MarkShape::Triangle:
        outline({{0, -size}, {w, size / 2}, {-w, size / 2}});
        break;
    case MarkShape::Downward:
        outline({{0, size}, {w, -size / 2}, {-w, -size / 2}});
        break;
    case MarkShape::Diamond:
        outline({{0, -size}, {size, 0}, {0, size}, {-size, 0}});
        break;
    case MarkShape::Cross:
        for (double o : {0.0, P}) {
            d.line(x - h + o, y - h, x + h + o, y + h);
            d.line(x - h + o, y + h, x + h + o, y - h);
        }
        break;
    case MarkShape::Plus:
        for (double o : {0.0, P}) {
            d.line(x - size, y + o, x + size, y + o);
            d.line(x + o, y - size, x + o, y + size);
        }
        break;
    }
}

void drawDashedCircle(PlotDrawing& d, double x, double y, double radius, double dash) {
    if (!(radius > 0) || !(dash > 0) || !std::isfinite(radius))
        return;
    // Dashes as long as the gaps between them, at least six, in strokes two
    // pixels wide: the outline and a second a pixel within it.
    const int dashes = std::max(6, int(2 * std::numbers::pi * radius / (2 * dash)));
    const double step = 2 * std::numbers::pi / dashes;
    constexpr int Pieces = 4;
    std::vector<QPointF> arc;
    for (double r : {radius, std::max(TwipsPerPixel, radius - TwipsPerPixel)}) {
        for (int k = 0; k < dashes; ++k) {
            arc.clear();
            for (int j = 0; j <= Pieces; ++j) {
                const double angle = step * (k + 0.5 * j / Pieces);
                arc.emplace_back(x + r * std::cos(angle), y + r * std::sin(angle));
            }
            d.polyline(arc);
        }
    }
}

double ComparisonChart::markSize() const {
    return std::max(2.0, QFontMetricsF(m_font).height() * 0.45) * TwipsPerPixel;
}

void ComparisonChart::setStyle(const QColor& background, const QColor& text, const QFont& font) {
    // Read once: a flag read in every pass across calls that take a scene by
    // reference leads g++ 12 at -O3 to split the loop and warn of a write
    // past the scenes (-Wstringop-overflow).
    const bool placeCaptions = !m_styled || font != m_font;
    for (PlotScene& chart : m_scenes) {
        chart.setBackground(background);
        chart.setTextColour(text);
        if (placeCaptions) {
            chart.clearLabels();
            addChartAxisLabels(chart, font);
        }
    }
    if (placeCaptions) {
        m_font = font;
        m_styled = true;
        m_shownNames.clear();
    }
}

void ComparisonChart::draw(const Comparison& comparison) {
    for (std::size_t m = 0; m < m_scenes.size(); ++m) {
        PlotScene& chart = m_scenes[m];
        PlotDrawing& d = chart.drawing();
        d.clear();
        if (!m_styled)
            continue;
        const QColor text = chart.textColour();
        drawChartFrame(d, text);
        if (m == 0)
            drawMovement(comparison, d, text);
        else
            drawGroup(comparison, d, text);
        drawLegend(comparison, d, text, m == 1);
    }
}

void ComparisonChart::drawLabels(PlotDrawing& d, const PlotScene& chart, const QColor& text,
                                 const std::vector<LabelledBubble>& bubbles) {
    d.setColour(text);
    d.setFont(m_font);
    // Without a font to measure them in, where the plot writes them.
    if (chart.labels().empty()) {
        for (const LabelledBubble& b : bubbles)
            d.text(b.centre.x(), b.centre.y(), b.text);
        return;
    }
    const std::vector<PlacedLabel> placed = placeChartLabels(chart, bubbles, m_font);
    for (std::size_t k = 0; k < placed.size(); ++k) {
        if (placed[k].rect.isEmpty())
            continue;
        drawLeader(d, placed[k]);
        d.text(placed[k].rect.left(), placed[k].rect.top(), bubbles[k].text);
    }
}

void ComparisonChart::drawMovement(const Comparison& c, PlotDrawing& d, const QColor& text) {
    const double largest = c.largestImportance();
    // What each analysis draws, gathered first so that it is drawn in runs of
    // its own colour: the earlier places, the steps that arrive there, and
    // the last places.
    struct Drawn {
        std::vector<Bubble> earlier;
        std::vector<Step> steps;
        std::vector<Bubble> last;
    };
    std::vector<Drawn> drawn(static_cast<std::size_t>(c.count()));
    std::vector<LabelledBubble> bubbles;
    std::vector<std::pair<std::size_t, std::size_t>> steps; // analysis, step
    std::map<PlacesKey, int> between;                       // steps between two places
    const std::vector<Comparison::Track>& tracks = c.tracks();
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        const Comparison::Track& track = tracks[t];
        std::optional<Bubble> previous;
        for (int a = track.first; a <= track.last; ++a) {
            const int u = track.unit[std::size_t(a)];
            if (u < 0)
                continue;
            const ComparedAnalysis::Unit& unit = c.analysis(a).units[std::size_t(u)];
            const std::optional<Bubble> b = bubbleOf(unit.cp, unit.ma, unit.importance, largest);
            if (!b)
                continue;
            Drawn& in = drawn[std::size_t(a)];
            if (previous) {
                in.steps.push_back({*previous, *b, 0});
                steps.emplace_back(std::size_t(a), in.steps.size() - 1);
                ++between[placesKey(*previous, *b)];
            }
            LabelledBubble place;
            place.centre = QPointF(b->x, b->y);
            place.radius = b->radius;
            place.unit = int(t);
            if (a == track.last) {
                in.last.push_back(*b);
                place.text = track.label;
                place.side = labelSide(unit.ma, unit.cp);
            } else {
                in.earlier.push_back(*b);
            }
            bubbles.push_back(place);
            previous = b;
        }
    }
    // Steps that share their places bend apart, each the further the later.
    constexpr double Bend = 150;
    std::map<PlacesKey, int> taken;
    for (const auto& [a, s] : steps) {
        Step& step = drawn[a].steps[s];
        const PlacesKey key = placesKey(step.from, step.to);
        if (between[key] > 1)
            step.bend = Bend * ++taken[key];
    }
    for (int a = 0; a < c.count(); ++a) {
        d.setColour(paletteColour(Comparison::colourIndex(a)));
        for (const Bubble& b : drawn[std::size_t(a)].earlier)
            d.circle(b.x, b.y, b.radius);
    }
    for (int a = 0; a < c.count(); ++a) {
        d.setColour(paletteColour(Comparison::colourIndex(a)));
        for (const Step& step : drawn[std::size_t(a)].steps)
            arrow(d, step);
    }
    for (int a = 0; a < c.count(); ++a) {
        const QColor colour = paletteColour(Comparison::colourIndex(a));
        d.setColour(translucent(colour, 96));
        for (const Bubble& b : drawn[std::size_t(a)].last)
            d.disc(b.x, b.y, b.radius);
        d.setColour(colour);
        for (const Bubble& b : drawn[std::size_t(a)].last) {
            d.circle(b.x, b.y, b.radius);
            d.point(b.x, b.y);
        }
    }
    drawLabels(d, m_scenes[0], text, bubbles);
}

void ComparisonChart::drawGroup(const Comparison& c, PlotDrawing& d, const QColor& text) {
    const double largest = c.largestMeanImportance();
    const std::vector<Comparison::Track>& tracks = c.tracks();
    const std::vector<Comparison::GroupPosition>& group = c.groupPositions();

    // The planners' own places first, each by the planner's mark, so that
    // the group's bubbles stand over them; each is a place of its SBU for
    // the labels.
    const double mark = markSize();
    std::vector<LabelledBubble> bubbles;
    for (int a = 0; a < c.count(); ++a) {
        d.setColour(paletteColour(Comparison::colourIndex(a)));
        const ComparedAnalysis& analysis = c.analysis(a);
        std::vector<int> trackOf(analysis.units.size(), -1);
        for (std::size_t t = 0; t < tracks.size(); ++t)
            if (const int u = tracks[t].unit[std::size_t(a)]; u >= 0)
                trackOf[std::size_t(u)] = int(t);
        for (std::size_t u = 0; u < analysis.units.size(); ++u) {
            const ComparedAnalysis::Unit& unit = analysis.units[u];
            const QPointF p = ExploreChart::onChart(QPointF(unit.cp, unit.ma));
            if (!drawableOnChart(p))
                continue;
            drawMark(d, markShape(a), p.x(), p.y(), mark);
            LabelledBubble dot;
            dot.centre = p;
            dot.radius = mark;
            dot.unit = trackOf[u];
            bubbles.push_back(dot);
        }
    }

    std::vector<std::optional<Bubble>> positions;
    for (const Comparison::GroupPosition& g : group)
        positions.push_back(bubbleOf(g.cp, g.ma, g.importance, largest));
    d.setColour(translucent(text, 48));
    for (const std::optional<Bubble>& b : positions)
        if (b)
            d.disc(b->x, b->y, b->radius);
    d.setColour(text);
    for (std::size_t t = 0; t < group.size(); ++t) {
        const Comparison::GroupPosition& g = group[t];
        const std::optional<Bubble>& b = positions[t];
        if (!b)
            continue;
        // Where not all the planners place it in its quadrant, its outline
        // is dashed, wide enough to be seen round a dot.
        const double outline = g.agreed() ? b->radius : std::max(b->radius, 1.5 * mark);
        if (g.agreed())
            d.circle(b->x, b->y, b->radius);
        else
            drawDashedCircle(d, b->x, b->y, outline, mark);
        // One standard deviation either way, with short ends.
        const QPointF left = ExploreChart::onChart(QPointF(g.cp - g.spreadCP, g.ma));
        const QPointF right = ExploreChart::onChart(QPointF(g.cp + g.spreadCP, g.ma));
        const QPointF top = ExploreChart::onChart(QPointF(g.cp, g.ma + g.spreadMA));
        const QPointF bottom = ExploreChart::onChart(QPointF(g.cp, g.ma - g.spreadMA));
        constexpr double End = 60;
        if (drawableOnChart(left) && drawableOnChart(right) && right.x() > left.x()) {
            d.line(left.x(), left.y(), right.x(), right.y());
            d.line(left.x(), left.y() - End, left.x(), left.y() + End);
            d.line(right.x(), right.y() - End, right.x(), right.y() + End);
        }
        if (drawableOnChart(top) && drawableOnChart(bottom) && bottom.y() > top.y()) {
            d.line(top.x(), top.y(), bottom.x(), bottom.y());
            d.line(top.x() - End, top.y(), top.x() + End, top.y());
            d.line(bottom.x() - End, bottom.y(), bottom.x() + End, bottom.y());
        }
        d.point(b->x, b->y);
        LabelledBubble place;
        place.centre = QPointF(b->x, b->y);
        place.radius = outline;
        place.text = tracks[t].label;
        place.unit = int(t);
        place.side = labelSide(g.ma, g.cp);
        bubbles.push_back(place);
    }
    drawLabels(d, m_scenes[1], text, bubbles);
}

void ComparisonChart::drawLegend(const Comparison& c, PlotDrawing& d, const QColor& text,
                                 bool marks) {
    if (c.count() == 0)
        return;
    // One column, or as many as the lines need, each entry a swatch (in
    // "Group" the planner's mark) and the analysis's name, which tells it
    // apart from the others; a name too long for its room is cut in the
    // middle, so that both its ends stay.
    constexpr double Margin = 120;
    const double Swatch = markSize();
    const QFontMetricsF metrics(m_font);
    const double line = std::max(1.0, metrics.height() * TwipsPerPixel + 15);
    const int rows = std::max(1, int((Comparison::SceneHeight - 2 * Margin) / line));
    const int columns = (c.count() + rows - 1) / rows;
    const double left = G::ChartWidth;
    const double columnWidth = (Comparison::LegendWidth - Margin) / columns;
    d.setFont(m_font);
    for (int a = 0; a < c.count(); ++a) {
        const double x = left + (a / rows) * columnWidth;
        const double y = Margin + (a % rows) * line;
        const QColor colour = paletteColour(Comparison::colourIndex(a));
        d.setColour(colour);
        drawMark(d, marks ? markShape(a) : MarkShape::Disc, x + Swatch, y + line / 2, Swatch);
        const double room = (columnWidth - 3 * Swatch) / TwipsPerPixel;
        d.setColour(text);
        // Measuring a text costs more than drawing it: each name as shown is
        // kept for the next drawing.
        const QString name = ui::forDisplay(c.analysis(a).name).simplified();
        const QString key = name + QLatin1Char('\n') + QString::number(room);
        if (m_shownNames.size() > 4 * Comparison::MaxAnalyses)
            m_shownNames.clear();
        auto shown = m_shownNames.constFind(key);
        if (shown == m_shownNames.constEnd())
            shown = m_shownNames.insert(key, metrics.elidedText(name, Qt::ElideMiddle, room));
        d.text(x + 3 * Swatch, y, shown.value());
    }
}

} // namespace qdv::explore
