// SPDX-License-Identifier: MIT
#pragma once

#include "flow/AnalysisUi.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <vector>

// Readable QStrings in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// Plays the answers of a whole analysis run and records what each dialog
// was shown. A dialog without a scripted answer accepts what it was shown
// (an input box answers empty, Form11 chooses direct input, Form1 presses
// Calc once with its set-up rows and then OK).

namespace qdv::test {

// Ten positions: the given ones first, the rest at `rest`.
flow::SbuRowPositions sbuPositions(std::initializer_list<int> first, int rest = 1);
flow::CriterionRowPositions criterionPositions(std::initializer_list<int> first, int rest = 0);
// Ten or five row labels: the given ones first, "not used" for the rest.
flow::SbuRowTexts sbuTexts(const QStringList& first);
flow::CriterionRowTexts criterionTexts(const QStringList& first);
// Rows of the pairwise dialog: {firstSelected, position} per pair.
weighting::PairRows pairRows(std::initializer_list<weighting::PairRow> first);

struct PairwiseScript {
    std::vector<weighting::PairRows> presses; // one Calc press per entry
    bool ok = true;                           // false: Cancel after the presses
};

struct Form6Shown {
    QString criterion;
    flow::SbuRowTexts labels;
    flow::SbuRowPositions start;
};
struct Form10Shown {
    flow::SbuRowTexts labels;
    flow::SbuRowPositions start;
};
struct Form12Shown {
    flow::CriterionRowTexts labels;
    flow::CriterionRowPositions start;
    int used = 0; // the rows in use: the group's criteria
};
struct Form1Shown {
    weighting::PairwiseSetup setup;
    QStringList consistency;                          // Label11 after each Calc press
    std::vector<weighting::ConsistencyAdvice> advice; // the advice after each Calc press
};
struct MessageShown {
    QString prompt;
    int style = 0;
    QString title;
};
struct InputShown {
    QString prompt;
    QString title;
    QString defaultText;
};
struct ResultsShown {
    bool modal = true;
    QString labels, ma, cp, iv;
};

class ScriptedAnalysisUi : public flow::AnalysisUi {
public:
    // Scripted answers, taken in order.
    std::deque<QString> inputs;
    std::deque<flow::SbuRowTexts> sbuLabels;
    std::deque<int> counts;
    std::deque<flow::CriterionRowTexts> criteriaLabels;
    std::deque<std::optional<flow::SbuRowPositions>> ratings;
    std::deque<std::optional<flow::SbuRowPositions>> importance;
    std::deque<int> methods;
    std::deque<std::optional<flow::CriterionRowPositions>> directWeights;
    std::deque<PairwiseScript> pairwise;

    // What was shown: dialog names in order ("input", "SBUs", "Form9",
    // "Form4", "Form6", "Form10", "Form11", "Form12", "Form1", "message",
    // "Form2", "Form3", "Form3 modeless"), then the details per dialog.
    QStringList calls;
    std::vector<InputShown> shownInputs;
    std::vector<flow::SbuRowTexts> shownSbuLabels;
    std::vector<int> shownSbuSelect;
    std::vector<std::pair<Group, int>> shownCounts;
    std::vector<flow::CriterionRowTexts> shownCriteriaLabels;
    std::vector<int> shownCriteriaSelect;
    std::vector<Form6Shown> shownRatings;
    std::vector<Form10Shown> shownImportance;
    std::vector<Form12Shown> shownDirect;
    std::vector<Form1Shown> shownPairwise;
    std::vector<MessageShown> messages;
    std::vector<output::CriteriaTableTexts> shownTables;
    std::vector<ResultsShown> shownResults;

    QString inputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override;
    void messageBox(const QString& prompt, int style, const QString& title) override;
    flow::SbuRowTexts editSbuLabels(const flow::SbuRowTexts& texts, int selectLength) override;
    int chooseCriteriaCount(Group group, int initial) override;
    flow::CriterionRowTexts editCriteriaLabels(const flow::CriterionRowTexts& texts,
                                               int selectLength) override;
    std::optional<flow::SbuRowPositions>
    enterCriteriaValues(const QString& criterion, const flow::SbuRowTexts& rowLabels,
                        const flow::SbuRowPositions& start) override;
    std::optional<flow::SbuRowPositions>
    enterImportance(const flow::SbuRowTexts& rowLabels,
                    const flow::SbuRowPositions& start) override;
    int chooseWeightMethod() override;
    std::optional<flow::CriterionRowPositions>
    enterDirectWeights(const flow::CriterionRowTexts& rowLabels,
                       const flow::CriterionRowPositions& start, int n) override;
    bool comparePairs(const weighting::PairwiseSetup& setup,
                      weighting::PairwiseCalculator& calculator) override;
    void showCriteriaTable(const output::CriteriaTableTexts& texts) override;
    void showResultsModal(const Portfolio& portfolio) override;
    void showResultsModeless(const Portfolio& portfolio) override;
};

} // namespace qdv::test
