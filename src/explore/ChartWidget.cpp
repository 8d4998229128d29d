// SPDX-License-Identifier: MIT
#include "explore/ChartWidget.h"

#include <QPainter>
#include <QSplitter>

#include <algorithm>
#include <cmath>

namespace qdv::explore {

using output::drawPlot;
using output::PlotPart;
using output::PlotScene;

// Shares window room between a chart and its neighbours, and shows a plot scene scaled to fit its
// widget. A resize runs fit(), which sets the shown rectangle and the scale; painting then asks
// for an image at that scale, centres it and draws the labels over it. Callers that choose scene
// fonts through sceneFont() need to do so again after scaleChanged, since its result depends on
// the scale.
void shareChartRoom(QSplitter* beside, QSplitter* above, const QSize& size) {
    const QWidget* side = beside->widget(1);
    // The side gets at most half the width, but never less than its minimum. A hint of 500 in a
    // width of 800 gives 400. The inner max keeps the upper bound from falling below the lower
    // one, which std::clamp requires.
    const int width = std::clamp(side->sizeHint().width(), side->minimumSizeHint().width(),
                                 std::max(side->minimumSizeHint().width(), size.width() / 2));
    beside->setSizes({std::max(1, size.width() - width), width});
    const QWidget* under = above->widget(1);
    const int height = std::clamp(under->sizeHint().height(), under->minimumSizeHint().height(),
                                  std::max(under->minimumSizeHint().height(), size.height() / 3));
    above->setSizes({std::max(1, size.height() - height), height});
}

// The growing widget must be added first: the stretch factors go by index, and shareChartRoom()
// expects the other one at index 1.
QSplitter* chartSplitter(Qt::Orientation orientation, const QString& name, QWidget* growing,
                         QWidget* other, QWidget* parent) {
    auto* splitter = new QSplitter(orientation, parent);
    splitter->setObjectName(name);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(growing);
    splitter->addWidget(other);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    return splitter;
}

ChartWidget::ChartWidget(const PlotScene& scene, QSize designSize, QWidget* parent)
    : QWidget(parent), m_scene(scene), m_design(designSize), m_shown(QPoint(0, 0), designSize),
      m_image(scene, designSize) {
    // Qt no longer clears the background, so paintEvent() must cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_image.setPixelRatio(devicePixelRatioF());
}

const QImage& ChartWidget::image() const {
    // Set on each call, as both factors can change: a device ratio of 2 at scale 1.5 needs 3.
    m_image.setPixelRatio(devicePixelRatioF() * m_scale);
    return m_image.image();
}

void ChartWidget::backgroundChanged() {
    m_image.backgroundChanged();
}

QSize ChartWidget::minimumSizeHint() const {
    return QSize(int(std::ceil(m_design.width() * SmallestScale)),
                 int(std::ceil(m_design.height() * SmallestScale)));
}

QFont ChartWidget::sceneFont(const QFont& font) const {
    QFont scene = font;
    const double pixels =
        font.pixelSize() > 0 ? double(font.pixelSize()) : font.pointSizeF() * 96.0 / 72.0;
    // Dividing cancels the painter's scaling: 9 points are 12 pixels, which at scale 0.75 become
    // 16 in the scene.
    scene.setPixelSize(std::max(1, int(std::lround(pixels / m_scale))));
    return scene;
}

void ChartWidget::fit() {
    if (m_design.isEmpty())
        return;
    // Whole pixels across, so that the image meets the screen's pixels one
    // to one; the height follows the scene's aspect ratio.
    const double fits =
        std::min(double(width()) / m_design.width(), double(height()) / m_design.height());
    // A 576 x 428 design in 700 x 500 fits at about 1.168, so 672 pixels across, scale 1.1667 and
    // 499 down.
    const int across = std::max(1, int(std::floor(m_design.width() * fits)));
    const double scale = double(across) / m_design.width();
    const int down =
        std::clamp(int(std::lround(m_design.height() * scale)), 1, std::max(1, height()));
    m_shown = QRect(QPoint((width() - across) / 2, (height() - down) / 2), QSize(across, down));
    if (std::fabs(scale - m_scale) > 1e-9) {
        // Updated before the signal, so receivers calling sceneFont() get the new scale.
        m_scale = scale;
        emit scaleChanged(scale);
    }
}

void ChartWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fit();
}

void ChartWidget::paintEvent(QPaintEvent*) {
    const QImage& shown = image();
    const qreal ratio = devicePixelRatioF();
    QPainter painter(this);
    // The room the scene leaves, in its background, so that the chart reads
    // as one area; the image need not end on a logical pixel.
    const QRectF area(QPointF(m_shown.topLeft()), QSizeF(shown.size()) / ratio);
    painter.fillRect(rect(), m_scene.background());
    painter.drawImage(area, shown, QRectF(shown.rect()));
    // From here on, coordinates are the scene's design pixels, so this must follow the fill and
    // the image, which use widget coordinates.
    painter.translate(m_shown.topLeft());
    painter.scale(m_scale, m_scale);
    drawPlot(painter, m_scene, QRectF(QPointF(0, 0), QSizeF(m_design)), PlotPart::Labels);
}

} // namespace qdv::explore
