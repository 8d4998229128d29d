// SPDX-License-Identifier: MIT
// The comparison's chart where fonts are at hand: its labels placed.

#include "explore/Comparison.h"
#include "output/PlotDrawing.h"

#include <QFont>
#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace qdv {
namespace {

// One analysis of six SBUs at one place.
ComparedAnalysis sixUnitsAtOnePlace() {
    ComparedAnalysis a;
    a.company = QStringLiteral("A");
    a.source = QStringLiteral("a.qdv");
    for (int i = 1; i <= 6; ++i)
        a.units.push_back({QStringLiteral("Business unit %1").arg(i), .6, .6, 50});
    a.groups[0].labels = {QStringLiteral("Growth")};
    a.groups[0].weights = {1.0};
    a.groups[1].labels = {QStringLiteral("Share")};
    a.groups[1].weights = {1.0};
    return a;
}

QFont chartFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    return font;
}

constexpr Comparison::Mode BothModes[] = {Comparison::Mode::Movement, Comparison::Mode::Group};

// Six SBUs at one place: their labels are placed apart, as the weight
// sensitivity chart places them, in both modes.
TEST(ComparisonChart, LabelsOfUnitsAtOnePlaceStandApart) {
    Comparison c;
    ASSERT_TRUE(c.add(sixUnitsAtOnePlace()));
    const QFont font = chartFont();
    c.setChartStyle(Qt::white, Qt::black, font);
    const QFontMetricsF metrics(font);
    for (Comparison::Mode mode : BothModes) {
        std::vector<QRectF> boxes;
        for (const PlotOp& op : c.chart(mode).drawing().ops())
            if (op.kind == PlotOp::Kind::Text && op.text.startsWith(QStringLiteral("Business")))
                boxes.emplace_back(QPointF(op.x1, op.y1) / TwipsPerPixel,
                                   QSizeF(metrics.horizontalAdvance(op.text), metrics.height()));
        ASSERT_EQ(boxes.size(), 6u);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                const QRectF both = boxes[i].intersected(boxes[j]);
                EXPECT_FALSE(both.width() > 0.5 && both.height() > 0.5) << i << " and " << j;
            }
        }
    }
}

// A new style (the desktop's colours changed) reaches the charts of both
// modes, and the axis texts that the first style added are not added again.
TEST(ComparisonChart, ANewStyleRecoloursBothChartsAndAddsNoSecondAxisTexts) {
    Comparison c;
    ASSERT_TRUE(c.add(sixUnitsAtOnePlace()));
    c.setChartStyle(Qt::white, Qt::black, chartFont());
    std::vector<std::size_t> labels;
    for (Comparison::Mode mode : BothModes) {
        labels.push_back(c.chart(mode).labels().size());
        EXPECT_GT(labels.back(), 0u);
    }
    const QColor background(240, 235, 225);
    const QColor text(20, 20, 60);
    c.setChartStyle(background, text, chartFont());
    for (std::size_t m = 0; m < std::size(BothModes); ++m) {
        const PlotScene& chart = c.chart(BothModes[m]);
        EXPECT_EQ(chart.background(), background) << m;
        EXPECT_EQ(chart.textColour(), text) << m;
        EXPECT_EQ(chart.labels().size(), labels[m]) << m;
    }
}

} // namespace
} // namespace qdv
