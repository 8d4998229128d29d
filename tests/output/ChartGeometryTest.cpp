// SPDX-License-Identifier: MIT
// The one chart geometry: the quadrant of a figure decided on the figure as
// shown, where a pair of scores stands, a bubble's size, the cross and the
// sides of it where labels stand.

#include "output/ChartGeometry.h"
#include "model/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace qdv::output {
namespace {

const QString Hundredths = QStringLiteral("0.00");

TEST(QuadrantOfAFigure, IsThatOfTheFigureAsShown) {
    // The mean of three planners' CP scores 0.7, 0.6 and 0.2 in doubles.
    const double mean = (0.7 + 0.6 + 0.2) / 3;
    EXPECT_EQ(mean, 0.49999999999999994);
    const struct {
        double score;
        const char* shown;
        bool upper;
    } cases[] = {
        {mean, "0.50", true},       {0.5, "0.50", true},   {0.495, "0.50", true},
        {0.4949999, "0.49", false}, {0.49, "0.49", false}, {0.0, "0.00", false},
        {-0.2, "-0.20", false},     {1.0, "1.00", true},   {1.7, "1.70", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(format(c.score, Hundredths), QLatin1String(c.shown));
        EXPECT_EQ(upperHalf(c.score), c.upper);
    }
    EXPECT_FALSE(upperHalf(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(quadrantOf(0.8, mean), Quadrant::TopRight);
    EXPECT_EQ(quadrantName(quadrantOf(0.8, mean)), QStringLiteral("top right"));
    EXPECT_EQ(quadrantOf(mean, 0.4949999), Quadrant::TopLeft);
    EXPECT_EQ(quadrantOf(0.4949999, mean), Quadrant::BottomRight);
    EXPECT_EQ(quadrantOf(0.1, 0.1), Quadrant::BottomLeft);

    // Where the halves meet: the boundary is shown as 0.50, the double just
    // below it as 0.49.
    const double boundary = halfBoundary();
    EXPECT_EQ(format(boundary, Hundredths), QStringLiteral("0.50"));
    EXPECT_EQ(format(std::nextafter(boundary, 0.0), Hundredths), QStringLiteral("0.49"));
    EXPECT_NEAR(boundary, 0.495, 1e-15);
}

TEST(QuadrantOfAFigure, AgreesWithTheFigureShownForAnyScore) {
    std::mt19937_64 rng(27);
    std::uniform_real_distribution<double> nearHalf(0.49, 0.51);
    std::uniform_real_distribution<double> anywhere(-1.0, 2.0);
    for (int k = 0; k < 20000; ++k) {
        const double score = k % 2 ? nearHalf(rng) : anywhere(rng);
        const bool shownUpper = val(format(score, Hundredths)) >= 0.5;
        ASSERT_EQ(upperHalf(score), shownUpper) << score;
    }
}

TEST(QuadrantOfAFigure, NamesAndHalvesOfEachQuadrant) {
    const struct {
        Quadrant q;
        const char* name;
        bool upper, right;
    } cases[] = {
        {Quadrant::TopLeft, "top left", true, false},
        {Quadrant::TopRight, "top right", true, true},
        {Quadrant::BottomLeft, "bottom left", false, false},
        {Quadrant::BottomRight, "bottom right", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quadrantName(c.q), QLatin1String(c.name));
        EXPECT_EQ(isUpper(c.q), c.upper) << c.name;
        EXPECT_EQ(isRight(c.q), c.right) << c.name;
        EXPECT_EQ(quadrantOfHalves(c.upper, c.right), c.q) << c.name;
    }
}

TEST(ChartGeometry, ScoresToPlacesAndSizesByThePlotsRule) {
    // The main window's surface, 9600 x 6630 twips, is the scores' range.
    const ChartGeometry surface(QRectF(0, 0, 9600, 6630));
    EXPECT_EQ(surface.place(0.25, 0.75), QPointF(2400, 1657.5));
    EXPECT_EQ(surface.place(1, 1), QPointF(9600, 0));
    EXPECT_EQ(surface.place(0, 0), QPointF(0, 6630));
    // sqrt(1 / 3.1416) = 0.5641896 of a quarter of 6630: 935.14 twips; half
    // the importance, sqrt(0.5) of that.
    EXPECT_NEAR(surface.radius(1.0), 935.14, 0.01);
    EXPECT_NEAR(surface.radius(0.5), 935.14 * std::sqrt(0.5), 0.01);
    EXPECT_EQ(surface.crossing(), QPointF(4800, 3315));

    // Scores inside a larger frame centred on them: the cross through MA and
    // CP 0.5, from edge to edge of the frame, and each quadrant's side of it
    // kept 2 clear of its lines.
    const ChartGeometry framed(QRectF(100, 100, 400, 300), QRectF(50, 50, 500, 400));
    EXPECT_EQ(framed.crossing(), framed.place(0.5, 0.5));
    EXPECT_EQ(framed.crossing(), QPointF(300, 250));
    EXPECT_EQ(framed.verticalLine(), QLineF(300, 50, 300, 450));
    EXPECT_EQ(framed.horizontalLine(), QLineF(50, 250, 550, 250));
    EXPECT_EQ(framed.side(Quadrant::TopRight, 2), QRectF(QPointF(302, 50), QPointF(550, 248)));
    EXPECT_EQ(framed.side(Quadrant::BottomLeft, 2), QRectF(QPointF(50, 252), QPointF(298, 450)));
    EXPECT_EQ(framed.side(Quadrant::TopLeft), QRectF(QPointF(50, 50), QPointF(300, 250)));

    QStringList ticks;
    for (double v : ChartGeometry::Ticks)
        ticks << ChartGeometry::tickText(v);
    EXPECT_EQ(ticks, (QStringList{"0.00", "0.50", "1.00"}));
}

} // namespace
} // namespace qdv::output
