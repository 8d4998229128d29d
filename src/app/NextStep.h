// SPDX-License-Identifier: MIT
#pragma once

#include "files/RecoveryCopy.h"

#include <QString>

#include <optional>

// What an analysis taken up again holds and the menu command that goes on
// with it, in one line, for the user who restored an unsaved analysis and
// finds the plot empty:
//   "Importance values not yet entered: Analysis - Reanalyze - Importance Values"

namespace qdv {
struct Portfolio;
}

namespace qdv::app {

// `done` are the steps of the chain done when the analysis was kept, where
// that is known; otherwise the record tells: a group's step is done when
// every SBU has its score in that group, the importance step when every SBU
// has its importance value.
QString nextStepLine(const Portfolio& record, std::optional<files::StepsDone> done);

} // namespace qdv::app
