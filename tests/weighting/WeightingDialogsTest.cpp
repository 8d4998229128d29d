// SPDX-License-Identifier: MIT
#include "support/ScriptedDialogs.h"
#include "support/Windows.h"
#include "weighting/Form1.h"
#include "weighting/Form11.h"
#include "weighting/Form12.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace qdv::weighting {
namespace {

// Drives the three weighting dialogs through their widgets, by clicks, key presses and slider
// values, and reads back labels, button states and results. Form12 takes up to MaxCriteria weights
// in hundredths and ties its OK button and warning to their sum. Form11 yields a method number, 1
// or 2. Form1 collects pairwise choices and hands them to a calculation passed in at construction,
// here often the recording Calc. Tests that send keys or walk the tab order first show and
// activate the dialog, because keyboard focus depends on an active window.
const std::array<QString, MaxCriteria> kThree = {"Growth", "Size", "Share", "Label4", "Label4"};

// Moves the sliders one after another from the top, so the sum runs through intermediate totals.
// Check it only after the call returns. Positions are hundredths: 15 stands for 0.15.
void setPositions(Form12& d, std::array<int, MaxCriteria> positions) {
    for (int row = 0; row < MaxCriteria; ++row)
        d.slider(row)->setValue(positions[row]);
}

// No setRows call here: this is the state the constructor alone leaves.
TEST(Form12Test, DesignStateObeysTheSumRule) {
    Form12 d;
    for (int row = 0; row < MaxCriteria; ++row)
        EXPECT_EQ(d.display(row)->text(), QStringLiteral("0.00"));
    EXPECT_EQ(d.sumLabel()->text(), QStringLiteral("0.00"));
    // isHidden rather than isVisible: the dialog is never shown in this test, so isVisible would
    // be false for the label whether or not it had been hidden.
    EXPECT_FALSE(d.warning()->isHidden());
    EXPECT_EQ(d.warning()->text(), QStringLiteral("Sum = 1.00 required !"));
    EXPECT_EQ(d.warning()->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_FALSE(d.okButton()->isEnabled());
}

TEST(Form12Test, OnlyATotalOfOneHundredEnablesOk) {
    Form12 d;
    // The last argument is the number of criteria. kThree still fills all five places, with Label4
    // as the text of the rows beyond it.
    d.setRows(kThree, {0, 0, 0, 0, 0}, 3);
    struct Case {
        std::array<int, MaxCriteria> positions;
        const char* sum;
        bool ok;
    };
    // The cases share one dialog and run in order, so OK has to go off and come on again. The
    // first adds up to 15 + 65 + 20 = 100; the next two miss by 5 on either side.
    const Case cases[] = {
        {{15, 65, 20, 0, 0}, "1.00", true},
        {{15, 60, 20, 0, 0}, "0.95", false},
        {{15, 70, 20, 0, 0}, "1.05", false},
        // An unused row takes no part and stays at 0: the criteria hold 0.90.
        {{15, 65, 10, 0, 10}, "0.90", false},
        {{15, 65, 20, 0, 0}, "1.00", true},
    };
    for (const Case& c : cases) {
        setPositions(d, c.positions);
        SCOPED_TRACE(c.sum);
        EXPECT_EQ(d.sumLabel()->text(), QLatin1String(c.sum));
        EXPECT_EQ(d.okButton()->isEnabled(), c.ok);
        EXPECT_EQ(d.warning()->isHidden(), c.ok);
    }
    // These checks read what the last case left behind, so that case must stay a valid one.
    EXPECT_EQ(d.display(0)->text(), QStringLiteral("0.15"));
    EXPECT_EQ(d.display(1)->text(), QStringLiteral("0.65"));
    EXPECT_EQ(d.display(2)->text(), QStringLiteral("0.20"));
    EXPECT_EQ(d.positions(), (std::array<int, MaxCriteria>{15, 65, 20, 0, 0}));
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("Label4_1"))->text(), QStringLiteral("Size"));
    EXPECT_EQ(d.slider(1)->accessibleName(), QStringLiteral("Size"));
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("Label4_4"))->text(), QStringLiteral("Label4"));
}

TEST(Form12Test, RowsWithoutACriterionKeepLabel4AtZeroWithSlidersDisabled) {
    // Three criteria: 0.30, 0.45 and 0.20 leave 0.05 that row 4 must not take.
    Form12 d;
    // The 5 and 40 belong to rows without a criterion. If row 3 kept its 5, the sum would be 95 +
    // 5 = 100 and OK would come on with weight assigned to nothing.
    d.setRows(kThree, {30, 45, 20, 5, 40}, 3);
    ASSERT_TRUE(test::showActive(d));
    for (int row = 3; row < MaxCriteria; ++row) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(d.slider(row)->isEnabled());
        EXPECT_EQ(d.slider(row)->value(), 0) << "a starting position there is dropped";
        EXPECT_EQ(d.display(row)->text(), QStringLiteral("0.00"));
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("Label4_%1").arg(row))->text(),
                  QStringLiteral("Label4"));
    }
    EXPECT_EQ(d.sumLabel()->text(), QStringLiteral("0.95"));
    EXPECT_FALSE(d.warning()->isHidden());
    EXPECT_FALSE(d.okButton()->isEnabled());

    // Tab passes the disabled rows by; the keyboard reaches only the criteria.
    EXPECT_EQ(test::tabChain(d, d.slider(1), 3),
              (QStringList{"HScroll1_2", "Command1", "HScroll1_0"}))
        << "OK is disabled too, so Tab goes round to the first slider";
    d.slider(3)->setValue(5); // not even a program moves it
    EXPECT_EQ(d.slider(3)->value(), 0);
    EXPECT_EQ(d.sumLabel()->text(), QStringLiteral("0.95"));

    d.slider(0)->setFocus();
    // One press moves the slider by 5, from 30 to 35, and 35 + 45 + 20 = 100.
    QTest::keyClick(d.slider(0), Qt::Key_Right); // 0.35
    EXPECT_EQ(d.sumLabel()->text(), QStringLiteral("1.00"));
    EXPECT_TRUE(d.okButton()->isEnabled());
    QTest::keyClick(d.slider(0), Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.positions(), (std::array<int, MaxCriteria>{35, 45, 20, 0, 0}));

    // The same dialog given five criteria: every row takes part again.
    d.setRows({"A", "B", "C", "D", "E"}, {20, 20, 20, 20, 20}, 5);
    // A second setRows has to undo the disabling left by the smaller count. Five rows of 20 make
    // 100, so OK comes on as well.
    EXPECT_TRUE(d.slider(4)->isEnabled());
    EXPECT_EQ(d.sumLabel()->text(), QStringLiteral("1.00"));
    EXPECT_TRUE(d.okButton()->isEnabled());
}

// The test moves no slider after setRows, so setRows itself must bring displays, sum, warning and
// OK up to date: 30 + 70 = 100.
TEST(Form12Test, StartingPositionsThatAddUpOpenWithOkEnabled) {
    Form12 d;
    d.setRows({"A", "B", "Label4", "Label4", "Label4"}, {30, 70, 0, 0, 0}, 2);
    EXPECT_EQ(d.display(0)->text(), QStringLiteral("0.30"));
    EXPECT_EQ(d.sumLabel()->text(), QStringLiteral("1.00"));
    EXPECT_TRUE(d.okButton()->isEnabled());
    EXPECT_TRUE(d.warning()->isHidden());
}

// Starts at 15 + 60 + 20 = 95, where Return must leave the dialog open. One step on the middle
// slider reaches 100, and the same key then closes it.
TEST(Form12Test, EnterPressesOkOnlyWhileEnabled) {
    Form12 d;
    d.setRows(kThree, {15, 60, 20, 0, 0}, 3);
    ASSERT_TRUE(test::showActive(d));
    d.slider(1)->setFocus();
    QTest::keyClick(d.slider(1), Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    QTest::keyClick(d.slider(1), Qt::Key_Right); // small change 5
    EXPECT_EQ(d.slider(1)->value(), 65);
    QTest::keyClick(d.slider(1), Qt::Key_Return);
    EXPECT_FALSE(d.isVisible()); // only hidden: the positions stay readable
    EXPECT_FALSE(d.cancelled());
    EXPECT_EQ(d.positions()[1], 65);
}

TEST(Form12Test, WeightsTypedInHundredthsOrWithThePoint) {
    // Set up ahead of the typing so that it can count beeps; the zero checked further down shows
    // that no typed number was refused with one.
    test::ScriptedDialogs dialogs;
    Form12 d;
    d.setRows(kThree, {0, 0, 0, 0, 0}, 3);
    ASSERT_TRUE(test::showActive(d));
    // 0.30, 0.45 and 0.20 typed; two keys each instead of up to nine presses.
    const char* typed[] = {"30", "0.45", ".2"};
    // The entries become 30, 45 and 20: digits without a point count as hundredths, while .2 means
    // 0.20. Together they give 95, so OK stays disabled after the loop.
    for (int row = 0; row < 3; ++row) {
        d.slider(row)->setFocus();
        QTest::keyClicks(d.slider(row), QLatin1String(typed[row]));
        QTest::keyClick(d.slider(row), Qt::Key_Return);
        EXPECT_TRUE(d.isVisible()) << "the Enter that ends a number presses no OK";
    }
    EXPECT_EQ(d.display(1)->text(), QStringLiteral("0.45"));
    EXPECT_EQ(d.sumLabel()->text(), QStringLiteral("0.95"));
    EXPECT_FALSE(d.okButton()->isEnabled());
    // A new number replaces the old 30 instead of being appended to it. The first Return only
    // takes over the 35, which makes the sum 100; it needs a second Return, with no number
    // pending, to press OK.
    QTest::keyClicks(d.slider(0), QStringLiteral("35"));
    QTest::keyClick(d.slider(0), Qt::Key_Return);
    EXPECT_EQ(d.sumLabel()->text(), QStringLiteral("1.00"));
    EXPECT_TRUE(d.okButton()->isEnabled());
    EXPECT_EQ(dialogs.beeps(), 0);
    QTest::keyClick(d.slider(0), Qt::Key_Return); // now Enter is OK
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.positions(), (std::array<int, MaxCriteria>{35, 45, 20, 0, 0}));
}

// Without setRows all five rows are enabled and so stand in the tab chain. At a sum of 0.00 OK is
// disabled, and the chain ends at Command1.
TEST(Form12Test, TabOrderAndCancel) {
    Form12 d;
    ASSERT_TRUE(test::showActive(d));
    EXPECT_EQ(test::tabChain(d, d.slider(0), 5),
              (QStringList{"HScroll1_1", "HScroll1_2", "HScroll1_3", "HScroll1_4", "Command1"}));
    d.slider(0)->setValue(40);
    d.cancelButton()->click();
    EXPECT_FALSE(d.isVisible());
    // OK and Cancel both just hide the dialog, so this flag is what tells them apart afterwards.
    EXPECT_TRUE(d.cancelled());
}

TEST(Form11Test, EachButtonChoosesItsMethod) {
    // A fresh dialog for each choice, as a click closes it. 1 is paired comparison, 2 is direct
    // input.
    for (int method : {1, 2}) {
        Form11 d;
        ASSERT_TRUE(test::showActive(d));
        EXPECT_EQ(d.pairedButton()->text(), QStringLiteral("&Paired Comparison"));
        EXPECT_EQ(d.directButton()->text(), QStringLiteral("&Direct Input"));
        (method == 1 ? d.pairedButton() : d.directButton())->click();
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.method(), method);
    }
    Form11 d;
    ASSERT_TRUE(test::showActive(d));
    // The key goes to whatever widget holds the focus on opening, with nothing clicked beforehand.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(d.method(), 1) << "Enter presses the default Paired Comparison";
    EXPECT_FALSE(d.isVisible());
}

// Records what the dialog's Calc passed and answers with a fixed text.
struct Calc {
    int calls = 0;
    PairRows last;
    QString text = QStringLiteral("0.019");
    // The returned lambda holds this, so a Calc must outlive the Form1 that uses it; the tests
    // declare it first for that reason. It reads text at call time, so a test can change the
    // answer between two calculations.
    Form1::Calculation function() {
        return [this](const PairRows& rows) {
            ++calls;
            last = rows;
            return text;
        };
    }
};

// Three criteria give 3 * 2 / 2 = 3 pairs. The remaining places read "not used", and row 2 keeps
// its default selection and position so that tests can see how an unset row appears.
PairwiseSetup threeCriteria() {
    PairwiseSetup s;
    s.pairs = 3;
    s.first.fill(QStringLiteral("not used"));
    s.second.fill(QStringLiteral("not used"));
    s.first[0] = "Growth";
    s.second[0] = "Size";
    s.first[1] = "Growth";
    s.second[1] = "R&D";
    s.first[2] = "Size";
    s.second[2] = "R&D";
    // The fields are firstSelected and position: row 0 prefers Size over Growth at 3, row 1
    // prefers Growth over R&D at 5.
    s.rows[0] = {false, 3};
    s.rows[1] = {true, 5};
    return s;
}

TEST(Form1Test, SetupShowsPairsSelectionsAndPositions) {
    Calc calc;
    Form1 d(calc.function());
    d.setup(threeCriteria());
    EXPECT_EQ(d.first(0)->text(), QStringLiteral("Growth"));
    EXPECT_EQ(d.second(1)->text(), QStringLiteral("R&&D"))
        << "an ampersand is shown, not a mnemonic";
    EXPECT_EQ(d.second(1)->accessibleName(), QStringLiteral("R&D"));
    EXPECT_EQ(d.first(5)->text(), QStringLiteral("not used"));
    EXPECT_EQ(d.second(9)->text(), QStringLiteral("not used"));
    EXPECT_TRUE(d.second(0)->isChecked());
    EXPECT_FALSE(d.first(0)->isChecked());
    EXPECT_TRUE(d.first(1)->isChecked());
    EXPECT_EQ(d.slider(0)->value(), 3);
    // A position given in the setup shows with a leading space; row 2, which was given none, reads
    // a bare 1.
    EXPECT_EQ(d.display(0)->text(), QStringLiteral(" 3"));
    EXPECT_EQ(d.display(2)->text(), QStringLiteral("1"));
    EXPECT_EQ(d.slider(2)->accessibleName(), QStringLiteral("Size vs. R&D"));
    EXPECT_EQ(d.coefficient()->text(), QStringLiteral("0.000"));
    EXPECT_FALSE(d.okButton()->isEnabled());
}

TEST(Form1Test, OkFollowsCalculationsAndSliderMovesButNotOptions) {
    Calc calc;
    Form1 d(calc.function());
    d.setup(threeCriteria());
    d.calcButton()->click();
    EXPECT_EQ(calc.calls, 1);
    EXPECT_EQ(d.coefficient()->text(), QStringLiteral("0.019"));
    EXPECT_TRUE(d.okButton()->isEnabled());
    EXPECT_FALSE(calc.last[0].firstSelected);
    EXPECT_EQ(calc.last[0].position, 3);
    EXPECT_TRUE(calc.last[1].firstSelected);
    EXPECT_EQ(calc.last[1].position, 5);

    d.first(0)->setChecked(true); // another option: OK stays
    EXPECT_TRUE(d.okButton()->isEnabled());
    // Row 8 lies beyond the three pairs in use, yet moving it still withdraws OK until the next
    // calculation.
    d.slider(8)->setValue(2); // any slider, "not used" rows too
    EXPECT_FALSE(d.okButton()->isEnabled());
    EXPECT_EQ(d.display(8)->text(), QStringLiteral(" 2"));
    // The same text as before any calculation, yet OK must come on: it depends on Calc having run,
    // not on the coefficient shown.
    calc.text = QStringLiteral("0.000");
    d.calcButton()->click();
    EXPECT_TRUE(d.okButton()->isEnabled());
    EXPECT_TRUE(calc.last[0].firstSelected);
    EXPECT_EQ(d.coefficient()->text(), QStringLiteral("0.000"));
}

// Return means Calc even with the focus on Cancel or OK, so the dialog stays open throughout the
// loop. The slider comes first because its Return runs the calculation that enables OK, and OK
// must be enabled by the time it is given the focus.
TEST(Form1Test, EnterRunsTheCalculationWhereverTheFocusIs) {
    Calc calc;
    Form1 d(calc.function());
    d.setup(threeCriteria());
    ASSERT_TRUE(test::showActive(d));
    int expected = 0;
    for (QWidget* w :
         {static_cast<QWidget*>(d.slider(0)), static_cast<QWidget*>(d.first(1)),
          static_cast<QWidget*>(d.cancelButton()), static_cast<QWidget*>(d.okButton())}) {
        SCOPED_TRACE(w->objectName().toStdString());
        if (w == d.okButton()) {
            ASSERT_TRUE(d.okButton()->isEnabled());
        }
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        EXPECT_EQ(calc.calls, ++expected);
        EXPECT_TRUE(d.isVisible());
    }
    // The keyboard moves a slider and so disables OK again.
    d.slider(1)->setFocus();
    // One press moves this slider by 1, from 5 to 6, unlike the steps of 5 in Form12.
    QTest::keyClick(d.slider(1), Qt::Key_Right);
    EXPECT_EQ(d.slider(1)->value(), 6);
    EXPECT_FALSE(d.okButton()->isEnabled());
    d.calcButton()->click();
    d.okButton()->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.cancelled());
}

TEST(Form1Test, TabOrderGoesRowByRowThenTheButtons) {
    Form1 d({});
    d.setup(threeCriteria());
    ASSERT_TRUE(test::showActive(d));
    // Tab enters an option group at its selected button only.
    EXPECT_EQ(test::tabChain(d, d.second(0), 3),
              (QStringList{"HScroll1_0", "Option1_1", "HScroll1_1"}));
    // After the last row: Cancel, Calc, and OK only once a calculation enabled it.
    EXPECT_EQ(test::tabChain(d, d.slider(9), 3),
              (QStringList{"Command1", "Command2", "Option2_0"}));
    // The dialog was built with an empty calculation, and Calc is still expected to enable OK.
    // Command3 then takes the place where the chain went round to the first row before.
    d.calcButton()->click();
    EXPECT_EQ(test::tabChain(d, d.slider(9), 3), (QStringList{"Command1", "Command2", "Command3"}));
    d.done(0);
}

} // namespace
} // namespace qdv::weighting
