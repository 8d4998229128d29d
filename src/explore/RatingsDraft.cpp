// SPDX-License-Identifier: MIT
#include "explore/RatingsDraft.h"

#include "entry/Scoring.h"
#include "model/NumberFormat.h"
#include "output/ResultsTexts.h"

#include <cmath>

namespace qdv::explore {

using entry::computeScores;
using entry::importanceStart;
using entry::ratingStart;
using entry::storeImportance;
using entry::storeRatings;
using output::buildResultsTexts;
using weighting::calculatePairs;
using weighting::directWeightStart;
using weighting::PairwiseCalculation;
using weighting::pairwiseSetup;
using weighting::storeDirectWeights;
using weighting::weightSum;
using weighting::WeightSum;
using weighting::weightText;

namespace {

// Reads the editable values of an analysis out of its record, stores them back, and converts
// single cells between typed text and whole numbers. draftOf takes the values as they stand, and
// pairwiseWeights, directSum and weightsComplete work on that copy alone. applyDraft first checks
// that the record still has the same SBUs and criteria, then writes group by group, weights before
// scores and the results texts last. Weights typed directly are held as hundredths, so two drafts
// can be compared exactly.
constexpr Group Groups[] = {Group::MA, Group::CP};

// The record counts SBUs and criteria from 1, the draft's arrays from 0; a row of 0 would wrap
// round to a huge index.
std::size_t at(int row) {
    return static_cast<std::size_t>(row - 1);
}

bool inRange(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// What a refusal quotes of a text: enough to find it again.
QString quoted(const QString& text) {
    constexpr qsizetype Shown = 30;
    return text.size() <= Shown ? text : text.left(Shown - 1) + QStringLiteral("…");
}

} // namespace

bool canEditRatings(const Portfolio& p) {
    return inRange(p.SbuCount, 1, MaxSbus) && inRange(p.MACount, 2, MaxCriteria) &&
           inRange(p.CPCount, 2, MaxCriteria);
}

bool weightedByPairs(const Portfolio& p, Group g) {
    const GroupValues f = p.group(g);
    const int n = rowsWithin(f.Count, MaxCriteria);
    if (n < 2)
        return false;
    for (int k = 1; k <= pairCount(n); ++k)
        if (!f.Dir(k).isTruth())
            return false;
    const PairwiseCalculation c = calculatePairs(pairwiseSetup(n, f.Labels, f.Dir, f.Pair).rows, n);
    // Written as a negated less-than so that a weight that is not a number also counts as a
    // mismatch; a plain greater-or-equal test would let it pass.
    for (int k = 1; k <= n; ++k)
        if (!(std::fabs(double(c.weights(k)) - f.Weights(k).toDouble()) < 0.0005))
            return false;
    return true;
}

RatingsDraft draftOf(const Portfolio& p) {
    RatingsDraft d;
    d.sbus = rowsWithin(p.SbuCount, MaxSbus);
    d.sbuLabels = p.SbuLabels;
    for (Group g : Groups) {
        const GroupValues f = p.group(g);
        GroupDraft& gd = d.group(g);
        gd.count = rowsWithin(f.Count, MaxCriteria);
        gd.labels = f.Labels;
        for (int i = 1; i <= d.sbus; ++i)
            for (int k = 1; k <= gd.count; ++k)
                gd.ratings[at(i)][at(k)] = ratingStart(f.Values(i, k));
        gd.weighting = weightedByPairs(p, g) ? Weighting::Pairwise : Weighting::Direct;
        // Filled in whichever way the group is weighted, as are the judgements below. Rating and
        // weight entries past the counts stay at zero, so they never make two drafts differ.
        for (int k = 1; k <= gd.count; ++k)
            gd.direct[at(k)] = directWeightStart(f.Weights(k));
        gd.pairs = pairwiseSetup(gd.count, f.Labels, f.Dir, f.Pair).rows;
    }
    for (int i = 1; i <= d.sbus; ++i)
        d.importance[at(i)] = importanceStart(p.ImpValue(i));
    return d;
}

PairwiseCalculation pairwiseWeights(const GroupDraft& g) {
    return calculatePairs(g.pairs, g.count);
}

WeightSum directSum(const GroupDraft& g) {
    return weightSum(g.direct, g.count);
}

bool weightsComplete(const RatingsDraft& d) {
    for (const GroupDraft& g : d.groups)
        if (g.weighting == Weighting::Direct && !directSum(g).complete)
            return false;
    return true;
}

bool applyDraft(const RatingsDraft& d, Portfolio& p) {
    // The checks that can refuse stand before the first write, which is what keeps a refused
    // record untouched. canEditRatings also bounds the counts that index the arrays below.
    if (!canEditRatings(p) || d.sbus != p.SbuCount || d.sbuLabels != p.SbuLabels)
        return false;
    // Through a const reference group() gives the values for reading; on p itself it gives the
    // fields that the loop below writes.
    const Portfolio& record = p;
    for (Group g : Groups) {
        const GroupValues f = record.group(g);
        if (d.group(g).count != f.Count || d.group(g).labels != f.Labels)
            return false;
    }
    const int sbus = d.sbus;
    // Each group as its reanalysis stores it, market attractiveness first.
    for (Group g : Groups) {
        // The count, labels and weight method set on p itself are shared by both groups, so after
        // the loop they hold those of CP, the second.
        const GroupDraft& gd = d.group(g);
        GroupFields f = p.group(g);
        const int n = gd.count;
        // The count and label steps, confirmed as they open.
        p.CritCount = qint16(n);
        for (int k = 1; k <= MaxCriteria; ++k)
            p.WorkLabels(k) = k <= n ? f.Labels(k) : QStringLiteral("not used");
        // The values step, criterion by criterion.
        for (int k = 1; k <= n; ++k)
            p.PairMatrix(k, k) = 1.0f;
        for (int k = 1; k <= n; ++k) {
            std::array<int, MaxSbus> column{};
            for (int i = 1; i <= sbus; ++i)
                column[at(i)] = gd.ratings[at(i)][at(k)];
            storeRatings(p, f, k, column, sbus);
        }
        // The weight step.
        if (gd.weighting == Weighting::Direct) {
            p.WeightMethod = 2;
            storeDirectWeights(f.Weights, gd.direct, n);
        } else {
            p.WeightMethod = 1;
            calculatePairs(p, g, gd.pairs);
        }
        // Both branches have stored the new weights by now; scoring any earlier would work with
        // the old ones.
        computeScores(f, sbus, n);
        // What the criteria table takes for its display.
        p.CritCount = qint16(n);
        for (int k = 1; k <= n; ++k)
            p.Weights(k) = f.Weights(k).toFloat();
    }
    storeImportance(p, d.importance, sbus);
    p.MADone = 1;
    p.CPDone = 1;
    p.IVDone = 1;
    p.Cancelled = false;
    buildResultsTexts(p);
    return true;
}

CellReading readCell(CellKind kind, const QString& text) {
    const QString t = text.trimmed();
    const QString scale = kind == CellKind::Rating ? QStringLiteral("a rating of 1 to 5")
                          : kind == CellKind::Importance
                              ? QStringLiteral("an importance value of 1 to 100")
                              : QStringLiteral("a weight of 0.00 to 1.00");
    if (t.isEmpty())
        return {std::nullopt, QStringLiteral("an empty cell is not ") + scale};
    const ScannedNumber n = scanNumber(QStringView(t));
    if (n.length != t.size() || n.overflow || !std::isfinite(n.value))
        return {std::nullopt,
                QStringLiteral("“") + quoted(t) + QStringLiteral("” is not a number")};
    const QString shown = quoted(t);
    const QString notOnScale = shown + QStringLiteral(" is not ") + scale;
    if (kind == CellKind::Weight) {
        if (n.value < 0.0 || n.value > 1.0)
            return {std::nullopt, notOnScale};
        const double hundredths = n.value * 100.0;
        const double whole = std::nearbyint(hundredths);
        // Allows for the rounding of binary fractions: 0.29 times 100 comes out just under 29 and
        // is taken as 29, where cutting off the decimals would give 28. 0.125 gives 12.5, half a
        // hundredth off, and is refused.
        if (std::fabs(hundredths - whole) > 1e-9)
            return {std::nullopt, shown + QStringLiteral(" is not a weight in hundredths")};
        return {int(whole), QString()};
    }
    const int lo = 1;
    const int hi = kind == CellKind::Rating ? 5 : 100;
    if (n.value < lo || n.value > hi)
        return {std::nullopt, notOnScale};
    // The scale is checked first, so 7.5 as a rating is refused as off the scale and 2.5 as not
    // whole; 2.0 passes as 2.
    if (n.value != std::floor(n.value))
        return {std::nullopt, shown + QStringLiteral(" is not a whole number")};
    return {int(n.value), QString()};
}

QString cellText(CellKind kind, int value) {
    if (kind == CellKind::Weight)
        return weightText(value);
    return format(value, QStringLiteral("0"));
}

} // namespace qdv::explore
