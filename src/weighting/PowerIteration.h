// SPDX-License-Identifier: MIT
#pragma once

#include "model/Portfolio.h"

// Weights of a pairwise comparison matrix as its principal eigenvector, by
// power iteration in single precision, and the consistency coefficient.

namespace qdv::weighting {

using ComparisonMatrix = Matrix1<float, MaxCriteria, MaxCriteria>;

// A(i, j) = v and A(j, i) = 1 / v for every pair p = (i, j) of n criteria,
// v the judgement of pair p. The diagonal is left as it is.
void fillComparisonMatrix(ComparisonMatrix& a, int n, const PairValues& judgements);

struct PowerIterationResult {
    float lambda = 0.0f;      // eigenvalue estimate of the last pass
    float consistency = 0.0f; // (lambda - n) / (n - 1)
    int passes = 0;
};

// Iterates from w = q = 1/n until no weight moves by more than 0.001 in a
// pass. Leaves the weights in w and the previous iterate in q.
PowerIterationResult powerIterate(const ComparisonMatrix& a, int n, SingleVector& w,
                                  SingleVector& q);

} // namespace qdv::weighting
