#pragma once

#include <QObject>

// The "&Load Data" and "&Save Data" commands.

namespace qdv {

struct Portfolio;
class QDV;

class FileCommands : public QObject {
    Q_OBJECT
public:
    FileCommands(Portfolio& portfolio, QDV& window);

    void loadData();
    void saveData();

private:
    Portfolio& m_portfolio;
    QDV& m_window;
};

} // namespace qdv
