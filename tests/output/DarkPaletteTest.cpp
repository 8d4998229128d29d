// SPDX-License-Identifier: MIT
#include "PlotFixture.h"

#include "output/Form7.h"
#include "output/PlotPalette.h"
#include "output/Printout.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>

using namespace qdv;
using namespace qdv::output;
using namespace qdv::test;

namespace {

// The window colours of qt6ct's "darker" scheme: black stands 2.1:1 from
// its window colour.
QPalette darker() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x42, 0x42, 0x45));
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, QColor(0x30, 0x2f, 0x2e));
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, QColor(0x42, 0x42, 0x45));
    p.setColor(QPalette::ButtonText, Qt::white);
    return p;
}

} // namespace

using DarkPalette = PlotFixture;

TEST_F(DarkPalette, TheSurfaceKeepsAWhiteBackgroundAndBlackTexts) {
    const QColor lightWindow = window.palette().color(QPalette::Window);
    window.setPalette(darker());
    setSbus({{"Alpha", 0.75, 0.75, 100}});
    plotAnswering(ui::Answer::Yes);

    const QImage& img = surfaceImage();
    EXPECT_EQ(img.pixelColor(100, 300), QColor(Qt::white)); // an empty quadrant
    EXPECT_EQ(img.pixelColor(320, 100), QColor(Qt::black)); // the cross
    EXPECT_EQ(img.pixelColor(480, 110), QColor(Qt::black)); // the bubble's centre point
    // The marks and axis texts on the surface are black like the labels it draws.
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(window.surfaceLabel(n)->palette().color(QPalette::WindowText), QColor(Qt::black))
            << n;
    // Printed as the screen shows it: on white.
    RecordingPrintTarget target;
    ASSERT_TRUE(printPlot(portfolio, output().plotAreaPicture(), target));
    EXPECT_EQ(target.images().at(0).pixelColor(100, 300), QColor(Qt::white));

    // Back on a light scheme the surface takes the window's colours again.
    window.setPalette(QApplication::palette());
    EXPECT_EQ(surfaceImage().pixelColor(100, 300), lightWindow);
    EXPECT_EQ(window.surfaceLabel(3)->palette().color(QPalette::WindowText),
              window.palette().color(QPalette::WindowText));
}

// Each swatch stands out from the legend window by 3:1, by itself or by a
// frame just outside it; the swatch's own pixels keep their fixed colour.
TEST_F(DarkPalette, EveryLegendSwatchStandsOutFromTheWindow) {
    Form7* legend = output().legend();
    const auto check = [legend](const char* scheme) {
        const QColor window = legend->palette().color(QPalette::Window);
        QStringList framed;
        for (int r = 1; r <= Form7::Rows; ++r) {
            auto* swatch = legend->findChild<QLabel*>(QStringLiteral("Bild%1").arg(r));
            auto* frame = legend->findChild<QWidget*>(QStringLiteral("Bild%1Frame").arg(r));
            if (!swatch || !frame) {
                ADD_FAILURE() << "row " << r << " has no swatch or frame";
                continue;
            }
            EXPECT_EQ(swatch->grab().toImage().pixelColor(5, 5), legendSwatchColour(r)) << r;
            if (frame->isVisibleTo(legend)) {
                framed << QString::number(r);
                EXPECT_EQ(frame->geometry(), swatch->geometry().adjusted(-1, -1, 1, 1)) << r;
                EXPECT_GE(contrastRatio(frame->palette().color(QPalette::Window), window), 3.0)
                    << scheme << " row " << r;
            } else {
                EXPECT_GE(contrastRatio(legendSwatchColour(r), window), 3.0)
                    << scheme << " row " << r;
            }
        }
        return framed;
    };
    // On the light window the light green, cyan and magenta need their frame
    // (1.2, 1.1 and 2.7:1 by themselves).
    if (legend->palette().color(QPalette::Window) == QColor(0xef, 0xef, 0xef))
        EXPECT_EQ(check("light"), (QStringList{"3", "4", "6"}));
    else
        check("platform");
    legend->setPalette(darker());
    // Black, blue and red vanish on the dark window (1.2..2.5:1).
    EXPECT_EQ(check("darker"), (QStringList{"1", "2", "5"}));
}
