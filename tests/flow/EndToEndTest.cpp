// SPDX-License-Identifier: MIT
// Whole analyses played through the main window's menu and the real dialogs.

#include "app/QDV.h"
#include "flow/AnalysisCommands.h"
#include "output/Form3.h"
#include "support/ModalDriver.h"
#include "support/ScriptedDialogs.h"
#include "support/Windows.h"
#include "weighting/Form1.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace qdv::flow {

using namespace app;
using namespace output;
using namespace weighting;

namespace {

using test::slide;

// Searches the dialog's whole tree of children by object name. The check is an EXPECT because
// ASSERT can't be used in a function that returns a value; it prints the name that was not found.
template <typename T> T* child(QDialog& d, const QString& name) {
    T* c = d.findChild<T*>(name);
    EXPECT_TRUE(c) << name.toStdString();
    return c;
}

QString text(QDialog& d, const QString& label) {
    return child<QLabel>(d, label)->text();
}

// Slider `row` of a row dialog to `value`, by keyboard: Home, then Right.
void ratings(test::ModalDriver& script, std::initializer_list<std::array<int, 3>> columns,
             QStringList* criteria) {
    // One "Form6" is queued per inner list, so an inner list holds one criterion's ratings of the
    // three SBUs, not one SBU's ratings.
    for (const std::array<int, 3>& column : columns) {
        // The column is copied because the step runs after this function has returned; `criteria`
        // is kept as a pointer and must outlive the script's run.
        script.expect("Form6", [column, criteria](QDialog& d) {
            *criteria << text(d, "Label1");
            for (int row = 0; row < 3; ++row)
                slide(d, row, column[row]);
            test::click(d, "Command2");
        });
    }
}

// Queues a single "Form4" and types one text per box. The box names count from 1, so texts[0] goes
// to "Text1".
void labels(test::ModalDriver& script, const QStringList& texts) {
    script.expect("Form4", [texts](QDialog& d) {
        for (int k = 0; k < texts.size(); ++k) {
            QLineEdit* box = child<QLineEdit>(d, QStringLiteral("Text%1").arg(k + 1));
            box->setFocus();
            // With the old text selected, the first key typed replaces it instead of adding to it.
            box->selectAll();
            QTest::keyClicks(box, texts[k]);
            QTest::keyClick(box, Qt::Key_Return); // on to the next box
        }
        test::click(d, "Command1");
    });
}

// Other windows, such as the main window, fail the cast and are not counted, so 0 means that no
// dialog is still showing.
int dialogsLeft() {
    int n = 0;
    for (QWidget* w : test::visibleTopLevelWindows())
        if (qobject_cast<QDialog*>(w))
            ++n;
    return n;
}

// Finds the action by its object name, so a changed menu caption does not break the tests.
QAction* menuItem(QDV& window, const char* name) {
    auto* action = window.findChild<QAction*>(QLatin1String(name));
    EXPECT_TRUE(action) << name;
    return action;
}

// The dialogs are queued in the order in which the run opens them, and the values read from them
// are checked after the menu action has returned. The locals captured by reference stay alive for
// that whole time.
TEST(EndToEndTest, NewAnalysisWithDirectMaAndPairwiseCpWeights) {
    Portfolio p;
    QDV window(p);
    test::ScriptedDialogs boxes;
    // The first reply becomes the company name checked in CompanyDest; the second is the number of
    // SBUs, which fixes the three rows used below.
    boxes.answerInput(QStringLiteral("ACME"));
    boxes.answerInput(QStringLiteral("3"));

    QStringList maCriteria, cpCriteria;
    QString maTable[3], cpWeights, cpCaption, coefficient, results[4];
    // Starts as true so that the EXPECT_FALSE further down fails if the "Form1" step never runs.
    bool okBeforeCalc = true;
    test::ModalDriver script;
    script.expect("SBUs", [](QDialog& d) {
        // The keys go to whatever has the focus, not to a named box. The three names end up in
        // three rows only if Return moves the focus on.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Alpha"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Beta"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Gamma"));
        test::click(d, "Befehl1");
    });
    // Market attractiveness: two criteria weighted directly 0.60 / 0.40.
    script.expect("Form9", [](QDialog& d) { test::click(d, "Command1"); });
    labels(script, {"Growth", "Size"});
    ratings(script, {{2, 4, 4}, {5, 5, 1}}, &maCriteria);
    // Command2 leads to the direct weights in "Form12"; the second half clicks Command1 here and
    // gets the paired comparison in "Form1".
    script.expect("Form11", [](QDialog& d) { test::click(d, "Command2"); });
    script.expect("Form12", [](QDialog& d) {
        child<QScrollBar>(d, "HScroll1_0")->setValue(60);
        child<QScrollBar>(d, "HScroll1_1")->setValue(40);
        test::click(d, "Command2");
    });
    script.expect("Form2", [&](QDialog& d) {
        // The labels must be read before the click that closes the table.
        maTable[0] = text(d, "Label1");
        maTable[1] = text(d, "Label2");
        maTable[2] = text(d, "Label3");
        test::click(d, "Command1");
    });
    // Competitive position: three criteria by paired comparison 3 / 5 / 3.
    script.expect("Form9", [&](QDialog& d) {
        cpCaption = d.windowTitle();
        // Sets the number of criteria to 3, which the three labels and three rating columns queued
        // next depend on.
        child<QScrollBar>(d, "HScroll1")->setValue(3);
        test::click(d, "Command1");
    });
    labels(script, {"Share", "Quality", "Price"});
    ratings(script, {{1, 2, 4}, {3, 3, 3}, {5, 1, 5}}, &cpCriteria);
    script.expect("Form11", [](QDialog& d) { test::click(d, "Command1"); });
    script.expect("Form1", [&](QDialog& d) {
        auto& f = static_cast<Form1&>(d);
        okBeforeCalc = f.okButton()->isEnabled();
        // Three criteria give three pairs: Share to Quality 3, Share to Price 5, Quality to Price
        // 3.
        slide(d, 0, 3);
        slide(d, 1, 5);
        slide(d, 2, 3);
        QTest::keyClick(f.slider(2), Qt::Key_Return); // runs the calculation
        // Read after Return on the last slider, since the coefficient comes from that calculation.
        coefficient = f.coefficient()->text();
        test::click(d, "Command3");
    });
    script.expect("Form2", [&](QDialog& d) {
        cpWeights = text(d, "Label2");
        test::click(d, "Command1");
    });
    script.expect("Form10", [](QDialog& d) {
        // The third slider is left alone, and its row shows up as 1.00 in the last column of the
        // results.
        slide(d, 0, 100);
        slide(d, 1, 50);
        test::click(d, "Command2");
    });
    script.expect("Form3", [&](QDialog& d) {
        for (int c = 0; c < 4; ++c)
            results[c] = text(d, QStringLiteral("Bezeichnung%1").arg(c + 1));
        test::click(d, "Command1");
    });
    // The script has to be armed before the action is triggered, because trigger() returns after
    // the modal dialogs have closed.
    script.arm();

    menuItem(window, "NewAnalysis")->trigger();

    EXPECT_TRUE(script.done()) << script.seen().join(", ").toStdString();
    EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(", ").toStdString();
    EXPECT_EQ(boxes.unexpected(), 0);

    EXPECT_EQ(maCriteria, (QStringList{"Growth", "Size"}));
    EXPECT_EQ(maTable[0], QStringLiteral("Growth\nSize"));
    EXPECT_EQ(maTable[1], QStringLiteral("0.60\n0.40"));
    // A rating is divided by the best rating of the same criterion: Growth 2 / 4 = 0.50, Size 5 /
    // 5 = 1.00.
    EXPECT_EQ(maTable[2], QStringLiteral("0.50\n1.00")) << "SBU 1: 2 of 4, 5 of 5";
    EXPECT_EQ(cpCaption, QStringLiteral("Competitive Position"));
    EXPECT_EQ(cpCriteria, (QStringList{"Share", "Quality", "Price"}));
    EXPECT_FALSE(okBeforeCalc);
    EXPECT_EQ(coefficient, QStringLiteral("0.019"));
    EXPECT_EQ(cpWeights, QStringLiteral("0.64\n0.26\n0.10"));
    ASSERT_EQ(boxes.messages().size(), 2);
    EXPECT_EQ(boxes.messages()[0].prompt,
              QStringLiteral("Ratio-scaled weights are:\r\n       0.64\r\n       0.26\r\n"
                             "       0.10\r\n"));
    EXPECT_EQ(boxes.messages()[1].prompt,
              QStringLiteral("Consistency of your paired comparison matrix = 0.02"));

    // MA: 0.6 x (0.5, 1, 1) + 0.4 x (1, 1, 0.2); CP: (0.637, 0.258, 0.105) x ratings.
    EXPECT_EQ(results[0], QStringLiteral("Alpha\nBeta\nGamma"));
    EXPECT_EQ(results[1], QStringLiteral("0.70\n1.00\n0.68"));
    // The CP ratings are scaled the same way. Alpha has Share 1/4, Quality 3/3 and Price 5/5:
    // 0.637 x 0.25 + 0.258 + 0.105 = 0.52. Beta has 2/4, 3/3 and 1/5: 0.319 + 0.258 + 0.021 =
    // 0.60.
    EXPECT_EQ(results[2], QStringLiteral("0.52\n0.60\n1.00"));
    EXPECT_EQ(results[3], QStringLiteral("100.00\n50.00\n1.00"));
    // The portfolio keeps the column with CR LF after each row, the last one included, while the
    // label shows plain line feeds and no trailing one.
    EXPECT_EQ(p.ResMAText, QStringLiteral("0.70\r\n1.00\r\n0.68\r\n"));
    EXPECT_EQ(p.CompanyDest, QStringLiteral("ACME"));
    EXPECT_EQ(p.MADone, 1);
    EXPECT_EQ(p.CPDone, 1);
    EXPECT_EQ(p.IVDone, 1);
    EXPECT_EQ(dialogsLeft(), 0);
}

// The first criterion is accepted and the second is left with Esc, so the test can tell what was
// stored before the cancel from what the cancel prevents.
TEST(EndToEndTest, EscInTheRatingsEndsTheRunWithNothingFurther) {
    Portfolio p;
    QDV window(p);
    test::ScriptedDialogs boxes;
    boxes.answerInput(QStringLiteral("ACME"));
    boxes.answerInput(QStringLiteral("2"));
    test::ModalDriver script;
    script.expect("SBUs", [](QDialog& d) { test::click(d, "Befehl1"); })
        .expect("Form9", [](QDialog& d) { test::click(d, "Command1"); })
        .expect("Form4", [](QDialog& d) { test::click(d, "Command1"); })
        .expect("Form6",
                [](QDialog& d) {
                    slide(d, 0, 4);
                    test::click(d, "Command2");
                })
        .expect("Form6", [](QDialog& d) {
            // Falls back to the dialog itself when no widget has the focus, so that the key press
            // always has a receiver.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d,
                            Qt::Key_Escape);
        });
    script.arm();
    menuItem(window, "NewAnalysis")->trigger();
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(", ").toStdString();
    EXPECT_TRUE(p.Cancelled);
    EXPECT_EQ(p.MADone, 0);
    // The rating accepted in the first "Form6" stays in the portfolio, although the run is
    // cancelled and MADone stays 0.
    EXPECT_EQ(p.MAValues(1, 1).toDouble(), 4.0);
    EXPECT_EQ(dialogsLeft(), 0);
}

TEST(EndToEndTest, MenuTableGivesWayToTheTableOfAReanalysis) {
    Portfolio p;
    // A finished analysis of one SBU is set up by hand; the indices count from 1.
    p.SbuCount = 1;
    p.SbuLabels(1) = QStringLiteral("Alpha");
    p.MAScore(1) = Value::number(0.5);
    p.CPScore(1) = Value::number(0.25);
    p.ImpValue(1) = Value::number(37);
    QDV window(p);
    test::ScriptedDialogs boxes;

    menuItem(window, "ResTab")->trigger();
    // QPointer turns null when the table is destroyed, so the later EXPECT_FALSE proves deletion
    // and not mere hiding.
    QPointer<Form3> menuTable = window.analysisCommands()->ui().modelessResults();
    ASSERT_TRUE(menuTable);
    EXPECT_TRUE(menuTable->isVisible());
    EXPECT_EQ(menuTable->column(4)->text(), QStringLiteral("37.00"));

    int start = 0, tables = 0;
    QString iv;
    test::ModalDriver script;
    script
        .expect("Form10",
                [&](QDialog& d) {
                    // Read before the slider moves: the dialog has to open at the stored
                    // importance, 37.
                    start = child<QScrollBar>(d, "HScroll1_0")->value();
                    slide(d, 0, 80);
                    test::click(d, "Command2");
                })
        .expect("Form3", [&](QDialog& d) {
            // Counted while the modal table is open. A result of 1 means that the table from the
            // menu is no longer visible beside it.
            tables = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("Form3") && w->isVisible())
                    ++tables;
            iv = text(d, "Bezeichnung4");
            test::click(d, "Command1");
        });
    script.arm();
    menuItem(window, "IV")->trigger();
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(", ").toStdString();
    EXPECT_EQ(start, 37);
    EXPECT_EQ(tables, 1);
    EXPECT_EQ(iv, QStringLiteral("80.00"));
    EXPECT_FALSE(menuTable);
    EXPECT_EQ(dialogsLeft(), 0);
}

} // namespace
} // namespace qdv::flow
