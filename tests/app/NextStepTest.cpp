// SPDX-License-Identifier: MIT
// The line after a restore: what the analysis holds and what comes next,
// from the steps the copy kept or, for a copy without them, the record.

#include "app/NextStep.h"
#include "files/FileFixtures.h"
#include "model/Portfolio.h"

#include <gtest/gtest.h>

namespace qdv::app {
namespace {

const QString NewAnalysis = QStringLiteral("No SBUs entered yet: Analysis - New Analysis");
const QString Market = QStringLiteral(
    "Market attractiveness not yet rated: Analysis - Reanalyze - Market Attractiveness");
const QString Competitive = QStringLiteral(
    "Competitive position not yet rated: Analysis - Reanalyze - Competitive Position");
const QString Importance =
    QStringLiteral("Importance values not yet entered: Analysis - Reanalyze - Importance Values");
const QString Plot = QStringLiteral("Ratings, weights and importance values entered: Plot - Plot");

TEST(NextStep, FollowsTheStepsTheCopyKept) {
    Portfolio example;
    test::fillExample(example); // every score and importance value there
    using S = files::StepsDone;
    const struct {
        S done;
        const QString& line;
    } cases[] = {
        {S{false, false, false}, Market},
        // Reanalyze Market Attractiveness cut off: the others were done.
        {S{false, true, true}, Market},
        {S{true, false, false}, Competitive},
        {S{true, true, false}, Importance},
        {S{true, false, true}, Competitive},
        {S{true, true, true}, Plot},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nextStepLine(example, c.done), c.line) << c.done.ma << c.done.cp << c.done.iv;
    }
    EXPECT_EQ(nextStepLine(Portfolio(), S{true, true, true}), NewAnalysis);
}

TEST(NextStep, WithoutTheStepsTheRecordTells) {
    Portfolio p;
    EXPECT_EQ(nextStepLine(p, std::nullopt), NewAnalysis);
    test::fillExample(p);
    EXPECT_EQ(nextStepLine(p, std::nullopt), Plot);
    const struct {
        const char* name;
        SbuValues Portfolio::*field;
        const QString& line;
    } cases[] = {
        {"an MA score missing", &Portfolio::MAScore, Market},
        {"a CP score missing", &Portfolio::CPScore, Competitive},
        {"an importance value missing", &Portfolio::ImpValue, Importance},
    };
    for (const auto& c : cases) {
        Portfolio missing = p;
        (missing.*c.field)(2) = Value(); // of the second of two SBUs
        EXPECT_EQ(nextStepLine(missing, std::nullopt), c.line) << c.name;
    }
}

} // namespace
} // namespace qdv::app
