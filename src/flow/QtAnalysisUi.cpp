// SPDX-License-Identifier: MIT
#include "flow/QtAnalysisUi.h"

#include "entry/Form4.h"
#include "entry/Form9.h"
#include "entry/SBUs.h"
#include "entry/SliderRowsDialog.h"
#include "output/Form2.h"
#include "output/Form3.h"
#include "ui/Dialogs.h"
#include "weighting/Form1.h"
#include "weighting/Form11.h"
#include "weighting/Form12.h"

namespace qdv::flow {

using entry::Form10;
using entry::Form4;
using entry::Form6;
using entry::Form9;
using entry::SBUs;
using output::CriteriaTableTexts;
using output::Form2;
using output::Form3;
using weighting::Form1;
using weighting::Form11;
using weighting::Form12;
using weighting::PairRows;
using weighting::PairwiseCalculator;
using weighting::PairwiseOutcome;
using weighting::PairwiseSetup;

// Answers the chain's questions with real dialogs. A step builds its dialog on the stack, fills it
// where needed, blocks in exec() and reads the answer before the dialog is destroyed. Where a step
// can be cancelled, cancelled() becomes nullopt or false; label, count and method steps return
// what the dialog holds however it was closed. Only the modeless results table lives on the heap,
// followed by a QPointer that turns null when the table is deleted.
QtAnalysisUi::QtAnalysisUi(QWidget* parent) : m_parent(parent) {}

QtAnalysisUi::~QtAnalysisUi() {
    // The table is created with m_parent, not with this object, so it would otherwise stay open.
    // If the parent has already destroyed it, the pointer is null and the delete does nothing.
    delete m_results.data();
}

Form3* QtAnalysisUi::modelessResults() const {
    // Null until the table is first opened and again once it is deleted, which happens in the
    // event loop after closing, not at the moment of closing.
    return m_results.data();
}

QString QtAnalysisUi::inputBox(const QString& prompt, const QString& title,
                               const QString& defaultText) {
    // The ui:: qualifier is needed: the bare name would find this method and call it without end.
    return ui::inputBox(prompt, title, defaultText);
}

void QtAnalysisUi::messageBox(const QString& prompt, int style, const QString& title) {
    ui::messageBox(prompt, style, title);
}

SbuRowTexts QtAnalysisUi::editSbuLabels(const SbuRowTexts& texts, int selectLength) {
    SBUs dialog(m_parent);
    dialog.setTexts(texts, selectLength);
    dialog.exec();
    return dialog.texts();
}

int QtAnalysisUi::chooseCriteriaCount(Group group, int initial) {
    Form9 dialog(m_parent);
    dialog.setGroup(group);
    dialog.setInitial(initial);
    dialog.exec();
    return dialog.count();
}

CriterionRowTexts QtAnalysisUi::editCriteriaLabels(const CriterionRowTexts& texts,
                                                   int selectLength) {
    Form4 dialog(m_parent);
    dialog.setTexts(texts, selectLength);
    dialog.exec();
    return dialog.texts();
}

std::optional<SbuRowPositions> QtAnalysisUi::enterCriteriaValues(const QString& criterion,
                                                                 const SbuRowTexts& rowLabels,
                                                                 const SbuRowPositions& start) {
    Form6 dialog(m_parent);
    dialog.setRowLabels(rowLabels);
    dialog.setCriterion(criterion);
    dialog.setPositions(start);
    dialog.exec();
    // The dialog's own flag decides, not the result of exec(). Positions are returned only when it
    // is not set.
    if (dialog.cancelled())
        return std::nullopt;
    return dialog.positions();
}

std::optional<SbuRowPositions> QtAnalysisUi::enterImportance(const SbuRowTexts& rowLabels,
                                                             const SbuRowPositions& start) {
    Form10 dialog(m_parent);
    dialog.setRowLabels(rowLabels);
    dialog.setPositions(start);
    dialog.exec();
    if (dialog.cancelled())
        return std::nullopt;
    return dialog.positions();
}

int QtAnalysisUi::chooseWeightMethod() {
    Form11 dialog(m_parent);
    dialog.exec();
    return dialog.method();
}

std::optional<CriterionRowPositions>
QtAnalysisUi::enterDirectWeights(const CriterionRowTexts& rowLabels,
                                 const CriterionRowPositions& start, int n) {
    Form12 dialog(m_parent);
    dialog.setRows(rowLabels, start, n);
    dialog.exec();
    if (dialog.cancelled())
        return std::nullopt;
    // OK has hidden the dialog; its positions are read before it goes.
    return dialog.positions();
}

bool QtAnalysisUi::comparePairs(const PairwiseSetup& setup, PairwiseCalculator& calculator) {
    // Captures the calculator by reference, which holds because the dialog, and the function with
    // it, is gone before this method returns.
    Form1 dialog(
        [&calculator](const PairRows& rows) {
            // calculate() has to run before advice() is read, since it is the call that renews the
            // advice. The outcome is built from the coefficient text alone and completed on the
            // next line.
            PairwiseOutcome outcome(calculator.calculate(rows));
            outcome.advice = calculator.advice();
            return outcome;
        },
        m_parent);
    dialog.setup(setup);
    dialog.exec();
    // Pressing Calc does not affect this answer; the dialog may be cancelled after any number of
    // calculations.
    return !dialog.cancelled();
}

void QtAnalysisUi::showCriteriaTable(const CriteriaTableTexts& texts) {
    Form2 dialog(m_parent);
    dialog.setTexts(texts);
    dialog.exec();
}

void QtAnalysisUi::showResultsModal(const Portfolio& portfolio) {
    // A table still open from the menu would stand beside this one with the
    // same texts; the run's own table replaces it.
    delete m_results.data();
    // Not kept in m_results, so modelessResults() gives null while this table is up.
    Form3 dialog(portfolio, m_parent);
    dialog.exec();
}

void QtAnalysisUi::showResultsModeless(const Portfolio& portfolio) {
    // An open table is reused, so repeating the command does not stack up windows.
    if (!m_results) {
        m_results = new Form3(portfolio, m_parent);
        m_results->setModal(false);
        // OK unloads the table.
        QObject::connect(m_results.data(), &QDialog::finished, m_results.data(),
                         &QObject::deleteLater);
    }
    // Needed for a reused table, which would otherwise still show the texts of its last refresh.
    m_results->refresh();
    m_results->show();
    // show() does nothing for a table already visible; raising and activating bring it out from
    // behind other windows.
    m_results->raise();
    m_results->activateWindow();
}

} // namespace qdv::flow
