// SPDX-License-Identifier: MIT
#pragma once

#include "model/Portfolio.h"
#include "output/ChartGeometry.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <random>

// How sure a unit's quadrant is, in the two answers a board asks for. It only
// computes; the what-if (Sensitivity.h) feeds it and shows what it finds.
// Quadrants are those of the figures as shown (upperHalf): a score lies in
// the upper half where it is shown as 0.50 or more, that is from
// halfBoundary() (0.495) on.
//
// The smallest move: one weight raised or lowered, the others of its group
// rescaled in proportion as the sliders rescale them. Then a group's score is
// affine in the moved weight t, s(t) = (1 - t) x s(0) + t x s(1), so the
// change after which the unit's figure shows it across the cross is found
// where s(t) meets the boundary, in closed form, not by stepping. Example:
// s(0) = 1, s(1) = 0.25 is 1 - 0.75 t; shown below 0.50 now (t = 0.75,
// 0.44), it is shown as 0.50 from t = 0.505 / 0.75 = 0.6733 on, a move of
// 0.0767 down ("0.08").
//
// The share that keeps the quadrant: of KeepSets weight sets, each group's
// drawn flat from its simplex (a flat Dirichlet), the groups independently,
// from a fixed seed, how many leave the unit's figures in the quadrant they
// show now.

namespace qdv::explore {

// A change of one criterion's weight.
struct WeightMove {
    Group group = Group::MA;
    int criterion = 1; // 1..count of the group
    double change = 0; // 0..1
    bool up = false;
    bool operator==(const WeightMove&) const = default;
};

// The least change of a weight, now at `now` (taken within 0..1 as the
// slider takes it), after which a score that runs from `atNone` at weight 0
// to `atAll` at weight 1 lies in the other half than `upper` says it lies
// now; none when no weight in 0..1 puts it there. Leaving the lower half
// means reaching the boundary, leaving the upper half going below it, which
// has no least change but a bound: the change to the boundary itself, given
// for both. A unit that is already in the other half at the move's own
// start (its group did not add up to 1, so any move rescales it) has the
// change 0.
std::optional<WeightMove> crossingMove(Group g, int criterion, double now, double atNone,
                                       double atAll, bool upper);

// Whether `a` is a smaller move than `b`: by more than rounding can make
// (ChangeTolerance), or as small and of a criterion before b's in group
// order, MA before CP.
constexpr double ChangeTolerance = 1e-9;
bool smallerMove(const WeightMove& a, const WeightMove& b);

// "0.08 (Growth down)": the change in "0.00", the criterion, up or down;
// "none" without a move. A move that is shown as 0.00 is no move at all:
// the unit sits on the line, "on the line (Growth down)".
QString moveText(const std::optional<WeightMove>& move, const QString& criterion);
// Whether the move is shown as 0.00: the unit sits on the cross's line.
bool onTheLine(const WeightMove& move);

// A group's normalised ratings as its score weights them.
struct GroupRatings {
    int criteria = 0;
    // Unit i's rating on criterion k at [i - 1][k - 1].
    std::array<std::array<double, MaxCriteria>, MaxSbus> norm{};
    // The scores of a group without criteria, which no weight moves.
    std::array<double, MaxSbus> fixed{};
    // Unit i's score at weights w[0..criteria - 1], summed as the analysis
    // sums it: weight x rating, criterion by criterion.
    double score(int i, const double* w) const;
};

// Weight sets drawn uniformly from the simplex of n weights (each at least
// 0, adding up to 1): the spacings of n - 1 sorted uniform numbers. The
// uniforms are made here from the bits of std::mt19937_64, whose sequence
// the standard fixes, so every platform draws the same sets (the standard's
// distributions are not fixed to the bit).
class SimplexSampler {
public:
    explicit SimplexSampler(std::uint64_t seed) : m_engine(seed) {}
    // Uniform in the open interval (0, 1), on a grid of 2^-53.
    double uniform();
    // n weights (0..MaxCriteria) into w[0..n - 1]; n = 1 is the one weight 1.
    void draw(int n, double* w);

private:
    std::mt19937_64 m_engine;
};

constexpr int KeepSets = 10000;
// Any fixed seed gives the same figures every time; the shares differ from
// seed to seed only by sampling (a share of 1/3 by about 0.005).
constexpr std::uint64_t KeepSeed = 1;

// Of the weight sets, how many put each unit in each quadrant. All units are
// scored on the same sets, the MA weights of a set drawn before its CP
// weights.
class QuadrantCounts {
public:
    QuadrantCounts() = default;
    QuadrantCounts(int units, const GroupRatings& ma, const GroupRatings& cp, int sets = KeepSets,
                   std::uint64_t seed = KeepSeed);

    int sets() const { return m_sets; }
    int count(int i, bool maUpper, bool cpUpper) const;
    // The share of the sets that put unit i in the quadrant of those halves;
    // 0 without sets.
    double share(int i, bool maUpper, bool cpUpper) const;

private:
    static int at(bool maUpper, bool cpUpper) { return (maUpper ? 2 : 0) + (cpUpper ? 1 : 0); }
    int m_sets = 0;
    std::array<std::array<int, 4>, MaxSbus> m_counts{};
};

// A share as a whole percent: "33%".
QString shareText(double share);

} // namespace qdv::explore
