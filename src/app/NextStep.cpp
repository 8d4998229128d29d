// SPDX-License-Identifier: MIT
#include "app/NextStep.h"

#include "model/Portfolio.h"

namespace qdv::app {

namespace {

// SBUs are numbered from 1, so the loop includes SbuCount. It stops at the first one without a
// number. With no SBUs the answer is true, which is why nextStepLine() deals with that case first.
template <typename Field> bool everySbuHas(const Portfolio& p, Field field) {
    for (int s = 1; s <= p.SbuCount; ++s)
        if (!field(s).isNumber())
            return false;
    return true;
}

} // namespace

QString nextStepLine(const Portfolio& p, std::optional<files::StepsDone> done) {
    if (p.SbuCount <= 0)
        return QStringLiteral("No SBUs entered yet: Analysis - New Analysis");
    // A given `done` replaces the look at the record completely; the two are not mixed step by
    // step.
    const files::StepsDone steps =
        done ? *done
             : files::StepsDone{everySbuHas(p, [&](int s) { return p.MAScore(s); }),
                                everySbuHas(p, [&](int s) { return p.CPScore(s); }),
                                everySbuHas(p, [&](int s) { return p.ImpValue(s); })};
    // The tests follow the order of the steps, and the first one open decides the line. With
    // market attractiveness and importance values both missing, the line names market
    // attractiveness alone.
    if (!steps.ma)
        return QStringLiteral(
            "Market attractiveness not yet rated: Analysis - Reanalyze - Market Attractiveness");
    if (!steps.cp)
        return QStringLiteral(
            "Competitive position not yet rated: Analysis - Reanalyze - Competitive Position");
    if (!steps.iv)
        return QStringLiteral(
            "Importance values not yet entered: Analysis - Reanalyze - Importance Values");
    return QStringLiteral("Ratings, weights and importance values entered: Plot - Plot");
}

} // namespace qdv::app
