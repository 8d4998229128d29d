#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// The main window's drawing surface. Everything drawn on it is kept in an
// off-screen image until clear(), so a repaint only copies that image. All
// coordinates are twips from the top-left corner of the client area; the
// image covers the window's outer size, so drawing past the visible part is
// kept but not seen.

namespace qdv {

class PlotSurface : public QWidget {
    Q_OBJECT
public:
    // widthTwips/heightTwips: the extent the image covers (the outer size).
    PlotSurface(int widthTwips, int heightTwips, QWidget* parent = nullptr);

    int widthTwips() const { return m_widthTwips; }
    int heightTwips() const { return m_heightTwips; }

    void clear();
    void line(double x1, double y1, double x2, double y2, const QColor& colour);
    // The cross through the middle: (W/2, 0)-(W/2, H) and (0, H/2)-(W, H/2).
    void drawCross(double w, double h);

    // The retained drawing, in device pixels (devicePixelRatio set).
    const QImage& image() const { return m_image; }
    QImage& image() { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ensureImage();
    int m_widthTwips;
    int m_heightTwips;
    QImage m_image;
};

} // namespace qdv
