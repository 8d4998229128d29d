// SPDX-License-Identifier: MIT
// The pairwise dialog's consistency ratio, the judgement to revise and the
// button that takes the focus to it: first with a scripted calculation, then
// through the analysis chain with the real calculation behind Calc.

#include "flow/AnalysisFlow.h"
#include "flow/QtAnalysisUi.h"
#include "model/NumberFormat.h"
#include "support/ModalDriver.h"
#include "support/ScriptedDialogs.h"
#include "support/Windows.h"
#include "weighting/Form1.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace qdv::weighting {

using namespace flow;

namespace {

// These strings are written by hand and just have to come out of the dialog unchanged. The last
// number is the pair, counted from 1, while the dialog counts its rows from 0: pair 3 is
// slider(2), first(2) and second(2). No suggestion is given, so that member stays empty.
const ConsistencyAdvice kRevise{QStringLiteral("CR = 0.25 (revise: above 0.10)"),
                                QStringLiteral("Most inconsistent: Size vs R&D: 1/3, consistent "
                                               "about 2"),
                                3};
// Pair 0 stands for no judgement to revise; the line is then empty and "&Go to pair" is disabled.
const ConsistencyAdvice kAcceptable{QStringLiteral("CR = 0.03 (acceptable)"), QString(), 0};

// Answers each Calc with the next outcome.
struct Outcomes {
    // Used up in order, one for each Calc. A test that presses Calc once more than it has outcomes
    // makes at() throw, so add an outcome before adding a press.
    std::vector<PairwiseOutcome> next;
    int calls = 0;
    Form1::Calculation function() {
        // The rows are ignored, so the answer does not depend on the judgements set. The lambda
        // holds this: the Outcomes must not move and must outlive the form, so declare it before
        // the Form1.
        return [this](const PairRows&) { return next.at(std::size_t(calls++)); };
    }
};

// Three criteria make 3 * 2 / 2 = 3 pairs, in the order (1,2), (1,3), (2,3). The slots from index
// 3 on keep the text "not used".
PairwiseSetup threeCriteria() {
    PairwiseSetup s;
    s.pairs = 3;
    s.first.fill(QStringLiteral("not used"));
    s.second.fill(QStringLiteral("not used"));
    s.first[0] = QStringLiteral("Growth");
    s.second[0] = QStringLiteral("Size");
    s.first[1] = QStringLiteral("Growth");
    s.second[1] = QStringLiteral("R&D");
    s.first[2] = QStringLiteral("Size");
    s.second[2] = QStringLiteral("R&D");
    // A row is the chosen option and the slider position. {true, 3} is Growth 3 times Size, and
    // {false, 3} turns the pair round: R&D 3 times Size, a judgement of 1/3.
    s.rows[0] = {true, 3};
    s.rows[1] = {true, 5};
    s.rows[2] = {false, 3};
    return s;
}

TEST(Form1Advice, EmptyUntilTheFirstCalculationThenRefreshedWithTheCoefficient) {
    Outcomes calc;
    // The order matters: the first outcome fills the line and enables the button, so that the
    // acceptable one after it can show both being reset.
    calc.next = {{QStringLiteral("0.147"), kRevise}, {QStringLiteral("0.019"), kAcceptable}};
    Form1 d(calc.function());
    d.setup(threeCriteria());
    EXPECT_TRUE(d.ratio()->text().isEmpty());
    EXPECT_TRUE(d.mostInconsistent()->text().isEmpty());
    EXPECT_FALSE(d.goToPairButton()->isEnabled());
    EXPECT_EQ(d.goToPairButton()->text(), QStringLiteral("&Go to pair"));

    d.calcButton()->click();
    EXPECT_EQ(d.coefficient()->text(), QStringLiteral("0.147"));
    EXPECT_EQ(d.ratio()->text(), kRevise.ratio);
    EXPECT_EQ(d.mostInconsistent()->text(), kRevise.mostInconsistent);
    EXPECT_TRUE(d.goToPairButton()->isEnabled());
    // Read out as they are shown: plain text, so "R&D" keeps its ampersand.
    for (QLabel* l : {d.ratio(), d.mostInconsistent()}) {
        EXPECT_EQ(l->textFormat(), Qt::PlainText);
        EXPECT_EQ(l->accessibleName(), l->text());
    }

    // A slider move leaves the ratio of the last calculation standing; the
    // line no longer names a judgement that has changed, and asks for Calc.
    d.slider(2)->setValue(4);
    // Pair 3 was set up at position 3, so 4 is a real move; setting 3 again would emit no
    // valueChanged().
    EXPECT_EQ(d.ratio()->text(), kRevise.ratio);
    EXPECT_EQ(d.mostInconsistent()->text(),
              QStringLiteral("Most inconsistent: press Calc after a change"));
    EXPECT_EQ(d.mostInconsistent()->accessibleName(), d.mostInconsistent()->text());
    EXPECT_FALSE(d.goToPairButton()->isEnabled());
    EXPECT_FALSE(d.useSuggestionButton()->isEnabled());

    d.calcButton()->click();
    EXPECT_EQ(d.coefficient()->text(), QStringLiteral("0.019"));
    EXPECT_EQ(d.ratio()->text(), kAcceptable.ratio);
    EXPECT_EQ(d.ratio()->accessibleName(), kAcceptable.ratio);
    EXPECT_TRUE(d.mostInconsistent()->text().isEmpty());
    // The accessible name has to be emptied with the text, or a screen reader would go on reading
    // the old advice.
    EXPECT_TRUE(d.mostInconsistent()->accessibleName().isEmpty());
    EXPECT_FALSE(d.goToPairButton()->isEnabled());
}

TEST(Form1Advice, GoToPairFocusesThatSliderAndChangesNothing) {
    Outcomes calc;
    calc.next = {{QStringLiteral("0.147"), kRevise}};
    Form1 d(calc.function());
    d.setup(threeCriteria());
    // QApplication::focusWidget() gives a widget of the active window, so the focus checks below
    // need the dialog shown and active first.
    ASSERT_TRUE(test::showActive(d));
    d.calcButton()->click();
    const PairRows before = d.rows();

    d.goToPairButton()->click();
    EXPECT_EQ(QApplication::focusWidget(), d.slider(2));
    // By keyboard: Tab reaches it after OK, Space presses it, and Enter on
    // it still runs the calculation, as everywhere in the dialog.
    EXPECT_EQ(test::tabChain(d, d.calcButton(), 2), (QStringList{"Command3", "Command4"}));
    QTest::keyClick(d.goToPairButton(), Qt::Key_Space);
    EXPECT_EQ(QApplication::focusWidget(), d.slider(2));
    d.goToPairButton()->setFocus();
    // The first Calc used the one outcome scripted above. Enter runs a second, which would throw
    // without this.
    calc.next.push_back({QStringLiteral("0.147"), kRevise});
    QTest::keyClick(d.goToPairButton(), Qt::Key_Return);
    EXPECT_EQ(calc.calls, 2);

    const PairRows after = d.rows();
    // Compares all MaxPairs rows, not just the three in use, so a change to an unused row is
    // noticed too.
    for (int row = 0; row < MaxPairs; ++row) {
        EXPECT_EQ(after[std::size_t(row)].position, before[std::size_t(row)].position) << row;
        EXPECT_EQ(after[std::size_t(row)].firstSelected, before[std::size_t(row)].firstSelected)
            << row;
    }
    EXPECT_TRUE(d.okButton()->isEnabled());
    d.done(0);
}

TEST(Form1Advice, StripSitsBelowTheButtonsWithinTheDialog) {
    // An empty calculation will do, because Calc is not pressed in this test.
    Form1 d({});
    const QRect frame = d.findChild<QGroupBox*>(QStringLiteral("Frame2"))->geometry();
    EXPECT_EQ(frame, ui::twipsRect(3960, 5880, 2520, 780));
    // The left edge is 10200 - 240 - 1215 = 8745 twips, which leaves 240 between OK and the right
    // edge of the dialog.
    EXPECT_EQ(d.okButton()->geometry(), ui::twipsRect(10200 - 240 - 1215, 6120, 1215, 375));
    EXPECT_EQ(d.width(), ui::twips(10200));
    int lowest = 0;
    for (QWidget* w : d.findChildren<QWidget*>()) {
        // findChildren() also goes down into the frames, where a geometry is relative to the
        // frame. Direct children share the dialog's coordinates and can be compared. The four
        // strip widgets are left out because they are measured against the result.
        if (w->parentWidget() == &d && w != d.ratio() && w != d.mostInconsistent() &&
            w != d.goToPairButton() && w != d.useSuggestionButton())
            lowest = std::max(lowest, w->geometry().bottom());
    }
    // In twips the frame ends at 5880 + 780 = 6660 and OK at 6120 + 375 = 6495, so the frame
    // reaches lower than the button.
    EXPECT_EQ(lowest, frame.bottom());
    // The casts give the list a single element type; QLabel* and QPushButton* mixed would not
    // compile here.
    for (QWidget* w :
         {static_cast<QWidget*>(d.ratio()), static_cast<QWidget*>(d.mostInconsistent()),
          static_cast<QWidget*>(d.goToPairButton()),
          static_cast<QWidget*>(d.useSuggestionButton())}) {
        SCOPED_TRACE(w->objectName().toStdString());
        // QRect::bottom() is the last pixel row inside the rectangle, so a strip widget may start
        // on the very next one.
        EXPECT_GT(w->geometry().top(), lowest);
        EXPECT_TRUE(d.rect().contains(w->geometry()));
    }
    EXPECT_FALSE(d.mostInconsistent()->geometry().intersects(d.goToPairButton()->geometry()));
    // "&Use suggestion" beside "&Go to pair", clear of the line and of it.
    const QRect use = d.useSuggestionButton()->geometry();
    EXPECT_EQ(use.top(), d.goToPairButton()->geometry().top());
    EXPECT_LT(use.right(), d.goToPairButton()->geometry().left());
    EXPECT_FALSE(d.mostInconsistent()->geometry().intersects(use));
}

TEST(Form1Advice, UseSuggestionSetsThePairToItsConsistentValueForTheNextCalc) {
    // "consistent about 1/2": the other criterion, position 2; "about 4":
    // the first, position 4; "about 1": position 1, the option as it was.
    const struct {
        const char* shown;
        JudgementSetting suggestion;
        // Whether the first option is checked afterwards. It differs from the suggestion in the
        // last case: {true, 1} leaves Option2 checked, since position 1 means equal importance
        // under either option.
        bool firstAfter;
    } cases[] = {
        {"1/2", {false, 2}, false},
        {"4", {true, 4}, true},
        {"1", {true, 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        Outcomes calc;
        // The text shown and the setting applied are separate members, so they have to be kept in
        // step by hand when a case is added.
        const ConsistencyAdvice advice{
            kRevise.ratio,
            QStringLiteral("Most inconsistent: Size vs R&D: 1/3, consistent about ") +
                QLatin1String(c.shown),
            3, c.suggestion};
        // The second outcome is for the Enter on the slider at the end of the loop body.
        calc.next = {{QStringLiteral("0.147"), advice}, {QStringLiteral("0.000"), kAcceptable}};
        Form1 d(calc.function());
        d.setup(threeCriteria()); // pair 3 at 1/3: Option2, position 3
        ASSERT_TRUE(test::showActive(d));
        EXPECT_FALSE(d.useSuggestionButton()->isEnabled());
        EXPECT_EQ(d.useSuggestionButton()->text(), QStringLiteral("&Use suggestion"));
        d.calcButton()->click();
        ASSERT_TRUE(d.useSuggestionButton()->isEnabled());
        EXPECT_EQ(d.useSuggestionButton()->accessibleDescription(), advice.mostInconsistent);

        // By keyboard: Tab reaches it after "&Go to pair", Space presses it.
        EXPECT_EQ(test::tabChain(d, d.goToPairButton(), 1), QStringList{"Command5"});
        QTest::keyClick(d.useSuggestionButton(), Qt::Key_Space);
        EXPECT_EQ(d.first(2)->isChecked(), c.firstAfter);
        EXPECT_EQ(d.second(2)->isChecked(), !c.firstAfter);
        // The suggested positions 2, 4 and 1 all differ from the 3 set up, so the slider really
        // moves in each case. The checks below on OK and on the line depend on that.
        EXPECT_EQ(d.slider(2)->value(), c.suggestion.position);
        EXPECT_EQ(QApplication::focusWidget(), d.slider(2));
        // A move like any other: OK waits for Calc, the line asks for it.
        EXPECT_FALSE(d.okButton()->isEnabled());
        EXPECT_EQ(d.mostInconsistent()->text(),
                  QStringLiteral("Most inconsistent: press Calc after a change"));
        EXPECT_FALSE(d.useSuggestionButton()->isEnabled());
        // The other pairs are as they were.
        EXPECT_TRUE(d.first(0)->isChecked());
        EXPECT_EQ(d.slider(0)->value(), 3);
        EXPECT_EQ(d.slider(1)->value(), 5);

        QTest::keyClick(d.slider(2), Qt::Key_Return); // Calc, as usual
        EXPECT_EQ(calc.calls, 2);
        EXPECT_TRUE(d.okButton()->isEnabled());
        EXPECT_TRUE(d.mostInconsistent()->text().isEmpty());
        d.done(0);
    }
}

TEST(Form1Advice, ChoosingTheOtherCriterionAlsoAsksForCalc) {
    Outcomes calc;
    calc.next = {{QStringLiteral("0.147"), kRevise}};
    Form1 d(calc.function());
    d.setup(threeCriteria());
    d.calcButton()->click();
    // Turns pair 3 from 1/3 to 3 without moving its slider. setChecked() emits toggled() but not
    // clicked(), so the line has to follow the state of the option, however it was changed.
    d.first(2)->setChecked(true);
    EXPECT_EQ(d.mostInconsistent()->text(),
              QStringLiteral("Most inconsistent: press Calc after a change"));
    EXPECT_TRUE(d.okButton()->isEnabled()) << "an option alone leaves OK as it was";
    EXPECT_FALSE(d.goToPairButton()->isEnabled());
}

// Through the chain: a reanalysis of the competitive position with four
// criteria whose weights would be 8 : 4 : 2 : 1.
void slide(QScrollBar* s, int value) {
    // Sets the value by keys, as a user would. Home goes to the minimum, then each Right adds one
    // step: from a minimum of 1, the value 4 takes three. This counts on a single step of 1 and a
    // value within the range.
    s->setFocus();
    QTest::keyClick(s, Qt::Key_Home);
    for (int v = s->minimum(); v < value; ++v)
        QTest::keyClick(s, Qt::Key_Right);
}

// A reanalysis of the competitive position of two SBUs with these criteria,
// through the real dialogs, each pressed on as it comes; `pairwise` plays
// the pairwise dialog and ends it.
void reanalyzeCP(Portfolio& p, const QStringList& criteria,
                 const std::function<void(Form1&)>& pairwise) {
    p.SbuCount = 2;
    p.MADone = 1;
    p.CPCount = qint16(criteria.size());
    for (int k = 1; k <= criteria.size(); ++k)
        p.CPLabels(k) = criteria[k - 1];
    QtAnalysisUi ui;
    AnalysisFlow flow(p, ui);
    test::ModalDriver script;
    script.expect("Form9", [](QDialog& d) { test::click(d, "Command1"); })
        .expect("Form4", [](QDialog& d) { test::click(d, "Command1"); });
    for (int k = 0; k < criteria.size(); ++k)
        script.expect("Form6", [](QDialog& d) { test::click(d, "Command2"); });
    script.expect("Form11", [](QDialog& d) { test::click(d, "Command1"); })
        .expect("Form1", [&](QDialog& d) { pairwise(static_cast<Form1&>(d)); })
        .expect("Form2", [](QDialog& d) { test::click(d, "Command1"); })
        .expect("Form3", [](QDialog& d) { test::click(d, "Command1"); });
    script.arm();
    flow.reanalyzeCP();
    EXPECT_TRUE(script.done()) << script.seen().join(", ").toStdString();
    EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(", ").toStdString();
}

TEST(Form1Advice, RefreshedByEachCalculationOfTheRealDialog) {
    Portfolio p;
    test::ScriptedDialogs boxes;
    struct Seen {
        QString ratio, advice;
        bool canGo = false;
        QString focus;
    };
    Seen inconsistent, mended;
    PairRows shownAfterGoing;
    reanalyzeCP(p, {"Growth", "Size", "Share", "Risk"}, [&](Form1& d) {
        const int positions[] = {2, 4, 8, 2, 4, 2};
        for (int row = 0; row < 6; ++row)
            slide(d.slider(row), positions[row]);
        d.second(2)->click(); // Risk judged 8 times Growth
        QTest::keyClick(d.slider(5), Qt::Key_Return);
        inconsistent = {d.ratio()->text(), d.mostInconsistent()->text(),
                        d.goToPairButton()->isEnabled(), QString()};
        d.goToPairButton()->click();
        QWidget* focus = QApplication::focusWidget();
        inconsistent.focus = focus ? focus->objectName() : QString();
        shownAfterGoing = d.rows();
        // Mend it where the focus now is, and calculate again.
        d.first(2)->click();
        QTest::keyClick(d.slider(2), Qt::Key_Return);
        mended = {d.ratio()->text(), d.mostInconsistent()->text(), d.goToPairButton()->isEnabled(),
                  QString()};
        test::click(d, "Command3");
    });

    EXPECT_EQ(inconsistent.ratio, QStringLiteral("CR = 1.01 (revise: above 0.10)"));
    EXPECT_EQ(inconsistent.advice,
              QStringLiteral("Most inconsistent: Growth vs Risk: 1/8, consistent about 1/2"));
    EXPECT_TRUE(inconsistent.canGo);
    EXPECT_EQ(inconsistent.focus, QStringLiteral("HScroll1_2"));
    EXPECT_FALSE(shownAfterGoing[2].firstSelected);
    EXPECT_EQ(shownAfterGoing[2].position, 8);

    EXPECT_EQ(mended.ratio, QStringLiteral("CR = 0.00 (acceptable)"));
    EXPECT_TRUE(mended.advice.isEmpty());
    EXPECT_FALSE(mended.canGo);
    EXPECT_EQ(p.CPPair(3), Value::single(8.0f));
    EXPECT_EQ(p.CPDir(3), Value::truth(true));
    EXPECT_EQ(boxes.messages().size(), 4);
}

} // namespace
} // namespace qdv::weighting

namespace qdv::weighting {
namespace {

TEST(Form1Advice, UseSuggestionThroughTheChainStoresTheMendedJudgement) {
    Portfolio p;
    test::ScriptedDialogs boxes;
    QString before, advice, after;
    reanalyzeCP(p, {"Growth", "Size", "R&D"}, [&](Form1& d) {
        const int positions[] = {3, 5, 3};
        for (int row = 0; row < 3; ++row)
            slide(d.slider(row), positions[row]);
        d.second(2)->click(); // R&D judged 3 times Size
        QTest::keyClick(d.slider(2), Qt::Key_Return);
        before = d.coefficient()->text();
        advice = d.mostInconsistent()->text();
        test::click(d, "Command5"); // Use suggestion
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        after = d.coefficient()->text();
        test::click(d, "Command3");
    });

    // 3, 5 and 1/3 imply 5, 3 and 1/2 (weights 0.651, 0.127, 0.222); 1/3 is
    // the one step from its own.
    EXPECT_EQ(before, QStringLiteral("0.147"));
    EXPECT_EQ(advice, QStringLiteral("Most inconsistent: Size vs R&D: 1/3, consistent about 1/2"));
    // With 1/2 the weights are 0.656, 0.146 and 0.196, lambda 3.163: 0.082.
    EXPECT_NEAR(val(after), 0.0816, 0.002) << after.toStdString();
    EXPECT_EQ(p.CPDir(3), Value::truth(false));
    EXPECT_EQ(p.CPPair(3), Value::single(0.5f));
}

} // namespace
} // namespace qdv::weighting

namespace qdv::weighting {
namespace {

// Three criteria judged 9, 9 and 9 (CR 0.48): the advice names a judgement
// that its suggestion moves, and using it lowers the ratio. By hand, for
// three criteria lambda = 1 + x + 1 / x with x = (a12 a23 / a13)^(1/3): 9, 9
// and 9 give x = 9^(1/3) = 2.080, lambda 3.561, coefficient 0.280, CR 0.483;
// with 4 for k1 vs k2, x = 4^(1/3) = 1.587, lambda 3.217, coefficient 0.109,
// CR 0.187. The iteration stops within 0.001 of the weights, so the ratios
// shown may differ from these by their rounding and 0.002 / 0.58.
TEST(Form1Advice, NineNineNineNamesAJudgementThatTheSuggestionMends) {
    Portfolio p;
    test::ScriptedDialogs boxes;
    QString before, ratio, advice, after, afterRatio;
    int moved = 0;
    reanalyzeCP(p, {"k1", "k2", "k3"}, [&](Form1& d) {
        for (int row = 0; row < 3; ++row)
            slide(d.slider(row), 9);
        QTest::keyClick(d.slider(2), Qt::Key_Return);
        before = d.coefficient()->text();
        ratio = d.ratio()->text();
        advice = d.mostInconsistent()->text();
        test::click(d, "Command5"); // Use suggestion
        moved = d.slider(0)->value();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        after = d.coefficient()->text();
        afterRatio = d.ratio()->text();
        test::click(d, "Command3");
    });

    EXPECT_NEAR(val(before), 0.280, 0.002) << before.toStdString();
    EXPECT_TRUE(ratio.startsWith(u"CR = ") && ratio.endsWith(u" (revise: above 0.10)"));
    EXPECT_NEAR(val(ratio.mid(5)), 0.483, 0.01) << ratio.toStdString();
    EXPECT_EQ(advice, QStringLiteral("Most inconsistent: k1 vs k2: 9, consistent about 4"));
    EXPECT_EQ(moved, 4);
    EXPECT_NEAR(val(after), 0.109, 0.002) << after.toStdString();
    EXPECT_NEAR(val(afterRatio.mid(5)), 0.187, 0.01) << afterRatio.toStdString();
    EXPECT_EQ(p.CPPair(1), Value::single(4.0f));
}

} // namespace
} // namespace qdv::weighting
