// SPDX-License-Identifier: MIT
#include "app/Artwork.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qdv::app {

namespace {

// An empty pixmap of `size` logical pixels at the ratio.
QPixmap canvas(QSize size, qreal ratio, const QColor& fill) {
    // Rounded up, so that a fractional ratio does not cut off the last partial pixel: 25 logical
    // pixels at ratio 1.25 are 31.25, which gives 32.
    QPixmap pixmap(
        QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))));
    // Set before a painter opens the pixmap; from then on the drawing code works in logical pixels
    // and the painter scales.
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(fill);
    return pixmap;
}

// The window icon at any size: drawn for the size and pixel ratio the
// window manager or a label asks for, never a small picture stretched.
class QuadrantsIconEngine : public QIconEngine {
public:
    // The engine holds no state, so a new one is as good as a copy.
    QIconEngine* clone() const override { return new QuadrantsIconEngine; }
    QString key() const override { return QStringLiteral("QuadrantsIconEngine"); }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        // A painter that is not active has no device; the ratio is then taken as 1.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, quadrantsPixmap(std::min(rect.width(), rect.height()), ratio));
    }

    // `size` in device pixels, as QIcon asks for a pixmap of a ratio.
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        // An empty size still gives a picture of one pixel. The ratio stays at 1 because the size
        // already counts device pixels.
        return quadrantsPixmap(std::max(1, std::min(size.width(), size.height())));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // The picture is square, so the shorter side decides: a request for 32 x 24 gives 24 x 24.
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        // These sizes are a hint to whoever asks, not a limit, since pixmap() draws other sizes as
        // well.
        return {QSize(16, 16), QSize(24, 24),   QSize(32, 32),  QSize(48, 48),
                QSize(64, 64), QSize(128, 128), QSize(256, 256)};
    }
};

} // namespace

QPixmap quadrantsPixmap(int size, qreal ratio) {
    QPixmap pixmap = canvas(QSize(size, size), ratio, Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    // The line grows with the icon but stays at least one pixel wide: 2 at size 32, and 1 rather
    // than 0.5 at size 8.
    p.setPen(QPen(Qt::black, qMax(1.0, s / 16)));
    p.drawRect(QRectF(0.5, 0.5, s - 1, s - 1));
    p.drawLine(QPointF(s / 2, 0), QPointF(s / 2, s));
    p.drawLine(QPointF(0, s / 2), QPointF(s, s / 2));
    const QColor colours[4] = {QColor(0, 0, 128), QColor(0, 128, 0), QColor(128, 0, 0),
                               QColor(128, 0, 128)};
    const QPointF centres[4] = {
        {s * 0.25, s * 0.25}, {s * 0.75, s * 0.25}, {s * 0.25, s * 0.75}, {s * 0.75, s * 0.75}};
    // Colours, centres and radii are matched by index. The largest radius, 0.18, is below 0.25, so
    // each circle stays inside its quadrant: at size 32 the last one spans 18.24 to 29.76.
    const double radii[4] = {s * 0.16, s * 0.11, s * 0.08, s * 0.18};
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(colours[i], qMax(1.0, s / 20)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centres[i], radii[i], radii[i]);
    }
    return pixmap;
}

QIcon windowIcon() {
    // The QIcon takes ownership of the engine and deletes it.
    return QIcon(new QuadrantsIconEngine);
}

QPixmap facePixmap(int size, bool smile, qreal ratio) {
    // Transparent, so the corners around the round face show what lies behind it.
    QPixmap pixmap = canvas(QSize(size, size), ratio, Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    p.setPen(QPen(Qt::black, qMax(1.0, s / 16)));
    p.setBrush(QColor(255, 255, 0));
    p.drawEllipse(QRectF(s * 0.05, s * 0.05, s * 0.9, s * 0.9));
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(s * 0.35, s * 0.38), s * 0.06, s * 0.06);
    p.drawEllipse(QPointF(s * 0.65, s * 0.38), s * 0.06, s * 0.06);
    // The black brush of the eyes must go first, or drawPath would fill the smile as a solid
    // shape.
    p.setBrush(Qt::NoBrush);
    if (smile) {
        QPainterPath mouth;
        mouth.moveTo(s * 0.28, s * 0.6);
        // The curve is pulled towards its control point without reaching it: its lowest point is
        // at 0.725 of the size, below the ends at 0.6, as y grows downwards.
        mouth.quadTo(s * 0.5, s * 0.85, s * 0.72, s * 0.6);
        p.drawPath(mouth);
    } else {
        p.drawLine(QPointF(s * 0.3, s * 0.68), QPointF(s * 0.7, s * 0.68));
    }
    return pixmap;
}

QPixmap bubbleChartPixmap(QSize size, qreal ratio) {
    QPixmap pixmap = canvas(size, ratio, Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    p.drawLine(QPointF(w / 2, 0), QPointF(w / 2, h));
    p.drawLine(QPointF(0, h / 2), QPointF(w, h / 2));
    struct Bubble {
        double x, y, r;
        QColor c;
    };
    const Bubble bubbles[] = {{0.72, 0.25, 0.16, QColor(0, 0, 128)},
                              {0.3, 0.3, 0.09, QColor(0, 128, 0)},
                              {0.62, 0.7, 0.12, QColor(128, 0, 0)},
                              {0.2, 0.75, 0.06, QColor(128, 0, 128)}};
    for (const Bubble& b : bubbles) {
        p.setPen(QPen(b.c, 2));
        // Radii are scaled by the height alone, so the bubbles stay round in a wide picture: at
        // 200 x 100 the first has its centre at (144, 25) and radius 16. No brush is set, which
        // leaves the centre point visible.
        p.drawEllipse(QPointF(b.x * w, b.y * h), b.r * h, b.r * h);
        p.drawPoint(QPointF(b.x * w, b.y * h));
    }
    return pixmap;
}

} // namespace qdv::app
