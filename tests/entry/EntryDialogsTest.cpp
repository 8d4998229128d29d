// SPDX-License-Identifier: MIT
#include "entry/Form4.h"
#include "entry/Form9.h"
#include "entry/SBUs.h"
#include "entry/SliderRowsDialog.h"
#include "model/NumberFormat.h"
#include "support/ScriptedDialogs.h"
#include "support/Windows.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace qdv::entry {
namespace {

// Drives the entry dialogs with key presses and button clicks and checks focus, texts, slider
// positions and the values read back after closing. Tests that depend on the focus first call
// test::showActive, because without an active window no widget has it. Focus orders are compared
// as lists of object names. SBUs and Form4 are columns of text boxes, Form9 couples one slider
// with one box, and Form6 and Form10 share the slider rows of SliderRowsDialog.
QString focusName() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("(none)");
}

// Enter in each box in turn; returns where the focus went each time.
QStringList enterChain(int boxes) {
    QStringList names;
    for (int i = 0; i < boxes; ++i) {
        // The key goes to whichever widget has the focus now, so each press starts where the last
        // one ended. Some widget must have the focus before the first press.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        names << focusName();
    }
    return names;
}

TEST(SBUsTest, ShowingPutsFocusAndSelectionIntoTheFirstBox) {
    SBUs d;
    std::array<QString, MaxSbus> texts;
    texts.fill(QStringLiteral("not used"));
    texts[0] = QStringLiteral(" Alpha ");
    d.setTexts(texts, 5); // the length of "Alpha"
    ASSERT_TRUE(test::showActive(d));
    EXPECT_EQ(focusName(), QStringLiteral("Text1"));
    // The selection starts at the leading blank, which uses up one of the five characters, so the
    // final "a" is left out.
    EXPECT_EQ(d.text(1)->selectedText(), QStringLiteral(" Alph"));
    d.done(0);
}

TEST(SBUsTest, EnterWalksTheBoxesAndTabStartsAtOk) {
    SBUs d;
    ASSERT_TRUE(test::showActive(d));
    d.text(1)->setFocus();
    // Ten presses from Text1 make a full round: the last one leaves Text10 for Text1 and not for
    // the button.
    EXPECT_EQ(enterChain(10), (QStringList{"Text2", "Text3", "Text4", "Text5", "Text6", "Text7",
                                           "Text8", "Text9", "Text10", "Text1"}));
    EXPECT_TRUE(d.isVisible()) << "Enter in a box must not press OK";
    // Eleven stops are the ten boxes and the button itself, so the chain closes where it began.
    EXPECT_EQ(test::tabChain(d, d.okButton(), 11),
              (QStringList{"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8",
                           "Text9", "Text10", "Befehl1"}));
    d.done(0);
}

TEST(SBUsTest, OkReturnsAllTenBoxes) {
    SBUs d;
    std::array<QString, MaxSbus> texts;
    for (int k = 0; k < MaxSbus; ++k)
        texts[k] = QStringLiteral("S%1").arg(k + 1);
    // The 2 is a selection length, not a number of boxes in use: all ten texts are filled in and
    // read back.
    d.setTexts(texts, 2);
    ASSERT_TRUE(test::showActive(d));
    d.text(10)->setText(QStringLiteral("typed in a not used box"));
    d.okButton()->click();
    EXPECT_FALSE(d.isVisible());
    texts[9] = QStringLiteral("typed in a not used box");
    EXPECT_EQ(d.texts(), texts);
    // Accessible names come from the row numbers beside the boxes.
    EXPECT_EQ(d.text(7)->accessibleName(), QStringLiteral("7"));
}

TEST(Form4Test, EnterWalksTheFiveBoxesAndTabEndsAtOk) {
    Form4 d;
    std::array<QString, MaxCriteria> texts = {"Growth", "Size", "Share", "not used", "not used"};
    d.setTexts(texts, 6);
    ASSERT_TRUE(test::showActive(d));
    EXPECT_EQ(focusName(), QStringLiteral("Text1"));
    // Without a leading blank the length of 6 covers the whole word.
    EXPECT_EQ(d.text(1)->selectedText(), QStringLiteral("Growth"));
    EXPECT_EQ(enterChain(5), (QStringList{"Text2", "Text3", "Text4", "Text5", "Text1"}));
    EXPECT_TRUE(d.isVisible());
    // Tab reaches the button after Text5, whereas Enter went from Text5 back to Text1.
    EXPECT_EQ(test::tabChain(d, d.text(1), 5),
              (QStringList{"Text2", "Text3", "Text4", "Text5", "Command1"}));
    d.text(3)->setText(QStringLiteral("Market share"));
    d.okButton()->click();
    texts[2] = QStringLiteral("Market share");
    EXPECT_EQ(d.texts(), texts);
}

TEST(Form9Test, BoxShowsTheSliderAndTheGroupSetsTheTexts) {
    Form9 d;
    EXPECT_EQ(d.box()->text(), QStringLiteral(" 2"));
    d.slider()->setValue(3);
    EXPECT_EQ(d.box()->text(), QStringLiteral(" 3"));

    struct Start {
        int stored;
        int slider;
        const char* text;
    };
    // A stored count outside the slider's range ends at the nearer limit: 0 gives 2 and 9 gives 5.
    for (const Start& s : {Start{4, 4, " 4"}, Start{0, 2, " 2"}, Start{2, 2, " 2"},
                           Start{5, 5, " 5"}, Start{9, 5, " 5"}}) {
        // A new dialog for each case, so that no slider position is carried over from the case
        // before.
        Form9 f;
        f.setInitial(s.stored);
        EXPECT_EQ(f.slider()->value(), s.slider) << s.stored;
        EXPECT_EQ(f.box()->text(), QLatin1String(s.text)) << s.stored;
    }

    Form9 cp;
    cp.setGroup(Group::CP);
    EXPECT_EQ(cp.windowTitle(), QStringLiteral("Competitive Position"));
    EXPECT_EQ(cp.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
              QStringLiteral("Please select number of the criteria for the competitive position"));
    // The label's text is also the slider's accessible name, so setGroup has to change both.
    EXPECT_EQ(cp.slider()->accessibleName(),
              QStringLiteral("Please select number of the criteria for the competitive position"));
}

TEST(Form9Test, TabOrderIsSliderOkBox) {
    Form9 d;
    ASSERT_TRUE(test::showActive(d));
    EXPECT_EQ(focusName(), QStringLiteral("HScroll1"));
    EXPECT_EQ(test::tabChain(d, d.slider(), 3), (QStringList{"Command1", "Text1", "HScroll1"}));
    // The keyboard moves the slider.
    d.slider()->setFocus();
    // One step from the initial 2 gives 3, and the box follows as it does for setValue.
    QTest::keyClick(d.slider(), Qt::Key_Right);
    EXPECT_EQ(d.box()->text(), QStringLiteral(" 3"));
    d.done(0);
}

TEST(Form9Test, TypedTextOutsideTwoToFiveNeverBecomesTheCount) {
    for (const char* typed : {"7", "1", "0", "abc", "", "-3", "5.5", "99999"}) {
        SCOPED_TRACE(typed);
        // Made anew for each text, so the beep counted below belongs to this refusal alone.
        test::ScriptedDialogs boxes;
        Form9 d;
        d.setInitial(3);
        ASSERT_TRUE(test::showActive(d));
        d.box()->setFocus();
        d.box()->selectAll();
        QTest::keyClicks(d.box(), QLatin1String(typed));
        // keyClicks sends nothing for an empty string; the selected text then has to be removed
        // with Delete to leave the box empty.
        if (QLatin1String(typed).isEmpty())
            QTest::keyClick(d.box(), Qt::Key_Delete);
        QTest::keyClick(d.box(), Qt::Key_Return); // the default OK
        EXPECT_TRUE(d.isVisible()) << "refused";
        EXPECT_EQ(boxes.beeps(), 1);
        // The slider's count comes back (a valid prefix such as "5" of "5.5" moved it).
        EXPECT_EQ(d.box()->text(), str(d.slider()->value()));
        // The refusal has put a valid count back into the box, so the same button now closes the
        // dialog.
        d.okButton()->click();
        EXPECT_FALSE(d.isVisible());
        // Compared with the slider and not with the initial 3, since typing may have moved it on
        // the way to the refused text.
        EXPECT_EQ(d.count(), d.slider()->value());
        EXPECT_GE(d.count(), 2);
        EXPECT_LE(d.count(), 5);
    }
}

TEST(Form9Test, TypedCountInRangeIsTakenAndMovesTheSlider) {
    test::ScriptedDialogs boxes;
    Form9 d;
    ASSERT_TRUE(test::showActive(d));
    d.box()->setFocus();
    d.box()->selectAll();
    QTest::keyClicks(d.box(), QStringLiteral("4"));
    EXPECT_EQ(d.slider()->value(), 4);
    // Typing moves the slider, but the slider must not write back into the box meanwhile: that
    // would give " 4", with a blank, under the user's cursor.
    EXPECT_EQ(d.box()->text(), QStringLiteral("4"));
    d.okButton()->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.count(), 4);
    EXPECT_EQ(boxes.beeps(), 0);
}

TEST(RatingDialogsTest, RowsShowLabelsPositionsAndTheirNumbers) {
    Form6 f6;
    Form10 f10;
    for (SliderRowsDialog* d :
         {static_cast<SliderRowsDialog*>(&f6), static_cast<SliderRowsDialog*>(&f10)}) {
        SCOPED_TRACE(d->objectName().toStdString());
        std::array<QString, MaxSbus> labels;
        labels.fill(QStringLiteral("not used"));
        labels[0] = QStringLiteral("Alpha");
        labels[1] = QStringLiteral("<b>Beta</b>"); // shown as typed
        labels[3] = QStringLiteral("  ");          // a blank label still names its slider
        d->setRowLabels(labels);
        std::array<int, MaxSbus> start;
        start.fill(1);
        start[1] = 3;
        d->setPositions(start);
        EXPECT_EQ(d->rowLabel(0)->text(), QStringLiteral("Alpha"));
        // A QLabel left to detect the format itself would take the tags for markup and show a bold
        // Beta.
        EXPECT_EQ(d->rowLabel(1)->textFormat(), Qt::PlainText);
        EXPECT_EQ(d->rowLabel(2)->text(), QStringLiteral("not used"));
        EXPECT_EQ(d->slider(0)->accessibleName(), QStringLiteral("Alpha"));
        // The fallback name counts rows from 1, while slider() and rowLabel() count from 0.
        EXPECT_EQ(d->slider(3)->accessibleName(), QStringLiteral("Row 4"));
        EXPECT_EQ(d->display(0)->text(), QStringLiteral("1")); // design text kept
        // Row 1 moved to 3 and its display was rewritten with a leading blank; row 0 was set to
        // the 1 it already showed.
        EXPECT_EQ(d->display(1)->text(), QStringLiteral(" 3"));
        // The slider's own maximum is asked for because the loop runs over two different dialogs.
        d->slider(9)->setValue(d->slider(9)->maximum());
        EXPECT_EQ(d->positions()[9], d->slider(9)->maximum());
    }
    f6.setCriterion(QStringLiteral("Market growth"));
    EXPECT_EQ(f6.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
              QStringLiteral("Market growth"));
    f10.slider(0)->setValue(37);
    EXPECT_EQ(f10.display(0)->text(), QStringLiteral(" 37"));
}

TEST(RatingDialogsTest, TabOrderAndButtons) {
    Form10 d;
    ASSERT_TRUE(test::showActive(d));
    QStringList expected;
    // Starts at 1 because the chain lists what Tab reaches after slider 0: nine sliders, two
    // buttons, then slider 0 again, which makes the 12 presses.
    for (int i = 1; i < MaxSbus; ++i)
        expected << QStringLiteral("HScroll1_%1").arg(i);
    expected << QStringLiteral("Command1") << QStringLiteral("Command2")
             << QStringLiteral("HScroll1_0");
    EXPECT_EQ(test::tabChain(d, d.slider(0), 12), expected);
    // Enter presses OK; the trough click of Form10 moves by one.
    d.slider(4)->setFocus();
    QTest::keyClick(d.slider(4), Qt::Key_End);
    EXPECT_EQ(d.display(4)->text(), QStringLiteral(" 100"));
    // Home goes to 1, Right to 2, PageDown to 3 and Left back to 2. A page step larger than one
    // would end elsewhere.
    for (Qt::Key key : {Qt::Key_Home, Qt::Key_Right, Qt::Key_PageDown, Qt::Key_Left})
        QTest::keyClick(d.slider(4), key);
    EXPECT_EQ(d.slider(4)->value(), 2);
    QTest::keyClick(d.slider(4), Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.cancelled());
    EXPECT_EQ(d.positions()[4], 2);

    Form6 c;
    ASSERT_TRUE(test::showActive(c));
    c.cancelButton()->click();
    EXPECT_FALSE(c.isVisible());
    EXPECT_TRUE(c.cancelled());
}

TEST(RatingDialogsTest, TheFocusedSliderIsMarked) {
    // Ten alike sliders: without a mark the keyboard user cannot tell which
    // one the arrow keys move.
    Form6 d;
    ASSERT_TRUE(test::showActive(d));
    // The two focus changes use different reasons on purpose: the mark must look the same whether
    // the focus came by Tab or otherwise.
    d.slider(1)->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(d.slider(1)->hasFocus());
    const QImage focused = d.slider(1)->grab().toImage();
    // Sliders 1 and 2 stand at the same position, so their pictures can be compared directly and
    // only the focus makes them differ.
    const QImage plain = d.slider(2)->grab().toImage();
    EXPECT_NE(focused, plain);
    d.slider(2)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(d.slider(1)->grab().toImage(), plain) << "the mark goes with the focus";
    EXPECT_EQ(d.slider(2)->grab().toImage(), focused);
    d.done(0);
}

} // namespace
} // namespace qdv::entry
