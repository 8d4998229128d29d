#include "output/PlotDrawing.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace qdv {

void PlotDrawing::paint(QPainter& painter) const {
    for (const PlotOp& op : m_ops)
        paintOp(painter, op);
}

void PlotDrawing::paintOp(QPainter& painter, const PlotOp& op) {
    painter.save();
    // The classic surface draws hard-edged pixels in the exact palette colours.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const QPen pen(op.colour, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    const double px = op.x1 / TwipsPerPixel;
    const double py = op.y1 / TwipsPerPixel;
    switch (op.kind) {
    case PlotOp::Kind::Line:
        painter.setPen(pen);
        painter.drawLine(QPointF(px, py), QPointF(op.x2 / TwipsPerPixel, op.y2 / TwipsPerPixel));
        break;
    case PlotOp::Kind::Circle: {
        const double r = op.x2 / TwipsPerPixel;
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(px, py), r, r);
        break;
    }
    case PlotOp::Kind::Point:
        painter.fillRect(QRectF(std::floor(px), std::floor(py), 1.0, 1.0), op.colour);
        break;
    case PlotOp::Kind::Text: {
        painter.setFont(op.font);
        painter.setPen(op.colour);
        const QFontMetricsF metrics(op.font, painter.device());
        painter.drawText(QPointF(px, py + metrics.ascent()), op.text);
        break;
    }
    }
    painter.restore();
}

QFont PlotDrawing::pixelFont(const QFont& font) {
    QFont f = font;
    // The face the screen really uses comes first: an exported drawing names
    // only the first family, and a viewer without the classic face would
    // otherwise pick a face of its own.
    QStringList families = font.families();
    const QString used = QFontInfo(font).family();
    families.removeAll(used);
    families.prepend(used);
    f.setFamilies(families);
    if (font.pixelSize() <= 0)
        f.setPixelSize(std::max(1, int(std::lround(font.pointSizeF() * 96.0 / 72.0))));
    return f;
}

} // namespace qdv
