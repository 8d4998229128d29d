// SPDX-License-Identifier: MIT
#include "output/PlotImage.h"

#include <QPainter>

namespace qdv::output {

// Keeps an off-screen image in step with a scene's drawing. image() compares the drawing's end
// with m_painted, the position reached last time, and paints just the newer operations, or calls
// rebuild() when the image is stale. setPixelRatio() and backgroundChanged() only raise m_stale.
// The scene is held by reference and must outlive this object.
PlotImage::PlotImage(const PlotScene& scene, QSize size)
    : m_scene(scene), m_size(size), m_background(scene.background()) {}

void PlotImage::setPixelRatio(qreal ratio) {
    if (!qFuzzyCompare(ratio, m_ratio)) {
        m_ratio = ratio;
        m_stale = true;
    }
}

void PlotImage::backgroundChanged() {
    if (m_scene.background() != m_background) {
        m_background = m_scene.background();
        m_stale = true;
    }
}

// After a clearing, the run and offset in m_painted refer to operations that are gone, so a
// different clear count forces a full repaint.
bool PlotImage::isStale() const {
    return m_stale || m_painted.clears != m_scene.drawing().end().clears;
}

const QImage& PlotImage::image() {
    if (isStale()) {
        rebuild();
    } else if (const PlotDrawing::Position end = m_scene.drawing().end(); end != m_painted) {
        QPainter painter(&m_image);
        paintAtPixelRatio(painter, m_ratio);
        m_scene.drawing().paintSince(painter, m_painted);
        m_painted = end;
    }
    return m_image;
}

void PlotImage::rebuild() {
    const QSize pixels(qRound(m_size.width() * m_ratio), qRound(m_size.height() * m_ratio));
    if (m_image.size() != pixels)
        m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_image.setDevicePixelRatio(m_ratio);
    {
        QPainter painter(&m_image);
        paintAtPixelRatio(painter, m_ratio);
        drawPlot(painter, m_scene, QRectF(QPointF(0, 0), QSizeF(m_size)),
                 PlotPart::Background | PlotPart::Drawing);
    }
    m_painted = m_scene.drawing().end();
    m_stale = false;
}

} // namespace qdv::output
