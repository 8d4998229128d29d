// SPDX-License-Identifier: MIT
#include "flow/AnalysisFlow.h"

#include "entry/Scoring.h"
#include "model/NumberFormat.h"
#include "output/CriteriaTableTexts.h"
#include "output/ResultsTexts.h"
#include "weighting/Consistency.h"
#include "weighting/PowerIteration.h"
#include "weighting/WeightSteps.h"

#include <algorithm>
#include <utility>

namespace qdv::flow {

using entry::computeScores;
using entry::importanceStart;
using entry::ratingStart;
using entry::storeImportance;
using entry::storeRatings;
using output::buildResultsTexts;
using output::criteriaTableTexts;
using output::CriteriaTableTexts;
using weighting::calculatePairs;
using weighting::consistencyAdvice;
using weighting::ConsistencyAdvice;
using weighting::consistencyReport;
using weighting::directWeightStart;
using weighting::PairRows;
using weighting::PairwiseCalculator;
using weighting::PairwiseOutcome;
using weighting::pairwiseSetup;
using weighting::PairwiseSetup;
using weighting::PowerIterationResult;
using weighting::storeDirectWeights;
using weighting::weightsReport;

namespace {

// Drives the analysis from dialog answers to the portfolio: a step takes its starting values from
// the record, asks AnalysisUi, stores the answer and calls stepStored. RunAnalysis handles the MA
// group, then control passes through ContinueWithCP and ContinueWithResults, with a done flag of 0
// selecting a part and 1 skipping it. A cancelled step sets m_p.Cancelled and returns; its callers
// test the flag and unwind, and it is cleared again before the next step. Rating, weight and table
// steps take no group argument but work on the portfolio's current group.
const QString NotUsed = QStringLiteral("not used");

// Turns a 1-based row into an array index: row 1 gives 0, row 10 gives 9. Row 0 must not be
// passed, as the unsigned result would wrap to a huge index.
std::size_t at(int row) {
    return static_cast<std::size_t>(row - 1);
}

// Length of a text without its leading and trailing blanks.
int trimmedLength(const QString& text) {
    // Only spaces count as blanks. For "  ab " first stops at 2 and last at 4, giving 2; a text of
    // spaces only gives 0, because first runs up to last.
    int first = 0;
    int last = int(text.size());
    while (first < last && text[first] == QLatin1Char(' '))
        ++first;
    while (last > first && text[last - 1] == QLatin1Char(' '))
        --last;
    return last - first;
}

int sbuRows(const Portfolio& p) {
    return rowsWithin(p.SbuCount, MaxSbus);
}

} // namespace

// The "C&alc Consistency" button of the pairwise dialog.
class AnalysisFlow::Calculator : public PairwiseCalculator {
public:
    explicit Calculator(AnalysisFlow& flow) : m_flow(flow) {}
    QString calculate(const PairRows& rows) override {
        // Runs while the pairwise dialog is still open. The advice is kept aside because this call
        // can return only the coefficient text, so advice() belongs to the latest calculate().
        PairwiseOutcome outcome = m_flow.CalculatePairs(rows);
        m_advice = std::move(outcome.advice);
        return outcome.coefficient;
    }
    ConsistencyAdvice advice() const override { return m_advice; }

private:
    AnalysisFlow& m_flow;
    ConsistencyAdvice m_advice;
};

// Only references are kept, so the portfolio and the dialogs must outlive the flow.
AnalysisFlow::AnalysisFlow(Portfolio& portfolio, AnalysisUi& ui) : m_p(portfolio), m_ui(ui) {}

void AnalysisFlow::setStepListener(StepListener listener) {
    m_stepStored = std::move(listener);
}

void AnalysisFlow::stepStored() {
    // Without a listener the function object is empty, and calling it would throw
    // std::bad_function_call.
    if (m_stepStored)
        m_stepStored();
}

// ---- Commands -------------------------------------------------------------

void AnalysisFlow::newAnalysis() {
    // NewAnalysis has several early returns; notifying out here covers them all.
    NewAnalysis();
    stepStored();
}

void AnalysisFlow::NewAnalysis() {
    m_p.CrLf = QStringLiteral("\r\n");
    // Three zeros make RunAnalysis go through the whole chain. They are set before the first
    // prompt, so leaving at the name box still leaves every part marked as not done.
    m_p.MADone = 0;
    m_p.CPDone = 0;
    m_p.IVDone = 0;

    const QString name =
        m_ui.inputBox(QStringLiteral("Company/") + m_p.CrLf + QStringLiteral("Receiving Country"),
                      QStringLiteral("Input Name"), m_p.CompanyDest);
    // An empty answer ends the command with the stored name unchanged.
    if (name.isEmpty())
        return;
    m_p.CompanyDest = name;
    stepStored();

    double count = 0.0;
    do {
        count = val(m_ui.inputBox(QStringLiteral("Number of SBUs/BRANDS/") + m_p.CrLf +
                                      QStringLiteral("MARKETS (max. 10)"),
                                  QStringLiteral("Please enter ..."), str(m_p.SbuCount)));
        // Zero is the way out and leaves SbuCount as it was. Other values outside 1 to 10 ask
        // again: 12 and 0.5 both repeat the prompt.
        if (count == 0.0)
            return;
    } while (count > 10.0 || count < 1.0);
    m_p.SbuCount = round16(count).value_or(1); // 1..10 here, always representable
    stepStored();

    SbuRowTexts texts;
    // With a count of 3, rows 4 to 10 are offered as "not used" instead of their stored labels.
    // All ten rows are stored below, so the earlier labels of those rows are not kept.
    for (int k = 1; k <= MaxSbus; ++k)
        texts[at(k)] = k > m_p.SbuCount ? NotUsed : m_p.SbuLabels(k);
    const SbuRowTexts entered = m_ui.editSbuLabels(texts, trimmedLength(m_p.SbuLabels(1)));
    for (int k = 1; k <= MaxSbus; ++k)
        m_p.SbuLabels(k) = entered[at(k)];
    stepStored();

    m_p.Cancelled = false;
    RunAnalysis();
}

// Overwrites all three flags, whatever was done before. After a cancel the selected part keeps its
// 0.
void AnalysisFlow::reanalyze(qint16 maDone, qint16 cpDone, qint16 ivDone) {
    m_p.MADone = maDone;
    m_p.CPDone = cpDone;
    m_p.IVDone = ivDone;
    m_p.Cancelled = false;
    RunAnalysis();
    stepStored();
}

void AnalysisFlow::reanalyzeMA() {
    // MA alone is entered again: with CP and IV both marked done, RunAnalysis returns after the MA
    // table without building or showing the results.
    reanalyze(0, 1, 1);
}
void AnalysisFlow::reanalyzeCP() {
    // MA is skipped and CP entered; the importance step is passed over, then the results are built
    // and shown.
    reanalyze(1, 0, 1);
}
void AnalysisFlow::reanalyzeIV() {
    // RunAnalysis goes straight to ContinueWithResults, which asks for the importance values and
    // then shows the results.
    reanalyze(1, 1, 0);
}

void AnalysisFlow::resultsTable() {
    m_p.Cancelled = false;
    // The results table shows texts held in the record, so they are built before it opens.
    BuildResults();
    m_ui.showResultsModeless(m_p);
}

// ---- The chain ------------------------------------------------------------

void AnalysisFlow::RunAnalysis() {
    if (m_p.MADone == 0) {
        m_p.Cancelled = false;
        EnterMACriteria();
        if (m_p.Cancelled)
            return;
        // Needs the ratings and weights that EnterMACriteria has just collected. The CP
        // counterpart is called inside EnterCPCriteria.
        ComputeScores(Group::MA);
        m_p.Cancelled = false;
        ShowCriteriaTable();
        if (m_p.Cancelled)
            return;
        // Set only after the last MA step, so a cancel on the way leaves MA to be done again.
        m_p.MADone = 1;
    }
    if (m_p.CPDone == 1) {
        if (m_p.IVDone == 1)
            return;
        m_p.Cancelled = false;
        ContinueWithResults();
        return;
    }
    m_p.Cancelled = false;
    ContinueWithCP();
}

void AnalysisFlow::ContinueWithCP() {
    if (m_p.CPDone == 0) {
        m_p.Cancelled = false;
        EnterCPCriteria();
        if (m_p.Cancelled)
            return;
    }
    // Reached with CP complete; a cancelled CP entry has returned above, so neither importance nor
    // results follow it.
    ContinueWithResults();
}

void AnalysisFlow::ContinueWithResults() {
    if (m_p.IVDone == 0) {
        m_p.Cancelled = false;
        EnterImportance();
        if (m_p.Cancelled)
            return;
    }
    m_p.Cancelled = false;
    BuildResults();
    if (m_p.Cancelled)
        return;
    m_p.Cancelled = false;
    m_ui.showResultsModal(m_p);
}

void AnalysisFlow::EnterMACriteria() {
    EnterCriteriaCount(Group::MA);
    if (m_p.Cancelled)
        return;
    EnterCriteriaLabels(Group::MA);
    m_p.Cancelled = false;
    // Goes on to the weights after the last criterion, so its Cancelled flag covers both ratings
    // and weights.
    EnterCriteriaValues();
}

void AnalysisFlow::EnterCPCriteria() {
    EnterCriteriaCount(Group::CP);
    if (m_p.Cancelled)
        return;
    EnterCriteriaLabels(Group::CP);
    m_p.Cancelled = false;
    EnterCriteriaValues();
    if (m_p.Cancelled)
        return;
    ComputeScores(Group::CP);
    m_p.Cancelled = false;
    ShowCriteriaTable();
    if (!m_p.Cancelled)
        m_p.CPDone = 1;
}

// ---- Counts and labels ----------------------------------------------------

void AnalysisFlow::EnterCriteriaCount(Group g) {
    GroupFields f = m_p.group(g);
    // The slider offers 2..5; a larger stored count (damaged file) starts at 5.
    const int initial = std::min<int>(std::max<int>(2, f.Count), MaxCriteria);
    m_p.Cancelled = false;
    const int chosen = m_ui.chooseCriteriaCount(g, initial);
    // The answer is clamped again, so a dialog returning 7 stores 5. The working count and the
    // group's own count are set together to stay equal.
    m_p.CritCount = static_cast<qint16>(std::clamp(chosen, 2, MaxCriteria));
    f.Count = m_p.CritCount;
    stepStored();
}

void AnalysisFlow::EnterCriteriaLabels(Group g) {
    GroupFields f = m_p.group(g);
    const int n = rowsWithin(f.Count, MaxCriteria);
    CriterionRowTexts texts;
    for (int k = 1; k <= MaxCriteria; ++k)
        texts[at(k)] = f.Labels(k);
    // Starts at row 2, so row 1 keeps its label whatever the count is.
    for (int k = 2; k <= MaxCriteria; ++k)
        if (n < k)
            texts[at(k)] = NotUsed;
    const CriterionRowTexts entered = m_ui.editCriteriaLabels(texts, trimmedLength(f.Labels(1)));
    // WorkLabels takes all five texts, the group only the first n. With n = 3 the group's labels 4
    // and 5 survive, and "not used" does not replace them.
    for (int k = 1; k <= MaxCriteria; ++k)
        m_p.WorkLabels(k) = entered[at(k)];
    for (int k = 1; k <= n; ++k)
        f.Labels(k) = m_p.WorkLabels(k);
    stepStored();
}

// ---- Ratings and scores ---------------------------------------------------

SbuRowTexts AnalysisFlow::sbuRowLabels() const {
    SbuRowTexts labels;
    for (int i = 1; i <= MaxSbus; ++i)
        labels[at(i)] = i <= m_p.SbuCount ? m_p.SbuLabels(i) : NotUsed;
    return labels;
}

void AnalysisFlow::EnterCriteriaValues() {
    // With no current group there is nothing to rate. The weight method is still asked, but both
    // weight steps then return at once.
    if (!m_p.hasCurrentGroup()) {
        m_p.Cancelled = false;
        EnterWeights();
        return;
    }
    GroupFields f = m_p.group(m_p.currentGroup());
    const int n = rowsWithin(f.Count, MaxCriteria);
    const int sbus = sbuRows(m_p);
    // CalculatePairs later takes its number of criteria from CritCount, so it is brought in line
    // with the bounded count here.
    m_p.CritCount = static_cast<qint16>(n);
    // The diagonal compares each criterion with itself, which is always equal importance.
    for (int k = 1; k <= n; ++k)
        m_p.PairMatrix(k, k) = 1.0f;

    const SbuRowTexts labels = sbuRowLabels();
    for (int k = 1; k <= n; ++k) {
        m_p.ColMax = 0.0;
        SbuRowPositions start;
        // Rows beyond the SBU count keep 1, the lowest position the dialog accepts.
        start.fill(1);
        for (int i = 1; i <= sbus; ++i)
            start[at(i)] = ratingStart(f.Values(i, k));
        m_p.Cancelled = false;
        const auto positions = m_ui.enterCriteriaValues(f.Labels(k), labels, start);
        if (!positions) {
            // Earlier criteria are already stored: a cancel at criterion 3 keeps the new ratings
            // of 1 and 2 and skips the weights.
            m_p.Cancelled = true;
            return;
        }
        storeRatings(m_p, f, k, *positions, sbus);
        stepStored();
    }
    m_p.Cancelled = false;
    EnterWeights();
}

void AnalysisFlow::ComputeScores(Group g) {
    GroupFields f = m_p.group(g);
    computeScores(f, m_p.SbuCount, f.Count);
    stepStored();
}

// ---- Weights --------------------------------------------------------------

void AnalysisFlow::EnterWeights() {
    m_p.WeightMethod = m_ui.chooseWeightMethod();
    // Every value other than 2 leads to the paired comparison.
    if (m_p.WeightMethod == 2) {
        EnterDirectWeights();
        return;
    }
    SetUpPairwise();
}

void AnalysisFlow::EnterDirectWeights() {
    if (!m_p.hasCurrentGroup())
        return;
    GroupFields f = m_p.group(m_p.currentGroup());
    const int n = rowsWithin(f.Count, MaxCriteria);
    CriterionRowTexts labels;
    labels.fill(QStringLiteral("Label4"));
    CriterionRowPositions start;
    // Rows above n stay at 0 and add nothing to the total of 100 the dialog keeps.
    start.fill(0);
    for (int k = 1; k <= n; ++k) {
        labels[at(k)] = f.Labels(k);
        start[at(k)] = directWeightStart(f.Weights(k));
    }
    m_p.Cancelled = false;
    const auto positions = m_ui.enterDirectWeights(labels, start, n);
    if (!positions) {
        // Returning before the store leaves the group's previous weights in place.
        m_p.Cancelled = true;
        return;
    }
    storeDirectWeights(f.Weights, *positions, n);
    stepStored();
}

void AnalysisFlow::SetUpPairwise() {
    if (!m_p.hasCurrentGroup())
        return;
    GroupFields f = m_p.group(m_p.currentGroup());
    const PairwiseSetup setup = pairwiseSetup(f.Count, f.Labels, f.Dir, f.Pair);
    // Lives on the stack, so comparePairs may use it only until it returns.
    Calculator calculator(*this);
    m_p.Cancelled = false;
    if (!m_ui.comparePairs(setup, calculator))
        m_p.Cancelled = true;
}

PairwiseOutcome AnalysisFlow::CalculatePairs(const PairRows& rows) {
    // The zero text becomes an outcome with default advice; nothing is calculated or stored.
    if (!m_p.hasCurrentGroup())
        return format(0.0, QStringLiteral("0.000"));
    m_p.Cancelled = false;
    const Group g = m_p.currentGroup();
    // Must come first: the advice and the weights report below read the matrix and weights from
    // the record this call works on.
    const PowerIterationResult r = calculatePairs(m_p, g, rows);
    const int n = rowsWithin(m_p.CritCount, MaxCriteria);
    const ConsistencyAdvice advice =
        consistencyAdvice(n, r.consistency, m_p.group(g).Labels, m_p.PairMatrix, m_p.Weights);
    // Stored before the reports: a Cancel after them keeps these weights.
    stepStored();
    m_ui.messageBox(weightsReport(m_p.Weights, n, m_p.CrLf), 0, QStringLiteral("Report"));
    m_ui.messageBox(consistencyReport(r.consistency), 0, QStringLiteral("Report"));
    return {format(r.consistency, QStringLiteral("0.000")), advice};
}

// ---- Tables ---------------------------------------------------------------

void AnalysisFlow::ShowCriteriaTable() {
    if (m_p.hasCurrentGroup()) {
        GroupFields f = m_p.group(m_p.currentGroup());
        // The table texts are built from the whole record, so the group's count and weights are
        // copied to the working fields first. Direct input stores into the group's weights only,
        // and the working array could still hold values from an earlier calculation.
        m_p.CritCount = f.Count;
        for (int k = 1; k <= rowsWithin(f.Count, MaxCriteria); ++k)
            m_p.Weights(k) = f.Weights(k).toFloat();
    }
    const CriteriaTableTexts texts = criteriaTableTexts(m_p);
    m_p.Cancelled = false;
    m_ui.showCriteriaTable(texts);
}

void AnalysisFlow::EnterImportance() {
    if (m_p.IVDone == 1)
        return;
    m_p.Cancelled = false;
    const int sbus = sbuRows(m_p);
    SbuRowPositions start;
    // Positions run from 1 to 100, so unused rows start at the lowest one.
    start.fill(1);
    for (int i = 1; i <= sbus; ++i)
        start[at(i)] = importanceStart(m_p.ImpValue(i));
    const auto positions = m_ui.enterImportance(sbuRowLabels(), start);
    if (!positions) {
        m_p.Cancelled = true;
        return;
    }
    storeImportance(m_p, *positions, sbus);
    // Set before stepStored, so the listener sees the values and the flag together. A cancel
    // returns above with IVDone still 0.
    m_p.IVDone = 1;
    stepStored();
}

void AnalysisFlow::BuildResults() {
    buildResultsTexts(m_p);
}

} // namespace qdv::flow
