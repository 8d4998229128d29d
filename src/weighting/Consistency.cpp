#include "weighting/Consistency.h"

#include "model/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace qdv {

namespace {

constexpr double Threshold = 0.10;
// Departures closer than this are the same: the iteration stops once no
// weight moves by more than 0.001, which leaves the departures of a
// three-criteria matrix (equal in exact arithmetic) a few thousandths apart.
constexpr double DepartureTie = 0.01;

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
    const double d = std::fabs(std::log(aij * wj / wi));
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
    if (ri == 0.0 || !std::isfinite(coefficient))
        return 0.0;
    return std::max(0.0, coefficient / ri);
}

bool needsRevision(double ratio) {
    return val(format(ratio, QStringLiteral("0.00"))) > Threshold;
}

QString consistencyRatioText(double ratio) {
    const QString shown = QStringLiteral("CR = ") + format(ratio, QStringLiteral("0.00"));
    return needsRevision(ratio) ? shown + QStringLiteral(" (revise: above 0.10)")
                                : shown + QStringLiteral(" (acceptable)");
}

QString judgementText(double ratio) {
    if (!usable(ratio))
        return QString();
    const bool second = ratio < 1.0;
    const double magnitude = second ? 1.0 / ratio : ratio;
    const int step = std::clamp<int>(round16(std::min(magnitude, 9.0)).value_or(9), 1, 9);
    if (step == 1)
        return QStringLiteral("1");
    const QString digits = str(step).trimmed();
    return second ? QStringLiteral("1/") + digits : digits;
}

int mostInconsistentPair(int n, const ComparisonMatrix& a, const SingleVector& w) {
    const int size = std::clamp(n, 0, MaxCriteria);
    double largest = -1.0;
    for (int p = 1; p <= pairCount(size); ++p) {
        const auto [i, j] = pairCriteria(size, p);
        largest = std::max(largest, departure(a, w, i, j));
    }
    if (largest < 0.0)
        return 0;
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
    const int p = mostInconsistentPair(n, a, w);
    if (p == 0)
        return advice;
    const auto [i, j] = pairCriteria(std::clamp(n, 0, MaxCriteria), p);
    advice.pair = p;
    advice.mostInconsistent = QStringLiteral("Most inconsistent: ") + labels(i) +
                              QStringLiteral(" vs ") + labels(j) + QStringLiteral(": ") +
                              judgementText(a(i, j)) + QStringLiteral(", consistent about ") +
                              judgementText(double(w(i)) / double(w(j)));
    return advice;
}

} // namespace qdv
