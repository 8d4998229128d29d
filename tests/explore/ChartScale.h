// SPDX-License-Identifier: MIT
#pragma once

#include "explore/ChartWidget.h"

#include <QCoreApplication>
#include <QWidget>

// A chart window's chart at the scale of its design, for the checks of its
// pixels worked out in twips: the window is resized until the chart, which
// takes whatever room the window gains or loses, has its design size.

namespace qdv::test {

inline bool showAtDesignScale(QWidget& window, explore::ChartWidget& chart) {
    for (int tries = 0; tries < 4 && chart.size() != chart.designSize(); ++tries) {
        window.resize(window.size() + (chart.designSize() - chart.size()));
        QCoreApplication::processEvents();
    }
    return chart.size() == chart.designSize() && chart.scale() == 1.0 &&
           chart.shownRect() == QRect(QPoint(0, 0), chart.designSize());
}

} // namespace qdv::test
