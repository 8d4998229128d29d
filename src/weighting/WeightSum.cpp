#include "weighting/WeightSum.h"

#include "model/NumberFormat.h"

namespace qdv {

WeightSum weightSum(const std::array<int, 5>& positions) {
    WeightSum sum;
    for (int p : positions)
        sum.total += p;
    sum.text = weightText(sum.total);
    sum.complete = sum.total == 100;
    return sum;
}

QString weightText(int position) {
    return format(position / 100.0, QStringLiteral("0.00"));
}

} // namespace qdv
