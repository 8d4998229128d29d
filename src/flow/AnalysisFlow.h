#pragma once

#include "flow/AnalysisUi.h"
#include "model/Portfolio.h"

#include <QString>

// The analysis chain: the commands of the "&Analysis" menu and the steps they
// run, in order, with the step flags and the Cancelled protocol. Every dialog
// is reached through AnalysisUi; everything stored goes into the Portfolio.

namespace qdv {

class AnalysisFlow {
public:
    AnalysisFlow(Portfolio& portfolio, AnalysisUi& ui);

    void newAnalysis();
    void reanalyzeMA();
    void reanalyzeCP();
    void reanalyzeIV();
    void resultsTable();

private:
    class Calculator;

    void reanalyze(qint16 maDone, qint16 cpDone, qint16 ivDone);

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
    PairwiseOutcome CalculatePairs(const PairRows& rows);
    PairwiseOutcome CalcWeights();
    void ComputeScores(Group g);
    void ShowCriteriaTable();
    void EnterImportance();
    void BuildResults();

    SbuRowTexts sbuRowLabels() const;

    Portfolio& m_p;
    AnalysisUi& m_ui;
};

} // namespace qdv
