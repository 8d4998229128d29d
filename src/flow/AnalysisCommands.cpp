// SPDX-License-Identifier: MIT
#include "flow/AnalysisCommands.h"

#include "model/Portfolio.h"

#include <QWidget>

#include <utility>

namespace qdv::flow {

// Forwards each menu command to a single AnalysisFlow that works on the real dialogs over the main
// window. m_ui is declared before m_flow, so it exists when the flow takes its reference and is
// destroyed after it.
AnalysisCommands::AnalysisCommands(Portfolio& portfolio, QWidget* mainWindow)
    : QObject(mainWindow), m_ui(mainWindow), m_flow(portfolio, m_ui) {}

void AnalysisCommands::newAnalysis() {
    m_flow.newAnalysis();
}
void AnalysisCommands::reanalyzeMA() {
    m_flow.reanalyzeMA();
}
void AnalysisCommands::reanalyzeCP() {
    m_flow.reanalyzeCP();
}
void AnalysisCommands::reanalyzeIV() {
    m_flow.reanalyzeIV();
}
void AnalysisCommands::resultsTable() {
    m_flow.resultsTable();
}

void AnalysisCommands::setStepListener(AnalysisFlow::StepListener listener) {
    m_flow.setStepListener(std::move(listener));
}

} // namespace qdv::flow
