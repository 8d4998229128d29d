// SPDX-License-Identifier: MIT
#pragma once

#include "flow/AnalysisFlow.h"
#include "flow/QtAnalysisUi.h"

#include <QObject>

class QWidget;

// The commands of the "&Analysis" menu: the analysis chain on the real dialogs.

namespace qdv {
struct Portfolio;
}

namespace qdv::flow {

class AnalysisCommands : public QObject {
    Q_OBJECT
public:
    AnalysisCommands(Portfolio& portfolio, QWidget* mainWindow);

    void newAnalysis();
    void reanalyzeMA();
    void reanalyzeCP();
    void reanalyzeIV();
    void resultsTable();

    QtAnalysisUi& ui() { return m_ui; }
    // See AnalysisFlow::setStepListener.
    void setStepListener(AnalysisFlow::StepListener listener);

private:
    QtAnalysisUi m_ui;
    AnalysisFlow m_flow;
};

} // namespace qdv::flow
