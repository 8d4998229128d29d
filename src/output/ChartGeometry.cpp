// SPDX-License-Identifier: MIT
#include "output/ChartGeometry.h"

#include "model/NumberFormat.h"

#include <cmath>

namespace qdv::output {

namespace {

// Turns pairs of scores into chart positions and quadrants, and draws the frame and dividing
// cross. A score's half is decided by its two-decimal figure, through one cached boundary, so
// quadrant and printed number agree. The dividing lines and the quadrant areas all start from the
// same crossing point.
const QString Hundredths = QStringLiteral("0.00");

bool shownUpper(double score) {
    return val(format(score, Hundredths)) >= 0.5;
}

} // namespace

double halfBoundary() {
    // Found once by halving between a figure shown as 0.49 and one shown as
    // 0.50 down to neighbouring doubles, so that the comparison below gives
    // exactly what the shown figure gives, without formatting each score.
    static const double boundary = [] {
        // The search keeps `below` shown under 0.50 and `above` shown as 0.50 or more. The first
        // midpoint, about 0.495, already shows as 0.50, so `above` moves down to it.
        double below = 0.49;
        double above = 0.5;
        for (;;) {
            const double middle = below + (above - below) / 2;
            // With no double left between the two, the midpoint rounds onto one of them; without
            // this test the loop would never end.
            if (!(middle > below && middle < above))
                return above;
            (shownUpper(middle) ? above : below) = middle;
        }
    }();
    return boundary;
}

// A NaN score compares false and so counts as lower.
bool upperHalf(double score) {
    return score >= halfBoundary();
}

Quadrant quadrantOfHalves(bool maUpper, bool cpUpper) {
    if (maUpper)
        return cpUpper ? Quadrant::TopRight : Quadrant::TopLeft;
    return cpUpper ? Quadrant::BottomRight : Quadrant::BottomLeft;
}

Quadrant quadrantOf(double ma, double cp) {
    return quadrantOfHalves(upperHalf(ma), upperHalf(cp));
}

bool isUpper(Quadrant q) {
    return q == Quadrant::TopLeft || q == Quadrant::TopRight;
}

bool isRight(Quadrant q) {
    return q == Quadrant::TopRight || q == Quadrant::BottomRight;
}

QString quadrantName(Quadrant q) {
    switch (q) {
    case Quadrant::TopLeft:
        return QStringLiteral("top left");
    case Quadrant::TopRight:
        return QStringLiteral("top right");
    case Quadrant::BottomLeft:
        return QStringLiteral("bottom left");
    case Quadrant::BottomRight:
        return QStringLiteral("bottom right");
    }
    return QString();
}

// Drawing y grows downwards, so ma is subtracted from the bottom edge: 0 lies on it, 1 on the top
// edge. Scores outside 0..1 are not clamped and land outside the score area.
QPointF ChartGeometry::place(double cp, double ma) const {
    return QPointF(m_scores.left() + cp * m_scores.width(),
                   (m_scores.top() + m_scores.height()) - ma * m_scores.height());
}

// The square root makes the bubble's area, not its radius, proportional to the share: 0.25 gives
// half the radius of 1. A negative share would give NaN.
double ChartGeometry::radius(double share) const {
    return std::sqrt(share / BubblePi) * (m_scores.height() / 4);
}

QLineF ChartGeometry::verticalLine() const {
    const double x = crossing().x();
    return QLineF(x, m_frame.top(), x, m_frame.bottom());
}

QLineF ChartGeometry::horizontalLine() const {
    const double y = crossing().y();
    return QLineF(m_frame.left(), y, m_frame.right(), y);
}

// Starts from the whole frame and moves only the two edges that face the cross. With the crossing
// at x = 60 and a gap of 5, right-hand areas begin at 65 and left-hand ones end at 55.
QRectF ChartGeometry::side(Quadrant q, double gap) const {
    const QPointF c = crossing();
    QRectF r = m_frame;
    if (isRight(q))
        r.setLeft(c.x() + gap);
    else
        r.setRight(c.x() - gap);
    if (isUpper(q))
        r.setBottom(c.y() - gap);
    else
        r.setTop(c.y() + gap);
    return r;
}

QString ChartGeometry::tickText(double value) {
    return format(value, Hundredths);
}

void drawFrame(PlotDrawing& d, const ChartGeometry& g, const QColor& colour, double twipsPerUnit) {
    const QRectF& f = g.frame();
    const double left = f.left() * twipsPerUnit;
    const double top = f.top() * twipsPerUnit;
    const double right = f.right() * twipsPerUnit;
    const double bottom = f.bottom() * twipsPerUnit;
    d.setColour(colour);
    d.line(left, top, right, top);
    d.line(right, top, right, bottom);
    d.line(right, bottom, left, bottom);
    d.line(left, bottom, left, top);
}

void drawCross(PlotDrawing& d, const ChartGeometry& g, const QColor& colour, double twipsPerUnit) {
    d.setColour(colour);
    for (const QLineF& l : {g.verticalLine(), g.horizontalLine()})
        d.line(l.x1() * twipsPerUnit, l.y1() * twipsPerUnit, l.x2() * twipsPerUnit,
               l.y2() * twipsPerUnit);
}

} // namespace qdv::output
