// SPDX-License-Identifier: MIT
#include "explore/Comparison.h"

#include "model/NumberFormat.h"
#include "output/PlotRules.h"
#include "weighting/Consistency.h"
#include "weighting/PowerIteration.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <utility>

namespace qdv::explore {

using output::adjustColourIndex;
using output::matchKey;
using output::Quadrant;
using output::quadrantName;
using output::quadrantOf;
using output::TextTable;
using weighting::ComparisonMatrix;
using weighting::consistencyRatio;
using weighting::fillComparisonMatrix;
using weighting::powerIterate;
using weighting::PowerIterationResult;

namespace {

constexpr std::size_t at(Group g) {
    return groupIndex(g);
}

const QString Hundredths = QStringLiteral("0.00");

// A number as the tables show it; nothing for a value a table cannot show.
QString cell(double v) {
    return std::isfinite(v) ? format(v, Hundredths) : QString();
}

// The fields of one group of a record that is only read.
struct ReadGroup {
    // The count is a copy, but the other fields refer into the record, so a ReadGroup must not
    // outlive the Portfolio it was made from.
    qint16 count;
    const CriteriaTexts& labels;
    const PairValues& dir;
    const PairValues& pair;
    const CriteriaValues& weights;
};

ReadGroup readGroup(const Portfolio& p, Group g) {
    if (g == Group::MA)
        return {p.MACount, p.MALabels, p.MADir, p.MAPair, p.MAWeights};
    return {p.CPCount, p.CPLabels, p.CPDir, p.CPPair, p.CPWeights};
}

// An empty list gives 0 instead of a division by zero.
double mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v)
        sum += x;
    return v.empty() ? 0 : sum / double(v.size());
}

// The standard deviation over all of `v`, dividing by its size.
double spread(const std::vector<double>& v, double mean) {
    // With 2 and 4 the mean is 3, the squares add up to 2, and the result is sqrt(2 / 2) = 1. A
    // single value gives 0.
    double sum = 0;
    for (double x : v)
        sum += (x - mean) * (x - mean);
    return v.empty() ? 0 : std::sqrt(sum / double(v.size()));
}

} // namespace

// The file state stands between name and company, as in "north (file missing) – (no name)"; a
// company of blanks counts as none.
QString ComparedAnalysis::listText() const {
    const QString who = company.trimmed().isEmpty() ? QStringLiteral("(no name)") : company;
    QString state;
    if (file == File::Missing)
        state = QStringLiteral(" (file missing)");
    else if (file == File::Unreadable)
        state = QStringLiteral(" (file unreadable)");
    return name + state + QStringLiteral(" \u2013 ") + who;
}

// Only the last suffix goes: "plan.v2.dat" becomes "plan.v2". A source such as ".dat" has nothing
// before its dot and is taken whole, so the result is empty or blank only when the source is.
QString ComparedAnalysis::defaultName(const QString& source) {
    const QString base = QFileInfo(source).completeBaseName();
    return base.trimmed().isEmpty() ? source : base;
}

// The copy of `b` takes over the name and file state of `a`, so that those cannot make a
// difference; whatever else == looks at still counts.
bool sameFigures(const ComparedAnalysis& a, const ComparedAnalysis& b) {
    ComparedAnalysis named = b;
    named.name = a.name;
    named.file = a.file;
    named.fileReason = a.fileReason;
    return a == named;
}

// Rebuilds the comparison matrix from the stored judgements and weighs it again. The ratio is
// returned only if the weights that come out are those the record holds; otherwise the weights do
// not stem from these judgements and a ratio would say nothing about them. Fewer than two
// criteria, or a single pair without a usable judgement, give no ratio either.
std::optional<double> pairwiseConsistencyRatio(const Portfolio& p, Group g) {
    const ReadGroup f = readGroup(p, g);
    const int n = rowsWithin(f.count, MaxCriteria);
    if (n < 2)
        return std::nullopt;
    // The judgement of pair k as a ratio: after a load its magnitude is in
    // the pair value and its direction only in the direction flag, after a
    // comparison both hold it.
    PairValues judgements;
    for (int k = 1; k <= pairCount(n); ++k) {
        if (!f.dir(k).isTruth())
            return std::nullopt;
        const double v = f.pair(k).toDouble();
        // Written as !(v > 0) so that a NaN is turned away along with zero and negative values.
        if (!(v > 0) || !std::isfinite(v))
            return std::nullopt;
        // Brings both ways of storing to one: 4 and 0.25 both have magnitude 4. With the direction
        // flag true the judgement is 4, with it false 0.25.
        const float magnitude = float(v < 1 ? 1 / v : v);
        judgements(k) = Value::single(f.dir(k).isTrue() ? magnitude : 1.0f / magnitude);
    }
    ComparisonMatrix a;
    for (int i = 1; i <= n; ++i)
        a(i, i) = 1.0f;
    fillComparisonMatrix(a, n, judgements);
    SingleVector w;
    SingleVector q;
    const PowerIterationResult r = powerIterate(a, n, w, q);
    // The stored weights may be rounded: 0.33 against a computed 0.3333 passes, 0.32 does not. The
    // negated test also fails for a NaN.
    for (int k = 1; k <= n; ++k)
        if (!(std::fabs(double(w(k)) - f.weights(k).toDouble()) < 0.005))
            return std::nullopt;
    return consistencyRatio(n, double(r.consistency));
}

// Copies out of the record what the comparison needs, so later edits of the record do not reach
// the analysis. The record counts units and criteria from 1, the vectors made here from 0.
ComparedAnalysis comparedAnalysis(const Portfolio& p, const QString& source, const QString& path) {
    ComparedAnalysis a;
    a.name = ComparedAnalysis::defaultName(source);
    a.company = p.CompanyDest;
    a.source = source;
    a.path = path;
    const int units = rowsWithin(p.SbuCount, MaxSbus);
    for (int i = 1; i <= units; ++i)
        a.units.push_back({p.SbuLabels(i), p.MAScore(i).toDouble(), p.CPScore(i).toDouble(),
                           p.ImpValue(i).toDouble()});
    for (Group g : {Group::MA, Group::CP}) {
        const ReadGroup f = readGroup(p, g);
        ComparedAnalysis::Criteria& c = a.groups[at(g)];
        const Ratings& ratings = g == Group::MA ? p.MAValues : p.CPValues;
        // Labels, weights and rating columns grow together, so one index finds the same criterion
        // in all three.
        for (int k = 1; k <= rowsWithin(f.count, MaxCriteria); ++k) {
            c.labels << f.labels(k);
            c.weights.push_back(f.weights(k).toDouble());
            std::vector<std::optional<double>>& column = c.ratings.emplace_back();
            for (int i = 1; i <= units; ++i) {
                const Value& v = ratings(i, k);
                // A missing or unusable rating becomes an empty entry and not 0, which would look
                // like a very low rating in computeDisputes(). The column still gets one entry per
                // unit, so unit indexes hold in every column.
                column.push_back(v.isNumber() && std::isfinite(v.toDouble())
                                     ? std::optional<double>(v.toDouble())
                                     : std::nullopt);
            }
        }
        c.consistencyRatio = pairwiseConsistencyRatio(p, g);
    }
    return a;
}

// Brings the derived state in line with an empty list before anyone asks for it.
Comparison::Comparison() {
    recompute();
}

// Returns false and leaves the list as it was when it is full. The name falls back from the one
// given to the source's, then the company's, then a fixed word, and is numbered if another
// analysis has it.
bool Comparison::add(ComparedAnalysis analysis) {
    if (count() >= MaxAnalyses)
        return false;
    QString name = analysis.name.trimmed();
    if (name.isEmpty())
        name = ComparedAnalysis::defaultName(analysis.source).trimmed();
    if (name.isEmpty())
        name = analysis.company.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("analysis");
    analysis.name = freeName(name, -1);
    m_analyses.push_back(std::move(analysis));
    recompute();
    return true;
}

// The place in the list and the name stay, so a name the planner chose outlives a new reading of
// the file.
void Comparison::replace(int i, ComparedAnalysis analysis) {
    if (i < 0 || i >= count())
        return;
    analysis.name = m_analyses[std::size_t(i)].name;
    m_analyses[std::size_t(i)] = std::move(analysis);
    recompute();
}

// Nothing is recomputed, as none of the figures derived here depend on the file state. A file that
// reads well keeps no reason.
void Comparison::setFileState(int i, ComparedAnalysis::File file, const QString& reason) {
    if (i < 0 || i >= count())
        return;
    ComparedAnalysis& a = m_analyses[std::size_t(i)];
    a.file = file;
    a.fileReason = file == ComparedAnalysis::File::Read ? QString() : reason;
}

// Names are compared by matchKey, so two that differ only in what the key ignores count as the
// same. If "plan" is taken the next tries are "plan (2)" and "plan (3)"; the list is finite, so a
// free one is found. `except` is the analysis whose own name does not count, -1 for none.
QString Comparison::freeName(const QString& name, int except) const {
    const auto taken = [&](const QString& candidate) {
        const QString key = matchKey(candidate);
        for (int a = 0; a < count(); ++a)
            if (a != except && matchKey(m_analyses[std::size_t(a)].name) == key)
                return true;
        return false;
    };
    QString candidate = name;
    for (int n = 2; taken(candidate); ++n)
        candidate = name + QStringLiteral(" (%1)").arg(n);
    return candidate;
}

Comparison::Renamed Comparison::rename(int i, const QString& name) {
    if (i < 0 || i >= count())
        return Renamed::Unchanged;
    ComparedAnalysis& a = m_analyses[std::size_t(i)];
    QString wanted = name.trimmed();
    // Clearing the name goes back to the one from the source, numbered if need be. A typed name is
    // never numbered: if freeName() would have to alter it, it is refused.
    if (wanted.isEmpty())
        wanted = freeName(ComparedAnalysis::defaultName(a.source), i);
    else if (freeName(wanted, i) != wanted)
        return Renamed::Taken;
    if (wanted == a.name)
        return Renamed::Unchanged;
    a.name = wanted;
    // Only the legend and the weights table name the analyses.
    drawChart();
    return Renamed::Yes;
}

void Comparison::remove(int i) {
    if (i < 0 || i >= count())
        return;
    m_analyses.erase(m_analyses.begin() + i);
    recompute();
}

void Comparison::move(int from, int to) {
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to)
        return;
    ComparedAnalysis moving = std::move(m_analyses[std::size_t(from)]);
    m_analyses.erase(m_analyses.begin() + from);
    // `to` is the place after the move. Moving 0 to 2 in A, B, C leaves B, C after the erase, and
    // inserting at 2 gives B, C, A.
    m_analyses.insert(m_analyses.begin() + to, std::move(moving));
    recompute();
}

// No recompute is needed, because recompute() works out the figures of both modes each time.
void Comparison::setMode(Mode mode) {
    m_mode = mode;
}

// The order matters: computeGroup() goes by the tracks from match(), computeWeights() settles
// whether the criteria agree and where each one stands, and computeDisputes() needs all of these
// and writes into the positions computeGroup() made. The chart is drawn last, from finished
// figures.
void Comparison::recompute() {
    match();
    computeGroup();
    computeWeights();
    computeDisputes();
    drawChart();
}

// Builds one track for each SBU across the analyses. Its `unit` holds, per analysis, the index of
// the SBU there or -1 where it is absent; `first` and `last` are the outermost analyses that have
// it.
void Comparison::match() {
    m_tracks.clear();
    const int n = count();
    // Key and occurrence within its analysis -> track.
    QHash<QString, std::vector<int>> byKey;
    for (int a = 0; a < n; ++a) {
        QHash<QString, int> seen;
        const std::vector<ComparedAnalysis::Unit>& units = m_analyses[std::size_t(a)].units;
        for (int u = 0; u < int(units.size()); ++u) {
            const QString key = matchKey(units[std::size_t(u)].label);
            // A label that occurs twice in one analysis is matched by order. If the first analysis
            // has "North" twice and the second once, there are two tracks, and the second analysis
            // joins only the first of them.
            const int occurrence = seen[key]++;
            std::vector<int>& tracks = byKey[key];
            // Occurrences count up one by one, so at most one track is short here and a single
            // push is enough. The lists hold indexes and not pointers because m_tracks may move
            // its elements as it grows.
            if (occurrence >= int(tracks.size())) {
                Track t;
                t.label = units[std::size_t(u)].label.trimmed();
                t.unit.assign(std::size_t(n), -1);
                t.first = a;
                tracks.push_back(int(m_tracks.size()));
                m_tracks.push_back(std::move(t));
            }
            Track& t = m_tracks[std::size_t(tracks[std::size_t(occurrence)])];
            t.unit[std::size_t(a)] = u;
            // Analyses are visited in list order, so the last write leaves the latest one that has
            // the SBU.
            t.last = a;
        }
    }
}

void Comparison::computeGroup() {
    // The bubbles' sizes: importance as a share of the largest on the chart,
    // so that a size means the same in every analysis.
    m_largestImportance = 0;
    for (const ComparedAnalysis& a : m_analyses)
        for (const ComparedAnalysis::Unit& u : a.units)
            m_largestImportance = std::max(m_largestImportance, u.importance);
    // Kept parallel to m_tracks, index for index. Assigning fresh positions also sets the
    // agreement counts back before they are added up below.
    m_group.assign(m_tracks.size(), GroupPosition{});
    std::vector<double> ma;
    std::vector<double> cp;
    std::vector<double> importance;
    for (std::size_t t = 0; t < m_tracks.size(); ++t) {
        ma.clear();
        cp.clear();
        importance.clear();
        for (int a = 0; a < count(); ++a) {
            const int u = m_tracks[t].unit[std::size_t(a)];
            // A planner without this SBU is left out of its means and of `raters`, not counted as
            // 0.
            if (u < 0)
                continue;
            const ComparedAnalysis::Unit& unit = m_analyses[std::size_t(a)].units[std::size_t(u)];
            ma.push_back(unit.ma);
            cp.push_back(unit.cp);
            importance.push_back(unit.importance);
        }
        GroupPosition& g = m_group[t];
        g.raters = int(ma.size());
        g.ma = mean(ma);
        g.cp = mean(cp);
        g.importance = mean(importance);
        g.spreadMA = spread(ma, g.ma);
        g.spreadCP = spread(cp, g.cp);
        g.quadrant = quadrantOf(g.ma, g.cp);
        // Counts the planners whose own position lies in the quadrant of the mean. Two planners in
        // opposite quadrants can average into a third, which leaves 0 of 2.
        for (std::size_t r = 0; r < ma.size(); ++r)
            g.agreeing += quadrantOf(ma[r], cp[r]) == g.quadrant ? 1 : 0;
    }
    // Group bubbles are drawn from mean importances, so they have a largest value of their own.
    m_largestMeanImportance = 0;
    for (const GroupPosition& g : m_group)
        m_largestMeanImportance = std::max(m_largestMeanImportance, g.importance);
}

// Matches criteria by label against the first analysis, then forms the group's weights.
// m_criterionIn[group][c][a] is the place in analysis `a` of the first analysis's criterion `c`:
// with "Price, Quality" in the first and "Quality, Price" in the second, the rows are {0, 1} and
// {1, 0}. One mismatch in either group makes the criteria differ as a whole.
void Comparison::computeWeights() {
    // An empty list has no common criteria, so code that has checked this flag may use
    // m_analyses.front().
    m_sameCriteria = count() > 0;
    for (Group g : {Group::MA, Group::CP}) {
        std::vector<std::vector<int>>& in = m_criterionIn[at(g)];
        in.clear();
        m_groupWeights[at(g)].clear();
        // Comes after the clearing, so the second group's old results go even when the first group
        // has already failed.
        if (!m_sameCriteria)
            continue;
        const QStringList& first = m_analyses.front().groups[at(g)].labels;
        in.assign(std::size_t(first.size()), std::vector<int>(std::size_t(count()), -1));
        for (int a = 0; a < count() && m_sameCriteria; ++a) {
            const QStringList& labels = m_analyses[std::size_t(a)].groups[at(g)].labels;
            if (labels.size() != first.size()) {
                m_sameCriteria = false;
                break;
            }
            QHash<QString, int> index;
            for (int k = 0; k < labels.size(); ++k)
                index.insert(matchKey(labels[k]), k);
            if (index.size() != labels.size()) { // a label twice cannot be matched
                m_sameCriteria = false;
                break;
            }
            // Equal counts, no label twice and each of the first's labels found together make the
            // match one to one. The first analysis is checked against itself too, which catches a
            // repeated label of its own.
            for (int c = 0; c < first.size(); ++c) {
                const auto found = index.constFind(matchKey(first[c]));
                if (found == index.constEnd()) {
                    m_sameCriteria = false;
                    break;
                }
                in[std::size_t(c)][std::size_t(a)] = found.value();
            }
        }
    }
    // The tables may be half filled when a mismatch turns up, so both are emptied.
    if (!m_sameCriteria) {
        for (Group g : {Group::MA, Group::CP})
            m_criterionIn[at(g)].clear();
        return;
    }
    // Geometric means: exp of the mean logarithm; a weight of 0 makes the
    // mean 0, a negative one (only a damaged file holds it) leaves it undefined.
    for (Group g : {Group::MA, Group::CP}) {
        std::vector<double>& out = m_groupWeights[at(g)];
        double sum = 0;
        for (const std::vector<int>& in : m_criterionIn[at(g)]) {
            double logs = 0;
            bool zero = false;
            bool undefined = false;
            for (int a = 0; a < count(); ++a) {
                const double w = m_analyses[std::size_t(a)]
                                     .groups[at(g)]
                                     .weights[std::size_t(in[std::size_t(a)])];
                if (w == 0)
                    zero = true;
                else if (w > 0 && std::isfinite(w))
                    logs += std::log(w);
                else
                    undefined = true;
            }
            // Weights 0.2 and 0.8 give exp((ln 0.2 + ln 0.8) / 2) = 0.4. An undefined weight
            // outranks a zero.
            const double mean = undefined ? std::nan("") : zero ? 0.0 : std::exp(logs / count());
            out.push_back(mean);
            sum += mean;
        }
        // Scaled to add up to 1 within the group: means of 0.4 and 0.4 become 0.5 and 0.5. One
        // undefined mean makes the sum NaN and so the whole group's weights, which the table shows
        // as empty cells.
        for (double& w : out)
            w = sum > 0 && std::isfinite(sum) ? w / sum : std::nan("");
    }
}

// Finds for each SBU the criterion on which the planners' ratings lie furthest apart, over both
// groups.
void Comparison::computeDisputes() {
    for (GroupPosition& g : m_group)
        g.disputed.reset();
    if (!m_sameCriteria)
        return;
    for (std::size_t t = 0; t < m_tracks.size(); ++t) {
        const Track& track = m_tracks[t];
        GroupPosition& position = m_group[t];
        // Starting at 0 means that a criterion rated alike by all, or by one planner only, does
        // not count as disputed.
        double widest = 0;
        for (Group g : {Group::MA, Group::CP}) {
            const std::vector<std::vector<int>>& in = m_criterionIn[at(g)];
            for (std::size_t c = 0; c < in.size(); ++c) {
                std::optional<double> lowest;
                std::optional<double> highest;
                for (int a = 0; a < count(); ++a) {
                    const int u = track.unit[std::size_t(a)];
                    const int k = in[c][std::size_t(a)];
                    const std::vector<std::vector<std::optional<double>>>& ratings =
                        m_analyses[std::size_t(a)].groups[at(g)].ratings;
                    // Passes over planners who do not have this SBU, and indexes beyond the
                    // ratings held.
                    if (u < 0 || k < 0 || std::size_t(k) >= ratings.size() ||
                        std::size_t(u) >= ratings[std::size_t(k)].size())
                        continue;
                    const std::optional<double>& r = ratings[std::size_t(k)][std::size_t(u)];
                    if (!r)
                        continue;
                    lowest = lowest ? std::min(*lowest, *r) : *r;
                    highest = highest ? std::max(*highest, *r) : *r;
                }
                // The first of equal ranges stays.
                if (lowest && *highest - *lowest > widest) {
                    widest = *highest - *lowest;
                    // The criterion is stored counting from 1; disputedText() takes the 1 off
                    // again.
                    position.disputed = GroupPosition::Disputed{g, int(c) + 1, *lowest, *highest};
                }
            }
        }
    }
}

// Empty text means the ratings could not be compared, "none" that they were and no range was wider
// than 0. Otherwise it reads like "Price (2..5)", with the label as the first analysis spells it,
// since criteria are numbered by its list.
QString Comparison::disputedText(const GroupPosition& g) const {
    if (!m_sameCriteria)
        return QString();
    if (!g.disputed)
        return QStringLiteral("none");
    const GroupPosition::Disputed& d = *g.disputed;
    const QString label =
        m_analyses.front().groups[at(d.group)].labels.value(d.criterion - 1).trimmed();
    return label + QStringLiteral(" (") + str(d.lowest).trimmed() + QStringLiteral("..") +
           str(d.highest).trimmed() + QLatin1Char(')');
}

TextTable Comparison::movementTable() const {
    TextTable table;
    table.headings = {QStringLiteral("Brand/SBU/Market"),
                      QStringLiteral("From MA"),
                      QStringLiteral("From CP"),
                      QStringLiteral("To MA"),
                      QStringLiteral("To CP"),
                      QStringLiteral("Quadrant change")};
    for (const Track& t : m_tracks) {
        // match() has set the track's unit at `first` and at `last`, so neither index is -1.
        const ComparedAnalysis::Unit& from =
            m_analyses[std::size_t(t.first)].units[std::size_t(t.unit[std::size_t(t.first)])];
        const ComparedAnalysis::Unit& to =
            m_analyses[std::size_t(t.last)].units[std::size_t(t.unit[std::size_t(t.last)])];
        // Every quadrant on the way, each change once.
        QStringList way;
        std::optional<Quadrant> was;
        // Analyses between that lack the SBU are skipped, so they do not break the way. Quadrants
        // A, A, B, A are listed as A, B, A: a return counts as a change.
        for (int a = t.first; a <= t.last; ++a) {
            const int u = t.unit[std::size_t(a)];
            if (u < 0)
                continue;
            const ComparedAnalysis::Unit& unit = m_analyses[std::size_t(a)].units[std::size_t(u)];
            const Quadrant is = quadrantOf(unit.ma, unit.cp);
            if (!was || *was != is)
                way << quadrantName(is);
            was = is;
        }
        table.rows.append(
            {t.label, cell(from.ma), cell(from.cp), cell(to.ma), cell(to.cp),
             way.size() < 2 ? QStringLiteral("none") : way.join(QStringLiteral(" \u2192 "))});
    }
    return table;
}

TextTable Comparison::groupTable() const {
    TextTable table;
    table.headings = {QStringLiteral("Brand/SBU/Market"), QStringLiteral("Group MA"),
                      QStringLiteral("Group CP"),         QStringLiteral("Quadrant"),
                      QStringLiteral("Agreement"),        QStringLiteral("Most disputed"),
                      QStringLiteral("Spread MA"),        QStringLiteral("Spread CP")};
    for (std::size_t t = 0; t < m_tracks.size(); ++t) {
        const GroupPosition& g = m_group[t];
        table.rows.append({m_tracks[t].label, cell(g.ma), cell(g.cp), quadrantName(g.quadrant),
                           QStringLiteral("%1 of %2").arg(g.agreeing).arg(g.raters),
                           disputedText(g), cell(g.spreadMA), cell(g.spreadCP)});
    }
    return table;
}

QString Comparison::criteriaDifferText() {
    return QStringLiteral("The planners' criteria differ, so their weights and ratings are not "
                          "set side by side.");
}

TextTable Comparison::weightsTable() const {
    TextTable table;
    table.headings << QStringLiteral("Planner");
    // Without common criteria the table is just its first heading, with no rows.
    if (!m_sameCriteria)
        return table;
    const ComparedAnalysis& first = m_analyses.front();
    for (Group g : {Group::MA, Group::CP}) {
        const QString prefix = g == Group::MA ? QStringLiteral("MA ") : QStringLiteral("CP ");
        for (const QString& label : first.groups[at(g)].labels)
            table.headings << prefix + label.trimmed();
        table.headings << prefix + QStringLiteral("CR");
    }
    for (int a = 0; a < count(); ++a) {
        const ComparedAnalysis& analysis = m_analyses[std::size_t(a)];
        QStringList row{analysis.name};
        for (Group g : {Group::MA, Group::CP}) {
            const ComparedAnalysis::Criteria& c = analysis.groups[at(g)];
            // Goes through m_criterionIn so that each weight lands under its own heading, whatever
            // order the planner's file has the criteria in.
            for (const std::vector<int>& in : m_criterionIn[at(g)])
                row << cell(c.weights[std::size_t(in[std::size_t(a)])]);
            row << (c.consistencyRatio ? cell(*c.consistencyRatio) : QString());
        }
        table.rows.append(row);
    }
    QStringList group{QStringLiteral("Group weight")};
    for (Group g : {Group::MA, Group::CP}) {
        for (double w : m_groupWeights[at(g)])
            group << cell(w);
        // The group has no consistency ratio; the empty cell keeps the row as long as the
        // headings.
        group << QString();
    }
    table.rows.append(group);
    return table;
}

// What copying and saving need as one table: in Group mode the weights, or the sentence that the
// criteria differ, follow the positions after an empty row.
TextTable Comparison::tables() const {
    if (m_mode == Mode::Movement)
        return movementTable();
    TextTable all = groupTable();
    all.rows.append(QStringList());
    if (m_sameCriteria) {
        const TextTable weights = weightsTable();
        // One table has one line of headings, so those of the weights go in as an ordinary row.
        all.rows.append(weights.headings);
        all.rows.append(weights.rows);
    } else if (count() > 0) {
        all.rows.append({criteriaDifferText()});
    }
    return all;
}

int Comparison::colourIndex(int i) {
    // As successive plots take them: the overlay count adjusted, then one on.
    // From the second analysis on the colours go round in 13: 1..6, 8..14.
    const int steps = i <= 0 ? 0 : 1 + (i - 1) % 13;
    int overlays = 0;
    int colour = 0;
    // Walked step by step and not added up, because adjustColourIndex may pass over an index and
    // the following ones then shift with it.
    for (int k = 0; k <= steps; ++k) {
        colour = adjustColourIndex(overlays);
        overlays = colour + 1;
    }
    return colour;
}

void Comparison::setChartStyle(const QColor& background, const QColor& text, const QFont& font) {
    m_chart.setStyle(background, text, font);
    drawChart();
}

// Each mode has its own largest importance. If it is 0 or infinite, sizes as a share of it would
// have no meaning, so the answer is no.
bool Comparison::hasImportance() const {
    const double largest = m_mode == Mode::Movement ? m_largestImportance : m_largestMeanImportance;
    return largest > 0 && std::isfinite(largest);
}

} // namespace qdv::explore
