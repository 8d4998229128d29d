// SPDX-License-Identifier: MIT
#include "PlotFixture.h"

namespace qdv::test {

// The cross comes after the clearing, which would otherwise wipe it out.
PlotFixture::PlotFixture() {
    window.surface()->clear();
    window.surface()->drawCross(window.outerWidthTwips(), window.outerHeightTwips());
}

void PlotFixture::setSbus(const std::vector<Sbu>& sbus, const QString& company) {
    portfolio.CompanyDest = company;
    portfolio.SbuCount = qint16(sbus.size());
    for (size_t k = 0; k < sbus.size(); ++k) {
        // The portfolio's arrays count from 1. Entries beyond the new count keep what they held
        // before.
        const int i = int(k) + 1;
        portfolio.SbuLabels(i) = QString::fromUtf8(sbus[k].label);
        portfolio.CPScore(i) = Value::number(sbus[k].cp);
        portfolio.MAScore(i) = Value::number(sbus[k].ma);
        portfolio.ImpValue(i) = Value::number(sbus[k].imp);
    }
}

void PlotFixture::plotAnswering(ui::Answer answer) {
    // The answer is queued first because plot() asks its question before it returns.
    dialogs.answerMessage(answer);
    window.plot();
}

// Without a match the result is a null rectangle, of width 0. The comparison includes alpha, so
// only fully opaque pixels match.
QRect colourBounds(const QImage& image, const QColor& colour, const QRect& region) {
    const QRgb want = colour.rgb();
    QRect box;
    const QRect r = region.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixel(x, y) == want)
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

QRect colourBounds(const QImage& image, const QColor& colour) {
    return colourBounds(image, colour, image.rect());
}

} // namespace qdv::test
