// SPDX-License-Identifier: MIT
#include "explore/Sensitivity.h"

#include "entry/Scoring.h"
#include "model/NumberFormat.h"
#include "output/PlotRules.h"

#include <algorithm>
#include <cmath>

namespace qdv::explore {

using entry::computeScores;
using entry::normaliseColumn;
using output::copyForPlot;
using output::halfBoundary;
using output::normaliseImportance;
using output::PlotCopies;
using output::quadrantName;
using output::quadrantOf;
using output::TextTable;
using output::upperHalf;

namespace {

// Scores the units at trial criteria weights and works out what follows from them: the smallest
// weight move that changes a unit's quadrant, the paths of a sweep, tables and texts. reload reads
// the record into a private copy, normalises its ratings there and keeps the analysis's weights as
// the starting point. setWeight, reset and reload change the weights and end in recompute, which
// refreshes scores, then moves, then paths, and draws the chart last because it reads the others.
// Scoring goes through scoresAt, which uses the copy's weight and score fields as scratch space,
// so the analysis's weights are held apart and its scores are read from the record.
constexpr Group other(Group g) {
    return g == Group::MA ? Group::CP : Group::MA;
}

} // namespace

// A k outside 1..n returns the weights unchanged. With a single criterion there are no others to
// rescale, so the division by n - 1 is not reached and the weight simply becomes w.
GroupWeights rescaledWeights(const GroupWeights& weights, int k, double w) {
    GroupWeights out = weights;
    const int n = int(weights.size());
    if (k < 1 || k > n)
        return out;
    // NaN is caught first because std::clamp would let it through, and it would then spread to
    // each weight of the group.
    w = std::isnan(w) ? 0.0 : std::clamp(w, 0.0, 1.0);
    double others = 0;
    for (int j = 0; j < n; ++j)
        if (j != k - 1)
            others += weights[std::size_t(j)];
    const double rest = 1.0 - w;
    // An infinite or NaN sum is refused too, since dividing by it would give zeros or NaN; the
    // equal share takes over.
    const bool proportional = others > 0 && std::isfinite(others);
    // With weights 0.5, 0.3, 0.2, k = 1 and w = 0.2, the others sum to 0.5 and rest is 0.8, so
    // they become 0.3 * 0.8 / 0.5 = 0.48 and 0.32, still 3 to 2.
    for (int j = 0; j < n; ++j)
        if (j != k - 1)
            out[std::size_t(j)] =
                proportional ? weights[std::size_t(j)] * rest / others : rest / (n - 1);
    out[std::size_t(k - 1)] = w;
    return out;
}

// A weight of 0.125 gives 12.5 and so position 12. NaN stands at 0.
int weightPosition(double weight) {
    if (std::isnan(weight))
        return 0;
    // No value comes back when the product does not fit 16 bits; the sign of the weight then picks
    // the end of the slider.
    const std::optional<qint16> position = round16(100.0 * weight);
    if (!position)
        return weight > 0 ? 100 : 0;
    return std::clamp<int>(*position, 0, 100);
}

WeightSensitivity::WeightSensitivity(const Portfolio& record) : m_record(record) {
    reload();
}

// Takes a snapshot that recordChanged can compare. A value reload starts to use must be added here
// as well, or a change to it goes unnoticed.
WeightSensitivity::Inputs WeightSensitivity::inputsOf(const Portfolio& p) {
    Inputs in;
    // Raw bytes rather than doubles, so that a NaN equals itself when its bits are the same;
    // compared as numbers, a record holding one would look changed at each check.
    const auto number = [&in](double v) {
        in.numbers.append(reinterpret_cast<const char*>(&v), sizeof v);
    };
    const int units = rowsWithin(p.SbuCount, MaxSbus);
    number(units);
    in.texts << p.CompanyDest;
    for (int i = 1; i <= units; ++i) {
        in.texts << p.SbuLabels(i);
        number(p.ImpValue(i).toDouble());
        number(p.MAScore(i).toDouble());
        number(p.CPScore(i).toDouble());
    }
    // The count goes in ahead of the group's values, so that a change of count shows even where
    // the remaining numbers happen to agree.
    const auto group = [&](qint16 count, const CriteriaTexts& labels, const CriteriaValues& weights,
                           const Ratings& ratings) {
        const int n = rowsWithin(count, MaxCriteria);
        number(n);
        for (int k = 1; k <= n; ++k) {
            in.texts << labels(k);
            number(weights(k).toDouble());
            for (int i = 1; i <= units; ++i)
                number(ratings(i, k).toDouble());
        }
    };
    group(p.MACount, p.MALabels, p.MAWeights, p.MAValues);
    group(p.CPCount, p.CPLabels, p.CPWeights, p.CPValues);
    return in;
}

// Builds a whole new snapshot on each call, so the cost grows with units times criteria.
bool WeightSensitivity::recordChanged() const {
    return !(inputsOf(m_record) == m_read);
}

// The order matters: the copy and m_units come first, then the normalised columns and weights,
// then the comparison with the stored scores, which needs both, and recompute at the end, which
// needs m_differ and m_keep.
void WeightSensitivity::reload() {
    m_read = inputsOf(m_record);
    m_work = m_record;
    // Label places of the previous reading must not steer the layout of the new one.
    m_chart.forgetPlaces();
    m_units = rowsWithin(m_work.SbuCount, MaxSbus);
    for (Group g : {Group::MA, Group::CP}) {
        const GroupFields f = m_work.group(g);
        const int n = rowsWithin(f.Count, MaxCriteria);
        GroupWeights& analysis = m_analysisWeights[groupIndex(g)];
        analysis.assign(std::size_t(n), 0.0);
        for (int k = 1; k <= n; ++k) {
            analysis[std::size_t(k - 1)] = f.Weights(k).toDouble();
            // As the values step normalises a column, in the copy.
            for (int i = 1; i <= m_units; ++i)
                m_work.WorkValues(i, k) = f.Values(i, k).toDouble();
            normaliseColumn(m_work, f, k, m_units);
        }
    }
    m_weights = m_analysisWeights;
    m_base = m_analysisWeights;
    m_moving = {0, 0};
    // criteria() counts m_analysisWeights, which by now holds the new reading, so an index past
    // the new count is recognised here.
    if (m_sweep && m_sweep->index > criteria(m_sweep->group))
        m_sweep.reset();

    // Normalising alters what it is given, hence the throwaway copies; just the answer whether
    // there are sizes is kept.
    PlotCopies copies = copyForPlot(m_record);
    m_hasImportance = normaliseImportance(copies);

    // A file keeps single-precision weights to 7 digits, so the scores it
    // holds and those its weights give agree to about 1e-7, not exactly.
    for (Group g : {Group::MA, Group::CP}) {
        // Scores the copy at the analysis's weights. The test below is written as "not within" so
        // that a NaN on either side counts as a difference; a gap of 4e-7 passes, one of 2e-6 does
        // not.
        const std::array<double, MaxSbus> given = scoresFor(g, m_analysisWeights[groupIndex(g)]);
        bool differ = false;
        for (int i = 1; i <= m_units; ++i)
            if (!(std::fabs(given[std::size_t(i - 1)] - analysisScore(g, i)) <= 1e-6))
                differ = true;
        m_differ[groupIndex(g)] = differ;
    }

    // What the weight sets score, and where they put each unit.
    for (Group g : {Group::MA, Group::CP}) {
        GroupRatings& r = m_ratings[groupIndex(g)];
        r = GroupRatings();
        r.criteria = criteria(g);
        const RealTable& norm = g == Group::MA ? m_work.MANorm : m_work.CPNorm;
        for (int i = 1; i <= m_units; ++i) {
            for (int k = 1; k <= r.criteria; ++k)
                r.norm[std::size_t(i - 1)][std::size_t(k - 1)] = norm(i, k);
            r.fixed[std::size_t(i - 1)] = analysisScore(g, i);
        }
    }
    // Needs the ratings of both groups filled in above. It is independent of the what-if weights,
    // so recompute leaves it alone.
    m_keep = QuadrantCounts(m_units, m_ratings[0], m_ratings[1]);
    recompute();
}

// Comes from the copy, so it stays the label of the last reading until reload; scoring does not
// touch the copy's labels.
const QString& WeightSensitivity::unitLabel(int i) const {
    return m_work.SbuLabels(i);
}

double WeightSensitivity::importance(int i) const {
    return m_record.ImpValue(i).toDouble();
}

int WeightSensitivity::criteria(Group g) const {
    return int(m_analysisWeights[groupIndex(g)].size());
}

const QString& WeightSensitivity::criterionLabel(Group g, int k) const {
    return g == Group::MA ? m_work.MALabels(k) : m_work.CPLabels(k);
}

// k is 1-based, and at() throws for one outside the group.
double WeightSensitivity::weight(Group g, int k) const {
    return weightsOf(g).at(std::size_t(k - 1));
}

double WeightSensitivity::analysisWeight(Group g, int k) const {
    return m_analysisWeights[groupIndex(g)].at(std::size_t(k - 1));
}

// The criterion being moved rescales from the weights kept when its move began, another one from
// the present weights, since moving it would start there. computeMoves and computePaths use this
// too, so that they foretell what setWeight would do.
const GroupWeights& WeightSensitivity::baseFor(Group g, int k) const {
    const std::size_t at = groupIndex(g);
    return m_moving[at] == k ? m_base[at] : m_weights[at];
}

// An index out of range is ignored, which also keeps 0 free to mean "none" in m_moving.
void WeightSensitivity::setWeight(Group g, int k, double w) {
    if (k < 1 || k > criteria(g))
        return;
    const std::size_t at = groupIndex(g);
    // The base is kept while the same criterion moves. From 0.5, 0.3, 0.2, taking the first to 1
    // leaves the others at 0; back at 0.5 they return to 0.3 and 0.2 from the base, whereas
    // rescaling the zeros would give 0.25 each.
    if (m_moving[at] != k) {
        m_base[at] = m_weights[at];
        m_moving[at] = k;
    }
    m_weights[at] = rescaledWeights(m_base[at], k, w);
    recompute();
}

// Clearing m_moving makes the next setWeight take a fresh base, even for the criterion moved last.
void WeightSensitivity::reset() {
    m_weights = m_analysisWeights;
    m_base = m_analysisWeights;
    m_moving = {0, 0};
    recompute();
}

// An exact comparison: weights that differ by rounding alone count as moved.
bool WeightSensitivity::atAnalysisWeights() const {
    return m_weights == m_analysisWeights;
}

double WeightSensitivity::score(Group g, int i) const {
    return m_scores[groupIndex(g)].at(std::size_t(i - 1));
}

// Read from the record, because scoresAt overwrites the scores in the copy.
double WeightSensitivity::analysisScore(Group g, int i) const {
    return (g == Group::MA ? m_record.MAScore(i) : m_record.CPScore(i)).toDouble();
}

// An index outside the group means no sweep. Scores and moves do not depend on the sweep, so just
// the paths are computed again, before the chart that draws them.
void WeightSensitivity::setSweep(std::optional<Criterion> criterion) {
    if (criterion && (criterion->index < 1 || criterion->index > criteria(criterion->group)))
        criterion.reset();
    m_sweep = criterion;
    computePaths();
    drawChart();
}

// Expects one weight per criterion and the normalised columns from reload. Entries of out beyond
// m_units are left as they were.
void WeightSensitivity::scoresAt(Group g, const GroupWeights& weights,
                                 std::array<double, MaxSbus>& out) {
    const int n = int(weights.size());
    if (n == 0) {
        for (int i = 1; i <= m_units; ++i)
            out[std::size_t(i - 1)] = analysisScore(g, i);
        return;
    }
    // The analysis's own sums, on the copy's normalised ratings.
    const GroupFields f = m_work.group(g);
    // f refers to the fields of m_work, so this replaces the copy's weights and computeScores its
    // scores; neither may be taken for the analysis's afterwards.
    for (int k = 1; k <= n; ++k)
        f.Weights(k) = Value::number(weights[std::size_t(k - 1)]);
    computeScores(f, m_units, n);
    for (int i = 1; i <= m_units; ++i)
        out[std::size_t(i - 1)] = f.Score(i).toDouble();
}

std::array<double, MaxSbus> WeightSensitivity::scoresFor(Group g, const GroupWeights& weights) {
    std::array<double, MaxSbus> scores{};
    scoresAt(g, weights, scores);
    return scores;
}

// Moves and paths read m_scores, so the scores of both groups must be in place before either is
// computed.
void WeightSensitivity::recompute() {
    for (Group g : {Group::MA, Group::CP}) {
        std::array<double, MaxSbus>& scores = m_scores[groupIndex(g)];
        // At the analysis's weights the what-if is the analysis, to the last
        // digit, wherever its scores are what its weights give.
        if (!m_differ[groupIndex(g)] && weightsOf(g) == m_analysisWeights[groupIndex(g)]) {
            for (int i = 1; i <= m_units; ++i)
                scores[std::size_t(i - 1)] = analysisScore(g, i);
        } else {
            scoresAt(g, weightsOf(g), scores);
        }
    }
    computeMoves();
    computePaths();
    drawChart();
}

// Scores each criterion at just two weights, 0 and 1, and lets crossingMove find where a unit
// changes half in between. A unit that no criterion moves keeps an empty entry.
void WeightSensitivity::computeMoves() {
    m_moves.fill(std::nullopt);
    std::array<double, MaxSbus> none{};
    std::array<double, MaxSbus> all{};
    for (Group g : {Group::MA, Group::CP}) {
        for (int k = 1; k <= criteria(g); ++k) {
            // The weight's two ends, the others rescaled as its slider
            // rescales them; the scores run in a straight line between.
            const GroupWeights& base = baseFor(g, k);
            scoresAt(g, rescaledWeights(base, k, 0.0), none);
            scoresAt(g, rescaledWeights(base, k, 1.0), all);
            for (int i = 1; i <= m_units; ++i) {
                const std::optional<WeightMove> move =
                    crossingMove(g, k, weight(g, k), none[std::size_t(i - 1)],
                                 all[std::size_t(i - 1)], upperHalf(score(g, i)));
                // Holds the best move so far over both groups; visiting MA first and k upwards is
                // what settles ties.
                std::optional<WeightMove>& best = m_moves[std::size_t(i - 1)];
                if (move && (!best || smallerMove(*move, *best)))
                    best = move;
            }
        }
    }
}

const std::optional<WeightMove>& WeightSensitivity::smallestMove(int i) const {
    return m_moves.at(std::size_t(i - 1));
}

// Looks up the share for the quadrant the unit is in now, so it can change with the what-if
// weights although the sets do not.
double WeightSensitivity::keepShare(int i) const {
    return m_keep.share(i, upperHalf(score(Group::MA, i)), upperHalf(score(Group::CP, i)));
}

QString WeightSensitivity::criterionName(Group g, int k) const {
    const QString& label = criterionLabel(g, k);
    return label.trimmed().isEmpty() ? QStringLiteral("Criterion %1").arg(k) : label;
}

QString WeightSensitivity::mostCritical() const {
    // 0 means no unit found yet, as units count from 1; it also guards the dereference of the
    // smallest move below.
    int unit = 0;
    for (int i = 1; i <= m_units; ++i) {
        const std::optional<WeightMove>& move = smallestMove(i);
        if (move && (unit == 0 || smallerMove(*move, *smallestMove(unit))))
            unit = i;
    }
    if (unit == 0)
        return QStringLiteral(
            "Most critical: none (no single weight moves an SBU into another quadrant)");
    const WeightMove& move = *smallestMove(unit);
    const QString& label = unitLabel(unit);
    const QString name = label.trimmed().isEmpty() ? QStringLiteral("SBU %1").arg(unit) : label;
    const QString quadrant =
        quadrantName(quadrantOf(score(Group::MA, unit), score(Group::CP, unit)));
    const QString way = move.up ? QStringLiteral("up") : QStringLiteral("down");
    if (onTheLine(move))
        return QStringLiteral("Most critical: %1 (%2 sits on the line: any move %3 takes it out "
                              "of %4)")
            .arg(criterionName(move.group, move.criterion), name, way, quadrant);
    // The texts go in through one arg call, which replaces the markers in a single pass, so a
    // label that itself contains "%3" is not filled in again.
    return QStringLiteral("Most critical: %1 (%2 leaves %3 at %4 %5)")
        .arg(criterionName(move.group, move.criterion), name, quadrant,
             format(move.change, QStringLiteral("0.00")), way);
}

// Steps the swept weight from 0 to 1 and scores the units at each step. The other group's score
// does not change, so a path runs vertically for an MA criterion and horizontally for a CP one.
void WeightSensitivity::computePaths() {
    m_paths.clear();
    if (!m_sweep)
        return;
    const Group g = m_sweep->group;
    const int k = m_sweep->index;
    const GroupWeights base = baseFor(g, k);
    m_paths.resize(std::size_t(m_units));
    for (Path& path : m_paths)
        path.points.reserve(SweepSteps + 1);
    std::array<double, MaxSbus> swept{};
    // Counting in whole steps makes the last weight exactly 1, which adding 0.01 repeatedly would
    // not ensure.
    for (int step = 0; step <= SweepSteps; ++step) {
        scoresAt(g, rescaledWeights(base, k, double(step) / SweepSteps), swept);
        for (int i = 1; i <= m_units; ++i) {
            const double moving = swept[std::size_t(i - 1)];
            const double fixed = score(other(g), i);
            m_paths[std::size_t(i - 1)].points.push_back(g == Group::MA ? QPointF(fixed, moving)
                                                                        : QPointF(moving, fixed));
        }
    }
    // Where a step takes a score into the other half, on the cross's line,
    // at the point of the step where its figure turns over.
    const double boundary = halfBoundary();
    // The fraction of the step at which the boundary is met: from 0.40 to 0.60 with a boundary at
    // 0.45 it is 0.25. It is called just where the two ends lie in different halves and their
    // difference is finite, so the divisor is not 0.
    const auto along = [boundary](double from, double to) {
        return std::clamp((boundary - from) / (to - from), 0.0, 1.0);
    };
    for (Path& path : m_paths) {
        for (std::size_t s = 1; s < path.points.size(); ++s) {
            const QPointF a = path.points[s - 1];
            const QPointF b = path.points[s];
            if (upperHalf(a.x()) != upperHalf(b.x()) && std::isfinite(b.x() - a.x()))
                path.crossings.emplace_back(0.5, a.y() + along(a.x(), b.x()) * (b.y() - a.y()));
            if (upperHalf(a.y()) != upperHalf(b.y()) && std::isfinite(b.y() - a.y()))
                path.crossings.emplace_back(a.x() + along(a.y(), b.y()) * (b.x() - a.x()), 0.5);
        }
    }
}

// Row i - 1 belongs to unit i. Quadrants are decided from the full scores, not from the two
// decimals shown.
TextTable WeightSensitivity::list() const {
    const QString pattern = QStringLiteral("#,##0.00");
    TextTable table;
    table.headings = {QStringLiteral("Brand/SBU/Market"),
                      QStringLiteral("Market Attractiveness Score"),
                      QStringLiteral("Competitive Position Score"),
                      QStringLiteral("Quadrant"),
                      QStringLiteral("Quadrant in the analysis"),
                      QStringLiteral("Smallest move"),
                      QStringLiteral("Keeps quadrant")};
    for (int i = 1; i <= m_units; ++i) {
        const double ma = score(Group::MA, i);
        const double cp = score(Group::CP, i);
        const std::optional<WeightMove>& move = smallestMove(i);
        table.rows.append(
            {unitLabel(i), format(ma, pattern), format(cp, pattern),
             quadrantName(quadrantOf(ma, cp)),
             quadrantName(quadrantOf(analysisScore(Group::MA, i), analysisScore(Group::CP, i))),
             moveText(move, move ? criterionName(move->group, move->criterion) : QString()),
             shareText(keepShare(i))});
    }
    return table;
}

bool WeightSensitivity::quadrantChanged(int i) const {
    return quadrantOf(score(Group::MA, i), score(Group::CP, i)) !=
           quadrantOf(analysisScore(Group::MA, i), analysisScore(Group::CP, i));
}

// Lists the MA criteria before the CP ones, with labels as the record has them; an empty label
// stays empty here, unlike in criterionName.
TextTable WeightSensitivity::weightsTable() const {
    const QString pattern = QStringLiteral("0.00");
    TextTable table;
    table.headings = {QStringLiteral("Criterion"), QStringLiteral("Group"),
                      QStringLiteral("What-if weight"), QStringLiteral("Weight in the analysis")};
    for (Group g : {Group::MA, Group::CP}) {
        const QString group = groupName(g);
        for (int k = 1; k <= criteria(g); ++k)
            table.rows.append({criterionLabel(g, k), group, format(weight(g, k), pattern),
                               format(analysisWeight(g, k), pattern)});
    }
    return table;
}

// The style is set before drawing because the labels are measured in its font. No score depends on
// it, so nothing is recomputed.
void WeightSensitivity::setChartStyle(const QColor& background, const QColor& text,
                                      const QFont& font) {
    m_chart.setStyle(background, text, font);
    drawChart();
}

} // namespace qdv::explore
