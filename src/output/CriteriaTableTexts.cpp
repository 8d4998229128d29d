// SPDX-License-Identifier: MIT
#include "output/CriteriaTableTexts.h"

#include "model/NumberFormat.h"

namespace qdv::output {

// Builds the table's columns in one pass, adding one line per criterion to each column in use, so
// that line k of every filled column belongs to criterion k. The portfolio counts from 1, the
// array from 0.
CriteriaTableTexts criteriaTableTexts(const Portfolio& p) {
    const QString pattern = QStringLiteral("#,##0.00");
    CriteriaTableTexts t;
    const int criteria = rowsWithin(p.CritCount, MaxCriteria);
    const int sbus = rowsWithin(p.SbuCount, MaxSbus);
    for (int k = 1; k <= criteria; ++k) {
        t.criteria += p.WorkLabels(k) + p.CrLf;
        t.weights += format(p.Weights(k), pattern) + p.CrLf;
        for (int a = 1; a <= sbus; ++a)
            t.sbus[static_cast<std::size_t>(a - 1)] += format(p.WorkValues(a, k), pattern) + p.CrLf;
    }
    return t;
}

} // namespace qdv::output
