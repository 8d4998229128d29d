// SPDX-License-Identifier: MIT
#include "output/ResultsTexts.h"
#include "output/CriteriaTableTexts.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace qdv;
using namespace qdv::output;

// Checks the builders of the column texts behind the two tables: buildResultsTexts stores four
// texts in the Portfolio itself, criteriaTableTexts returns its columns in a struct of their own.
// Each test fills a record by hand, with entries beyond the count that must not show, and later
// sets a damaged count to see that the output ends at the capacity.
TEST(ResultsTexts, OneLinePerSbuInHundredths) {
    Portfolio p;
    p.SbuCount = 3;
    const QStringList labels = {"Alpha", " Beta ", "Gamma"};
    for (int i = 1; i <= 3; ++i)
        p.SbuLabels(i) = labels[i - 1];
    p.SbuLabels(4) = "not used";
    p.MAScore(1) = Value::number(0.5);
    p.CPScore(1) = Value::number(0.25);
    p.ImpValue(1) = Value::number(100);
    // The second CPScore and the third MAScore and ImpValue are never set; they show as 0.00, so
    // each column keeps one line per SBU.
    p.MAScore(2) = Value::number(1);
    p.ImpValue(2) = Value::number(1);
    p.CPScore(3) = Value::number(0.804);
    p.ImpValue(4) = Value::number(50);
    buildResultsTexts(p);
    EXPECT_EQ(p.ResLabelsText, "Alpha\r\n Beta \r\nGamma\r\n");
    EXPECT_EQ(p.ResMAText, "0.50\r\n1.00\r\n0.00\r\n");
    EXPECT_EQ(p.ResCPText, "0.25\r\n0.00\r\n0.80\r\n");
    EXPECT_EQ(p.ResIVText, "100.00\r\n1.00\r\n0.00\r\n");

    // The record is used again, so a build has to replace the earlier texts and not add to them.
    p.SbuCount = 0;
    buildResultsTexts(p);
    EXPECT_TRUE(p.ResLabelsText.isEmpty());
    EXPECT_TRUE(p.ResMAText.isEmpty());
    EXPECT_TRUE(p.ResCPText.isEmpty());
    EXPECT_TRUE(p.ResIVText.isEmpty());

    p.SbuCount = 25; // damaged: stops at the capacity
    EXPECT_NO_THROW(buildResultsTexts(p));
    EXPECT_EQ(p.ResIVText.count("\r\n"), MaxSbus);
}

TEST(CriteriaTableTexts, ColumnsPerCriterion) {
    Portfolio p;
    p.CritCount = 3;
    p.SbuCount = 2;
    p.WorkLabels(1) = " Size";
    p.WorkLabels(2) = "Growth";
    p.WorkLabels(3) = "Risk ";
    p.WorkLabels(4) = "unused";
    for (int k = 1; k <= 3; ++k)
        p.Weights(k) = 1.0f / 3.0f;
    p.WorkValues(1, 1) = 1.0;
    p.WorkValues(2, 1) = 0.5;
    p.WorkValues(1, 2) = 0.25;
    p.WorkValues(2, 2) = 1.0;
    p.WorkValues(1, 3) = 1.0;
    p.WorkValues(2, 3) = 0.6;
    p.WorkValues(3, 1) = 0.7; // left by an analysis with more SBUs
    const CriteriaTableTexts t = criteriaTableTexts(p);
    EXPECT_EQ(t.criteria, " Size\r\nGrowth\r\nRisk \r\n");
    EXPECT_EQ(t.weights, "0.33\r\n0.33\r\n0.33\r\n");
    EXPECT_EQ(t.sbus[0], "1.00\r\n0.25\r\n1.00\r\n");
    EXPECT_EQ(t.sbus[1], "0.50\r\n1.00\r\n0.60\r\n");
    for (std::size_t a = 2; a < MaxSbus; ++a)
        EXPECT_TRUE(t.sbus[a].isEmpty()) << a;

    // One count is too high, the other negative: neither may throw, and the weights end at
    // MaxCriteria lines.
    p.CritCount = 9;
    p.SbuCount = -2;
    CriteriaTableTexts damaged;
    EXPECT_NO_THROW(damaged = criteriaTableTexts(p));
    EXPECT_EQ(damaged.weights.count("\r\n"), MaxCriteria);
}
