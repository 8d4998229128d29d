// SPDX-License-Identifier: MIT
#pragma once

#include "model/Portfolio.h"
#include "output/CriteriaTableTexts.h"
#include "output/TableText.h"

// The results table and the criteria table as text tables, from the very
// texts the two windows show, so that a copy holds what the user sees, with
// the numbers in the tables' own format.

namespace qdv::output {

// The headings of the results table's four columns, left to right.
QStringList resultsHeadings();

// The results table from ResLabelsText..ResIVText: one row per line. The SBU
// labels of the record split the label column where it is exactly them, so
// that a label holding a line break stays one cell.
TextTable resultsTable(const Portfolio& p);

// "Criteria", "Weights", then the SBU columns 1..n by number, n the last
// that holds text: the columns above SbuCount are left empty by the table
// and belong to no SBU of the analysis.
TextTable criteriaTable(const CriteriaTableTexts& texts);

} // namespace qdv::output
