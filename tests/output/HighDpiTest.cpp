// SPDX-License-Identifier: MIT
#include "PlotFixture.h"

#include "output/PlotPalette.h"

#include <QTemporaryDir>
#include <QtGlobal>

// Runs before main() creates the application: a screen of pixel ratio 2.
static const bool scaledScreen = qputenv("QT_SCALE_FACTOR", "2");

using namespace qdv;
using namespace qdv::output;
using namespace qdv::test;

using HighDpiSurface = PlotFixture;

TEST_F(HighDpiSurface, KeepsTheDrawingAtTheScreensPixelRatio) {
    ASSERT_TRUE(scaledScreen);
    if (window.surface()->devicePixelRatioF() != 2.0)
        GTEST_SKIP() << "the platform ignores QT_SCALE_FACTOR";
    setSbus({{"", 0.25, 0.75, 100}});
    portfolio.OverlayCount = 4; // dark red
    plotAnswering(ui::Answer::Yes);

    const QImage& img = surfaceImage();
    EXPECT_EQ(img.size(), QSize(1280, 884));
    EXPECT_EQ(img.devicePixelRatio(), 2.0);
    const QRgb red = paletteColour(4).rgb();
    // The point fills one logical pixel: 2 x 2 device pixels.
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
            EXPECT_EQ(img.pixel(320 + dx, 220 + dy), red);
    // The outline is one logical pixel wide, drawn with full resolution.
    int run = 0;
    for (int x = 320 + 100; x < 320 + 140; ++x)
        if (img.pixel(x, 221) == red)
            ++run;
    EXPECT_EQ(run, 2);
    const QRect box = colourBounds(img, paletteColour(4));
    EXPECT_NEAR(box.width() / 2.0, 2 * 62.35, 2.0);

    // An exported PNG is as sharp as the screen.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.png"));
    ASSERT_TRUE(output().writeChart(path));
    const QImage png(path);
    EXPECT_EQ(png.width(), 1280);
    EXPECT_EQ(png.pixel(320, 220), red);
}
