#pragma once

#include "output/PlotDrawing.h"

#include <QColor>
#include <QImage>
#include <QWidget>

// The main window's drawing surface. Everything drawn on it is kept until
// clear(): painted at once into an off-screen image at the screen's pixel
// ratio, so a repaint only copies that image however many plots it holds,
// and listed as drawing operations, so exports and printouts can paint the
// same chart at any resolution. Coordinates are twips from the top-left
// corner of the client area; the image covers the window's outer size, so
// drawing past the visible part is kept but not seen.

namespace qdv {

class PlotSurface : public QWidget {
    Q_OBJECT
public:
    // widthTwips/heightTwips: the extent the image covers (the outer size).
    PlotSurface(int widthTwips, int heightTwips, QWidget* parent = nullptr);

    int widthTwips() const { return m_widthTwips; }
    int heightTwips() const { return m_heightTwips; }

    // Everything drawn vanishes; the foreground colour stays.
    void clear();

    // The colour of the lines, circles, points and text drawn from now on.
    void setForeground(const QColor& colour) { m_foreground = colour; }
    QColor foreground() const { return m_foreground; }

    void line(double x1, double y1, double x2, double y2);
    void circle(double x, double y, double radius);
    void point(double x, double y);
    // Text in the surface's font with its top-left corner at (x, y).
    void text(double x, double y, const QString& text);

    // The cross through the middle in black: (W/2, 0)-(W/2, H) and
    // (0, H/2)-(W, H/2).
    void drawCross(double w, double h);

    // The retained drawing, in device pixels (devicePixelRatio set).
    const QImage& image() const { return m_image; }
    // The operations since the last clear, to paint on any device.
    const PlotDrawing& drawing() const { return m_drawing; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void add(PlotOp op);
    void rebuildImage(qreal ratio);
    int m_widthTwips;
    int m_heightTwips;
    QColor m_foreground = Qt::black;
    PlotDrawing m_drawing;
    QImage m_image;
};

} // namespace qdv
