// SPDX-License-Identifier: MIT
// The program's own pictures on screens of two pixel ratios: the offscreen
// platform with a screen of ratio 1 beside one of ratio 2.

#include "app/Artwork.h"
#include "app/Form8.h"
#include "app/QDV.h"
#include "model/Portfolio.h"
#include "output/PlotSurfaceWidget.h"
#include "ui/ControlWidgets.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

// Before main() creates the application.
static const bool twoScreens =
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" QUADRIVEL_TWO_SCREENS);

using namespace qdv;
using namespace qdv::app;
using namespace qdv::output;

namespace {

QScreen* screenOfRatio(qreal ratio) {
    for (QScreen* s : QGuiApplication::screens())
        if (s->devicePixelRatio() == ratio)
            return s;
    return nullptr;
}

void putOn(QWidget& window, QScreen* screen) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.windowHandle()->setScreen(screen);
    window.move(screen->geometry().topLeft() + QPoint(10, 10));
    // The window is painted afresh at its new ratio, the pictures with it.
    QTRY_COMPARE(window.devicePixelRatioF(), screen->devicePixelRatio());
    QApplication::processEvents();
    QApplication::processEvents();
}

// Drawn at the device's resolution, not a picture of `logical` pixels
// stretched: a stretched one repeats every pixel in 2 x 2 blocks.
bool drawnAtTwice(const QPixmap& pixmap, QSize logical) {
    if (pixmap.devicePixelRatio() != 2.0 || pixmap.size() != logical * 2)
        return false;
    const QImage image = pixmap.toImage();
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p ||
                image.pixel(x + 1, y + 1) != p)
                return true;
        }
    return false;
}

QPixmap pictureOf(const QWidget& window, const char* name) {
    const auto* label = window.findChild<QLabel*>(QLatin1String(name));
    EXPECT_TRUE(label) << name;
    return label ? label->pixmap() : QPixmap();
}

} // namespace

TEST(Artwork, TheWindowIconIsDrawnForEverySizeAndRatio) {
    const QIcon icon = windowIcon();
    for (int size : {16, 22, 32, 48}) {
        const QPixmap sharp = icon.pixmap(QSize(size, size), 2.0);
        EXPECT_TRUE(drawnAtTwice(sharp, QSize(size, size))) << size;
        EXPECT_EQ(icon.pixmap(QSize(size, size), 1.0).size(), QSize(size, size)) << size;
    }
    EXPECT_FALSE(icon.availableSizes().isEmpty()); // the window manager's sizes
}

TEST(Artwork, TheMainWindowsFacesFollowTheScreensRatio) {
    ASSERT_TRUE(twoScreens);
    QScreen* one = screenOfRatio(1.0);
    QScreen* two = screenOfRatio(2.0);
    if (!one || !two)
        GTEST_SKIP() << "the platform ignores the screen configuration";
    Portfolio portfolio;
    QDV window(portfolio);
    putOn(window, one);
    for (const char* face : {"Bild1", "Bild2"})
        EXPECT_EQ(pictureOf(window, face).devicePixelRatio(), 1.0) << face;
    putOn(window, two);
    for (const char* face : {"Bild1", "Bild2"})
        EXPECT_TRUE(drawnAtTwice(pictureOf(window, face), QSize(32, 32))) << face;
    // Printed and exported as designed, whatever screen shows it.
    const PlotLabel* printed = window.surface()->scene().label(QStringLiteral("Bild1"));
    ASSERT_TRUE(printed);
    EXPECT_EQ(printed->picture.size(), QSize(32, 32));
    window.hide();
}

TEST(Artwork, TheAboutBoxPicturesAreAsSharpAsItsText) {
    QScreen* two = screenOfRatio(2.0);
    if (!two)
        GTEST_SKIP() << "the platform ignores the screen configuration";
    Form8 about;
    putOn(about, two);
    EXPECT_TRUE(drawnAtTwice(pictureOf(about, "Picture1"), QSize(137, 121)));
    for (const char* name : {"Image1", "Image2", "Image3"})
        EXPECT_TRUE(drawnAtTwice(pictureOf(about, name), QSize(32, 32))) << name;
    about.hide();
}
