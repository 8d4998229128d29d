// SPDX-License-Identifier: MIT
#include "weighting/Consistency.h"

#include "model/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qdv::weighting {

namespace {

// Judges how far a pairwise comparison matrix agrees with its weights and words the result for the
// planner. consistencyAdvice turns the coefficient into a ratio and stops there when needsRevision
// returns false; otherwise it scans the pairs for one to revise and the setting its weights imply.
// Disagreement is measured twice: as a logarithm by departure, and in slider steps by
// judgementSteps. Nothing here keeps state between calls; pairs count from 1, and 0 stands for no
// pair.
constexpr double Threshold = 0.10;
// Departures closer than this are the same: the iteration stops once no
// weight moves by more than 0.001, which leaves the departures of a
// three-criteria matrix (equal in exact arithmetic) a few thousandths apart.
constexpr double DepartureTie = 0.01;

// NaN fails the first comparison, so it is refused along with zero, negative and infinite values.
bool usable(double v) {
    return v > 0.0 && std::isfinite(v);
}

// |ln(a(i, j) w(j) / w(i))|, or a negative number when it has no value.
double departure(const ComparisonMatrix& a, const SingleVector& w, int i, int j) {
    const double aij = a(i, j);
    const double wi = w(i);
    const double wj = w(j);
    if (!usable(aij) || !usable(wi) || !usable(wj))
        return -1.0;
    // The logarithm weighs both directions alike: a judgement twice the implied ratio and one half
    // of it both depart by ln 2, about 0.69.
    const double d = std::fabs(std::log(aij * wj / wi));
    // Usable inputs can still overflow or underflow in the product or quotient; the result then
    // counts as no value.
    return std::isfinite(d) ? d : -1.0;
}

} // namespace

double randomIndex(int n) {
    switch (n) {
    case 3:
        return 0.58;
    case 4:
        return 0.90;
    case 5:
        return 1.12;
    default:
        return 0.0;
    }
}

double consistencyRatio(int n, double coefficient) {
    const double ri = randomIndex(n);
    // An index of 0 marks a size without a ratio, and leaving here also keeps the division below
    // from dividing by zero.
    if (ri == 0.0 || !std::isfinite(coefficient))
        return 0.0;
    return std::max(0.0, coefficient / ri);
}

bool needsRevision(double ratio) {
    // Reads back the rounded text rather than testing the ratio itself: 0.104 shows as 0.10 and
    // passes, 0.106 shows as 0.11 and does not.
    return val(format(ratio, QStringLiteral("0.00"))) > Threshold;
}

QString consistencyRatioText(double ratio) {
    const QString shown = QStringLiteral("CR = ") + format(ratio, QStringLiteral("0.00"));
    return needsRevision(ratio) ? shown + QStringLiteral(" (revise: above 0.10)")
                                : shown + QStringLiteral(" (acceptable)");
}

std::optional<JudgementSetting> judgementSetting(double ratio) {
    if (!usable(ratio))
        return std::nullopt;
    const bool second = ratio < 1.0;
    // Below 1 the reciprocal is taken, so that both directions share one scale: 0.2 becomes 5 with
    // the second criterion selected.
    const double magnitude = second ? 1.0 / ratio : ratio;
    // The cap at 9 comes before the rounding, so a huge or infinite magnitude never reaches
    // round16.
    const int step = std::clamp<int>(round16(std::min(magnitude, 9.0)).value_or(9), 1, 9);
    // 0.9 gives 1.11, which rounds to step 1; the flag is then forced to true so that equal
    // importance has a single form and settings compare equal.
    return JudgementSetting{!second || step == 1, step};
}

QString judgementText(double ratio) {
    const std::optional<JudgementSetting> setting = judgementSetting(ratio);
    if (!setting)
        return QString();
    if (setting->position == 1)
        return QStringLiteral("1");
    const QString digits = str(setting->position).trimmed();
    return setting->firstSelected ? digits : QStringLiteral("1/") + digits;
}

int judgementSteps(const JudgementSetting& a, const JudgementSetting& b) {
    // -8 for 1/9 .. 0 for 1 .. 8 for 9.
    const auto along = [](const JudgementSetting& s) {
        // 3 lies at 2 and 1/2 at -1, hence three steps between them. Position 1 gives 0 whichever
        // option is selected.
        return s.firstSelected ? s.position - 1 : 1 - s.position;
    };
    return std::abs(along(a) - along(b));
}

int mostInconsistentPair(int n, const ComparisonMatrix& a, const SingleVector& w) {
    const int size = std::clamp(n, 0, MaxCriteria);
    // Starts below any real departure, so that it stays negative when no pair has a value.
    double largest = -1.0;
    for (int p = 1; p <= pairCount(size); ++p) {
        const auto [i, j] = pairCriteria(size, p);
        largest = std::max(largest, departure(a, w, i, j));
    }
    if (largest < 0.0)
        return 0;
    // A second pass is needed because the tie is measured from the final maximum: with departures
    // 0.500, 0.507 and 0.505, pair 1 is returned although pair 2 is the largest.
    for (int p = 1; p <= pairCount(size); ++p) {
        const auto [i, j] = pairCriteria(size, p);
        const double d = departure(a, w, i, j);
        if (d >= 0.0 && d >= largest - DepartureTie)
            return p;
    }
    return 0;
}

ConsistencyAdvice consistencyAdvice(int n, double coefficient, const CriteriaTexts& labels,
                                    const ComparisonMatrix& a, const SingleVector& w) {
    ConsistencyAdvice advice;
    const double ratio = consistencyRatio(n, coefficient);
    advice.ratio = consistencyRatioText(ratio);
    if (!needsRevision(ratio))
        return advice;
    const int size = std::clamp(n, 0, MaxCriteria);
    const auto implied = [&w](int i, int j) { return double(w(i)) / double(w(j)); };

    // Only a judgement whose consistent value on the scale is another than
    // its own can be mended: one at 9 whose weights imply 18 stands where
    // the scale lets it already.
    struct Candidate {
        int pair = 0;
        double departure = 0;
        int steps = 0;
    };
    std::vector<Candidate> mendable;
    for (int p = 1; p <= pairCount(size); ++p) {
        const auto [i, j] = pairCriteria(size, p);
        const double d = departure(a, w, i, j);
        const std::optional<JudgementSetting> entered = judgementSetting(a(i, j));
        const std::optional<JudgementSetting> consistent = judgementSetting(implied(i, j));
        if (d < 0.0 || !entered || !consistent || *entered == *consistent)
            continue;
        mendable.push_back({p, d, judgementSteps(*entered, *consistent)});
    }
    if (mendable.empty())
        return advice;

    // Of those that depart as much as the most, the nearest to consistent
    // in slider steps: the easiest to mend; the first of equals.
    double largest = -1.0;
    for (const Candidate& c : mendable)
        largest = std::max(largest, c.departure);
    const Candidate* nearest = nullptr;
    int equallyNear = 0;
    for (const Candidate& c : mendable) {
        if (c.departure < largest - DepartureTie)
            continue;
        if (!nearest || c.steps < nearest->steps) {
            nearest = &c;
            equallyNear = 1;
        } else if (c.steps == nearest->steps) {
            ++equallyNear;
        }
    }
    const int p = nearest->pair;
    const auto [i, j] = pairCriteria(size, p);
    advice.pair = p;
    advice.suggestion = judgementSetting(implied(i, j));
    const QString judgement = labels(i) + QStringLiteral(" vs ") + labels(j) +
                              QStringLiteral(": ") + judgementText(a(i, j)) +
                              QStringLiteral(", consistent about ") + judgementText(implied(i, j));
    // With three criteria every judgement departs equally: mending any one
    // makes the matrix consistent, where each of the three can be mended.
    const bool anyOne = size == 3 && int(mendable.size()) == 3 && equallyNear > 1;
    advice.mostInconsistent =
        QStringLiteral("Most inconsistent: ") +
        (anyOne ? QStringLiteral("any one of the three judgements; for example ") : QString()) +
        judgement;
    return advice;
}

} // namespace qdv::weighting
