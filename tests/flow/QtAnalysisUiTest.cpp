// SPDX-License-Identifier: MIT
// Each step of QtAnalysisUi shows its real dialog modally and returns what
// the user left in it.

#include "flow/QtAnalysisUi.h"
#include "entry/Form9.h"
#include "entry/SliderRowsDialog.h"
#include "support/ModalDriver.h"
#include "support/ScriptedDialogs.h"
#include "weighting/Form1.h"
#include "weighting/Form12.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace qdv::flow {

using namespace weighting;

namespace {

template <typename T> T* child(QDialog& d, const QString& name) {
    return d.findChild<T*>(name);
}

int dialogsLeft() {
    // Dialogs released with deleteLater() stay in the list of top-level widgets until their delete
    // event is delivered, and no event loop is running here to do it. Hidden dialogs are counted
    // too, so 0 means they are really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(w))
            ++n;
    return n;
}

// Stands in for the real calculation: it returns a fixed coefficient and records the number of
// calls and the first pair's position, so the test can check what the dialog passed on.
struct FakeCalculator : PairwiseCalculator {
    int calls = 0;
    QString calculate(const PairRows& rows) override {
        ++calls;
        lastPosition = rows[0].position;
        return QStringLiteral("0.019");
    }
    int lastPosition = 0;
};

// The queued dialogs match the calls on `ui` further down one for one. "Form6" and "Form10" come
// twice: first accepted with Command2, then cancelled with Command1.
TEST(QtAnalysisUiTest, EntryStepsReturnWhatTheDialogsHold) {
    QtAnalysisUi ui;
    test::ModalDriver script;
    QString selected, cpCaption, countText, criterion, row1;
    script
        .expect("SBUs",
                [&](QDialog& d) {
                    // Both this selection and the count text of "Form9" are read before anything
                    // is changed, so they show how the dialog opens.
                    selected = child<QLineEdit>(d, "Text1")->selectedText();
                    child<QLineEdit>(d, "Text2")->setText(QStringLiteral("Beta"));
                    test::click(d, "Befehl1");
                })
        .expect("Form9",
                [&](QDialog& d) {
                    cpCaption = d.windowTitle();
                    countText = child<QLineEdit>(d, "Text1")->text();
                    child<QScrollBar>(d, "HScroll1")->setValue(5);
                    test::click(d, "Command1");
                })
        .expect("Form4",
                [&](QDialog& d) {
                    child<QLineEdit>(d, "Text1")->setText(QStringLiteral("Strength"));
                    test::click(d, "Command1");
                })
        .expect("Form6",
                [&](QDialog& d) {
                    criterion = child<QLabel>(d, "Label1")->text();
                    row1 = child<QLabel>(d, "Label3_0")->text();
                    // Moves the second row and leaves the first, so the result must mix a new
                    // position with a starting one.
                    child<QScrollBar>(d, "HScroll1_1")->setValue(4);
                    test::click(d, "Command2");
                })
        .expect("Form6", [&](QDialog& d) { test::click(d, "Command1"); })
        .expect("Form10",
                [&](QDialog& d) {
                    child<QScrollBar>(d, "HScroll1_0")->setValue(100);
                    test::click(d, "Command2");
                })
        .expect("Form10", [&](QDialog& d) { test::click(d, "Command1"); });
    script.arm();

    SbuRowTexts sbus;
    // The filler marks the rows beyond those the test sets.
    sbus.fill(QStringLiteral("not used"));
    sbus[0] = QStringLiteral(" Alpha ");
    const SbuRowTexts labels = ui.editSbuLabels(sbus, 5);
    // The limit of 5 shortens the selection, not the label: the leading blank and "Alph" are five
    // characters, yet the full text with both blanks is returned.
    EXPECT_EQ(selected, QStringLiteral(" Alph"));
    EXPECT_EQ(labels[0], QStringLiteral(" Alpha "));
    EXPECT_EQ(labels[1], QStringLiteral("Beta"));

    // The dialog opens with 4, shown with a leading blank, and returns the 5 set on the scroll
    // bar.
    EXPECT_EQ(ui.chooseCriteriaCount(Group::CP, 4), 5);
    EXPECT_EQ(cpCaption, QStringLiteral("Competitive Position"));
    EXPECT_EQ(countText, QStringLiteral(" 4"));

    const CriterionRowTexts crit =
        ui.editCriteriaLabels({"a", "b", "not used", "not used", "not used"}, 1);
    EXPECT_EQ(crit[0], QStringLiteral("Strength"));
    // The second label was not edited and comes back as it was passed in.
    EXPECT_EQ(crit[1], QStringLiteral("b"));

    SbuRowPositions start;
    start.fill(1);
    start[0] = 3;
    const auto ratings = ui.enterCriteriaValues(QStringLiteral("Growth"), labels, start);
    // An accepted dialog gives a value and a cancelled one an empty result, so this must be
    // asserted before the result is dereferenced.
    ASSERT_TRUE(ratings);
    // The first row keeps its starting position 3; the second went from 1 to 4.
    EXPECT_EQ((*ratings)[0], 3);
    EXPECT_EQ((*ratings)[1], 4);
    EXPECT_EQ(criterion, QStringLiteral("Growth"));
    EXPECT_EQ(row1, QStringLiteral(" Alpha "));
    // Command1 discards the dialog, and the empty result is how the caller learns of it.
    EXPECT_FALSE(ui.enterCriteriaValues(QStringLiteral("Size"), labels, start));

    const auto importance = ui.enterImportance(labels, start);
    ASSERT_TRUE(importance);
    EXPECT_EQ((*importance)[0], 100);
    EXPECT_FALSE(ui.enterImportance(labels, start));

    EXPECT_TRUE(script.done());
    EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(", ").toStdString();
    EXPECT_EQ(dialogsLeft(), 0);
}

// Follows both ways of weighting through their dialogs, each once accepted and once cancelled, and
// ends with the criteria table.
TEST(QtAnalysisUiTest, WeightingStepsReturnWhatTheDialogsHold) {
    QtAnalysisUi ui;
    FakeCalculator calc;
    test::ModalDriver script;
    // Both flags start at the opposite of the expected value, so a step that never runs makes the
    // test fail.
    bool okBeforeCalc = true, okAfterCalc = false;
    QString coefficient;
    script.expect("Form11", [](QDialog& d) { test::click(d, "Command2"); })
        .expect("Form12",
                [](QDialog& d) {
                    // The three weights add up to 100: 15 + 65 + 20.
                    child<QScrollBar>(d, "HScroll1_0")->setValue(15);
                    child<QScrollBar>(d, "HScroll1_1")->setValue(65);
                    child<QScrollBar>(d, "HScroll1_2")->setValue(20);
                    test::click(d, "Command2");
                })
        .expect("Form12", [](QDialog& d) { test::click(d, "Command1"); })
        .expect("Form1",
                [&](QDialog& d) {
                    auto& f = static_cast<Form1&>(d);
                    okBeforeCalc = f.okButton()->isEnabled();
                    // The 9 set here must reach the calculator as the position of the first pair.
                    f.slider(0)->setValue(9);
                    test::click(d, "Command2");
                    // The OK button has to be read again after Command2, since the calculation is
                    // what enables it.
                    okAfterCalc = f.okButton()->isEnabled();
                    coefficient = f.coefficient()->text();
                    test::click(d, "Command3");
                })
        .expect("Form1",
                [](QDialog& d) {
                    // Calculates first and then cancels, to show that a finished calculation alone
                    // does not count as acceptance.
                    test::click(d, "Command2");
                    test::click(d, "Command1");
                })
        .expect("Form2", [](QDialog& d) { test::click(d, "Command1"); });
    script.arm();

    EXPECT_EQ(ui.chooseWeightMethod(), 2);
    const auto weights =
        ui.enterDirectWeights({"A", "B", "C", "Label4", "Label4"}, {0, 0, 0, 0, 0}, 3);
    ASSERT_TRUE(weights);
    // Three criteria are in use, so the last two of the five positions stay 0.
    EXPECT_EQ(*weights, (CriterionRowPositions{15, 65, 20, 0, 0}));
    EXPECT_FALSE(ui.enterDirectWeights({"A", "B", "C", "Label4", "Label4"}, {30, 70, 0, 0, 0}, 3));

    PairwiseSetup setup;
    // One pair is compared, so the first entry of each name list is replaced and the others keep
    // the filler.
    setup.pairs = 1;
    setup.first.fill(QStringLiteral("not used"));
    setup.second.fill(QStringLiteral("not used"));
    setup.first[0] = QStringLiteral("A");
    setup.second[0] = QStringLiteral("B");
    EXPECT_TRUE(ui.comparePairs(setup, calc));
    EXPECT_FALSE(okBeforeCalc);
    EXPECT_TRUE(okAfterCalc);
    EXPECT_EQ(coefficient, QStringLiteral("0.019"));
    EXPECT_EQ(calc.lastPosition, 9);
    EXPECT_FALSE(ui.comparePairs(setup, calc)) << "Cancel after a calculation";
    // One call for the accepted dialog and one for the cancelled dialog.
    EXPECT_EQ(calc.calls, 2);

    ui.showCriteriaTable({});
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(", ").toStdString();
    EXPECT_EQ(dialogsLeft(), 0);
}

// Input and message boxes are answered by the scripted services, so no ModalDriver is needed here.
TEST(QtAnalysisUiTest, BoxesGoThroughTheDialogServices) {
    test::ScriptedDialogs boxes;
    boxes.answerInput(QStringLiteral("ACME"));
    QtAnalysisUi ui;
    // The scripted reply is returned instead of the default "old", which is checked separately in
    // the recorded request.
    EXPECT_EQ(ui.inputBox(QStringLiteral("Company/\r\nReceiving Country"),
                          QStringLiteral("Input Name"), QStringLiteral("old")),
              QStringLiteral("ACME"));
    ui.messageBox(QStringLiteral("Consistency ..."), 0, QStringLiteral("Report"));
    ASSERT_EQ(boxes.inputs().size(), 1);
    EXPECT_EQ(boxes.inputs()[0].defaultText, QStringLiteral("old"));
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.messages()[0].title, QStringLiteral("Report"));
}

} // namespace
} // namespace qdv::flow
