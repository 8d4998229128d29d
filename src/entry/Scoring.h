// SPDX-License-Identifier: MIT
#pragma once

#include "model/Portfolio.h"

// Normalisation of a criterion column and the score sums of a criteria group.
// Counts are taken as given by the caller; rows and criteria outside the
// record's capacities are never touched.

namespace qdv {

// Takes WorkValues(1..sbus, k) as the ratings of criterion k: ColMax becomes
// the largest absolute rating, the group's ratings receive the values, and
// WorkValues and the group's normalised ratings the values divided by ColMax.
// A column without any non-zero rating normalises to 0.
void normaliseColumn(Portfolio& p, const GroupFields& g, int k, int sbus);

// weighted(i, k) = weight(k) x norm(i, k); score(i) = sum over k = 1..criteria.
void computeScores(const GroupFields& g, int sbus, int criteria);

} // namespace qdv
