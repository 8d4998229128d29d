// SPDX-License-Identifier: MIT
#pragma once

#include "output/PlotImage.h"
#include "output/PlotScene.h"

#include <QColor>
#include <QImage>
#include <QWidget>

// The main window's drawing surface: the control that shows a PlotScene.
// Everything drawn on it is kept in the scene until clear() and shown from
// its retained image (PlotImage), so a repaint only copies that image
// however many plots it holds, and print and export paint the same scene at
// any resolution. Coordinates are twips from the top-left corner of the
// client area; the image covers the window's outer size, so drawing past the
// visible part is kept but not seen. The scene's labels are shown by the
// window's own label controls, which follow labelChanged().

namespace qdv::output {

class PlotSurface : public QWidget {
    Q_OBJECT
public:
    // widthTwips/heightTwips: the extent the image covers (the outer size).
    PlotSurface(int widthTwips, int heightTwips, QWidget* parent = nullptr);

    int widthTwips() const { return m_widthTwips; }
    int heightTwips() const { return m_heightTwips; }

    // Everything drawn vanishes; the foreground colour and the labels stay.
    void clear();

    // The colour of the lines, circles, points and text drawn from now on.
    void setForeground(const QColor& colour) { m_scene.drawing().setColour(colour); }
    QColor foreground() const { return m_scene.drawing().colour(); }

    void line(double x1, double y1, double x2, double y2);
    void circle(double x, double y, double radius);
    void point(double x, double y);
    // Text in the surface's font with its top-left corner at (x, y).
    void text(double x, double y, const QString& text);

    // The cross through the middle in black: (W/2, 0)-(W/2, H) and
    // (0, H/2)-(W, H/2).
    void drawCross(double w, double h);

    // A mark or axis text standing on the surface.
    void addLabel(const PlotLabel& label);
    // Changes a label's text; labelChanged() tells the window to show it.
    void setLabelText(const QString& name, const QString& text);

    // The retained drawing, in device pixels (devicePixelRatio set).
    const QImage& image() const { return m_image.image(); }
    const PlotScene& scene() const { return m_scene; }
    // The operations since the last clear.
    const PlotDrawing& drawing() const { return m_scene.drawing(); }

    // The colours the surface stands on (chartColours of its palette): its
    // texts and marks are shown in textColour() on background().
    QColor background() const { return m_scene.background(); }
    QColor textColour() const { return m_scene.textColour(); }
    // Whether background() is the surface's own rather than the window's.
    bool hasOwnBackground() const { return m_ownBackground; }

signals:
    void labelChanged(const QString& name);
    // background() or textColour() changed with the palette.
    void coloursChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void takePalette();
    int m_widthTwips;
    int m_heightTwips;
    PlotScene m_scene;
    QFont m_textFont;
    bool m_ownBackground = false;
    mutable PlotImage m_image;
};

} // namespace qdv::output
