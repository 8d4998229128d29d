// SPDX-License-Identifier: MIT
#pragma once

#include "model/Portfolio.h"

#include <QString>

#include <array>

namespace qdv::output {

// The twelve column texts of the criteria table, each a run of lines ended by CrLf.
struct CriteriaTableTexts {
    QString criteria;
    QString weights;
    std::array<QString, MaxSbus> sbus; // SBU 1..10
};

// The twelve column texts of the criteria table for criteria 1..CritCount:
// WorkLabels, Weights and the normalised ratings in WorkValues, one line per
// criterion ended by CrLf, numbers in "#,##0.00". SBU columns above SbuCount
// stay empty: their WorkValues belong to no SBU of this analysis.
CriteriaTableTexts criteriaTableTexts(const Portfolio& p);

} // namespace qdv::output
