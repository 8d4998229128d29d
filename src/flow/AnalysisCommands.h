#pragma once

#include <QObject>

class QWidget;

// The commands of the "&Analysis" menu.

namespace qdv {

struct Portfolio;

class AnalysisCommands : public QObject {
    Q_OBJECT
public:
    AnalysisCommands(Portfolio& portfolio, QWidget* mainWindow);

    void newAnalysis();
    void reanalyzeMA();
    void reanalyzeCP();
    void reanalyzeIV();
    void resultsTable();

private:
    Portfolio& m_portfolio;
    QWidget* m_mainWindow;
};

} // namespace qdv
