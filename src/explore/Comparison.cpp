// SPDX-License-Identifier: MIT
#include "explore/Comparison.h"

#include "model/NumberFormat.h"
#include "output/LabelPlacement.h"
#include "output/PlotPalette.h"
#include "output/PlotRules.h"
#include "ui/DisplayText.h"
#include "weighting/Consistency.h"
#include "weighting/PowerIteration.h"

#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <utility>

namespace qdv {

namespace {

using G = ChartGeometry;

constexpr std::size_t at(Group g) {
    return g == Group::MA ? 0 : 1;
}

const QString Hundredths = QStringLiteral("0.00");

// A number as the tables show it; nothing for a value a table cannot show.
QString cell(double v) {
    return std::isfinite(v) ? format(v, Hundredths) : QString();
}

// The fields of one group of a record that is only read.
struct ReadGroup {
    qint16 count;
    const CriteriaTexts& labels;
    const PairValues& dir;
    const PairValues& pair;
    const CriteriaValues& weights;
};

ReadGroup readGroup(const Portfolio& p, Group g) {
    if (g == Group::MA)
        return {p.MACount, p.MALabels, p.MADir, p.MAPair, p.MAWeights};
    return {p.CPCount, p.CPLabels, p.CPDir, p.CPPair, p.CPWeights};
}

// The drawing's translucent fills, so that what lies beneath stays visible.
QColor translucent(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

// Bubble of a unit at (cp, ma) whose importance is `share` of the largest,
// by the plot's rule on the chart's W x H; a dot when it has no size.
std::optional<Bubble> bubbleAt(double cp, double ma, double share, bool sized) {
    PlotCopies one;
    one.count = 1;
    one.cp(1) = cp;
    one.ma(1) = ma;
    one.importance(1) = sized && share >= 0 ? share : 0;
    std::optional<Bubble> b = bubbleFor(one, 1, G::PlotWidth, G::PlotHeight);
    if (b) {
        b->x += G::PlotLeft;
        b->y += G::PlotTop;
        b->radius = std::max(b->radius, ChartDotRadius);
    }
    return b;
}

// An arrow from `from` to the rim of `to` (or to its centre where the two
// lie too close for that): a line and a head of two short strokes.
void arrow(PlotDrawing& d, const Bubble& from, const Bubble& to) {
    constexpr double Head = 150;
    constexpr double Spread = 0.45; // radians either side of the shaft
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    if (!(length > 0) || !std::isfinite(length))
        return;
    const double ux = dx / length;
    const double uy = dy / length;
    const double reach = length > to.radius + 2 * Head ? length - to.radius : length;
    const QPointF tip(from.x + ux * reach, from.y + uy * reach);
    d.polyline({QPointF(from.x, from.y), tip});
    const double angle = std::atan2(uy, ux);
    const QPointF left(tip.x() - Head * std::cos(angle - Spread),
                       tip.y() - Head * std::sin(angle - Spread));
    const QPointF right(tip.x() - Head * std::cos(angle + Spread),
                        tip.y() - Head * std::sin(angle + Spread));
    d.polyline({left, tip, right});
}

struct ChartLabel {
    QPointF at;        // the bubble's centre, twips
    double radius = 0; // twips
    QString text;
};

// Every unit label of the chart, in the chart's text colour, placed as the
// weight sensitivity chart places them (placeLabels): where the plot writes
// a label unless it would cover another, else beside its bubble with a
// leader line, inside the plot area and clear of the axis captions.
void drawLabels(PlotDrawing& d, const PlotScene& chart, const std::vector<ChartLabel>& labels,
                const QColor& colour, const QFont& font) {
    using G = ChartGeometry;
    d.setColour(colour);
    d.setFont(font);
    // Until the chart has its style there is no font to measure labels in:
    // they stand where the plot writes them.
    if (chart.labels().empty()) {
        for (const ChartLabel& l : labels)
            d.text(l.at.x(), l.at.y(), l.text);
        return;
    }
    std::vector<LabelledBubble> bubbles;
    for (const ChartLabel& l : labels)
        bubbles.push_back({l.at / TwipsPerPixel, l.radius / TwipsPerPixel, l.text});
    LabelPlacementOptions options;
    options.startAtCentre = true;
    for (const PlotLabel& caption : chart.labels())
        options.keepClear.push_back(PlotScene::labelRect(caption));
    const QRectF plot(G::PlotLeft / TwipsPerPixel, G::PlotTop / TwipsPerPixel,
                      G::PlotWidth / TwipsPerPixel, G::PlotHeight / TwipsPerPixel);
    const std::vector<PlacedLabel> placed =
        placeLabels(bubbles, QFontMetricsF(font), plot, options);
    for (std::size_t k = 0; k < placed.size(); ++k) {
        if (const std::optional<QLineF>& leader = placed[k].leader)
            d.line(leader->x1() * TwipsPerPixel, leader->y1() * TwipsPerPixel,
                   leader->x2() * TwipsPerPixel, leader->y2() * TwipsPerPixel);
        if (!placed[k].rect.isEmpty())
            d.text(placed[k].rect.left() * TwipsPerPixel, placed[k].rect.top() * TwipsPerPixel,
                   bubbles[k].text);
    }
}

double mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v)
        sum += x;
    return v.empty() ? 0 : sum / double(v.size());
}

// The standard deviation over all of `v`, dividing by its size.
double spread(const std::vector<double>& v, double mean) {
    double sum = 0;
    for (double x : v)
        sum += (x - mean) * (x - mean);
    return v.empty() ? 0 : std::sqrt(sum / double(v.size()));
}

} // namespace

QString ComparedAnalysis::name() const {
    const QString who = company.trimmed().isEmpty() ? QStringLiteral("(no name)") : company;
    return who + QStringLiteral(" (") + source + QLatin1Char(')');
}

QString matchKey(const QString& label) {
    return label.simplified().toCaseFolded();
}

std::optional<double> pairwiseConsistencyRatio(const Portfolio& p, Group g) {
    const ReadGroup f = readGroup(p, g);
    const int n = rowsWithin(f.count, MaxCriteria);
    if (n < 2)
        return std::nullopt;
    // The judgement of pair k as a ratio: after a load its magnitude is in
    // the pair value and its direction only in the direction flag, after a
    // comparison both hold it.
    PairValues judgements;
    for (int k = 1; k <= pairCount(n); ++k) {
        if (!f.dir(k).isTruth())
            return std::nullopt;
        const double v = f.pair(k).toDouble();
        if (!(v > 0) || !std::isfinite(v))
            return std::nullopt;
        const float magnitude = float(v < 1 ? 1 / v : v);
        judgements(k) = Value::single(f.dir(k).isTrue() ? magnitude : 1.0f / magnitude);
    }
    ComparisonMatrix a;
    for (int i = 1; i <= n; ++i)
        a(i, i) = 1.0f;
    fillComparisonMatrix(a, n, judgements);
    SingleVector w;
    SingleVector q;
    const PowerIterationResult r = powerIterate(a, n, w, q);
    for (int k = 1; k <= n; ++k)
        if (!(std::fabs(double(w(k)) - f.weights(k).toDouble()) < 0.005))
            return std::nullopt;
    return consistencyRatio(n, double(r.consistency));
}

ComparedAnalysis comparedAnalysis(const Portfolio& p, const QString& source, const QString& path) {
    ComparedAnalysis a;
    a.company = p.CompanyDest;
    a.source = source;
    a.path = path;
    const int units = rowsWithin(p.SbuCount, MaxSbus);
    for (int i = 1; i <= units; ++i)
        a.units.push_back({p.SbuLabels(i), p.MAScore(i).toDouble(), p.CPScore(i).toDouble(),
                           p.ImpValue(i).toDouble()});
    for (Group g : {Group::MA, Group::CP}) {
        const ReadGroup f = readGroup(p, g);
        ComparedAnalysis::Criteria& c = a.groups[at(g)];
        for (int k = 1; k <= rowsWithin(f.count, MaxCriteria); ++k) {
            c.labels << f.labels(k);
            c.weights.push_back(f.weights(k).toDouble());
        }
        c.consistencyRatio = pairwiseConsistencyRatio(p, g);
    }
    return a;
}

Comparison::Comparison() {
    recompute();
}

bool Comparison::add(ComparedAnalysis analysis) {
    if (count() >= MaxAnalyses)
        return false;
    m_analyses.push_back(std::move(analysis));
    recompute();
    return true;
}

void Comparison::replace(int i, ComparedAnalysis analysis) {
    if (i < 0 || i >= count())
        return;
    m_analyses[std::size_t(i)] = std::move(analysis);
    recompute();
}

void Comparison::remove(int i) {
    if (i < 0 || i >= count())
        return;
    m_analyses.erase(m_analyses.begin() + i);
    recompute();
}

void Comparison::move(int from, int to) {
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to)
        return;
    ComparedAnalysis moving = std::move(m_analyses[std::size_t(from)]);
    m_analyses.erase(m_analyses.begin() + from);
    m_analyses.insert(m_analyses.begin() + to, std::move(moving));
    recompute();
}

void Comparison::setMode(Mode mode) {
    m_mode = mode;
}

void Comparison::recompute() {
    match();
    computeGroup();
    computeWeights();
    drawChart();
}

void Comparison::match() {
    m_tracks.clear();
    const int n = count();
    // Key and occurrence within its analysis -> track.
    QHash<QString, std::vector<int>> byKey;
    for (int a = 0; a < n; ++a) {
        QHash<QString, int> seen;
        const std::vector<ComparedAnalysis::Unit>& units = m_analyses[std::size_t(a)].units;
        for (int u = 0; u < int(units.size()); ++u) {
            const QString key = matchKey(units[std::size_t(u)].label);
            const int occurrence = seen[key]++;
            std::vector<int>& tracks = byKey[key];
            if (occurrence >= int(tracks.size())) {
                Track t;
                t.label = units[std::size_t(u)].label.trimmed();
                t.unit.assign(std::size_t(n), -1);
                t.first = a;
                tracks.push_back(int(m_tracks.size()));
                m_tracks.push_back(std::move(t));
            }
            Track& t = m_tracks[std::size_t(tracks[std::size_t(occurrence)])];
            t.unit[std::size_t(a)] = u;
            t.last = a;
        }
    }
}

void Comparison::computeGroup() {
    // The bubbles' sizes: importance as a share of the largest on the chart,
    // so that a size means the same in every analysis.
    m_largestImportance = 0;
    for (const ComparedAnalysis& a : m_analyses)
        for (const ComparedAnalysis::Unit& u : a.units)
            m_largestImportance = std::max(m_largestImportance, u.importance);
    m_group.assign(m_tracks.size(), GroupPosition{});
    std::vector<double> ma;
    std::vector<double> cp;
    std::vector<double> importance;
    for (std::size_t t = 0; t < m_tracks.size(); ++t) {
        ma.clear();
        cp.clear();
        importance.clear();
        for (int a = 0; a < count(); ++a) {
            const int u = m_tracks[t].unit[std::size_t(a)];
            if (u < 0)
                continue;
            const ComparedAnalysis::Unit& unit = m_analyses[std::size_t(a)].units[std::size_t(u)];
            ma.push_back(unit.ma);
            cp.push_back(unit.cp);
            importance.push_back(unit.importance);
        }
        GroupPosition& g = m_group[t];
        g.raters = int(ma.size());
        g.ma = mean(ma);
        g.cp = mean(cp);
        g.importance = mean(importance);
        g.spreadMA = spread(ma, g.ma);
        g.spreadCP = spread(cp, g.cp);
        g.quadrant = quadrantOf(g.ma, g.cp);
        for (std::size_t r = 0; r < ma.size(); ++r)
            g.agreeing += quadrantOf(ma[r], cp[r]) == g.quadrant ? 1 : 0;
    }
    m_largestMeanImportance = 0;
    for (const GroupPosition& g : m_group)
        m_largestMeanImportance = std::max(m_largestMeanImportance, g.importance);
}

void Comparison::computeWeights() {
    m_sameCriteria = count() > 0;
    for (Group g : {Group::MA, Group::CP}) {
        std::vector<std::vector<int>>& in = m_criterionIn[at(g)];
        in.clear();
        m_groupWeights[at(g)].clear();
        if (!m_sameCriteria)
            continue;
        const QStringList& first = m_analyses.front().groups[at(g)].labels;
        in.assign(std::size_t(first.size()), std::vector<int>(std::size_t(count()), -1));
        for (int a = 0; a < count() && m_sameCriteria; ++a) {
            const QStringList& labels = m_analyses[std::size_t(a)].groups[at(g)].labels;
            if (labels.size() != first.size()) {
                m_sameCriteria = false;
                break;
            }
            QHash<QString, int> index;
            for (int k = 0; k < labels.size(); ++k)
                index.insert(matchKey(labels[k]), k);
            if (index.size() != labels.size()) { // a label twice cannot be matched
                m_sameCriteria = false;
                break;
            }
            for (int c = 0; c < first.size(); ++c) {
                const auto found = index.constFind(matchKey(first[c]));
                if (found == index.constEnd()) {
                    m_sameCriteria = false;
                    break;
                }
                in[std::size_t(c)][std::size_t(a)] = found.value();
            }
        }
    }
    if (!m_sameCriteria) {
        for (Group g : {Group::MA, Group::CP})
            m_criterionIn[at(g)].clear();
        return;
    }
    // Geometric means: exp of the mean logarithm; a weight of 0 makes the
    // mean 0, a negative one (only a damaged file holds it) leaves it undefined.
    for (Group g : {Group::MA, Group::CP}) {
        std::vector<double>& out = m_groupWeights[at(g)];
        double sum = 0;
        for (const std::vector<int>& in : m_criterionIn[at(g)]) {
            double logs = 0;
            bool zero = false;
            bool undefined = false;
            for (int a = 0; a < count(); ++a) {
                const double w = m_analyses[std::size_t(a)]
                                     .groups[at(g)]
                                     .weights[std::size_t(in[std::size_t(a)])];
                if (w == 0)
                    zero = true;
                else if (w > 0 && std::isfinite(w))
                    logs += std::log(w);
                else
                    undefined = true;
            }
            const double mean = undefined ? std::nan("") : zero ? 0.0 : std::exp(logs / count());
            out.push_back(mean);
            sum += mean;
        }
        for (double& w : out)
            w = sum > 0 && std::isfinite(sum) ? w / sum : std::nan("");
    }
}

TextTable Comparison::movementTable() const {
    TextTable table;
    table.headings = {QStringLiteral("Brand/SBU/Market"),
                      QStringLiteral("From MA"),
                      QStringLiteral("From CP"),
                      QStringLiteral("To MA"),
                      QStringLiteral("To CP"),
                      QStringLiteral("Quadrant change")};
    for (const Track& t : m_tracks) {
        const ComparedAnalysis::Unit& from =
            m_analyses[std::size_t(t.first)].units[std::size_t(t.unit[std::size_t(t.first)])];
        const ComparedAnalysis::Unit& to =
            m_analyses[std::size_t(t.last)].units[std::size_t(t.unit[std::size_t(t.last)])];
        const Quadrant was = quadrantOf(from.ma, from.cp);
        const Quadrant is = quadrantOf(to.ma, to.cp);
        table.rows.append(
            {t.label, cell(from.ma), cell(from.cp), cell(to.ma), cell(to.cp),
             was == is ? QStringLiteral("none")
                       : quadrantName(was) + QStringLiteral(" \u2192 ") + quadrantName(is)});
    }
    return table;
}

TextTable Comparison::groupTable() const {
    TextTable table;
    table.headings = {QStringLiteral("Brand/SBU/Market"), QStringLiteral("Group MA"),
                      QStringLiteral("Group CP"),         QStringLiteral("Quadrant"),
                      QStringLiteral("Agreement"),        QStringLiteral("Spread MA"),
                      QStringLiteral("Spread CP")};
    for (std::size_t t = 0; t < m_tracks.size(); ++t) {
        const GroupPosition& g = m_group[t];
        table.rows.append({m_tracks[t].label, cell(g.ma), cell(g.cp), quadrantName(g.quadrant),
                           QStringLiteral("%1 of %2").arg(g.agreeing).arg(g.raters),
                           cell(g.spreadMA), cell(g.spreadCP)});
    }
    return table;
}

QString Comparison::criteriaDifferText() {
    return QStringLiteral("The planners' criteria differ, so their weights are not set side by "
                          "side.");
}

TextTable Comparison::weightsTable() const {
    TextTable table;
    table.headings << QStringLiteral("Planner");
    if (!m_sameCriteria)
        return table;
    const ComparedAnalysis& first = m_analyses.front();
    for (Group g : {Group::MA, Group::CP}) {
        const QString prefix = g == Group::MA ? QStringLiteral("MA ") : QStringLiteral("CP ");
        for (const QString& label : first.groups[at(g)].labels)
            table.headings << prefix + label.trimmed();
        table.headings << prefix + QStringLiteral("CR");
    }
    for (int a = 0; a < count(); ++a) {
        const ComparedAnalysis& analysis = m_analyses[std::size_t(a)];
        QStringList row{analysis.name()};
        for (Group g : {Group::MA, Group::CP}) {
            const ComparedAnalysis::Criteria& c = analysis.groups[at(g)];
            for (const std::vector<int>& in : m_criterionIn[at(g)])
                row << cell(c.weights[std::size_t(in[std::size_t(a)])]);
            row << (c.consistencyRatio ? cell(*c.consistencyRatio) : QString());
        }
        table.rows.append(row);
    }
    QStringList group{QStringLiteral("Group weight")};
    for (Group g : {Group::MA, Group::CP}) {
        for (double w : m_groupWeights[at(g)])
            group << cell(w);
        group << QString();
    }
    table.rows.append(group);
    return table;
}

TextTable Comparison::tables() const {
    if (m_mode == Mode::Movement)
        return movementTable();
    TextTable all = groupTable();
    all.rows.append(QStringList());
    if (m_sameCriteria) {
        const TextTable weights = weightsTable();
        all.rows.append(weights.headings);
        all.rows.append(weights.rows);
    } else if (count() > 0) {
        all.rows.append({criteriaDifferText()});
    }
    return all;
}

int Comparison::colourIndex(int i) {
    // As successive plots take them: the overlay count adjusted, then one on.
    // From the second analysis on the colours go round in 13: 1..6, 8..14.
    const int steps = i <= 0 ? 0 : 1 + (i - 1) % 13;
    int overlays = 0;
    int colour = 0;
    for (int k = 0; k <= steps; ++k) {
        colour = adjustColourIndex(overlays);
        overlays = colour + 1;
    }
    return colour;
}

void Comparison::setChartStyle(const QColor& background, const QColor& text, const QFont& font) {
    const bool first = !m_styled;
    for (PlotScene& chart : m_charts) {
        chart.setBackground(background);
        chart.setTextColour(text);
        if (first)
            addChartAxisLabels(chart, font);
    }
    if (first) {
        m_font = font;
        m_styled = true;
    }
    drawChart();
}

void Comparison::drawChart() {
    for (std::size_t m = 0; m < m_charts.size(); ++m) {
        PlotScene& chart = m_charts[m];
        PlotDrawing& d = chart.drawing();
        d.clear();
        if (!m_styled)
            continue;
        const QColor text = chart.textColour();
        drawChartFrame(d, text);
        if (m == 0)
            drawMovement(d, text);
        else
            drawGroup(d, text);
        drawLegend(d, text);
    }
}

namespace {
bool sizes(double largest) {
    return largest > 0 && std::isfinite(largest);
}
} // namespace

bool Comparison::hasImportance() const {
    return sizes(m_mode == Mode::Movement ? m_largestImportance : m_largestMeanImportance);
}

void Comparison::drawMovement(PlotDrawing& d, const QColor& text) {
    const double largest = m_largestImportance;
    const bool sized = sizes(largest);
    // What each analysis draws, gathered first so that it is drawn in runs of
    // its own colour: the earlier places, the arrows that arrive there, and
    // the last places.
    struct Drawn {
        std::vector<Bubble> earlier;
        std::vector<std::pair<Bubble, Bubble>> arrows;
        std::vector<Bubble> last;
    };
    std::vector<Drawn> drawn(static_cast<std::size_t>(count()));
    std::vector<ChartLabel> labels;
    for (const Track& t : m_tracks) {
        std::optional<Bubble> previous;
        for (int a = t.first; a <= t.last; ++a) {
            const int u = t.unit[std::size_t(a)];
            if (u < 0)
                continue;
            const ComparedAnalysis::Unit& unit = m_analyses[std::size_t(a)].units[std::size_t(u)];
            const std::optional<Bubble> b =
                bubbleAt(unit.cp, unit.ma, unit.importance / largest, sized);
            if (!b)
                continue;
            Drawn& in = drawn[std::size_t(a)];
            if (previous)
                in.arrows.emplace_back(*previous, *b);
            if (a == t.last) {
                in.last.push_back(*b);
                labels.push_back({QPointF(b->x, b->y), b->radius, t.label});
            } else {
                in.earlier.push_back(*b);
            }
            previous = b;
        }
    }
    for (int a = 0; a < count(); ++a) {
        d.setColour(paletteColour(colourIndex(a)));
        for (const Bubble& b : drawn[std::size_t(a)].earlier)
            d.circle(b.x, b.y, b.radius);
    }
    for (int a = 0; a < count(); ++a) {
        d.setColour(paletteColour(colourIndex(a)));
        for (const auto& [from, to] : drawn[std::size_t(a)].arrows)
            arrow(d, from, to);
    }
    for (int a = 0; a < count(); ++a) {
        const QColor colour = paletteColour(colourIndex(a));
        d.setColour(translucent(colour, 96));
        for (const Bubble& b : drawn[std::size_t(a)].last)
            d.disc(b.x, b.y, b.radius);
        d.setColour(colour);
        for (const Bubble& b : drawn[std::size_t(a)].last) {
            d.circle(b.x, b.y, b.radius);
            d.point(b.x, b.y);
        }
    }
    drawLabels(d, m_charts[0], labels, text, m_font);
}

void Comparison::drawGroup(PlotDrawing& d, const QColor& text) {
    const double largest = m_largestMeanImportance;
    const bool sized = sizes(largest);

    // The planners' own places first, so that the group's bubbles stand over them.
    for (int a = 0; a < count(); ++a) {
        d.setColour(paletteColour(colourIndex(a)));
        for (const ComparedAnalysis::Unit& u : m_analyses[std::size_t(a)].units) {
            const QPointF p = G::onChart(QPointF(u.cp, u.ma));
            if (drawableOnChart(p))
                d.disc(p.x(), p.y(), ChartDotRadius);
        }
    }

    std::vector<std::optional<Bubble>> bubbles;
    for (const GroupPosition& g : m_group)
        bubbles.push_back(bubbleAt(g.cp, g.ma, g.importance / largest, sized));
    d.setColour(translucent(text, 48));
    for (const std::optional<Bubble>& b : bubbles)
        if (b)
            d.disc(b->x, b->y, b->radius);
    d.setColour(text);
    std::vector<ChartLabel> labels;
    for (std::size_t t = 0; t < m_group.size(); ++t) {
        const GroupPosition& g = m_group[t];
        const std::optional<Bubble>& b = bubbles[t];
        if (!b)
            continue;
        d.circle(b->x, b->y, b->radius);
        // One standard deviation either way, with short ends.
        const QPointF left = G::onChart(QPointF(g.cp - g.spreadCP, g.ma));
        const QPointF right = G::onChart(QPointF(g.cp + g.spreadCP, g.ma));
        const QPointF top = G::onChart(QPointF(g.cp, g.ma + g.spreadMA));
        const QPointF bottom = G::onChart(QPointF(g.cp, g.ma - g.spreadMA));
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
        labels.push_back({QPointF(b->x, b->y), b->radius, m_tracks[t].label});
    }
    drawLabels(d, m_charts[1], labels, text, m_font);
}

void Comparison::drawLegend(PlotDrawing& d, const QColor& text) {
    if (count() == 0)
        return;
    // One column, or as many as the lines need, each entry a swatch and the
    // analysis's name; where that is too long the file's name alone, which
    // tells analyses of one company apart, cut with "…" in the middle where
    // it is still too long.
    constexpr double Margin = 120;
    constexpr double Swatch = 60;
    const QFontMetricsF metrics(m_font);
    const double line = std::max(1.0, metrics.height() * TwipsPerPixel + 15);
    const int rows = std::max(1, int((SceneHeight - 2 * Margin) / line));
    const int columns = (count() + rows - 1) / rows;
    const double left = G::ChartWidth;
    const double columnWidth = (LegendWidth - Margin) / columns;
    d.setFont(m_font);
    for (int a = 0; a < count(); ++a) {
        const double x = left + (a / rows) * columnWidth;
        const double y = Margin + (a % rows) * line;
        const QColor colour = paletteColour(colourIndex(a));
        d.setColour(colour);
        d.disc(x + Swatch, y + line / 2, Swatch);
        d.circle(x + Swatch, y + line / 2, Swatch);
        const double room = (columnWidth - 3 * Swatch) / TwipsPerPixel;
        d.setColour(text);
        const ComparedAnalysis& analysis = m_analyses[std::size_t(a)];
        QString name = ui::forDisplay(analysis.name()).simplified();
        if (metrics.horizontalAdvance(name) > room)
            name = metrics.elidedText(ui::forDisplay(analysis.source).simplified(), Qt::ElideMiddle,
                                      room);
        d.text(x + 3 * Swatch, y, name);
    }
}

} // namespace qdv
