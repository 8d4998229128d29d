/*
 * Keeps every shape drawn twice: painted into an image and listed as an operation. line(),
 * circle(), point() and text() each fill a PlotOp in the current foreground colour and hand it to
 * add(), which updates both copies. paintEvent() only copies the image to the screen. When the
 * pixel ratio or palette changes, rebuildImage() starts a new image and replays the list, so the
 * two copies must hold the same operations in the same order.
 */
#include "output/PlotSurface.h"

#include "ui/FixedDialog.h"

#include <QPaintEvent>
#include <QPainter>

namespace qdv {

PlotSurface::PlotSurface(int widthTwips, int heightTwips, QWidget* parent)
    : QWidget(parent), m_widthTwips(widthTwips), m_heightTwips(heightTwips) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    rebuildImage(devicePixelRatioF());
}

void PlotSurface::rebuildImage(qreal ratio) {
    const QSize size(qRound(ui::twips(m_widthTwips) * ratio),
                     qRound(ui::twips(m_heightTwips) * ratio));
    m_image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set before painting starts, QPainter works in logical pixels. At ratio 1.5, a
    // surface 600 logical pixels wide has an image of 900.
    m_image.setDevicePixelRatio(ratio);
    m_image.fill(palette().color(QPalette::Window));
    if (!m_drawing.ops().empty()) {
        QPainter painter(&m_image);
        m_drawing.paint(painter);
    }
}

void PlotSurface::clear() {
    m_drawing.clear();
    m_image.fill(palette().color(QPalette::Window));
    update();
}

void PlotSurface::add(PlotOp op) {
    {
        // Painted before the list takes op by move. The scope ends this painter before the image
        // is used elsewhere.
        QPainter painter(&m_image);
        PlotDrawing::paintOp(painter, op);
    }
    m_drawing.add(std::move(op));
    update();
}

void PlotSurface::line(double x1, double y1, double x2, double y2) {
    PlotOp op;
    op.kind = PlotOp::Kind::Line;
    op.colour = m_foreground;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    add(std::move(op));
}

void PlotSurface::circle(double x, double y, double radius) {
    PlotOp op;
    op.kind = PlotOp::Kind::Circle;
    op.colour = m_foreground;
    op.x1 = x;
    op.y1 = y;
    // A circle has no second point, so x2 carries the radius.
    op.x2 = radius;
    add(std::move(op));
}

void PlotSurface::point(double x, double y) {
    PlotOp op;
    op.kind = PlotOp::Kind::Point;
    op.colour = m_foreground;
    op.x1 = x;
    op.y1 = y;
    add(std::move(op));
}

void PlotSurface::text(double x, double y, const QString& text) {
    if (text.isEmpty())
        return;
    PlotOp op;
    op.kind = PlotOp::Kind::Text;
    op.colour = m_foreground;
    op.x1 = x;
    op.y1 = y;
    op.text = text;
    // Stored with the operation, so a later font change leaves this text as drawn.
    op.font = PlotDrawing::pixelFont(font());
    add(std::move(op));
}

void PlotSurface::drawCross(double w, double h) {
    setForeground(Qt::black);
    line(w / 2, 0, w / 2, h);
    line(0, h / 2, w, h / 2);
}

void PlotSurface::changeEvent(QEvent* event) {
    // A new window colour shows behind the kept drawing at once.
    if (event->type() == QEvent::PaletteChange)
        rebuildImage(m_image.devicePixelRatio());
    QWidget::changeEvent(event);
}

void PlotSurface::paintEvent(QPaintEvent* event) {
    // Moved to a screen of another pixel ratio: paint the list once afresh.
    if (!qFuzzyCompare(m_image.devicePixelRatio(), devicePixelRatioF()))
        rebuildImage(devicePixelRatioF());
    QPainter p(this);
    p.setClipRect(event->rect());
    p.drawImage(QPointF(0, 0), m_image);
}

} // namespace qdv
