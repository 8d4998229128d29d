#include "weighting/WeightSum.h"

#include <gtest/gtest.h>

namespace qdv {
namespace {

TEST(WeightSumTest, OkOnlyAtExactlyOneHundred) {
    struct Case {
        std::array<int, 5> positions;
        int total;
        const char* text;
        bool complete;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, 0, "0.00", false}, // the design state
        {{15, 65, 20, 0, 0}, 100, "1.00", true},   {{15, 60, 20, 0, 0}, 95, "0.95", false},
        {{15, 70, 20, 0, 0}, 105, "1.05", false},  {{30, 70, 0, 0, 0}, 100, "1.00", true},
        {{50, 0, 0, 0, 50}, 100, "1.00", true}, // an unused row still counts
        {{20, 20, 20, 20, 19}, 99, "0.99", false}, {{100, 100, 100, 100, 100}, 500, "5.00", false},
    };
    for (const Case& c : cases) {
        const WeightSum sum = weightSum(c.positions);
        EXPECT_EQ(sum.total, c.total);
        EXPECT_EQ(sum.text, QString::fromLatin1(c.text)) << c.total;
        EXPECT_EQ(sum.complete, c.complete) << c.total;
    }
}

TEST(WeightSumTest, PositionReadsAsHundredths) {
    EXPECT_EQ(weightText(0), QStringLiteral("0.00"));
    EXPECT_EQ(weightText(5), QStringLiteral("0.05"));
    EXPECT_EQ(weightText(15), QStringLiteral("0.15"));
    EXPECT_EQ(weightText(65), QStringLiteral("0.65"));
    EXPECT_EQ(weightText(100), QStringLiteral("1.00"));
}

} // namespace
} // namespace qdv
