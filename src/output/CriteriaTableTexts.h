#pragma once

#include "flow/AnalysisUi.h"
#include "model/Portfolio.h"

namespace qdv {

// The twelve column texts of the criteria table for criteria 1..CritCount:
// WorkLabels, Weights and the normalised ratings in WorkValues, one line per
// criterion ended by CrLf, numbers in "#,##0.00". SBU columns above SbuCount
// stay empty: their WorkValues belong to no SBU of this analysis.
CriteriaTableTexts criteriaTableTexts(const Portfolio& p);

} // namespace qdv
