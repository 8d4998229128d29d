// SPDX-License-Identifier: MIT
#pragma once

#include "model/Portfolio.h"
#include "weighting/Pairwise.h"
#include "weighting/PowerIteration.h"

#include <QString>

#include <array>

// What the two weight steps start from and store, without their dialogs:
// direct weights in hundredths, and the judgements of a pairwise comparison
// with the weights they give. The analysis chain and the ratings grid both
// go through these, so that a group gets the same weights either way.

namespace qdv::weighting {

// Where the direct weight dialog starts a stored weight: 100 x the weight in
// the precision it is held in, rounded halves to even within 0..100
// (0.637 -> 64, 0.125 -> 12); 0 for nothing stored.
int directWeightStart(const Value& weight);

// What OK of the direct weight dialog stores: weight k = position / 100 in
// single precision for k = 1..n, each position kept within 0..100.
void storeDirectWeights(CriteriaValues& weights, const std::array<int, MaxCriteria>& positions,
                        int n);

// The pairwise dialog's set-up for n criteria from their stored labels,
// directions and judgements: pair p = (i, j) offers labels i and j, the
// first selected for a true direction (any non-zero number), the slider at
// the judgement's magnitude (1/v for 0 < v < 1) rounded within 1..9, at 1
// for a judgement of 1 or none; the rows above the pairs read "not used".
PairwiseSetup pairwiseSetup(int n, const CriteriaTexts& labels, const PairValues& dir,
                            const PairValues& pair);

// What a press of "C&alc Consistency" stores for pairs 1..m of n criteria:
// the direction of pair p as a truth value, and its judgement s, or 1/s in
// single precision when the second criterion is selected, s being the
// row's slider kept within 1..9.
void storeJudgements(const PairRows& rows, int n, PairValues& dir, PairValues& pair);

// The whole calculation on the record, for group g: the judgements stored,
// PairMatrix filled from them (its diagonal as the values step left it),
// its weights iterated into Weights and PrevWeights for CritCount criteria
// and stored as the group's weights in single precision.
PowerIterationResult calculatePairs(Portfolio& p, Group g, const PairRows& rows);

// The same calculation for n criteria on a matrix of its own (diagonal 1),
// leaving the record alone.
struct PairwiseCalculation {
    PairValues dir;
    PairValues pair;
    ComparisonMatrix matrix;
    SingleVector weights;
    PowerIterationResult iteration;
};
PairwiseCalculation calculatePairs(const PairRows& rows, int n);

// The texts of the two "Report" boxes of a calculation:
//   "Ratio-scaled weights are:" CrLf, then per weight seven blanks, the
//   weight ("#,##0.00") and CrLf;
//   "Consistency of your paired comparison matrix = 0.02".
QString weightsReport(const SingleVector& weights, int n, const QString& crlf);
QString consistencyReport(double coefficient);

} // namespace qdv::weighting
