// SPDX-License-Identifier: MIT
// Several analyses side by side without any window: SBUs matched by label,
// the movement from the first analysis to the last, the group position of
// several planners with its agreement and spread, the criteria weights per
// planner with their consistency ratios and the group weights, the limit of
// the list and the colours of the analyses.

#include "explore/Comparison.h"
#include "files/DataFileReading.h"
#include "flow/AnalysisFlow.h"
#include "flow/ScriptedAnalysisUi.h"
#include "model/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <optional>
#include <tuple>

namespace qdv::explore {

using namespace flow;
using namespace output;

namespace {

ComparedAnalysis planner(const char* name) {
    Portfolio p;
    const files::DataFileRead read = files::readDataFile(
        QStringLiteral(QUADRIVEL_COMPARE_FIXTURES "/") + QLatin1String(name), p);
    EXPECT_TRUE(read.ok) << name << ": " << read.reason.toStdString();
    EXPECT_FALSE(read.unmarked) << name;
    return comparedAnalysis(p, QLatin1String(name));
}

// An analysis of units (label, MA, CP, importance) and the given criteria,
// weighted directly.
ComparedAnalysis analysis(const QString& company,
                          const std::vector<std::tuple<QString, double, double, double>>& units,
                          const QStringList& ma = {QStringLiteral("Growth")},
                          const std::vector<double>& maWeights = {1.0}) {
    ComparedAnalysis a;
    a.company = company;
    a.source = company + QStringLiteral(".qdv");
    for (const auto& [label, ms, cs, importance] : units)
        a.units.push_back({label, ms, cs, importance});
    a.groups[0].labels = ma;
    a.groups[0].weights = maWeights;
    a.groups[1].labels = {QStringLiteral("Share")};
    a.groups[1].weights = {1.0};
    return a;
}

// The three planners of Alpine Foods (tests/explore/fixtures), in the order
// A, B, C. Their scores (MA, CP) and importance values:
//
//            A                  B                    C
//   Dairy    .80 .70  100       "dairy "   .60 .40  80   " DAIRY"  .70 .45  60
//   Snacks   .30 .80   50       "Snacks"   .50 .60  40   "Snacks"  .25 .50  30
//   Drinks   .20 .20   20       "  Drinks" .30 .10  20   "drinks"  .10 .30  20
//   Frozen   .30 .85   40       "FROZEN"   .60 .95  50   (none)
//
// Group positions, the means over the planners who rated the SBU, and the
// standard deviations dividing by their number m:
//   Dairy:  MA (.8 + .6 + .7) / 3 = .70, CP (.7 + .4 + .45) / 3 = .5167:
//           top right. A top right, B (.6, .4) top left, C (.7, .45) top
//           left: 1 of 3. Spread MA sqrt((.01 + .01 + 0) / 3) = .0816;
//           CP: deviations .1833, -.1167, -.0667, squares .033611 +
//           .013611 + .004444 = .051667, / 3 = .017222, root .1312.
//   Snacks: MA (.3 + .5 + .25) / 3 = .35, CP (.8 + .6 + .5) / 3 = .6333:
//           bottom right. A bottom right, B (.5, .6) top right (.5 counts
//           to the top), C (.25, .5) bottom right (.5 counts to the right):
//           2 of 3. Spread MA: deviations -.05, .15, -.10, squares .0025 +
//           .0225 + .01 = .035, / 3 = .011667, root .1080; CP: .1667,
//           -.0333, -.1333, squares .027778 + .001111 + .017778 = .046667,
//           / 3 = .015556, root .1247.
//   Drinks: MA (.2 + .3 + .1) / 3 = .20, CP (.2 + .1 + .3) / 3 = .20: bottom
//           left, all three there: 3 of 3. Spreads sqrt(.02 / 3) = .0816.
//   Frozen: A and B only. MA (.3 + .6) / 2 = .45, CP (.85 + .95) / 2 = .90:
//           bottom right. A bottom right, B top right: 1 of 2. Spreads .15
//           and .05.
std::vector<ComparedAnalysis> planners() {
    return {planner("planner_a.qdv"), planner("planner_b.qdv"), planner("planner_c.qdv")};
}

Comparison of(const std::vector<ComparedAnalysis>& analyses) {
    Comparison c;
    for (const ComparedAnalysis& a : analyses)
        EXPECT_TRUE(c.add(a));
    return c;
}

TEST(Matching, LabelsAreMatchedWithBlanksTrimmedAndCaseIgnored) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"North", "North", true},           {"North", " north ", true},
        {"NORTH", "north", true},           {"North East", "north  east", true},
        {"Ärger", "ÄRGER", true},           {"North", "Nort", false},
        {"North East", "NorthEast", false}, {"", "  ", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchKey(QString::fromUtf8(c.a)) == matchKey(QString::fromUtf8(c.b)), c.same)
            << c.a << " / " << c.b;
}

TEST(Matching, AnSbuMissingInSomeAnalysesIsFollowedWhereItExists) {
    const Comparison c = of(planners());
    ASSERT_EQ(c.tracks().size(), 4u);
    const struct {
        const char* label;
        std::vector<int> unit;
        int first, last;
    } expected[] = {
        {"Dairy", {0, 0, 0}, 0, 2},
        {"Snacks", {1, 1, 2}, 0, 2},
        {"Drinks", {2, 2, 1}, 0, 2},
        {"Frozen", {3, 3, -1}, 0, 1},
    };
    for (std::size_t t = 0; t < 4; ++t) {
        const Comparison::Track& track = c.tracks()[t];
        EXPECT_EQ(track.label, QLatin1String(expected[t].label)) << t;
        EXPECT_EQ(track.unit, expected[t].unit) << t;
        EXPECT_EQ(track.first, expected[t].first) << t;
        EXPECT_EQ(track.last, expected[t].last) << t;
    }
}

TEST(Matching, TheSameLabelTwiceInOneAnalysisGoesWithItsNamesakeInOrder) {
    const Comparison c = of({
        analysis(QStringLiteral("2023"), {{QStringLiteral("North"), .2, .2, 10},
                                          {QStringLiteral("north"), .3, .3, 10},
                                          {QStringLiteral("South"), .4, .4, 10}}),
        analysis(QStringLiteral("2024"), {{QStringLiteral("South"), .5, .5, 10},
                                          {QStringLiteral("NORTH"), .6, .6, 10},
                                          {QStringLiteral("North "), .7, .7, 10},
                                          {QStringLiteral("North"), .8, .8, 10}}),
    });
    ASSERT_EQ(c.tracks().size(), 4u);
    EXPECT_EQ(c.tracks()[0].unit, (std::vector<int>{0, 1}));
    EXPECT_EQ(c.tracks()[1].unit, (std::vector<int>{1, 2}));
    EXPECT_EQ(c.tracks()[2].unit, (std::vector<int>{2, 0}));
    EXPECT_EQ(c.tracks()[3].unit, (std::vector<int>{-1, 3}));
    EXPECT_EQ(c.tracks()[3].label, QStringLiteral("North"));
}

TEST(Movement, FromTheFirstAnalysisThatHoldsTheSbuToTheLast) {
    Comparison c = of(planners());
    const TextTable table = c.movementTable();
    EXPECT_EQ(table.headings, (QStringList{"Brand/SBU/Market", "From MA", "From CP", "To MA",
                                           "To CP", "Quadrant change"}));
    // Frozen ends in B, the last that holds it. Snacks goes from the bottom
    // right (A) to the top right (B, MA .50) and back (C): every change on
    // the way.
    const QList<QStringList> inOrder = {
        {"Dairy", "0.80", "0.70", "0.70", "0.45", "top right \u2192 top left"},
        {"Snacks", "0.30", "0.80", "0.25", "0.50",
         "bottom right \u2192 top right \u2192 bottom right"},
        {"Drinks", "0.20", "0.20", "0.10", "0.30", "none"},
        {"Frozen", "0.30", "0.85", "0.60", "0.95", "bottom right \u2192 top right"},
    };
    EXPECT_EQ(table.rows, inOrder);

    // The list's order is the order of time: C, B, A. The rows follow the
    // first analysis and take its labels, trimmed.
    c.move(2, 0);
    c.move(2, 1);
    ASSERT_EQ(c.analysis(0).source, QStringLiteral("planner_c.qdv"));
    ASSERT_EQ(c.analysis(1).source, QStringLiteral("planner_b.qdv"));
    const QList<QStringList> reversed = {
        {"DAIRY", "0.70", "0.45", "0.80", "0.70", "top left \u2192 top right"},
        {"drinks", "0.10", "0.30", "0.20", "0.20", "none"},
        {"Snacks", "0.25", "0.50", "0.30", "0.80",
         "bottom right \u2192 top right \u2192 bottom right"},
        {"FROZEN", "0.60", "0.95", "0.30", "0.85", "top right \u2192 bottom right"},
    };
    EXPECT_EQ(c.movementTable().rows, reversed);

    // Without A, Frozen is in B alone and stays where it is.
    c.remove(2);
    ASSERT_EQ(c.movementTable().rows.size(), 4);
    EXPECT_EQ(c.movementTable().rows.at(3),
              (QStringList{"FROZEN", "0.60", "0.95", "0.60", "0.95", "none"}));
}

TEST(Group, MeansQuadrantsAgreementAndSpreadsOfThreePlanners) {
    Comparison c = of(planners());
    c.setMode(Comparison::Mode::Group);
    const TextTable table = c.groupTable();
    EXPECT_EQ(table.headings,
              (QStringList{"Brand/SBU/Market", "Group MA", "Group CP", "Quadrant", "Agreement",
                           "Most disputed", "Spread MA", "Spread CP"}));
    const QList<QStringList> expected = {
        {"Dairy", "0.70", "0.52", "top right", "1 of 3", "Share (2..4)", "0.08", "0.13"},
        {"Snacks", "0.35", "0.63", "bottom right", "2 of 3", "Share (3..5)", "0.11", "0.12"},
        {"Drinks", "0.20", "0.20", "bottom left", "3 of 3", "Growth (1..2)", "0.08", "0.08"},
        {"Frozen", "0.45", "0.90", "bottom right", "1 of 2", "Growth (2..4)", "0.15", "0.05"},
    };
    EXPECT_EQ(table.rows, expected);

    // The numbers behind them, and the bubbles' importance: the mean of the
    // planners' values.
    const std::vector<Comparison::GroupPosition>& g = c.groupPositions();
    ASSERT_EQ(g.size(), 4u);
    EXPECT_NEAR(g[0].cp, 1.55 / 3, 1e-12);
    EXPECT_NEAR(g[0].spreadCP, std::sqrt(0.051666666666666666 / 3), 1e-12);
    EXPECT_NEAR(g[1].spreadMA, std::sqrt(0.035 / 3), 1e-12);
    const double importance[] = {80, 40, 20, 45};
    for (std::size_t t = 0; t < 4; ++t)
        EXPECT_DOUBLE_EQ(g[t].importance, importance[t]) << t;
    EXPECT_TRUE(c.hasImportance());

    // One planner alone: no spread, full agreement.
    c.remove(0);
    c.remove(0);
    EXPECT_EQ(c.groupTable().rows.at(0),
              (QStringList{"DAIRY", "0.70", "0.45", "top left", "1 of 1", "none", "0.00", "0.00"}));
}

// The criterion most disputed, worked by hand. Three planners rate four SBUs
// on two MA and two CP criteria; the second lists its MA criteria the other
// way round, one in another case and with a blank; "-" is a rating not set.
//
//                          Robots      Drives      Tools      Pumps
//   Market growth          4 4 5 (1)   3 5 4 (2)   3 3 3      2 - 4 (2)
//   Technology leadership  2 5 3 (3)   1 3 2 (2)   3 3 3      3 3 3
//   Market share           3 3 3       2 4 3 (2)   3 3 3      1 2 1 (1)
//   Service quality        4 3 4 (1)   5 5 5       3 - 3      4 4 4
//
// Robots: one largest range, leadership 2..5. Drives: three ranges of 2, the
// first in the first planner's order wins, growth 3..5, before the CP
// criterion and whatever the second planner's order. Tools: every
// criterion rated alike, "none". Pumps: the rating not set is left out,
// growth 2..4.
TEST(Group, TheMostDisputedCriterionHasTheLargestRangeAndTiesGoToTheFirst) {
    using Rating = std::optional<double>;
    constexpr Rating No = std::nullopt;
    // Per planner, per criterion in its own order, the SBUs' ratings.
    const std::vector<std::vector<std::vector<Rating>>> ma = {
        {{4, 3, 3, 2}, {2, 1, 3, 3}},
        {{5, 3, 3, 3}, {4, 5, 3, No}}, // leadership first
        {{5, 4, 3, 4}, {3, 2, 3, 3}},
    };
    const std::vector<std::vector<std::vector<Rating>>> cp = {
        {{3, 2, 3, 1}, {4, 5, 3, 4}},
        {{3, 4, 3, 2}, {3, 5, No, 4}},
        {{3, 3, 3, 1}, {4, 5, 3, 4}},
    };
    const QStringList maLabels[] = {{"Market growth", "Technology leadership"},
                                    {"technology leadership ", "Market growth"},
                                    {"Market growth", "Technology leadership"}};
    Comparison c;
    for (std::size_t p = 0; p < 3; ++p) {
        ComparedAnalysis a = analysis(QStringLiteral("Planner %1").arg(p + 1),
                                      {{"Robots", .6, .6, 10},
                                       {"Drives", .6, .6, 10},
                                       {"Tools", .6, .6, 10},
                                       {"Pumps", .6, .6, 10}},
                                      maLabels[p], {.5, .5});
        a.groups[0].ratings = ma[p];
        a.groups[1].labels = {QStringLiteral("Market share"), QStringLiteral("Service quality")};
        a.groups[1].weights = {.5, .5};
        a.groups[1].ratings = cp[p];
        ASSERT_TRUE(c.add(a));
    }
    ASSERT_TRUE(c.sameCriteria());
    c.setMode(Comparison::Mode::Group);
    const TextTable table = c.groupTable();
    constexpr int Disputed = 5;
    ASSERT_EQ(table.headings.at(Disputed), QStringLiteral("Most disputed"));
    const char* expected[] = {"Technology leadership (2..5)", "Market growth (3..5)", "none",
                              "Market growth (2..4)"};
    ASSERT_EQ(table.rows.size(), 4);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(table.rows[r].at(Disputed), QLatin1String(expected[r])) << r;
    const std::optional<Comparison::GroupPosition::Disputed>& robots =
        c.groupPositions()[0].disputed;
    ASSERT_TRUE(robots);
    EXPECT_EQ(robots->group, Group::MA);
    EXPECT_EQ(robots->criterion, 2);
    EXPECT_FALSE(c.groupPositions()[2].disputed);

    // With criteria that differ, no criterion is set against another.
    ComparedAnalysis other = c.analysis(2);
    other.groups[1].labels = {QStringLiteral("Market share"), QStringLiteral("Delivery")};
    c.replace(2, other);
    ASSERT_FALSE(c.sameCriteria());
    for (const QStringList& row : c.groupTable().rows)
        EXPECT_EQ(row.at(Disputed), QString()) << row.constFirst().toStdString();
}

TEST(Group, APositionShownAsFiftyLiesInTheRightHalf) {
    // Three planners give the press CP 0.7, 0.6 and 0.2 and MA 0.8. The mean
    // CP in doubles is 0.49999999999999994, shown as 0.50: the right half,
    // where two of the three place it. Spread CP: deviations .2, .1, -.3,
    // squares .04 + .01 + .09 = .14, / 3 = .046667, root .2160.
    Comparison c =
        of({analysis(QStringLiteral("Planner 1"), {{QStringLiteral("Press"), .8, .7, 50}}),
            analysis(QStringLiteral("Planner 2"), {{QStringLiteral("Press"), .8, .6, 50}}),
            analysis(QStringLiteral("Planner 3"), {{QStringLiteral("Press"), .8, .2, 50}})});
    c.setMode(Comparison::Mode::Group);
    ASSERT_EQ(c.groupPositions().size(), 1u);
    EXPECT_EQ(c.groupPositions()[0].cp, 0.49999999999999994);
    EXPECT_EQ(c.groupTable().rows.at(0), (QStringList{"Press", "0.80", "0.50", "top right",
                                                      "2 of 3", "none", "0.00", "0.22"}));
    EXPECT_EQ(c.groupPositions()[0].quadrant, Quadrant::TopRight);
    EXPECT_EQ(c.groupPositions()[0].agreeing, 2);
}

TEST(Group, WeightsPerPlannerWithConsistencyRatiosAndTheGroupWeights) {
    Comparison c = of(planners());
    ASSERT_TRUE(c.sameCriteria());
    const TextTable table = c.weightsTable();
    // The headings are A's criteria; B lists its MA criteria as Size,
    // growth, Margin, C names its CP criteria share and QUALITY.
    EXPECT_EQ(table.headings, (QStringList{"Planner", "MA Growth", "MA Size", "MA Margin", "MA CR",
                                           "CP Share", "CP Quality", "CP CR"}));
    // A weighted MA by the judgements 3, 5, 3: weights .637, .258, .105,
    // lambda 3.0385, CI .0193, CR .0193 / .58 = .033 (Saaty's example); CP
    // by the judgement 1 (two criteria: CR 0). B weighted both groups
    // directly: no ratio. C weighted MA by 2, 4, 2, which is consistent
    // (4/7, 2/7, 1/7): CR 0; CP directly.
    // Group weights, geometric means normalised within the group:
    //   MA Growth (.6370 x .5 x .5714)^(1/3) = .5667, Size (.2583 x .3 x
    //   .2857)^(1/3) = .2808, Margin (.1047 x .2 x .1429)^(1/3) = .1441; sum
    //   .9916: .5715, .2832, .1453.
    //   CP Share (.5 x .8 x .5)^(1/3) = .5848, Quality (.5 x .2 x .5)^(1/3)
    //   = .3684; sum .9532: .6135, .3865.
    const QList<QStringList> expected = {
        {"planner_a", "0.64", "0.26", "0.10", "0.03", "0.50", "0.50", "0.00"},
        {"planner_b", "0.50", "0.30", "0.20", "", "0.80", "0.20", ""},
        {"planner_c", "0.57", "0.29", "0.14", "0.00", "0.50", "0.50", ""},
        {"Group weight", "0.57", "0.28", "0.15", "", "0.61", "0.39", ""},
    };
    EXPECT_EQ(table.rows, expected);
    const std::vector<double>& ma = c.groupWeights()[0];
    ASSERT_EQ(ma.size(), 3u);
    EXPECT_NEAR(ma[0], 0.57150, 1e-4);
    EXPECT_NEAR(ma[1], 0.28317, 1e-4);
    EXPECT_NEAR(ma[2], 0.14532, 1e-4);
    EXPECT_NEAR(ma[0] + ma[1] + ma[2], 1.0, 1e-12);
    EXPECT_NEAR(c.groupWeights()[1][0], 0.61351, 1e-5);

    // What Copy takes in "Group": the SBUs, an empty row, then the weights
    // with their headings.
    c.setMode(Comparison::Mode::Group);
    const TextTable all = c.tables();
    EXPECT_EQ(all.headings, c.groupTable().headings);
    ASSERT_EQ(all.rows.size(), 4 + 1 + 1 + 4);
    EXPECT_EQ(all.rows[4], QStringList());
    EXPECT_EQ(all.rows[5], table.headings);
    EXPECT_EQ(all.rows[9], expected[3]);
    c.setMode(Comparison::Mode::Movement);
    EXPECT_EQ(c.tables().rows, c.movementTable().rows);
}

TEST(Group, CriteriaThatDifferAreNotSetSideBySide) {
    const struct {
        const char* name;
        QStringList labels;
        std::vector<double> weights;
    } cases[] = {
        {"another criterion", {"Growth", "Margin"}, {.5, .5}},
        {"one criterion more", {"Growth", "Size", "Margin"}, {.4, .4, .2}},
        {"a criterion twice", {"Growth", "growth"}, {.5, .5}},
    };
    const ComparedAnalysis first =
        analysis(QStringLiteral("A"), {{"North", .5, .5, 10}},
                 {QStringLiteral("Growth"), QStringLiteral("Size")}, {.6, .4});
    for (const auto& k : cases) {
        Comparison c = of(
            {first, analysis(QStringLiteral("B"), {{"North", .5, .5, 10}}, k.labels, k.weights)});
        c.setMode(Comparison::Mode::Group);
        EXPECT_FALSE(c.sameCriteria()) << k.name;
        EXPECT_TRUE(c.weightsTable().rows.isEmpty()) << k.name;
        EXPECT_TRUE(c.groupWeights()[0].empty()) << k.name;
        EXPECT_EQ(c.tables().rows.constLast(), QStringList{Comparison::criteriaDifferText()})
            << k.name;
    }
    // The analysis that names the criteria names one twice: each of the
    // other's criteria is found, yet its two would be weighed as one.
    Comparison twiceFirst =
        of({analysis(QStringLiteral("A"), {{"North", .5, .5, 10}},
                     {QStringLiteral("Growth"), QStringLiteral("growth")}, {.5, .5}),
            analysis(QStringLiteral("B"), {{"North", .5, .5, 10}},
                     {QStringLiteral("Growth"), QStringLiteral("Size")}, {.6, .4})});
    twiceFirst.setMode(Comparison::Mode::Group);
    EXPECT_FALSE(twiceFirst.sameCriteria());
    EXPECT_TRUE(twiceFirst.weightsTable().rows.isEmpty());
    EXPECT_TRUE(twiceFirst.groupWeights()[0].empty());

    // The same criteria in another order and case are the same.
    Comparison same =
        of({first, analysis(QStringLiteral("B"), {{"North", .5, .5, 10}},
                            {QStringLiteral(" size"), QStringLiteral("GROWTH")}, {.1, .9})});
    ASSERT_TRUE(same.sameCriteria());
    EXPECT_EQ(same.weightsTable().rows[1].mid(1, 2), (QStringList{"0.90", "0.10"}));
    // A weight of 0 makes its criterion's geometric mean 0: sqrt(.6 x .9) =
    // .7348 and sqrt(.4 x .1) = .2 give .7860 and .2140.
    EXPECT_NEAR(same.groupWeights()[0][0], 0.73485 / 0.93485, 1e-4);
    Comparison zero =
        of({first, analysis(QStringLiteral("B"), {{"North", .5, .5, 10}},
                            {QStringLiteral("Growth"), QStringLiteral("Size")}, {1.0, 0.0})});
    EXPECT_EQ(zero.weightsTable().rows.constLast().mid(1, 2), (QStringList{"1.00", "0.00"}));
}

TEST(Group, TheConsistencyRatioOnlyWhereTheWeightsCameFromPairwiseComparison) {
    // A whole analysis in the record: MA directly, CP by the judgements 3, 5
    // and 1/2: lambda 3.1632, CI .0816, CR .0816 / .58 = .1407. The weight
    // iteration stops once no weight moves by more than .001, so its
    // estimate of lambda, and the ratio, are close to that, not exact: the
    // ratio as the tables show it is 0.14.
    Portfolio p;
    test::ScriptedAnalysisUi ui;
    AnalysisFlow flow(p, ui);
    ui.inputs = {"Acme", "2"};
    ui.sbuLabels = {test::sbuTexts({"North", "South"})};
    ui.counts = {3, 3};
    ui.criteriaLabels = {test::criterionTexts({"Growth", "Size", "Margin"}),
                         test::criterionTexts({"Share", "Quality", "Cost"})};
    ui.ratings = {test::sbuPositions({5, 2}), test::sbuPositions({1, 4}),
                  test::sbuPositions({3, 3}), test::sbuPositions({2, 4}),
                  test::sbuPositions({1, 5}), test::sbuPositions({4, 1})};
    ui.methods = {2, 1};
    ui.directWeights = {test::criterionPositions({15, 65, 20})};
    ui.pairwise = {
        test::PairwiseScript{{test::pairRows({{true, 3}, {true, 5}, {false, 2}})}, true}};
    ui.importance = {test::sbuPositions({40, 100})};
    flow.newAnalysis();
    ASSERT_EQ(p.IVDone, 1);

    std::optional<double> cr = pairwiseConsistencyRatio(p, Group::CP);
    ASSERT_TRUE(cr);
    EXPECT_NEAR(*cr, 0.1407, 0.005);
    EXPECT_EQ(format(*cr, QStringLiteral("0.00")), QStringLiteral("0.14"));
    EXPECT_FALSE(pairwiseConsistencyRatio(p, Group::MA)) << "weighted directly";
    const ComparedAnalysis current = comparedAnalysis(p, QStringLiteral("current analysis"));
    EXPECT_EQ(current.name, QStringLiteral("current analysis"));
    EXPECT_EQ(current.listText(), QStringLiteral("current analysis \u2013 Acme"));
    EXPECT_TRUE(current.groups[1].consistencyRatio);
    EXPECT_EQ(current.units.size(), 2u);

    // After a load the pair holds the magnitude 2 and the direction false:
    // the same judgement.
    Portfolio loaded = p;
    loaded.CPPair(3) = Value::number(2);
    const std::optional<double> again = pairwiseConsistencyRatio(loaded, Group::CP);
    ASSERT_TRUE(again);
    EXPECT_DOUBLE_EQ(*again, *cr);

    // Judged once, then weighted directly: the weights are not the
    // judgements' any more.
    Portfolio redone = p;
    redone.CPWeights(1) = Value::single(0.2f);
    redone.CPWeights(2) = Value::single(0.4f);
    redone.CPWeights(3) = Value::single(0.4f);
    EXPECT_FALSE(pairwiseConsistencyRatio(redone, Group::CP));
    // Never judged: the directions hold the start value 1, a number.
    Portfolio fresh = p;
    fresh.resetPairsToStart();
    EXPECT_FALSE(pairwiseConsistencyRatio(fresh, Group::CP));
    // A judgement a damaged file can hold.
    Portfolio damaged = p;
    damaged.CPPair(2) = Value::number(0);
    EXPECT_FALSE(pairwiseConsistencyRatio(damaged, Group::CP));
}

TEST(List, FiftyAnalysesAndNoMore) {
    Comparison c;
    for (int i = 0; i < Comparison::MaxAnalyses; ++i)
        ASSERT_TRUE(c.add(analysis(QString::number(i), {{"North", .1 + i / 100.0, .5, 10}})));
    EXPECT_FALSE(c.add(analysis(QStringLiteral("51"), {{"North", .9, .9, 10}})));
    EXPECT_EQ(c.count(), Comparison::MaxAnalyses);
    EXPECT_EQ(c.analysis(49).company, QStringLiteral("49"));
    // North from the first to the fiftieth: MA .10 to .59.
    EXPECT_EQ(c.movementTable().rows.at(0), (QStringList{"North", "0.10", "0.50", "0.59", "0.50",
                                                         "bottom right \u2192 top right"}));
    c.remove(49);
    EXPECT_TRUE(c.add(analysis(QStringLiteral("51"), {{"North", .9, .9, 10}})));
}

// Names are the window's own: by default a file's name without its
// extension, a second of one name told apart by a number; a rename takes a
// name no other analysis has (blanks and case aside), a blank one gives the
// default back; a new reading of the same analysis keeps its name.
TEST(List, NamesByDefaultTheirFilesAndRenamedOnlyToNamesOfTheirOwn) {
    Comparison named;
    for (const char* source : {"planner_a.qdv", "planner_b.qdv", "planner_a.qdv",
                               "archive.2024.qdv", "current analysis", "current analysis"}) {
        ComparedAnalysis a = analysis(QStringLiteral("Alpine Foods"), {{"North", .5, .5, 10}});
        a.source = QLatin1String(source);
        ASSERT_TRUE(named.add(a));
    }
    const auto names = [&named] {
        QStringList all;
        for (int i = 0; i < named.count(); ++i)
            all << named.analysis(i).name;
        return all;
    };
    EXPECT_EQ(names(), (QStringList{"planner_a", "planner_b", "planner_a (2)", "archive.2024",
                                    "current analysis", "current analysis (2)"}));

    using R = Comparison::Renamed;
    const struct {
        int analysis;
        const char* typed;
        R result;
        const char* name; // the analysis's name after it
    } renames[] = {
        {0, "Anna", R::Yes, "Anna"},
        {1, "anna", R::Taken, "planner_b"},           // another's, in another case
        {1, " ANNA  ", R::Taken, "planner_b"},        // and with blanks
        {1, "  Bernd Weiss ", R::Yes, "Bernd Weiss"}, // kept without its blanks
        {1, "Bernd Weiss", R::Unchanged, "Bernd Weiss"},
        {2, "planner_a", R::Yes, "planner_a"}, // free since A is Anna
        {0, "", R::Yes, "planner_a (2)"},      // its default, told apart
        {5, "  ", R::Unchanged, "current analysis (2)"},
        {9, "Nobody", R::Unchanged, nullptr},
    };
    for (const auto& r : renames) {
        SCOPED_TRACE(r.typed);
        EXPECT_EQ(named.rename(r.analysis, QString::fromUtf8(r.typed)), r.result);
        if (r.name) {
            EXPECT_EQ(named.analysis(r.analysis).name, QString::fromUtf8(r.name));
        }
    }
    EXPECT_EQ(names(), (QStringList{"planner_a (2)", "Bernd Weiss", "planner_a", "archive.2024",
                                    "current analysis", "current analysis (2)"}));

    // The figures read again keep the name; the weights name the planners
    // and the list line names the company after it.
    ComparedAnalysis again = named.analysis(1);
    again.name = QStringLiteral("whatever the reading says");
    again.units[0].ma = .7;
    named.replace(1, again);
    EXPECT_EQ(named.analysis(1).name, QStringLiteral("Bernd Weiss"));
    EXPECT_EQ(named.analysis(1).units[0].ma, .7);
    EXPECT_TRUE(sameFigures(named.analysis(1), again));
    EXPECT_EQ(named.weightsTable().rows.at(1).at(0), QStringLiteral("Bernd Weiss"));
    EXPECT_EQ(named.analysis(1).listText(), QStringLiteral("Bernd Weiss \u2013 Alpine Foods"));
}

TEST(List, TheColoursGoInThePlotsOrderWithoutLightGreyOrWhite) {
    // The plot's sequence after a clearing: 0..6, 8..14, then 1..6, 8..14
    // round again.
    const int expected[] = {0, 1, 2, 3, 4, 5,  6,  8,  9,  10, 11, 12, 13, 14, 1, 2, 3,
                            4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 1,  2,  3,  4,  5, 6, 8};
    for (int i = 0; i < int(std::size(expected)); ++i)
        EXPECT_EQ(Comparison::colourIndex(i), expected[i]) << i;
    for (int i = 0; i < Comparison::MaxAnalyses; ++i) {
        EXPECT_NE(Comparison::colourIndex(i), 7) << i;
        EXPECT_NE(Comparison::colourIndex(i), 15) << i;
    }
}

TEST(List, WithoutImportanceValuesThePlacesAreDots) {
    const Comparison c = of({analysis(QStringLiteral("A"), {{"North", .5, .5, 0}})});
    EXPECT_FALSE(c.hasImportance());
    EXPECT_TRUE(c.chart().drawing().isEmpty()) << "nothing is drawn before the style is set";
}

} // namespace
} // namespace qdv::explore
