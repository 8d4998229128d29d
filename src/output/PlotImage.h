// SPDX-License-Identifier: MIT
#pragma once

#include "output/PlotScene.h"

#include <QImage>
#include <QSize>

// The screen's retained picture of a scene's drawing: an off-screen image at
// a pixel ratio, over the scene's background. Operations drawn since it was
// last asked for are painted onto it then, in the order drawn, so showing it
// costs one copy however much it holds. A clearing of the drawing, a new
// pixel ratio or a new background makes it stale: it is then painted afresh
// once, when it is next asked for, not at every change. It does not paint
// the labels: the window shows those as controls of its own.

namespace qdv::output {

class PlotImage {
public:
    // The image covers `size` logical pixels of the scene.
    PlotImage(const PlotScene& scene, QSize size);

    QSize size() const { return m_size; }
    qreal pixelRatio() const { return m_ratio; }
    void setPixelRatio(qreal ratio);
    // Call when the scene's background may have changed.
    void backgroundChanged();

    // Whether the next image() paints the whole drawing afresh.
    bool isStale() const;
    // The picture with everything drawn so far.
    const QImage& image();

private:
    void rebuild();

    const PlotScene& m_scene;
    QSize m_size;
    qreal m_ratio = 1.0;
    QColor m_background;
    QImage m_image;
    PlotDrawing::Position m_painted;
    bool m_stale = true;
};

} // namespace qdv::output
