// SPDX-License-Identifier: MIT
// The chain's step listener hears of every change a data file would hold
// before the next dialog comes up and when a command ends: a recovery copy
// made whenever it is called holds everything the user has answered.

#include "files/DataFile.h"
#include "flow/AnalysisFlow.h"
#include "flow/ScriptedAnalysisUi.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qdv;
using namespace qdv::flow;
using namespace qdv::output;
using namespace qdv::weighting;
using test::criterionPositions;
using test::criterionTexts;
using test::pairRows;
using test::PairwiseScript;
using test::sbuPositions;
using test::sbuTexts;

namespace {

// Notes each dialog that comes up while the record holds a stored change
// the listener has not heard of. The "Report" boxes come up inside the
// pairwise dialog, after its calculation stored the weights.
class WatchedUi : public test::ScriptedAnalysisUi {
public:
    // The record as it stands now counts as heard, so it has to be filled before this object is
    // built. The reference is kept, so the portfolio must outlive the watcher.
    explicit WatchedUi(const Portfolio& p) : m_p(p), heard(files::encode(p).bytes) {}

    // Takes a new snapshot of the record, which clears whatever was pending; told lets a test see
    // that the listener was called at all.
    void listen() {
        heard = files::encode(m_p).bytes;
        ++told;
    }
    // Compares encoded file contents instead of fields, so a change counts exactly when it alters
    // the bytes of a data file. A field the encoding leaves out can change without being noticed
    // here.
    bool allHeard() const { return files::encode(m_p).bytes == heard; }

    QStringList unheard;
    int told = 0;

    QString inputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override {
        // As in the other overrides, the check comes before the base class plays the answer: it
        // judges the state in which the dialog comes up.
        check("input");
        return ScriptedAnalysisUi::inputBox(prompt, title, defaultText);
    }
    void messageBox(const QString& prompt, int style, const QString& title) override {
        check("message");
        ScriptedAnalysisUi::messageBox(prompt, style, title);
    }
    SbuRowTexts editSbuLabels(const SbuRowTexts& texts, int selectLength) override {
        check("SBUs");
        return ScriptedAnalysisUi::editSbuLabels(texts, selectLength);
    }
    int chooseCriteriaCount(Group group, int initial) override {
        check("Form9");
        return ScriptedAnalysisUi::chooseCriteriaCount(group, initial);
    }
    CriterionRowTexts editCriteriaLabels(const CriterionRowTexts& texts,
                                         int selectLength) override {
        check("Form4");
        return ScriptedAnalysisUi::editCriteriaLabels(texts, selectLength);
    }
    std::optional<SbuRowPositions> enterCriteriaValues(const QString& criterion,
                                                       const SbuRowTexts& rowLabels,
                                                       const SbuRowPositions& start) override {
        check("Form6");
        return ScriptedAnalysisUi::enterCriteriaValues(criterion, rowLabels, start);
    }
    std::optional<SbuRowPositions> enterImportance(const SbuRowTexts& rowLabels,
                                                   const SbuRowPositions& start) override {
        check("Form10");
        return ScriptedAnalysisUi::enterImportance(rowLabels, start);
    }
    int chooseWeightMethod() override {
        check("Form11");
        return ScriptedAnalysisUi::chooseWeightMethod();
    }
    std::optional<CriterionRowPositions> enterDirectWeights(const CriterionRowTexts& rowLabels,
                                                            const CriterionRowPositions& start,
                                                            int n) override {
        check("Form12");
        return ScriptedAnalysisUi::enterDirectWeights(rowLabels, start, n);
    }
    bool comparePairs(const PairwiseSetup& setup, PairwiseCalculator& calculator) override {
        // Looks once, at opening. What the presses inside store is caught by a message box that
        // comes up during them, by the next dialog, or by the final allHeard() of the test.
        check("Form1");
        return ScriptedAnalysisUi::comparePairs(setup, calculator);
    }
    void showCriteriaTable(const CriteriaTableTexts& texts) override {
        check("Form2");
        ScriptedAnalysisUi::showCriteriaTable(texts);
    }
    void showResultsModal(const Portfolio& portfolio) override {
        check("Form3");
        ScriptedAnalysisUi::showResultsModal(portfolio);
    }

private:
    // Leaves the snapshot as it is, so after one missed notification each further checked dialog
    // is listed too, until listen() runs. The first name in the list is therefore the place to
    // start looking.
    void check(const char* dialog) {
        if (!allHeard())
            unheard << QString::fromLatin1(dialog);
    }

    // Refers to the live record that the flow changes; a copy would never differ from the
    // snapshot.
    const Portfolio& m_p;
    QByteArray heard;
};

// A finished analysis of three SBUs with three criteria per group.
void fillAnalysis(Portfolio& p) {
    p.CompanyDest = "Old";
    p.SbuCount = 3;
    // SBUs and criteria are numbered from 1 here, unlike the row arrays of the dialogs, which
    // start at 0.
    for (int i = 1; i <= 3; ++i) {
        p.SbuLabels(i) = QString("SBU%1").arg(i);
        p.ImpValue(i) = Value::number(10 * i);
    }
    for (Group g : {Group::MA, Group::CP}) {
        // The fill relies on f giving access to the fields of p itself, since nothing is written
        // back after the loop.
        GroupFields f = p.group(g);
        f.Count = 3;
        for (int k = 1; k <= 3; ++k) {
            f.Labels(k) = QString("C%1").arg(k);
            // The weights are 0.5, 0.25 and 0.25, which add up to 1 and are exact in single
            // precision.
            f.Weights(k) = Value::single(k == 1 ? 0.5f : 0.25f);
            for (int i = 1; i <= 3; ++i)
                f.Values(i, k) = Value::number(3);
        }
    }
}

TEST(StepListener, HearsEveryStoredStepBeforeTheNextDialogAndAtTheEnd) {
    struct Case {
        const char* name;
        std::function<void(WatchedUi&)> script;
        std::function<void(AnalysisFlow&)> command;
        // Whether the record must differ from its filled state after the command; a case that
        // should leave it alone sets false.
        bool changes = true;
    };
    const Case cases[] = {
        {"new analysis, direct and pairwise weights",
         [](WatchedUi& ui) {
             // Three SBUs with two criteria in the first group and three in the second, hence five
             // ratings, one per criterion: two for the first group, then three.
             ui.inputs = {"Acme", "3"};
             ui.sbuLabels = {sbuTexts({"North", "South", "East"})};
             ui.counts = {2, 3};
             ui.criteriaLabels = {criterionTexts({"Size", "Growth"}),
                                  criterionTexts({"Share", "Quality", "Cost"})};
             ui.ratings = {sbuPositions({5, 5, 5}), sbuPositions({4, 2, 4}),
                           sbuPositions({2, 4, 4}), sbuPositions({1, 1, 1}),
                           sbuPositions({3, 3, 3})};
             // The first group is weighted directly (2) and the second by pairs (1), so one run
             // passes through both kinds of weight dialog.
             ui.methods = {2, 1};
             ui.directWeights = {criterionPositions({60, 40})};
             // Three criteria form three pairs, so three rows are given.
             ui.pairwise = {PairwiseScript{{pairRows({{true, 3}, {true, 5}, {true, 3}})}, true}};
             ui.importance = {sbuPositions({37, 100, 1})};
         },
         [](AnalysisFlow& flow) { flow.newAnalysis(); }},
        {"new analysis ended at the count prompt",
         [](WatchedUi& ui) {
             // The run stops early, yet changes stays true: the record no longer matches the
             // filled one, and that difference must have been heard as well.
             ui.inputs = {"Acme", "0"};
         },
         [](AnalysisFlow& flow) { flow.newAnalysis(); }},
        {"cancel in the second rating",
         [](WatchedUi& ui) {
             ui.counts = {3};
             // The first column of ratings is answered and the second cancelled. The record is
             // still expected to change, so an answer given before a Cancel has to be reported.
             ui.ratings = {sbuPositions({1, 2, 5}), std::nullopt};
         },
         [](AnalysisFlow& flow) { flow.reanalyzeMA(); }},
        {"cancel in the pairwise dialog after two calculations",
         [](WatchedUi& ui) {
             ui.methods = {1};
             // Two presses and then Cancel. The count, labels and ratings are not scripted, so
             // those dialogs accept what they show and the difference comes from the pairwise
             // step.
             ui.pairwise = {PairwiseScript{{pairRows({{true, 9}, {true, 9}, {false, 2}}),
                                            pairRows({{true, 3}, {true, 5}, {true, 3}})},
                                           false}};
         },
         [](AnalysisFlow& flow) { flow.reanalyzeCP(); }},
        {"importance values",
         [](WatchedUi& ui) {
             ui.importance = {sbuPositions({90, 5, 55})};
         },
         [](AnalysisFlow& flow) { flow.reanalyzeIV(); }},
        {"cancel in the importance values", [](WatchedUi& ui) { ui.importance = {std::nullopt}; },
         [](AnalysisFlow& flow) { flow.reanalyzeIV(); }, false},
    };
    for (const Case& c : cases) {
        Portfolio p;
        fillAnalysis(p);
        const QByteArray before = files::encode(p).bytes;
        // Built after fillAnalysis, because the constructor takes the snapshot; otherwise the fill
        // itself would count as an unheard change.
        WatchedUi ui(p);
        c.script(ui);
        AnalysisFlow flow(p, ui);
        // Set before the command runs. The lambda holds a reference to ui, which is declared
        // before flow and so is destroyed after it.
        flow.setStepListener([&ui] { ui.listen(); });
        c.command(flow);
        EXPECT_EQ(ui.unheard, QStringList()) << c.name;
        // Covers what was stored after the last dialog, where no further check() would run.
        EXPECT_TRUE(ui.allHeard()) << c.name << ": the end of the command";
        // Holds for the cancelled case too: the listener is called at least once even when nothing
        // has changed.
        EXPECT_GE(ui.told, 1) << c.name;
        // Keeps the cases honest: a command that stored nothing would pass the checks above
        // without testing anything.
        EXPECT_EQ(files::encode(p).bytes != before, c.changes) << c.name;
    }
}

} // namespace
