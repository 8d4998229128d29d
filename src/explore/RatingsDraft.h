// SPDX-License-Identifier: MIT
#pragma once

#include "model/Portfolio.h"
#include "weighting/Pairwise.h"
#include "weighting/WeightSteps.h"
#include "weighting/WeightSum.h"

#include <QString>

#include <array>
#include <optional>

// Every rating, importance value and weight of an analysis as one set of
// values to edit beside the analysis chain, without any widget.
//
// A draft is taken from the record where the chain's dialogs would start:
// a rating or importance value never entered at 1, one beyond its scale at
// its end, a direct weight at its hundredths (0.637 -> 0.64), the
// judgements as the pairwise dialog sets them up. It is applied as the
// chain stores what its dialogs hand back, step by step in the chain's
// order, so that applying it leaves the record exactly as "&Reanalyze..."
// of market attractiveness, competitive position and importance values,
// one after the other with the same values, leaves it. The counts and the
// labels are the chain's alone: a draft never changes them.

namespace qdv::explore {

enum class Weighting { Direct, Pairwise };

struct GroupDraft {
    int count = 0; // criteria, 2..5
    CriteriaTexts labels;
    // ratings[i][k]: SBU i + 1 on criterion k + 1, 1..5.
    std::array<std::array<int, MaxCriteria>, MaxSbus> ratings{};
    Weighting weighting = Weighting::Direct;
    std::array<int, MaxCriteria> direct{}; // hundredths 0..100, criteria 1..count
    weighting::PairRows pairs{};           // the judgements of pairs 1..m
    friend bool operator==(const GroupDraft&, const GroupDraft&) = default;
};

struct RatingsDraft {
    int sbus = 0; // 1..10
    SbuTexts sbuLabels;
    std::array<GroupDraft, 2> groups{};    // MA, CP
    std::array<int, MaxSbus> importance{}; // 1..100
    GroupDraft& group(Group g) { return groups[g == Group::MA ? 0 : 1]; }
    const GroupDraft& group(Group g) const { return groups[g == Group::MA ? 0 : 1]; }
    friend bool operator==(const RatingsDraft&, const RatingsDraft&) = default;
};

// The record holds what a draft edits: 1..10 SBUs and 2..5 criteria in
// each group, as the chain's prompts and count dialogs allow.
bool canEditRatings(const Portfolio& p);

// Whether group g's weights are those its judgements give, as far as the
// grid shows them (three places): every direction a truth value, as a
// comparison leaves it, and the pairwise dialog's set-up calculated to
// weights within 0.0005 of the stored ones. A group never compared, or
// weighted directly since (0.67 / 0.33 beside a judgement of 2, which gives
// 0.667 / 0.333), is not.
bool weightedByPairs(const Portfolio& p, Group g);

RatingsDraft draftOf(const Portfolio& p);

// The weights a group's judgements give, with the matrix and coefficient.
weighting::PairwiseCalculation pairwiseWeights(const GroupDraft& g);
// The sum of a directly weighted group's criteria, by the rule of the
// direct weight dialog.
weighting::WeightSum directSum(const GroupDraft& g);
// Every directly weighted group sums to 1.00.
bool weightsComplete(const RatingsDraft& d);

// Stores the draft in the record as the chain stores it (the ratings,
// normalised ratings, weights, directions and judgements, scores and
// importance values, the chain's working fields, the step flags at 1 and
// the results texts rebuilt). False, with the record untouched, when the
// record no longer has the draft's SBUs and criteria.
bool applyDraft(const RatingsDraft& d, Portfolio& p);

// What a typed or pasted cell holds: a rating 1..5, an importance value
// 1..100, or a weight in hundredths (0.00..1.00 as written). Blanks around
// the text do not count; numbers are read with a point whatever the
// locale. The reason says why a text holds none, after the cell's name:
//   "7 is not a rating of 1 to 5"
//   "150 is not an importance value of 1 to 100"
//   "1.5 is not a weight of 0.00 to 1.00"
//   "2.5 is not a whole number", "0.125 is not a weight in hundredths"
//   "“abc” is not a number", "an empty cell is not a rating of 1 to 5"
enum class CellKind { Rating, Importance, Weight };
struct CellReading {
    std::optional<int> value;
    QString reason;
};
CellReading readCell(CellKind kind, const QString& text);

// A value as its cell shows it: "4", "80", a weight "0.60".
QString cellText(CellKind kind, int value);

} // namespace qdv::explore
