// SPDX-License-Identifier: MIT
#pragma once

#include "model/Portfolio.h"
#include "weighting/Consistency.h"

#include <QString>

#include <array>
#include <utility>

// What the pairwise comparison dialog shows and hands back, row by row, and
// the calculation behind its "C&alc Consistency" button. Row arrays are
// 0-based: element p is pair p+1.

namespace qdv::weighting {

// One row of the pairwise comparison dialog.
struct PairRow {
    bool firstSelected = true; // Option1 selected, else Option2
    int position = 1;          // slider 1..9
    friend bool operator==(const PairRow&, const PairRow&) = default;
};
using PairRows = std::array<PairRow, MaxPairs>;

struct PairwiseSetup {
    int pairs = 0;                        // m = n(n-1)/2
    std::array<QString, MaxPairs> first;  // Option1 captions ("not used" above m)
    std::array<QString, MaxPairs> second; // Option2 captions ("not used" above m)
    PairRows rows;                        // selections and slider positions
};

// The "C&alc Consistency" button of the pairwise dialog: stores the rows'
// judgements, computes and reports the weights, and returns the text for the
// consistency label (pattern "0.000").
class PairwiseCalculator {
public:
    virtual ~PairwiseCalculator() = default;
    virtual QString calculate(const PairRows& rows) = 0;
    // What the last calculation found about the matrix's consistency, for the
    // labels beside the coefficient; empty before the first one.
    virtual ConsistencyAdvice advice() const { return {}; }
};

// What one press of "C&alc Consistency" shows: the coefficient text and the
// advice beside it. A bare coefficient text converts to one without advice.
struct PairwiseOutcome {
    PairwiseOutcome(QString coefficientText = {}, ConsistencyAdvice consistency = {})
        : coefficient(std::move(coefficientText)), advice(std::move(consistency)) {}
    QString coefficient;
    ConsistencyAdvice advice;
};

} // namespace qdv::weighting
