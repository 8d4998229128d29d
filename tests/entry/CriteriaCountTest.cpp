// SPDX-License-Identifier: MIT
#include "entry/CriteriaCount.h"

#include <gtest/gtest.h>

namespace qdv::entry {
namespace {

// Runs criteriaCountFromText over a table of texts, where 0 stands for an empty result. Halves go
// to the even neighbour before the range is checked, so "1.5" and "2.5" both give 2, "3.5" gives
// 4, and "5.5" becomes 6 and is refused.
TEST(CriteriaCountTest, OnlyTwoToFiveIsACount) {
    struct Case {
        const char* text;
        int count; // 0: no count
    };
    const Case cases[] = {
        {" 2", 2}, {"5", 5},   {" 3", 3},       {"4 criteria", 4}, {"2.5", 2}, {"3.5", 4},
        {"1", 0},  {"6", 0},   {"5.5", 0},      {"1.5", 2},        {"0", 0},   {"-3", 0},
        {"", 0},   {"abc", 0}, {"99999999", 0}, {"1e9", 0},        {"  ", 0},
    };
    for (const Case& c : cases) {
        const std::optional<int> n = criteriaCountFromText(QString::fromLatin1(c.text));
        if (c.count == 0)
            EXPECT_FALSE(n.has_value()) << c.text;
        else
            EXPECT_EQ(n, c.count) << c.text;
    }
}

} // namespace
} // namespace qdv::entry
