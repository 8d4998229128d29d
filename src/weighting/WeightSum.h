#pragma once

#include <QString>

#include <array>

// The sum rule of the direct weight dialog: five positions in hundredths,
// an exact integer total, and OK only at a total of exactly 100.

namespace qdv {

struct WeightSum {
    int total = 0;         // 0..500
    QString text;          // total / 100, pattern "0.00"
    bool complete = false; // total == 100: OK enabled, warning hidden
};

WeightSum weightSum(const std::array<int, 5>& positions);

// A position as its weight display: position / 100, pattern "0.00".
QString weightText(int position);

} // namespace qdv
