#include "weighting/PowerIteration.h"
#include "weighting/ComparisonMatrices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace qdv;

namespace {

using test::matrixOf;

} // namespace

TEST(PowerIteration, EigenvectorWeightsAndConsistency) {
    SingleVector w, q;
    // n = 3: (1,2) = 3, (1,3) = 5, (2,3) = 3.
    const auto r = powerIterate(matrixOf(3, {3, 5, 3}), 3, w, q);
    EXPECT_NEAR(w(1), 0.6369, 0.0005);
    EXPECT_NEAR(w(2), 0.2583, 0.0005);
    EXPECT_NEAR(w(3), 0.1048, 0.0005);
    EXPECT_NEAR(r.lambda, 3.038, 0.001);
    EXPECT_NEAR(r.consistency, 0.019, 0.0005);
    // The last pass moved no weight by more than the tolerance.
    for (int k = 1; k <= 3; ++k)
        EXPECT_LE(std::fabs(w(k) - q(k)), 0.001f);

    // n = 2 at 9: two passes.
    const auto r2 = powerIterate(matrixOf(2, {9}), 2, w, q);
    EXPECT_NEAR(w(1), 0.9f, 1e-6);
    EXPECT_NEAR(w(2), 0.1f, 1e-6);
    EXPECT_EQ(r2.passes, 2);
    EXPECT_NEAR(r2.consistency, 0.0f, 1e-5);
}

TEST(PowerIteration, EqualJudgementsGiveEqualWeightsInOnePass) {
    for (int n = 2; n <= MaxCriteria; ++n) {
        SingleVector w, q;
        const auto r = powerIterate(matrixOf(n, std::vector<float>(pairCount(n), 1.0f)), n, w, q);
        EXPECT_EQ(r.passes, 1) << n;
        EXPECT_NEAR(r.lambda, float(n), 1e-5) << n;
        EXPECT_NEAR(r.consistency, 0.0f, 1e-5) << n;
        for (int k = 1; k <= n; ++k)
            EXPECT_NEAR(w(k), 1.0f / float(n), 1e-6) << n;
    }
}

TEST(PowerIteration, ReciprocalMatrix) {
    // Second criterion of pair (1,2) at 3: judgement 1/3.
    const ComparisonMatrix a = matrixOf(2, {1.0f / 3.0f});
    EXPECT_FLOAT_EQ(a(1, 2), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(a(2, 1), 3.0f);
    // n = 4 places pair 3 at (1,4) and pair 4 at (2,3).
    const ComparisonMatrix b = matrixOf(4, {1, 1, 7, 2, 1, 1});
    EXPECT_FLOAT_EQ(b(1, 4), 7.0f);
    EXPECT_FLOAT_EQ(b(4, 1), 1.0f / 7.0f);
    EXPECT_FLOAT_EQ(b(2, 3), 2.0f);
    EXPECT_FLOAT_EQ(b(3, 2), 0.5f);
}
