// SPDX-License-Identifier: MIT
#pragma once

#include "explore/Chart.h"
#include "explore/ComparisonChart.h"
#include "model/Portfolio.h"
#include "output/ChartGeometry.h"
#include "output/ChartNames.h"
#include "output/PlotScene.h"
#include "output/TableText.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// Several analyses of one portfolio side by side, without any widget. Each
// analysis is a copy taken when it was added (a file read, or the record as
// it stood); nothing here reads the record or a file later on, or writes
// either.
//
// SBUs are matched across the analyses by label (matchKey), blanks trimmed
// and case ignored: "North", " north " and "NORTH" are one SBU. In
// "Movement" the analyses are points in time in list order, and each SBU is
// followed from the first analysis that holds it to the last. In "Group"
// they are the views of several planners: an SBU's group position is the
// mean of the scores of the planners who rated it, with their spread
// (standard deviation over those m planners, dividing by m) and how many of
// them place it in the group position's quadrant ("2 of 3"). Quadrants are
// those of the figures as shown (upperHalf): a group CP of 0.7, 0.6 and 0.2
// is shown as 0.50, so it and two of the three lie in the right half.

namespace qdv::explore {

struct ComparedAnalysis {
    struct Unit {
        QString label;
        double ma = 0;
        double cp = 0;
        double importance = 0;
        friend bool operator==(const Unit&, const Unit&) = default;
    };
    struct Criteria {
        QStringList labels;
        std::vector<double> weights; // criterion k at [k - 1]
        // The ratings, criterion k at [k - 1] and unit u (0-based) at [u];
        // none where a rating is not a number.
        std::vector<std::vector<std::optional<double>>> ratings;
        // Saaty's CR of the pairwise judgements, where the weights are those
        // the judgements give (pairwiseConsistencyRatio).
        std::optional<double> consistencyRatio;
        friend bool operator==(const Criteria&, const Criteria&) = default;
    };

    // The name the window gives it, by default its file's base name
    // ("planner_a") or "current analysis": the legend, the tables and the
    // report name it so. It is the window's own, never written to a file.
    QString name;
    QString company;
    QString source;        // the file's name, or "current analysis"
    QString path;          // the file read; empty for the record
    bool unmarked = false; // a file without the file mark, read as Load Data reads it
    // The file as last looked at: read, or kept as read last because it
    // cannot be read now or is gone, with why.
    enum class File { Read, Unreadable, Missing };
    File file = File::Read;
    QString fileReason;
    std::vector<Unit> units;
    std::array<Criteria, 2> groups; // MA, CP

    // What the list shows and the report lists: the name, then the
    // company, "planner_a – Alpine Foods", with the state of a file that
    // could not be read again, "planner_a (file missing) – Alpine Foods".
    QString listText() const;
    // The name a source gives by default: a file's name without its
    // extension ("planner_a.qdv" gives "planner_a"), else the source itself.
    static QString defaultName(const QString& source);

    friend bool operator==(const ComparedAnalysis&, const ComparedAnalysis&) = default;
};

// Whether two analyses hold the same figures, whatever their names and the
// states of their files.
bool sameFigures(const ComparedAnalysis& a, const ComparedAnalysis& b);

// The analysis a record holds: its SBUs 1..SbuCount with their stored scores
// and importance values, and its criteria with their weights.
ComparedAnalysis comparedAnalysis(const Portfolio& p, const QString& source,
                                  const QString& path = QString());

// The consistency ratio of group g's pairwise judgements (CR = CI / RI, as
// the pairwise dialog reports it), when its weights came from pairwise
// comparison: the direction of every pair is a truth value, as a comparison
// leaves it (the start value is the number 1), and the weights the
// judgements give are the stored ones within half a hundredth, as far as
// any table shows them. Empty otherwise, or for fewer than two criteria.
std::optional<double> pairwiseConsistencyRatio(const Portfolio& p, Group g);

class Comparison {
public:
    static constexpr int MaxAnalyses = 50;
    // The chart: the explore charts' geometry, and a legend beside it.
    static constexpr double LegendWidth = 3000;
    static constexpr double SceneWidth = ExploreChart::ChartWidth + LegendWidth;
    static constexpr double SceneHeight = ExploreChart::ChartHeight;

    enum class Mode { Movement, Group };

    // An SBU across the analyses. Two SBUs of one analysis with the same key
    // are told apart by their order: the second "North" of one analysis
    // goes with the second of another.
    struct Track {
        QString label;         // as the first analysis that holds it names it, trimmed
        std::vector<int> unit; // per analysis: its unit (0-based), -1 where it lacks the SBU
        int first = -1;        // the first and the last analysis that hold it
        int last = -1;
    };

    struct GroupPosition {
        double ma = 0; // the means over the planners who rated the SBU
        double cp = 0;
        double importance = 0;
        double spreadMA = 0; // standard deviations, dividing by m
        double spreadCP = 0;
        int raters = 0;   // m
        int agreeing = 0; // k of them place it in the group position's quadrant
        output::Quadrant quadrant = output::Quadrant::TopRight;
        bool agreed() const { return agreeing == raters; }
        // The criterion whose ratings differ most among the planners who
        // rated the SBU: the largest range, on a tie the first in the first
        // analysis's order (MA, then CP); none where every criterion was
        // rated alike, or where the planners' criteria differ.
        struct Disputed {
            Group group = Group::MA;
            int criterion = 0; // 1-based, in the first analysis's order
            double lowest = 0;
            double highest = 0;
        };
        std::optional<Disputed> disputed;
    };

    Comparison();

    int count() const { return int(m_analyses.size()); }
    // Analysis i (0-based) in list order.
    const ComparedAnalysis& analysis(int i) const { return m_analyses.at(std::size_t(i)); }
    // Adds at the end; false, and nothing added, when MaxAnalyses are there.
    // An analysis without a name gets its default name (defaultName, else
    // its company); a name that another analysis has (as SBUs are matched:
    // blanks and case aside) is told apart by a number, "planner_a (2)".
    bool add(ComparedAnalysis analysis);
    // Analysis i's figures in place of those there; its name stays.
    void replace(int i, ComparedAnalysis analysis);
    // The state of analysis i's file; its figures stay as they are.
    void setFileState(int i, ComparedAnalysis::File file, const QString& reason);
    enum class Renamed { Yes, Unchanged, Taken };
    // Names analysis i so: Taken, and the name unchanged, where another
    // analysis has that name already; a blank name gives back its default.
    Renamed rename(int i, const QString& name);
    void remove(int i);
    // Analysis `from` goes to place `to`; the others keep their order.
    void move(int from, int to);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);

    const std::vector<Track>& tracks() const { return m_tracks; }
    // One per track.
    const std::vector<GroupPosition>& groupPositions() const { return m_group; }

    // "Brand/SBU/Market", "From MA", "From CP", "To MA", "To CP", "Quadrant
    // change": per SBU the first and the last analysis that hold it, and
    // every change of quadrant on its way through the analyses between,
    // "top right → top left → top right", or "none".
    output::TextTable movementTable() const;
    // "Brand/SBU/Market", "Group MA", "Group CP", "Quadrant", "Agreement",
    // "Most disputed", "Spread MA", "Spread CP". The most disputed is the
    // criterion with the range of its ratings, "Technology leadership
    // (2..5)", or "none"; empty where the criteria differ.
    output::TextTable groupTable() const;

    // Every planner has the same criteria in each group (matched as SBUs
    // are, in any order), so that their weights can be set side by side.
    bool sameCriteria() const { return m_sameCriteria; }
    // Per planner, by name, the weights, in the first analysis's order of criteria,
    // and the consistency ratio of each group where it has one; the last row
    // the group weight. Only headings when the criteria differ.
    output::TextTable weightsTable() const;
    // The group weights of each group (MA, CP), criterion k at [k - 1]: the
    // geometric mean of the planners' weights, normalised within the group;
    // empty when the criteria differ.
    const std::array<std::vector<double>, 2>& groupWeights() const { return m_groupWeights; }
    // The line shown instead of the weights when the criteria differ.
    static QString criteriaDifferText();
    // What the table says of the criterion most disputed, "Growth (1..2)".
    QString disputedText(const GroupPosition& g) const;

    // What Copy and CSV take: the mode's table; in "Group" an empty row, the
    // weights table's headings as a row and its rows, or the line that the
    // criteria differ.
    output::TextTable tables() const;

    // Analysis i's colour: the plot's palette in the plot's order, 0..6,
    // 8..14, then 1..6, 8..14 again (never 7 or 15).
    static int colourIndex(int i);

    // The chart of the mode (ComparisonChart); both modes' charts are
    // redrawn at every change of the list, so that a switch of the mode
    // draws nothing.
    const output::PlotScene& chart() const { return chart(m_mode); }
    const output::PlotScene& chart(Mode mode) const {
        return mode == Mode::Movement ? m_chart.movement() : m_chart.group();
    }
    // The charts' colours and the font of their texts
    // (PlotDrawing::pixelFont); a new font places the texts afresh. Nothing
    // is drawn before the first call.
    void setChartStyle(const QColor& background, const QColor& text, const QFont& font);
    // Whether the bubbles of the mode have a size: some importance value
    // (in "Group" some mean) is above 0; without, the places are drawn as
    // dots.
    bool hasImportance() const;
    // The largest importance value of any unit, and of any group position.
    double largestImportance() const { return m_largestImportance; }
    double largestMeanImportance() const { return m_largestMeanImportance; }

private:
    // `name`, or the first of "name (2)", "name (3)", ... that no analysis
    // other than `except` has.
    QString freeName(const QString& name, int except) const;
    void recompute();
    void match();
    void computeGroup();
    void computeWeights();
    void computeDisputes();
    void drawChart() { m_chart.draw(*this); }

    std::vector<ComparedAnalysis> m_analyses;
    Mode m_mode = Mode::Movement;
    std::vector<Track> m_tracks;
    std::vector<GroupPosition> m_group;
    bool m_sameCriteria = false;
    // Per group, per criterion of the first analysis: its index in analysis a.
    std::array<std::vector<std::vector<int>>, 2> m_criterionIn;
    std::array<std::vector<double>, 2> m_groupWeights;
    double m_largestImportance = 0;     // of any unit
    double m_largestMeanImportance = 0; // of any group position
    ComparisonChart m_chart;
};

} // namespace qdv::explore
