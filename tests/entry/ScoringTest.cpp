// SPDX-License-Identifier: MIT
#include "entry/Scoring.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qdv;

using namespace qdv::entry;

namespace {

// Checks the two scoring steps on a Portfolio: normaliseColumn turns the ratings in a column of
// WorkValues into shares of the largest one, and computeScores weights such shares and adds them
// up per SBU. Both work through the GroupFields of one group, and the results are read back from
// the Portfolio itself. SBUs and criteria count from 1.
void setColumn(Portfolio& p, int k, const std::vector<double>& ratings) {
    for (std::size_t i = 0; i < ratings.size(); ++i)
        p.WorkValues(int(i) + 1, k) = ratings[i];
}

} // namespace

TEST(Scoring, NormalisesEachColumnByItsLargestRating) {
    struct Case {
        std::vector<double> ratings;
        double colMax;
        std::vector<double> norms;
    };
    const std::vector<Case> cases = {
        {{2, 4, 4}, 4, {0.5, 1, 1}},
        {{1, 1, 1, 1}, 1, {1, 1, 1, 1}},
        {{3}, 3, {1}},
        {{5, 1, 2}, 5, {1, 0.2, 0.4}},
    };
    for (const Case& c : cases) {
        Portfolio p;
        GroupFields g = p.group(Group::CP);
        setColumn(p, 2, c.ratings);
        normaliseColumn(p, g, 2, int(c.ratings.size()));
        EXPECT_EQ(p.ColMax, c.colMax);
        for (std::size_t i = 0; i < c.norms.size(); ++i) {
            const int sbu = int(i) + 1;
            // The rating is kept in CPValues, while its share of the maximum goes to CPNorm and
            // also replaces it in WorkValues: the 1 of {5, 1, 2} becomes 1 / 5 = 0.2.
            EXPECT_EQ(p.CPValues(sbu, 2), Value::number(c.ratings[i]));
            EXPECT_DOUBLE_EQ(p.CPNorm(sbu, 2), c.norms[i]);
            EXPECT_DOUBLE_EQ(p.WorkValues(sbu, 2), c.norms[i]);
        }
        // Other criteria and SBUs keep what they held.
        EXPECT_TRUE(p.CPValues(1, 1).isEmpty());
        EXPECT_TRUE(p.CPValues(int(c.ratings.size()) + 1, 2).isEmpty());
        EXPECT_TRUE(p.MAValues(1, 2).isEmpty());
    }
}

TEST(Scoring, ColumnsWithoutRatingsAndDamagedCountsStayFinite) {
    Portfolio p;
    GroupFields g = p.group(Group::MA);
    setColumn(p, 1, {0, 0});
    // With a maximum of 0 a plain division would be 0 / 0, which is NaN; the norms must come out
    // as 0.
    normaliseColumn(p, g, 1, 2);
    EXPECT_EQ(p.MANorm(1, 1), 0.0);
    EXPECT_EQ(p.MANorm(2, 1), 0.0);

    EXPECT_NO_THROW(normaliseColumn(p, g, 1, 15));
    EXPECT_NO_THROW(normaliseColumn(p, g, 1, -4));
    EXPECT_NO_THROW(computeScores(g, 15, 9));
    EXPECT_NO_THROW(computeScores(g, -1, -1));
}

TEST(Scoring, ScoresAreWeightedSumsOfTheNormalisedRatings) {
    Portfolio p;
    GroupFields g = p.group(Group::MA);
    p.MAWeights(1) = Value::single(0.6f);
    p.MAWeights(2) = Value::single(0.4f);
    p.MANorm(1, 1) = 1.0;
    p.MANorm(1, 2) = 0.5;
    // A single SBU rated best everywhere scores the sum of the weights.
    p.MANorm(2, 1) = 1.0;
    p.MANorm(2, 2) = 1.0;
    p.MAScore(3) = Value::number(0.77); // above SbuCount: untouched
    // SBU 1 gets 1.0 * 0.6 + 0.5 * 0.4 = 0.8. The weights are stored from floats, hence the
    // tolerance in the comparisons.
    computeScores(g, 2, 2);
    EXPECT_NEAR(p.MAWeighted(1, 1), 0.6, 1e-6);
    EXPECT_NEAR(p.MAWeighted(1, 2), 0.2, 1e-6);
    EXPECT_NEAR(p.MAScore(1).toDouble(), 0.8, 1e-6);
    EXPECT_TRUE(p.MAScore(1).isNumber());
    EXPECT_NEAR(p.MAScore(2).toDouble(), 1.0, 1e-6);
    EXPECT_EQ(p.MAScore(3), Value::number(0.77));
}
