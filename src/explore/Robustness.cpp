// SPDX-License-Identifier: MIT
#include "explore/Robustness.h"

#include "model/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace qdv::explore {

using output::halfBoundary;
using output::upperHalf;

// Works out how firmly a unit sits in its quadrant, in two independent ways. The closed form here
// finds the change of one weight that takes a score across the boundary; smallerMove() ranks such
// changes and moveText() words them. QuadrantCounts instead scores all units on random weight sets
// from SimplexSampler and tallies the quadrants. Both judge halves by upperHalf().
std::optional<WeightMove> crossingMove(Group g, int criterion, double now, double atNone,
                                       double atAll, bool upper) {
    const double slope = atAll - atNone;
    // Two finite ends can still overflow in their difference, so the slope is tested too.
    if (!std::isfinite(atNone) || !std::isfinite(atAll) || !std::isfinite(slope))
        return std::nullopt;
    // std::clamp would pass a NaN through, so it counts as weight 0.
    const double t0 = std::isnan(now) ? 0.0 : std::clamp(now, 0.0, 1.0);
    WeightMove move;
    move.group = g;
    move.criterion = criterion;
    if (slope == 0) {
        // The score is the same at every weight.
        if (upperHalf(atNone) == upper)
            return std::nullopt;
        // Already across at every weight, so the change stays 0; the direction is up unless the
        // weight is at 1 and can only go down.
        move.up = t0 < 1;
        return move;
    }
    // The score runs towards the other half when the weight goes this way;
    // it gets there if it is there at that end, as the scoring has it there.
    move.up = (slope > 0) != upper;
    if (upperHalf(move.up ? atAll : atNone) == upper)
        return std::nullopt;
    // The line may meet the boundary outside 0..1 when both ends are already across. With ends 0.2
    // and 0.4 and `upper` true it meets at 1.475, clamped to 1; from 0.3 going down that gives
    // -0.7, which the next line raises to 0.
    const double boundary = std::clamp((halfBoundary() - atNone) / slope, 0.0, 1.0);
    move.change = std::max(0.0, move.up ? boundary - t0 : t0 - boundary);
    return move;
}

bool smallerMove(const WeightMove& a, const WeightMove& b) {
    if (a.change < b.change - ChangeTolerance)
        return true;
    if (a.change > b.change + ChangeTolerance)
        return false;
    if (a.group != b.group)
        return a.group == Group::MA;
    return a.criterion < b.criterion;
}

bool onTheLine(const WeightMove& move) {
    // Judged on the text that is shown, so this cannot disagree with moveText(): a change of 0.004
    // reads 0.00 and counts as on the line.
    return val(format(move.change, QStringLiteral("0.00"))) == 0.0;
}

QString moveText(const std::optional<WeightMove>& move, const QString& criterion) {
    if (!move)
        return QStringLiteral("none");
    const QString way = move->up ? QStringLiteral("up") : QStringLiteral("down");
    if (onTheLine(*move))
        return QStringLiteral("on the line (%1 %2)").arg(criterion, way);
    return QStringLiteral("%1 (%2 %3)")
        .arg(format(move->change, QStringLiteral("0.00")), criterion, way);
}

double GroupRatings::score(int i, const double* w) const {
    // `w` is not read here, so it need not hold weights.
    if (criteria <= 0)
        return fixed[std::size_t(i - 1)];
    const std::array<double, MaxCriteria>& unit = norm[std::size_t(i - 1)];
    double s = 0.0;
    for (int k = 0; k < criteria; ++k)
        s += w[k] * unit[std::size_t(k)];
    return s;
}

double SimplexSampler::uniform() {
    // The top 53 bits, centred in their cell: never 0, never 1.
    return (double(m_engine() >> 11) + 0.5) * 0x1p-53;
}

// The cuts split 0..1 into n pieces, whose lengths are the weights: draws of 0.7 and 0.2 sort to
// 0.2, 0.7 and give 0.2, 0.5, 0.3. It uses n - 1 numbers of the engine, so n = 1 uses none.
void SimplexSampler::draw(int n, double* w) {
    n = std::min(n, MaxCriteria);
    if (n <= 0)
        return;
    std::array<double, MaxCriteria> cuts{};
    const int m = n - 1;
    for (int j = 0; j < m; ++j) {
        // Sorted as they come.
        const double u = uniform();
        int at = j;
        for (; at > 0 && cuts[std::size_t(at - 1)] > u; --at)
            cuts[std::size_t(at)] = cuts[std::size_t(at - 1)];
        cuts[std::size_t(at)] = u;
    }
    double previous = 0.0;
    for (int j = 0; j < m; ++j) {
        w[j] = cuts[std::size_t(j)] - previous;
        previous = cuts[std::size_t(j)];
    }
    // The last weight is the remainder up to 1.
    w[m] = 1.0 - previous;
}

QuadrantCounts::QuadrantCounts(int units, const GroupRatings& ma, const GroupRatings& cp, int sets,
                               std::uint64_t seed)
    : m_sets(std::max(sets, 0)) {
    units = std::clamp(units, 0, MaxSbus);
    SimplexSampler sampler(seed);
    std::array<double, MaxCriteria> maWeights{};
    std::array<double, MaxCriteria> cpWeights{};
    for (int s = 0; s < m_sets; ++s) {
        // Both groups draw from one engine, so swapping these calls would change the sets a seed
        // gives. A group without criteria draws nothing and scores by its fixed values.
        sampler.draw(ma.criteria, maWeights.data());
        sampler.draw(cp.criteria, cpWeights.data());
        for (int i = 1; i <= units; ++i) {
            const bool maUpper = upperHalf(ma.score(i, maWeights.data()));
            const bool cpUpper = upperHalf(cp.score(i, cpWeights.data()));
            ++m_counts[std::size_t(i - 1)][std::size_t(at(maUpper, cpUpper))];
        }
    }
}

int QuadrantCounts::count(int i, bool maUpper, bool cpUpper) const {
    // Units count from 1; one outside the table has no counts, so its share is 0 as well.
    if (i < 1 || i > MaxSbus)
        return 0;
    return m_counts[std::size_t(i - 1)][std::size_t(at(maUpper, cpUpper))];
}

double QuadrantCounts::share(int i, bool maUpper, bool cpUpper) const {
    return m_sets > 0 ? double(count(i, maUpper, cpUpper)) / m_sets : 0.0;
}

QString shareText(double share) {
    return format(share, QStringLiteral("0%"));
}

} // namespace qdv::explore
