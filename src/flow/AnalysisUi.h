// SPDX-License-Identifier: MIT
#pragma once

#include "model/Portfolio.h"
#include "output/CriteriaTableTexts.h"
#include "weighting/Pairwise.h"

#include <QString>

#include <array>
#include <optional>
#include <utility>

// What the analysis chain asks of its dialogs: one call per dialog step.
// The chain (AnalysisFlow) decides and stores; an implementation only shows
// and collects. QtAnalysisUi shows the real dialogs modally; tests script the
// answers. Row arrays are 0-based: element i is row i+1 (SBU, criterion or
// pair i+1).

namespace qdv::flow {

using SbuRowTexts = std::array<QString, MaxSbus>;
using SbuRowPositions = std::array<int, MaxSbus>;
using CriterionRowTexts = std::array<QString, MaxCriteria>;
using CriterionRowPositions = std::array<int, MaxCriteria>;

class AnalysisUi {
public:
    virtual ~AnalysisUi() = default;

    // Message and input boxes (the prompts, the "Report" boxes).
    virtual QString inputBox(const QString& prompt, const QString& title,
                             const QString& defaultText) = 0;
    virtual void messageBox(const QString& prompt, int style, const QString& title) = 0;

    // SBUs: the ten boxes pre-filled; `selectLength` characters of box 1 are
    // selected. Returns the ten texts as OK left them.
    virtual SbuRowTexts editSbuLabels(const SbuRowTexts& texts, int selectLength) = 0;

    // Form9: the slider starts at `initial` (2..5). Returns CritCount, 2..5.
    virtual int chooseCriteriaCount(Group group, int initial) = 0;

    // Form4: five boxes pre-filled. Returns the five texts.
    virtual CriterionRowTexts editCriteriaLabels(const CriterionRowTexts& texts,
                                                 int selectLength) = 0;

    // Form6 for one criterion: row labels ("not used" above SbuCount) and
    // starting positions 1..5. Returns the ten positions, or nullopt on Cancel.
    virtual std::optional<SbuRowPositions> enterCriteriaValues(const QString& criterion,
                                                               const SbuRowTexts& rowLabels,
                                                               const SbuRowPositions& start) = 0;

    // Form10: starting positions 1..100. Returns the ten positions, or nullopt on Cancel.
    virtual std::optional<SbuRowPositions> enterImportance(const SbuRowTexts& rowLabels,
                                                           const SbuRowPositions& start) = 0;

    // Form11: 1 paired comparison, 2 direct input.
    virtual int chooseWeightMethod() = 0;

    // Form12 for n criteria: row labels ("Label4" for rows above n) and
    // starting positions 0..100. Returns the five positions (rows 1..n total
    // 100, the rows above are 0), or nullopt on Cancel.
    virtual std::optional<CriterionRowPositions>
    enterDirectWeights(const CriterionRowTexts& rowLabels, const CriterionRowPositions& start,
                       int n) = 0;

    // Form1: returns false on Cancel. Each press of Calc calls the calculator.
    virtual bool comparePairs(const weighting::PairwiseSetup& setup,
                              weighting::PairwiseCalculator& calculator) = 0;

    // Form2, modal.
    virtual void showCriteriaTable(const output::CriteriaTableTexts& texts) = 0;

    // Form3, modal: shows ResLabelsText..ResIVText of the record, refreshed
    // on every activation.
    virtual void showResultsModal(const Portfolio& portfolio) = 0;
    // Form3 without modality (the "Results &Table" command).
    virtual void showResultsModeless(const Portfolio& portfolio) = 0;
};

} // namespace qdv::flow
