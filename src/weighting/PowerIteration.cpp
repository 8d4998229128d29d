// SPDX-License-Identifier: MIT
#include "weighting/PowerIteration.h"

#include <array>
#include <cmath>

namespace qdv::weighting {

// Turns pair judgements into a reciprocal matrix and finds its weights by repeated multiplication.
// The filling step writes the entries off the diagonal, so the diagonal must be set by the caller
// before powerIterate() reads the matrix. A pass multiplies the previous iterate q by the matrix,
// scales the product to sum 1 into w and compares the two.
void fillComparisonMatrix(ComparisonMatrix& a, int n, const PairValues& judgements) {
    const int size = rowsWithin(n, MaxCriteria);
    for (int p = 1; p <= pairCount(size); ++p) {
        const auto [i, j] = pairCriteria(size, p);
        const float v = judgements(p).toFloat();
        a(i, j) = v;
        a(j, i) = 1.0f / v;
    }
}

PowerIterationResult powerIterate(const ComparisonMatrix& a, int n, SingleVector& w,
                                  SingleVector& q) {
    PowerIterationResult result;
    const int size = rowsWithin(n, MaxCriteria);
    if (size == 0)
        return result;
    for (int k = 1; k <= size; ++k) {
        w(k) = 1.0f / static_cast<float>(size);
        q(k) = w(k);
    }
    // Every entry of A is positive, so the iterates converge; the cap only
    // guards against a matrix that a damaged record could make degenerate.
    constexpr int maxPasses = 100000;
    for (;;) {
        ++result.passes;
        std::array<float, MaxCriteria + 1> y{};
        for (int k = 1; k <= size; ++k) {
            float sum = 0.0f;
            for (int j = 1; j <= size; ++j)
                sum += a(k, j) * q(j);
            y[k] = sum;
        }
        // As q sums to 1, the sum of the product is the eigenvalue estimate. For two criteria with
        // judgement 3 and diagonal 1, q = (0.5, 0.5) gives y = (2, 0.667), lambda = 2.667 and w =
        // (0.75, 0.25).
        float lambda = 0.0f;
        for (int k = 1; k <= size; ++k)
            lambda += y[k];
        result.lambda = lambda;
        for (int k = 1; k <= size; ++k)
            w(k) = y[k] / lambda;
        bool converged = true;
        for (int k = 1; k <= size; ++k) {
            const float diff = std::fabs(w(k) - q(k));
            // A NaN difference compares false with 0.001, so without the isfinite() test it would
            // pass for convergence.
            if (static_cast<double>(diff) > 0.001 || !std::isfinite(diff)) {
                converged = false;
                break;
            }
        }
        if (converged || result.passes >= maxPasses)
            break;
        for (int k = 1; k <= size; ++k)
            q(k) = w(k);
    }
    // A single criterion would divide by zero here, so its coefficient is set to 0.
    result.consistency =
        size > 1 ? (result.lambda - static_cast<float>(size)) / static_cast<float>(size - 1) : 0.0f;
    return result;
}

} // namespace qdv::weighting
