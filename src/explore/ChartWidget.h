// SPDX-License-Identifier: MIT
#pragma once

#include "output/PlotImage.h"
#include "output/PlotScene.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QWidget>

class QSplitter;

// An explore window's chart on the screen: the retained image of its
// scene's drawing, with the scene's labels painted over it, as large as the
// widget's room allows at the scene's own aspect ratio, centred in it. A
// scene of 576 x 428 pixels in a widget of 864 x 500 is shown at 1.17, on
// 672 x 500 pixels from x = 96. It only shows the scene; the window that
// owns the scene redraws it, and gives it texts that stay as large as the
// window's own at any scale (sceneFont).

namespace qdv::explore {

// The room of a chart window of `size` shared as the chart windows share
// it: the part beside the chart (the second of `beside`) as wide as it
// asks, up to half the width, the part under both (the second of `above`)
// as high as it asks, up to a third of the height; the chart takes the
// rest, and whatever the window gains or loses later.
void shareChartRoom(QSplitter* beside, QSplitter* above, const QSize& size);
// A splitter of a chart window between `growing`, which takes whatever the
// window gains or loses, and `other`; neither part can be closed.
QSplitter* chartSplitter(Qt::Orientation orientation, const QString& name, QWidget* growing,
                         QWidget* other, QWidget* parent);

class ChartWidget : public QWidget {
    Q_OBJECT
public:
    // Shows `scene`, which must outlive this, drawn on `designSize` logical
    // pixels at a scale of 1.
    ChartWidget(const output::PlotScene& scene, QSize designSize, QWidget* parent);

    // The image of the drawing as it stands, the picture an export starts
    // from: the scene at the scale shown, at the screen's pixel ratio.
    const QImage& image() const;
    // Call when the scene's background may have changed.
    void backgroundChanged();

    QSize designSize() const { return m_design; }
    // The scene's logical pixels per design pixel, as shown now.
    double scale() const { return m_scale; }
    // Where the scene stands in the widget, in its logical pixels.
    QRect shownRect() const { return m_shown; }
    // `font` (a pixel font) at the size that the scale shows as large as
    // `font` itself, for the scene's texts.
    QFont sceneFont(const QFont& font) const;

    QSize sizeHint() const override { return m_design; }
    QSize minimumSizeHint() const override;

    // The smallest scale the widget asks a layout for.
    static constexpr double SmallestScale = 0.4;

signals:
    // The scale shown changed: a window gives the scene texts of the new
    // size (sceneFont).
    void scaleChanged(double scale);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fit();

    const output::PlotScene& m_scene;
    QSize m_design;
    double m_scale = 1.0;
    QRect m_shown;
    mutable output::PlotImage m_image;
};

} // namespace qdv::explore
