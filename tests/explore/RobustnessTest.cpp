// SPDX-License-Identifier: MIT
// How sure each unit's quadrant is, without any window: the smallest single
// weight move worked by hand and checked against the sliders' own scores
// stepped finely, the ties, the edge cases of weights and ratings, the
// flat draws from the simplex, the share of weight sets that keep the
// quadrant, and the line that names the most critical criterion.

#include "explore/Robustness.h"
#include "explore/Sensitivity.h"
#include "model/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace qdv;
using namespace qdv::explore;
using namespace qdv::output;

namespace {

// One group of a hand-made analysis: per criterion its label, weight and
// the ratings of the units in order.
struct GroupSpec {
    std::vector<QString> labels;
    std::vector<float> weights;
    std::vector<std::vector<int>> ratings; // [criterion][unit]
};

// The score as the analysis gives it, from the ratings alone: each column
// divided by its largest rating, weighted and summed.
double handScore(const GroupSpec& g, int unit, const std::vector<double>& weights) {
    double score = 0;
    for (std::size_t k = 0; k < g.ratings.size(); ++k) {
        int max = 0;
        for (int r : g.ratings[k])
            max = std::max(max, r);
        score += weights[k] * g.ratings[k][std::size_t(unit)] / double(max);
    }
    return score;
}

// Whether a score lies in the upper half as its figure shows it: from 0.50 on
// in hundredths, worked with the program's format (0.495 is shown as 0.50).
bool shownUpper(double score) {
    return val(format(score, QStringLiteral("0.00"))) >= 0.5;
}

// Where the halves meet for the figures as shown: a score is shown as 0.50
// from 0.495 on.
constexpr double Boundary = 0.495;

std::vector<double> asDoubles(const std::vector<float>& w) {
    return std::vector<double>(w.begin(), w.end());
}

// An analysis with its scores as the score step leaves them.
Portfolio analysis(const std::vector<QString>& units, const GroupSpec& ma, const GroupSpec& cp) {
    Portfolio p;
    p.CompanyDest = QStringLiteral("Board Ltd");
    p.SbuCount = qint16(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        p.SbuLabels(int(i) + 1) = units[i];
        p.ImpValue(int(i) + 1) = Value::number(100.0 - 10.0 * double(i));
    }
    const auto fill = [&p, &units](Group group, const GroupSpec& g) {
        GroupFields f = p.group(group);
        f.Count = qint16(g.labels.size());
        for (std::size_t k = 0; k < g.labels.size(); ++k) {
            f.Labels(int(k) + 1) = g.labels[k];
            f.Weights(int(k) + 1) = Value::single(g.weights[k]);
            for (std::size_t i = 0; i < units.size(); ++i)
                f.Values(int(i) + 1, int(k) + 1) = Value::number(g.ratings[k][i]);
        }
        for (std::size_t i = 0; i < units.size(); ++i)
            f.Score(int(i) + 1) = Value::number(handScore(g, int(i), asDoubles(g.weights)));
    };
    fill(Group::MA, ma);
    fill(Group::CP, cp);
    return p;
}

// The analysis to check by hand. MA: Growth 0.75 (North 4, South 1), Size
// 0.25 (North 2, South 4); CP: Share 0.5 (2, 4), Quality 0.5 (4, 4).
// North: MA 0.5 + 0.5 g >= 0.5 and CP 1 - 0.5 s >= 0.5 at every weight, so
// it keeps the top right. South: MA 0.25 g + (1 - g) = 1 - 0.75 g, 0.4375
// ("0.44") at g = 0.75; it is shown as 0.50 once 1 - 0.75 g >= 0.495, at
// g = 0.505 / 0.75 = 0.67333 (Growth down by 0.07667, or Size up as much);
// its CP is 1 whatever the weights. It stays in the bottom right while
// g > 0.67333, 0.32667 of the flat draws of g.
constexpr double HandTurn = (1 - Boundary) / 0.75; // Growth's weight where South turns
const GroupSpec HandMA{{"Growth", "Size"}, {0.75f, 0.25f}, {{4, 1}, {2, 4}}};
const GroupSpec HandCP{{"Share", "Quality"}, {0.5f, 0.5f}, {{2, 4}, {4, 4}}};

Portfolio handCheck() {
    return analysis({"North", "South"}, HandMA, HandCP);
}

// The smallest move and the share, as the list shows them.
QStringList robustness(const WeightSensitivity& w, int i) {
    const QStringList row = w.list().rows.at(i - 1);
    return row.mid(row.size() - 2);
}

// Within four standard errors of p for KeepSets draws.
::testing::AssertionResult nearShare(double share, double p) {
    const double se = std::sqrt(p * (1 - p) / KeepSets);
    if (std::fabs(share - p) <= 4 * se + 1e-12)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "share " << share << " is not within 4 standard errors (" << 4 * se << ") of " << p;
}

} // namespace

TEST(Robustness, TheHandCheck) {
    const Portfolio p = handCheck();
    WeightSensitivity w(p);
    ASSERT_FALSE(w.storedScoresDiffer());
    const TextTable list = w.list();
    ASSERT_EQ(list.headings.size(), 7);
    EXPECT_EQ(list.headings.mid(5), (QStringList{"Smallest move", "Keeps quadrant"}));
    ASSERT_EQ(list.rows.size(), 2);
    EXPECT_EQ(list.rows[0].mid(3), (QStringList{"top right", "top right", "none", "100%"}));
    EXPECT_EQ(list.rows[1].mid(3),
              (QStringList{"bottom right", "bottom right", "0.08 (Growth down)", "33%"}));

    // The change is the exact distance to the boundary, not a slider step.
    const std::optional<WeightMove> south = w.smallestMove(2);
    ASSERT_TRUE(south);
    EXPECT_EQ(south->group, Group::MA);
    EXPECT_EQ(south->criterion, 1);
    EXPECT_FALSE(south->up);
    EXPECT_NEAR(south->change, 0.75 - HandTurn, 1e-12);
    EXPECT_FALSE(w.smallestMove(1));

    EXPECT_EQ(w.keepShare(1), 1.0);
    EXPECT_TRUE(nearShare(w.keepShare(2), 1 - HandTurn));
    EXPECT_EQ(w.mostCritical(),
              QStringLiteral("Most critical: Growth (South leaves bottom right at 0.08 down)"));

    // The same analysis shows the same figures, read again or anew.
    const double share = w.keepShare(2);
    w.reload();
    EXPECT_EQ(w.keepShare(2), share);
    EXPECT_EQ(WeightSensitivity(p).keepShare(2), share);
}

TEST(Robustness, TiesGoToTheFirstCriterionInGroupOrderMaBeforeCp) {
    const struct {
        const char* name;
        GroupSpec ma;
        GroupSpec cp;
        const char* move;
    } cases[] = {
        // Growth down and Size up by 0.75 - 0.67333 alike.
        {"within a group", HandMA, HandCP, "0.08 (Growth down)"},
        {"within a group, Size first",
         {{"Size", "Growth"}, {0.25f, 0.75f}, {{2, 4}, {4, 1}}},
         HandCP,
         "0.08 (Size up)"},
        // CP as MA: South's CP 0.4375 too, Share down by as much to be
        // shown as 0.50.
        {"across the groups",
         HandMA,
         {{"Share", "Quality"}, {0.75f, 0.25f}, {{4, 1}, {2, 4}}},
         "0.08 (Growth down)"},
        // Only CP can move it: Share down or Quality up, by as much.
        {"in CP",
         {{"Growth", "Size"}, {0.5f, 0.5f}, {{4, 1}, {4, 1}}},
         {{"Share", "Quality"}, {0.75f, 0.25f}, {{4, 1}, {2, 4}}},
         "0.08 (Share down)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Portfolio p = analysis({"North", "South"}, c.ma, c.cp);
        const WeightSensitivity w(p);
        ASSERT_FALSE(w.storedScoresDiffer());
        EXPECT_EQ(robustness(w, 2).at(0), QLatin1String(c.move));
        ASSERT_TRUE(w.smallestMove(2));
        EXPECT_NEAR(w.smallestMove(2)->change, 0.75 - HandTurn, 1e-12);
    }
}

TEST(Robustness, FollowsTheWhatIfWeightsAndTheQuadrantTheyGive) {
    const Portfolio p = handCheck();
    WeightSensitivity w(p);
    // Growth at 0.70: South's MA 1 - 0.525 = 0.475 ("0.48"), still below,
    // 0.70 - 0.67333 from the boundary.
    w.setWeight(Group::MA, 1, 0.70);
    EXPECT_EQ(robustness(w, 2), (QStringList{"0.03 (Growth down)", "33%"}));
    EXPECT_NEAR(w.smallestMove(2)->change, 0.70 - HandTurn, 1e-12);
    // Growth at 0.60: MA 0.55, the top right now; back down needs Growth up
    // by 0.67333 - 0.6, and g < 0.67333 holds for that share of the draws.
    w.setWeight(Group::MA, 1, 0.60);
    EXPECT_EQ(w.list().rows[1].at(3), QStringLiteral("top right"));
    const std::optional<WeightMove> move = w.smallestMove(2);
    ASSERT_TRUE(move);
    EXPECT_TRUE(move->up);
    EXPECT_NEAR(move->change, HandTurn - 0.6, 1e-12);
    EXPECT_EQ(robustness(w, 2).at(0), QStringLiteral("0.07 (Growth up)"));
    EXPECT_TRUE(nearShare(w.keepShare(2), HandTurn));
    EXPECT_EQ(w.mostCritical(),
              QStringLiteral("Most critical: Growth (South leaves top right at 0.07 up)"));
    // The draws do not depend on the what-if: the two quadrants share them.
    w.reset();
    const double bottom = w.keepShare(2);
    w.setWeight(Group::MA, 1, 0.60);
    EXPECT_NEAR(w.keepShare(2) + bottom, 1.0, 1e-12);
    EXPECT_EQ(robustness(w, 1), (QStringList{"none", "100%"}));
}

TEST(Robustness, EdgeCasesOfWeightsAndRatings) {
    struct Case {
        const char* name;
        GroupSpec ma;
        GroupSpec cp;
        QStringList south; // smallest move, quadrant
        double share;      // South's share that keeps its quadrant
        const char* critical;
    };
    const Case cases[] = {
        // All MA weight on Growth: South's MA 0.25. Growth down with Size
        // taking what it leaves (its share of nothing is all of it):
        // 1 - 0.75 t = 0.495 at t = 0.67333, 0.32667 down; Size up from 0
        // as much (0.25 + 0.75 t).
        {"all weight on the first",
         {{"Growth", "Size"}, {1.0f, 0.0f}, {{4, 1}, {2, 4}}},
         HandCP,
         {"0.33 (Growth down)", "bottom right"},
         1 - HandTurn,
         "Most critical: Growth (South leaves bottom right at 0.33 down)"},
        // All on Size: South's MA 1; Growth up beyond 0.67333 takes it below
        // the figure 0.50, as does Size down beyond 0.32667.
        {"all weight on the last",
         {{"Growth", "Size"}, {0.0f, 1.0f}, {{4, 1}, {2, 4}}},
         HandCP,
         {"0.67 (Growth up)", "top right"},
         HandTurn,
         "Most critical: Growth (South leaves top right at 0.67 up)"},
        // South exactly at 0.50: MA 0.5 x 1/4 + 0.5 x 3/4 = 0.5, counted to
        // the top. Growth's weight g gives 0.75 - 0.5 g, shown below 0.50
        // beyond g = 0.51: a move of 0.01, the bound. The top holds while
        // g < 0.51, 0.51 of the draws.
        {"at 0.50",
         {{"Growth", "Size"}, {0.5f, 0.5f}, {{4, 1}, {4, 3}}},
         {{"Share", "Quality"}, {0.5f, 0.5f}, {{4, 4}, {4, 4}}},
         {"0.01 (Growth up)", "top right"},
         0.51,
         "Most critical: Growth (South leaves top right at 0.01 up)"},
        // South on the line: Growth 65/128 = 0.5078125 and Size 63/128,
        // exact in single precision, give MA 0.75 - 0.5 x 0.5078125 =
        // 0.49609375, shown as 0.50; beyond g = 0.51 it is shown as 0.49, a
        // move of 0.0021875, shown as 0.00: no move to speak of. Size down
        // by as much ties, and the tie goes to Growth.
        {"on the line",
         {{"Growth", "Size"}, {0.5078125f, 0.4921875f}, {{4, 1}, {4, 3}}},
         {{"Share", "Quality"}, {0.5f, 0.5f}, {{4, 4}, {4, 4}}},
         {"on the line (Growth up)", "top right"},
         0.51,
         "Most critical: Growth (South sits on the line: any move up takes it out of top right)"},
        // Ratings that make both scores constant: South's MA 0.5 (on the
        // boundary, for good) and CP 1; North's MA 1 and CP 0.25.
        {"constant scores",
         {{"Growth", "Size"}, {0.7f, 0.3f}, {{4, 2}, {4, 2}}},
         {{"Share", "Quality"}, {0.2f, 0.8f}, {{1, 4}, {1, 4}}},
         {"none", "top right"},
         1.0,
         "Most critical: none (no single weight moves an SBU into another quadrant)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Portfolio p = analysis({"North", "South"}, c.ma, c.cp);
        const WeightSensitivity w(p);
        ASSERT_FALSE(w.storedScoresDiffer());
        const QStringList row = w.list().rows.at(1);
        EXPECT_EQ((QStringList{row.at(5), row.at(3)}), c.south);
        EXPECT_TRUE(nearShare(w.keepShare(2), c.share));
        EXPECT_EQ(w.mostCritical(), QLatin1String(c.critical));
    }
    // Constant scores keep their quadrant in every weight set.
    const Case& constant = cases[4];
    const Portfolio p = analysis({"North", "South"}, constant.ma, constant.cp);
    const WeightSensitivity w(p);
    EXPECT_EQ(robustness(w, 1), (QStringList{"none", "100%"}));
    EXPECT_EQ(robustness(w, 2), (QStringList{"none", "100%"}));
}

TEST(SmallestMove, IsWhereTheSlidersOwnScoresCrossSteppedFinely) {
    // Random analyses, some weights moved first (one criterion of a group
    // to a position, then maybe to an end, where the others lose their
    // proportions). Each weight is then stepped from where it is in both
    // directions, the others rescaled as its slider rescales them, and the
    // scores worked from the ratings.
    std::mt19937 rng(4711);
    const auto pick = [&rng](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    constexpr double Step = 0.002;
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        const int units = 1 + trial % MaxSbus;
        std::vector<QString> names;
        for (int i = 0; i < units; ++i)
            names.push_back(QStringLiteral("U%1").arg(i + 1));
        GroupSpec groups[2];
        for (int g = 0; g < 2; ++g) {
            const int n = 2 + (trial / (g == 0 ? 1 : 4)) % 4;
            int left = 100;
            for (int k = 0; k < n; ++k) {
                groups[g].labels.push_back(QStringLiteral("C%1").arg(k + 1));
                const int position = k == n - 1 ? left : pick(0, left);
                left -= position;
                groups[g].weights.push_back(float(position) / 100.0f);
                std::vector<int> ratings;
                for (int i = 0; i < units; ++i)
                    ratings.push_back(pick(1, 5));
                groups[g].ratings.push_back(ratings);
            }
        }
        const Portfolio p = analysis(names, groups[0], groups[1]);
        WeightSensitivity w(p);
        // The criterion moved in each group, 0 for none, and what its move
        // rescales from: the analysis's weights.
        int moved[2] = {0, 0};
        for (int g = 0; g < 2; ++g) {
            if (trial % 3 == g)
                continue;
            const Group group = g == 0 ? Group::MA : Group::CP;
            moved[g] = pick(1, w.criteria(group));
            w.setWeight(group, moved[g], pick(0, 100) / 100.0);
            if (trial % 5 == 0)
                w.setWeight(group, moved[g], trial % 2 ? 1.0 : 0.0);
        }

        for (int i = 1; i <= units; ++i) {
            SCOPED_TRACE(testing::Message() << "unit " << i);
            std::optional<double> stepped;
            for (int g = 0; g < 2; ++g) {
                const Group group = g == 0 ? Group::MA : Group::CP;
                const bool upper = shownUpper(w.score(group, i));
                const int n = w.criteria(group);
                GroupWeights now;
                for (int k = 1; k <= n; ++k)
                    now.push_back(w.weight(group, k));
                for (int k = 1; k <= n; ++k) {
                    const GroupWeights base =
                        k == moved[g] ? GroupWeights(asDoubles(groups[g].weights)) : now;
                    const double t0 = now[std::size_t(k - 1)];
                    for (int direction : {1, -1}) {
                        for (int j = 1;; ++j) {
                            const double t = std::clamp(t0 + direction * j * Step, 0.0, 1.0);
                            const double s =
                                handScore(groups[g], i - 1, rescaledWeights(base, k, t));
                            if (shownUpper(s) != upper) {
                                const double change = std::fabs(t - t0);
                                stepped = stepped ? std::min(*stepped, change) : change;
                                break;
                            }
                            if (t == 0.0 || t == 1.0)
                                break;
                        }
                    }
                }
            }
            const std::optional<WeightMove> move = w.smallestMove(i);
            ASSERT_EQ(move.has_value(), stepped.has_value());
            if (!move)
                continue;
            EXPECT_LE(move->change, *stepped + 1e-9);
            EXPECT_GE(move->change, *stepped - Step - 1e-9);

            // Just past the change the unit is in the other half, just short
            // of it still where it is.
            const int g = move->group == Group::MA ? 0 : 1;
            const int k = move->criterion;
            GroupWeights now;
            for (int c = 1; c <= w.criteria(move->group); ++c)
                now.push_back(w.weight(move->group, c));
            const GroupWeights base =
                k == moved[g] ? GroupWeights(asDoubles(groups[g].weights)) : now;
            const bool upper = shownUpper(w.score(move->group, i));
            const double t0 = now[std::size_t(k - 1)];
            const double sign = move->up ? 1 : -1;
            const auto halfAt = [&](double change) {
                const double t = std::clamp(t0 + sign * change, 0.0, 1.0);
                return shownUpper(handScore(groups[g], i - 1, rescaledWeights(base, k, t)));
            };
            EXPECT_NE(halfAt(move->change + 1e-7), upper);
            if (move->change > 1e-7) {
                EXPECT_EQ(halfAt(move->change - 1e-7), upper);
            }
        }
    }
}

TEST(SmallestMove, OneWeightAcrossTheCross) {
    const struct {
        const char* name;
        double now, atNone, atAll;
        bool upper;
        std::optional<double> change;
        bool up;
    } cases[] = {
        // The boundary is the figure 0.50, from the score 0.495 on.
        {"the hand check's Growth", 0.75, 1.0, 0.25, false, 0.75 - HandTurn, false},
        {"the hand check's Size", 0.25, 0.25, 1.0, false, (Boundary - 0.25) / 0.75 - 0.25, true},
        {"rising to 0.5 at the very end", 0.5, 0.0, 0.5, false, 0.49, true},
        {"falling to 0.5 at the end stays", 0.5, 1.0, 0.5, true, std::nullopt, false},
        {"falling to 0.5 at the start stays", 0.5, 0.5, 1.0, true, std::nullopt, false},
        {"at 0.50, falling", 0.5, 0.75, 0.25, true, 0.01, true},
        {"on the boundary from below", 0.5, 0.0, 1.0, false, 0.0, true},
        {"constant above", 0.3, 0.7, 0.7, true, std::nullopt, false},
        {"constant below", 0.3, 0.2, 0.2, false, std::nullopt, false},
        // Weights that did not add up to 1: the first move rescales the
        // unit into the other half, so any move does.
        {"constant in the other half", 0.3, 0.4, 0.4, true, 0.0, true},
        {"constant in the other half at the top end", 1.0, 0.4, 0.4, true, 0.0, false},
        {"already across", 0.5, 0.2, 0.4, true, 0.0, false},
        // A damaged weight counts where its slider stands.
        {"weight above 1", 1.7, 0.25, 1.0, true, 1 - (Boundary - 0.25) / 0.75, false},
        {"weight below 0", -3.0, 0.25, 1.0, false, (Boundary - 0.25) / 0.75, true},
        {"no weight", std::numeric_limits<double>::quiet_NaN(), 0.25, 1.0, false,
         (Boundary - 0.25) / 0.75, true},
        {"no score", 0.5, std::numeric_limits<double>::quiet_NaN(), 1.0, false, std::nullopt,
         false},
        {"an endless score", 0.5, 0.0, std::numeric_limits<double>::infinity(), false, std::nullopt,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<WeightMove> move =
            crossingMove(Group::CP, 2, c.now, c.atNone, c.atAll, c.upper);
        ASSERT_EQ(move.has_value(), c.change.has_value());
        if (!move)
            continue;
        EXPECT_EQ(move->group, Group::CP);
        EXPECT_EQ(move->criterion, 2);
        // The boundary is 0.495 to within a double's last places.
        EXPECT_NEAR(move->change, *c.change, 1e-12);
        EXPECT_EQ(move->up, c.up);
    }
}

TEST(SmallestMove, OrderAndText) {
    const WeightMove growth{Group::MA, 1, 1.0 / 12, false};
    const WeightMove size{Group::MA, 2, 1.0 / 12 + 1e-12, true};
    const WeightMove share{Group::CP, 1, 1.0 / 12 - 1e-12, false};
    const WeightMove smaller{Group::CP, 2, 0.08, true};
    EXPECT_TRUE(smallerMove(growth, size));
    EXPECT_FALSE(smallerMove(size, growth));
    EXPECT_TRUE(smallerMove(growth, share));
    EXPECT_FALSE(smallerMove(share, growth));
    EXPECT_TRUE(smallerMove(size, share));
    EXPECT_TRUE(smallerMove(smaller, growth));
    EXPECT_FALSE(smallerMove(growth, growth));

    EXPECT_EQ(moveText(growth, QStringLiteral("Growth")), QStringLiteral("0.08 (Growth down)"));
    EXPECT_EQ(moveText(WeightMove{Group::CP, 1, 0.125, true}, QStringLiteral("Share")),
              QStringLiteral("0.13 (Share up)"));
    EXPECT_EQ(moveText(WeightMove{Group::CP, 1, 1.0, false}, QStringLiteral("Share")),
              QStringLiteral("1.00 (Share down)"));
    EXPECT_EQ(moveText(std::nullopt, QStringLiteral("Share")), QStringLiteral("none"));
    // A move shown as 0.00 is none to speak of: the unit sits on the line.
    const QString market = QStringLiteral("Market size");
    EXPECT_EQ(moveText(WeightMove{Group::MA, 1, 0.004, false}, market),
              QStringLiteral("on the line (Market size down)"));
    EXPECT_EQ(moveText(WeightMove{Group::MA, 1, 0.0, true}, market),
              QStringLiteral("on the line (Market size up)"));
    EXPECT_EQ(moveText(WeightMove{Group::MA, 1, 0.005, false}, market),
              QStringLiteral("0.01 (Market size down)"));
    EXPECT_EQ(shareText(1.0 / 3), QStringLiteral("33%"));
    EXPECT_EQ(shareText(0.995), QStringLiteral("100%"));
    EXPECT_EQ(shareText(0.0), QStringLiteral("0%"));

    // A criterion without a label is named by its number.
    Portfolio p = handCheck();
    p.MALabels(1) = QStringLiteral("  ");
    p.SbuLabels(2) = QString();
    const WeightSensitivity w(p);
    EXPECT_EQ(robustness(w, 2).at(0), QStringLiteral("0.08 (Criterion 1 down)"));
    EXPECT_EQ(
        w.mostCritical(),
        QStringLiteral("Most critical: Criterion 1 (SBU 2 leaves bottom right at 0.08 down)"));
}

TEST(WeightDraws, TheEngineIsTheStandardsAndItsBitsMakeTheUniforms) {
    // The standard fixes the 10,000th number of a default mt19937_64 (seed
    // 5489): 9981545732273789042.
    SimplexSampler sampler(5489);
    for (int n = 1; n < 10000; ++n)
        (void)sampler.uniform();
    EXPECT_EQ(sampler.uniform(), (double(9981545732273789042ULL >> 11) + 0.5) / 9007199254740992.0);
    // Never 0 or 1, so every spacing is a proper part.
    SimplexSampler ends(0);
    for (int n = 0; n < 1000; ++n) {
        const double u = ends.uniform();
        ASSERT_GT(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

TEST(WeightDraws, FlatOnTheSimplex) {
    // Each weight of a flat draw of n has the marginal Beta(1, n - 1): mean
    // 1/n and P(w > x) = (1 - x)^(n - 1), the first and the last alike.
    constexpr int Draws = 40000;
    for (int n = 1; n <= MaxCriteria; ++n) {
        SCOPED_TRACE(testing::Message() << n << " weights");
        SimplexSampler sampler(KeepSeed);
        std::vector<double> mean(std::size_t(n), 0.0);
        std::vector<int> above(std::size_t(n), 0);
        const double x = 0.3;
        for (int d = 0; d < Draws; ++d) {
            double w[MaxCriteria] = {};
            sampler.draw(n, w);
            double sum = 0;
            for (int k = 0; k < n; ++k) {
                ASSERT_GE(w[k], 0.0);
                sum += w[k];
                mean[std::size_t(k)] += w[k] / Draws;
                above[std::size_t(k)] += w[k] > x;
            }
            ASSERT_NEAR(sum, 1.0, 1e-15);
        }
        const double p = std::pow(1 - x, n - 1);
        for (int k = 0; k < n; ++k) {
            const double var = n == 1 ? 0 : (n - 1.0) / (n * n * (n + 1.0));
            EXPECT_NEAR(mean[std::size_t(k)], 1.0 / n, 4 * std::sqrt(var / Draws) + 1e-9) << k;
            EXPECT_NEAR(double(above[std::size_t(k)]) / Draws, p,
                        4 * std::sqrt(p * (1 - p) / Draws) + 1e-12)
                << k;
        }
    }
}

TEST(WeightDraws, QuadrantCountsScoreEveryUnitOnTheSameSets) {
    // Two MA criteria: A is rated (1, 0), B (0, 1), so A's MA is w1 and
    // B's 1 - w1. Each is up where its figure shows 0.50 or more: A for
    // w1 >= 0.495, B for w1 <= 0.505, so both are up in a band of 0.01 of
    // the flat draws of w1, and otherwise one is up where the other is not.
    // No CP criteria: the fixed scores hold, A right, B left.
    GroupRatings ma;
    ma.criteria = 2;
    ma.norm[0] = {1, 0};
    ma.norm[1] = {0, 1};
    GroupRatings cp;
    cp.fixed = {0.7, 0.2};
    const QuadrantCounts counts(2, ma, cp, 5000);
    EXPECT_EQ(counts.sets(), 5000);
    int total[2] = {0, 0};
    for (int i = 1; i <= 2; ++i)
        for (bool m : {false, true})
            for (bool c : {false, true})
                total[i - 1] += counts.count(i, m, c);
    EXPECT_EQ(total[0], 5000);
    EXPECT_EQ(total[1], 5000);
    EXPECT_EQ(counts.count(1, true, false) + counts.count(1, false, false), 0);
    EXPECT_EQ(counts.count(2, true, true) + counts.count(2, false, true), 0);
    // Both up: 1% of 5000, 50 within four standard errors (4 x 7).
    const int both = counts.count(1, true, true) - counts.count(2, false, false);
    EXPECT_GE(both, 50 - 28);
    EXPECT_LE(both, 50 + 28);
    EXPECT_TRUE(counts.count(1, true, true) > 2300 && counts.count(1, true, true) < 2700);
    EXPECT_EQ(counts.share(1, true, true), counts.count(1, true, true) / 5000.0);
    // Another seed draws other sets; no sets, no share.
    EXPECT_NE(QuadrantCounts(2, ma, cp, 5000, KeepSeed + 1).count(1, true, true),
              counts.count(1, true, true));
    EXPECT_EQ(QuadrantCounts(2, ma, cp, 0).share(1, true, true), 0.0);
    EXPECT_EQ(QuadrantCounts().share(1, true, true), 0.0);
}
