// SPDX-License-Identifier: MIT
#include "weighting/WeightSteps.h"

#include "model/NumberFormat.h"

#include <algorithm>

namespace qdv::weighting {

namespace {

// Converts between the stored criteria values and the rows of the two weight dialogs, and runs the
// pairwise calculation. Stored pairs and weights count from 1 and dialog arrays from 0, which at()
// bridges. One calculatePairs() works on the portfolio's own matrix and weights, the other on a
// result of its own. Both store the judgements, fill the matrix and then iterate, in that order,
// since each step reads what the one before it wrote.
std::size_t at(int row) {
    return static_cast<std::size_t>(row - 1);
}

} // namespace

int directWeightStart(const Value& weight) {
    // A single is multiplied before it is widened; widening first would bring out the binary error
    // of the stored weight and could move a half to the other side.
    const double hundredths =
        weight.isSingle() ? double(100.0f * weight.toFloat()) : 100.0 * weight.toDouble();
    return startPosition(hundredths, 0, 100);
}

void storeDirectWeights(CriteriaValues& weights, const std::array<int, MaxCriteria>& positions,
                        int n) {
    for (int k = 1; k <= rowsWithin(n, MaxCriteria); ++k)
        weights(k) =
            Value::single(static_cast<float>(std::clamp(positions[at(k)], 0, 100)) / 100.0f);
}

PairwiseSetup pairwiseSetup(int n, const CriteriaTexts& labels, const PairValues& dir,
                            const PairValues& pair) {
    const QString notUsed = QStringLiteral("not used");
    const int size = rowsWithin(n, MaxCriteria);
    PairwiseSetup setup;
    setup.pairs = pairCount(size);
    for (int p = 1; p <= setup.pairs; ++p)
        setup.rows[at(p)].firstSelected = dir(p).isTrue();
    for (int p = setup.pairs + 1; p <= MaxPairs; ++p) {
        setup.first[at(p)] = notUsed;
        setup.second[at(p)] = notUsed;
    }
    for (int p = 1; p <= setup.pairs; ++p) {
        const auto [i, j] = pairCriteria(size, p);
        setup.first[at(p)] = labels(i);
        setup.second[at(p)] = labels(j);
        PairRow& row = setup.rows[at(p)];
        // Zero, negative values and exactly 1 match neither branch below and stay at 1. A stored
        // 0.2 gives 1 / 0.2, which rounds to 5; the side selected comes from dir, not from this
        // value.
        row.position = 1;
        const double v = pair(p).toDouble();
        if (v > 0.0 && v < 1.0)
            row.position = startPosition(1.0 / v, 1, 9);
        else if (v > 1.0)
            row.position = startPosition(v, 1, 9);
    }
    return setup;
}

void storeJudgements(const PairRows& rows, int n, PairValues& dir, PairValues& pair) {
    for (int p = 1; p <= pairCount(rowsWithin(n, MaxCriteria)); ++p) {
        const PairRow& row = rows[at(p)];
        // The lower bound also keeps 1 / s below from dividing by zero. Slider 4 stores 4 with the
        // first criterion selected and 0.25 with the second.
        const int s = std::clamp(row.position, 1, 9);
        dir(p) = Value::truth(row.firstSelected);
        pair(p) = row.firstSelected ? Value::single(static_cast<float>(s))
                                    : Value::single(1.0f / static_cast<float>(s));
    }
}

PowerIterationResult calculatePairs(Portfolio& p, Group g, const PairRows& rows) {
    GroupFields f = p.group(g);
    const int n = rowsWithin(f.Count, MaxCriteria);
    storeJudgements(rows, n, f.Dir, f.Pair);
    fillComparisonMatrix(p.PairMatrix, n, f.Pair);
    // The matrix was filled for the group's Count but is iterated over CritCount, so the two must
    // agree for the weights to reflect these judgements.
    const int size = rowsWithin(p.CritCount, MaxCriteria);
    const PowerIterationResult r = powerIterate(p.PairMatrix, size, p.Weights, p.PrevWeights);
    for (int k = 1; k <= size; ++k)
        f.Weights(k) = Value::single(p.Weights(k));
    return r;
}

PairwiseCalculation calculatePairs(const PairRows& rows, int n) {
    const int size = rowsWithin(n, MaxCriteria);
    PairwiseCalculation c;
    storeJudgements(rows, size, c.dir, c.pair);
    // fillComparisonMatrix() leaves the diagonal alone, so it is set here: a criterion compared
    // with itself counts as 1.
    for (int k = 1; k <= size; ++k)
        c.matrix(k, k) = 1.0f;
    fillComparisonMatrix(c.matrix, size, c.pair);
    SingleVector previous;
    c.iteration = powerIterate(c.matrix, size, c.weights, previous);
    return c;
}

QString weightsReport(const SingleVector& weights, int n, const QString& crlf) {
    QString report = QStringLiteral("Ratio-scaled weights are:") + crlf;
    for (int k = 1; k <= rowsWithin(n, MaxCriteria); ++k)
        report += QStringLiteral("       ") + format(weights(k), QStringLiteral("#,##0.00")) + crlf;
    return report;
}

QString consistencyReport(double coefficient) {
    return QStringLiteral("Consistency of your paired comparison matrix = ") +
           format(coefficient, QStringLiteral("#,##0.00"));
}

} // namespace qdv::weighting
