#include "entry/Scoring.h"
#include "flow/ScriptedAnalysisUi.h"
#include "output/CriteriaTableTexts.h"
#include "output/ResultsTexts.h"
#include "weighting/PowerIteration.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace qdv;

namespace {

void setColumn(Portfolio& p, int k, const std::vector<double>& ratings) {
    for (std::size_t i = 0; i < ratings.size(); ++i)
        p.WorkValues(int(i) + 1, k) = ratings[i];
}

// Comparison matrix with diagonal 1 and the judgements of pairs 1..m.
ComparisonMatrix matrixOf(int n, const std::vector<float>& judgements) {
    PairValues pairs;
    for (std::size_t p = 0; p < judgements.size(); ++p)
        pairs(int(p) + 1) = Value::single(judgements[p]);
    ComparisonMatrix a;
    for (int k = 1; k <= n; ++k)
        a(k, k) = 1.0f;
    fillComparisonMatrix(a, n, pairs);
    return a;
}

} // namespace

TEST(Scoring, NormalisesEachColumnByItsLargestRating) {
    struct Case {
        std::vector<double> ratings;
        double colMax;
        std::vector<double> norms;
    };
    const std::vector<Case> cases = {
        {{2, 4, 4}, 4, {0.5, 1, 1}},
        {{1, 1, 1, 1}, 1, {1, 1, 1, 1}},
        {{3}, 3, {1}},
        {{5, 1, 2}, 5, {1, 0.2, 0.4}},
    };
    for (const Case& c : cases) {
        Portfolio p;
        GroupFields g = p.group(Group::CP);
        setColumn(p, 2, c.ratings);
        normaliseColumn(p, g, 2, int(c.ratings.size()));
        EXPECT_EQ(p.ColMax, c.colMax);
        for (std::size_t i = 0; i < c.norms.size(); ++i) {
            const int sbu = int(i) + 1;
            EXPECT_EQ(p.CPValues(sbu, 2), Value::number(c.ratings[i]));
            EXPECT_DOUBLE_EQ(p.CPNorm(sbu, 2), c.norms[i]);
            EXPECT_DOUBLE_EQ(p.WorkValues(sbu, 2), c.norms[i]);
        }
        // Other criteria and SBUs keep what they held.
        EXPECT_TRUE(p.CPValues(1, 1).isEmpty());
        EXPECT_TRUE(p.CPValues(int(c.ratings.size()) + 1, 2).isEmpty());
        EXPECT_TRUE(p.MAValues(1, 2).isEmpty());
    }
}

TEST(Scoring, ColumnsWithoutRatingsAndDamagedCountsStayFinite) {
    Portfolio p;
    GroupFields g = p.group(Group::MA);
    setColumn(p, 1, {0, 0});
    normaliseColumn(p, g, 1, 2);
    EXPECT_EQ(p.MANorm(1, 1), 0.0);
    EXPECT_EQ(p.MANorm(2, 1), 0.0);

    EXPECT_NO_THROW(normaliseColumn(p, g, 1, 15));
    EXPECT_NO_THROW(normaliseColumn(p, g, 1, -4));
    EXPECT_NO_THROW(computeScores(g, 15, 9));
    EXPECT_NO_THROW(computeScores(g, -1, -1));
}

TEST(Scoring, ScoresAreWeightedSumsOfTheNormalisedRatings) {
    Portfolio p;
    GroupFields g = p.group(Group::MA);
    p.MAWeights(1) = Value::single(0.6f);
    p.MAWeights(2) = Value::single(0.4f);
    p.MANorm(1, 1) = 1.0;
    p.MANorm(1, 2) = 0.5;
    // A single SBU rated best everywhere scores the sum of the weights.
    p.MANorm(2, 1) = 1.0;
    p.MANorm(2, 2) = 1.0;
    p.MAScore(3) = Value::number(0.77); // above SbuCount: untouched
    computeScores(g, 2, 2);
    EXPECT_NEAR(p.MAWeighted(1, 1), 0.6, 1e-6);
    EXPECT_NEAR(p.MAWeighted(1, 2), 0.2, 1e-6);
    EXPECT_NEAR(p.MAScore(1).toDouble(), 0.8, 1e-6);
    EXPECT_TRUE(p.MAScore(1).isNumber());
    EXPECT_NEAR(p.MAScore(2).toDouble(), 1.0, 1e-6);
    EXPECT_EQ(p.MAScore(3), Value::number(0.77));
}

TEST(PowerIteration, EigenvectorWeightsAndConsistency) {
    SingleVector w, q;
    // n = 3: (1,2) = 3, (1,3) = 5, (2,3) = 3.
    const auto r = powerIterate(matrixOf(3, {3, 5, 3}), 3, w, q);
    EXPECT_NEAR(w(1), 0.6369, 0.0005);
    EXPECT_NEAR(w(2), 0.2583, 0.0005);
    EXPECT_NEAR(w(3), 0.1048, 0.0005);
    EXPECT_NEAR(r.lambda, 3.038, 0.001);
    EXPECT_NEAR(r.consistency, 0.019, 0.0005);
    // The last pass moved no weight by more than the tolerance.
    for (int k = 1; k <= 3; ++k)
        EXPECT_LE(std::fabs(w(k) - q(k)), 0.001f);

    // n = 2 at 9: two passes.
    const auto r2 = powerIterate(matrixOf(2, {9}), 2, w, q);
    EXPECT_NEAR(w(1), 0.9f, 1e-6);
    EXPECT_NEAR(w(2), 0.1f, 1e-6);
    EXPECT_EQ(r2.passes, 2);
    EXPECT_NEAR(r2.consistency, 0.0f, 1e-5);
}

TEST(PowerIteration, EqualJudgementsGiveEqualWeightsInOnePass) {
    for (int n = 2; n <= MaxCriteria; ++n) {
        SingleVector w, q;
        const auto r = powerIterate(matrixOf(n, std::vector<float>(pairCount(n), 1.0f)), n, w, q);
        EXPECT_EQ(r.passes, 1) << n;
        EXPECT_NEAR(r.lambda, float(n), 1e-5) << n;
        EXPECT_NEAR(r.consistency, 0.0f, 1e-5) << n;
        for (int k = 1; k <= n; ++k)
            EXPECT_NEAR(w(k), 1.0f / float(n), 1e-6) << n;
    }
}

TEST(PowerIteration, ReciprocalMatrix) {
    // Second criterion of pair (1,2) at 3: judgement 1/3.
    const ComparisonMatrix a = matrixOf(2, {1.0f / 3.0f});
    EXPECT_FLOAT_EQ(a(1, 2), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(a(2, 1), 3.0f);
    // n = 4 places pair 3 at (1,4) and pair 4 at (2,3).
    const ComparisonMatrix b = matrixOf(4, {1, 1, 7, 2, 1, 1});
    EXPECT_FLOAT_EQ(b(1, 4), 7.0f);
    EXPECT_FLOAT_EQ(b(4, 1), 1.0f / 7.0f);
    EXPECT_FLOAT_EQ(b(2, 3), 2.0f);
    EXPECT_FLOAT_EQ(b(3, 2), 0.5f);
}

TEST(ResultsTexts, OneLinePerSbuInHundredths) {
    Portfolio p;
    p.SbuCount = 3;
    const QStringList labels = {"Alpha", " Beta ", "Gamma"};
    for (int i = 1; i <= 3; ++i)
        p.SbuLabels(i) = labels[i - 1];
    p.SbuLabels(4) = "not used";
    p.MAScore(1) = Value::number(0.5);
    p.CPScore(1) = Value::number(0.25);
    p.ImpValue(1) = Value::number(100);
    p.MAScore(2) = Value::number(1);
    p.ImpValue(2) = Value::number(1);
    p.CPScore(3) = Value::number(0.804);
    p.ImpValue(4) = Value::number(50);
    buildResultsTexts(p);
    EXPECT_EQ(p.ResLabelsText, "Alpha\r\n Beta \r\nGamma\r\n");
    EXPECT_EQ(p.ResMAText, "0.50\r\n1.00\r\n0.00\r\n");
    EXPECT_EQ(p.ResCPText, "0.25\r\n0.00\r\n0.80\r\n");
    EXPECT_EQ(p.ResIVText, "100.00\r\n1.00\r\n0.00\r\n");

    p.SbuCount = 0;
    buildResultsTexts(p);
    EXPECT_TRUE(p.ResLabelsText.isEmpty());
    EXPECT_TRUE(p.ResMAText.isEmpty());
    EXPECT_TRUE(p.ResCPText.isEmpty());
    EXPECT_TRUE(p.ResIVText.isEmpty());

    p.SbuCount = 25; // damaged: stops at the capacity
    EXPECT_NO_THROW(buildResultsTexts(p));
    EXPECT_EQ(p.ResIVText.count("\r\n"), MaxSbus);
}

TEST(CriteriaTableTexts, ColumnsPerCriterion) {
    Portfolio p;
    p.CritCount = 3;
    p.SbuCount = 2;
    p.WorkLabels(1) = " Size";
    p.WorkLabels(2) = "Growth";
    p.WorkLabels(3) = "Risk ";
    p.WorkLabels(4) = "unused";
    for (int k = 1; k <= 3; ++k)
        p.Weights(k) = 1.0f / 3.0f;
    p.WorkValues(1, 1) = 1.0;
    p.WorkValues(2, 1) = 0.5;
    p.WorkValues(1, 2) = 0.25;
    p.WorkValues(2, 2) = 1.0;
    p.WorkValues(1, 3) = 1.0;
    p.WorkValues(2, 3) = 0.6;
    p.WorkValues(3, 1) = 0.7; // left by an analysis with more SBUs
    const CriteriaTableTexts t = criteriaTableTexts(p);
    EXPECT_EQ(t.criteria, " Size\r\nGrowth\r\nRisk \r\n");
    EXPECT_EQ(t.weights, "0.33\r\n0.33\r\n0.33\r\n");
    EXPECT_EQ(t.sbus[0], "1.00\r\n0.25\r\n1.00\r\n");
    EXPECT_EQ(t.sbus[1], "0.50\r\n1.00\r\n0.60\r\n");
    for (std::size_t a = 2; a < MaxSbus; ++a)
        EXPECT_TRUE(t.sbus[a].isEmpty()) << a;

    p.CritCount = 9;
    p.SbuCount = -2;
    CriteriaTableTexts damaged;
    EXPECT_NO_THROW(damaged = criteriaTableTexts(p));
    EXPECT_EQ(damaged.weights.count("\r\n"), MaxCriteria);
}
