// SPDX-License-Identifier: MIT
#pragma once

#include "model/Portfolio.h"

#include <array>

// Normalisation of a criterion column and the score sums of a criteria group.
// Counts are taken as given by the caller; rows and criteria outside the
// record's capacities are never touched.

namespace qdv::entry {

// Takes WorkValues(1..sbus, k) as the ratings of criterion k: ColMax becomes
// the largest absolute rating, the group's ratings receive the values, and
// WorkValues and the group's normalised ratings the values divided by ColMax.
// A column without any non-zero rating normalises to 0.
void normaliseColumn(Portfolio& p, const GroupFields& g, int k, int sbus);

// weighted(i, k) = weight(k) x norm(i, k); score(i) = sum over k = 1..criteria.
void computeScores(const GroupFields& g, int sbus, int criteria);

// Where the rating dialog starts a stored rating (1..5) and the importance
// dialog a stored importance value (1..100): 1 for nothing stored, else the
// value rounded halves to even within the scale.
int ratingStart(const Value& stored);
int importanceStart(const Value& stored);

// What OK of the rating dialog stores for criterion k: the positions of rows
// 1..sbus (element i is SBU i+1), each kept within 1..5, as WorkValues(i, k),
// then normaliseColumn.
void storeRatings(Portfolio& p, const GroupFields& g, int k,
                  const std::array<int, MaxSbus>& positions, int sbus);

// What OK of the importance dialog stores: ImpValue(1..sbus) from the
// positions, each kept within 1..100.
void storeImportance(Portfolio& p, const std::array<int, MaxSbus>& positions, int sbus);

} // namespace qdv::entry
