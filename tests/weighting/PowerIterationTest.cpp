// SPDX-License-Identifier: MIT
#include "weighting/PowerIteration.h"
#include "files/DataItems.h"
#include "weighting/ComparisonMatrices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace qdv;
using namespace qdv::weighting;

namespace {

using test::matrixOf;

} // namespace

// The iteration leaves its last weights in w and those of the pass before in q, which is why the
// two can be compared at the end. Both are indexed from 1, like the matrix.
TEST(PowerIteration, EigenvectorWeightsAndConsistency) {
    SingleVector w, q;
    // n = 3: (1,2) = 3, (1,3) = 5, (2,3) = 3.
    const auto r = powerIterate(matrixOf(3, {3, 5, 3}), 3, w, q);
    // For three criteria the exact weights are the normalised geometric means of the rows:
    // 15^(1/3) = 2.466, 1 and 0.405, over their sum 3.872, give 0.637, 0.258 and 0.105.
    EXPECT_NEAR(w(1), 0.6369, 0.0005);
    EXPECT_NEAR(w(2), 0.2583, 0.0005);
    EXPECT_NEAR(w(3), 0.1048, 0.0005);
    EXPECT_NEAR(r.lambda, 3.038, 0.001);
    // The coefficient is (lambda - n) / (n - 1), here 0.038 / 2.
    EXPECT_NEAR(r.consistency, 0.019, 0.0005);
    // The last pass moved no weight by more than the tolerance.
    for (int k = 1; k <= 3; ++k)
        EXPECT_LE(std::fabs(w(k) - q(k)), 0.001f);

    // n = 2 at 9: two passes.
    const auto r2 = powerIterate(matrixOf(2, {9}), 2, w, q);
    EXPECT_NEAR(w(1), 0.9f, 1e-6);
    EXPECT_NEAR(w(2), 0.1f, 1e-6);
    // A consistent matrix reaches its weights in one pass; the second is needed to find that
    // nothing moves any more.
    EXPECT_EQ(r2.passes, 2);
    EXPECT_NEAR(r2.consistency, 0.0f, 1e-5);
}

// A single pass means that the starting weights already lie within the tolerance of 1/n. A
// different start would break the count, though not the weights.
TEST(PowerIteration, EqualJudgementsGiveEqualWeightsInOnePass) {
    for (int n = 2; n <= MaxCriteria; ++n) {
        SingleVector w, q;
        // One judgement for each pair above the diagonal, n (n - 1) / 2 of them: 6 for n = 4.
        const auto r = powerIterate(matrixOf(n, std::vector<float>(pairCount(n), 1.0f)), n, w, q);
        EXPECT_EQ(r.passes, 1) << n;
        EXPECT_NEAR(r.lambda, float(n), 1e-5) << n;
        EXPECT_NEAR(r.consistency, 0.0f, 1e-5) << n;
        for (int k = 1; k <= n; ++k)
            EXPECT_NEAR(w(k), 1.0f / float(n), 1e-6) << n;
    }
}

// Only judgements above the diagonal are passed in; matrixOf fills in the reciprocals below it,
// row by row through the pairs.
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

TEST(PowerIteration, EverySumIsOfSinglePrecision) {
    // The weights, the last λ, the coefficient and the passes as the iteration
    // gives them when every operation is rounded to single precision, computed
    // apart from the program by single_precision_power_iteration.py (next to
    // this file). Sums in double precision give weights that agree to 0.0005
    // but differ in the seventh digit the data file keeps.
    struct Case {
        const char* name;
        int n;
        std::vector<float> judgements;
        int passes;
        float lambda;
        // Follows from lambda with rounding included: for two criteria at 9, lambda is 2 + 2^-22,
        // so the coefficient is 2^-22 / 1 and not zero.
        float coefficient;
        std::vector<float> weights;
        // Seven significant digits, without the leading zero or trailing zeros: 0.89999998 is
        // saved as .9, but 0.099999994 as .09999999.
        std::vector<const char*> saved;
    };
    const Case cases[] = {
        {"three criteria at 3, 5 and 3",
         3,
         {3, 5, 3},
         4,
         0x1.84d374p+1f,
         0x1.34ddp-6f,
         {0x1.461de2p-1f, 0x1.088074p-2f, 0x1.ad0f14p-4f},
         {".6369467", ".2583025", ".1047507"}},
        {"two criteria at 9",
         2,
         {9},
         2,
         0x1.000002p+1f,
         0x1p-22f,
         {0x1.ccccccp-1f, 0x1.999998p-4f},
         {".9", ".09999999"}},
        {"four with second criteria chosen",
         4,
         {1.0f / 3.0f, 5, 7, 2, 1.0f / 4.0f, 3},
         11,
         0x1.adb528p+2f,
         0x1.cf386ap-1f,
         {0x1.8f5092p-2f, 0x1.0dbe9ep-2f, 0x1.26007ep-3f, 0x1.9fe126p-3f},
         {".3899558", ".2634225", ".1435556", ".2030662"}},
        {"five inconsistent",
         5,
         {9, 1.0f / 7.0f, 5, 1.0f / 3.0f, 1.0f / 9.0f, 7, 2, 1.0f / 5.0f, 8, 1.0f / 2.0f},
         12,
         0x1.712420p+3f,
         0x1.a24840p+0f,
         {0x1.bc97c8p-3f, 0x1.2869f0p-3f, 0x1.699144p-2f, 0x1.6d1e4ep-3f, 0x1.b57ae4p-4f},
         {".2170864", ".1447333", ".3530932", ".1782805", ".1068067"}},
        {"five graded",
         5,
         {2, 3, 5, 9, 2, 3, 5, 2, 3, 2},
         3,
         0x1.40f95ep+2f,
         0x1.f2bcp-9f,
         {0x1.d4646cp-2f, 0x1.07551cp-2f, 0x1.32913cp-3f, 0x1.646842p-4f, 0x1.8f1e38p-5f},
         {".4574143", ".2571606", ".1496911", ".08701349", ".04872046"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SingleVector w, q;
        const PowerIterationResult r = powerIterate(matrixOf(c.n, c.judgements), c.n, w, q);
        EXPECT_EQ(r.passes, c.passes);
        // Compared exactly, since a tolerance would let double-precision sums pass. Even a changed
        // order of additions in the iteration may fail here.
        EXPECT_EQ(r.lambda, c.lambda);
        EXPECT_EQ(r.consistency, c.coefficient);
        for (int k = 1; k <= c.n; ++k) {
            EXPECT_EQ(w(k), c.weights[std::size_t(k - 1)]) << "weight " << k;
            // A value that cannot be formatted becomes an empty text, which matches no expected
            // one, so the check fails without reading an empty optional.
            EXPECT_EQ(files::formatValue(Value::single(w(k))).value_or(QString()).toStdString(),
                      std::string(c.saved[std::size_t(k - 1)]))
                << "weight " << k;
        }
    }
}
