// SPDX-License-Identifier: MIT
#pragma once

#include "weighting/PowerIteration.h"

#include <vector>

namespace qdv::test {

// Comparison matrix with diagonal 1 and the judgements of pairs 1..m in
// pair order: (1,2), (1,3), ..., (n-1,n).
inline weighting::ComparisonMatrix matrixOf(int n, const std::vector<float>& judgements) {
    PairValues pairs;
    for (std::size_t p = 0; p < judgements.size(); ++p)
        pairs(int(p) + 1) = Value::single(judgements[p]);
    weighting::ComparisonMatrix a;
    for (int k = 1; k <= n; ++k)
        a(k, k) = 1.0f;
    weighting::fillComparisonMatrix(a, n, pairs);
    return a;
}

} // namespace qdv::test
