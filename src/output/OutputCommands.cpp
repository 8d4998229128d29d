#include "output/OutputCommands.h"

#include "app/QDV.h"
#include "model/Portfolio.h"
#include "ui/Dialogs.h"

namespace qdv {

OutputCommands::OutputCommands(Portfolio& portfolio, QDV& window)
    : QObject(&window), m_portfolio(portfolio), m_window(window) {}

void OutputCommands::plot() { ui::beep(); }
void OutputCommands::showLegend() { ui::beep(); }
void OutputCommands::exportPlot() { ui::beep(); }
void OutputCommands::printResults() { ui::beep(); }
void OutputCommands::printPlot() { ui::beep(); }

} // namespace qdv
