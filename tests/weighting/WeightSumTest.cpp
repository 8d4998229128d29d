// SPDX-License-Identifier: MIT
#include "weighting/WeightSum.h"

#include <gtest/gtest.h>

namespace qdv::weighting {
namespace {

TEST(WeightSumTest, OkOnlyAtExactlyOneHundredOfTheRowsInUse) {
    struct Case {
        std::array<int, 5> positions;
        int used;
        int total;
        const char* text;
        bool complete;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, 5, 0, "0.00", false}, // the design state
        {{15, 65, 20, 0, 0}, 3, 100, "1.00", true},
        {{15, 60, 20, 0, 0}, 3, 95, "0.95", false},
        {{15, 70, 20, 0, 0}, 3, 105, "1.05", false},
        {{30, 70, 0, 0, 0}, 2, 100, "1.00", true},
        {{50, 0, 0, 0, 50}, 5, 100, "1.00", true}, // five criteria: row 5 is one of them
        // Rows above the criteria count take no part: 0.30 + 0.45 + 0.20 and
        // 0.05 on row 4 leave the three criteria at 0.95.
        {{30, 45, 20, 5, 0}, 3, 95, "0.95", false},
        {{50, 0, 0, 0, 50}, 2, 50, "0.50", false},
        {{20, 20, 20, 20, 19}, 5, 99, "0.99", false},
        {{100, 100, 100, 100, 100}, 5, 500, "5.00", false},
        {{40, 60, 0, 0, 0}, 0, 0, "0.00", false}, // no rows in use
    };
    for (const Case& c : cases) {
        const WeightSum sum = weightSum(c.positions, c.used);
        SCOPED_TRACE(testing::Message() << c.total << " of " << c.used << " rows");
        EXPECT_EQ(sum.total, c.total);
        EXPECT_EQ(sum.text, QString::fromLatin1(c.text));
        EXPECT_EQ(sum.complete, c.complete);
    }
    EXPECT_EQ(weightSum({20, 20, 20, 20, 20}).total, 100) << "all five rows by default";
}

TEST(WeightSumTest, PositionReadsAsHundredths) {
    EXPECT_EQ(weightText(0), QStringLiteral("0.00"));
    EXPECT_EQ(weightText(5), QStringLiteral("0.05"));
    EXPECT_EQ(weightText(15), QStringLiteral("0.15"));
    EXPECT_EQ(weightText(65), QStringLiteral("0.65"));
    EXPECT_EQ(weightText(100), QStringLiteral("1.00"));
}

} // namespace
} // namespace qdv::weighting
