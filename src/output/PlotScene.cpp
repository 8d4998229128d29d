// SPDX-License-Identifier: MIT
#include "output/PlotScene.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace qdv::output {

namespace {

// Labels stand at whole pixels, as controls do.
double pixel(double twips) {
    // Halves round away from zero: 100 twips are 6.67 pixels and give 7.
    return double(std::lround(twips / TwipsPerPixel));
}

QSizeF textSize(const QFont& font, const QString& text) {
    // As an auto-sized label measures its caption.
    return QFontMetrics(font).boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, text).size();
}

} // namespace

void PlotScene::addLabel(PlotLabel label) {
    // The width is measured once, from the text the label is added with, and replaces any
    // designWidth passed in. setLabelText() leaves it alone, so labelRect() can hold the right
    // edge still when the text changes.
    if (label.picture.isNull() && (label.alignment & Qt::AlignRight))
        label.designWidth = textSize(label.font, label.text).width();
    m_labels.push_back(std::move(label));
}

bool PlotScene::setLabelText(const QString& name, const QString& text) {
    // Only the first label of that name is changed; false means none was found.
    for (PlotLabel& label : m_labels) {
        if (label.name == name) {
            label.text = text;
            return true;
        }
    }
    return false;
}

const PlotLabel* PlotScene::label(const QString& name) const {
    for (const PlotLabel& label : m_labels)
        if (label.name == name)
            return &label;
    return nullptr;
}

QRectF PlotScene::labelRect(const PlotLabel& label) {
    const QPointF topLeft(pixel(label.topLeft.x()), pixel(label.topLeft.y()));
    if (!label.picture.isNull())
        return QRectF(topLeft,
                      QSizeF(pixel(label.pictureSize.width()), pixel(label.pictureSize.height())));
    QRectF rect(topLeft, textSize(label.font, label.text));
    // A label at x = 100 with a design width of 80 ends at 180, so a new text 50 wide starts at
    // 130.
    if (label.alignment & Qt::AlignRight)
        rect.moveRight(topLeft.x() + label.designWidth);
    return rect;
}

void paintAtPixelRatio(QPainter& painter, qreal ratio) {
    // m11 is the horizontal scale already in force, so only the missing factor is applied: a ratio
    // of 1.5 over an applied 1 scales by 1.5, over 1.5 by nothing. The tolerance ignores rounding
    // noise.
    const qreal applied = painter.deviceTransform().m11();
    if (ratio > 0 && applied > 0 && std::fabs(ratio / applied - 1) > 1e-9)
        painter.scale(ratio / applied, ratio / applied);
}

void drawPlot(QPainter& painter, const PlotScene& scene, const QRectF& area, PlotParts parts) {
    painter.save();
    // Intersecting keeps a clip the caller has set, and save() and restore() stop this clip, the
    // pen and the font from leaking out.
    painter.setClipRect(area, Qt::IntersectClip);
    if (parts & PlotPart::Background)
        painter.fillRect(area, scene.background());
    if (parts & PlotPart::Drawing)
        scene.drawing().paint(painter);
    if (parts & PlotPart::Labels) {
        painter.setPen(scene.textColour());
        for (const PlotLabel& label : scene.labels()) {
            const QRectF rect = PlotScene::labelRect(label);
            if (!label.picture.isNull()) {
                // The image is stretched to the rectangle, whatever its own pixel size.
                painter.drawImage(rect, label.picture);
            } else if (!label.text.isEmpty()) {
                painter.setFont(label.font);
                painter.drawText(rect, int(label.alignment | Qt::AlignVCenter), label.text);
            }
        }
    }
    painter.restore();
}

} // namespace qdv::output
