// SPDX-License-Identifier: MIT
#include "weighting/WeightSum.h"

#include "model/NumberFormat.h"

#include <algorithm>

namespace qdv::weighting {

// Adds the positions as integers and compares the total with 100, so that no floating-point
// rounding decides whether the weights are complete; the division by 100 serves the display text.
WeightSum weightSum(const std::array<int, 5>& positions, int used) {
    WeightSum sum;
    const int rows = std::clamp(used, 0, int(positions.size()));
    for (int row = 0; row < rows; ++row)
        sum.total += positions[std::size_t(row)];
    sum.text = weightText(sum.total);
    sum.complete = sum.total == 100;
    return sum;
}

QString weightText(int position) {
    return format(position / 100.0, QStringLiteral("0.00"));
}

} // namespace qdv::weighting
