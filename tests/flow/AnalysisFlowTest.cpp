// SPDX-License-Identifier: MIT
#include "flow/AnalysisFlow.h"
#include "flow/ScriptedAnalysisUi.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace qdv;
using namespace qdv::flow;
using namespace qdv::weighting;
using test::criterionPositions;
using test::criterionTexts;
using test::pairRows;
using test::PairwiseScript;
using test::sbuPositions;
using test::sbuTexts;

namespace {

// Bundles the three done flags so that one EXPECT_EQ compares them together, in the order MA, CP,
// IV.
struct Flags {
    int ma, cp, iv;
    bool operator==(const Flags&) const = default;
};
Flags flagsOf(const Portfolio& p) {
    return {p.MADone, p.CPDone, p.IVDone};
}
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Flags.
// Without it a failed comparison would print raw bytes instead of, say, (1, 0, 0).
void PrintTo(const Flags& f, std::ostream* os) {
    *os << "(" << f.ma << ", " << f.cp << ", " << f.iv << ")";
}

// A finished analysis of three SBUs with three criteria per group.
void fillAnalysis(Portfolio& p) {
    // Sets neither the done flags nor the pairwise judgements; a test that depends on the flags
    // sets them itself.
    p.CompanyDest = "Old";
    p.SbuCount = 3;
    for (int i = 1; i <= 3; ++i)
        p.SbuLabels(i) = QString("SBU%1").arg(i);
    for (Group g : {Group::MA, Group::CP}) {
        // f works as a view on the record: what is assigned through it lands in the MA or CP
        // fields of p.
        GroupFields f = p.group(g);
        f.Count = 3;
        for (int k = 1; k <= 3; ++k) {
            f.Labels(k) = QString("C%1").arg(k);
            f.Weights(k) = Value::single(k == 1 ? 0.5f : 0.25f);
            for (int i = 1; i <= 3; ++i) {
                f.Values(i, k) = Value::number(3);
                f.Norm(i, k) = 1.0;
                f.Weighted(i, k) = f.Weights(k).toDouble();
            }
        }
        // Norms of 1.0 with weights 0.5, 0.25 and 0.25 would give a score of 1.0. The stored 0.9
        // therefore tells a score that was left alone from one that was calculated again.
        for (int i = 1; i <= 3; ++i)
            f.Score(i) = Value::number(0.9);
    }
    for (int i = 1; i <= 3; ++i)
        p.ImpValue(i) = Value::number(10 * i);
    // A marker for the tests: it survives until a command builds the results texts.
    p.ResMAText = "earlier";
}

// GoogleTest makes a new fixture for each test. flow is built from p and ui, so it has to be
// declared after them.
class FlowTest : public ::testing::Test {
protected:
    Portfolio p;
    test::ScriptedAnalysisUi ui;
    AnalysisFlow flow{p, ui};
};

} // namespace

// Runs the whole chain with MA weighted directly and CP by paired comparison, then follows the
// scripted answers into the record, the criteria tables and the results.
TEST_F(FlowTest, NewAnalysisRunsEveryStepAndStoresWhatTheDialogsGive) {
    p.MADone = p.CPDone = p.IVDone = 1;
    ui.inputs = {"Acme", "3"};
    // The fourth label lies above the count of 3. It shows that OK stores all the boxes and not
    // just the used ones.
    ui.sbuLabels = {sbuTexts({"North", "South", "East", "typed"})};
    ui.counts = {2, 3};
    ui.criteriaLabels = {criterionTexts({"Size", "Growth"}),
                         criterionTexts({"Share", "Quality", "Cost"})};
    // Both groups draw on one queue, one entry per criterion: the first two belong to MA with its
    // 2 criteria, the other three to CP. The fourth position in the second entry belongs to no
    // SBU.
    ui.ratings = {sbuPositions({5, 5, 5}), sbuPositions({4, 2, 4, 5}), sbuPositions({2, 4, 4}),
                  sbuPositions({1, 1, 1}), sbuPositions({3, 3, 3})};
    // Answer 2 leads to the direct weights in Form12, answer 1 to the paired comparison in Form1.
    ui.methods = {2, 1};
    ui.directWeights = {criterionPositions({60, 40})};
    // The inner list holds one set of judgements for each press of the calculate button; the final
    // true closes the dialog with OK, false with Cancel.
    ui.pairwise = {PairwiseScript{{pairRows({{true, 3}, {true, 5}, {true, 3}})}, true}};
    ui.importance = {sbuPositions({37, 100, 1})};

    flow.newAnalysis();

    // After two prompts and the SBU labels, each group runs count, labels, one Form6 per
    // criterion, method, weights and table. The two messages come from the single pairwise
    // calculation. Importance values and results follow once both groups are done.
    const QStringList expected = {"input",   "input",  "SBUs",   "Form9",  "Form4", "Form6",
                                  "Form6",   "Form11", "Form12", "Form2",  "Form9", "Form4",
                                  "Form6",   "Form6",  "Form6",  "Form11", "Form1", "message",
                                  "message", "Form2",  "Form10", "Form3"};
    EXPECT_EQ(ui.calls, expected);
    EXPECT_EQ(flagsOf(p), (Flags{1, 1, 1}));
    EXPECT_FALSE(p.Cancelled);
    EXPECT_EQ(p.CompanyDest, "Acme");
    EXPECT_EQ(p.SbuCount, 3);
    EXPECT_EQ(p.SbuLabels(4), "typed"); // all ten boxes are kept
    EXPECT_EQ(p.SbuLabels(5), "not used");
    EXPECT_EQ(ui.shownCounts[0], std::make_pair(Group::MA, 2));
    // CP also starts at 2, although MA was set just before: the start comes from the group's own
    // stored count, which is still empty and is raised to the minimum.
    EXPECT_EQ(ui.shownCounts[1], std::make_pair(Group::CP, 2));

    // Rating rows above SbuCount are ignored.
    EXPECT_EQ(p.MAValues(2, 2), Value::number(2));
    EXPECT_TRUE(p.MAValues(4, 2).isEmpty());
    // A norm is the rating divided by the highest rating for that criterion. For the second one
    // the SBUs have 4, 2 and 4, so South gets 2 / 4 = 0.5.
    EXPECT_DOUBLE_EQ(p.MANorm(2, 2), 0.5);
    EXPECT_EQ(p.MAWeights(1), Value::single(0.6f));
    EXPECT_EQ(p.MAWeights(2), Value::single(0.4f));
    // South has norms 1.0 and 0.5 under weights 0.6 and 0.4: 0.6 + 0.2 = 0.8.
    EXPECT_NEAR(p.MAScore(2).toDouble(), 0.8, 1e-6);
    EXPECT_NEAR(p.CPWeights(1).toFloat(), 0.6369f, 0.0005f);
    EXPECT_EQ(p.ImpValue(1), Value::number(37));

    ASSERT_EQ(ui.shownTables.size(), 2u);
    EXPECT_EQ(ui.shownTables[0].criteria, "Size\r\nGrowth\r\n");
    EXPECT_EQ(ui.shownTables[0].weights, "0.60\r\n0.40\r\n");
    // The lists in the shown tables count from zero, unlike the record, so sbus[1] is South.
    EXPECT_EQ(ui.shownTables[0].sbus[1], "1.00\r\n0.50\r\n");
    EXPECT_EQ(ui.shownTables[1].criteria, "Share\r\nQuality\r\nCost\r\n");
    EXPECT_EQ(ui.shownTables[1].weights, "0.64\r\n0.26\r\n0.10\r\n");
    EXPECT_EQ(ui.shownTables[1].sbus[0], "0.50\r\n1.00\r\n1.00\r\n");

    ASSERT_EQ(ui.shownResults.size(), 1u);
    EXPECT_TRUE(ui.shownResults[0].modal);
    EXPECT_EQ(ui.shownResults[0].labels, "North\r\nSouth\r\nEast\r\n");
    EXPECT_EQ(ui.shownResults[0].ma, "1.00\r\n0.80\r\n1.00\r\n");
    // North's CP ratings 2, 1 and 3 give norms 0.5, 1 and 1. With weights 0.637, 0.258 and 0.105
    // that makes 0.318 + 0.258 + 0.105, shown as 0.68.
    EXPECT_EQ(ui.shownResults[0].cp, "0.68\r\n1.00\r\n1.00\r\n");
    EXPECT_EQ(ui.shownResults[0].iv, "37.00\r\n100.00\r\n1.00\r\n");
}

TEST_F(FlowTest, PromptsAskWithTheirTextsAndDefaults) {
    p.CompanyDest = "Previous";
    // An empty name ends the run at once, so the second answer is never asked for; hence one shown
    // input.
    ui.inputs = {"", ""};
    flow.newAnalysis();
    ASSERT_EQ(ui.shownInputs.size(), 1u);
    EXPECT_EQ(ui.shownInputs[0].prompt, "Company/\r\nReceiving Country");
    EXPECT_EQ(ui.shownInputs[0].title, "Input Name");
    EXPECT_EQ(ui.shownInputs[0].defaultText, "Previous");

    // No data yet: the count prompt offers " 0", and accepting it ends the run.
    ui.inputs = {"Next", " 0"};
    flow.newAnalysis();
    // The scripted interface keeps its log across runs: one prompt from the first run and two from
    // this one.
    ASSERT_EQ(ui.shownInputs.size(), 3u);
    EXPECT_EQ(ui.shownInputs[2].prompt, "Number of SBUs/BRANDS/\r\nMARKETS (max. 10)");
    EXPECT_EQ(ui.shownInputs[2].title, "Please enter ...");
    EXPECT_EQ(ui.shownInputs[2].defaultText, " 0");
    EXPECT_EQ(ui.calls.size(), 3);
}

// The flags are cleared before the first prompt, so even a run that stops there leaves the
// analysis marked as not done, while names, counts and values stay.
TEST_F(FlowTest, NewAnalysisCancelledAtTheNamePromptOnlyClearsTheFlags) {
    fillAnalysis(p);
    p.MADone = p.CPDone = p.IVDone = 1;
    ui.inputs = {""};
    flow.newAnalysis();
    EXPECT_EQ(ui.calls, QStringList{"input"});
    EXPECT_EQ(flagsOf(p), (Flags{0, 0, 0}));
    EXPECT_EQ(p.CompanyDest, "Old");
    EXPECT_EQ(p.SbuCount, 3);

    // A Reanalyze command afterwards works as usual.
    flow.reanalyzeIV();
    EXPECT_EQ(ui.calls, (QStringList{"input", "Form10", "Form3"}));
    // Completing one Reanalyze command marks all three parts as done, not just its own; the two
    // other flags were 0 before it.
    EXPECT_EQ(flagsOf(p), (Flags{1, 1, 1}));
}

// Zero, empty text and text without a leading number end the command. Any other number outside 1
// to 10 is asked for again, and the rest are rounded.
TEST(NewAnalysisCount, AnswersAreReaskedRoundedOrEndTheCommand) {
    struct Case {
        QStringList answers;
        int asks;     // count prompts shown
        int sbuCount; // afterwards; 4 is the count from before
        bool continues;
    };
    // The range is tested before rounding: 0.4 and 10.2 are asked for again, although they would
    // round to 0 and 10. Halves go to the even neighbour, so 1.5 and 2.5 both give 2 and 9.5 gives
    // 10. "3 apples" counts as 3.
    const std::vector<Case> cases = {
        {{"0"}, 1, 4, false},       {{""}, 1, 4, false},
        {{"abc"}, 1, 4, false},     {{"0.4", "-3", "10.2", "3"}, 4, 3, true},
        {{"11", "0"}, 2, 4, false}, {{"1.5"}, 1, 2, true},
        {{"2.5"}, 1, 2, true},      {{"9.5"}, 1, 10, true},
        {{"10"}, 1, 10, true},      {{"3 apples"}, 1, 3, true},
    };
    for (const Case& c : cases) {
        Portfolio p;
        p.SbuCount = 4;
        test::ScriptedAnalysisUi ui;
        // Only the prompts are scripted. The other queues stay empty, and the scripted dialogs
        // then accept what they are shown, which lets the continuing cases run through to Form3.
        ui.inputs = {"New"};
        for (const QString& a : c.answers)
            ui.inputs.push_back(a);
        AnalysisFlow flow(p, ui);
        flow.newAnalysis();
        const QString what = c.answers.join('|');
        EXPECT_EQ(int(ui.shownInputs.size()), 1 + c.asks) << what.toStdString();
        // Entry 0 is the name prompt. Each count prompt offers the stored count 4, also after a
        // refused answer, so a refused number never becomes the new default.
        for (std::size_t i = 1; i < ui.shownInputs.size(); ++i)
            EXPECT_EQ(ui.shownInputs[i].defaultText, " 4") << what.toStdString();
        // The name is stored as soon as it is given, even when the count prompt then ends the
        // command.
        EXPECT_EQ(p.CompanyDest, "New");
        EXPECT_EQ(p.SbuCount, c.sbuCount) << what.toStdString();
        EXPECT_EQ(ui.calls.contains("SBUs"), c.continues) << what.toStdString();
        EXPECT_EQ(ui.calls.contains("Form3"), c.continues) << what.toStdString();
        EXPECT_EQ(flagsOf(p), c.continues ? (Flags{1, 1, 1}) : (Flags{0, 0, 0}));
    }
}

TEST_F(FlowTest, SbuLabelsDialogMarksUnusedBoxesAndSelectsTheTrimmedLabel) {
    QStringList stored;
    for (int i = 1; i <= MaxSbus; ++i)
        stored << QString("L%1").arg(i);
    stored[0] = " Alpha ";
    for (int i = 1; i <= MaxSbus; ++i)
        p.SbuLabels(i) = stored[i - 1];
    // Answers for two runs, a name and a count each. The two empty ratings cancel each run at its
    // first Form6, right after the part tested here.
    ui.inputs = {"X", "1", "Y", "10"};
    ui.ratings = {std::nullopt, std::nullopt};

    flow.newAnalysis();
    ASSERT_EQ(ui.shownSbuLabels.size(), 1u);
    EXPECT_EQ(ui.shownSbuLabels[0], sbuTexts({" Alpha "}));
    // The length comes from the trimmed text, "Alpha" with 5 letters, but the selection is applied
    // to the untrimmed one.
    EXPECT_EQ(ui.shownSbuSelect[0], 5); // the leading blank and four letters
    // OK keeps all ten boxes, "not used" included.
    EXPECT_EQ(p.SbuLabels(10), "not used");

    // OK in the first run wrote "not used" over labels 2 to 10, so they are put back before the
    // run with ten SBUs.
    for (int i = 1; i <= MaxSbus; ++i)
        p.SbuLabels(i) = stored[i - 1];
    flow.newAnalysis();
    ASSERT_EQ(ui.shownSbuLabels.size(), 2u);
    EXPECT_EQ(ui.shownSbuLabels[1], sbuTexts(stored)); // no box is marked at 10
    EXPECT_EQ(p.SbuCount, 10);
}

// The count dialog opens at the stored count, held between 2 and 5: 0 and -3 open at 2, 8 opens at
// 5. Accepting it stores the corrected number.
TEST(CriteriaCountAndLabels, StartFromTheStoredGroup) {
    struct Case {
        int stored;
        int initial;
    };
    for (const Case& c : std::vector<Case>{{0, 2}, {2, 2}, {4, 4}, {5, 5}, {8, 5}, {-3, 2}}) {
        Portfolio p;
        p.MACount = static_cast<qint16>(c.stored);
        test::ScriptedAnalysisUi ui;
        AnalysisFlow flow(p, ui);
        EXPECT_NO_THROW(flow.reanalyzeMA());
        ASSERT_FALSE(ui.shownCounts.empty());
        EXPECT_EQ(ui.shownCounts[0].second, c.initial) << c.stored;
        EXPECT_EQ(p.MACount, c.initial);
    }

    Portfolio p;
    for (int k = 1; k <= MaxCriteria; ++k)
        p.CPLabels(k) = QString("old%1").arg(k);
    // Two leading blanks make 7 characters, but the selection below is 5 long, the length of
    // "Share" alone.
    p.CPLabels(1) = "  Share";
    test::ScriptedAnalysisUi ui;
    ui.counts = {3};
    // Five texts are typed for three criteria. All five reach WorkLabels, while only the first
    // three are copied to the group's own labels.
    ui.criteriaLabels = {criterionTexts({"a", "b", "c", "d", "e"})};
    AnalysisFlow flow(p, ui);
    flow.reanalyzeCP();
    ASSERT_EQ(ui.shownCriteriaLabels.size(), 1u);
    EXPECT_EQ(ui.shownCriteriaLabels[0], criterionTexts({"  Share", "old2", "old3"}));
    EXPECT_EQ(ui.shownCriteriaSelect[0], 5);
    EXPECT_EQ(p.CPCount, 3);
    EXPECT_EQ(p.CPLabels(3), "c");
    EXPECT_EQ(p.CPLabels(4), "old4"); // typed text above the count is dropped
    EXPECT_EQ(p.WorkLabels(5), "e");
    EXPECT_EQ(ui.shownRatings[2].criterion, "c");
    EXPECT_EQ(ui.shownTables[0].criteria, "a\r\nb\r\nc\r\n");
}

// Ratings are stored one criterion at a time, so a cancel keeps the finished criterion and leaves
// the later ones, the weights, the scores and the results text as they were.
TEST_F(FlowTest, CancelInTheRatingsOfTheSecondMACriterion) {
    fillAnalysis(p);
    ui.inputs = {"New", "3"};
    ui.ratings = {sbuPositions({1, 2, 5}), std::nullopt};
    flow.newAnalysis();

    EXPECT_EQ(ui.calls,
              (QStringList{"input", "input", "SBUs", "Form9", "Form4", "Form6", "Form6"}));
    EXPECT_TRUE(p.Cancelled);
    EXPECT_EQ(flagsOf(p), (Flags{0, 0, 0}));
    // The stored rating 3 was the starting position.
    EXPECT_EQ(ui.shownRatings[0].start, sbuPositions({3, 3, 3}));
    EXPECT_EQ(ui.shownRatings[0].labels, sbuTexts({"SBU1", "SBU2", "SBU3"}));
    EXPECT_EQ(p.MAValues(1, 1), Value::number(1));
    // Ratings 1, 2 and 5 have the maximum 5, so the second SBU gets 2 / 5 = 0.4. The next
    // criterion still has its old rating 3 and norm 1.0.
    EXPECT_DOUBLE_EQ(p.MANorm(2, 1), 0.4);
    EXPECT_EQ(p.MAValues(1, 2), Value::number(3));
    EXPECT_DOUBLE_EQ(p.MANorm(1, 2), 1.0);
    // The working count and the unit diagonal are in place before the ratings are finished, so
    // they are set even in a cancelled step.
    EXPECT_EQ(p.CritCount, 3);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(p.PairMatrix(k, k), 1.0f);
    EXPECT_EQ(p.MAWeights(1), Value::single(0.5f));
    EXPECT_EQ(p.MAScore(1), Value::number(0.9));
    EXPECT_EQ(p.ResMAText, "earlier");
}

// Here all three ratings are complete and stay, but the old weights and score stay with them.
// MADone remains 0 to show that the step is unfinished.
TEST_F(FlowTest, CancelInTheDirectWeightsKeepsTheWeights) {
    fillAnalysis(p);
    ui.ratings = {sbuPositions({2, 4, 4}), sbuPositions({1, 1, 1}), sbuPositions({5, 1, 1})};
    ui.directWeights = {std::nullopt};
    flow.reanalyzeMA();
    EXPECT_EQ(ui.calls,
              (QStringList{"Form9", "Form4", "Form6", "Form6", "Form6", "Form11", "Form12"}));
    EXPECT_TRUE(p.Cancelled);
    EXPECT_EQ(p.MADone, 0);
    EXPECT_DOUBLE_EQ(p.MANorm(1, 1), 0.5);
    EXPECT_EQ(p.MAValues(1, 3), Value::number(5));
    EXPECT_DOUBLE_EQ(p.MANorm(2, 3), 0.2);
    EXPECT_EQ(p.MAWeights(1), Value::single(0.5f));
    EXPECT_EQ(p.MAScore(1), Value::number(0.9));
}

TEST_F(FlowTest, CancelInThePairwiseDialogKeepsTheLastCalculation) {
    fillAnalysis(p);
    ui.methods = {1};
    // Two presses of the calculation, then Cancel. The first set differs in every pair, so the
    // values found afterwards can only come from the second.
    ui.pairwise = {PairwiseScript{
        {pairRows({{true, 9}, {true, 9}, {false, 2}}), pairRows({{true, 3}, {true, 5}, {true, 3}})},
        false}};
    flow.reanalyzeCP();
    // Each press reports twice, weights and then consistency, which makes four messages.
    EXPECT_EQ(ui.calls, (QStringList{"Form9", "Form4", "Form6", "Form6", "Form6", "Form11", "Form1",
                                     "message", "message", "message", "message"}));
    EXPECT_TRUE(p.Cancelled);
    EXPECT_EQ(p.CPDone, 0);
    // The first figure is compared with itself; what this fixes is that there are two entries and
    // that the second is 0.019.
    EXPECT_EQ(ui.shownPairwise[0].consistency,
              (QStringList{ui.shownPairwise[0].consistency[0], "0.019"}));
    // Weights and judgements are stored at each press, not at OK, so cancelling does not take them
    // back.
    EXPECT_NEAR(p.CPWeights(1).toFloat(), 0.6369f, 0.0005f);
    EXPECT_TRUE(p.CPWeights(1).isSingle());
    EXPECT_EQ(p.CPDir(3), Value::truth(true));
    EXPECT_EQ(p.CPPair(2), Value::single(5.0f));
    EXPECT_EQ(p.CPScore(1), Value::number(0.9)); // scores wait for a completed step
    EXPECT_EQ(p.MAWeights(1), Value::single(0.5f));

    // Cancel without a calculation changes nothing.
    Portfolio q;
    fillAnalysis(q);
    test::ScriptedAnalysisUi ui2;
    ui2.methods = {1};
    ui2.pairwise = {PairwiseScript{{}, false}};
    AnalysisFlow(q, ui2).reanalyzeCP();
    EXPECT_TRUE(q.Cancelled);
    EXPECT_EQ(q.CPWeights(1), Value::single(0.5f));
    // fillAnalysis sets no judgements, so these are the values of a new Portfolio. A calculation
    // would have stored a truth value and a single in their place.
    EXPECT_EQ(q.CPDir(1), Value::number(1));
    EXPECT_EQ(q.CPPair(1), Value::number(1));
    EXPECT_FALSE(ui2.calls.contains("message"));
}

TEST_F(FlowTest, CancelInTheImportanceValuesLeavesBothGroupsComplete) {
    fillAnalysis(p);
    ui.inputs = {"New", "3"};
    // One entry for each group. No ratings are scripted, so they stay at 3 with norms of 1, and
    // each score equals the sum of its weights: 0.2 + 0.3 + 0.5 = 1.0 for MA.
    ui.directWeights = {criterionPositions({20, 30, 50}), criterionPositions({100})};
    ui.importance = {std::nullopt};
    flow.newAnalysis();
    EXPECT_EQ(ui.calls.last(), "Form10");
    EXPECT_FALSE(ui.calls.contains("Form3"));
    EXPECT_TRUE(p.Cancelled);
    // Each part sets its flag when it is complete. Cancelling the last step therefore leaves MA
    // and CP done, with new scores, beside the old importance values.
    EXPECT_EQ(flagsOf(p), (Flags{1, 1, 0}));
    EXPECT_NEAR(p.MAScore(1).toDouble(), 1.0, 1e-6);
    EXPECT_NEAR(p.CPScore(1).toDouble(), 1.0, 1e-6);
    EXPECT_EQ(p.ImpValue(2), Value::number(20));
    EXPECT_EQ(p.ResMAText, "earlier");
}

TEST_F(FlowTest, CancelInTheCPStepThenReanalyzeCPUsesTheOldImportanceValues) {
    fillAnalysis(p);
    ui.inputs = {"New", "3"};
    // Three entries complete MA; the fourth cancels the first CP criterion.
    ui.ratings = {sbuPositions({5, 5, 5}), sbuPositions({5, 5, 5}), sbuPositions({5, 5, 5}),
                  std::nullopt};
    ui.directWeights = {criterionPositions({50, 30, 20})};
    flow.newAnalysis();
    EXPECT_TRUE(p.Cancelled);
    EXPECT_EQ(flagsOf(p), (Flags{1, 0, 0}));
    EXPECT_NEAR(p.MAScore(1).toDouble(), 1.0, 1e-6);
    EXPECT_EQ(p.CPScore(1), Value::number(0.9));
    EXPECT_FALSE(ui.calls.contains("Form10"));

    ui.calls.clear();
    // MA used up the first entry, so the CP run needs its own. The ratings queue is empty by now,
    // and its dialogs accept the stored positions.
    ui.directWeights = {criterionPositions({50, 30, 20})};
    flow.reanalyzeCP();
    EXPECT_FALSE(ui.calls.contains("Form10"));
    EXPECT_EQ(ui.calls.last(), "Form3");
    EXPECT_FALSE(p.Cancelled);
    // The results combine the new scores of both groups with importance values from before the
    // cancelled analysis: CP never asks for them again.
    EXPECT_EQ(ui.shownResults.back().iv, "10.00\r\n20.00\r\n30.00\r\n");
    EXPECT_EQ(ui.shownResults.back().ma, "1.00\r\n1.00\r\n1.00\r\n");
}

TEST_F(FlowTest, ReanalyzeCommandsRunOnlyTheirStep) {
    struct Case {
        void (AnalysisFlow::*command)();
        QStringList calls;
    };
    // What both groups share, up to the criteria table. Reanalyze MA stops there, while CP goes on
    // to the results.
    const QStringList group = {"Form9", "Form4",  "Form6",  "Form6",
                               "Form6", "Form11", "Form12", "Form2"};
    const std::vector<Case> cases = {
        {&AnalysisFlow::reanalyzeMA, group},
        {&AnalysisFlow::reanalyzeCP, group + QStringList{"Form3"}},
        {&AnalysisFlow::reanalyzeIV, {"Form10", "Form3"}},
    };
    for (const Case& c : cases) {
        Portfolio q;
        fillAnalysis(q);
        // Left over from an earlier cancel. The command has to clear it at the start, or a
        // completed run would still count as cancelled.
        q.Cancelled = true;
        q.MADone = 0;
        q.IVDone = 0;
        test::ScriptedAnalysisUi u;
        u.directWeights = {criterionPositions({40, 40, 20})};
        // The first SBU gets norms 1/4, 2/2 and 4/4. With weights 0.4, 0.4 and 0.2 its score is
        // 0.1 + 0.4 + 0.2 = 0.7, clearly apart from the stored 0.9.
        u.ratings = {sbuPositions({1, 2, 4}), sbuPositions({2, 2, 2}), sbuPositions({4, 2, 1})};
        u.importance = {sbuPositions({5, 6, 7})};
        AnalysisFlow f(q, u);
        (f.*c.command)();
        EXPECT_EQ(u.calls, c.calls);
        EXPECT_FALSE(q.Cancelled);
        EXPECT_EQ(flagsOf(q), (Flags{1, 1, 1}));
        const bool ma = c.command == &AnalysisFlow::reanalyzeMA;
        const bool cp = c.command == &AnalysisFlow::reanalyzeCP;
        const bool iv = c.command == &AnalysisFlow::reanalyzeIV;
        // Compares two truth values: the old score must survive exactly when the command is not
        // the one for that group. The two lines below do the same for CP and the importance
        // values.
        EXPECT_EQ(q.MAScore(1) == Value::number(0.9), !ma);
        EXPECT_EQ(q.CPScore(1) == Value::number(0.9), !cp);
        EXPECT_EQ(q.ImpValue(1) == Value::number(10), !iv);
        EXPECT_EQ(q.ResMAText == "earlier", ma); // Reanalyze MA shows no results
    }
}

// With a count of 0 the dialogs still open and the commands still complete, but positions given
// for rows without an SBU are not stored.
TEST(ReanalyzeWithoutData, RunsWithNoSbuRowsAndEmptyResults) {
    Portfolio p;
    test::ScriptedAnalysisUi ui;
    ui.ratings = {sbuPositions({5, 5}), sbuPositions({5, 5})};
    AnalysisFlow flow(p, ui);
    flow.reanalyzeMA();
    EXPECT_EQ(ui.shownRatings[0].labels, sbuTexts({}));
    EXPECT_TRUE(p.MAValues(1, 1).isEmpty());
    EXPECT_TRUE(ui.calls.contains("Form2"));
    EXPECT_EQ(ui.shownTables[0].sbus[0], "");

    flow.reanalyzeCP();
    flow.reanalyzeIV();
    EXPECT_EQ(ui.shownImportance[0].labels, sbuTexts({}));
    EXPECT_TRUE(p.ImpValue(1).isEmpty());
    // One table from CP and one from IV; the MA command adds none.
    ASSERT_EQ(ui.shownResults.size(), 2u);
    for (const auto& r : ui.shownResults)
        EXPECT_TRUE(r.labels.isEmpty() && r.ma.isEmpty() && r.cp.isEmpty() && r.iv.isEmpty());
    EXPECT_EQ(flagsOf(p), (Flags{1, 1, 1}));
}

TEST(PairwiseCalculation, ReportsWeightsAndConsistency) {
    struct Case {
        int n;
        PairRows rows;
        QString weights;
        QString consistency;
        QString label;
        std::vector<float> stored;
    };
    // Rows follow the pairs (1,2), (1,3), (2,3) and so on; true favours the first of the pair.
    // With two criteria, a 9 gives 9/10 and 1/10, and false swaps them. At position 1 the
    // direction has no effect, so four criteria get 0.25 each. Rows not given count as equal.
    const std::vector<Case> cases = {
        {3,
         pairRows({{true, 3}, {true, 5}, {true, 3}}),
         "       0.64\r\n       0.26\r\n       0.10\r\n",
         "0.02",
         "0.019",
         {0.6369f, 0.2583f, 0.1048f}},
        {2, pairRows({{true, 9}}), "       0.90\r\n       0.10\r\n", "0.00", "0.000", {0.9f, 0.1f}},
        {2,
         pairRows({{false, 9}}),
         "       0.10\r\n       0.90\r\n",
         "0.00",
         "0.000",
         {0.1f, 0.9f}},
        {4,
         pairRows({{false, 1}, {true, 1}, {false, 1}, {true, 1}, {true, 1}, {false, 1}}),
         "       0.25\r\n       0.25\r\n       0.25\r\n       0.25\r\n",
         "0.00",
         "0.000",
         {0.25f, 0.25f, 0.25f, 0.25f}},
        {5,
         pairRows({}),
         QString("       0.20\r\n").repeated(5),
         "0.00",
         "0.000",
         {0.2f, 0.2f, 0.2f, 0.2f, 0.2f}},
    };
    for (const Case& c : cases) {
        Portfolio p;
        test::ScriptedAnalysisUi ui;
        ui.counts = {c.n};
        ui.methods = {1};
        ui.pairwise = {PairwiseScript{{c.rows}, true}};
        AnalysisFlow flow(p, ui);
        flow.reanalyzeMA();
        ASSERT_EQ(ui.messages.size(), 2u) << c.n;
        EXPECT_EQ(ui.messages[0].prompt, "Ratio-scaled weights are:\r\n" + c.weights);
        EXPECT_EQ(ui.messages[0].style, 0);
        EXPECT_EQ(ui.messages[0].title, "Report");
        EXPECT_EQ(ui.messages[1].prompt,
                  "Consistency of your paired comparison matrix = " + c.consistency);
        EXPECT_EQ(ui.messages[1].style, 0);
        EXPECT_EQ(ui.messages[1].title, "Report");
        EXPECT_EQ(ui.shownPairwise[0].consistency, QStringList{c.label});
        for (int k = 1; k <= c.n; ++k) {
            // Criteria count from 1 in the record and from 0 in the expected list.
            EXPECT_TRUE(p.MAWeights(k).isSingle());
            EXPECT_NEAR(p.MAWeights(k).toFloat(), c.stored[std::size_t(k - 1)], 0.0005f);
        }
        EXPECT_EQ(p.MADone, 1);
    }
}

// Follows judgements from the sliders into the record and the matrix, and back into the sliders at
// the next set-up.
TEST(PairwiseCalculation, StoresJudgementsThatTheNextSetUpShows) {
    Portfolio p;
    test::ScriptedAnalysisUi ui;
    for (int k = 1; k <= 3; ++k)
        p.MALabels(k) = QString("M%1").arg(k);
    ui.counts = {3, 3};
    ui.methods = {1, 1};
    // Several presses: each overwrites, OK keeps the last.
    ui.pairwise = {PairwiseScript{{pairRows({{true, 7}, {true, 7}, {true, 7}}),
                                   pairRows({{false, 3}, {true, 1}, {false, 1}})},
                                  true}};
    AnalysisFlow flow(p, ui);
    flow.reanalyzeMA();

    // The first set-up: every option first, every slider at 1, rows above m unused.
    const PairwiseSetup& first = ui.shownPairwise[0].setup;
    // Three criteria form 3 * 2 / 2 = 3 pairs.
    EXPECT_EQ(first.pairs, 3);
    for (int r = 0; r < MaxPairs; ++r) {
        EXPECT_TRUE(first.rows[std::size_t(r)].firstSelected) << r;
        EXPECT_EQ(first.rows[std::size_t(r)].position, 1) << r;
    }
    // Read with the array below it, column by column: M1 and M2, M1 and M3, M2 and M3.
    const std::array<QString, MaxPairs> captions1 = {"M1",       "M1",       "M2",       "not used",
                                                     "not used", "not used", "not used", "not used",
                                                     "not used", "not used"};
    const std::array<QString, MaxPairs> captions2 = {"M2",       "M3",       "M3",       "not used",
                                                     "not used", "not used", "not used", "not used",
                                                     "not used", "not used"};
    EXPECT_EQ(first.first, captions1);
    EXPECT_EQ(first.second, captions2);

    // Position 3 in favour of the second criterion is stored as the ratio 1/3 with direction
    // false, and the matrix holds 1/3 and its reciprocal 3 on either side of the diagonal.
    EXPECT_EQ(p.MADir(1), Value::truth(false));
    EXPECT_EQ(p.MAPair(1), Value::single(1.0f / 3.0f));
    EXPECT_FLOAT_EQ(p.PairMatrix(1, 2), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(p.PairMatrix(2, 1), 3.0f);
    // Equal judgements keep their direction too. The ratio 1 alone could not tell which option was
    // chosen, and the next set-up needs it for row 3.
    EXPECT_EQ(p.MADir(3), Value::truth(false));
    EXPECT_EQ(p.MAPair(3), Value::single(1.0f));
    EXPECT_EQ(p.MAPair(2), Value::single(1.0f));

    flow.reanalyzeMA();
    const PairwiseSetup& next = ui.shownPairwise[1].setup;
    // The slider shows the ratio from the preferred side: the stored 1/3 comes back as position 3
    // with the second option selected.
    EXPECT_FALSE(next.rows[0].firstSelected);
    EXPECT_EQ(next.rows[0].position, 3);
    EXPECT_TRUE(next.rows[1].firstSelected);
    EXPECT_FALSE(next.rows[2].firstSelected);
    EXPECT_EQ(next.rows[2].position, 1);
}

// Advice is given at each press and uses the labels typed in this run, not the stored C1 to C3.
TEST(PairwiseCalculation, AdviceNamesTheGroupsCriteriaAndChangesNoJudgement) {
    Portfolio p;
    fillAnalysis(p);
    test::ScriptedAnalysisUi ui;
    ui.counts = {4};
    ui.criteriaLabels = {criterionTexts({"Growth", "Size", "Share", "Risk"})};
    ui.ratings = {sbuPositions({}), sbuPositions({}), sbuPositions({}), sbuPositions({})};
    ui.methods = {1};
    // Weights 8 : 4 : 2 : 1, but Risk judged 8 times Growth; then mended.
    ui.pairwise = {PairwiseScript{
        {pairRows({{true, 2}, {true, 4}, {false, 8}, {true, 2}, {true, 4}, {true, 2}}),
         pairRows({{true, 2}, {true, 4}, {true, 8}, {true, 2}, {true, 4}, {true, 2}})},
        true}};
    AnalysisFlow(p, ui).reanalyzeCP();

    ASSERT_EQ(ui.shownPairwise.size(), 1u);
    const std::vector<ConsistencyAdvice>& advice = ui.shownPairwise[0].advice;
    ASSERT_EQ(advice.size(), 2u);
    EXPECT_EQ(advice[0].ratio, "CR = 1.01 (revise: above 0.10)");
    EXPECT_EQ(advice[0].mostInconsistent,
              "Most inconsistent: Growth vs Risk: 1/8, consistent about 1/2");
    // The pair number counts from 1 in row order, so 3 is criteria 1 and 4. It is 0 when there is
    // nothing to point out, as in the second entry.
    EXPECT_EQ(advice[0].pair, 3);
    EXPECT_EQ(advice[1], (ConsistencyAdvice{"CR = 0.00 (acceptable)", QString(), 0}));
    // The stored judgements are the ones entered last, nothing mended for the user.
    EXPECT_EQ(p.CPDir(3), Value::truth(true));
    EXPECT_EQ(p.CPPair(3), Value::single(8.0f));
    // 8 of the 8 + 4 + 2 + 1 = 15 parts.
    EXPECT_NEAR(p.CPWeights(1).toFloat(), 8.0f / 15, 0.0005f);
    EXPECT_EQ(p.CPDone, 1);
}

// Stored weights open as whole hundredths between 0 and 100, and an empty weight opens at 0.
// Halves go to the even number: 12.5 opens at 12, 87.5 at 88 and 10.5 at 10.
TEST(DirectWeights, StartFromTheStoredWeightsAndStoreHundredths) {
    struct Case {
        std::vector<Value> weights;
        CriterionRowPositions start;
    };
    const std::vector<Case> cases = {
        {{Value(), Value()}, criterionPositions({0, 0})},
        {{Value::single(0.3f), Value::single(0.7f)}, criterionPositions({30, 70})},
        {{Value::single(0.125f), Value::single(0.875f)}, criterionPositions({12, 88})},
        {{Value::single(0.637f), Value::single(0.258f), Value::single(0.105f)},
         criterionPositions({64, 26, 10})},
        // A weight read with more digits than a single holds is multiplied
        // as the double it is: 12.5000001 rounds up, not to the even 12.
        {{Value::number(0.125000001), Value::number(0.874999999)}, criterionPositions({13, 87})},
        // Damaged file values stay on the slider's scale.
        {{Value::number(1.7), Value::number(-0.2), Value::number(1e12)},
         criterionPositions({100, 0, 100})},
    };
    for (const Case& c : cases) {
        Portfolio p;
        const int n = int(c.weights.size());
        for (int k = 1; k <= n; ++k) {
            p.CPLabels(k) = QString("W%1").arg(k);
            p.CPWeights(k) = c.weights[std::size_t(k - 1)];
        }
        test::ScriptedAnalysisUi ui;
        ui.counts = {n};
        // With two criteria the third position is ignored. The remaining 15 and 65 are stored as
        // 0.15 and 0.65 although they do not add up to 1: entered weights are not rescaled.
        ui.directWeights = {criterionPositions({15, 65, 20})};
        AnalysisFlow flow(p, ui);
        flow.reanalyzeCP();
        ASSERT_EQ(ui.shownDirect.size(), 1u);
        EXPECT_EQ(ui.shownDirect[0].start, c.start) << n;
        EXPECT_EQ(ui.shownDirect[0].used, n) << "only the criteria's rows take part";
        for (int k = 1; k <= MaxCriteria; ++k)
            EXPECT_EQ(ui.shownDirect[0].labels[std::size_t(k - 1)],
                      k <= n ? QString("W%1").arg(k) : QString("Label4"));
        EXPECT_EQ(p.CPWeights(1), Value::single(0.15f));
        EXPECT_EQ(p.CPWeights(2), Value::single(0.65f));
        if (n == 3)
            EXPECT_EQ(p.CPWeights(3), Value::single(0.2f));
        else
            EXPECT_EQ(p.CPWeights(3), Value()); // above the count: untouched
    }
}

// Values from a damaged record are rounded and then held within the slider's range. Nine SBUs are
// used, so the tenth row shows the position of an unused one.
TEST(DamagedRecord, StartingPositionsStayWithinTheSliders) {
    Portfolio p;
    p.SbuCount = 9;
    const std::vector<Value> ratings = {
        Value::number(7),   Value::number(2.5), Value::number(3.5), Value::number(-1),
        Value::number(1e9), Value::truth(true), Value::number(0),   Value(),
        Value::number(3)};
    const std::vector<Value> importance = {Value::number(250),
                                           Value::number(37),
                                           Value::number(1e6),
                                           Value::number(0.4),
                                           Value::number(100),
                                           Value::number(-5),
                                           Value(),
                                           Value::number(1),
                                           Value::number(99.5)};
    for (int i = 1; i <= 9; ++i) {
        p.MAValues(i, 1) = ratings[std::size_t(i - 1)];
        p.ImpValue(i) = importance[std::size_t(i - 1)];
    }
    // Six judgements for the 6 pairs of four criteria. Directions 1, 4 and 6 are not set and keep
    // the value of a new Portfolio, which selects the first option.
    const std::vector<Value> judgements = {Value::number(20),          Value::number(0.05),
                                           Value::number(0),           Value::number(-2),
                                           Value::single(1.0f / 3.0f), Value::number(2.5)};
    for (int k = 1; k <= 6; ++k)
        p.MAPair(k) = judgements[std::size_t(k - 1)];
    p.MADir(2) = Value::number(0);
    p.MADir(3) = Value::truth(false);
    p.MADir(5) = Value::number(0);
    p.MACount = 4;

    test::ScriptedAnalysisUi ui;
    ui.methods = {1};
    // Ends the first MA run at its first rating dialog; the importance command before it does not
    // touch this entry.
    ui.ratings = {std::nullopt};
    AnalysisFlow flow(p, ui);
    flow.reanalyzeIV();
    // 250 and 1e6 are cut to 100, while 0.4, -5 and the empty value are raised to 1. 99.5 rounds
    // to the even 100.
    EXPECT_EQ(ui.shownImportance[0].start,
              (SbuRowPositions{100, 37, 100, 1, 100, 1, 1, 1, 100, 1}));
    // Accepting the dialog unchanged stores the corrected position, so the 250 is gone from the
    // record.
    EXPECT_EQ(p.ImpValue(1), Value::number(100));

    flow.reanalyzeMA();
    EXPECT_EQ(ui.shownCounts[0].second, 4);
    // 7 and 1e9 are cut to 5; 2.5 goes to 2 and 3.5 to 4, both even; everything below 1 opens at
    // 1.
    EXPECT_EQ(ui.shownRatings[0].start, (SbuRowPositions{5, 2, 4, 1, 5, 1, 1, 1, 3, 1}));

    // Without the cancelling entry the ratings are accepted, and the run gets as far as the paired
    // comparison, which is then cancelled without a calculation.
    ui.ratings.clear();
    ui.pairwise = {PairwiseScript{{}, false}};
    flow.reanalyzeMA();
    const PairRows& rows = ui.shownPairwise[0].setup.rows;
    // 20 is cut to 9. 0.05 favours the second criterion by 20 and is cut to 9 as well. 0 and -2
    // are no ratios and open at 1, with the stored direction kept. 1/3 opens at 3, and 2.5 at the
    // even 2.
    const std::vector<std::pair<bool, int>> shown = {{true, 9}, {false, 9}, {false, 1},
                                                     {true, 1}, {false, 3}, {true, 2}};
    for (std::size_t r = 0; r < shown.size(); ++r) {
        EXPECT_EQ(rows[r].firstSelected, shown[r].first) << r;
        EXPECT_EQ(rows[r].position, shown[r].second) << r;
    }
}

TEST(DamagedRecord, CountsOutsideTheCapacitiesNeverReachTheArrays) {
    // A negative count, one just above the capacity and the largest a qint16 holds.
    for (qint16 sbus : {qint16(-3), qint16(15), qint16(32767)}) {
        Portfolio p;
        p.SbuCount = sbus;
        p.MACount = 9;
        p.CPCount = -4;
        p.CritCount = 12;
        test::ScriptedAnalysisUi ui;
        // One answer per group, so that both ways of weighting run with the damaged counts.
        ui.methods = {1, 2};
        AnalysisFlow flow(p, ui);
        // The results table comes first because it reads the record before any dialog has replaced
        // the group counts.
        EXPECT_NO_THROW(flow.resultsTable());
        EXPECT_NO_THROW(flow.reanalyzeIV());
        EXPECT_NO_THROW(flow.reanalyzeMA());
        EXPECT_NO_THROW(flow.reanalyzeCP());
        EXPECT_EQ(p.MACount, 5);
        EXPECT_EQ(p.CPCount, 2);
        // A negative SBU count yields no rows, one that is too large the full ten. Each row of the
        // results text ends in one line break, so counting these counts the rows.
        const int rows = sbus < 0 ? 0 : MaxSbus;
        EXPECT_EQ(p.ResIVText.count("\r\n"), rows) << sbus;
    }
}

// The command only reads scores and importance values. It asks nothing and leaves the done flags
// alone, even where they are 0, but it does clear Cancelled.
TEST_F(FlowTest, ResultsTableCommandRebuildsAndShowsWithoutModality) {
    fillAnalysis(p);
    p.Cancelled = true;
    p.MADone = 0;
    p.CPDone = 1;
    p.IVDone = 0;
    // Changed after the record was filled, so the second rows expected below show that the texts
    // are built from the present values.
    p.MAScore(2) = Value::number(0.5);
    p.CPScore(2) = Value::number(0.25);
    p.ImpValue(2) = Value::number(100);
    flow.resultsTable();
    EXPECT_EQ(ui.calls, QStringList{"Form3 modeless"});
    EXPECT_FALSE(p.Cancelled);
    EXPECT_EQ(flagsOf(p), (Flags{0, 1, 0}));
    ASSERT_EQ(ui.shownResults.size(), 1u);
    EXPECT_FALSE(ui.shownResults[0].modal);
    EXPECT_EQ(ui.shownResults[0].ma, "0.90\r\n0.50\r\n0.90\r\n");
    EXPECT_EQ(ui.shownResults[0].cp, "0.90\r\n0.25\r\n0.90\r\n");
    EXPECT_EQ(ui.shownResults[0].iv, "10.00\r\n100.00\r\n30.00\r\n");
    // The texts are kept in the record as well as handed to the dialog.
    EXPECT_EQ(p.ResLabelsText, "SBU1\r\nSBU2\r\nSBU3\r\n");
}
