// SPDX-License-Identifier: MIT
#include "flow/ScriptedAnalysisUi.h"

namespace qdv::test {

using namespace flow;
using namespace output;
using namespace weighting;

namespace {

// Hands out the next scripted answer, or nullopt once the queue has run dry, and leaves the
// fallback to the caller's value_or. For a queue of optionals the result is nested: an empty outer
// optional means nothing was scripted, an empty inner one is a scripted Cancel.
template <typename T> std::optional<T> take(std::deque<T>& queue) {
    if (queue.empty())
        return std::nullopt;
    // Moved out first, because pop_front destroys the element that front() refers to.
    T front = std::move(queue.front());
    queue.pop_front();
    return front;
}

// Takes copies of the texts, so a later change to the portfolio does not alter what was recorded
// as shown.
ResultsShown results(const Portfolio& p, bool modal) {
    return {modal, p.ResLabelsText, p.ResMAText, p.ResCPText, p.ResIVText};
}

} // namespace

// Fills the whole array with rest and then overwrites it from the front: sbuPositions({5, 5, 5})
// gives three fives followed by ones. The list must not be longer than the array.
SbuRowPositions sbuPositions(std::initializer_list<int> first, int rest) {
    SbuRowPositions r;
    r.fill(rest);
    std::size_t i = 0;
    for (int v : first)
        r[i++] = v;
    return r;
}

CriterionRowPositions criterionPositions(std::initializer_list<int> first, int rest) {
    CriterionRowPositions r;
    r.fill(rest);
    std::size_t i = 0;
    for (int v : first)
        r[i++] = v;
    return r;
}

namespace {
template <typename Rows> Rows notUsedBut(const QStringList& first) {
    Rows t;
    t.fill(QStringLiteral("not used"));
    // Stops at the shorter of the two, so labels beyond the last row are dropped.
    for (qsizetype i = 0; i < first.size() && i < qsizetype(t.size()); ++i)
        t[std::size_t(i)] = first[i];
    return t;
}
} // namespace

SbuRowTexts sbuTexts(const QStringList& first) {
    return notUsedBut<SbuRowTexts>(first);
}

CriterionRowTexts criterionTexts(const QStringList& first) {
    return notUsedBut<CriterionRowTexts>(first);
}

// There is no filler value here: rows after the given ones stay as PairRows constructs them. The
// list must fit the array.
PairRows pairRows(std::initializer_list<PairRow> first) {
    PairRows r;
    std::size_t i = 0;
    for (const PairRow& row : first)
        r[i++] = row;
    return r;
}

QString ScriptedAnalysisUi::inputBox(const QString& prompt, const QString& title,
                                     const QString& defaultText) {
    calls << QStringLiteral("input");
    shownInputs.push_back({prompt, title, defaultText});
    // An unscripted box answers with an empty string and not with defaultText; a test that wants
    // the default taken has to script it.
    return take(inputs).value_or(QString());
}

void ScriptedAnalysisUi::messageBox(const QString& prompt, int style, const QString& title) {
    calls << QStringLiteral("message");
    messages.push_back({prompt, style, title});
}

SbuRowTexts ScriptedAnalysisUi::editSbuLabels(const SbuRowTexts& texts, int selectLength) {
    calls << QStringLiteral("SBUs");
    shownSbuLabels.push_back(texts);
    shownSbuSelect.push_back(selectLength);
    return take(sbuLabels).value_or(texts);
}

int ScriptedAnalysisUi::chooseCriteriaCount(Group group, int initial) {
    calls << QStringLiteral("Form9");
    shownCounts.emplace_back(group, initial);
    return take(counts).value_or(initial);
}

CriterionRowTexts ScriptedAnalysisUi::editCriteriaLabels(const CriterionRowTexts& texts,
                                                         int selectLength) {
    calls << QStringLiteral("Form4");
    shownCriteriaLabels.push_back(texts);
    shownCriteriaSelect.push_back(selectLength);
    return take(criteriaLabels).value_or(texts);
}

std::optional<SbuRowPositions>
ScriptedAnalysisUi::enterCriteriaValues(const QString& criterion, const SbuRowTexts& rowLabels,
                                        const SbuRowPositions& start) {
    calls << QStringLiteral("Form6");
    shownRatings.push_back({criterion, rowLabels, start});
    // The fallback replaces a missing script, not a scripted nullopt. With ratings = {positions,
    // nullopt}, the first call returns the positions, the second reports Cancel and the third
    // accepts start.
    return take(ratings).value_or(start);
}

std::optional<SbuRowPositions> ScriptedAnalysisUi::enterImportance(const SbuRowTexts& rowLabels,
                                                                   const SbuRowPositions& start) {
    calls << QStringLiteral("Form10");
    shownImportance.push_back({rowLabels, start});
    return take(importance).value_or(start);
}

int ScriptedAnalysisUi::chooseWeightMethod() {
    calls << QStringLiteral("Form11");
    return take(methods).value_or(2);
}

std::optional<CriterionRowPositions>
ScriptedAnalysisUi::enterDirectWeights(const CriterionRowTexts& rowLabels,
                                       const CriterionRowPositions& start, int n) {
    calls << QStringLiteral("Form12");
    shownDirect.push_back({rowLabels, start, n});
    return take(directWeights).value_or(start);
}

bool ScriptedAnalysisUi::comparePairs(const PairwiseSetup& setup, PairwiseCalculator& calculator) {
    calls << QStringLiteral("Form1");
    const PairwiseScript script = take(pairwise).value_or(PairwiseScript{{setup.rows}, true});
    // The index is kept from before the push, so it names the new entry and stays right even if
    // the vector reallocates.
    const std::size_t index = shownPairwise.size();
    shownPairwise.push_back({setup, {}, {}});
    for (const PairRows& rows : script.presses) {
        const QString label = calculator.calculate(rows);
        // The label and the advice are stored as a pair per press, so entry k of both lists
        // belongs to press k.
        shownPairwise[index].consistency << label;
        shownPairwise[index].advice.push_back(calculator.advice());
    }
    // Cancel is reported after the presses, so the calculator has already done its work by then,
    // as in a dialog where the user calculates first and then backs out.
    return script.ok;
}

void ScriptedAnalysisUi::showCriteriaTable(const CriteriaTableTexts& texts) {
    calls << QStringLiteral("Form2");
    shownTables.push_back(texts);
}

void ScriptedAnalysisUi::showResultsModal(const Portfolio& portfolio) {
    calls << QStringLiteral("Form3");
    shownResults.push_back(results(portfolio, true));
}

void ScriptedAnalysisUi::showResultsModeless(const Portfolio& portfolio) {
    calls << QStringLiteral("Form3 modeless");
    shownResults.push_back(results(portfolio, false));
}

} // namespace qdv::test
