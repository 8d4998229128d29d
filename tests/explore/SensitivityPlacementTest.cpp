// SPDX-License-Identifier: MIT
// Where the "Weight sensitivity" window opens, on a screen of a known size:
// beside the main window where there is room, right of it before left of
// it, and centred only where neither side has room.

#include "app/QDV.h"
#include "explore/SensitivityWindow.h"
#include "files/DataFile.h"
#include "files/FileFixtures.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QtGlobal>

#include <gtest/gtest.h>

// Runs before main() creates the application: one screen of 1920 x 1080.
static const bool desktopScreen =
    qputenv("QT_QPA_PLATFORM",
            "offscreen:configfile=" QUADRIVEL_SENSITIVITY_FIXTURES "/desktop-screen.json");

namespace qdv::explore {

using namespace app;

namespace {

class SensitivityPlacement : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(desktopScreen);
        QFile file(test::path("example.qdv"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_TRUE(files::read(file, portfolio).ok);
        ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1920, 1080));
        // Shown first, so that its frame is known.
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override {
        delete window.sensitivityWindow();
        window.hide();
    }

    // The frame of the window the menu opens, with the main window's frame
    // at `left`, 200 pixels down.
    QRect openWithMainAt(int left) {
        window.move(left, 200);
        QCoreApplication::processEvents();
        EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(left, 200));
        window.findChild<QAction*>(QStringLiteral("Sensitivity"))->trigger();
        SensitivityWindow* s = window.sensitivityWindow();
        EXPECT_TRUE(s && QTest::qWaitForWindowExposed(s));
        QCoreApplication::processEvents();
        return s ? s->frameGeometry() : QRect();
    }

    test::ScriptedDialogs dialogs;
    Portfolio portfolio;
    QDV window{portfolio};
};

TEST_F(SensitivityPlacement, RightOfTheMainWindowWhereThereIsRoom) {
    const QRect frame = openWithMainAt(0);
    const QRect main = window.frameGeometry();
    EXPECT_EQ(frame.left(), main.right() + 1);
    EXPECT_EQ(frame.top(), main.top());
    EXPECT_FALSE(frame.intersects(main));
    EXPECT_TRUE(QRect(0, 0, 1920, 1080).contains(frame));
}

TEST_F(SensitivityPlacement, LeftOfItWhereOnlyTheLeftHasRoom) {
    const QRect frame = openWithMainAt(1920 - window.frameGeometry().width());
    const QRect main = window.frameGeometry();
    ASSERT_EQ(main.right(), 1919);
    EXPECT_EQ(frame.right(), main.left() - 1);
    EXPECT_EQ(frame.top(), main.top());
    EXPECT_TRUE(QRect(0, 0, 1920, 1080).contains(frame));
}

TEST_F(SensitivityPlacement, CentredWhereNeitherSideHasRoom) {
    // The main window centred: 638 pixels either side, less than the window needs.
    const int width = window.frameGeometry().width();
    const QRect frame = openWithMainAt((1920 - width) / 2);
    ASSERT_LT((1920 - width) / 2, frame.width());
    EXPECT_NEAR(frame.center().x(), 960, 1);
    EXPECT_NEAR(frame.center().y(), 540, 1);
}

} // namespace
} // namespace qdv::explore
