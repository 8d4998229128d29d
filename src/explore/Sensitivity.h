// SPDX-License-Identifier: MIT
#pragma once

#include "explore/Chart.h"
#include "explore/Robustness.h"
#include "explore/SensitivityChart.h"
#include "model/Portfolio.h"
#include "output/PlotScene.h"
#include "output/TableText.h"

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// "What if we weighted this differently": the units of the analysis at
// criteria weights of the planner's choosing, scored by the analysis's own
// scoring, and the chart that shows them beside their places in the
// analysis. It reads the record and never writes it: the normalised ratings
// are made afresh from the ratings in a copy, as the values step makes them,
// because after a load the record holds only the ratings and the scores.

namespace qdv::explore {

struct Criterion {
    Group group = Group::MA;
    int index = 1; // 1..count of the group
    bool operator==(const Criterion&) const = default;
};

// The weights of one group, criterion k at [k - 1].
using GroupWeights = std::vector<double>;

// The weights after criterion k (1-based) is given the weight w (kept within
// 0..1): the others keep their proportions to each other and share 1 - w,
// so that the group adds up to 1. When the others add up to 0 (or less,
// which only a damaged file can hold) they share it equally.
GroupWeights rescaledWeights(const GroupWeights& weights, int k, double w);

// The position 0..100 of a weight's slider: 100 x weight, halves to even.
int weightPosition(double weight);

class WeightSensitivity {
public:
    // The sweep takes the swept weight from 0 to 1 in this many steps.
    static constexpr int SweepSteps = 100;
    // The chart in twips: the layout every explore chart shares.
    static constexpr double PlotWidth = ExploreChart::PlotWidth;
    static constexpr double PlotHeight = ExploreChart::PlotHeight;
    static constexpr double PlotLeft = ExploreChart::PlotLeft;
    static constexpr double PlotTop = ExploreChart::PlotTop;
    static constexpr double ChartWidth = ExploreChart::ChartWidth;
    static constexpr double ChartHeight = ExploreChart::ChartHeight;
    static QPointF onChart(const QPointF& scores) { return ExploreChart::onChart(scores); }

    // Reads `record`, which must outlive this.
    explicit WeightSensitivity(const Portfolio& record);

    // Reads the record afresh: the what-if weights become the analysis's and
    // a sweep of a criterion that is no longer there ends.
    void reload();
    // Whether anything the what-if is made of has changed in the record
    // since it was last read.
    bool recordChanged() const;

    int units() const { return m_units; }
    const QString& unitLabel(int i) const;
    // Unit i's importance value in the record, which sizes its bubble.
    double importance(int i) const;
    int criteria(Group g) const;
    const QString& criterionLabel(Group g, int k) const;

    double weight(Group g, int k) const;
    double analysisWeight(Group g, int k) const;
    // Gives criterion k the weight w and rescales the others of its group
    // (rescaledWeights) from the weights they had when k began to move, so
    // that moving k away and back brings the others back as they were.
    void setWeight(Group g, int k, double w);
    // Back to the analysis's weights.
    void reset();
    bool atAnalysisWeights() const;

    // Unit i's score at the what-if weights. At the analysis's weights these
    // are the record's scores, where those are what its ratings and weights
    // give (within 1e-6: a file keeps weights to 7 digits); a group without
    // criteria keeps the record's scores.
    double score(Group g, int i) const;
    // The scores the record holds, which the plot shows.
    double analysisScore(Group g, int i) const;
    // The group's scores (unit i at [i - 1]) at any weights of its criteria,
    // by the analysis's own scoring of the ratings.
    std::array<double, MaxSbus> scoresFor(Group g, const GroupWeights& weights);
    // The record's scores are not what its ratings and weights give (a
    // hand-edited file, an analysis cut short): the what-if shows the latter.
    bool storedScoresDiffer() const { return m_differ[0] || m_differ[1]; }
    // Whether the importance values give the bubbles a size (as in the plot,
    // some value must be above 0); without, the units are drawn as dots.
    bool hasImportance() const { return m_hasImportance; }

    const std::optional<Criterion>& sweep() const { return m_sweep; }
    void setSweep(std::optional<Criterion> criterion);

    // A unit's path as the swept weight runs from 0 to 1, the others of its
    // group rescaled as a move of that weight rescales them: positions
    // (CP score, MA score), and where the path crosses into another quadrant.
    struct Path {
        std::vector<QPointF> points; // SweepSteps + 1
        std::vector<QPointF> crossings;
    };
    // One per unit; empty without a sweep.
    const std::vector<Path>& paths() const { return m_paths; }

    // How sure each unit's quadrant is at the what-if weights (Robustness.h).
    // The smallest single weight move that takes unit i into another
    // quadrant, from the weights as they are now and rescaled as its slider
    // would rescale them; ties go to the first criterion, MA before CP.
    const std::optional<WeightMove>& smallestMove(int i) const;
    // The share of the KeepSets weight sets that keep unit i in the quadrant
    // it has now. The sets are drawn once per analysis read, since they do
    // not depend on the what-if weights.
    double keepShare(int i) const;
    // The line under the list: the criterion whose smallest move is the
    // smallest of all units' (ties to the first criterion, then the first
    // unit), as "Most critical: Growth (South leaves bottom right at 0.08
    // down)", for a unit on the line "Most critical: Growth (South sits on
    // the line: any move down takes it out of top right)", or "Most
    // critical: none ..." when no single weight moves any.
    QString mostCritical() const;
    // A criterion's name in the texts: its label, or "Criterion k" without.
    QString criterionName(Group g, int k) const;
    // The normalised ratings the what-if scores by.
    const GroupRatings& ratings(Group g) const { return m_ratings[groupIndex(g)]; }

    // The list beside the chart: per unit its label, what-if scores in
    // "#,##0.00", its quadrant, its quadrant in the analysis, its smallest
    // move ("0.08 (Growth down)", "on the line (Growth down)" or "none") and
    // its share that keeps the quadrant ("33%").
    output::TextTable list() const;
    // Whether unit i stands in another quadrant at the what-if weights than
    // in the analysis.
    bool quadrantChanged(int i) const;
    // The weights the list is scored at: per criterion of each group its
    // label, the group, the what-if weight and the analysis's, in "0.00".
    output::TextTable weightsTable() const;

    // The chart (SensitivityChart), redrawn at every change.
    const output::PlotScene& chart() const { return m_chart.scene(); }
    // The chart's colours and the font of its texts (PlotDrawing::pixelFont);
    // a new font places the texts afresh.
    void setChartStyle(const QColor& background, const QColor& text, const QFont& font);

private:
    // What the what-if is made of, numbers by their bits.
    struct Inputs {
        QStringList texts;
        QByteArray numbers;
        bool operator==(const Inputs&) const = default;
    };
    static Inputs inputsOf(const Portfolio& p);
    void recompute();
    void scoresAt(Group g, const GroupWeights& weights, std::array<double, MaxSbus>& out);
    GroupWeights& weightsOf(Group g) { return m_weights[groupIndex(g)]; }
    const GroupWeights& weightsOf(Group g) const { return m_weights[groupIndex(g)]; }
    // What a move of criterion k rescales from.
    const GroupWeights& baseFor(Group g, int k) const;
    void computePaths();
    void computeMoves();
    void drawChart() { m_chart.draw(*this); }

    const Portfolio& m_record;
    Portfolio m_work; // a copy to score in
    int m_units = 0;
    std::array<GroupWeights, 2> m_analysisWeights;
    std::array<GroupWeights, 2> m_weights;
    std::array<GroupWeights, 2> m_base;
    std::array<int, 2> m_moving{0, 0}; // criterion last moved, 0 for none
    std::array<std::array<double, MaxSbus>, 2> m_scores{};
    std::array<bool, 2> m_differ{false, false};
    bool m_hasImportance = false;
    std::array<GroupRatings, 2> m_ratings{};
    QuadrantCounts m_keep;
    std::array<std::optional<WeightMove>, MaxSbus> m_moves{};
    std::optional<Criterion> m_sweep;
    std::vector<Path> m_paths;
    SensitivityChart m_chart;
    Inputs m_read;
};

} // namespace qdv::explore
