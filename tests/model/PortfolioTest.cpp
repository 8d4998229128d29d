// SPDX-License-Identifier: MIT
#include "model/Portfolio.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace qdv;

TEST(Portfolio, StartValues) {
    Portfolio p;
    EXPECT_EQ(p.SbuCount, 0);
    EXPECT_EQ(p.MACount, 0);
    EXPECT_EQ(p.CPCount, 0);
    EXPECT_EQ(p.OverlayCount, 0);
    EXPECT_EQ(p.CrLf, QStringLiteral("\r\n"));
    EXPECT_FALSE(p.Cancelled);
    // Indices start at 1; 0 is outside the range and throws, as the next test shows for SbuLabels.
    for (int k = 1; k <= MaxPairs; ++k) {
        EXPECT_EQ(p.MADir(k), Value::number(1));
        EXPECT_EQ(p.CPPair(k), Value::number(1));
        EXPECT_TRUE(p.CPDir(k).isTrue());
    }
    // Never-set general values are empty and count as 0.
    EXPECT_TRUE(p.MAWeights(1).isEmpty());
    EXPECT_EQ(p.ImpValue(10).toDouble(), 0.0);
    EXPECT_TRUE(p.CPValues(10, 5).isEmpty());
}

// The bounds are the fixed capacities, not the current counts: a new record has counts of 0, yet
// CPValues(10, 5) may be read.
TEST(Portfolio, IndicesOutsideTheCapacitiesThrow) {
    Portfolio p;
    EXPECT_THROW(p.SbuLabels(0), std::out_of_range);
    EXPECT_THROW(p.SbuLabels(11), std::out_of_range);
    EXPECT_THROW(p.MALabels(6), std::out_of_range);
    EXPECT_THROW(p.MADir(11), std::out_of_range);
    EXPECT_THROW(p.MAValues(11, 1), std::out_of_range);
    EXPECT_THROW(p.MAValues(1, 6), std::out_of_range);
    EXPECT_NO_THROW(p.CPValues(10, 5));
}

// Pairs are ordered by their lower criterion, then by the higher, and there are n(n-1)/2 of them:
// for n = 4, pair 4 is (2, 3), after the three that start with 1. With n below 2 there are none.
TEST(Portfolio, PairNumbering) {
    const struct {
        int n;
        std::vector<std::pair<int, int>> pairs;
    } table[] = {
        {2, {{1, 2}}},
        {3, {{1, 2}, {1, 3}, {2, 3}}},
        {4, {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}}},
        {5, {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 3}, {2, 4}, {2, 5}, {3, 4}, {3, 5}, {4, 5}}},
    };
    for (const auto& row : table) {
        ASSERT_EQ(pairCount(row.n), int(row.pairs.size()));
        for (int p = 1; p <= pairCount(row.n); ++p)
            EXPECT_EQ(pairCriteria(row.n, p), row.pairs[p - 1]) << "n=" << row.n << " p=" << p;
        EXPECT_THROW(pairCriteria(row.n, pairCount(row.n) + 1), std::out_of_range);
    }
    EXPECT_EQ(pairCount(0), 0);
    EXPECT_EQ(pairCount(1), 0);
}

TEST(Portfolio, CurrentGroupFollowsTheStepFlags) {
    Portfolio p;
    EXPECT_TRUE(p.hasCurrentGroup());
    EXPECT_EQ(p.currentGroup(), Group::MA);
    // MA stays current until MADone is set, then CP until CPDone is; with both set there is no
    // current group.
    p.MADone = 1;
    EXPECT_EQ(p.currentGroup(), Group::CP);
    p.CPDone = 1;
    EXPECT_FALSE(p.hasCurrentGroup());

    // `cp` refers to the fields of `p` rather than copying them, so writing through it changes the
    // CP fields and leaves MACount alone.
    GroupFields cp = p.group(Group::CP);
    cp.Count = 4;
    cp.Labels(2) = QStringLiteral("Share");
    EXPECT_EQ(p.CPCount, 4);
    EXPECT_EQ(p.CPLabels(2), QStringLiteral("Share"));
    EXPECT_EQ(p.MACount, 0);
}
