// SPDX-License-Identifier: MIT
#include "explore/ChartWidget.h"

#include <QPainter>

namespace qdv::explore {

using output::drawPlot;
using output::PlotPart;
using output::PlotScene;

ChartWidget::ChartWidget(const PlotScene& scene, QSize size, QWidget* parent)
    : QWidget(parent), m_scene(scene), m_image(scene, size) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_image.setPixelRatio(devicePixelRatioF());
}

const QImage& ChartWidget::image() const {
    return m_image.image();
}

void ChartWidget::backgroundChanged() {
    m_image.backgroundChanged();
}

void ChartWidget::paintEvent(QPaintEvent*) {
    m_image.setPixelRatio(devicePixelRatioF());
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_image.image());
    drawPlot(painter, m_scene, QRectF(rect()), PlotPart::Labels);
}

} // namespace qdv::explore
