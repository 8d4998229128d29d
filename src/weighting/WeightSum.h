// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <array>

// The sum rule of the direct weight dialog: positions in hundredths, an
// exact integer total of the rows in use, and OK only at a total of exactly
// 100. Rows above the criteria count take no part: a position left there
// would lower what the criteria get without showing in their weights.

namespace qdv::weighting {

struct WeightSum {
    int total = 0;         // 0..500
    QString text;          // total / 100, pattern "0.00"
    bool complete = false; // total == 100: OK enabled, warning hidden
};

// The total of rows 1..used (all five by default).
WeightSum weightSum(const std::array<int, 5>& positions, int used = 5);

// A position as its weight display: position / 100, pattern "0.00".
QString weightText(int position);

} // namespace qdv::weighting
