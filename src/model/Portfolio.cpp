// SPDX-License-Identifier: MIT
#include "model/Portfolio.h"

#include <stdexcept>

namespace qdv {

// Starts the record with every judgement and direction at the number 1, and lets shared steps
// reach either criteria group through one set of references. Both group() overloads bind to the
// record's own fields, so a write through GroupFields changes the record at once, and the
// references must not outlive it.
Portfolio::Portfolio() {
    resetPairsToStart();
}

void Portfolio::resetPairsToStart() {
    for (int k = 1; k <= MaxPairs; ++k) {
        MAPair(k) = Value::number(1);
        MADir(k) = Value::number(1);
        CPPair(k) = Value::number(1);
        CPDir(k) = Value::number(1);
    }
}

QString groupName(Group g) {
    return g == Group::MA ? QStringLiteral("Market Attractiveness")
                          : QStringLiteral("Competitive Position");
}

GroupFields Portfolio::group(Group g) {
    if (g == Group::MA)
        return {MACount, MALabels, MADir, MAPair, MAWeights, MAValues, MANorm, MAWeighted, MAScore};
    // Filled by position: Dir and Pair share a type, so swapping them would still compile.
    return {CPCount, CPLabels, CPDir, CPPair, CPWeights, CPValues, CPNorm, CPWeighted, CPScore};
}

GroupValues Portfolio::group(Group g) const {
    if (g == Group::MA)
        return {MACount, MALabels, MADir, MAPair, MAWeights, MAValues, MANorm, MAWeighted, MAScore};
    return {CPCount, CPLabels, CPDir, CPPair, CPWeights, CPValues, CPNorm, CPWeighted, CPScore};
}

std::pair<int, int> pairCriteria(int n, int p) {
    int number = 0;
    // Counts pairs in numbering order: n = 4, p = 4 passes (1,2), (1,3), (1,4) and returns (2,3).
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j)
            if (++number == p)
                return {i, j};
    throw std::out_of_range("no such pair");
}

} // namespace qdv
