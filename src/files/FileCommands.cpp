#include "files/FileCommands.h"

#include "app/QDV.h"
#include "model/Portfolio.h"
#include "ui/Dialogs.h"

namespace qdv {

FileCommands::FileCommands(Portfolio& portfolio, QDV& window)
    : QObject(&window), m_portfolio(portfolio), m_window(window) {}

void FileCommands::loadData() { ui::beep(); }
void FileCommands::saveData() { ui::beep(); }

} // namespace qdv
