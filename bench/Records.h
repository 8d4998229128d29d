// SPDX-License-Identifier: MIT
#pragma once

#include "entry/Scoring.h"
#include "model/Portfolio.h"

#include <random>

// The records the benchmark's cases work on.

namespace bench {

// Ten SBUs rated on five criteria per group, at random from `rng`, and
// scored as the analysis does.
inline qdv::Portfolio ratedAnalysis(std::mt19937& rng) {
    using namespace qdv;
    Portfolio p;
    std::uniform_int_distribution<int> rating(1, 5);
    p.CompanyDest = QStringLiteral("Bench Ltd");
    p.SbuCount = MaxSbus;
    for (int i = 1; i <= MaxSbus; ++i) {
        p.SbuLabels(i) = QStringLiteral("SBU %1").arg(i);
        p.ImpValue(i) = Value::number(10.0 * i);
    }
    for (Group g : {Group::MA, Group::CP}) {
        GroupFields f = p.group(g);
        f.Count = MaxCriteria;
        for (int k = 1; k <= MaxCriteria; ++k) {
            f.Labels(k) = QStringLiteral("Criterion %1").arg(k);
            f.Weights(k) = Value::single(0.2f);
            for (int i = 1; i <= MaxSbus; ++i) {
                f.Values(i, k) = Value::number(rating(rng));
                p.WorkValues(i, k) = f.Values(i, k).toDouble();
            }
            entry::normaliseColumn(p, f, k, MaxSbus);
        }
        entry::computeScores(f, MaxSbus, MaxCriteria);
    }
    return p;
}

// Every place a data file holds, at full capacity, with labels of a
// planner's length and scores of full double precision.
inline qdv::Portfolio fullRecord() {
    using namespace qdv;
    Portfolio p;
    p.CompanyDest = QStringLiteral("Example Holding International Ltd, Europe Division");
    p.SbuCount = MaxSbus;
    for (Group which : {Group::MA, Group::CP}) {
        GroupFields g = p.group(which);
        g.Count = MaxCriteria;
        for (int c = 1; c <= MaxCriteria; ++c) {
            g.Labels(c) = QStringLiteral("Criterion %1 of the group, weighted (%)").arg(c);
            g.Weights(c) = Value::single(1.0f / float(c + 2));
            for (int s = 1; s <= MaxSbus; ++s)
                g.Values(s, c) = Value::number(1 + (s * c) % 5);
        }
        for (int k = 1; k <= MaxPairs; ++k) {
            g.Dir(k) = Value::truth(k % 3 != 0);
            g.Pair(k) = Value::single(k % 3 != 0 ? float(1 + k % 9) : 1.0f / float(1 + k % 9));
        }
    }
    for (int s = 1; s <= MaxSbus; ++s) {
        p.SbuLabels(s) = QStringLiteral("Strategic Business Unit Number %1").arg(s);
        p.ImpValue(s) = Value::number(10 * s);
        p.CPScore(s) = Value::number(1.0 / (s + 1.5));
        p.MAScore(s) = Value::number(2.0 / (s + 2.25));
    }
    return p;
}

} // namespace bench
