// SPDX-License-Identifier: MIT
#pragma once

#include "output/PlotImage.h"
#include "output/PlotScene.h"

#include <QImage>
#include <QSize>
#include <QWidget>

// An explore window's chart on the screen: the retained image of its
// scene's drawing, with the scene's labels painted over it. It only shows
// the scene; the window that owns the scene redraws it.

namespace qdv::explore {

class ChartWidget : public QWidget {
public:
    // Shows `scene`, which must outlive this, on `size` logical pixels.
    ChartWidget(const output::PlotScene& scene, QSize size, QWidget* parent);

    // The image of the drawing as it stands, the picture an export starts from.
    const QImage& image() const;
    // Call when the scene's background may have changed.
    void backgroundChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const output::PlotScene& m_scene;
    mutable output::PlotImage m_image;
};

} // namespace qdv::explore
