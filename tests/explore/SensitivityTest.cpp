// SPDX-License-Identifier: MIT
// The what-if of the weights without any window: the rescaling of a group,
// the scores by the analysis's own scoring after an analysis and after a
// load, the sweep of one weight, the list, and what counts as a change of
// the record.

#include "explore/Sensitivity.h"
#include "files/DataFile.h"
#include "files/FileFixtures.h"
#include "flow/AnalysisFlow.h"
#include "flow/ScriptedAnalysisUi.h"
#include "output/ResultsTexts.h"
#include "output/TableContents.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <set>

using namespace qdv;
using namespace qdv::explore;
using namespace qdv::flow;
using namespace qdv::output;
using test::criterionPositions;
using test::criterionTexts;
using test::pairRows;
using test::PairwiseScript;
using test::sbuPositions;
using test::sbuTexts;

namespace {

double sum(const GroupWeights& w) {
    double s = 0;
    for (double v : w)
        s += v;
    return s;
}

// The sum is 1 as closely as single precision can tell.
::testing::AssertionResult addsUpToOne(const GroupWeights& w) {
    const double s = sum(w);
    if (std::fabs(s - 1.0) <= FLT_EPSILON)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the weights add up to " << s;
}

// A whole analysis through the analysis flow: four SBUs, MA weighted
// directly, CP by paired comparison (weights of no short decimal form).
void analyse(Portfolio& p) {
    test::ScriptedAnalysisUi ui;
    AnalysisFlow flow(p, ui);
    ui.inputs = {"Acme", "4"};
    ui.sbuLabels = {sbuTexts({"North", "South", "East", "West"})};
    ui.counts = {3, 3};
    ui.criteriaLabels = {criterionTexts({"Growth", "Size", "Margin"}),
                         criterionTexts({"Share", "Quality", "Cost"})};
    ui.ratings = {sbuPositions({5, 2, 3, 1}), sbuPositions({1, 4, 2, 5}),
                  sbuPositions({3, 3, 5, 2}), sbuPositions({2, 4, 4, 1}),
                  sbuPositions({1, 5, 3, 3}), sbuPositions({4, 1, 2, 5})};
    ui.methods = {2, 1};
    ui.directWeights = {criterionPositions({15, 65, 20})};
    ui.pairwise = {PairwiseScript{{pairRows({{true, 3}, {true, 5}, {false, 2}})}, true}};
    ui.importance = {sbuPositions({37, 100, 60, 5})};
    flow.newAnalysis();
    ASSERT_EQ(p.MADone, 1);
    ASSERT_EQ(p.CPDone, 1);
    ASSERT_EQ(p.IVDone, 1);
}

void load(Portfolio& p, const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    const files::ReadResult read = files::read(buffer, p);
    ASSERT_TRUE(read.ok) << read.errorString.toStdString();
}

QByteArray saved(const Portfolio& p) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(files::write(buffer, p).ok);
    return buffer.data();
}

// The results table's score columns, as Form3 shows them.
QList<QStringList> resultsScores(Portfolio p) {
    buildResultsTexts(p);
    QList<QStringList> rows;
    for (const QStringList& row : resultsTable(p).rows)
        rows.append({row[0], row[1], row[2]});
    return rows;
}

QList<QStringList> listScores(const WeightSensitivity& w) {
    QList<QStringList> rows;
    for (const QStringList& row : w.list().rows)
        rows.append({row[0], row[1], row[2]});
    return rows;
}

// The score of unit i with the given weights, from the ratings alone.
double scoreFrom(const Portfolio& p, Group g, int i, const std::vector<double>& weights) {
    const Ratings& r = g == Group::MA ? p.MAValues : p.CPValues;
    double score = 0;
    for (int k = 1; k <= int(weights.size()); ++k) {
        double max = 0;
        for (int s = 1; s <= p.SbuCount; ++s)
            max = std::max(max, std::fabs(r(s, k).toDouble()));
        score += weights[std::size_t(k - 1)] * r(i, k).toDouble() / max;
    }
    return score;
}

} // namespace

TEST(Rescaling, TheOthersKeepTheirProportionsAndShareTheRest) {
    struct Case {
        GroupWeights weights;
        int k;
        double w;
        GroupWeights expected;
    };
    const std::vector<Case> cases = {
        {{0.5, 0.3, 0.2}, 1, 0.8, {0.8, 0.12, 0.08}},
        {{0.5, 0.3, 0.2}, 2, 0.0, {0.5 / 0.7, 0.0, 0.2 / 0.7}},
        {{0.5, 0.3, 0.2}, 3, 1.0, {0.0, 0.0, 1.0}},
        {{0.6, 0.4}, 2, 0.25, {0.75, 0.25}},
        // The others all 0: they share the rest equally.
        {{1.0, 0.0, 0.0}, 1, 0.4, {0.4, 0.3, 0.3}},
        {{0.0, 0.0, 1.0, 0.0}, 3, 0.7, {0.1, 0.1, 0.7, 0.1}},
        {{0.0, 0.0}, 1, 0.0, {0.0, 1.0}},
        // A group that did not add up to 1 (rows beyond the count took part
        // in the direct input) does afterwards.
        {{0.3, 0.3, 0.3}, 1, 0.4, {0.4, 0.3, 0.3}},
        // Outside 0..1 is the nearest end; a damaged file's negative sum
        // shares equally.
        {{0.5, 0.5}, 1, 1.5, {1.0, 0.0}},
        {{0.5, 0.5}, 2, -2.0, {1.0, 0.0}},
        {{0.5, 0.5}, 2, std::numeric_limits<double>::quiet_NaN(), {1.0, 0.0}},
        {{0.2, -0.5, 0.1}, 1, 0.6, {0.6, 0.2, 0.2}},
        // So does one whose others add up beyond the largest number.
        {{1E+308, 1E+308, 0.2}, 3, 0.4, {0.3, 0.3, 0.4}},
        {{0.1, DBL_MAX, DBL_MAX, 0.3}, 1, 0.7, {0.7, 0.1, 0.1, 0.1}},
        // No such criterion: unchanged.
        {{0.5, 0.5}, 3, 0.9, {0.5, 0.5}},
        {{1.0}, 1, 0.3, {0.3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "criterion " << c.k << " to " << c.w);
        const GroupWeights got = rescaledWeights(c.weights, c.k, c.w);
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t j = 0; j < got.size(); ++j)
            EXPECT_NEAR(got[j], c.expected[j], 1e-15) << "weight " << j + 1;
    }
}

TEST(Rescaling, EveryGroupAddsUpToOneAtEveryPositionAlsoAtTheEnds) {
    std::mt19937 rng(20240613);
    std::uniform_real_distribution<double> share(0.0, 1.0);
    for (int trial = 0; trial < 200; ++trial) {
        const int n = 2 + trial % 4;
        GroupWeights weights;
        for (int j = 0; j < n; ++j)
            weights.push_back(trial % 7 == 0 && j > 0 ? 0.0 : share(rng));
        for (int k = 1; k <= n; ++k)
            for (int position = 0; position <= 100; ++position) {
                const GroupWeights got = rescaledWeights(weights, k, position / 100.0);
                ASSERT_TRUE(addsUpToOne(got))
                    << "trial " << trial << ", criterion " << k << " at " << position;
                ASSERT_EQ(got[std::size_t(k - 1)], position / 100.0);
                for (double v : got)
                    ASSERT_GE(v, 0.0);
            }
    }

    // Slider moves one after another on the analysis's own weights.
    Portfolio p;
    analyse(p);
    WeightSensitivity w(p);
    const struct {
        Group g;
        int k;
        int position;
    } moves[] = {{Group::MA, 1, 100}, {Group::MA, 2, 37}, {Group::CP, 3, 0},  {Group::MA, 3, 0},
                 {Group::CP, 1, 100}, {Group::CP, 2, 1},  {Group::MA, 1, 0},  {Group::CP, 3, 99},
                 {Group::MA, 2, 100}, {Group::MA, 2, 0},  {Group::CP, 1, 50}, {Group::MA, 3, 100}};
    std::set<Group> moved;
    for (const auto& m : moves) {
        w.setWeight(m.g, m.k, m.position / 100.0);
        moved.insert(m.g);
        for (Group g : moved) {
            GroupWeights now;
            for (int k = 1; k <= w.criteria(g); ++k)
                now.push_back(w.weight(g, k));
            EXPECT_TRUE(addsUpToOne(now));
        }
        EXPECT_EQ(w.weight(m.g, m.k), m.position / 100.0);
    }
}

TEST(Rescaling, MovingACriterionAwayAndBackBringsTheOthersBack) {
    Portfolio p;
    test::fillFiveCriteria(p);
    p.MAWeights(1) = Value::single(0.1f);
    p.MAWeights(2) = Value::single(0.2f);
    p.MAWeights(3) = Value::single(0.3f);
    p.MAWeights(4) = Value::single(0.15f);
    p.MAWeights(5) = Value::single(0.25f);
    WeightSensitivity w(p);
    // All the way up leaves nothing for the others; on the way back they
    // take their old proportions, not equal shares.
    w.setWeight(Group::MA, 3, 1.0);
    for (int k : {1, 2, 4, 5})
        EXPECT_EQ(w.weight(Group::MA, k), 0.0);
    w.setWeight(Group::MA, 3, 0.3);
    for (int k = 1; k <= 5; ++k)
        EXPECT_NEAR(w.weight(Group::MA, k), w.analysisWeight(Group::MA, k), 1e-7) << k;

    // Another criterion moves from the weights as they are now.
    w.setWeight(Group::MA, 3, 0.0);
    w.setWeight(Group::MA, 1, 0.5);
    EXPECT_EQ(w.weight(Group::MA, 3), 0.0);
    EXPECT_NEAR(w.weight(Group::MA, 2) / w.weight(Group::MA, 5), 0.2 / 0.25, 1e-6);

    w.reset();
    EXPECT_TRUE(w.atAnalysisWeights());
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(w.weight(Group::MA, k), p.MAWeights(k).toDouble());
}

TEST(Rescaling, WeightsOfADamagedFileThatAddUpBeyondTheLargestNumber) {
    Portfolio analysed;
    analyse(analysed);
    QByteArray file = saved(analysed);
    ASSERT_TRUE(file.contains("\r\n.15,.65,.2\r\n"));
    file.replace("\r\n.15,.65,.2\r\n", "\r\n1E+308,1E+308,.2\r\n");
    Portfolio p;
    load(p, file);
    ASSERT_EQ(p.MAWeights(1).toDouble(), 1E+308);
    WeightSensitivity w(p);
    w.setWeight(Group::MA, 3, 0.4);
    EXPECT_EQ(w.weight(Group::MA, 1), 0.3);
    EXPECT_EQ(w.weight(Group::MA, 2), 0.3);
    EXPECT_EQ(w.weight(Group::MA, 3), 0.4);
    for (int i = 1; i <= p.SbuCount; ++i)
        EXPECT_NEAR(w.score(Group::MA, i),
                    scoreFrom(p, Group::MA, i, {w.weight(Group::MA, 1), 0.3, 0.4}), 1e-15);
    // The sweep of that criterion: every point is a place on the chart.
    w.setSweep(Criterion{Group::MA, 3});
    for (const WeightSensitivity::Path& path : w.paths())
        for (const QPointF& at : path.points)
            ASSERT_TRUE(std::isfinite(at.x()) && std::isfinite(at.y()));
}

TEST(Rescaling, SliderPositionsOfWeights) {
    const struct {
        double weight;
        int position;
    } cases[] = {
        {0.0, 0},
        {0.15, 15},
        {0.125, 12},
        {0.375, 38},
        {0.637, 64},
        {0.29, 29},
        {1.0, 100},
        {-0.2, 0},
        {1.7, 100},
        {1e9, 100},
        {-1e9, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(weightPosition(c.weight), c.position) << c.weight;
}

TEST(WhatIfScores, TheAnalysisWeightsGiveTheResultsTableAfterAnAnalysis) {
    Portfolio p;
    analyse(p);
    WeightSensitivity w(p);
    EXPECT_TRUE(w.atAnalysisWeights());
    EXPECT_FALSE(w.storedScoresDiffer());
    for (Group g : {Group::MA, Group::CP}) {
        ASSERT_EQ(w.criteria(g), 3);
        GroupWeights weights;
        for (int k = 1; k <= 3; ++k)
            weights.push_back(w.analysisWeight(g, k));
        const std::array<double, MaxSbus> given = w.scoresFor(g, weights);
        for (int i = 1; i <= 4; ++i) {
            const double stored = (g == Group::MA ? p.MAScore(i) : p.CPScore(i)).toDouble();
            // Bit for bit: the same sums of the same normalised ratings.
            EXPECT_EQ(given[std::size_t(i - 1)], stored) << i;
            EXPECT_EQ(w.score(g, i), stored) << i;
        }
    }
    EXPECT_EQ(listScores(w), resultsScores(p));
}

TEST(WhatIfScores, TheAnalysisWeightsGiveTheResultsTableAfterALoad) {
    Portfolio analysed;
    analyse(analysed);
    const QByteArray files[] = {test::bytes("example.qdv"), saved(analysed)};
    for (const QByteArray& file : files) {
        // The normalised ratings of an earlier analysis are still in the
        // record after a load; the file's own ratings must count.
        Portfolio p;
        p.MANorm.fill(0.3);
        p.CPNorm.fill(0.7);
        load(p, file);
        SCOPED_TRACE(p.CompanyDest.toStdString());
        ASSERT_EQ(p.MANorm(1, 1), 0.3);
        WeightSensitivity w(p);
        EXPECT_FALSE(w.storedScoresDiffer());
        for (Group g : {Group::MA, Group::CP}) {
            for (int i = 1; i <= p.SbuCount; ++i) {
                EXPECT_EQ(w.score(g, i), w.analysisScore(g, i)) << i;
                // The file's weights give them to the 7 digits it keeps.
                GroupWeights weights;
                for (int k = 1; k <= w.criteria(g); ++k)
                    weights.push_back(w.analysisWeight(g, k));
                EXPECT_NEAR(w.scoresFor(g, weights)[std::size_t(i - 1)], w.analysisScore(g, i),
                            1e-6);
                EXPECT_NEAR(scoreFrom(p, g, i, weights), w.analysisScore(g, i), 1e-6);
            }
        }
        EXPECT_EQ(listScores(w), resultsScores(p));
    }
}

TEST(WhatIfScores, ScoresThatAreNotWhatTheWeightsGiveAreShownAsTheWeightsGiveThem) {
    // One SBU, three MA criteria of weights .5, .3, .2 and a stored MA score
    // of .9 where the weights give 1; no CP criteria at all.
    Portfolio p;
    load(p, test::bytes("one_sbu.qdv"));
    WeightSensitivity w(p);
    EXPECT_TRUE(w.storedScoresDiffer());
    EXPECT_NEAR(w.score(Group::MA, 1), 1.0, 1e-7);
    EXPECT_EQ(w.analysisScore(Group::MA, 1), 0.9);
    // A group without criteria keeps what the record holds.
    EXPECT_EQ(w.criteria(Group::CP), 0);
    EXPECT_EQ(w.score(Group::CP, 1), 0.0);
    EXPECT_EQ(w.list().rows.at(0).at(1), QStringLiteral("1.00"));

    // Hand-edited: South's MA score .625 made .2.
    QByteArray bytes = test::bytes("example.qdv");
    bytes.replace("2,\"South\",40,1,.625", "2,\"South\",40,1,.2");
    Portfolio edited;
    load(edited, bytes);
    const WeightSensitivity e(edited);
    EXPECT_TRUE(e.storedScoresDiffer());
    EXPECT_EQ(e.score(Group::MA, 2), 0.625);
    EXPECT_EQ(e.list().rows.at(1).at(3), QStringLiteral("top right"));
    EXPECT_EQ(e.list().rows.at(1).at(4), QStringLiteral("bottom right"));
}

TEST(WhatIfScores, MovedWeightsScoreAsTheRatingsGiveAndTheRecordStaysAsItWas) {
    Portfolio p;
    analyse(p);
    const Portfolio before = p;
    WeightSensitivity w(p);
    w.setWeight(Group::MA, 2, 0.9);
    w.setWeight(Group::CP, 1, 0.05);
    w.setSweep(Criterion{Group::CP, 3});
    (void)w.list();
    for (Group g : {Group::MA, Group::CP}) {
        std::vector<double> weights;
        for (int k = 1; k <= 3; ++k)
            weights.push_back(w.weight(g, k));
        for (int i = 1; i <= 4; ++i)
            EXPECT_NEAR(w.score(g, i), scoreFrom(p, g, i, weights), 1e-12);
    }
    EXPECT_FALSE(w.atAnalysisWeights());
    w.reset();
    for (Group g : {Group::MA, Group::CP})
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(w.score(g, i), w.analysisScore(g, i));
    EXPECT_TRUE(p == before);
}

TEST(Sweep, EndPointsAreAllWeightOnTheCriterionAndNoneOnIt) {
    Portfolio p;
    analyse(p);
    WeightSensitivity w(p);
    w.setWeight(Group::CP, 2, 0.6); // the sweep starts from what-if weights
    for (Group g : {Group::MA, Group::CP}) {
        for (int k = 1; k <= 3; ++k) {
            SCOPED_TRACE(testing::Message() << (g == Group::MA ? "MA " : "CP ") << k);
            w.setSweep(Criterion{g, k});
            GroupWeights now;
            for (int j = 1; j <= 3; ++j)
                now.push_back(w.weight(g, j));
            std::vector<double> none = rescaledWeights(now, k, 0.0);
            std::vector<double> all(3, 0.0);
            all[std::size_t(k - 1)] = 1.0;
            ASSERT_EQ(w.paths().size(), 4u);
            for (int i = 1; i <= 4; ++i) {
                const WeightSensitivity::Path& path = w.paths()[std::size_t(i - 1)];
                ASSERT_EQ(path.points.size(), std::size_t(WeightSensitivity::SweepSteps + 1));
                const auto moving = [g](const QPointF& at) {
                    return g == Group::MA ? at.y() : at.x();
                };
                const auto fixed = [g](const QPointF& at) {
                    return g == Group::MA ? at.x() : at.y();
                };
                EXPECT_NEAR(moving(path.points.front()), scoreFrom(p, g, i, none), 1e-12);
                EXPECT_NEAR(moving(path.points.back()), scoreFrom(p, g, i, all), 1e-12);
                // The other group's score stays where the what-if has it.
                for (const QPointF& at : path.points)
                    EXPECT_EQ(fixed(at), w.score(g == Group::MA ? Group::CP : Group::MA, i));
            }
        }
    }
}

TEST(Sweep, AUnitMovesAlongItsPathWhenTheSweptWeightMoves) {
    Portfolio p;
    analyse(p);
    WeightSensitivity w(p);
    w.setSweep(Criterion{Group::MA, 2});
    for (int position : {100, 0, 30, 77}) {
        w.setWeight(Group::MA, 2, position / 100.0);
        for (int i = 1; i <= 4; ++i) {
            const QPointF on = w.paths()[std::size_t(i - 1)].points[std::size_t(position)];
            EXPECT_NEAR(on.y(), w.score(Group::MA, i), 1e-12) << position << ", unit " << i;
            EXPECT_EQ(on.x(), w.score(Group::CP, i));
        }
    }
    w.setSweep(std::nullopt);
    EXPECT_TRUE(w.paths().empty());
    w.setSweep(Criterion{Group::CP, 4}); // no such criterion
    EXPECT_FALSE(w.sweep());
    EXPECT_TRUE(w.paths().empty());
}

TEST(Sweep, CrossingsIntoAnotherQuadrantAreMarkedWhereTheyHappen) {
    // Two MA criteria; the first rates A high and B low, the second the
    // other way round. Weighting the first from 0 to 1 takes A's MA score
    // from 1/4 to 1, B's from 1 to 1/5: both cross 0.5; C stays above, D
    // lands on 0.5 only at the end.
    Portfolio p;
    p.SbuCount = 4;
    p.MACount = 2;
    p.CPCount = 2;
    const double ma[4][2] = {{5, 1}, {1, 4}, {4, 4}, {2, 0}};
    for (int i = 1; i <= 4; ++i) {
        p.SbuLabels(i) = QString(QChar('A' + i - 1));
        p.ImpValue(i) = Value::number(50);
        for (int k = 1; k <= 2; ++k) {
            p.MAValues(i, k) = Value::number(ma[i - 1][k - 1]);
            p.CPValues(i, k) = Value::number(i == 1 || (i == 2 && k == 2) ? 5 : 1);
        }
    }
    p.MAValues(4, 2) = Value::number(4);
    p.MAValues(4, 1) = Value::number(2.5);
    p.MAWeights(1) = Value::single(0.5f);
    p.MAWeights(2) = Value::single(0.5f);
    p.CPWeights(1) = Value::single(0.5f);
    p.CPWeights(2) = Value::single(0.5f);
    WeightSensitivity w(p);
    w.setSweep(Criterion{Group::MA, 1});
    const auto& paths = w.paths();
    ASSERT_EQ(paths.size(), 4u);
    // A: from 1/4 to 1, crossing where 1/4 + t * 3/4 = 1/2.
    ASSERT_EQ(paths[0].crossings.size(), 1u);
    EXPECT_EQ(paths[0].crossings[0].y(), 0.5);
    EXPECT_EQ(paths[0].crossings[0].x(), w.score(Group::CP, 1));
    // B: from 1 to 1/5.
    ASSERT_EQ(paths[1].crossings.size(), 1u);
    EXPECT_EQ(paths[1].crossings[0].y(), 0.5);
    EXPECT_TRUE(paths[2].crossings.empty());
    // D: from 1 to exactly 0.5, which still counts as the upper half.
    EXPECT_DOUBLE_EQ(paths[3].points.back().y(), 0.5);
    EXPECT_TRUE(paths[3].crossings.empty());
    // Along x: CP criterion 1 rates only A high, criterion 2 A and B, so
    // weighting the first takes B from CP 1 to 1/5.
    w.setSweep(Criterion{Group::CP, 1});
    EXPECT_TRUE(w.paths()[0].crossings.empty());
    ASSERT_EQ(w.paths()[1].crossings.size(), 1u);
    EXPECT_EQ(w.paths()[1].crossings[0].x(), 0.5);
    EXPECT_EQ(w.paths()[1].crossings[0].y(), w.score(Group::MA, 2));
    EXPECT_EQ(w.paths()[1].points.front().x(), 1.0);
    EXPECT_NEAR(w.paths()[1].points.back().x(), 0.2, 1e-12);
    EXPECT_TRUE(w.paths()[2].crossings.empty());
}

TEST(Sweep, ACriterionWhoseOthersWeighNothing) {
    Portfolio p;
    test::fillExample(p);
    p.MAWeights(1) = Value::single(1.0f);
    p.MAWeights(2) = Value::single(0.0f);
    WeightSensitivity w(p);
    // Size takes what Growth leaves, though it had nothing.
    w.setWeight(Group::MA, 1, 0.25);
    EXPECT_EQ(w.weight(Group::MA, 2), 0.75);
    EXPECT_EQ(w.score(Group::MA, 2), 0.25 * 0.5 + 0.75 * 1.0);
    // A sweep of Size: at its weight 0 Growth has it all.
    w.reset();
    w.setSweep(Criterion{Group::MA, 2});
    EXPECT_EQ(w.paths()[1].points.front().y(), 0.5);
    EXPECT_EQ(w.paths()[1].points.back().y(), 1.0);
    // A sweep of Growth: at its weight 0 Size takes it all.
    w.setSweep(Criterion{Group::MA, 1});
    EXPECT_EQ(w.paths()[1].points.front().y(), 1.0);
    EXPECT_EQ(w.paths()[1].points.back().y(), 0.5);
}

TEST(WhatIfList, ScoresInHundredthsAndQuadrantsByTheMarksPlaces) {
    struct Case {
        double ma, cp;
        const char* quadrant;
    };
    const Case cases[] = {
        {0.75, 0.25, "top left"},
        {0.75, 0.5, "top right"},
        {0.5, 0.5, "top right"},
        // 0.4999 is shown as 0.50, 0.4949 as 0.49.
        {0.4999, 0.5, "top right"},
        {0.4949, 0.5, "bottom right"},
        {0.1, 0.2, "bottom left"},
        {1.2, -0.3, "top left"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quadrantName(quadrantOf(c.ma, c.cp)), QLatin1String(c.quadrant))
            << c.ma << ", " << c.cp;

    Portfolio p;
    test::fillExample(p);
    WeightSensitivity w(p);
    w.setWeight(Group::MA, 1, 1.0); // South: MA .5
    w.setWeight(Group::CP, 1, 1.0); // North: CP .5
    w.setWeight(Group::CP, 1, 0.9);
    const TextTable list = w.list();
    EXPECT_EQ(list.headings,
              (QStringList{"Brand/SBU/Market", "Market Attractiveness Score",
                           "Competitive Position Score", "Quadrant", "Quadrant in the analysis",
                           "Smallest move", "Keeps quadrant"}));
    ASSERT_EQ(list.rows.size(), 2);
    // Neither leaves the top right at any weights: each score is at least
    // 0.5 wherever the weights go (North's CP 1 - 0.5 x Share's weight,
    // South's MA 1 - 0.5 x Growth's).
    EXPECT_EQ(list.rows[0],
              (QStringList{"North", "1.00", "0.55", "top right", "top right", "none", "100%"}));
    EXPECT_EQ(list.rows[1],
              (QStringList{"South", "0.50", "1.00", "top right", "top right", "none", "100%"}));
    w.setWeight(Group::MA, 1, 1.0);
    w.setWeight(Group::CP, 1, 0.0);
    p.SbuCount = 1; // the list follows the units read, not the record
    EXPECT_EQ(w.list().rows.size(), 2);
}

TEST(RecordChanges, OnlyWhatTheWhatIfIsMadeOfCounts) {
    Portfolio p;
    test::fillExample(p);
    WeightSensitivity w(p);
    EXPECT_FALSE(w.recordChanged());
    // Not read by the what-if.
    p.OverlayCount = 7;
    p.ResMAText = QStringLiteral("rebuilt");
    p.MADone = 1;
    p.SbuLabels(5) = QStringLiteral("not used");
    p.MAValues(3, 1) = Value::number(5);
    p.MAWeights(4) = Value::single(0.5f);
    p.MANorm(1, 1) = 0.1;
    EXPECT_FALSE(w.recordChanged());

    const std::vector<std::function<void(Portfolio&)>> changes = {
        [](Portfolio& q) { q.SbuCount = 1; },
        [](Portfolio& q) { q.SbuLabels(2) = QStringLiteral("Süd"); },
        [](Portfolio& q) { q.MALabels(1) = QStringLiteral("Growth rate"); },
        [](Portfolio& q) { q.CPWeights(2) = Value::single(0.4f); },
        [](Portfolio& q) { q.CPValues(2, 1) = Value::number(3); },
        [](Portfolio& q) { q.MAScore(2) = Value::number(0.6); },
        [](Portfolio& q) { q.ImpValue(1) = Value::number(81); },
        [](Portfolio& q) { q.CPCount = 1; },
        [](Portfolio& q) { q.CompanyDest = QStringLiteral("Other Ltd"); },
        [](Portfolio& q) {
            q.MAScore(1) = Value::number(std::numeric_limits<double>::quiet_NaN());
        },
    };
    for (std::size_t c = 0; c < changes.size(); ++c) {
        SCOPED_TRACE(c);
        Portfolio q;
        test::fillExample(q);
        WeightSensitivity v(q);
        v.setSweep(Criterion{Group::CP, 2});
        v.setWeight(Group::MA, 1, 0.1);
        changes[c](q);
        EXPECT_TRUE(v.recordChanged());
        v.reload();
        EXPECT_FALSE(v.recordChanged()); // also a NaN read once counts as seen
        EXPECT_TRUE(v.atAnalysisWeights());
        // The sweep stays while its criterion is there.
        EXPECT_EQ(v.sweep().has_value(), q.CPCount >= 2);
        EXPECT_EQ(v.units(), q.SbuCount);
    }
}
