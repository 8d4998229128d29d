// SPDX-License-Identifier: MIT
// Numbers typed on a focused slider: what a planner types, the pause and the
// keys that end a number, a number out of range, and the screen reader's
// news of the new value.

#include "support/ScriptedDialogs.h"
#include "support/Windows.h"
#include "ui/ControlWidgets.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace qdv::ui {
namespace {

// A dialog with one slider and a default button, as the program's are.
struct Dialog {
    Dialog(int min, int max, int scale = 0) {
        slider = ui::scrollBar(&dialog, QStringLiteral("HScroll1"), min, max, 1, 10);
        slider->setGeometry(10, 10, 200, 20);
        ui::sliderTyping(slider)->setDecimalScale(scale);
        ok = ui::button(&dialog, QStringLiteral("Command1"), QStringLiteral("&OK"));
        ok->setGeometry(10, 40, 80, 25);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, [this] { ++pressed; });
        dialog.resize(220, 80);
        EXPECT_TRUE(test::showActive(dialog));
        slider->setFocus();
    }
    void type(const char* keys) { QTest::keyClicks(slider, QLatin1String(keys)); }
    void enter() { QTest::keyClick(slider, Qt::Key_Return); }

    QDialog dialog;
    QScrollBar* slider = nullptr;
    QPushButton* ok = nullptr;
    int pressed = 0;
};

TEST(SliderTyping, DigitsAndEnterSetTheValueWithinTheRange) {
    const struct {
        const char* what;
        int min, max, scale;
        const char* typed;
        int value; // -1: unchanged, with a beep
    } cases[] = {
        {"a share of 28 on an importance slider", 1, 100, 0, "28", 28},
        {"100, the top", 1, 100, 0, "100", 100},
        {"0 below an importance slider", 1, 100, 0, "0", -1},
        {"101 above it", 1, 100, 0, "101", -1},
        {"35 on a weight slider: 0.35", 0, 100, 100, "35", 35},
        {"0.35 there too", 0, 100, 100, "0.35", 35},
        {".5 is 0.50", 0, 100, 100, ".5", 50},
        {"0.355 is no hundredth", 0, 100, 100, "0.355", -1},
        {"1.5 is beyond 1.00", 0, 100, 100, "1.5", -1},
        {"a point alone", 0, 100, 100, ".", -1},
        {"7 on a judgement slider", 1, 9, 0, "7", 7},
        {"12 beyond 9", 1, 9, 0, "12", -1},
        {"a point where none is taken: 2 then 5", 1, 9, 0, "2.5", 5},
        {"5 criteria", 2, 5, 0, "5", 5},
        {"1 criterion", 2, 5, 0, "1", -1},
        {"more digits than any range", 1, 100, 0, "12345678901234567890", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScriptedDialogs dialogs;
        Dialog d(c.min, c.max, c.scale);
        const int before = d.slider->value();
        d.type(c.typed);
        d.enter();
        EXPECT_EQ(d.slider->value(), c.value < 0 ? before : c.value);
        EXPECT_EQ(dialogs.beeps(), c.value < 0 ? 1 : 0);
        EXPECT_EQ(d.pressed, 0) << "the Enter that ends a number presses no button";
        EXPECT_TRUE(ui::sliderTyping(d.slider)->pending().isEmpty());
        d.enter();
        EXPECT_EQ(d.pressed, 1) << "with no number typed, Enter is Enter";
    }
}

TEST(SliderTyping, APauseEndsTheNumber) {
    test::ScriptedDialogs dialogs;
    Dialog d(1, 100);
    auto* pause = d.slider->findChild<QTimer*>(QStringLiteral("TypingPause"));
    ASSERT_TRUE(pause);
    EXPECT_EQ(pause->interval(), 1000);
    EXPECT_TRUE(pause->isSingleShot());

    // Keys in quick succession make one number: the pause has not run out.
    d.type("2");
    EXPECT_TRUE(pause->isActive());
    d.type("8");
    EXPECT_EQ(ui::sliderTyping(d.slider)->pending(), QStringLiteral("28"));
    EXPECT_EQ(d.slider->value(), 1) << "nothing moves before the number ends";

    // The pause, run out at once here, ends it as soon as events are handled.
    ui::sliderTyping(d.slider)->setPause(0);
    d.type("4");
    EXPECT_EQ(ui::sliderTyping(d.slider)->pending(), QStringLiteral("284"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui::sliderTyping(d.slider)->pending().isEmpty());
    EXPECT_EQ(d.slider->value(), 1) << "284 is beyond 100";
    EXPECT_EQ(dialogs.beeps(), 1);
    d.type("9");
    QCoreApplication::processEvents();
    EXPECT_EQ(d.slider->value(), 9);
    d.type("3");
    QCoreApplication::processEvents();
    EXPECT_EQ(d.slider->value(), 3) << "a new number after the pause";
}

TEST(SliderTyping, OtherKeysEndDropOrTakeBackANumber) {
    test::ScriptedDialogs dialogs;
    Dialog d(1, 9);
    // Any other key ends the number, then acts: 3, then Right to 4.
    d.type("3");
    QTest::keyClick(d.slider, Qt::Key_Right);
    EXPECT_EQ(d.slider->value(), 4);
    // Backspace takes back the last digit.
    d.type("78");
    QTest::keyClick(d.slider, Qt::Key_Backspace);
    d.enter();
    EXPECT_EQ(d.slider->value(), 7);
    // Esc drops the number and closes nothing.
    d.type("2");
    QTest::keyClick(d.slider, Qt::Key_Escape);
    EXPECT_TRUE(d.dialog.isVisible());
    d.enter();
    EXPECT_EQ(d.slider->value(), 7);
    EXPECT_EQ(d.pressed, 1) << "that Enter had no number to end";
    // Leaving the slider ends the number too.
    d.type("5");
    d.ok->setFocus();
    EXPECT_EQ(d.slider->value(), 5);
    EXPECT_EQ(dialogs.beeps(), 0);
    // A digit with Ctrl or Alt is no part of a number.
    d.slider->setFocus();
    QTest::keyClick(d.slider, Qt::Key_2, Qt::AltModifier);
    EXPECT_TRUE(ui::sliderTyping(d.slider)->pending().isEmpty());
}

TEST(SliderTyping, AScreenReaderReadsTheNewValue) {
    // A typed number moves the slider by setValue(), which sends the
    // accessibility layer its QAccessibleValueChangeEvent; on this test
    // platform no screen reader listens, so the value it would read is
    // checked where it reads it.
    test::ScriptedDialogs dialogs;
    Dialog d(1, 100);
    QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(d.slider);
    ASSERT_TRUE(slider && slider->valueInterface());
    int moves = 0;
    QObject::connect(d.slider, &QAbstractSlider::valueChanged, [&moves] { ++moves; });
    d.type("28");
    d.enter();
    EXPECT_EQ(slider->valueInterface()->currentValue().toInt(), 28);
    d.type("500");
    d.enter();
    EXPECT_EQ(slider->valueInterface()->currentValue().toInt(), 28);
    EXPECT_EQ(moves, 1) << "one move, and none for the number out of range";
}

} // namespace
} // namespace qdv::ui
