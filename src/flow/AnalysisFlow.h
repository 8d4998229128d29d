// SPDX-License-Identifier: MIT
#pragma once

#include "flow/AnalysisUi.h"
#include "model/Portfolio.h"

#include <QString>

#include <functional>

// The analysis chain: the commands of the "&Analysis" menu and the steps they
// run, in order, with the step flags and the Cancelled protocol. Every dialog
// is reached through AnalysisUi; everything stored goes into the Portfolio.

namespace qdv::flow {

class AnalysisFlow {
public:
    AnalysisFlow(Portfolio& portfolio, AnalysisUi& ui);

    void newAnalysis();
    void reanalyzeMA();
    void reanalyzeCP();
    void reanalyzeIV();
    void resultsTable();

    // Called whenever a step has stored what it asked (the name, the counts,
    // labels, a criterion's ratings, weights, scores, importance values) and
    // when a command ends, also after a cancel. It may come while a dialog is
    // up (the pairwise weights of "C&alc Consistency"), so a listener only
    // reads the record and shows nothing.
    using StepListener = std::function<void()>;
    void setStepListener(StepListener listener);

private:
    class Calculator;

    void reanalyze(qint16 maDone, qint16 cpDone, qint16 ivDone);
    // New Analysis itself; newAnalysis() also tells the listener at its end.
    void NewAnalysis();

    void RunAnalysis();
    void ContinueWithCP();
    void ContinueWithResults();
    void EnterMACriteria();
    void EnterCPCriteria();
    void EnterCriteriaCount(Group g);
    void EnterCriteriaLabels(Group g);
    void EnterCriteriaValues();
    void EnterWeights();
    void EnterDirectWeights();
    void SetUpPairwise();
    weighting::PairwiseOutcome CalculatePairs(const weighting::PairRows& rows);
    void ComputeScores(Group g);
    void ShowCriteriaTable();
    void EnterImportance();
    void BuildResults();

    SbuRowTexts sbuRowLabels() const;
    void stepStored();

    Portfolio& m_p;
    AnalysisUi& m_ui;
    StepListener m_stepStored;
};

} // namespace qdv::flow
