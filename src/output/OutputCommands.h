#pragma once

#include <QObject>

// The commands of the "&Plot" and "&Print" menus.

namespace qdv {

struct Portfolio;
class QDV;

class OutputCommands : public QObject {
    Q_OBJECT
public:
    OutputCommands(Portfolio& portfolio, QDV& window);

    void plot(); // called only with SbuCount not 0
    void showLegend();
    void exportPlot();
    void printResults();
    void printPlot();

private:
    Portfolio& m_portfolio;
    QDV& m_window;
};

} // namespace qdv
