// SPDX-License-Identifier: MIT
#include "flow/QtAnalysisUi.h"
#include "output/Form2.h"
#include "output/Form3.h"
#include "support/ModalDriver.h"
#include "support/Windows.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qdv::output {

using namespace flow;

namespace {

// Counts by object name over the whole application, whichever object owns the table. A table that
// is closed but not yet deleted is hidden, so it doesn't count.
int visibleResultTables() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Form3") && w->isVisible())
            ++n;
    return n;
}

// Only the labels and the MA text vary between calls, so a refreshed table is recognised by
// columns 1 and 2. The texts end each line with CR LF, as the columns' sources do; the columns are
// expected to show plain line feeds and no final break.
void setResults(Portfolio& p, const QString& labels, const QString& ma) {
    p.ResLabelsText = labels;
    p.ResMAText = ma;
    p.ResCPText = QStringLiteral("0.25\r\n1.00\r\n");
    p.ResIVText = QStringLiteral("100.00\r\n1.00\r\n");
}

TEST(Form2Test, TwelveColumnsShowTheirLines) {
    Form2 d;
    CriteriaTableTexts t;
    // The spaces around Growth must survive: only the line break at the end of the whole text is
    // dropped, nothing is trimmed.
    t.criteria = QStringLiteral(" Growth \r\nSize\r\nShare\r\n");
    t.weights = QStringLiteral("0.33\r\n0.33\r\n0.33\r\n");
    // The first line carries the index, so swapped columns show up. The array counts from 0 and
    // sbuColumn from 1: column 10 shows sbus[9], which begins with 9.00.
    for (int a = 0; a < MaxSbus; ++a)
        t.sbus[a] = QStringLiteral("%1.00\r\n0.50\r\n1.00\r\n").arg(a);
    d.setTexts(t);
    EXPECT_EQ(d.criteriaColumn()->text(), QStringLiteral(" Growth \nSize\nShare"));
    EXPECT_EQ(d.weightsColumn()->text(), QStringLiteral("0.33\n0.33\n0.33"));
    // The object names don't run on with the columns: 1 to 9 end at Label11, while column 10 is
    // Label15. A lookup that computes the name from the number has to allow for this jump.
    EXPECT_EQ(d.sbuColumn(1)->objectName(), QStringLiteral("Label3"));
    EXPECT_EQ(d.sbuColumn(9)->objectName(), QStringLiteral("Label11"));
    EXPECT_EQ(d.sbuColumn(10)->objectName(), QStringLiteral("Label15"));
    EXPECT_EQ(d.sbuColumn(10)->text(), QStringLiteral("9.00\n0.50\n1.00"));
    // Line k of every column stands beside line k of the others.
    for (int a = 1; a <= MaxSbus; ++a) {
        EXPECT_EQ(d.sbuColumn(a)->geometry().top(), d.criteriaColumn()->geometry().top());
        EXPECT_EQ(d.sbuColumn(a)->height(), d.criteriaColumn()->height());
    }
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("Label16"))->text(),
              QStringLiteral("SBU / Brand / Market"));
}

TEST(Form3Test, EveryActivationCopiesTheResultsTexts) {
    // The dialog gets the portfolio once, at construction. The later texts reach it only because
    // it reads the portfolio again when activated.
    Portfolio p;
    setResults(p, QStringLiteral("Alpha\r\nBeta\r\n"), QStringLiteral("0.50\r\n1.00\r\n"));
    Form3 d(p);
    ASSERT_TRUE(test::showActive(d));
    EXPECT_EQ(d.column(1)->text(), QStringLiteral("Alpha\nBeta"));
    EXPECT_EQ(d.column(2)->text(), QStringLiteral("0.50\n1.00"));
    EXPECT_EQ(d.column(4)->text(), QStringLiteral("100.00\n1.00"));
    EXPECT_TRUE(d.column(2)->alignment() & Qt::AlignRight);
    EXPECT_TRUE(d.column(1)->alignment() & Qt::AlignLeft);

    // The user goes to another window and comes back after a rebuild.
    QWidget other;
    // Takes the activation away from the table, so that showing it again is a real change of
    // active window.
    ASSERT_TRUE(test::showActive(other));
    setResults(p, QStringLiteral("Gamma\r\n"), QStringLiteral("0.75\r\n"));
    // Puts the table in the corner, so that the position checked below tells whether it was
    // centred again.
    d.move(0, 0);
    ASSERT_TRUE(test::showActive(d));
    EXPECT_EQ(d.column(1)->text(), QStringLiteral("Gamma"));
    EXPECT_EQ(d.column(2)->text(), QStringLiteral("0.75"));
    EXPECT_NE(d.pos(), QPoint(0, 0)) << "centred again";
    d.done(0);
}

TEST(ResultsTableTest, MenuTableStaysOneWindowAndIsBroughtBackRefreshed) {
    Portfolio p;
    setResults(p, QStringLiteral("Alpha\r\n"), QStringLiteral("0.50\r\n"));
    {
        // The inner block destroys the interface before the last count, which checks that its open
        // table goes too.
        QtAnalysisUi ui;
        ui.showResultsModeless(p);
        // A QPointer becomes null when its object is deleted, so the test can watch the table's
        // end without touching freed memory.
        QPointer<Form3> first = ui.modelessResults();
        ASSERT_TRUE(first);
        EXPECT_TRUE(first->isVisible());
        EXPECT_FALSE(first->isModal());
        EXPECT_EQ(first->column(1)->text(), QStringLiteral("Alpha"));

        setResults(p, QStringLiteral("Beta\r\n"), QStringLiteral("0.25\r\n"));
        ui.showResultsModeless(p);
        EXPECT_EQ(ui.modelessResults(), first.data());
        EXPECT_EQ(visibleResultTables(), 1);
        EXPECT_EQ(first->column(1)->text(), QStringLiteral("Beta"));

        // OK unloads it; the command then opens a new one.
        first->okButton()->click();
        // Deferred deletions wait for the event loop, which doesn't run here, so they are
        // delivered by hand. Without this the pointer would still be set.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(first);
        ui.showResultsModeless(p);
        ASSERT_TRUE(ui.modelessResults());
        EXPECT_EQ(visibleResultTables(), 1);
    }
    // The interface takes an open table with it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(visibleResultTables(), 0);
}

TEST(ResultsTableTest, RunsModalTableReplacesAnOpenMenuTable) {
    Portfolio p;
    setResults(p, QStringLiteral("Alpha\r\nBeta\r\n"), QStringLiteral("0.50\r\n0.25\r\n"));
    QtAnalysisUi ui;
    ui.showResultsModeless(p);
    QPointer<Form3> menuTable = ui.modelessResults();
    ASSERT_TRUE(menuTable);

    // The handler only records what it sees while the table is open; the checks follow once the
    // modal call has returned.
    bool modal = false;
    int tables = 0;
    QString labels;
    test::ModalDriver script;
    script.expect(QStringLiteral("Form3"), [&](QDialog& d) {
        modal = d.isModal();
        tables = visibleResultTables();
        labels = static_cast<Form3&>(d).column(1)->text();
        // The click ends the modal loop. Without it showResultsModal would not return.
        test::click(d, "Command1");
    });
    // Must come before showResultsModal, which blocks until the dialog closes and leaves no later
    // chance to start the script.
    script.arm();
    ui.showResultsModal(p);
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(", ").toStdString();
    EXPECT_TRUE(modal);
    EXPECT_EQ(tables, 1) << "only the run's table is open";
    EXPECT_EQ(labels, QStringLiteral("Alpha\nBeta"));
    // No deferred deletions are delivered by hand here: the menu's table must be gone by the time
    // the modal call returns.
    EXPECT_FALSE(menuTable);
    EXPECT_EQ(ui.modelessResults(), nullptr);
    EXPECT_EQ(visibleResultTables(), 0);
}

} // namespace
} // namespace qdv::output
