// SPDX-License-Identifier: MIT
#pragma once

#include "model/Arrays.h"
#include "model/Value.h"

#include <QString>
#include <QtGlobal>

#include <cstddef>

#include <utility>

// The one analysis record. Every window and step reads and writes it directly;
// nothing clears it as a whole, so the last analysis (or the last loaded file)
// supplies the defaults of the next. It holds no behaviour beyond start values
// and the choice of the criteria group the shared steps work on.

namespace qdv {

constexpr int MaxSbus = 10;
constexpr int MaxCriteria = 5;
constexpr int MaxPairs = 10;

using SbuTexts = Array1<QString, MaxSbus>;
using CriteriaTexts = Array1<QString, MaxCriteria>;
using PairValues = Array1<Value, MaxPairs>;
using CriteriaValues = Array1<Value, MaxCriteria>;
using SbuValues = Array1<Value, MaxSbus>;
using Ratings = Matrix1<Value, MaxSbus, MaxCriteria>;
using RealTable = Matrix1<double, MaxSbus, MaxCriteria>;
using SingleVector = Array1<float, MaxCriteria>;

enum class Group { MA, CP };

// A group's place in arrays of the two groups: MA 0, CP 1.
constexpr std::size_t groupIndex(Group g) {
    return g == Group::MA ? 0 : 1;
}
// "Market Attractiveness" or "Competitive Position".
QString groupName(Group g);

// References to the fields of one criteria group, so that a step can serve
// either group without naming MA or CP.
struct GroupFields {
    qint16& Count;
    CriteriaTexts& Labels;
    PairValues& Dir;
    PairValues& Pair;
    CriteriaValues& Weights;
    Ratings& Values;
    RealTable& Norm;
    RealTable& Weighted;
    SbuValues& Score;
};

// The same fields to read only.
struct GroupValues {
    const qint16& Count;
    const CriteriaTexts& Labels;
    const PairValues& Dir;
    const PairValues& Pair;
    const CriteriaValues& Weights;
    const Ratings& Values;
    const RealTable& Norm;
    const RealTable& Weighted;
    const SbuValues& Score;
};

struct Portfolio {
    Portfolio();

    qint16 MACount = 0;
    qint16 CPCount = 0;
    CriteriaTexts MALabels;
    CriteriaTexts CPLabels;
    PairValues MADir;
    PairValues CPDir;
    PairValues MAPair;
    PairValues CPPair;
    CriteriaValues MAWeights;
    CriteriaValues CPWeights;
    Ratings MAValues;
    Ratings CPValues;
    RealTable MANorm;
    RealTable CPNorm;
    bool Cancelled = false;
    QString ResLabelsText;
    QString ResMAText;
    QString ResCPText;
    QString ResIVText;
    RealTable MAWeighted;
    RealTable CPWeighted;
    double ColMax = 0.0;
    Matrix1<float, MaxCriteria, MaxCriteria> PairMatrix;
    SingleVector PrevWeights;
    CriteriaTexts WorkLabels;
    int WeightMethod = 0; // 1 paired comparison, 2 direct input
    SingleVector Weights;
    SbuTexts SbuLabels;
    qint16 CritCount = 0;
    RealTable WorkValues;
    SbuValues CPScore;
    SbuValues MAScore;
    SbuValues ImpValue;
    qint16 SbuCount = 0;
    qint16 MADone = 0;
    qint16 CPDone = 0;
    qint16 IVDone = 0;
    QString CrLf = QStringLiteral("\r\n");
    QString FilePath;
    QString CompanyDest;
    qint16 OverlayCount = 0;

    // Field by field, so that tests can tell whether anything changed.
    friend bool operator==(const Portfolio&, const Portfolio&) = default;

    // Judgements and directions as the main window's load handler leaves them.
    void resetPairsToStart();

    GroupFields group(Group g);
    GroupValues group(Group g) const;

    // The group the shared steps work on: MA while MADone is not 1, else CP
    // while CPDone is not 1, else none.
    bool hasCurrentGroup() const { return MADone != 1 || CPDone != 1; }
    Group currentGroup() const { return MADone != 1 ? Group::MA : Group::CP; }
};

// Pairs (i, j), i < j, of a set of n criteria, numbered 1..n(n-1)/2 in the
// order (1,2), (1,3), ..., (1,n), (2,3), ..., (n-1,n).
constexpr int pairCount(int n) {
    return n < 2 ? 0 : n * (n - 1) / 2;
}
// The criteria (i, j) of pair p (1-based) in a set of n criteria.
std::pair<int, int> pairCriteria(int n, int p);

} // namespace qdv
