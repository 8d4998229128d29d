#include "flow/AnalysisCommands.h"

#include "model/Portfolio.h"
#include "ui/Dialogs.h"

#include <QWidget>

namespace qdv {

AnalysisCommands::AnalysisCommands(Portfolio& portfolio, QWidget* mainWindow)
    : QObject(mainWindow), m_portfolio(portfolio), m_mainWindow(mainWindow) {}

void AnalysisCommands::newAnalysis() {
    ui::beep();
}
void AnalysisCommands::reanalyzeMA() {
    ui::beep();
}
void AnalysisCommands::reanalyzeCP() {
    ui::beep();
}
void AnalysisCommands::reanalyzeIV() {
    ui::beep();
}
void AnalysisCommands::resultsTable() {
    ui::beep();
}

} // namespace qdv
