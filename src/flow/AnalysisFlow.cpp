// SPDX-License-Identifier: MIT
#include "flow/AnalysisFlow.h"

#include "entry/Scoring.h"
#include "model/NumberFormat.h"
#include "output/CriteriaTableTexts.h"
#include "output/ResultsTexts.h"
#include "weighting/Consistency.h"
#include "weighting/PowerIteration.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qdv {

namespace {

// Runs the analysis as a chain of dialogs over one Portfolio. A step takes its starting values
// from the record, asks through AnalysisUi, clamps the answer, stores it and tells the listener.
// RunAnalysis skips the parts whose Done flag is 1, and the reanalyze commands choose a part by
// setting these flags. Cancelled is the shared stop signal: it is cleared before a step and tested
// after it, and what earlier steps stored remains. Several steps take no group argument and ask
// the record for its current group instead.
const QString NotUsed = QStringLiteral("not used");

// Rows count from 1 and the arrays from 0; row 0 would wrap to a huge index.
std::size_t at(int row) {
    return static_cast<std::size_t>(row - 1);
}

// Slider start for a stored value: the low end for nothing stored (0, empty,
// negative), else the value rounded halves to even and kept within the
// slider's range, so a damaged record cannot push a slider off its scale.
int sliderStart(double stored, int lo, int hi) {
    // Written as a negation so that NaN also lands on the low end.
    if (!(stored > 0.0))
        return lo;
    const auto rounded = round16(stored);
    // A positive value that does not fit 16 bits belongs at the high end. With a range of 1 to 5,
    // 2.5 starts at 2, 7 at 5, and 40000 at 5 by this line.
    if (!rounded)
        return hi;
    return std::clamp<int>(*rounded, lo, hi);
}

// Length of a text without its leading and trailing blanks.
int trimmedLength(const QString& text) {
    // The first < last test stops both loops on an all-blank text, which gives 0. For "  ab "
    // first ends at 2 and last at 4, so the length is 2.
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
        PairwiseOutcome outcome = m_flow.CalculatePairs(rows);
        // Kept here because the dialog fetches the advice by a separate call after calculate(); it
        // stays until the next calculation replaces it.
        m_advice = std::move(outcome.advice);
        return outcome.coefficient;
    }
    ConsistencyAdvice advice() const override { return m_advice; }

private:
    AnalysisFlow& m_flow;
    ConsistencyAdvice m_advice;
};

AnalysisFlow::AnalysisFlow(Portfolio& portfolio, AnalysisUi& ui) : m_p(portfolio), m_ui(ui) {}

void AnalysisFlow::setStepListener(StepListener listener) {
    m_stepStored = std::move(listener);
}

void AnalysisFlow::stepStored() {
    if (m_stepStored)
        m_stepStored();
}

// ---- Commands -------------------------------------------------------------

void AnalysisFlow::newAnalysis() {
    // NewAnalysis returns early in several places; telling the listener out here covers each of
    // them.
    NewAnalysis();
    stepStored();
}

void AnalysisFlow::NewAnalysis() {
    // Set first, because the prompts below and the weights report in CalcWeights break their lines
    // with it. The flags are cleared before any question, so even giving up at the name leaves all
    // three parts marked as not done.
    m_p.CrLf = QStringLiteral("\r\n");
    m_p.MADone = 0;
    m_p.CPDone = 0;
    m_p.IVDone = 0;

    const QString name =
        m_ui.inputBox(QStringLiteral("Company/") + m_p.CrLf + QStringLiteral("Receiving Country"),
                      QStringLiteral("Input Name"), m_p.CompanyDest);
    // An empty answer ends the command and keeps the stored name.
    if (name.isEmpty())
        return;
    m_p.CompanyDest = name;
    stepStored();

    double count = 0.0;
    // Repeats until the count lies in 1 to 10: 12, 0.5 and -3 ask again, while 0 ends the command
    // with the new name already stored.
    do {
        count = val(m_ui.inputBox(QStringLiteral("Number of SBUs/BRANDS/") + m_p.CrLf +
                                      QStringLiteral("MARKETS (max. 10)"),
                                  QStringLiteral("Please enter ..."), str(m_p.SbuCount)));
        if (count == 0.0)
            return;
    } while (count > 10.0 || count < 1.0);
    // Fractions pass the loop, so 2.5 is stored as 2.
    m_p.SbuCount = round16(count).value_or(1); // 1..10 here, always representable
    stepStored();

    SbuRowTexts texts;
    for (int k = 1; k <= MaxSbus; ++k)
        texts[at(k)] = k > m_p.SbuCount ? NotUsed : m_p.SbuLabels(k);
    const SbuRowTexts entered = m_ui.editSbuLabels(texts, trimmedLength(m_p.SbuLabels(1)));
    // All rows are written back, including those beyond the count, which take whatever the dialog
    // returns for them. EnterCriteriaLabels differs: it stores only the rows in use.
    for (int k = 1; k <= MaxSbus; ++k)
        m_p.SbuLabels(k) = entered[at(k)];
    stepStored();

    m_p.Cancelled = false;
    RunAnalysis();
}

// A 1 marks a part as done whether or not it ever ran, so just the part given 0 is asked again.
// After a cancel that flag stays 0.
void AnalysisFlow::reanalyze(qint16 maDone, qint16 cpDone, qint16 ivDone) {
    m_p.MADone = maDone;
    m_p.CPDone = cpDone;
    m_p.IVDone = ivDone;
    m_p.Cancelled = false;
    RunAnalysis();
    stepStored();
}

// Asks the MA part and shows its table; with both other flags at 1, RunAnalysis then returns
// without building the results.
void AnalysisFlow::reanalyzeMA() {
    reanalyze(0, 1, 1);
}
// Skips the MA part, asks the CP part, passes over the importance values and ends with the
// results.
void AnalysisFlow::reanalyzeCP() {
    reanalyze(1, 0, 1);
}
// Goes straight to the importance values and then the results.
void AnalysisFlow::reanalyzeIV() {
    reanalyze(1, 1, 0);
}

// Looks at no Done flag: the table is built from whatever the record holds now.
void AnalysisFlow::resultsTable() {
    m_p.Cancelled = false;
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
        ComputeScores(Group::MA);
        m_p.Cancelled = false;
        ShowCriteriaTable();
        if (m_p.Cancelled)
            return;
        // Set last, so a cancel during entry leaves the part to be done again.
        m_p.MADone = 1;
    }
    if (m_p.CPDone == 1) {
        // Reached with everything done when only the MA part was to be repeated.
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
    ContinueWithResults();
}

void AnalysisFlow::ContinueWithResults() {
    // The importance values are asked only when open, but the results are rebuilt on every pass,
    // since an earlier part may have changed.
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
    // The MA part leaves scores and table to RunAnalysis; this part does both itself. The scores
    // need the ratings and weights just entered, hence the cancel test before them.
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
    // The answer is clamped again, so the stored count is 2 to MaxCriteria whatever the dialog
    // returns. CritCount must agree with the group's count, because CalcWeights takes the size of
    // the matrix from it.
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
    // Starts at 2 because the first criterion is always in use.
    for (int k = 2; k <= MaxCriteria; ++k)
        if (n < k)
            texts[at(k)] = NotUsed;
    const CriterionRowTexts entered = m_ui.editCriteriaLabels(texts, trimmedLength(f.Labels(1)));
    for (int k = 1; k <= MaxCriteria; ++k)
        m_p.WorkLabels(k) = entered[at(k)];
    // Only the first n labels reach the group. With n = 3 the stored labels 4 and 5 survive the
    // "not used" texts and reappear when the count is raised.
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
    // Without a current group there are no ratings to ask for, so only the choice of weights
    // remains.
    if (!m_p.hasCurrentGroup()) {
        m_p.Cancelled = false;
        EnterWeights();
        return;
    }
    GroupFields f = m_p.group(m_p.currentGroup());
    const int n = rowsWithin(f.Count, MaxCriteria);
    const int sbus = sbuRows(m_p);
    m_p.CritCount = static_cast<qint16>(n);
    // A criterion compared with itself counts 1; fillComparisonMatrix is later handed this same
    // matrix.
    for (int k = 1; k <= n; ++k)
        m_p.PairMatrix(k, k) = 1.0f;

    const SbuRowTexts labels = sbuRowLabels();
    for (int k = 1; k <= n; ++k) {
        // Cleared for each criterion, so that no maximum carries over from the previous column.
        m_p.ColMax = 0.0;
        SbuRowPositions start;
        start.fill(1);
        for (int i = 1; i <= sbus; ++i)
            start[at(i)] = sliderStart(f.Values(i, k).toDouble(), 1, 5);
        m_p.Cancelled = false;
        const auto positions = m_ui.enterCriteriaValues(f.Labels(k), labels, start);
        // The criteria rated before this one are already stored and stay; column k is left
        // untouched.
        if (!positions) {
            m_p.Cancelled = true;
            return;
        }
        for (int i = 1; i <= sbus; ++i)
            m_p.WorkValues(i, k) = std::clamp((*positions)[at(i)], 1, 5);
        normaliseColumn(m_p, f, k, sbus);
        stepStored();
    }
    m_p.Cancelled = false;
    // Cancelled may be set again in there; the callers test it after this method returns.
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
    // Only 2 means direct weights; any other answer leads to the paired comparisons.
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
    // Rows beyond n keep this text; n goes to the dialog along with the labels.
    labels.fill(QStringLiteral("Label4"));
    CriterionRowPositions start;
    start.fill(0);
    for (int k = 1; k <= n; ++k) {
        labels[at(k)] = f.Labels(k);
        // 100 x weight in the precision the weight is held in.
        const Value& w = f.Weights(k);
        start[at(k)] =
            sliderStart(w.isSingle() ? double(100.0f * w.toFloat()) : 100.0 * w.toDouble(), 0, 100);
    }
    m_p.Cancelled = false;
    const auto positions = m_ui.enterDirectWeights(labels, start, n);
    if (!positions) {
        m_p.Cancelled = true;
        return;
    }
    // Position 35 becomes 0.35. The weights are stored as chosen and are not scaled here to add up
    // to 1.
    for (int k = 1; k <= n; ++k)
        f.Weights(k) =
            Value::single(static_cast<float>(std::clamp((*positions)[at(k)], 0, 100)) / 100.0f);
    stepStored();
}

void AnalysisFlow::SetUpPairwise() {
    if (!m_p.hasCurrentGroup())
        return;
    GroupFields f = m_p.group(m_p.currentGroup());
    const int n = rowsWithin(f.Count, MaxCriteria);
    PairwiseSetup setup;
    setup.pairs = pairCount(n);
    for (int p = 1; p <= setup.pairs; ++p)
        setup.rows[at(p)].firstSelected = f.Dir(p).isTrue();
    for (int p = setup.pairs + 1; p <= MaxPairs; ++p) {
        setup.first[at(p)] = NotUsed;
        setup.second[at(p)] = NotUsed;
    }
    for (int p = 1; p <= setup.pairs; ++p) {
        const auto [i, j] = pairCriteria(n, p);
        setup.first[at(p)] = f.Labels(i);
        setup.second[at(p)] = f.Labels(j);
        PairRow& row = setup.rows[at(p)];
        // The slider shows only the strength, 1 to 9; the direction comes from Dir above. A stored
        // 5 and a stored 0.2 both start at 5, while 0, 1 and negative values stay at 1.
        row.position = 1;
        const double v = f.Pair(p).toDouble();
        if (v > 0.0 && v < 1.0)
            row.position = sliderStart(1.0 / v, 1, 9);
        else if (v > 1.0)
            row.position = sliderStart(v, 1, 9);
    }
    Calculator calculator(*this);
    m_p.Cancelled = false;
    // The dialog may call the calculator while it is up, which stores pairs and weights at once.
    // Leaving it by cancel afterwards stops the chain but does not take them back.
    if (!m_ui.comparePairs(setup, calculator))
        m_p.Cancelled = true;
}

PairwiseOutcome AnalysisFlow::CalculatePairs(const PairRows& rows) {
    if (!m_p.hasCurrentGroup())
        return format(0.0, QStringLiteral("0.000"));
    GroupFields f = m_p.group(m_p.currentGroup());
    const int n = rowsWithin(f.Count, MaxCriteria);
    for (int p = 1; p <= pairCount(n); ++p) {
        const PairRow& row = rows[at(p)];
        const int s = std::clamp(row.position, 1, 9);
        f.Dir(p) = Value::truth(row.firstSelected);
        // Position 5 is stored as 5 when the first criterion is preferred and as 0.2 when the
        // second is; SetUpPairwise inverts this.
        f.Pair(p) = row.firstSelected ? Value::single(static_cast<float>(s))
                                      : Value::single(1.0f / static_cast<float>(s));
    }
    // The matrix has to be filled from the new pairs before CalcWeights iterates on it.
    fillComparisonMatrix(m_p.PairMatrix, n, f.Pair);
    m_p.Cancelled = false;
    return CalcWeights();
}

PairwiseOutcome AnalysisFlow::CalcWeights() {
    const int n = rowsWithin(m_p.CritCount, MaxCriteria);
    // The weights come back in m_p.Weights and the consistency in the result. The loop below
    // copies the weights into the group, from where ShowCriteriaTable reads them again.
    const PowerIterationResult r = powerIterate(m_p.PairMatrix, n, m_p.Weights, m_p.PrevWeights);
    ConsistencyAdvice advice;
    if (m_p.hasCurrentGroup()) {
        GroupFields f = m_p.group(m_p.currentGroup());
        for (int k = 1; k <= n; ++k)
            f.Weights(k) = Value::single(m_p.Weights(k));
        advice = consistencyAdvice(n, r.consistency, f.Labels, m_p.PairMatrix, m_p.Weights);
    }
    // Stored before the reports: a Cancel after them keeps these weights.
    stepStored();
    const QString pattern = QStringLiteral("#,##0.00");
    QString report = QStringLiteral("Ratio-scaled weights are:") + m_p.CrLf;
    for (int k = 1; k <= n; ++k)
        report += QStringLiteral("       ") + format(m_p.Weights(k), pattern) + m_p.CrLf;
    m_ui.messageBox(report, 0, QStringLiteral("Report"));
    m_ui.messageBox(QStringLiteral("Consistency of your paired comparison matrix = ") +
                        format(r.consistency, pattern),
                    0, QStringLiteral("Report"));
    // The dialog gets three decimals where the report shows two: 0.0372 reads 0.04 in the message
    // and 0.037 here.
    return {format(r.consistency, QStringLiteral("0.000")), advice};
}

// ---- Tables ---------------------------------------------------------------

void AnalysisFlow::ShowCriteriaTable() {
    if (m_p.hasCurrentGroup()) {
        GroupFields f = m_p.group(m_p.currentGroup());
        // EnterDirectWeights writes to the group alone, so without this copy m_p.Weights could
        // still hold the result of an earlier calculation when the table texts are made from the
        // record.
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
    // Rows beyond the count start at 1 and are not read back afterwards.
    start.fill(1);
    for (int i = 1; i <= sbus; ++i)
        start[at(i)] = sliderStart(m_p.ImpValue(i).toDouble(), 1, 100);
    const auto positions = m_ui.enterImportance(sbuRowLabels(), start);
    // A cancel leaves both the stored values and IVDone as they were, so the next run asks again.
    if (!positions) {
        m_p.Cancelled = true;
        return;
    }
    for (int i = 1; i <= sbus; ++i)
        m_p.ImpValue(i) = Value::number(std::clamp((*positions)[at(i)], 1, 100));
    m_p.IVDone = 1;
    stepStored();
}

void AnalysisFlow::BuildResults() {
    // Works on the record itself, which the callers then hand to the results window; it therefore
    // has to run before either way of showing them.
    buildResultsTexts(m_p);
}

} // namespace qdv
