// SPDX-License-Identifier: MIT
#include "entry/CriteriaCount.h"

#include "model/NumberFormat.h"

namespace qdv::entry {

// Rounds the typed value before checking its range, so 1.5 counts as 2 but 5.5, rounded to 6, is
// refused.
std::optional<int> criteriaCountFromText(const QString& text) {
    const std::optional<qint16> n = round16(val(text));
    if (!n || *n < 2 || *n > 5)
        return std::nullopt;
    return int(*n);
}

} // namespace qdv::entry
