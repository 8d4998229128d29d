// SPDX-License-Identifier: MIT
// The consistency ratio against published judgement matrices, its verdict
// text, the 1..9 judgement texts and the choice of the judgement to revise.
// Every matrix goes through the same power iteration as the dialog, which
// stops once no weight moves by more than 0.001, so ratios and weights are
// compared with the published ones to two decimals (within 0.005).

#include "weighting/Consistency.h"
#include "weighting/ComparisonMatrices.h"
#include "weighting/PowerIteration.h"

#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

// Readable QStrings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace qdv::weighting {
namespace {

using test::matrixOf;

CriteriaTexts letters() {
    CriteriaTexts labels;
    const char* names[] = {"A", "B", "C", "D", "E"};
    for (int k = 1; k <= MaxCriteria; ++k)
        labels(k) = QLatin1String(names[k - 1]);
    return labels;
}

struct Calculated {
    SingleVector w;
    PowerIterationResult result;
};

Calculated calculate(const ComparisonMatrix& a, int n) {
    Calculated c;
    SingleVector q;
    c.result = powerIterate(a, n, c.w, q);
    return c;
}

struct Published {
    const char* source;
    int n;
    std::vector<float> judgements;
    double ratio;                // the published CR
    std::vector<double> weights; // the published priorities, where checked
    const char* text;
};

TEST(ConsistencyRatio, AgreesWithPublishedMatrices) {
    const Published cases[] = {
        // Saaty, T. L. (1990). How to make a decision: The Analytic Hierarchy
        // Process. European Journal of Operational Research 48, 9-26. House
        // example, houses A, B, C compared for the size of the house:
        // lambda max 3.136, C.I. 0.068, C.R. 0.117.
        {"Saaty 1990, size of house",
         3,
         {6, 8, 4},
         0.117,
         {0.754, 0.181, 0.065},
         "CR = 0.12 (revise: above 0.10)"},
        // The same example, transportation: lambda max 3.247, C.I. 0.124,
        // C.R. 0.213.
        {"Saaty 1990, transportation",
         3,
         {7, 1.0f / 5, 1.0f / 8},
         0.213,
         {0.233, 0.055, 0.713},
         "CR = 0.21 (revise: above 0.10)"},
        // Saaty, T. L. (1977). A scaling method for priorities in hierarchical
        // structures. Journal of Mathematical Psychology 15, 234-281. The
        // relative brightness of four chairs: lambda max 4.39, so C.I. 0.13
        // and C.R. 0.13 / 0.90 = 0.144. Our iteration's 0.147 shows as 0.15.
        {"Saaty 1977, brightness of four chairs",
         4,
         {5, 6, 7, 4, 6, 4},
         0.144,
         {},
         "CR = 0.15 (revise: above 0.10)"},
        // Choosing a leader (criteria experience, education, charisma, age),
        // the worked example of the English Wikipedia article "Analytic
        // hierarchy process - leader example": priorities 0.547, 0.127,
        // 0.270, 0.056, C.R. 0.044.
        {"AHP leader example, criteria",
         4,
         {4, 3, 7, 1.0f / 3, 3, 5},
         0.044,
         {0.547, 0.127, 0.270, 0.056},
         "CR = 0.04 (acceptable)"},
        // Saaty, T. L. (1980). The Analytic Hierarchy Process. McGraw-Hill.
        // Relative weights of five objects (radio, typewriter, large attache
        // case, projector, small attache case), estimated priorities 0.09,
        // 0.40, 0.18, 0.29, 0.04. The ratio is the exact eigenvalue's, 5.161,
        // worked out apart from this program: C.I. 0.040, C.R. 0.036.
        {"Saaty 1980, weights of five objects",
         5,
         {1.0f / 5, 1.0f / 3, 1.0f / 4, 4, 2, 2, 8, 1.0f / 2, 4, 7},
         0.036,
         {0.09, 0.40, 0.18, 0.29, 0.04},
         "CR = 0.03 (acceptable)"},
    };
    for (const Published& c : cases) {
        SCOPED_TRACE(c.source);
        const Calculated calc = calculate(matrixOf(c.n, c.judgements), c.n);
        const double ratio = consistencyRatio(c.n, calc.result.consistency);
        EXPECT_NEAR(ratio, c.ratio, 0.005);
        EXPECT_EQ(consistencyRatioText(ratio), QString::fromLatin1(c.text));
        for (std::size_t k = 0; k < c.weights.size(); ++k)
            EXPECT_NEAR(calc.w(int(k) + 1), c.weights[k], 0.005) << "weight " << k + 1;
    }
}

TEST(ConsistencyRatio, RandomIndicesAndTheTwoCriteriaCase) {
    EXPECT_DOUBLE_EQ(consistencyRatio(3, 0.058), 0.1);
    EXPECT_DOUBLE_EQ(consistencyRatio(4, 0.09), 0.1);
    EXPECT_DOUBLE_EQ(consistencyRatio(5, 0.112), 0.1);
    // Two criteria are always consistent, whatever the coefficient says.
    EXPECT_EQ(consistencyRatio(2, 0.5), 0.0);
    const Calculated nine = calculate(matrixOf(2, {9}), 2);
    EXPECT_EQ(consistencyRatioText(consistencyRatio(2, nine.result.consistency)),
              QStringLiteral("CR = 0.00 (acceptable)"));
    // An eigenvalue estimate a little below n is no better than consistent.
    EXPECT_EQ(consistencyRatio(4, -0.006), 0.0);
    EXPECT_EQ(consistencyRatio(3, std::numeric_limits<double>::quiet_NaN()), 0.0);
    // Three criteria judged 3, 5 and 3: the coefficient 0.019 of the dialog.
    const Calculated three = calculate(matrixOf(3, {3, 5, 3}), 3);
    EXPECT_EQ(consistencyRatioText(consistencyRatio(3, three.result.consistency)),
              QStringLiteral("CR = 0.03 (acceptable)"));
}

TEST(ConsistencyRatio, VerdictFollowsTheFigureShown) {
    struct Case {
        double ratio;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "CR = 0.00 (acceptable)"},           {0.03, "CR = 0.03 (acceptable)"},
        {0.10, "CR = 0.10 (acceptable)"},          {0.1049, "CR = 0.10 (acceptable)"},
        {0.105, "CR = 0.11 (revise: above 0.10)"}, {0.15, "CR = 0.15 (revise: above 0.10)"},
        {2.2, "CR = 2.20 (revise: above 0.10)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        EXPECT_EQ(consistencyRatioText(c.ratio), QString::fromLatin1(c.text));
        EXPECT_EQ(needsRevision(c.ratio), QString::fromLatin1(c.text).endsWith(u"0.10)"));
    }
}

TEST(JudgementText, RoundsToTheScaleInTheDirectionOfTheMoreImportant) {
    struct Case {
        double ratio;
        const char* text;
    };
    const Case cases[] = {
        {7, "7"},
        {1.0f / 7, "1/7"},
        {1.0f / 3, "1/3"}, // a stored single-precision 1/3
        {1, "1"},
        {1.4, "1"},
        {0.8, "1"}, // 1.25 the other way round is still equal importance
        {2.5, "2"}, // halves to even, as slider positions are rounded
        {3.5, "4"},
        {0.4, "1/2"},
        {12.5, "9"},
        {1 / 12.5, "1/9"},
        {0, ""},
        {-2, ""},
        {std::numeric_limits<double>::infinity(), ""},
        {std::numeric_limits<double>::quiet_NaN(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        EXPECT_EQ(judgementText(c.ratio), QString::fromLatin1(c.text));
    }
}

struct Revision {
    const char* what;
    int n;
    std::vector<float> judgements;
    int pair;
    const char* text;
};

TEST(MostInconsistent, FindsTheOneJudgementThatWasTurnedRound) {
    const Revision cases[] = {
        // Weights 8 : 4 : 2 : 1 give 2, 4, 8, 2, 4, 2; pair 3 (A, D) reversed.
        {"four criteria, pair 3 at 1/8",
         4,
         {2, 4, 1.0f / 8, 2, 4, 2},
         3,
         "Most inconsistent: A vs D: 1/8, consistent about 1/2"},
        // Weights 9 : 3 : 3 : 1 : 1 give 3, 3, 9, 9, 1, 3, 3, 3, 3, 1.
        {"five criteria, pair 10 at 1/7",
         5,
         {3, 3, 9, 9, 1, 3, 3, 3, 3, 1.0f / 7},
         10,
         "Most inconsistent: D vs E: 1/7, consistent about 1/2"},
        {"five criteria, pair 6 at 1/3",
         5,
         {3, 3, 9, 9, 1, 1.0f / 3, 3, 3, 3, 1},
         6,
         "Most inconsistent: B vs D: 1/3, consistent about 1"},
        {"five criteria, pair 4 at 1",
         5,
         {3, 3, 9, 1, 1, 3, 3, 3, 3, 1},
         4,
         "Most inconsistent: A vs E: 1, consistent about 3"},
    };
    for (const Revision& c : cases) {
        SCOPED_TRACE(c.what);
        const ComparisonMatrix a = matrixOf(c.n, c.judgements);
        const Calculated calc = calculate(a, c.n);
        const ConsistencyAdvice advice =
            consistencyAdvice(c.n, calc.result.consistency, letters(), a, calc.w);
        EXPECT_TRUE(advice.ratio.endsWith(u"(revise: above 0.10)")) << advice.ratio.toStdString();
        EXPECT_EQ(advice.pair, c.pair);
        EXPECT_EQ(advice.mostInconsistent, QString::fromLatin1(c.text));
    }
}

TEST(MostInconsistent, NothingToReviseInAnAcceptableMatrix) {
    for (const auto& [n, judgements] : std::vector<std::pair<int, std::vector<float>>>{
             {4, {2, 4, 8, 2, 4, 2}},        // consistent
             {4, {4, 3, 7, 1.0f / 3, 3, 5}}, // CR 0.04
             {2, {1.0f / 9}},                // two criteria
             {3, {1, 1, 1}},                 // all equal
         }) {
        SCOPED_TRACE(n);
        const ComparisonMatrix a = matrixOf(n, judgements);
        const Calculated calc = calculate(a, n);
        const ConsistencyAdvice advice =
            consistencyAdvice(n, calc.result.consistency, letters(), a, calc.w);
        EXPECT_TRUE(advice.ratio.endsWith(u"(acceptable)")) << advice.ratio.toStdString();
        EXPECT_EQ(advice.pair, 0);
        EXPECT_TRUE(advice.mostInconsistent.isEmpty());
    }
}

TEST(MostInconsistent, EqualDeparturesGoToTheLowerPair) {
    // With three criteria every judgement departs from the eigenvector weights
    // by the same amount; the iteration leaves them a few thousandths apart,
    // and the largest of them here is pair 3's.
    const ComparisonMatrix a = matrixOf(3, {1, 9, 1.0f / 9});
    const Calculated calc = calculate(a, 3);
    const double d1 = std::fabs(std::log(a(1, 2) * calc.w(2) / calc.w(1)));
    const double d3 = std::fabs(std::log(a(2, 3) * calc.w(3) / calc.w(2)));
    ASSERT_GT(d3, d1);
    EXPECT_EQ(mostInconsistentPair(3, a, calc.w), 1);
    const ConsistencyAdvice advice =
        consistencyAdvice(3, calc.result.consistency, letters(), a, calc.w);
    EXPECT_EQ(advice.mostInconsistent,
              QStringLiteral("Most inconsistent: A vs B: 1, consistent about 4"));

    // Exactly equal departures: the matrix with every judgement 3 in a circle.
    const ComparisonMatrix circle = matrixOf(3, {3, 1.0f / 3, 3});
    SingleVector equal(1.0f / 3);
    EXPECT_EQ(mostInconsistentPair(3, circle, equal), 1);
}

// Three criteria judged so, and what the advice says of them.
struct ThreeCriteria {
    const char* what;
    std::vector<float> judgements;
    int pair;
    JudgementSetting suggestion;
    const char* text;
};

void expectAdvice(const ThreeCriteria& c) {
    SCOPED_TRACE(c.what);
    const ComparisonMatrix a = matrixOf(3, c.judgements);
    const Calculated calc = calculate(a, 3);
    const ConsistencyAdvice advice =
        consistencyAdvice(3, calc.result.consistency, letters(), a, calc.w);
    EXPECT_TRUE(advice.ratio.endsWith(u"(revise: above 0.10)")) << advice.ratio.toStdString();
    EXPECT_EQ(advice.pair, c.pair);
    EXPECT_EQ(advice.mostInconsistent, QString::fromLatin1(c.text));
    ASSERT_TRUE(advice.suggestion);
    EXPECT_EQ(*advice.suggestion, c.suggestion);
}

TEST(MostInconsistent, ThreeCriteriaNameTheJudgementNearestItsConsistentValue) {
    // Judgements 3, 5 and 1/3: the weights (the geometric means of the rows,
    // exact for three criteria) are 0.651, 0.127 and 0.222, so the weights
    // imply 5.1, 2.9 and 0.57 (1/1.75): "5", "3" and "1/2". All three depart
    // equally; 1/3 lies one slider step from 1/2, the others two from theirs.
    const ThreeCriteria cases[] = {
        {"one judgement nearest",
         {3, 5, 1.0f / 3},
         3,
         {false, 2},
         "Most inconsistent: B vs C: 1/3, consistent about 1/2"},
        // 3, 1/3 and 3 round the circle: equal weights imply 1 each, and every
        // judgement lies two steps from it.
        {"a tie of all three",
         {3, 1.0f / 3, 3},
         1,
         {true, 1},
         "Most inconsistent: any one of the three judgements; for example A vs B: 3, "
         "consistent about 1"},
    };
    for (const ThreeCriteria& c : cases)
        expectAdvice(c);
}

// Three criteria, where the weights are the geometric means of the rows
// (exact for three): w ~ (a12 a13)^(1/3), ((1 / a12) a23)^(1/3),
// (1 / (a13 a23))^(1/3). Every judgement departs equally; the advice names
// the nearest of those whose consistent value on the scale is not their own.
TEST(MostInconsistent, NeverNamesAJudgementAlreadyAtItsConsistentValue) {
    const ThreeCriteria cases[] = {
        // 9, 9, 9: w ~ 81^(1/3) = 4.327, 1, 81^(-1/3) = 0.231. A vs B implies
        // 4.33 ("4", 5 steps from 9), A vs C 18.7, beyond the scale at 9, its
        // own value: not named; B vs C 4.33 ("4", 5 steps). CR 0.48.
        {"9, 9 and 9", {9, 9, 9}, 1, {true, 4}, "Most inconsistent: A vs B: 9, consistent about 4"},
        // The same turned round: 1/9 each, A vs C implies 1/18.7, at 1/9.
        {"1/9, 1/9 and 1/9",
         {1.0f / 9, 1.0f / 9, 1.0f / 9},
         1,
         {false, 4},
         "Most inconsistent: A vs B: 1/9, consistent about 1/4"},
        // Saaty 1990, size of house, 6, 8, 4 (CR 0.117): w ~ 48^(1/3) = 3.634,
        // (4 / 6)^(1/3) = 0.874, (1 / 32)^(1/3) = 0.315. A vs B implies 4.16
        // ("4", 2 steps from 6), A vs C 11.5 ("9", 1 step from 8), B vs C
        // 2.77 ("3", 1 step from 4); each of them can be mended.
        {"Saaty 1990, size of house",
         {6, 8, 4},
         2,
         {true, 9},
         "Most inconsistent: any one of the three judgements; for example A vs C: 8, consistent "
         "about 9"},
        // Saaty 1990, transportation, 7, 1/5, 1/8 (CR 0.213): w ~ 1.4^(1/3) =
        // 1.119, (1 / 56)^(1/3) = 0.261, 40^(1/3) = 3.420. A vs B implies 4.28
        // ("4", 3 steps from 7), A vs C 1/3.06 ("1/3", 2 steps from 1/5), B
        // vs C 1/13.1 ("1/9", 1 step from 1/8).
        {"Saaty 1990, transportation",
         {7, 1.0f / 5, 1.0f / 8},
         3,
         {false, 9},
         "Most inconsistent: B vs C: 1/8, consistent about 1/9"},
    };
    for (const ThreeCriteria& c : cases)
        expectAdvice(c);
}

// Whatever the matrix, a judgement named is one that its suggestion changes:
// the published matrices that need revising, and random ones of every size.
TEST(MostInconsistent, TheSuggestionAlwaysChangesTheJudgementNamed) {
    std::vector<std::pair<int, std::vector<float>>> matrices = {
        {3, {6, 8, 4}},
        {3, {7, 1.0f / 5, 1.0f / 8}},
        {4, {5, 6, 7, 4, 6, 4}}, // Saaty 1977, brightness of four chairs, CR 0.144
        {3, {9, 9, 9}},
        {4, {9, 9, 9, 9, 9, 9}},
        {5, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9}},
    };
    std::mt19937 rng(2718);
    const float scale[] = {1.0f / 9, 1.0f / 7, 1.0f / 5, 1.0f / 3, 1, 3, 5, 7, 9};
    for (int k = 0; k < 200; ++k) {
        const int n = 3 + k % 3;
        std::vector<float> judgements;
        for (int p = 0; p < pairCount(n); ++p)
            judgements.push_back(scale[std::uniform_int_distribution<int>(0, 8)(rng)]);
        matrices.emplace_back(n, judgements);
    }
    int named = 0;
    for (const auto& [n, judgements] : matrices) {
        const ComparisonMatrix a = matrixOf(n, judgements);
        const Calculated calc = calculate(a, n);
        const ConsistencyAdvice advice =
            consistencyAdvice(n, calc.result.consistency, letters(), a, calc.w);
        if (advice.pair == 0)
            continue;
        ++named;
        const auto [i, j] = pairCriteria(n, advice.pair);
        ASSERT_TRUE(advice.suggestion);
        EXPECT_NE(judgementSetting(a(i, j)), advice.suggestion)
            << advice.mostInconsistent.toStdString();
    }
    EXPECT_GT(named, 100) << "most random matrices need revising";
}

TEST(JudgementSetting, TheDialogsOptionAndPositionAndTheStepsBetween) {
    const struct {
        double ratio;
        JudgementSetting setting;
    } settings[] = {{7, {true, 7}},   {1.0 / 7, {false, 7}}, {0.4, {false, 2}},
                    {0.8, {true, 1}}, {1, {true, 1}},        {12.5, {true, 9}}};
    for (const auto& c : settings) {
        SCOPED_TRACE(c.ratio);
        ASSERT_TRUE(judgementSetting(c.ratio));
        EXPECT_EQ(*judgementSetting(c.ratio), c.setting);
    }
    EXPECT_FALSE(judgementSetting(0));
    EXPECT_FALSE(judgementSetting(std::numeric_limits<double>::quiet_NaN()));

    // Along 1/9 .. 1 .. 9: turning round passes through 1.
    EXPECT_EQ(judgementSteps({true, 3}, {false, 2}), 3);
    EXPECT_EQ(judgementSteps({false, 3}, {false, 2}), 1);
    EXPECT_EQ(judgementSteps({true, 9}, {false, 9}), 16);
    EXPECT_EQ(judgementSteps({true, 1}, {true, 4}), 3);
    EXPECT_EQ(judgementSteps({true, 5}, {true, 5}), 0);
}

TEST(MostInconsistent, WeightsWithoutARatioGiveNoPair) {
    const ComparisonMatrix a = matrixOf(4, {2, 4, 1.0f / 8, 2, 4, 2});
    SingleVector zero(0.0f);
    EXPECT_EQ(mostInconsistentPair(4, a, zero), 0);
    const ConsistencyAdvice advice = consistencyAdvice(4, 0.4, letters(), a, zero);
    EXPECT_EQ(advice.ratio, QStringLiteral("CR = 0.44 (revise: above 0.10)"));
    EXPECT_EQ(advice.pair, 0);
    EXPECT_TRUE(advice.mostInconsistent.isEmpty());
    EXPECT_EQ(mostInconsistentPair(1, a, zero), 0);
}

} // namespace
} // namespace qdv::weighting
