// SPDX-License-Identifier: MIT
#include "output/PlotRules.h"
#include "output/PlotDrawing.h"
#include "output/PlotPalette.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace qdv;
using namespace qdv::output;

namespace {
// The text for legend rows without an overlay. Its fifth index holds an acute accent, U+00B4, not
// an apostrophe; the legend test checks this and the length of 13.
const QString D = QStringLiteral("doesn\u00B4t exist");
}

TEST(PlotPalette, ClassicColoursAndFixedSwatches) {
    // Indices 1 to 6 are the dark hues and 9 to 14 the same hues light, 8 places further on.
    // Between them lie the two greys, the lighter one first.
    const QRgb palette[16] = {
        qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
        qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
        qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255)};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(paletteColour(i).rgb(), palette[i]) << i;
    // Rows 2..6 show the light hues while overlays 1..5 are drawn dark.
    const QRgb swatches[6] = {qRgb(0, 0, 0),     qRgb(0, 0, 255), qRgb(0, 255, 0),
                              qRgb(0, 255, 255), qRgb(255, 0, 0), qRgb(255, 0, 255)};
    // Legend rows count from 1. Row 1 is black and row r from 2 on matches palette index r + 7, so
    // row 2 shows index 9, full blue.
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(legendSwatchColour(r).rgb(), swatches[r - 1]) << r;
    // One past the last index gives black instead of reading beyond the table.
    EXPECT_EQ(paletteColour(16).rgb(), qRgb(0, 0, 0));
}

TEST(PlotPalette, ContrastRatioIsTheWcagFormula) {
    // Published WCAG figures: black on white 21:1, and #767676, the lightest
    // grey that gives 4.5:1 on white, at 4.54:1.
    EXPECT_DOUBLE_EQ(contrastRatio(Qt::black, Qt::white), 21.0);
    // The order of the colours doesn't matter: the lighter one always goes on top of the fraction,
    // so the ratio never falls below 1.
    EXPECT_DOUBLE_EQ(contrastRatio(Qt::white, Qt::black), 21.0);
    EXPECT_NEAR(contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.005);
    EXPECT_DOUBLE_EQ(contrastRatio(QColor(0x42, 0x42, 0x45), QColor(0x42, 0x42, 0x45)), 1.0);
}

TEST(PlotPalette, ChartsKeepTheWindowColourOnlyWhereBlackStandsOut) {
    // Ratios of black on the window worked out with the WCAG formula.
    const struct {
        // The second and third rows close in on the limit of 4.5:1 from both sides: 4.56 keeps the
        // window's colours, 4.24 changes to black on an own white background.
        const char* name;
        QColor window, text;
        bool own;
    } cases[] = {
        {"light Fusion window, 18.3:1", QColor(0xef, 0xef, 0xef), Qt::black, false},
        {"#757575, 4.56:1", QColor(0x75, 0x75, 0x75), Qt::black, false},
        {"#707070, 4.24:1", QColor(0x70, 0x70, 0x70), Qt::white, true},
        {"qt6ct darker, 2.10:1", QColor(0x42, 0x42, 0x45), Qt::white, true},
        {"Breeze Dark", QColor(0x20, 0x23, 0x26), QColor(0xfc, 0xfc, 0xfc), true},
    };
    for (const auto& c : cases) {
        const ChartColours colours = chartColours(c.window, c.text);
        EXPECT_EQ(colours.ownBackground, c.own) << c.name;
        if (c.own) {
            EXPECT_EQ(colours.background, QColor(Qt::white)) << c.name;
            EXPECT_EQ(colours.text, QColor(Qt::black)) << c.name;
        } else {
            EXPECT_EQ(colours.background, c.window) << c.name;
            EXPECT_EQ(colours.text, c.text) << c.name;
        }
    }
}

TEST(PlotPalette, FramesStandOutByThreeToOne) {
    // The window's text colour is used where it reaches 3:1. #505050 on this window gives only
    // about 1.2:1, so white, at about 10:1, replaces it.
    const QColor dark(0x42, 0x42, 0x45);
    EXPECT_EQ(frameColour(dark, Qt::white), QColor(Qt::white));
    EXPECT_EQ(frameColour(QColor(0xef, 0xef, 0xef), Qt::black), QColor(Qt::black));
    // A text colour too close to the window gives way to black or white.
    EXPECT_EQ(frameColour(dark, QColor(0x50, 0x50, 0x50)), QColor(Qt::white));
    EXPECT_EQ(frameColour(QColor(0xc0, 0xc0, 0xc0), QColor(0xb0, 0xb0, 0xb0)), QColor(Qt::black));
}

TEST(PlotRules, LegendWritesByOverlayCount) {
    const QString c = QStringLiteral("Acme");
    using W = std::vector<std::pair<int, QString>>;
    // Count 0 fills all six rows, the company first and the placeholder below. A count n from 1 to
    // 5 writes row n + 1 alone, and from 6 on there is no row left to write.
    EXPECT_EQ(legendWrites(0, c), (W{{1, c}, {2, D}, {3, D}, {4, D}, {5, D}, {6, D}}));
    EXPECT_EQ(legendWrites(1, c), (W{{2, c}}));
    EXPECT_EQ(legendWrites(5, c), (W{{6, c}}));
    for (int n : {6, 8, 14, 15})
        EXPECT_TRUE(legendWrites(n, c).empty()) << n;
    EXPECT_EQ(D.size(), 13);
    EXPECT_EQ(D.at(5).unicode(), 0x00B4);
}

TEST(PlotRules, ColourIndexSkipsSevenAndWrapsAfterFourteen) {
    // Successive plots without clearing: adjust, draw, add one.
    std::vector<int> drawn;
    int count = 0;
    for (int k = 0; k < 17; ++k) {
        // The adjustment comes before drawing, so the count left by the last plot may be one that
        // is not drawable. After 6 it is 7 and becomes 8; after 14 it is 15 and becomes 1, not 0,
        // so black appears only once.
        count = adjustColourIndex(count);
        drawn.push_back(count);
        ++count;
    }
    EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 1, 2, 3}));
}

TEST(PlotRules, CopiesTakeTheRecordWithinItsCapacity) {
    Portfolio p;
    p.SbuCount = 2;
    p.SbuLabels(1) = QStringLiteral("A");
    p.CPScore(1) = Value::number(0.25);
    p.MAScore(2) = Value::number(0.5);
    p.ImpValue(2) = Value::number(40);
    PlotCopies c = copyForPlot(p);
    EXPECT_EQ(c.count, 2);
    EXPECT_EQ(c.labels(1), QStringLiteral("A"));
    EXPECT_EQ(c.cp(1), 0.25);
    EXPECT_EQ(c.ma(2), 0.5);
    EXPECT_EQ(c.importance(1), 0.0); // empty counts as 0
    // Divides by the largest importance, so 40 of 40 becomes 1. Only the copies change: the record
    // below still holds 40.
    EXPECT_TRUE(normaliseImportance(c));
    EXPECT_EQ(c.importance(2), 1.0);
    EXPECT_EQ(p.ImpValue(2).toDouble(), 40.0);

    p.SbuCount = 99; // a damaged count must not reach past the arrays
    EXPECT_EQ(copyForPlot(p).count, MaxSbus);
    // A negative count is clamped as well, to an empty plot.
    p.SbuCount = -3;
    EXPECT_EQ(copyForPlot(p).count, 0);
}

TEST(PlotRules, BubbleGeometry) {
    const double W = 9600, H = 6630;
    // The largest bubble covers an area of (H / 4) squared. The rounded 3.1416 matters: a more
    // exact pi would move this radius by about 0.001, far outside the tolerance of 1e-9 below.
    const double rMax = std::sqrt(1 / 3.1416) * H / 4;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The centre lies at x = cp * W and y = (1 - ma) * H, since y grows downwards. The radius goes
    // with the root of the share, so the area follows the importance. For 0.3, 0.2 and 1 of 100
    // that is x 2880, y 5304 and a tenth of the largest radius.
    struct Case {
        double cp, ma, imp, impMax;
        bool defined;
        double x, y, r;
    } cases[] = {
        {1, 1, 100, 100, true, W, 0, rMax},
        {0, 0, 100, 100, true, 0, H, rMax},
        {0.5, 0.5, 50, 100, true, W / 2, H / 2, rMax * std::sqrt(0.5)},
        {0.3, 0.2, 1, 100, true, 0.3 * W, 0.8 * H, rMax * 0.1},
        {1.5, -0.5, 100, 100, true, 1.5 * W, 1.5 * H, rMax}, // drawn where it falls
        {0.5, 0.5, -5, 100, false, 0, 0, 0},                 // sqrt of a negative
        {0.5, 0.5, nan, 100, false, 0, 0, 0},
        {inf, 0.5, 100, 100, false, 0, 0, 0},
        {1e12, 0.5, 100, 100, false, 0, 0, 0}, // far beyond any surface
    };
    for (const Case& k : cases) {
        PlotCopies c;
        c.count = 2;
        c.cp(1) = k.cp;
        c.ma(1) = k.ma;
        c.importance(1) = k.imp;
        // The second unit only sets the largest importance, which fixes the first one's share. It
        // also keeps the scaling defined when the first value is negative or not a number.
        c.importance(2) = k.impMax;
        ASSERT_TRUE(normaliseImportance(c));
        const auto b = bubbleFor(c, 1, W, H);
        ASSERT_EQ(b.has_value(), k.defined) << k.cp << " " << k.ma << " " << k.imp;
        if (!b)
            continue;
        EXPECT_NEAR(b->x, k.x, 1e-9);
        EXPECT_NEAR(b->y, k.y, 1e-9);
        EXPECT_NEAR(b->radius, k.r, 1e-9);
    }
    EXPECT_NEAR(rMax, 935.2, 0.1);
}

TEST(PlotRules, NoLargestImportanceNoScale) {
    // With no importance above 0 there is nothing to divide by. In the second list the largest is
    // 0, so negative values alone don't give a scale either.
    for (auto values : {std::vector<double>{0, 0, 0}, std::vector<double>{-1, -20, 0}}) {
        PlotCopies c;
        c.count = int(values.size());
        for (int i = 1; i <= c.count; ++i)
            c.importance(i) = values[size_t(i - 1)];
        EXPECT_FALSE(normaliseImportance(c));
    }
}

TEST(PlotDrawing, PaintsTheSameOnAnyPixelRatio) {
    // The operations are in twips, 15 to a logical pixel, so 1500 is pixel 100. For a circle x2
    // holds the radius, not a second corner.
    PlotDrawing d;
    PlotOp circle;
    circle.kind = PlotOp::Kind::Circle;
    circle.colour = paletteColour(4);
    circle.x1 = 1500;
    circle.y1 = 1500;
    circle.x2 = 600; // 40 pixels
    d.add(circle);
    PlotOp point = circle;
    point.kind = PlotOp::Kind::Point;
    d.add(point);

    for (qreal ratio : {1.0, 2.0}) {
        QImage img(QSize(200, 200) * ratio, QImage::Format_ARGB32_Premultiplied);
        // Set before the painter is opened, so that it works in logical pixels. At ratio 2 the
        // image has 400 device pixels for the same 200 logical ones.
        img.setDevicePixelRatio(ratio);
        img.fill(Qt::white);
        {
            // The block ends the painter before the pixels are read.
            QPainter p(&img);
            d.paint(p);
        }
        // The outline lies 40 logical pixels from the centre, at both ratios.
        const int cy = int(100 * ratio);
        int hit = -1;
        // Starts one logical pixel right of the centre, because the point there has the outline's
        // colour and would be found first. At ratio 2 the point fills 200 and 201 and the search
        // begins at 202. If nothing is found, hit stays -1 and the check fails.
        for (int x = int(101 * ratio); x < img.width(); ++x)
            if (img.pixel(x, cy) == paletteColour(4).rgb()) {
                hit = x;
                break;
            }
        EXPECT_NEAR((hit - 100 * ratio) / ratio, 40, 1.0) << ratio;
        // The point covers one logical pixel.
        EXPECT_EQ(img.pixel(int(100 * ratio), int(100 * ratio)), paletteColour(4).rgb());
        // The last device pixel of the point: 201 at ratio 2, and the same pixel as above at ratio
        // 1.
        EXPECT_EQ(img.pixel(int(100 * ratio + ratio - 1), int(100 * ratio)),
                  paletteColour(4).rgb());
    }
}
