#include "output/PlotSurface.h"

#include "ui/FixedDialog.h"

#include <QPaintEvent>
#include <QPainter>

namespace qdv {

PlotSurface::PlotSurface(int widthTwips, int heightTwips, QWidget* parent)
    : QWidget(parent), m_widthTwips(widthTwips), m_heightTwips(heightTwips) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    ensureImage();
}

void PlotSurface::ensureImage() {
    const qreal ratio = devicePixelRatioF();
    const QSize size(qRound(ui::twips(m_widthTwips) * ratio), qRound(ui::twips(m_heightTwips) * ratio));
    if (m_image.size() == size)
        return;
    m_image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_image.setDevicePixelRatio(ratio);
    m_image.fill(palette().color(QPalette::Window));
}

void PlotSurface::clear() {
    ensureImage();
    m_image.fill(palette().color(QPalette::Window));
    update();
}

void PlotSurface::line(double x1, double y1, double x2, double y2, const QColor& colour) {
    QPainter p(&m_image);
    p.setPen(QPen(colour, 0));
    p.drawLine(QPointF(x1 / 15.0, y1 / 15.0), QPointF(x2 / 15.0, y2 / 15.0));
    update();
}

void PlotSurface::drawCross(double w, double h) {
    line(w / 2, 0, w / 2, h, Qt::black);
    line(0, h / 2, w, h / 2, Qt::black);
}

void PlotSurface::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), palette().color(QPalette::Window));
    p.drawImage(QPointF(0, 0), m_image);
}

} // namespace qdv
