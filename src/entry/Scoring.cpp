// SPDX-License-Identifier: MIT
#include "entry/Scoring.h"

#include "model/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace qdv::entry {

// Turns ratings into one score per SBU. storeRatings() clamps the dialog's positions and calls
// normaliseColumn(), which scales a criterion's column by its largest absolute value;
// computeScores() then weights and sums those columns, so every counted criterion must be
// normalised first. WorkValues is overwritten with the scaled values, so a second
// normaliseColumn() without reloading it would lose the ratings.
void normaliseColumn(Portfolio& p, const GroupFields& g, int k, int sbus) {
    const int n = rowsWithin(sbus, MaxSbus);
    p.ColMax = 0.0;
    for (int i = 1; i <= n; ++i)
        if (std::fabs(p.WorkValues(i, k)) > p.ColMax)
            p.ColMax = std::fabs(p.WorkValues(i, k));
    for (int i = 1; i <= n; ++i) {
        // Saved before the division: ratings 2, 4, 5 stay in Values and become 0.4, 0.8, 1.
        g.Values(i, k) = Value::number(p.WorkValues(i, k));
        // The dialogs give ratings of at least 1; an all-zero column must
        // not turn into NaN.
        p.WorkValues(i, k) = p.ColMax > 0.0 ? p.WorkValues(i, k) / p.ColMax : 0.0;
        g.Norm(i, k) = p.WorkValues(i, k);
    }
}

// Weights are used as they stand, without scaling their sum to 1.
void computeScores(const GroupFields& g, int sbus, int criteria) {
    const int n = rowsWithin(sbus, MaxSbus);
    const int m = rowsWithin(criteria, MaxCriteria);
    for (int k = 1; k <= m; ++k)
        for (int i = 1; i <= n; ++i)
            g.Weighted(i, k) = g.Weights(k).toDouble() * g.Norm(i, k);
    for (int i = 1; i <= n; ++i) {
        double score = 0.0;
        for (int k = 1; k <= m; ++k)
            score += g.Weighted(i, k);
        g.Score(i) = Value::number(score);
    }
}

int ratingStart(const Value& stored) {
    return startPosition(stored.toDouble(), 1, 5);
}

int importanceStart(const Value& stored) {
    return startPosition(stored.toDouble(), 1, 100);
}

void storeRatings(Portfolio& p, const GroupFields& g, int k,
                  const std::array<int, MaxSbus>& positions, int sbus) {
    const int n = rowsWithin(sbus, MaxSbus);
    // Rows count from 1, positions from 0.
    for (int i = 1; i <= n; ++i)
        p.WorkValues(i, k) = std::clamp(positions[std::size_t(i - 1)], 1, 5);
    normaliseColumn(p, g, k, n);
}

void storeImportance(Portfolio& p, const std::array<int, MaxSbus>& positions, int sbus) {
    const int n = rowsWithin(sbus, MaxSbus);
    for (int i = 1; i <= n; ++i)
        p.ImpValue(i) = Value::number(std::clamp(positions[std::size_t(i - 1)], 1, 100));
}

} // namespace qdv::entry
