// SPDX-License-Identifier: MIT
#pragma once

#include "model/Portfolio.h"

namespace qdv::output {

// BuildResults: ResLabelsText, ResMAText, ResCPText and ResIVText rebuilt
// from SBUs 1..SbuCount, one line per SBU, each line ended by CrLf; scores
// and importance values in "#,##0.00".
void buildResultsTexts(Portfolio& p);

} // namespace qdv::output
