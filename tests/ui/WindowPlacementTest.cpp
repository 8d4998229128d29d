// SPDX-License-Identifier: MIT
#include "ui/WindowPlacement.h"

#include <gtest/gtest.h>

#include <optional>

using namespace qdv;

// A 1920 x 1080 screen with a panel of 40 pixels at its top, a main window
// frame of 644 x 470 and a window of 918 x 700 to put beside it.
TEST(WindowPlacement, RightOfTheWindowElseLeftElseNowhere) {
    const QRect screen(0, 40, 1920, 1040);
    const QSize size(918, 700);
    const struct {
        const char* name;
        QRect anchor;
        std::optional<QPoint> at;
    } cases[] = {
        {"room on the right", QRect(100, 200, 644, 470), QPoint(744, 200)},
        {"right exactly to the edge", QRect(358, 200, 644, 470), QPoint(1002, 200)},
        {"room on the left only", QRect(1200, 200, 644, 470), QPoint(282, 200)},
        {"left exactly to the edge", QRect(918, 200, 644, 470), QPoint(0, 200)},
        {"centred: room on neither side", QRect(638, 305, 644, 470), std::nullopt},
        // Level with the main window's top as far as the screen allows.
        {"low on the screen", QRect(0, 900, 644, 170), QPoint(644, 380)},
        {"above the panel", QRect(0, 10, 644, 470), QPoint(644, 40)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::besideFrame(c.anchor, size, screen), c.at);
    }
    // A window taller or wider than the screen has no place beside anything.
    EXPECT_EQ(ui::besideFrame(QRect(0, 40, 10, 10), QSize(900, 1100), screen), std::nullopt);
    EXPECT_EQ(ui::besideFrame(QRect(0, 40, 10, 10), QSize(2000, 100), screen), std::nullopt);
}
